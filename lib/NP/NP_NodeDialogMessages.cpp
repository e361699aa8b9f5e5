/*
 * Routes the notices of the state, the node, the project and the environment to their methods, and
 * decides when each change reaches the widgets. Value and flag changes go through changedWidget,
 * which inside a counted undo bloc only marks a refresh; structural changes delete the widgets and
 * mark a rebuild. onBlocEnd carries out one of the two when the outermost bloc closes. List item
 * notices go through listWidget and are passed on at once, even inside a bloc. Follow mode and
 * auto-key travel both ways between state and dialog or node, and comparing the two sides stops
 * the exchange.
 */
#include "NP_NodeDialog.h"

#include "COPUI_Notify.h"
#include "NP_AnimateControls.h"
#include "NP_Base.h"
#include "NP_State.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "OP_NotifyBloc.h"
#include "OP_NotifyParm.h"
#include "OP_NotifyParmFlag.h"
#include "OP_NotifyParmOneItem.h"
#include "OP_NotifyParmTwoIndices.h"
#include "OP_NotifyReplace.h"
#include "OS_Printf.h"
#include "PRM_Base.h"
#include "PJ_Notify.h"
#include "SI_Notify.h"
#include "UI_Value.h"

#include <cstring>

// What the dialog does with the notices of its state, its node, the
// project and the environment.

namespace {

using Handlers = MSG_Handlers<NP_NodeDialog>;

// The undo blocs whose changes wait for their end.
bool
isBlocKind(int type)
{
    // Begin and end both ask this. If they disagreed about a kind, myBlocDepth would not come back
    // to zero and the changes would go on waiting.
    return type == OP_BlocType::PARM || type == OP_BlocType::CONTINUOUS;
}

const char *
nameOf(const OP_Node *node)
{
    // A null node gives "", which aboutMyNode needs when the sender's address finds no node.
    return node && node->getName().buffer() ? node->getName().buffer() : "";
}

} // namespace

// The two state methods return false for a notice from a sender other than the dialog's own state.
// The environment change is entered with onThenBase, since the base class has to handle it as
// well.
const Handlers NP_NodeDialog::theHandlers = {
    Handlers::on<&NP_NodeDialog::onStateChanged>(SI_Notify::getTable(),
                                                 SI_Notify::STATE_CHANGED),
    Handlers::on<&NP_NodeDialog::onStateDeleted>(SI_Notify::getTable(),
                                                 SI_Notify::STATE_DELETED),
    Handlers::on<&NP_NodeDialog::onBlocBegin>(OP_Notify::getTable(), OP_NOTIFY_BLOC_BEGIN),
    Handlers::on<&NP_NodeDialog::onBlocEnd>(OP_Notify::getTable(), OP_NOTIFY_BLOC_END),
    Handlers::on<&NP_NodeDialog::onReplace>(OP_Notify::getTable(), OP_NOTIFY_REPLACE),
    Handlers::on<&NP_NodeDialog::onDisabled>(OP_Notify::getTable(), OP_NOTIFY_DISABLED,
                                             OP_NOTIFY_ENABLED),
    Handlers::on<&NP_NodeDialog::onOutOfDate>(OP_Notify::getTable(), OP_NOTIFY_OUT_OF_DATE),
    Handlers::on<&NP_NodeDialog::onInputChanged>(OP_Notify::getTable(), OP_NOTIFY_INPUT_ADDED,
                                                 OP_NOTIFY_INPUT_REMOVED),
    Handlers::on<&NP_NodeDialog::onNameChanged>(OP_Notify::getTable(), OP_NOTIFY_NAME_CHANGED),
    Handlers::on<&NP_NodeDialog::onAutoKeyChanged>(OP_Notify::getTable(),
                                                   OP_NOTIFY_AUTOKEY_CHANGED),
    Handlers::on<&NP_NodeDialog::onParmChanged>(OP_Notify::getTable(), OP_NOTIFY_CHANGED),
    Handlers::on<&NP_NodeDialog::onFlagChanged>(OP_Notify::getTable(), OP_NOTIFY_FLAG_CHANGED),
    Handlers::on<&NP_NodeDialog::onListItemAdded>(OP_Notify::getTable(),
                                                  OP_NOTIFY_LIST_ITEM_ADDED),
    Handlers::on<&NP_NodeDialog::onListItemRemoved>(OP_Notify::getTable(),
                                                    OP_NOTIFY_LIST_ITEM_REMOVED),
    Handlers::on<&NP_NodeDialog::onListItemMoved>(OP_Notify::getTable(),
                                                  OP_NOTIFY_LIST_ITEM_MOVED),
    Handlers::on<&NP_NodeDialog::onListItemRenamed>(OP_Notify::getTable(),
                                                    OP_NOTIFY_LIST_ITEM_RENAMED),
    Handlers::on<&NP_NodeDialog::onStructure>(OP_Notify::getTable(), OP_NOTIFY_GROUP_REPLACED,
                                              OP_NOTIFY_EXTRA_MOVED),
    Handlers::on<&NP_NodeDialog::onSelectionChanged>(PJ_Notify::getTable(),
                                                     PJ_Notify::SELECTION_CHANGED),
    Handlers::on<&NP_NodeDialog::onSampleChanged>(PJ_Notify::getTable(),
                                                  PJ_Notify::CURRENT_SAMPLE_CHANGED),
    Handlers::onThenBase<&NP_NodeDialog::onEnvironmentChange>(
        COPUI_Notify::getTable(), COPUI_Notify::ENVIRONMENT_CHANGE),
};

