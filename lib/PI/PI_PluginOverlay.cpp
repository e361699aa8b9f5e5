/*
 * Keeps an overlay plug-in's descriptor, buttons and toolbars, and brackets its initialisation
 * with the manager settings that name this record and its toolbar list. Initialisation and
 * clean-up are both optional, and any non-zero answer counts as success.
 */
#include "PI_PluginOverlay.h"

#include "OS_Printf.h"
#include "PI_PluginMgr.h"
#include "PI_ToolbarInfo.h"

namespace
{
// Separate from the node records' variable of the same name, since each sits in its own file's
// unnamed namespace.
void *theButtonHook = nullptr;
}

PI_PluginOverlay::PI_PluginOverlay(const CPI_OverlayInfo &info)
    : PI_Plugin(info),
      myInfo(info)
{
    pointTexts(myInfo);
}

PI_PluginOverlay::~PI_PluginOverlay()
{
    // The list holds plain pointers, so clearing it would not free the toolbars.
    for (PI_ToolbarInfo *toolbar : myToolbars)
        delete toolbar;
}

void **
PI_PluginOverlay::getButtonHook()
{
    return &theButtonHook;
}

bool
PI_PluginOverlay::addButton(const UT_CharString &name, CPI_ButtonFunc command)
{
    if (myButtons.insert(name, command))
        return true;
    OSprintf("Trying to add duplicate button '%s' for overlay '%s'\n", name.buffer(), getName());
    return false;
}

CPI_ButtonFunc
PI_PluginOverlay::findButton(const UT_CharString &name)
{
    CPI_ButtonFunc command = myButtons.find(name);
    if (!command)
        OSprintf("Overlay '%s' couldn't find button command for '%s'\n", getName(),
                 name.buffer());
    return command;
}

bool
PI_PluginOverlay::initialize(bool)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (mgr)
    {
        mgr->setCurrentPlugin(this);
        mgr->setToolbarList(&myToolbars);
    }
    int result = myInfo.initialize ? myInfo.initialize() : 1;
    if (mgr)
    {
        // Both settings are undone before the answer is judged, so a plug-in that fails does not
        // stay the current one.
        mgr->setCurrentPlugin(nullptr);
        mgr->clearToolbarList();
    }
    return result != 0;
}

bool
PI_PluginOverlay::shutdown()
{
    return !myInfo.cleanup || myInfo.cleanup() != 0;
}
