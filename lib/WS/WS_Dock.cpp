/*
 * Runs the worksheet pane: start() registers the dock kind, its strips and its navigator, and a
 * WS_Dock then wraps a WS_Network as its work area. Requests arrive as messages, are matched in
 * theHandlers and end in methods that act on the displayed network or the project's selection. The
 * space bar opens a node menu chosen from WS_NodeMenuContext, which is static state; the type
 * picked comes back as a create-node message, and the same context then decides where the node
 * goes. The menus are shared between docks, so stop() deletes them, not the dock.
 */
#include "WS_Dock.h"

#include "WS_HelpTags.h"

#include "COPUI_Action.h"
#include "COPUI_CopyPaste.h"
#include "COPUI_Environment.h"
#include "COPUI_NodeMenuStripAll.h"
#include "COPUI_NodeMenuStripInput.h"
#include "COPUI_NodeMenuStripInsert.h"
#include "COPUI_NodeMenuStripNone.h"
#include "COPUI_NodeMenuStripOutput.h"
#include "RE_Event.h"
#include "RE_Keys.h"
#include "RE_Server.h"
#include "COPUI_Request.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_ChildId.h"
#include "DOCK_CornerChild.h"
#include "DOCK_DockCreator.h"
#include "MSG_Handlers.h"
#include "OP_Action.h"
#include "OP_ActionCreateNode.h"
#include "OP_Node.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "UI_Action.h"
#include "UI_ActionSetValue.h"
#include "UT_StrStream.h"
#include "UI_Feel.h"
#include "WS_Action.h"
#include "WS_ActionNode.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_PromptUser.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UI_ValueHolders.h"
#include "WS_Commands.h"
#include "WS_CustomSave.h"
#include "WS_DockEditors.h"
#include "WS_DockOperations.h"
#include "WS_ExportOutput.h"
#include "WS_Input.h"
#include "WS_Navigator.h"
#include "WS_DockStripNodeMenu.h"
#include "WS_DockStripToolbar.h"
#include "WS_DockStripUnderlayColors.h"
#include "WS_Network.h"
#include "WS_NodeFindWindow.h"
#include "WS_Node.h"
#include "WS_NodeCreate.h"
#include "WS_NodeMenuContext.h"
#include "WS_ScrollInfinite.h"
#include "WS_State.h"

#include <set>

namespace {

// The words before the brackets are the tags given to registerStrip() in start(), so a tag renamed
// there has to be changed here as well.
const char *const theDefaultLayout = "nodemenu1 = nodemenu( top, 0 );\n"
                                     "toolbar1 = toolbar( left, 0 );\n";

// An editor dock whose window menu lists the kinds that do not dock and
// whose key-menu tap maximizes the pane.
constexpr uint32_t theDockFlags = DOCK_Dock::FLAG_EDITOR | DOCK_Dock::FLAG_LIST_NON_DOCKABLE |
                                  DOCK_Dock::FLAG_TAP_MAXIMIZES;

// Made by start() and deleted last in stop(). The WS_Dock constructor passes it to the base class,
// so start() has to run before the first dock is made.
DOCK_DockCreator *theDockCreator = nullptr;
DOCK_ChildCreator *theNavigatorCreator = nullptr;

// The navigator docks in the bottom-right corner of the worksheet dock
// that asks for it and shows that dock's view state.
DOCK_Child *
makeNavigator(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    // The navigator needs the view state that only a worksheet dock has, so a dock of another kind
    // gets no child.
    auto *worksheet = dynamic_cast<WS_Dock *>(dock);
    if (!worksheet)
        return nullptr;
    return new DOCK_CornerChild(creator, name, dock, new WS_Navigator(worksheet->getState()));
}

// The worksheet's strips, each made only in a worksheet dock.
DOCK_ChildCreator *theNodeMenuCreator = nullptr;
DOCK_ChildCreator *theUnderlayColorsCreator = nullptr;
DOCK_ChildCreator *theToolbarCreator = nullptr;

// Instantiated in start() once for each strip class, which gives each creator its own function to
// call.
template <class Strip>
DOCK_Child *
makeStrip(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    if (!dynamic_cast<WS_Dock *>(dock))
        return nullptr;
    return new Strip(creator, name, dock);
}

// Makes and registers the creator once.
void
registerStrip(DOCK_ChildCreator *&creator, const char *label, const char *tag, int index,
              uint32_t flags, DOCK_ChildCreator::CreateFunc make)
{
    if (creator)
        return;
    // The index tells the strips of this dock type apart: start() uses 0, 1 and 3, so a new strip
    // needs another number. The navigator's 2 is counted under the corner kind.
    creator = new DOCK_ChildCreator(label, tag,
                                    DOCK_ChildId(WS_Dock::DOCK_TYPE, DOCK_ChildId::KIND_STRIP, index),
                                    flags, make);
    DOCK_ChildCreator::registerCommands(creator);
}

void
unregisterStrip(DOCK_ChildCreator *&creator)
{
    // The commands go while the creator they belong to still exists. Clearing the pointer
    // afterwards lets a later start() make the creator anew, since registerStrip() returns early
    // on a set pointer.
    DOCK_ChildCreator::unregisterCommands(creator);
    delete creator;
    creator = nullptr;
}

// The five shared node menus, by WS_NodeMenuContext variant.
COPUI_NodeMenuStrip *theMenus[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};

} // namespace