// From here on setNode, followSelection and refreshAll return at once, because each of them tests
// myState.
bool
NP_NodeDialog::onStateDeleted(const SI_Notify &note)
{
    if (!myState || note.getSender() != myState->getAddress())
        return false;
    // The state goes with its values: nothing of it is touched again.
    myState = nullptr;
    return true;
}

bool
NP_NodeDialog::onStateChanged(const SI_Notify &note)
{
    if (!myState || note.getSender() != myState->getAddress())
        return false;
    // The follow mode comes first because it can change the node shown; getNode() below must give
    // the node that results.
    setFollowMode(myState->getFollowSelection());
    // The state's auto-key is carried to the node as a request. With the state on and the node
    // off, OP_ACTION_AUTOKEY_ON is posted; when the node reports the change, onAutoKeyChanged
    // finds both equal and the exchange ends.
    if (OP_Node *node = getNode())
        if (myState->getAutoKey() != node->getAutoKey())
            postToNode(node, myState->getAutoKey() ? OP_ACTION_AUTOKEY_ON
                                                   : OP_ACTION_AUTOKEY_OFF);
    for (NP_Base *widget : myWidgets)
        if (widget)
            widget->refresh();
    return true;
}

void
NP_NodeDialog::onBlocBegin(const OP_NotifyBloc &note)
{
    if (isBlocKind(note.getBlocType()))
        ++myBlocDepth;
}

// Only the outermost end does any work: begin, begin, end, end takes the depth through 1, 2, 1, 0,
// and the waiting changes are shown at 0.
void
NP_NodeDialog::onBlocEnd(const OP_NotifyBloc &note)
{
    // An end without a counted begin is ignored, which keeps the depth from going below zero.
    if (!isBlocKind(note.getBlocType()) || myBlocDepth == 0)
        return;
    if (--myBlocDepth != 0)
        return;
    // Both marks are copied and cleared before the work starts, so a mark set during the rebuild
    // or refresh is kept for later. A rebuild makes every widget anew, so a refresh on top of it
    // is not needed.
    const bool rebuildNow = myRebuildPending;
    const bool refreshNow = myRefreshPending;
    myRebuildPending = false;
    myRefreshPending = false;
    if (rebuildNow)
        rebuild();
    else if (refreshNow)
        refreshAll();
}

void
NP_NodeDialog::onReplace(const OP_NotifyReplace &note)
{
    // If the replacement's address finds no node, this is setNode(nullptr): the panel empties and
    // goes back to following the selection.
    setNode(OP_Node::lookup(note.getReplacement()));
}

OP_Node *
NP_NodeDialog::aboutMyNode(const OP_Notify &note, const char *report) const
{
    OP_Node *node = getNode();
    OP_Node *sender = OP_Node::lookup(note.getSender());
    // Both must be real: without a node shown, a sender that cannot be found would otherwise count
    // as equal, null to null.
    if (node && sender == node)
        return node;
    OSprintf(report, nameOf(sender));
    return nullptr;
}

void
NP_NodeDialog::onDisabled(const OP_Notify &note)
{
    OP_Node *node = aboutMyNode(note, "Another node I'm interested in dis/enabled %s?\n");
    if (!node || !myState)
        return;
    // Read from the node and not from the notice, as this method serves both disabling and
    // enabling.
    myState->getPassThroughValue()->setInt(node->isDisabled() ? 1 : 0);
    myState->getPassThroughValue()->changed(nullptr, UI_VALUE_CHANGED);
}

void
NP_NodeDialog::onOutOfDate(const OP_Notify &)
{
    // During a value drag the widgets are left alone, as in refreshAll.
    if (!myState || myState->isValueDrag() || !getNode())
        return;
    // The change may come from upstream, which leaves the flags stale.
    getNode()->refreshParmFlags();
    for (NP_Base *widget : myWidgets)
        if (widget)
            widget->outOfDate();
}

// The panel is not rebuilt for an input: the notice leads to onStateChanged, which refreshes the
// existing widgets.
void
NP_NodeDialog::onInputChanged(const OP_Notify &)
{
    // The state's listeners hear of it, the dialog among them.
    stateChanged();
}

