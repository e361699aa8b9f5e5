// A tile towards the user: the pointer (selection, moves, new wires, drops
// of input stubs), the requests run on it (commands, keys and the tile
// menu), and the tile menu itself.

#include "WS_Node.h"

#include "CMD_Manager.h"
#include "COPUI_Action.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COP_Action.h"
#include "IM_Context.h"
#include "COP_ActionNode.h"
#include "OP_Action.h"
#include "OP_ActionExport.h"
#include "OP_ActionInputSet.h"
#include "OP_ActionTarget.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "OP_Selection.h"
#include "OS_Time.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "WS_NodeMenuContext.h"
#include "SI_Button.h"
#include "SI_MenuButton.h"
#include "SI_MenuStrip.h"
#include "UI_Action.h"
#include "UI_ActionSelectMenu.h"
#include "UI_ActionToggleValue.h"
#include "UI_MenuPopper.h"
#include "UI_Settings.h"
#include "UI_Value.h"
#include "UI_ValueName.h"
#include "WS_Action.h"
#include "WS_FeelHelp.h"
#include "WS_GraphWalk.h"
#include "WS_Input.h"
#include "WS_Network.h"
#include "WS_State.h"
#include "ws_PinButton.h"

#include <cstring>
#include <memory>

namespace {

// The press point, shared by all tiles.
int thePressX = 0, thePressY = 0;

// The tile of the last click and when it ended: a second click on the same
// tile within the double-click time is a double click.
MSG_Address theClickedTile;
// The value never() means that no first click is waiting for its partner.
OS_Time theClickTime = OS_Time::never();

// Pairs clicks by comparing the present time with the last click plus the double-click time. With
// 0.5 seconds, clicks at 10.0 and 10.3 make a pair, while one at 10.5 comes too late. Asking also
// records the click, so this must be called exactly once for each click. leftRelease calls it
// before it looks at the modifier keys, so a Ctrl or Shift click is recorded too.
bool
isSecondClick(const MSG_Address &tile)
{
    OS_Time now;
    now.setToNow();
    bool second = false;
    if (!theClickTime.isNever() && theClickedTile == tile)
    {
        OS_Time limit = theClickTime;
        const UI_Settings *settings = UI_Settings::get();
        // Half a second stands in when there are no settings.
        limit.addSeconds(settings ? settings->getDoubleClickTimeout() : 0.5f);
        second = now.isBefore(limit);
    }
    // A double click ends the pair: a third click starts a new one.
    theClickedTile = second ? MSG_Address() : tile;
    theClickTime = second ? OS_Time::never() : now;
    return second;
}

// The one tile menu, with the values of its toggle items.
SI_MenuStrip *theMenu = nullptr;
// The toggle items of the menu refer to these values, so they must outlive it.
std::vector<std::unique_ptr<UI_Value>> theMenuValues;

// The name is the key for registering, finding and removing a command; the text is passed along
// when it is registered.
struct WindowCommand
{
    const char *name;
    const char *text;
};
const WindowCommand theWindowCommands[] = {
    {"Create Node View Window", "ui_action select_menu nodeview"},
    {"Create Curve View Window", "ui_action select_menu curveview"},
    {"Create Image Viewer Window", "ui_action select_menu imageviewer"},
};
// The commands have no command context of their own: they are bound in
// the hot-key context of the tiles, where a key over a tile finds them.
const char *const theContext = "";
const char *const theHotKeyContext = "Worksheet/Node";

// Gives null without a manager, and buildMenu passes the result on to its items unchecked.
CMD_Command *
command(const char *context, const char *name)
{
    CMD_Manager *manager = CMD_Manager::get();
    return manager ? manager->findCommand(context, name) : nullptr;
}

// Sharing a parameter group is the whole test; no separate mark on the node is consulted.
bool
isClone(const OP_Node *node)
{
    return node && node->isParmGroupShared();
}

} // namespace

// Commands already registered are skipped, so a second start adds nothing. The first failure ends
// the loop with false and leaves the commands registered before it in place.
bool
WS_Node::start()
{
    CMD_Manager *manager = CMD_Manager::get();
    if (!manager)
        return false;
    for (const WindowCommand &c : theWindowCommands)
        if (!manager->findCommand(theContext, c.name) &&
            !manager->registerCommand(c.name, theContext, theHotKeyContext, 0, c.text, false))
            return false;
    return true;
}