// Pairs a message table and type with the method that takes the message. A new request needs an
// entry here as well as its method, because a message with no entry goes to the fallback that
// handleMessage() passes in, the base class's handler.
const MSG_Handlers<WS_Dock> WS_Dock::theHandlers = {
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onCreateNode>(OP_Action::getTable(),
                                                      OP_ACTION_CREATE_NODE),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onCenterOnNode>(WS_Action::getTable(),
                                                        WS_Action::CENTER_ON_NODE),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onSetAllThumbnail>(WS_Action::getTable(),
                                                           WS_Action::SET_ALL_THUMBNAIL),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onSetAllIcon>(WS_Action::getTable(),
                                                      WS_Action::SET_ALL_ICON),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onSetAllNodeOnly>(WS_Action::getTable(),
                                                          WS_Action::SET_ALL_NODE_ONLY),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onSetSelectedThumbnail>(
        WS_Action::getTable(), WS_Action::SET_SELECTED_THUMBNAIL),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onSetSelectedIcon>(WS_Action::getTable(),
                                                           WS_Action::SET_SELECTED_ICON),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onSetSelectedNodeOnly>(
        WS_Action::getTable(), WS_Action::SET_SELECTED_NODE_ONLY),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onSelectAllInputs>(WS_Action::getTable(),
                                                           WS_Action::SELECT_ALL_INPUTS),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onSelectAllOutputs>(WS_Action::getTable(),
                                                            WS_Action::SELECT_ALL_OUTPUTS),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onCreateUnderlay>(WS_Action::getTable(),
                                                          WS_Action::CREATE_UNDERLAY),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onNetworkPushIn>(COPUI_Action::getTable(),
                                                         COPUI_Action::NETWORK_PUSH_IN),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onNetworkPullOut>(COPUI_Action::getTable(),
                                                          COPUI_Action::NETWORK_PULL_OUT),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onSaveAsCustom>(COPUI_Action::getTable(),
                                                        COPUI_Action::SAVE_AS_CUSTOM),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onManageCustom>(COPUI_Action::getTable(),
                                                        COPUI_Action::MANAGE_CUSTOM),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onNodeFind>(COPUI_Action::getTable(),
                                                    COPUI_Action::NODE_FIND),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onExtraParmsEdit>(COPUI_Action::getTable(),
                                                          COPUI_Action::EXTRAPARMSEDIT),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onGroupIOEdit>(COPUI_Action::getTable(),
                                                       COPUI_Action::GROUPIOEDIT),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onGroupNodePanel>(COPUI_Action::getTable(),
                                                          COPUI_Action::GROUPNODEPANEL),
    // Exporting and the expression editor are asked of the tiles: a
    // request of them that reaches the network view ends here. Importing
    // and retiming footage are the project window's and go on up to it, as
    // from any other pane.
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onOtherEnvironmentAction>(
        COPUI_Action::getTable(), COPUI_Action::EXPORT, COPUI_Action::UNEXPORT),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onOtherEnvironmentAction>(COPUI_Action::getTable(),
                                                                  COPUI_Action::EXPREDIT),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onGroup>(UI_Action::getTable(), UI_Action::GROUP),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onUngroup>(UI_Action::getTable(), UI_Action::UNGROUP),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onCut>(UI_Action::getTable(), UI_Action::CUT),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onCopy>(UI_Action::getTable(), UI_Action::COPY),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onPaste>(UI_Action::getTable(), UI_Action::PASTE),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onDelete>(UI_Action::getTable(), UI_Action::DELETE),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onSelectAll>(UI_Action::getTable(),
                                                     UI_Action::SELECT_ALL),
    MSG_Handlers<WS_Dock>::on<&WS_Dock::onFit>(UI_Action::getTable(), UI_Action::FIT),
};

