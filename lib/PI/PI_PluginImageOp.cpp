/*
 * Copies an image operation's descriptor and redirects its texts to the record's strings.
 */
#include "PI_PluginImageOp.h"

PI_PluginImageOp::PI_PluginImageOp(const CPI_ImageOpInfo &info)
    : PI_Plugin(info),
      myInfo(info)
{
    pointTexts(myInfo);
}

PI_PluginImageOp::~PI_PluginImageOp() = default;
