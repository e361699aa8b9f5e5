#ifndef PI_PluginLUT_h
#define PI_PluginLUT_h

#include "PI_Plugin.h"
#include "PRM_DeclList.h"

// The registration record of a look-up-table plug-in and the parameters it
// declares while it initialises. Registration calls the plug-in's
// initialisation, removal its clean-up; each succeeds when it answers 1.
class PI_PluginLUT : public PI_Plugin
{
public:
    explicit PI_PluginLUT(const CPI_LUTInfo &info);
    ~PI_PluginLUT() override;

    bool initialize(bool reading) override;
    bool shutdown() override;

    const CPI_LUTInfo &getInfo() const { return myInfo; }
    PRM_DeclList &getDeclarations() { return myDeclarations; }
    const PRM_DeclList &getDeclarations() const { return myDeclarations; }

private:
    CPI_LUTInfo myInfo;
    PRM_DeclList myDeclarations;
};

#endif
