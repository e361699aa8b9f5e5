/*
 * Fills a panel with the parameter rows of one node and keeps it in step with the panel state. A
 * node arrives through setNode, from the selection or from outside; setNode moves the viewer
 * registration, hands the node to the base class and the state, then calls rebuild, which deletes
 * the old widgets, makes new ones and writes name, type and pass-through into the state's values.
 * The follow mode is held twice, in myFollowing and in the state, and the two are compared to tell
 * a new change from one already handled. Viewer registration and renames leave as requests posted
 * to the node.
 */
#include "NP_NodeDialog.h"

#include "CMD_Manager.h"
#include "COPUI_Environment.h"
#include "COPUI_Notify.h"
#include "COPUI_Request.h"
#include "COP_Network.h"
#include "NP_Base.h"
#include "NP_ParmCreator.h"
#include "NP_State.h"
#include "OP_Action.h"
#include "OP_ActionRename.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "OP_NotifyBloc.h"
#include "OP_NotifyParm.h"
#include "OP_NotifyReplace.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "OP_ParmOwner.h"
#include "OP_Selection.h"
#include "OS_Printf.h"
#include "PJ_Notify.h"
#include "PJ_Project.h"
#include "PRM_ExtraParms.h"
#include "PRM_StaticList.h"
#include "SI_Button.h"
#include "SI_Container.h"
#include "SI_Looks.h"
#include "SI_Notify.h"
#include "SI_ScrollFinite.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
#include "UI_ScrollFinite.h"
#include "UI_Value.h"
#include "UT_CharString.h"

#include <cstring>

namespace {

// A string without a buffer gives "", so the results can go straight into strcmp and setString.
const char *
textOf(const UT_CharString &text)
{
    return text.buffer() ? text.buffer() : "";
}

// The selection's current node: the selected node that resolves last, in
// the order of the selection's addresses.
OP_Node *
currentNode(PJ_Project *project)
{
    OP_Selection *selection = project ? project->getSelection() : nullptr;
    if (!selection)
        return nullptr;
    OP_Node *last = nullptr;
    // An address that finds no node is skipped and does not clear the result: of three addresses
    // whose third finds nothing, the second one's node is current.
    for (const MSG_Address &address : selection->getAddresses())
        if (OP_Node *node = OP_Node::lookup(address))
            last = node;
    return last;
}

CMD_Command *
command(const char *name)
{
    CMD_Manager *commands = CMD_Manager::get();
    return commands ? commands->findCommand("", name) : nullptr;
}

} // namespace

// myFollowing starts out equal to the state's flag, so a first state notice that leaves the mode
// alone makes setFollowMode return at once.
NP_NodeDialog::NP_NodeDialog(NP_State *state, COPUI_Environment *environment)
    : COPUI_Node(environment, new UI_LayoutVertical(2, 0, 0, 0, false), SI_Looks::lookOf(1),
                 0, 0),
      myState(state),
      myFollowing(state ? state->getFollowSelection() : true)
{
    if (myState)
    {
        // Three ties to the state: its notices by address, the edits of the name value, and its
        // pointer back to this dialog. The destructor undoes all three, so a tie added here needs
        // its counterpart there.
        myState->addListener(getAddress());
        myState->getNameValue()->addInterest(
            this, static_cast<UI_EventMethod>(&NP_NodeDialog::nameEdited));
        myState->setDialog(this);
    }
    // The contents must exist before the selection is followed, because setNode rebuilds at once
    // and adds its rows to myContents.
    makeContents();
    if (myState && myFollowing)
        followSelection();
}

NP_NodeDialog::~NP_NodeDialog()
{
    if (myState)
    {
        myState->removeListener(getAddress());
        myState->getNameValue()->removeInterest(this);
        // The state may point to another dialog by now; that one keeps its place.
        if (myState->getDialog() == this)
            myState->setDialog(nullptr);
    }
    // isPinned reads the state, so this has to run before myState is cleared below.
    if (isPinned() && getNode())
        postToNode(getNode(), OP_ACTION_VIEWER_REMOVE);
    deleteWidgets();
    myState = nullptr;
}

// The handler table sees the message first; the lambda is the way on to the base class.
MSG_Message *
NP_NodeDialog::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COPUI_Node::handleMessage(msg); });
}