// Returns false at the first step that fails, without undoing the steps before it. The creators
// are made only while their pointers are null, so a repeated call keeps the ones already there.
bool
WS_Dock::start()
{
    if (!theDockCreator)
        theDockCreator =
            new DOCK_DockCreator("Worksheet", "worksheet", nullptr, theDefaultLayout);
    if (!theDockCreator)
        return false;
    if (!WS_Commands::registerWorksheetCommands())
        return false;
    if (!WS_Network::start())
        return false;
    // The worksheet's pop-up help, known before any of its widgets is made.
    WS_HelpTags::registerHelp();
    if (!theNavigatorCreator)
        theNavigatorCreator = new DOCK_ChildCreator("Navigator", "navigator",
                                                    DOCK_ChildId(DOCK_TYPE,
                                                                 DOCK_ChildId::KIND_CORNER, 2),
                                                    DOCK_ChildCreator::DOCKABLE |
                                                    DOCK_ChildCreator::TOGGLE |
                                                    DOCK_ChildCreator::SIDE_BOTTOMRIGHT,
                                                    &makeNavigator);
    if (!theNavigatorCreator)
        return false;
    // This stands outside the test that makes the creator, so it is reached on a repeated start()
    // too; the registration is skipped when a creator already answers to the tag.
    if (!DOCK_ChildCreator::findByTag("navigator"))
        DOCK_ChildCreator::registerCommands(theNavigatorCreator);
    registerStrip(theNodeMenuCreator, "Node Menu", "nodemenu", 1,
                  DOCK_ChildCreator::DOCKABLE | DOCK_ChildCreator::ORIENT_CONTENTS |
                  DOCK_ChildCreator::TOGGLE | DOCK_ChildCreator::SIDE_TOP,
                  &makeStrip<WS_DockStripNodeMenu>);
    registerStrip(theUnderlayColorsCreator, "Underlay Colors", "underlay_colors", 0,
                  DOCK_ChildCreator::DOCKABLE | DOCK_ChildCreator::ORIENT_CONTENTS |
                  DOCK_ChildCreator::TOGGLE | DOCK_ChildCreator::SIDE_LEFT,
                  &makeStrip<WS_DockStripUnderlayColors>);
    registerStrip(theToolbarCreator, "Toolbar", "toolbar", 3,
                  DOCK_ChildCreator::DOCKABLE | DOCK_ChildCreator::ORIENT_CONTENTS |
                  DOCK_ChildCreator::TOGGLE | DOCK_ChildCreator::SIDE_LEFT,
                  &makeStrip<WS_DockStripToolbar>);
    // The toolbar strip is handed the navigator's creator, so this has to follow the making of it
    // above. stop() takes the pointer back before the creator is deleted.
    WS_DockStripToolbar::setNavigatorCreator(theNavigatorCreator);
    return true;
}

DOCK_ChildCreator *
WS_Dock::getNavigatorCreator()
{
    return theNavigatorCreator;
}

