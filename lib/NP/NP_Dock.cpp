/*
 * Implements the node panel window and the registration that all panels share. start() builds the
 * file-level creator records and stop() takes them down; a panel hands the dock record to its base
 * class, so start() has to come before the first panel. At run time messages go through
 * theHandlers to the on... methods, which work on the node held by the dialog, and what these do
 * not take goes to DOCK_Dock. Showing a dropped node also ends the following of the selection, and
 * saveChildren writes such a pinned node into project files.
 */
#include "NP_Dock.h"

#include "CMD_Manager.h"
#include "COPUI_Action.h"
#include "COPUI_CopyPaste.h"
#include "COPUI_Environment.h"
#include "COPUI_NodeMenuStripNoInputs.h"
#include "COPUI_NodeMenuStripOutput.h"
#include "COPUI_Request.h"
#include "COP_Network.h"
#include "COP_Table.h"
#include "OP_Creator.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_DockCreator.h"
#include "NP_DockStripControls.h"
#include "NP_DockStripName.h"
#include "NP_AnimateControls.h"
#include "NP_EditorSlot.h"
#include "NP_NodeDialog.h"
#include "NP_ParmCreator.h"
#include "NP_State.h"
#include "OP_Action.h"
#include "OP_ActionCreateNode.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "OP_Query.h"
#include "OP_QueryCreate.h"
#include "OP_QueryReplace.h"
#include "OP_ReturnTarget.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "SI_Notify.h"
#include "UI_Action.h"
#include "UT_PopupHelpMgr.h"
#include "UT_StrStream.h"

#include <memory>
#include <string>

namespace {

using Handlers = MSG_Handlers<NP_Dock>;

// The words name and controls are the tags that start() gives the two strip creators; renaming a
// tag there means changing this text as well.
const char *const theDefaultLayout = "continuous_update_mode: false;\n"
                                     "follow_selection_mode: true;\n"
                                     "name1 = name( top, 0 );\n"
                                     "controls1 = controls( top, 1 );\n";

// Dockable, not on the left or right, contents oriented with the view,
// toggled by hot key, on top by default.
const uint32_t theStripFlags = DOCK_ChildCreator::DOCKABLE | DOCK_ChildCreator::NOT_LEFT_RIGHT |
                               DOCK_ChildCreator::ORIENT_CONTENTS | DOCK_ChildCreator::TOGGLE |
                               DOCK_ChildCreator::SIDE_TOP;

// Shared by all panels. A non-null theCreator is also the mark that start() has run.
DOCK_DockCreator *theCreator = nullptr;
DOCK_ChildCreator *theControls = nullptr;
DOCK_ChildCreator *theName = nullptr;
// Made by getNodeMenu when first needed, not by start(), and deleted in stop().
COPUI_NodeMenuStrip *theOutputMenu = nullptr;
COPUI_NodeMenuStrip *theSourceMenu = nullptr;

// The first column holds the help tags that the widgets set, such as prev_key on a button of the
// controls strip, so a tag has to change in both places.
const UT_PopupHelpEntry theHelp[] = {
    {"pass_thru", nullptr,
     "<Left> Toggle pass thru mode\nWhen on, node has no affect on the workflow"},
    {"extra_parms", nullptr, "<Left> Start extra parameters editor"},
    {"prev_key", nullptr, "<Left> Prev Keyframe (changes time)"},
    {"next_key", nullptr, "<Left> Next Keyframe (changes time)"},
    {"auto_key", nullptr,
     "<Left> Toggle Auto Keyframing\nWhen on, creates a key frame for any parameter\n"
     "changed for that node"},
    {"presets", nullptr, "<Left> Set/Choose preset"},
    {"node_panel_follow_selection", nullptr, "<Left> Node panel follows selection"},
    {nullptr, nullptr, nullptr},
};

// The name serves both to register a command and to find it again in stop(); the text is what is
// registered to run.
struct LayerCommand
{
    const char *name;
    const char *text;
};
const LayerCommand theLayerCommands[] = {
    {"Toggle Layer Active", "ui_action toggle_value active toggle"},
    {"Toggle Layer Visible", "ui_action toggle_value visible toggle"},
    {"Toggle Layer Locked", "ui_action toggle_value locked toggle"},
};

DOCK_Child *
makeControls(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new NP_DockStripControls(creator, name, dock);
}

DOCK_Child *
makeName(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new NP_DockStripName(creator, name, dock);
}

} // namespace