void
NP_NodeDialog::getHotKeyContexts(std::vector<UT_CharString> &list) const
{
    COPUI_Node::getHotKeyContexts(list);
    list.emplace_back("Node View");
    list.emplace_back("Parameter Editing");
}

void
NP_NodeDialog::interestDeleted(UI_Object *deleted)
{
    // The state can also be lost here, not only through its deletion notice, so code that uses
    // myState has to test it first.
    if (deleted && deleted == myState)
        myState = nullptr;
    COPUI_Node::interestDeleted(deleted);
}

// An embedded panel is not pinned even when following is off, so setNode registers no viewer for
// it.
bool
NP_NodeDialog::isPinned() const
{
    return myState && !myState->getFollowSelection() && !myState->isEmbedded();
}

// A null node is passed over, which lets setFollowMode hand in getNode() without a test.
void
NP_NodeDialog::postToNode(OP_Node *node, int code) const
{
    if (node)
        COPUI_Request(getAddress()).post(new OP_Action(getAddress(), code), node->getAddress());
}

void
NP_NodeDialog::makeContents()
{
    // Here the rows become direct children of the dialog. rebuild compares myContents with this to
    // tell the two arrangements apart.
    if (!myState || myState->isEmbedded())
    {
        myContents = this;
        return;
    }
    myState->setScrollArea(true);
    // The rows scroll inside the panel: a bounded scroll area keeps rows
    // wider or taller than the pane from widening the pane itself.
    myContents = new UI_ScrollFinite(new UI_LayoutVertical(2, 4, 2, 0, false), nullptr, 0, 0);
    myContents->setLayoutNatural(true, true);
    auto *scroll = new SI_ScrollFinite(myContents, true, true);
    // The rows stack from the top at their own heights: contents stretching
    // down the scroll area would spread them over its height.
    myContents->setStretchVertical(false);
    scroll->setStretchHorizontal(true);
    scroll->setStretchVertical(true);
    addChild(scroll);
}

// Returns false when nothing changes: the node is already shown, or there is no state. Otherwise
// the old node is released, the new one is stored, and only then are the widgets rebuilt.
bool
NP_NodeDialog::setNode(OP_Node *node)
{
    if (!myState || node == getNode())
        return false;
    // The old node must be told before the base class replaces it, since getNode() gives the new
    // one afterwards.
    if (isPinned() && getNode())
        postToNode(getNode(), OP_ACTION_VIEWER_REMOVE);
    COPUI_Node::setNode(node);
    if (myState->getNode() != node)
        myState->setNode(node);
    if (!node)
    {
        if (!myState->getFollowSelection())
        {
            // Showing no node ends the pinning. myFollowing is set before the notice goes out, so
            // when stateChanged below brings the dialog to setFollowMode(true), it finds the mode
            // equal and does not start over.
            myFollowing = true;
            myState->setFollowSelection(true);
        }
    }
    else if (isPinned())
    {
        postToNode(node, OP_ACTION_VIEWER_ADD);
    }
    rebuild();
    // Sent last, so that listeners, this dialog included, meet the new node with its new widgets.
    stateChanged();
    return true;
}

// The dialog listens to its own state, so this comes back to onStateChanged. Callers bring their
// members up to date first.
void
NP_NodeDialog::stateChanged()
{
    if (myState)
        myState->sendNotify(myState->getAddress(), SI_Notify::STATE_CHANGED);
}

// While following, the panel takes whatever is current, even nothing. While pinned, a newly
// selected node is ignored, and only an empty selection has an effect: setNode(nullptr) then
// switches following on again.
void
NP_NodeDialog::followSelection()
{
    if (!myState)
        return;
    OP_Node *node = currentNode(getProject());
    if (myState->getFollowSelection())
        setNode(node);
    else if (!node && getNode())
        // Selecting no node while pinned: the panel follows again.
        setNode(nullptr);
}