void
WS_Dock::stop()
{
    // Comes first so that the toolbar strip holds no pointer to the navigator's creator when that
    // is deleted below.
    WS_DockStripToolbar::setNavigatorCreator(nullptr);
    unregisterStrip(theToolbarCreator);
    unregisterStrip(theUnderlayColorsCreator);
    unregisterStrip(theNodeMenuCreator);
    DOCK_ChildCreator::unregisterCommands(theNavigatorCreator);
    delete theNavigatorCreator;
    theNavigatorCreator = nullptr;
    WS_DockEditors::closeAll();
    WS_Network::stop();
    WS_Commands::unregisterWorksheetCommands();
    // chooseNodeMenu() makes these menus on demand, so a slot may still be null, which delete
    // accepts. The loop variable is a reference, so the slot itself is cleared and a later request
    // makes a new menu.
    for (COPUI_NodeMenuStrip *&menu : theMenus)
    {
        delete menu;
        menu = nullptr;
    }
    delete theDockCreator;
    theDockCreator = nullptr;
}

DOCK_DockCreator *
WS_Dock::getCreator()
{
    return theDockCreator;
}

const char *
WS_Dock::getDefaultLayout()
{
    return theDefaultLayout;
}

// The network view is made in the base class's argument list and handed over as the work area,
// where getNetwork() finds it again. The dock, its base class and the network are all given the
// same state object, so they work on one view state.
WS_Dock::WS_Dock(COPUI_Environment *environment, const char *name, WS_State *state,
                 bool keepLayout)
    : DOCK_Dock(DOCK_TYPE, name, theDockCreator, nullptr, theDockFlags, state,
                new WS_Network(environment, state)),
      myEnvironment(environment),
      myState(state),
      myNodeMenuPopper(this, UI_MenuPopper::AT_POINTER)
{
    // The network's view lines are the dock's values after the state's,
    // each under its name.
    if (WS_Network *network = getNetwork())
        network->addValueHolders(getValueHolders());
    // With keepLayout set, the dock starts without the node menu and toolbar strips that the
    // default layout names.
    if (!keepLayout)
        restoreDefaultLayout();
}

WS_Dock::~WS_Dock()
{
    // The constructor added the network to the value holders; it comes out again here, before the
    // base class's destructor takes the rest of the dock apart.
    if (WS_Network *network = getNetwork())
        getValueHolders().remove(network);
    // The menu shown is one of the shared ones in theMenus and outlives this dock, so it is taken
    // down but not deleted.
    myNodeMenuPopper.popdown();
    delete myFindWindow;
    // The interest is dropped first, so that unbinding the value from the prompt below cannot call
    // customNamed() on a dock that is being destroyed.
    if (myCustomName)
        myCustomName->removeInterest(this);
    // The prompt lets go of the value before the value is deleted, since the prompt itself is
    // deleted after it.
    if (myCustomPrompt)
        myCustomPrompt->setValue(nullptr);
    delete myCustomName;
    delete myCustomPrompt;
}

// The window is made on the first call and kept until the dock is destroyed; later calls only
// point it at the network shown now. The network passed may be null, when the view shows no node
// or one that is not a network. The dock adds itself as a listener once, when the window is made.
WS_NodeFindWindow *
WS_Dock::openFindWindow()
{
    OP_Node *net = getNetworkNode();
    if (!myFindWindow)
    {
        myFindWindow = new WS_NodeFindWindow(
            net, myEnvironment ? myEnvironment->getProject() : nullptr, getScreen());
        myFindWindow->addListener(getAddress());
    }
    else
        myFindWindow->setNetwork(net);
    myFindWindow->open();
    return myFindWindow;
}

WS_Network *
WS_Dock::getNetwork() const
{
    return dynamic_cast<WS_Network *>(DOCK_Dock::getWorkArea());
}

// Null stands for three cases: no network view, no node shown in it, or a node that is not a
// network. Callers need just the one test.
OP_Node *
WS_Dock::getNetworkNode() const
{
    WS_Network *network = getNetwork();
    OP_Node *node = network ? network->getNode() : nullptr;
    return node && node->isNetwork() ? node : nullptr;
}

MSG_Message *
WS_Dock::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return DOCK_Dock::handleMessage(msg); });
}

void
WS_Dock::getHotKeyContexts(std::vector<UT_CharString> &list) const
{
    DOCK_Dock::getHotKeyContexts(list);
    list.push_back(UT_CharString("Node View"));
    list.push_back(UT_CharString("Worksheet"));
}

