#ifndef PI_PluginScript_h
#define PI_PluginScript_h

#include "PI_Plugin.h"

// The registration record of a script option of the command-line front end. Registration calls the plug-in's
// initialisation, removal its clean-up; each succeeds when it answers 1.
class PI_PluginScript : public PI_Plugin
{
public:
    explicit PI_PluginScript(const CPI_ScriptOptionInfo &info);
    ~PI_PluginScript() override;

    bool initialize(bool reading) override;
    bool shutdown() override;

    const CPI_ScriptOptionInfo &getInfo() const { return myInfo; }

private:
    CPI_ScriptOptionInfo myInfo;
};

#endif