// myFollowing is the mode last acted on. When the state itself was changed, its flag is already
// new on entry, so isPinned cannot tell the old mode here and the embedded flag is tested
// directly.
void
NP_NodeDialog::setFollowMode(bool on)
{
    if (!myState || on == myFollowing)
        return;
    myFollowing = on;
    const bool embedded = myState->isEmbedded();
    if (on)
    {
        // The removal goes to the node shown now, before followSelection can replace it. By then
        // the state follows, so setNode sees no pinned panel and sends no second removal.
        if (!embedded)
            postToNode(getNode(), OP_ACTION_VIEWER_REMOVE);
        if (!myState->getFollowSelection())
        {
            myState->setFollowSelection(true);
            stateChanged();
        }
        followSelection();
    }
    else
    {
        if (!embedded)
            postToNode(getNode(), OP_ACTION_VIEWER_ADD);
        // The flag still differs only when the change did not come from the state; then the state
        // is set and its listeners are told.
        if (myState->getFollowSelection())
        {
            myState->setFollowSelection(false);
            stateChanged();
        }
    }
}

void
NP_NodeDialog::deleteWidgets()
{
    // The member list is emptied before the first widget is destroyed, so a findWidget call made
    // meanwhile cannot return a widget that is being deleted. Null places need no test, as
    // deleting null does nothing.
    std::vector<NP_Base *> widgets;
    widgets.swap(myWidgets);
    for (NP_Base *widget : widgets)
        delete widget;
}

// The buttons are made once and stay across rebuilds for as long as the node shown is a network;
// any other node, or none, removes them.
void
NP_NodeDialog::updateGroupButtons()
{
    OP_Node *node = getNode();
    if (node && node->isNetwork())
    {
        if (!myGroupIOButton)
        {
            myGroupIOButton = new SI_Button("Edit Group Inputs/Outputs", 0, 8, 1, 0, 0, 2, 1);
            myGroupIOButton->setCommand(command("Launch Group Input/Output Editor"));
            // Inserted into the dialog, not into myContents, so the buttons stay above the scroll
            // area and do not scroll with the rows. Places 0 and 1 keep their order whatever
            // children are there already.
            insertChild(0, myGroupIOButton);
        }
        if (!myExtraParmsButton)
        {
            myExtraParmsButton = new SI_Button("Edit Group Parameters", 0, 8, 1, 0, 0, 2, 1);
            myExtraParmsButton->setCommand(command("Launch Extra Parameters Editor"));
            insertChild(1, myExtraParmsButton);
        }
        return;
    }
    // Looping over the addresses of the members lets each be set to null after its delete, so the
    // next network gets new buttons.
    for (SI_Button **button : {&myGroupIOButton, &myExtraParmsButton})
    {
        if (!*button)
            continue;
        removeChild(*button);
        delete *button;
        *button = nullptr;
    }
}

void
NP_NodeDialog::rebuild()
{
    ++myRebuildCount;
    deleteWidgets();
    if (myState)
        myState->resetColumns();
    updateGroupButtons();

    OP_Node *node = getNode();
    // These stay in place without a node or for a node without operator: an empty name, this
    // label, and pass-through off.
    UT_CharString type("No Node Selected");
    UT_CharString name("");
    bool passThrough = false;
    if (node && node->getOperator())
    {
        createWidgets();
        type = node->getOperator()->getLabel();
        name = node->getName();
        passThrough = node->isDisabled();
    }
    // No new layout is requested while this panel or its parent is in the middle of one.
    if (!isInLayout() && !(getParent() && getParent()->isInLayout()))
    {
        setLayoutValidUp(false);
        if (myContents)
            myContents->setLayoutValid(false);
        // Lay the rows out again and redraw: without it the rows just
        // deleted stay on the screen until something else redraws there.
        requestLayout();
        refresh(UI_REFRESH_POSTED);
        // The rows scroll in a window of their own, which a redraw of the
        // panel leaves as it is: that window is drawn again too.
        if (myContents && myContents != this)
            myContents->refresh(UI_REFRESH_POSTED);
    }
    if (!myState)
        return;
    myState->getNameValue()->setString(textOf(name));
    myState->getNameValue()->changed(nullptr, UI_VALUE_CHANGED);
    myState->getTypeValue()->setString(textOf(type));
    myState->getTypeValue()->changed(nullptr, UI_VALUE_CHANGED);
    myState->getPassThroughValue()->setInt(passThrough ? 1 : 0);
    myState->getPassThroughValue()->changed(nullptr, UI_VALUE_CHANGED);
}