// Writes the children through the base class first and then the network's own state. The network
// writes into a stream of its own, so if it fails, out holds the children's part without a
// half-written network state, and the result is false. A work area that is not a WS_Network adds
// nothing and counts as success.
bool
WS_Dock::saveChildren(int indent, UT_CharString &out, int flags)
{
    if (!DOCK_Dock::saveChildren(indent, out, flags))
        return false;
    WS_Network *network = getNetwork();
    if (!network)
        return true;
    UT_StrStream lines;
    if (!network->saveState(indent, lines))
        return false;
    if (lines.getString())
        out.append(lines.getString());
    return true;
}

void
WS_Dock::getWorkAreaMinimum(int &width, int &height)
{
    // Set before the test so that both results are defined, as zero, when there is no work area.
    width = height = 0;
    if (UI_Container *network = getWorkArea())
        network->getNaturalSize(width, height);
}

// The selection holds addresses rather than pointers, so each one is looked up again and those
// that no longer lead to a node are left out. The list is empty when there is no environment,
// project or selection.
std::vector<OP_Node *>
WS_Dock::selectedNodes() const
{
    std::vector<OP_Node *> nodes;
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    if (const OP_Selection *selection = project ? project->getSelection() : nullptr)
        for (const MSG_Address &a : selection->getAddresses())
            if (OP_Node *n = OP_Node::lookup(a))
                nodes.push_back(n);
    return nodes;
}

// The node-menu context says where the picked type goes.
void
WS_Dock::onCreateNode(const OP_ActionCreateNode &action)
{
    OP_Node *net = getNetworkNode();
    WS_Network *network = getNetwork();
    if (!net || !network)
        return;
    const char *type = action.getNodeTypeName().buffer();
    // The modifier is a single value, so branch and replace are never both true. replace counts
    // only in the NODE case; over an output, a pick with SHIFT acts like a plain one, and the
    // wire, input and canvas cases look at neither.
    const bool branch = action.getModifier() == OP_ActionCreateNode::CTRL;
    const bool replace = action.getModifier() == OP_ActionCreateNode::SHIFT;
    const WS_NodeCreate create(myEnvironment, getAddress(), network);
    const MSG_Address &where = WS_NodeMenuContext::getAddress();
    // The address means something different in each case: a node for NODE, an input widget for
    // WIRE and INPUT, and an export output or a tile for OUTPUT. What it named may have gone since
    // the menu opened, so each lookup is tested, and a failed one makes no node.
    switch (WS_NodeMenuContext::getKind())
    {
    case WS_NodeMenuContext::NODE:
        if (OP_Node *node = OP_Node::lookup(where))
        {
            if (replace)
                create.replaceNode(net, type, node);
            else
                create.createNodeFromOutput(net, type, node, 0, branch);
        }
        break;
    case WS_NodeMenuContext::WIRE:
    case WS_NodeMenuContext::INPUT:
        // A wire is known by the input it ends in, so both kinds come down to a node and an input
        // index.
        if (auto *input = dynamic_cast<WS_Input *>(UI_Feel::castFromAddress(where)))
            create.createNodeIntoInput(net, type, input->getNode(), input->getIndex());
        break;
    case WS_NodeMenuContext::OUTPUT:
    {
        // An export output carries its own output index, while a tile stands for output 0 of its
        // node.
        UI_Feel *feel = UI_Feel::castFromAddress(where);
        if (auto *out = dynamic_cast<WS_ExportOutput *>(feel))
        {
            if (out->getTile() && out->getTile()->getNode())
                create.createNodeFromOutput(net, type, out->getTile()->getNode(),
                                            out->getOutput(), branch);
        }
        else if (auto *tile = dynamic_cast<WS_Node *>(feel))
        {
            if (tile->getNode())
                create.createNodeFromOutput(net, type, tile->getNode(), 0, branch);
        }
        break;
    }
    default:
    {
        // At the last pointer position on the canvas, less half a node.
        float ux = 0, uy = 0;
        if (WS_ScrollInfinite *canvas = network->getCanvas())
            canvas->lastPointerUnits(ux, uy);
        // With the pointer at (3, 2) the node is placed at (2.5, 1.5). Without a canvas both
        // coordinates stay 0 and the place is (-0.5, -0.5).
        create.createNodeAt(net, type, ux - 0.5f, uy - 0.5f);
        break;
    }
    }
}

