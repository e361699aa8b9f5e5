/*
 * Ties a plug-in strip to the compositing viewer that holds it. The viewer's state is looked up
 * once, at construction, and stays null in another kind of dock; getEvalOp returns null until
 * createEvalOp has run.
 */
#include "CIV_DockPlugin.h"

#include "CIV_Dock.h"
#include "CIV_DockPluginContext.h"
#include "CIV_DockPluginOp.h"

CIV_DockPlugin::CIV_DockPlugin(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                               PI_PluginOverlay *plugin, const char *tag)
    : IV_DockPlugin(creator, name, dock, plugin, tag)
{
    auto *viewer = dynamic_cast<CIV_Dock *>(dock);
    myCivState = viewer ? viewer->getCivState() : nullptr;
}

CIV_DockPlugin::~CIV_DockPlugin() = default;

void
CIV_DockPlugin::createContext()
{
    setContext(new CIV_DockPluginContext(getState()));
}

void
CIV_DockPlugin::createEvalOp()
{
    myOp = std::make_unique<CIV_DockPluginOp>(myCivState);
}

PI_EvalOp *
CIV_DockPlugin::getEvalOp() const
{
    return myOp.get();
}