void
WS_Node::stop()
{
    // The menu goes first, because its items were given the commands that are unregistered next.
    deleteMenu();
    if (CMD_Manager *manager = CMD_Manager::get())
        for (const WindowCommand &c : theWindowCommands)
            manager->unregisterCommand(theContext, c.name);
}

SI_MenuStrip *
WS_Node::getMenu()
{
    return theMenu;
}

void
WS_Node::deleteMenu()
{
    // The menu is deleted before the values its toggle items refer to. Without a menu this does
    // nothing, and since all tiles share the one menu, it goes whichever tile built it.
    delete theMenu;
    theMenu = nullptr;
    theMenuValues.clear();
}

void
WS_Node::getHotKeyContexts(std::vector<UT_CharString> &list) const
{
    SI_Thumbnail::getHotKeyContexts(list);
    list.push_back(UT_CharString("Parameter Editing"));
    // This is the context the window commands are bound in, so leaving it out would cut off their
    // keys over a tile.
    list.push_back(UT_CharString(theHotKeyContext));
}

const char *
WS_Node::getHelpText() const
{
    if (const char *text = SI_Thumbnail::getHelpText())
        return text;
    // The node's summary, or that of the output under the pointer.
    COPUI_Environment *env = myNetwork ? myNetwork->getEnvironment() : nullptr;
    PJ_Project *project = myNetwork ? myNetwork->getProject() : nullptr;
    // The text lives in the tile and is rewritten on each call that gets this far, so the returned
    // pointer should not be kept.
    myHelp = "";
    if (env && project && myNode)
    {
        const IM_Context context(project->getCurrentSample());
        if (myHoveredOutput >= 0)
            env->describeOutput(context, myNode, myHoveredOutput, myHelp);
        else
            env->describeNode(context, myNode, myHelp);
    }
    return myHelp.buffer();
}

