#ifndef PI_PluginExpression_h
#define PI_PluginExpression_h

#include "PI_Plugin.h"

// The registration record of an expression function. Registration calls the plug-in's
// initialisation, removal its clean-up; each succeeds when it answers 1.
class PI_PluginExpression : public PI_Plugin
{
public:
    explicit PI_PluginExpression(const CPI_ExpressionInfo &info);
    ~PI_PluginExpression() override;

    bool initialize(bool reading) override;
    bool shutdown() override;

    const CPI_ExpressionInfo &getInfo() const { return myInfo; }

private:
    CPI_ExpressionInfo myInfo;
};

#endif