// handleMessage tries these rows before the base class. A message type is given by its table
// together with its number, as the three action classes each have a table of their own.
const Handlers NP_Dock::theHandlers = {
    Handlers::on<&NP_Dock::onPrevAnimationKey>(COPUI_Action::getTable(),
                                               COPUI_Action::PREV_ANIMATION_KEY),
    Handlers::on<&NP_Dock::onNextAnimationKey>(COPUI_Action::getTable(),
                                               COPUI_Action::NEXT_ANIMATION_KEY),
    Handlers::on<&NP_Dock::onExtraParmsEdit>(COPUI_Action::getTable(),
                                             COPUI_Action::EXTRAPARMSEDIT),
    Handlers::on<&NP_Dock::onGroupIOEdit>(COPUI_Action::getTable(), COPUI_Action::GROUPIOEDIT),
    Handlers::on<&NP_Dock::onCut>(UI_Action::getTable(), UI_Action::CUT),
    Handlers::on<&NP_Dock::onCopy>(UI_Action::getTable(), UI_Action::COPY),
    Handlers::on<&NP_Dock::onPaste>(UI_Action::getTable(), UI_Action::PASTE),
    Handlers::on<&NP_Dock::onDelete>(UI_Action::getTable(), UI_Action::DELETE),
    Handlers::on<&NP_Dock::onCreateNode>(OP_Action::getTable(), OP_ACTION_CREATE_NODE),
};

// The current sample goes to the shown node's previous or next key.
bool
NP_Dock::onPrevAnimationKey(const COPUI_Action &)
{
    // The dialog works out the key time from the current sample. Without an environment or project
    // nothing moves, yet the message still counts as handled.
    if (PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr)
        project->setCurrentSample(myDialog->getPrevKeyTime(project->getCurrentSample()));
    return true;
}

bool
NP_Dock::onNextAnimationKey(const COPUI_Action &)
{
    if (PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr)
        project->setCurrentSample(myDialog->getNextKeyTime(project->getCurrentSample()));
    return true;
}

bool
NP_Dock::onExtraParmsEdit(const COPUI_Action &)
{
    // The slot is reached through a static call and does not belong to this dock; stop() closes
    // what is open in it.
    NP_EditorSlot::extraParms().open(myDialog->getNode(), getScreen());
    return true;
}

bool
NP_Dock::onGroupIOEdit(const COPUI_Action &)
{
    NP_EditorSlot::groupIO().open(myDialog->getNode(), getScreen());
    return true;
}

// The clipboard works on the shown node's parameters; without a node the
// request goes on.
bool
NP_Dock::onCut(const UI_Action &)
{
    OP_Node *node = myDialog->getNode();
    COPUI_CopyPaste *clipboard = COPUI_CopyPaste::get();
    if (!node || !clipboard)
        return false;
    clipboard->cutParms(node);
    return true;
}

bool
NP_Dock::onCopy(const UI_Action &)
{
    OP_Node *node = myDialog->getNode();
    COPUI_CopyPaste *clipboard = COPUI_CopyPaste::get();
    if (!node || !clipboard)
        return false;
    clipboard->copyParms(node);
    return true;
}

bool
NP_Dock::onPaste(const UI_Action &)
{
    OP_Node *node = myDialog->getNode();
    COPUI_CopyPaste *clipboard = COPUI_CopyPaste::get();
    if (!node || !clipboard)
        return false;
    clipboard->pasteParms(node);
    return true;
}

