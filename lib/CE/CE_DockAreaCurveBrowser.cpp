#include "CE_DockAreaCurveBrowser.h"

#include "CE_Dock.h"
#include "CE_State.h"
#include "COPUI_Environment.h"
#include "OP_Node.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "SI_Notify.h"

CE_DockAreaCurveBrowser::CE_DockAreaCurveBrowser(DOCK_ChildCreator *creator, const char *name,
                                                 CE_Dock *dock)
    : DOCK_Child(creator, name, dock, nullptr), myDock(dock)
{
    if (myDock)
        myDock->setCurveBrowser(this);
}

CE_DockAreaCurveBrowser::~CE_DockAreaCurveBrowser()
{
    if (myDock && myDock->getCurveBrowser() == this)
        myDock->setCurveBrowser(nullptr);
}

void
CE_DockAreaCurveBrowser::addNode(OP_Node *node)
{
    CE_State *state = myDock ? myDock->getState() : nullptr;
    if (state && node)
        state->assignNode(node, nullptr);
}

void
CE_DockAreaCurveBrowser::rebuildFromSelection()
{
    CE_State *state = myDock ? myDock->getState() : nullptr;
    PJ_Project *project = state ? state->getProject() : nullptr;
    OP_Selection *selection = project ? project->getSelection() : nullptr;
    if (!state || !selection)
        return;
    state->clearAssignedNodes();
    for (const MSG_Address &address : selection->getAddresses())
        if (OP_Node *node = OP_Node::lookup(address))
            state->assignNode(node, nullptr);
    state->sendNotify(state->getAddress(), SI_Notify::STATE_CHANGED);
}
