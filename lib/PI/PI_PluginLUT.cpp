#include "PI_PluginLUT.h"

PI_PluginLUT::PI_PluginLUT(const CPI_LUTInfo &info)
    : PI_Plugin(info),
      myInfo(info)
{
    pointTexts(myInfo);
}

PI_PluginLUT::~PI_PluginLUT() = default;

bool
PI_PluginLUT::initialize(bool)
{
    return myInfo.initialize && myInfo.initialize() == 1;
}

bool
PI_PluginLUT::shutdown()
{
    // The clean-up is optional for this kind: without one there is
    // nothing that could fail.
    return !myInfo.cleanup || myInfo.cleanup() == 1;
}