// Deleting goes through the clipboard object too, so without one the request is passed on even
// when a node is shown.
bool
NP_Dock::onDelete(const UI_Action &)
{
    OP_Node *node = myDialog->getNode();
    COPUI_CopyPaste *clipboard = COPUI_CopyPaste::get();
    if (!node || !clipboard)
        return false;
    clipboard->deleteParms(node);
    return true;
}

bool
NP_Dock::start()
{
    // A repeated call changes nothing and reports success.
    if (theCreator)
        return true;
    theCreator = new DOCK_DockCreator("Node Panel", "nodepanel", nullptr, theDefaultLayout);
    // The animate controls of the rows are spacers until the animation
    // widgets come; there is nothing of theirs to start.
    theControls = new DOCK_ChildCreator("Controls", "controls",
                                        DOCK_ChildId(TYPE, DOCK_ChildId::KIND_STRIP, 1),
                                        theStripFlags, &makeControls);
    // The two strip ids differ only in their last number, 0 here and 1 for the controls, and have
    // to stay distinct.
    theName = new DOCK_ChildCreator("Name", "name", DOCK_ChildId(TYPE, DOCK_ChildId::KIND_STRIP, 0),
                                    theStripFlags, &makeName);
    if (!NP_ParmCreator::startCreator())
    {
        // Frees the records made so far and sets theCreator back to null; otherwise the next
        // start() would return true at its first test with no widget creator running.
        stop();
        return false;
    }
    // The state icons of the key buttons; a catalogue without them leaves
    // the buttons without icon rather than the panels unusable.
    NP_AnimateControls::loadIcons();
    // Popup help is optional: without a manager the panels start all the same.
    if (UT_PopupHelpMgr *help = UT_PopupHelpMgr::get())
        help->addHelpTable(theHelp);
    DOCK_ChildCreator::registerCommands(theControls);
    DOCK_ChildCreator::registerCommands(theName);
    CMD_Manager *commands = CMD_Manager::get();
    bool ok = commands != nullptr;
    for (const LayerCommand &row : theLayerCommands)
        if (commands)
            ok = commands->registerCommand(row.name, "Parameter Editing", "Node View", 0,
                                           row.text, false);
    return ok;
}

// Also runs after a start() that failed halfway, so each step copes with parts that were never
// made. The strip commands are unregistered while their creator records still exist, since the
// calls take those records.
void
NP_Dock::stop()
{
    if (theControls)
        DOCK_ChildCreator::unregisterCommands(theControls);
    if (theName)
        DOCK_ChildCreator::unregisterCommands(theName);
    // Looks each command up first, so only those that are registered get removed.
    if (CMD_Manager *commands = CMD_Manager::get())
        for (const LayerCommand &row : theLayerCommands)
            if (commands->findCommand("Parameter Editing", row.name))
                commands->unregisterCommand("Parameter Editing", row.name);
    NP_EditorSlot::extraParms().closeAll();
    NP_EditorSlot::groupIO().closeAll();
    NP_ParmCreator::stopCreator();
    NP_AnimateControls::freeIcons();
    delete theControls;
    theControls = nullptr;
    delete theName;
    theName = nullptr;
    delete theCreator;
    theCreator = nullptr;
    // With the pointers back at null, getNodeMenu builds new menus after another start() instead
    // of using deleted ones.
    delete theOutputMenu;
    theOutputMenu = nullptr;
    delete theSourceMenu;
    theSourceMenu = nullptr;
}

DOCK_DockCreator *
NP_Dock::getCreator()
{
    return theCreator;
}

DOCK_ChildCreator *
NP_Dock::getControlsCreator()
{
    return theControls;
}

DOCK_ChildCreator *
NP_Dock::getNameCreator()
{
    return theName;
}

// Usable before start() too, as the text is a constant.
const char *
NP_Dock::getDefaultLayoutText()
{
    return theDefaultLayout;
}