void
WS_Node::hoverAt(RE_Event &event)
{
    const int output = hitOutput(event.getX(), event.getY());
    // Every pointer motion over the tile comes through here. Without this return the help tag
    // would restart and the tile repaint at each step, even over the same output.
    if (output == myHoveredOutput)
        return;
    myHoveredOutput = output;
    setHelpTag(output >= 0 ? "worksheet.output" : "worksheet.node");
    restartHelpTag(&event);
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

bool
WS_Node::handleKey(RE_Event *event)
{
    // The key is noted with this node's address before the base class sees it, as handling it may
    // already run a command.
    if (OP_Node *node = getNode())
        WS_NodeMenuContext::noteKey(event, WS_NodeMenuContext::NODE, node->getAddress());
    return SI_Thumbnail::handleKey(event);
}

void
WS_Node::enter(RE_Event &event)
{
    SI_Thumbnail::enter(event);
    // A repeated enter while the pointer is already inside needs no repaint.
    if (!myPointerIn)
    {
        myPointerIn = true;
        if (isOpen())
            refresh(UI_REFRESH_POSTED);
    }
    hoverAt(event);
}

void
WS_Node::mouseMove(RE_Event &event)
{
    SI_Thumbnail::mouseMove(event);
    hoverAt(event);
}

void
WS_Node::leave(RE_Event &event)
{
    SI_Thumbnail::leave(event);
    // The earlier state decides whether anything looks different: if no output was hovered and the
    // pointer was not marked as inside, the repaint is skipped.
    const bool wasIn = myPointerIn;
    myPointerIn = false;
    if (myHoveredOutput >= 0)
    {
        myHoveredOutput = -1;
        setHelpTag("worksheet.node");
    }
    else if (!wasIn)
        return;
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

// Converts a point from the tile to the network by way of window coordinates. Both arguments are
// changed in place, and without a network they stay in window coordinates.
void
WS_Node::toNetwork(int &x, int &y)
{
    toWindow(x, y);
    if (myNetwork)
        myNetwork->toLocal(x, y);
}

void
WS_Node::leftPress(RE_Event &event)
{
    // Kept in tile coordinates. leftDrag measures the distance from here, and also starts the wire
    // or move from this point and not from where the pointer has got to by then.
    thePressX = event.getX();
    thePressY = event.getY();
    WS_FeelHelp::grab(*this, myGrabbed);
}

void
WS_Node::leftDrag(RE_Event &event)
{
    // A drag begins only once: motions are ignored while the network is already in a drag mode,
    // and until the pointer has gone beyond the sensitivity.
    if (!myNode || !myNetwork || myNetwork->getDragMode() != WS_Network::IDLE ||
        !WS_FeelHelp::beyondSensitivity(thePressX, thePressY, event))
        return;
    // The tile gives up its grab before the network takes over the drag.
    WS_FeelHelp::release(*this, myGrabbed);
    int x = thePressX, y = thePressY;
    toNetwork(x, y);
    // The press point decides what is dragged: on an output it begins a wire, elsewhere it moves
    // the node.
    if (beginWire(hitOutput(thePressX, thePressY), x, y))
        return;
    // The real press went to the tile, so the network is given one of its own, in its own
    // coordinates.
    RE_Event press(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, event.getState(), x, y);
    myNetwork->beginMoveDrag(press, myNode->getAddress());
    // The motion that began the move is its first step: a program that is
    // busy while the user drags gets the whole drag as this one motion
    // (the server's motions come merged), and it may already lie beyond
    // the worksheet.
    RE_Event moved(event);
    x = event.getX();
    y = event.getY();
    toNetwork(x, y);
    moved.setX(x);
    moved.setY(y);
    myNetwork->leftDrag(moved);
}

bool
WS_Node::beginWire(int output, int x, int y)
{
    // A press beside the outputs arrives as -1, and the false sends leftDrag on to moving the
    // node. With two outputs, 0 and 1 are accepted and 2 is refused.
    if (!myNode || !myNetwork || output < 0 || unsigned(output) >= myNode->getNumOutputs())
        return false;
    myPressedOutput = output;
    myNetwork->beginNewConnection(x, y, this, output);
    return true;
}

void
WS_Node::leftRelease(RE_Event &event)
{
    WS_FeelHelp::release(*this, myGrabbed);
    PJ_Project *project = myNetwork ? myNetwork->getProject() : nullptr;
    OP_Selection *selection = project ? project->getSelection() : nullptr;
    if (!myNode || !selection)
        return;
    const MSG_Address &me = myNode->getAddress();
    bool changed = false;
    // Ctrl toggles this node and Shift adds it, leaving the others selected; with both keys held,
    // Ctrl wins.
    if (event.isCtrlDown())
    {
        selection->toggle(me);
        changed = true;
    }
    else if (event.isShiftDown())
        changed = selection->add(me);
    else if (selection->getAddresses().size() != 1 || !selection->contains(me))
    {
        // Reached unless this node is already the whole selection. With three nodes selected, this
        // one among them, a plain click reduces the selection to this one.
        selection->clear();
        selection->add(me);
        changed = true;
    }
    // Listeners hear only of real changes: a plain click on the sole selected node, for instance,
    // announces nothing.
    if (changed)
        project->notifySelectionChanged();
    // A double click on a group tile opens the group, as "Push In" does.
    if (isSecondClick(getAddress()) && !event.isCtrlDown() && !event.isShiftDown())
        pushIn();
}

void
WS_Node::rightPress(RE_Event &event)
{
    SI_Thumbnail::rightPress(event);
    // Over an output the tile menu stays closed.
    if (hitOutput(event.getX(), event.getY()) >= 0)
        return;
    // The popper is made at the first right press and kept for later ones.
    if (!myPopper)
        myPopper = new UI_MenuPopper(this, 7);
    // Building a menu deletes the previous one, which must not happen while it is on display.
    if (myPopper->isOpen())
        return;
    if (SI_MenuStrip *menu = buildMenu())
        myPopper->popup(menu, event);
}

void
WS_Node::rightRelease(RE_Event &event)
{
    SI_Thumbnail::rightRelease(event);
    if (myPopper)
        myPopper->release(event);
}

// Builds the menu afresh for each popup, so that ticks, enabled states and optional items reflect
// the node as it is at that moment. The strip is shared and belongs to this code: a caller must
// not delete it, and the pointer ends with the next build or deleteMenu.
SI_MenuStrip *
WS_Node::buildMenu()
{
    // An open menu is handed back as it is and not rebuilt under the user.
    if (myPopper && myPopper->isOpen())
        return theMenu;
    deleteMenu();
    theMenu = new SI_MenuStrip(getScreen());
    // A tile without a node gives an empty menu, not null.
    if (!myNode)
        return theMenu;
    // The vector holds pointers, so its growth does not move a value that an item already refers
    // to.
    auto toggleValue = [](bool on) {
        theMenuValues.push_back(std::make_unique<UI_Value>(on ? 1 : 0));
        return theMenuValues.back().get();
    };
    const bool group = myNode->isNetwork();

    // One "Pin to" item per view that can follow a node and has a name.
    if (WS_State *state = myNetwork ? myNetwork->getState() : nullptr)
    {
        std::vector<MSG_Address> views;
        state->getFollowingViews(myNode->getAddress(), views);
        for (const MSG_Address &view : views)
        {
            UT_CharString name;
            // A view is known just by its address; one that no longer resolves to a feel is passed
            // over.
            const auto *feel = dynamic_cast<const UI_Feel *>(UI_Object::lookup(view));
            if (feel && feel->getName(name) && !name.isEmpty())
                theMenu->appendItem(new ws_PinButton(name.buffer(), getAddress(), view));
        }
    }

    // The item labels are not all command names: "Create Node Panel Window" runs "Create Node View
    // Window", and "Create Curve Editor Window" runs "Create Curve View Window". The lookup needs
    // the names from theWindowCommands.
    SI_MenuStrip *windows = new SI_MenuStrip(getScreen());
    windows->addItem("Create Image Viewer Window", command(theContext, "Create Image Viewer Window"));
    windows->addItem("Create Node Panel Window", command(theContext, "Create Node View Window"));
    windows->addItem("Create Curve Editor Window", command(theContext, "Create Curve View Window"));
    theMenu->appendItem(new SI_MenuButton("Create New Window", windows, 14, true));

    // For a group the item stays visible but cannot be chosen.
    theMenu->addItem("Create Clone", command("Node Creation", "Clone Node"))->setEnabled(!group);
    // The tick stands for a disabled node. Without inputs there is nothing to pass through, and
    // togglePassThru makes the same test for requests that do not come from the menu.
    theMenu->addItem("Pass Thru", command("", "Toggle Node Pass Thru"), 2, 0,
                     toggleValue(myNode->isDisabled()))
        ->setEnabled(myNode->getNumInputs() > 0);

    // Exactly one of the three items is ticked, with the thumbnail taking precedence: a node with
    // both thumbnail and icon on ticks "Show Thumbnail" alone, and one with neither ticks "Node
    // Only".
    SI_MenuStrip *display = new SI_MenuStrip(getScreen());
    display->addItem("Show Thumbnail", command("", "Toggle Thumbnail Display"), 2, 0,
                     toggleValue(myNode->isThumbnail()));
    display->addItem("Show Icon", command("", "Toggle Icon Display"), 2, 0,
                     toggleValue(myNode->isIcon() && !myNode->isThumbnail()));
    display->addItem("Node Only", command("", "Toggle Display Off"), 2, 0,
                     toggleValue(!myNode->isIcon() && !myNode->isThumbnail()));
    theMenu->appendItem(new SI_MenuButton("Node Display", display, 14, true));

    theMenu->addItem("Delete node", command("", "Delete"));
    if (group)
    {
        theMenu->addItem("Push In", command("", "Push In To Network"));
        theMenu->addItem("Ungroup", command("", "Ungroup"));
    }
    if (isClone(myNode))
        theMenu->addItem("Declone node", command("", "Declone Node"));
    theMenu->addItem("Select all Inputs", command("", "Select all Inputs"));
    theMenu->addItem("Select all Outputs", command("", "Select all Outputs"));
    return theMenu;
}

// A stub whose node has outputs, is not this one and does not feed it.
UI_Feel *
WS_Node::dragOver(const MSG_Address &data, RE_Event &, UI_DNDDraw *)
{
    // The lookup gives null for dragged data that is no input stub, and returning null refuses the
    // drop.
    WS_Input *stub = WS_Input::lookup(data);
    return stub && WS_GraphWalk::acceptsDrop(myNode, stub->getNode()) ? this : nullptr;
}

void
WS_Node::dropped(const MSG_Address &data, RE_Event &event)
{
    WS_Input *stub = WS_Input::lookup(data);
    OP_Node *shown = myNetwork ? myNetwork->getNode() : nullptr;
    // The conditions of dragOver are tested again, because the drop looks the stub up anew and
    // acts on the graph as it is now.
    if (!stub || !stub->getNode() || !myNode || !shown ||
        !WS_GraphWalk::acceptsDrop(myNode, stub->getNode()))
        return;
    // A drop on the tile beside its outputs connects the first one.
    int output = hitOutput(event.getX(), event.getY());
    if (output < 0)
        output = 0;
    // The request goes to the displayed network and names both ends: the stub's node and input
    // index, then this node and the output.
    COPUI_Request(getAddress())
        .post(new OP_ActionInputSet(getAddress(), OP_ACTION_CONNECT, stub->getNode()->getAddress(),
                                    stub->getIndex(), myNode->getAddress(), output),
              shown->getAddress());
}

// Pins by handing the view a drop of this node, so the view's own drop handling does the work. The
// event is made up, and its position of 0, 0 does not come from the pointer.
void
WS_Node::pinTo(const MSG_Address &view)
{
    auto *feel = dynamic_cast<UI_Feel *>(UI_Object::lookup(view));
    if (!feel || !myNode)
        return;
    RE_Event drop(getAddress(), RE_Event::LEFT_RELEASE, nullptr, 0, 0, 0);
    feel->dropped(myNode->getAddress(), drop);
}

void
WS_Node::selectOnly(const std::vector<OP_Node *> &nodes)
{
    PJ_Project *project = myNetwork ? myNetwork->getProject() : nullptr;
    OP_Selection *selection = project ? project->getSelection() : nullptr;
    if (!selection)
        return;
    // The list replaces the selection, so an empty one leaves nothing selected. The change is
    // announced once at the end and not for each node.
    selection->clear();
    for (OP_Node *node : nodes)
        selection->add(node->getAddress());
    project->notifySelectionChanged();
}

void
WS_Node::selectAllInputs()
{
    if (myNode)
        selectOnly(WS_GraphWalk::upstream(myNode));
}

void
WS_Node::selectAllOutputs()
{
    if (myNode)
        selectOnly(WS_GraphWalk::downstream(myNode));
}

// Sends an action to the node itself, whereas deleting and ungrouping go to the displayed network
// through postToNetwork.
void
WS_Node::postToNode(int code)
{
    if (myNode)
        COPUI_Request(getAddress())
            .post(new OP_Action(getAddress(), code), myNode->getAddress());
}

// Takes over the message in either case: with no network to post to it is deleted here, so callers
// can pass a new one without checking first.
void
WS_Node::postToNetwork(MSG_Message *msg)
{
    OP_Node *shown = myNetwork ? myNetwork->getNode() : nullptr;
    if (!shown)
    {
        delete msg;
        return;
    }
    COPUI_Request(getAddress()).post(msg, shown->getAddress());
}

void
WS_Node::togglePassThru(int toggle)
{
    if (!myNode || myNode->getNumInputs() == 0)
        return;
    const bool disabled = myNode->isDisabled();
    // ON and OFF ask for a definite state, and any other value flips the present one. A node that
    // is disabled and gets ON is already as wanted, so nothing is posted; a flip would enable it.
    const bool want = toggle == UI_ActionToggleValue::ON    ? true
                      : toggle == UI_ActionToggleValue::OFF ? false
                                                            : !disabled;
    if (want != disabled)
        postToNode(want ? OP_ACTION_DISABLE : OP_ACTION_ENABLE);
}

// Posts an action only for a flag that is not yet as asked. With both arguments false, each flag
// that is on gets its own action to turn it off.
void
WS_Node::setDisplay(bool thumbnail, bool icon)
{
    if (!myNode)
        return;
    if (thumbnail && !myNode->isThumbnail())
        postToNode(OP_ACTION_THUMBNAIL_ON);
    if (icon && !myNode->isIcon())
        postToNode(OP_ACTION_ICON_ON);
    if (!thumbnail && !icon)
    {
        if (myNode->isThumbnail())
            postToNode(OP_ACTION_THUMBNAIL_OFF);
        if (myNode->isIcon())
            postToNode(OP_ACTION_ICON_OFF);
    }
}

void
WS_Node::onSelectAllInputs(const WS_Action &)
{
    selectAllInputs();
}

void
WS_Node::onSelectAllOutputs(const WS_Action &)
{
    selectAllOutputs();
}

// The tile just names its node; the cloning itself is left to the network.
void
WS_Node::onOpAction(const OP_Action &)
{
    if (myNode && myNetwork)
        myNetwork->cloneNode(myNode->getAddress());
}

void
WS_Node::onDelete(const UI_Action &)
{
    if (myNode)
        postToNetwork(new OP_ActionTarget(getAddress(), OP_ACTION_DELETE, myNode->getAddress()));
}

void
WS_Node::onUngroup(const UI_Action &)
{
    // The menu offers this for groups only, but the action can arrive by other ways, so the node
    // is tested again.
    if (myNode && myNode->isNetwork())
        postToNetwork(
            new COP_ActionNode(getAddress(), COP_Action::EXPLODE_SUBNET, myNode->getAddress()));
}

// Maps the value name in a toggle action to its handler, so that onToggleValue serves all four. A
// new toggle needs an entry here.
const MSG_Handlers<WS_Node> WS_Node::theValues = {
    MSG_Handlers<WS_Node>::on<&WS_Node::onNodePassThru>(UI_ValueName::getTable(),
                                                        UI_ValueName::NODE_PASS_THRU),
    MSG_Handlers<WS_Node>::on<&WS_Node::onThumbnailDisplay>(UI_ValueName::getTable(),
                                                            UI_ValueName::THUMBNAIL_DISPLAY),
    MSG_Handlers<WS_Node>::on<&WS_Node::onIconDisplay>(UI_ValueName::getTable(),
                                                       UI_ValueName::ICON_DISPLAY),
    MSG_Handlers<WS_Node>::on<&WS_Node::onNoneDisplay>(UI_ValueName::getTable(),
                                                       UI_ValueName::NONE_DISPLAY),
};

void
WS_Node::onToggleValue(const UI_ActionToggleValue &toggle)
{
    if (myNode)
        UI_ValueName::handle(theValues, *this, toggle);
}

void
WS_Node::onNodePassThru(const UI_ActionToggleValue &toggle)
{
    togglePassThru(toggle.getToggle());
}

// This and the next two handlers ignore the toggle's state: each item picks one display mode, so
// choosing it again does not switch it off.
void
WS_Node::onThumbnailDisplay(const UI_ActionToggleValue &)
{
    setDisplay(true, false);
}

void
WS_Node::onIconDisplay(const UI_ActionToggleValue &)
{
    setDisplay(false, true);
}

void
WS_Node::onNoneDisplay(const UI_ActionToggleValue &)
{
    setDisplay(false, false);
}

using ViewChoices = MSG_Handlers<WS_Node>;
// onSelectMenu looks its handlers up here, in the way onToggleValue uses theValues.
const ViewChoices WS_Node::theViewChoices = {
    ViewChoices::on<&WS_Node::onNodeView>(UI_ValueName::getTable(), UI_ValueName::NODEVIEW),
    ViewChoices::on<&WS_Node::onCurveView>(UI_ValueName::getTable(), UI_ValueName::CURVEVIEW),
    ViewChoices::on<&WS_Node::onImageViewer>(UI_ValueName::getTable(),
                                             UI_ValueName::IMAGEVIEWER),
};

void
WS_Node::onSelectMenu(const UI_ActionSelectMenu &select)
{
    if (myNode)
        UI_ValueName::handle(theViewChoices, *this, select);
}

void
WS_Node::onNetworkPushIn(const COPUI_Action &)
{
    pushIn();
}

// Serves both the menu command and the double click. It does nothing on a node that is no group,
// so the click code need not ask. The request goes to the worksheet's network view, not to the
// node.
void
WS_Node::pushIn()
{
    if (myNode && myNode->isNetwork() && myNetwork)
        COPUI_Request(getAddress())
            .post(new COPUI_Action(COPUI_Action::NETWORK_PUSH_IN), myNetwork->getAddress());
}

void
WS_Node::onExport(const COPUI_Action &)
{
    exportOutput(true);
}

void
WS_Node::onUnexport(const COPUI_Action &)
{
    exportOutput(false);
}

// Exports the node's first output from the group it lies in, or withdraws
// that.
void
WS_Node::exportOutput(bool on)
{
    // The request goes to the parent node, so a node without one is passed over. At least one
    // output is required because index 0 is the one named.
    if (myNode && myNode->getNumOutputs() > 0 && myNode->getParentNode())
        COPUI_Request(getAddress())
            .post(new OP_ActionExport(getAddress(), OP_ACTION_EXPORT_OUTPUT,
                                      myNode->getAddress(), 0, on),
                  myNode->getParentNode()->getAddress());
}

void
WS_Node::onDeclone(const COPUI_Action &)
{
    // A node that shares no parameters has nothing to separate, so no action is posted.
    if (myNode && isClone(myNode))
        postToNode(OP_ACTION_UNSHARE_PARMS);
}
