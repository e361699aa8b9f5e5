/*
 * Keeps a node plug-in's descriptor and its button commands, and runs the plug-in's initialisation
 * and clean-up, where only the answer 1 counts as success.
 */
#include "PI_PluginNode.h"

#include "OS_Printf.h"
#include "PI_PluginMgr.h"

namespace
{
void *theButtonHook = nullptr;
}

PI_PluginNode::PI_PluginNode(const CPI_NodeInfo &info)
    : PI_Plugin(info),
      myInfo(info)
{
    // Works on the member copy, which is already filled at this point, and not on the caller's
    // descriptor.
    pointTexts(myInfo);
}

PI_PluginNode::~PI_PluginNode() = default;

void **
PI_PluginNode::getButtonHook()
{
    // Hands out the variable's address, so a hook installed later is seen through a pointer taken
    // earlier.
    return &theButtonHook;
}

void
PI_PluginNode::setNodeCallback(void *hook)
{
    theButtonHook = hook;
}

bool
PI_PluginNode::addButton(const UT_CharString &name, CPI_ButtonFunc command)
{
    if (myButtons.insert(name, command))
        return true;
    OSprintf("Trying to add duplicate button '%s' for node '%s'\n", name.buffer(), getName());
    return false;
}

CPI_ButtonFunc
PI_PluginNode::findButton(const UT_CharString &name)
{
    CPI_ButtonFunc command = myButtons.find(name);
    if (!command)
        OSprintf("Node '%s' couldn't find button command for '%s'\n", getName(), name.buffer());
    return command;
}

bool
PI_PluginNode::initialize(bool)
{
    if (!myInfo.initialize)
        return false;
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    // The plug-in's function takes no argument, so the manager must know beforehand which record
    // is initialising.
    if (mgr)
        mgr->setCurrentPlugin(this);
    int result = myInfo.initialize();
    if (mgr)
        mgr->setCurrentPlugin(nullptr);
    return result == 1;
}

bool
PI_PluginNode::shutdown()
{
    return !myInfo.cleanup || myInfo.cleanup() == 1;
}