// The widget is stored even when it is null or yields no row. A null place is why the loops over
// myWidgets test each entry; a widget without a row still gets its updates.
void
NP_NodeDialog::addWidget(OP_Node *node, PRM_Base *parm, OP_Node *owner)
{
    NP_Base *widget = NP_ParmCreator::create(node, parm, myState);
    myWidgets.push_back(widget);
    if (!widget)
        return;
    if (owner)
        widget->setOwner(owner);
    // Every row spans the panel, so that the key columns end at its right
    // edge one above the other.
    if (UI_Feel *top = widget->createFeels(0, nullptr, false, false))
    {
        top->setStretchHorizontal(true);
        myContents->addChild(top);
    }
}

void
NP_NodeDialog::createWidgets()
{
    OP_Node *node = getNode();
    OP_ParmGroup *group = node ? node->getParmGroup() : nullptr;
    if (!myContents || !group)
        return;
    // A change upstream leaves a node's flags stale until they are shown.
    node->refreshParmFlags();
    if (PRM_StaticList *parms = group->getParms())
        for (unsigned i = 0; i < parms->getNumParms(); ++i)
            addWidget(node, parms->getParm(i), nullptr);
    PRM_ExtraParms *extra = group->getExtraParms();
    for (unsigned i = 0; extra && i < extra->getNumEntries(); ++i)
    {
        // An entry without a parameter is left out altogether, without the null place that
        // addWidget leaves when no widget could be made.
        PRM_ExtraParms::Entry *entry = extra->getEntry(i);
        if (!entry || !entry->getParm())
            continue;
        // The widget is made for the node the parameter belongs to, and the node shown becomes its
        // owner. For a group that shows a parameter of an inner node, create gets the inner node
        // and setOwner the group. If the source leads to no node, both are the node shown.
        OP_Node *owner = node;
        if (auto *source = dynamic_cast<OP_ParmOwner *>(entry->getSource()))
            if (auto *sourceNode = dynamic_cast<OP_Node *>(source->getNode()))
                owner = sourceNode;
        addWidget(owner, entry->getParm(), node);
    }
}

void
NP_NodeDialog::refreshAll()
{
    OP_Node *node = getNode();
    if (!myState || myState->isValueDrag() || !node)
        return;
    const char *name = textOf(node->getName());
    const char *shown = myState->getNameValue()->getString();
    // The name value is touched only when the text differs, so a plain refresh causes no change
    // event for it.
    if (!shown || std::strcmp(shown, name) != 0)
    {
        myState->getNameValue()->setString(name);
        myState->getNameValue()->changed(nullptr, UI_VALUE_CHANGED);
    }
    for (NP_Base *widget : myWidgets)
        if (widget)
            widget->update(nullptr);
}

// Each widget searches itself and what it contains, and the first match in row order wins. After
// deleteWidgets nothing is found, so notices for single parameters have no effect until the
// rebuild.
NP_Base *
NP_NodeDialog::findWidget(const PRM_Id &parm) const
{
    for (NP_Base *widget : myWidgets)
        if (widget)
            if (NP_Base *found = widget->findWidget(parm))
                return found;
    return nullptr;
}

void
NP_NodeDialog::updateWidget(const PRM_Id &parm)
{
    if (NP_Base *widget = findWidget(parm))
        widget->update(nullptr);
}

UT_Frame
NP_NodeDialog::getPrevKeyTime(const UT_Frame &time) const
{
    OP_Node *node = getNode();
    return node ? node->getPrevKeyFrame(time) : time;
}

UT_Frame
NP_NodeDialog::getNextKeyTime(const UT_Frame &time) const
{
    OP_Node *node = getNode();
    return node ? node->getNextKeyFrame(time) : time;
}

// The node is not renamed here, only asked to be. The field is set from the node once its notice
// reaches onNameChanged.
void
NP_NodeDialog::nameEdited(UI_Event *)
{
    OP_Node *node = getNode();
    if (!myState || !node)
        return;
    const char *text = myState->getNameValue()->getString();
    const char *name = textOf(node->getName());
    if (!text || !*text)
    {
        // An empty name is refused: the field shows the node's name again.
        myState->getNameValue()->setString(name);
        myState->getNameValue()->changed(nullptr, UI_VALUE_CHANGED);
        return;
    }
    // Equal text posts nothing, so a value that was set from the node's own name causes no rename
    // request.
    if (std::strcmp(text, name) == 0)
        return;
    COPUI_Request(getAddress())
        .post(new OP_ActionRename(getAddress(), OP_ACTION_RENAME, node->getAddress(), text),
              node->getAddress());
}