// The value and the prompt are made on the first call and kept until the destructor. The prompt is
// bound to the value, so the name entered arrives as a change of myCustomName, and the interest
// added here carries that to customNamed(), which starts the save.
void
WS_Dock::promptCustomName()
{
    if (!myCustomPrompt)
    {
        myCustomName = new UI_Value("");
        myCustomName->addInterest(this, static_cast<UI_EventMethod>(&WS_Dock::customNamed));
        myCustomPrompt = new SI_PromptUser(true, "Name for New Custom Node?", nullptr, getScreen());
        myCustomPrompt->setMessage("Enter the name of the new custom node:");
        myCustomPrompt->setValue(myCustomName);
        myCustomPrompt->layout();
    }
    else
    {
        // Bound anew, the field shows the empty name again.
        myCustomName->setString("");
        myCustomPrompt->setValue(nullptr);
        myCustomPrompt->setValue(myCustomName);
    }
    myCustomPrompt->open();
}

void
WS_Dock::customNamed(UI_Event *event)
{
    // Other events of the value are ignored, so that just a changed name starts a save.
    if (!event || event->getReason() != UI_VALUE_CHANGED || !myCustomName)
        return;
    const char *text = myCustomName->getString();
    // A null string is passed on as an empty name, which the name check refuses with a message for
    // the user.
    saveSelectionAsCustom(text ? text : "");
}

// A missing environment is passed on as a null project, for which save() gives the reason "No
// project is open."; refusals of the project, the name and the folder are thus shown in the same
// way. The result is false even when there is no dialog manager to show the reason.
bool
WS_Dock::saveSelectionAsCustom(const char *name)
{
    UT_CharString why;
    if (WS_CustomSave(getAddress())
            .save(myEnvironment ? myEnvironment->getProject() : nullptr, name, why))
        return true;
    if (SI_ErrorDialogMgr *errors = SI_ErrorDialogMgr::get())
        errors->showError(getScreen(), why.buffer());
    return false;
}

// Gathers facts about what the context names, lets C::choose() turn them into a menu variant with
// its modifier settings, and then sets up the shared menu of that variant. The result is null when
// the context names a node that no longer exists or when the variant is out of range. The event
// may be null, and choose() is told whether there is one.
COPUI_NodeMenuStrip *
WS_Dock::chooseNodeMenu(const RE_Event *event)
{
    typedef WS_NodeMenuContext C;
    const int kind = C::getKind();
    OP_Node *node = kind == C::NODE ? OP_Node::lookup(C::getAddress()) : nullptr;
    auto *input = (kind == C::WIRE || kind == C::INPUT)
                      ? dynamic_cast<WS_Input *>(UI_Feel::castFromAddress(C::getAddress()))
                      : nullptr;
    bool connected = false;
    // The index is tested against the node's present input count before getInput() is called. With
    // two inputs, 0 and 1 are looked up, while -1 and 2 leave connected false.
    if (input && input->getNode() && input->getIndex() >= 0 &&
        unsigned(input->getIndex()) < input->getNode()->getNumInputs())
        connected = input->getNode()->getInput(unsigned(input->getIndex())) != nullptr;
    if (kind == C::NODE && !node)
        return nullptr;
    const C::Choice choice = C::choose(kind, event != nullptr,
                                       node && node->getNumOutputs() > 0, input != nullptr,
                                       connected);
    // The variant is used as an index into theMenus, so the 5 here has to match the size of that
    // array.
    if (choice.variant < 0 || choice.variant >= 5)
        return nullptr;
    // A reference to the slot, so that a menu made below is stored in theMenus and found again by
    // later calls from this dock or another.
    COPUI_NodeMenuStrip *&menu = theMenus[choice.variant];
    if (!menu)
    {
        const int screen = getScreen();
        switch (choice.variant)
        {
        case C::MENU_ALL: menu = new COPUI_NodeMenuStripAll(true, true, screen); break;
        case C::MENU_INPUT: menu = new COPUI_NodeMenuStripInput(false, false, screen); break;
        case C::MENU_INSERT: menu = new COPUI_NodeMenuStripInsert(false, false, screen); break;
        case C::MENU_NONE: menu = new COPUI_NodeMenuStripNone(true, true, screen); break;
        default: menu = new COPUI_NodeMenuStripOutput(true, true, screen); break;
        }
    }
    // The menu keeps its settings between uses, so UNCHANGED leaves whatever an earlier use had
    // set.
    if (choice.ctrlMode != C::UNCHANGED)
        menu->setCtrlAllowed(choice.ctrlMode == C::ALLOWED);
    if (choice.shiftMode != C::UNCHANGED)
        menu->setShiftAllowed(choice.shiftMode == C::ALLOWED);
    // Set on every use, to null if need be, because the shared menu would otherwise still hold the
    // node of its last use.
    menu->setNode(choice.currentNode ? node : nullptr);
    menu->updateModifierMode(event);
    return menu;
}

