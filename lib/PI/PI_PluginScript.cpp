#include "PI_PluginScript.h"

PI_PluginScript::PI_PluginScript(const CPI_ScriptOptionInfo &info)
    : PI_Plugin(info),
      myInfo(info)
{
    pointTexts(myInfo);
}

PI_PluginScript::~PI_PluginScript() = default;

bool
PI_PluginScript::initialize(bool)
{
    return !myInfo.initialize || myInfo.initialize() == 1;
}

bool
PI_PluginScript::shutdown()
{
    // The clean-up is optional for this kind: without one there is
    // nothing that could fail.
    return !myInfo.cleanup || myInfo.cleanup() == 1;
}