// The dialog is created in the call to the base class and read back through getWorkArea(), so
// myDialog has to be initialised after the base. State and dialog share one NP_State, which is how
// the strips and the work area show the same node.
NP_Dock::NP_Dock(COPUI_Environment *environment, const char *name, NP_State *state,
                 bool layoutGiven)
    : DOCK_Dock(TYPE, name, theCreator, nullptr, 0, state,
                new NP_NodeDialog(state, environment)),
      myEnvironment(environment),
      myDialog(static_cast<NP_NodeDialog *>(getWorkArea()))
{
    if (!layoutGiven)
        restoreDefaultLayout();
}

// The cast holds because the constructor accepts nothing but an NP_State, or null, as the dock's
// state.
NP_State *
NP_Dock::getState() const
{
    return static_cast<NP_State *>(DOCK_Dock::getState());
}

NP_Dock::~NP_Dock() = default;

MSG_Message *
NP_Dock::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return DOCK_Dock::handleMessage(msg); });
}

// Handles a choice from the node menu. Shift replaces the shown node, Ctrl creates the new node
// with the branch flag set, and a plain choice creates it without. Without a project or network
// there is nowhere to create, and nothing happens.
void
NP_Dock::onCreateNode(const OP_ActionCreateNode &action)
{
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    if (!project || !project->getNetwork())
        return;
    OP_Node *shown = myDialog->getNode();
    COP_Network *top = project->getNetwork();
    const char *type = action.getNodeTypeName().buffer();
    COPUI_Request request(getAddress());
    if (action.getModifier() == OP_ActionCreateNode::SHIFT)
    {
        // Replacing needs a node to replace, which is why getNodeMenu allows Shift only with one.
        if (!shown)
            return;
        OP_QueryReplace replace(getAddress(), OP_QUERY_REPLACE);
        replace.setNodeType(type);
        replace.setNode(shown->getAddress());
        // A following panel takes its node from the selection, so selecting the new node is
        // enough. A pinned panel has to be given the node by hand, as done below.
        if (getState() && getState()->getFollowSelection())
        {
            myEnvironment->sendAndSelect(replace, top->getAddress());
            return;
        }
        // The old node is gone once the query returns: what is needed of it
        // is taken first.
        OP_Selection *selection = project->getSelection();
        const bool wasSelected = selection && selection->contains(shown->getAddress());
        // From here on the pointer may refer to a deleted node, so it is cleared to keep later
        // code from using it.
        shown = nullptr;
        // The query answers with a target whose address is looked up again; a missing answer or an
        // address that is no node ends the replacement here.
        auto target = request.query(replace, top->getAddress());
        OP_Node *made = target ? OP_Node::lookup(target->getAddress()) : nullptr;
        if (!made)
            return;
        myDialog->setNode(made);
        // The new node takes the old one's place only if the old one was selected; a selection
        // elsewhere is left alone. The selection is cleared first, so it ends up holding just the
        // new node.
        if (wasSelected)
        {
            selection->clear();
            selection->add(made->getAddress());
            project->notifySelectionChanged();
        }
        return;
    }
    OP_QueryCreate create(getAddress(), OP_QUERY_CREATE);
    create.setNodeType(type);
    create.setBranch(action.getModifier() == OP_ActionCreateNode::CTRL);
    MSG_Address network = top->getAddress();
    // Stays null for a type the table does not know; the node is then requested without a
    // connection, in the project's top network.
    const OP_Operator *op = nullptr;
    if (COP_Table *table = COP_Table::get())
        if (OP_Creator *found = table->find(type))
            op = found->getOperator();
    // A type with a maximum of 0 inputs cannot be fed, so it is created unconnected even when a
    // node is shown.
    if (shown && op && op->getMaxInputs() != 0)
    {
        // The shown node feeds the new node's first input.
        create.setOutputNode(shown->getAddress());
        create.setOutputIndex(0);
        // The new node goes into the network that holds the shown node. If that node sits inside a
        // group, the request goes to the group and not to the top network.
        if (OP_Node *parent = shown->getParentNode())
            network = parent->getAddress();
    }
    myEnvironment->sendAndSelect(create, network);
}

