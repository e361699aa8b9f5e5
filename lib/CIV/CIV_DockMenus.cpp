// The compositing viewer dock's menus: the node menu over the shown node,
// the overlay menu's "Node Controls", and the node creation the node menu asks for.

#include "CIV_Dock.h"

#include "CIV_State.h"
#include "CMD_Manager.h"
#include "COPUI_Environment.h"
#include "COPUI_NodeMenuStripNoInputs.h"
#include "COPUI_NodeMenuStripNone.h"
#include "COPUI_NodeMenuStripOutput.h"
#include "COP_Network.h"
#include "COP_Table.h"
#include "IM_Context.h"
#include "IS_ImgGenerator.h"
#include "OP_Creator.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "OP_Query.h"
#include "OP_QueryCreate.h"
#include "OP_QueryReplace.h"
#include "OP_ReturnTarget.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "SI_MenuStrip.h"
#include "UI_Button.h"
#include "COPUI_Request.h"

#include <memory>

namespace {

// Shared by every viewer: after a node with outputs, after one without,
// and in an empty viewer.
COPUI_NodeMenuStrip *theMenus[3] = {nullptr, nullptr, nullptr};

} // namespace

// Each entry goes back to null, so a later getNodeMenu builds a new strip. The strips are shared
// by the viewers, so a pointer handed out earlier by getNodeMenu dangles after this.
void
CIV_Dock::deleteNodeMenus()
{
    for (COPUI_NodeMenuStrip *&menu : theMenus)
    {
        delete menu;
        menu = nullptr;
    }
}

// Picks one of three shared strips and points it at the shown node. A node with two outputs gives
// variant 0, a node with none gives 1, and no node at all gives 2. A strip is built on its first
// use and kept until deleteNodeMenus.
UI_MenuStrip *
CIV_Dock::getNodeMenu(const RE_Event *event)
{
    CIV_State *state = getCivState();
    OP_Node *node = state ? state->getBufferNode(-1) : nullptr;
    const int variant = !node ? 2 : node->getNumOutputs() > 0 ? 0 : 1;
    COPUI_NodeMenuStrip *&menu = theMenus[variant];
    if (!menu)
    {
        const int screen = getScreen();
        switch (variant)
        {
        case 0:
            menu = new COPUI_NodeMenuStripOutput(true, true, screen);
            break;
        case 1:
            menu = new COPUI_NodeMenuStripNone(true, true, screen);
            break;
        default:
            menu = new COPUI_NodeMenuStripNoInputs(true, true, screen);
            break;
        }
    }
    // The strip still carries the settings of whichever viewer used it last, so node and modifiers
    // are set at every call, a null node included.
    menu->setNode(node);
    menu->setShiftAllowed(node != nullptr);
    menu->setCtrlAllowed(node != nullptr);
    menu->updateModifierMode(event);
    return menu;
}

// Puts the toggle ahead of the generic items. It shares myNodeOverlays with onNodeOverlaysChanged,
// which keeps the value in step with the state.
void
CIV_Dock::buildOverlayMenu(SI_MenuStrip *menu)
{
    if (!menu)
        return;
    CMD_Manager *commands = CMD_Manager::get();
    menu->addItem("Node Controls",
                  commands ? commands->findCommand(nullptr, "Toggle Node Overlays Mode") : nullptr,
                  UI_Button::TOGGLE, 0, myNodeOverlays);
    menu->addSeparator();
    IV_Dock::buildOverlayMenu(menu);
}

void
CIV_Dock::createNodeAfter(const char *typeName, bool branch)
{
    CIV_State *state = getCivState();
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    if (!typeName || !project || !project->getNetwork())
        return;
    OP_QueryCreate query(getAddress(), OP_QUERY_CREATE);
    query.setNodeType(typeName);
    query.setBranch(branch);
    OP_Node *target = project->getNetwork();
    OP_Creator *creator = COP_Table::get() ? COP_Table::get()->find(typeName) : nullptr;
    // The test is for non-zero, so a negative maximum also counts as taking input. A type the
    // table doesn't know counts as taking none, and its node is requested unconnected in the
    // project's network.
    const bool takesInput = creator && creator->getOperator() &&
                            creator->getOperator()->getMaxInputs() != 0;
    OP_Node *shown = state ? state->getBufferNode(-1) : nullptr;
    if (takesInput && shown)
    {
        // The new node takes the shown output of the shown node.
        query.setOutputNode(shown->getAddress());
        IS_ImgGenerator *generator = state->getImageGenerator(-1);
        // The output index falls back to 0 without a generator or with a negative reference index:
        // 2 stays 2, -1 becomes 0.
        const int index = generator ? generator->getContext().getReferenceIndex() : 0;
        query.setOutputIndex(unsigned(index < 0 ? 0 : index));
        if (shown->getParentNode())
            target = shown->getParentNode();
    }
    myEnvironment->sendAndSelect(query, target->getAddress());
}

// While the viewer follows the selection, selecting the new node is enough, as the selection
// notice brings it into the buffer. A pinned viewer gets no such help, so the made node is looked
// up and shown here.
void
CIV_Dock::createNodeReplacing(const char *typeName)
{
    CIV_State *state = getCivState();
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    OP_Node *shown = state ? state->getBufferNode(-1) : nullptr;
    if (!typeName || !shown || !project || !project->getNetwork())
        return;
    OP_QueryReplace query(getAddress(), OP_QUERY_REPLACE);
    query.setNodeType(typeName);
    query.setNode(shown->getAddress());
    const MSG_Address top = project->getNetwork()->getAddress();
    if (state->getFollowSelection())
    {
        myEnvironment->sendAndSelect(query, top);
        return;
    }
    const MSG_Address replaced = shown->getAddress();
    // Asked before the network takes the replaced node out of the
    // selection with its deletion.
    OP_Selection *selection = project->getSelection();
    const bool wasSelected = selection && selection->contains(replaced);
    auto target = COPUI_Request(getAddress()).query(query, top);
    OP_Node *made = target ? OP_Node::lookup(target->getAddress()) : nullptr;
    if (!made)
        return;
    showNode(made, -1);
    // The selection moves to the new node only if it held the replaced one; otherwise it is left
    // alone. It is edited directly here, so the notice has to be sent by hand afterwards.
    if (selection && wasSelected)
    {
        selection->clear();
        selection->add(made->getAddress());
        project->notifySelectionChanged();
    }
}
