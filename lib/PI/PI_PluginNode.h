#ifndef PI_PluginNode_h
#define PI_PluginNode_h

#include "PI_ButtonMap.h"
#include "PI_Plugin.h"
#include "PRM_DeclList.h"

// The registration record of a node plug-in: its descriptor, the parameters
// it declares while it initialises and the commands of its buttons.
class PI_PluginNode : public PI_Plugin
{
public:
    explicit PI_PluginNode(const CPI_NodeInfo &info);
    ~PI_PluginNode() override;

    // The hook shared by every node record, installed by the node framework.
    void **getButtonHook() override;
    // Sets that hook: the function the framework runs a node's button
    // through (its type is the framework's). Buttons declared afterwards
    // carry it.
    static void setNodeCallback(void *hook);
    bool addButton(const UT_CharString &name, CPI_ButtonFunc command) override;
    CPI_ButtonFunc findButton(const UT_CharString &name) override;
    // Runs the plug-in's initialisation with this record as the manager's
    // current plug-in; true when it answers 1.
    bool initialize(bool reading) override;
    // The plug-in's clean-up when it has one (true when it answers 1).
    bool shutdown() override;

    const CPI_NodeInfo &getInfo() const { return myInfo; }
    PRM_DeclList &getDeclarations() { return myDeclarations; }
    const PRM_DeclList &getDeclarations() const { return myDeclarations; }

    int getMinInputs() const { return myInfo.minInputs; }
    // -1 with variable inputs (no upper bound).
    int getMaxInputs() const { return myInfo.variableInputs ? -1 : myInfo.maxInputs; }
    int getMinOutputs() const { return myInfo.minOutputs; }
    int getMaxOutputs() const { return myInfo.maxOutputs; }
    bool hasVariableInputs() const { return myInfo.variableInputs != 0; }

private:
    CPI_NodeInfo myInfo;
    PRM_DeclList myDeclarations;
    PI_ButtonMap myButtons;
};

#endif
