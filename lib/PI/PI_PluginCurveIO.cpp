/*
 * Keeps a curve format's descriptor on strings of its own and runs its two optional callbacks.
 */
#include "PI_PluginCurveIO.h"

PI_PluginCurveIO::PI_PluginCurveIO(const CPI_CurveIOInfo &info)
    : PI_Plugin(info),
      myInfo(info),
      myExtensions(info.extensions)
{
    pointTexts(myInfo);
    myInfo.extensions = myExtensions.getText();
}

PI_PluginCurveIO::~PI_PluginCurveIO() = default;

bool
PI_PluginCurveIO::initialize(bool)
{
    // A missing callback counts as success; an answer other than 1 is failure.
    return !myInfo.initialize || myInfo.initialize() == 1;
}

bool
PI_PluginCurveIO::shutdown()
{
    return !myInfo.cleanup || myInfo.cleanup() == 1;
}
