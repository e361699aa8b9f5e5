#include "PI_PluginExpression.h"

PI_PluginExpression::PI_PluginExpression(const CPI_ExpressionInfo &info)
    : PI_Plugin(info),
      myInfo(info)
{
    pointTexts(myInfo);
}

PI_PluginExpression::~PI_PluginExpression() = default;

bool
PI_PluginExpression::initialize(bool)
{
    return !myInfo.initialize || myInfo.initialize() == 1;
}

bool
PI_PluginExpression::shutdown()
{
    // The clean-up is optional for this kind: without one there is
    // nothing that could fail.
    return !myInfo.cleanup || myInfo.cleanup() == 1;
}