// Undoes what handleKey() set up when it opened the menu: the modal state, the keyboard grab, the
// popup and the context. The base class handles the event first in any case.
void
WS_Dock::releaseMenu(RE_Event &event)
{
    DOCK_Dock::releaseMenu(event);
    if (myNodeMenuPopper.isOpen())
    {
        // Another widget may have become modal since the menu opened, and its modal state must not
        // be ended from here.
        if (getModalFeel() == this)
            setModal(false);
        if (RE_Server *server = RE_Server::get())
            server->grabKeyboard(nullptr);
        myNodeMenuPopper.release(event);
    }
    // Cleared after the popper has handled the release, because onCreateNode() reads the context
    // to place the type that was picked.
    myShownNodeMenu = nullptr;
    WS_NodeMenuContext::reset();
}

COPUI_NodeMenuStrip *
WS_Dock::getOpenNodeMenu() const
{
    // The pointer alone is not enough: handleKey() sets it before it knows whether the popup
    // opened, and does not clear it when it did not.
    return myNodeMenuPopper.isOpen() ? myShownNodeMenu : nullptr;
}

// The space bar opens the node menu when pressed and closes it when let go. An enabled dock
// reports every space event as handled, including repeats and presses that open no menu; other
// keys, and a null event, go to the base class.
bool
WS_Dock::handleKey(RE_Event *event)
{
    if (!event || event->getKey() != RE_KEY_SPACE || !isEnabled())
        return DOCK_Dock::handleKey(event);
    // A held bar sends repeated presses, which must not be taken for new requests while the menu
    // is up.
    if (event->isRepeat())
        return true;
    if (event->getType() == RE_Event::KEY_PRESS)
    {
        // Returning before the context is set below keeps the open menu tied to what it was opened
        // on.
        if (myNodeMenuPopper.isOpen())
            return true;
        // Over nothing of the network's (a strip, the dock's border) the
        // menu is the one for the empty canvas.
        WS_NodeMenuContext::set(WS_NodeMenuContext::CANVAS, getAddress());
        COPUI_NodeMenuStrip *menu = chooseNodeMenu(event);
        if (!menu)
        {
            // No menu will open, so the context set just above is dropped again.
            WS_NodeMenuContext::reset();
            return true;
        }
        // The release of the space bar comes back here wherever the pointer
        // went.
        setModal(true);
        if (RE_Server *server = RE_Server::get())
            server->grabKeyboard(getWindow());
        myNodeMenuPopper.popup(menu, *event);
        myShownNodeMenu = menu;
        // If the popup did not open, the modal state, the keyboard grab and the context are given
        // back at once; releaseMenu() would skip the first two, as it tests for an open popup.
        if (!myNodeMenuPopper.isOpen())
        {
            setModal(false);
            if (RE_Server *server = RE_Server::get())
                server->grabKeyboard(nullptr);
            WS_NodeMenuContext::reset();
        }
        return true;
    }
    // Also reached with no menu open; releaseMenu() then leaves the modal state and the grab alone
    // and just clears the shown menu and the context.
    if (event->getType() == RE_Event::KEY_RELEASE)
        releaseMenu(*event);
    return true;
}

void
WS_Dock::layout()
{
    DOCK_Dock::layout();
    // An open menu keeps its context through a layout, since the pick still to come is placed by
    // it.
    if (!myNodeMenuPopper.isOpen())
        WS_NodeMenuContext::reset();
}