void
NP_NodeDialog::onNameChanged(const OP_Notify &note)
{
    OP_Node *node = aboutMyNode(note, "Another node I'm interested in changed name %s?\n");
    if (!node || !myState)
        return;
    // This completes a rename begun in nameEdited: the field takes the name the node now has,
    // which need not be the text typed.
    myState->getNameValue()->setString(nameOf(node));
    myState->getNameValue()->changed(nullptr, UI_VALUE_CHANGED);
    stateChanged();
}

// The way from node to state, the counterpart of the request in onStateChanged. The state is set
// before its notice goes out, so onStateChanged finds both equal and posts nothing back.
void
NP_NodeDialog::onAutoKeyChanged(const OP_Notify &)
{
    OP_Node *node = getNode();
    if (!myState || !node || node->getAutoKey() == myState->getAutoKey())
        return;
    myState->setAutoKey(node->getAutoKey());
    stateChanged();
}

NP_Base *
NP_NodeDialog::changedWidget(const OP_NotifyParm &note)
{
    // Without its state the panel keeps what it shows: the widgets read
    // the time and the key mode from the state.
    if (!myState)
        return nullptr;
    // The parameter's id is not kept, only the fact that something changed. A bloc with 200 value
    // changes sets this mark 200 times and ends in a single refreshAll.
    if (isInBloc())
    {
        myRefreshPending = true;
        return nullptr;
    }
    return findWidget(note.getParmId());
}

// Updates the widget, then climbs from the parameter's parent to the outermost list and updates
// the key controls of each list that has some. Levels without a widget or without key controls are
// passed over.
void
NP_NodeDialog::onParmChanged(const OP_NotifyParm &note)
{
    NP_Base *widget = changedWidget(note);
    if (!widget)
        return;
    widget->update(&note);
    // A member of a paired row has no key button of its own: the row's
    // list shows the members' keys, so its button follows them.
    for (PRM_Base *parm = widget->getParm() ? widget->getParm()->getParent() : nullptr; parm;
         parm = parm->getParent())
        if (NP_Base *list = findWidget(parm->getId()))
            if (NP_AnimateControls *keys = list->getAnimateControls())
                keys->update();
}

// A flag notice inside a bloc is not replayed later; the refreshAll at the bloc's end stands in
// for it.
void
NP_NodeDialog::onFlagChanged(const OP_NotifyParmFlag &note)
{
    if (NP_Base *widget = changedWidget(note))
        widget->flagChanged(note);
}

// Unlike changedWidget this does not look at the bloc, so item notices reach the list in the order
// they arrive. Once onStructure has emptied the panel inside a bloc, nothing is found and the
// notice is dropped; the pending rebuild shows the outcome.
NP_Base *
NP_NodeDialog::listWidget(const OP_NotifyParm &note)
{
    return myState ? findWidget(note.getParmId()) : nullptr;
}

void
NP_NodeDialog::onListItemAdded(const OP_NotifyParmOneItem &note)
{
    if (NP_Base *widget = listWidget(note))
        widget->itemAdded(note);
}

void
NP_NodeDialog::onListItemRemoved(const OP_NotifyParmOneItem &note)
{
    if (NP_Base *widget = listWidget(note))
        widget->itemRemoved(note);
}

void
NP_NodeDialog::onListItemMoved(const OP_NotifyParmTwoIndices &note)
{
    if (NP_Base *widget = listWidget(note))
        widget->itemMoved(note);
}

// Goes through listWidget, so a new item name shows at once, whereas a value change in the same
// bloc waits.
void
NP_NodeDialog::onListItemRenamed(const OP_NotifyParm &note)
{
    if (NP_Base *widget = listWidget(note))
        widget->update(&note);
}

void
NP_NodeDialog::onStructure(const OP_Notify &)
{
    if (!isInBloc())
    {
        rebuild();
        return;
    }
    // No widget may show a parameter that is gone until the bloc ends.
    deleteWidgets();
    // Further structural notices in the bloc find the widget list empty and set the same mark, so
    // three of them still make one rebuild.
    myRebuildPending = true;
}

void
NP_NodeDialog::onSelectionChanged(const PJ_Notify &)
{
    // Safe to call in either mode, since followSelection itself decides whether a pinned panel
    // reacts.
    followSelection();
}

void
NP_NodeDialog::onSampleChanged(const PJ_Notify &)
{
    // A new sample can alter any value shown without a parameter notice, so all widgets are
    // updated and not just one. This does not wait for a bloc.
    if (getNode() && myState)
        refreshAll();
}

void
NP_NodeDialog::onEnvironmentChange(const COPUI_Notify &)
{
    // The selection is read again through getProject(), so a following panel shows the current
    // node of the project it has now.
    followSelection();
}