UI_Feel *
NP_Dock::dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline)
{
    // Anything that looks up as a node is accepted, with the dock itself as the drop target; other
    // data is left to the base class. dropped() makes the same test, so the two have to agree.
    if (OP_Node::lookup(data))
        return this;
    return DOCK_Dock::dragOver(data, event, outline);
}

void
NP_Dock::dropped(const MSG_Address &data, RE_Event &event)
{
    OP_Node *node = OP_Node::lookup(data);
    if (!node)
    {
        DOCK_Dock::dropped(data, event);
        return;
    }
    showNode(node);
}

void
NP_Dock::showNode(OP_Node *node)
{
    myDialog->setNode(node);
    NP_State *state = getState();
    // Following is switched off so that the next selection change does not replace the dropped
    // node. Listeners are told only if the flag really changed: a second drop on a pinned panel
    // sends no notice from here.
    if (state && state->getFollowSelection())
    {
        state->setFollowSelection(false);
        state->sendNotify(state->getAddress(), SI_Notify::STATE_CHANGED);
    }
}

bool
NP_Dock::saveChildren(int indent, UT_CharString &out, int flags)
{
    // The base writes the state lines, then the docked views and the work
    // area. A project file also gets the pinned node, among the state
    // lines: it is read after the follow flag that lets it pin the panel.
    UT_CharString all;
    // The base writes into a local string, so a failure leaves the caller's text as it was.
    if (!DOCK_Dock::saveChildren(indent, all, flags))
        return false;
    NP_State *state = getState();
    UT_StrStream stateLines, assigned;
    // The base text goes out unchanged when there is no state, when flags is 0, when either save
    // fails or when there is no assigned node to write.
    if (!state || flags == 0 || !state->saveState(indent, stateLines) ||
        !state->saveAssignedNode(indent, assigned) || !assigned.getString() ||
        !*assigned.getString())
    {
        out.append(all.buffer() ? all.buffer() : "");
        return true;
    }
    const std::string text = all.buffer() ? all.buffer() : "";
    const std::string head = stateLines.getString() ? stateLines.getString() : "";
    // The state lines are produced a second time only to learn their length. If they take 40 of
    // 100 characters, the node goes in after the 40th and the other 60 follow. If the base text
    // does not begin with exactly these lines, the split is 0 and the node comes first.
    const size_t split = text.compare(0, head.size(), head) == 0 ? head.size() : 0;
    out.append(text.substr(0, split).c_str());
    out.append(assigned.getString());
    out.append(text.substr(split).c_str());
    return true;
}

// Gives null when the node, its operator or the help manager is missing, so callers have to test
// the result.
const char *
NP_Dock::getHelpDocument() const
{
    OP_Node *node = myDialog->getNode();
    UT_PopupHelpMgr *help = UT_PopupHelpMgr::get();
    if (!node || !node->getOperator() || !help)
        return nullptr;
    return help->getHelpDocument(node->getOperator()->getName().buffer());
}

COPUI_NodeMenuStrip *
NP_Dock::getNodeMenu(const RE_Event *event)
{
    OP_Node *node = myDialog->getNode();
    // A reference to the shared pointer, so the menu created below is kept for later calls by any
    // panel. It is built with the screen of the panel that asks first.
    COPUI_NodeMenuStrip *&menu = node ? theOutputMenu : theSourceMenu;
    if (!menu)
    {
        if (node)
            menu = new COPUI_NodeMenuStripOutput(true, true, getScreen());
        else
            menu = new COPUI_NodeMenuStripNoInputs(true, true, getScreen());
    }
    // Set on each call, because the menu may last have served another panel with another node.
    menu->setNode(node);
    menu->setCtrlAllowed(node != nullptr);
    menu->setShiftAllowed(node != nullptr);
    // Comes after the two permissions, so that they already fit the node when the event's
    // modifiers are read.
    menu->updateModifierMode(event);
    return menu;
}
