// The dock's message handler: dock actions (toggle, swap, replace), the
// internal actions, the state's notice, window requests, the window list
// and value actions.

#include "DOCK_Dock.h"

#include "DOCK_ActionReplace.h"
#include "DOCK_ActionSwap.h"
#include "DOCK_ActionToggle.h"
#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_InternalActionXYEdge.h"
#include "MSG_TimerNotify.h"
#include "SI_Notify.h"
#include "SI_State.h"
#include "UI_Action.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_Error.h"
#include "UI_ValueHolders.h"
#include "UI_WindowActionMove.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowActionTarget.h"
#include "UI_WindowManager.h"
#include "UI_WindowQuery.h"
#include "UI_WindowReturn.h"

#include <algorithm>
#include <memory>

namespace {

// Without a window manager this gives a null address, so callers test isNull() before they post.
MSG_Address
windowManager()
{
    UI_WindowManager *manager = UI_WindowManager::get();
    return manager ? manager->getAddress() : MSG_Address();
}

} // namespace

typedef MSG_Handlers<DOCK_Dock> H;
// Each entry ties a message table and a type code in it to a member function, which gets the
// message in its own class. Handlers return a reply message, nothing, or a bool that is false when
// they had nothing to act on.
const MSG_Handlers<DOCK_Dock> DOCK_Dock::theHandlers = {
    H::on<&DOCK_Dock::onToggle>(DOCK_Action::getTable(), DOCK_Action::CHILD_TOGGLE),
    H::on<&DOCK_Dock::onSwap>(DOCK_Action::getTable(), DOCK_Action::CHILD_SWAP),
    H::on<&DOCK_Dock::onReplace>(DOCK_Action::getTable(), DOCK_Action::CHILD_REPLACE),
    H::on<&DOCK_Dock::onBeginResize>(DOCK_InternalAction::getTable(),
                                     DOCK_InternalAction::BEGIN_RESIZE),
    H::on<&DOCK_Dock::onDeleteClosedChildren>(DOCK_InternalAction::getTable(),
                                              DOCK_InternalAction::DELETE_CLOSED_CHILDREN),
    H::on<&DOCK_Dock::onStateNotify>(SI_Notify::getTable(), SI_Notify::STATE_DELETED),
    H::on<&DOCK_Dock::onWindowOpen>(UI_WindowAction::getTable(), UI_WindowAction::WINDOW_OPEN),
    H::on<&DOCK_Dock::onWindowOpenInternal>(UI_WindowAction::getTable(),
                                            UI_WindowAction::WINDOW_OPEN_INTERNAL),
    H::on<&DOCK_Dock::onWindowClose>(UI_WindowAction::getTable(), UI_WindowAction::WINDOW_CLOSE),
    H::on<&DOCK_Dock::onWindowCloseAllChildren>(UI_WindowAction::getTable(),
                                                UI_WindowAction::WINDOW_CLOSE_ALL_CHILDREN),
    H::on<&DOCK_Dock::onWindowMove>(UI_WindowAction::getTable(), UI_WindowAction::WINDOW_MOVE),
    H::on<&DOCK_Dock::onWindowRestoreDefaultLayout>(
        UI_WindowAction::getTable(), UI_WindowAction::WINDOW_RESTORE_DEFAULT_LAYOUT),
    H::on<&DOCK_Dock::onWindowQuery>(UI_WindowQuery::getTable(), UI_WindowQuery::WINDOW_LIST),
    H::on<&DOCK_Dock::onToggleValue>(UI_Action::getTable(), UI_Action::TOGGLE_VALUE),
    // Set, increment and decrement.
    H::on<&DOCK_Dock::onSetValue>(UI_Action::getTable(), UI_Action::SET_VALUE,
                                  UI_Action::DECREMENT_VALUE),
    H::on<&DOCK_Dock::onKeyTimer>(MSG_TimerNotify::getTable(), 0),
};

MSG_Message *
DOCK_Dock::handleMessage(MSG_Message *msg)
{
    // The container's own handler is the fallback. The lambda captures msg by reference, so it is
    // good only during this call.
    return theHandlers.handle(*this, msg, [&] { return UI_Container::handleMessage(msg); });
}

// ---------------------------------------------------------------------------
// Dock actions

MSG_Message *
DOCK_Dock::onToggle(DOCK_ActionToggle *action)
{
    const DOCK_ChildId id = action->getChild();
    // An action meant for another type of dock goes on unchanged to the container's handler.
    if (id.getDockType() != myDockType)
        return UI_Container::handleMessage(action);

    DOCK_Child *open = nullptr, *closed = nullptr;
    // Several views can share one key, so the whole range is scanned and the first open and the
    // first closed view are kept. An open one decides: with one open and one closed, the toggle
    // closes the open view and leaves the other alone.
    auto range = myViews.equal_range(keyOf(id));
    for (auto it = range.first; it != range.second; ++it)
    {
        if (it->second->isOpen() && !open)
            open = it->second;
        else if (!it->second->isOpen() && !closed)
            closed = it->second;
    }
    if (open)
    {
        // The request can live on the stack because closeChild() is called directly and nothing is
        // posted.
        UI_WindowActionTarget close(getAddress(), UI_WindowAction::WINDOW_CLOSE,
                                    open->getAddress());
        closeChild(close);
        return nullptr;
    }
    // Without a creator or a tag there is no window type to ask for, so the toggle ends without an
    // error.
    DOCK_ChildCreator *creator = findCreator(id);
    if (!creator || !creator->getTag())
        return nullptr;
    // This request goes straight to openChild(), not through openRequest(), so a failure here is
    // not handed on to the window manager.
    UI_WindowActionOpen request(getAddress(), UI_WindowAction::WINDOW_OPEN_INTERNAL);
    request.setWindowType(creator->getTag());
    // A view closed before reopens where it was: on its last side, at its
    // last position.
    auto last = myLastPlaces.find(keyOf(id));
    // A closed view that still exists wins over the remembered place, and the creator's side
    // counts only when there is neither. A closed view at 40, 60 without a side gives a request
    // with that location and no dock side.
    if (closed)
    {
        request.setLocation(float(closed->getRequestedX()), false,
                            float(closed->getRequestedY()), false);
        if (closed->getSide() != DOCK_SIDE_NONE)
            request.setDockSide(UI_WindowAction::Side(closed->getSide()));
    }
    else if (last != myLastPlaces.end())
    {
        request.setLocation(float(last->second.x), false, float(last->second.y), false);
        if (last->second.side != DOCK_SIDE_NONE)
            request.setDockSide(UI_WindowAction::Side(last->second.side));
    }
    else
        request.setDockSide(UI_WindowAction::Side(creator->getSide()));
    openChild(request);
    return nullptr;
}

MSG_Message *
DOCK_Dock::onSwap(const DOCK_ActionSwap &action)
{
    DOCK_Child *one = DOCK_Child::findFromAddress(action.getAddressOne());
    DOCK_Child *two = DOCK_Child::findFromAddress(action.getAddressTwo());
    // An address may belong to a view of another dock, so finding it is not enough: the view must
    // also be this dock's own.
    if (!one || !ownsView(one))
    {
        UI_addAbort(UI_Error::CANT_FIND_WINDOW, addressName(action.getAddressOne()).c_str());
        return nullptr;
    }
    if (!two || !ownsView(two))
    {
        UI_addAbort(UI_Error::CANT_FIND_WINDOW, addressName(action.getAddressTwo()).c_str());
        return nullptr;
    }
    const int kind = one->getCreatorId().getKind();
    if (kind != two->getCreatorId().getKind())
    {
        UI_addAbort(UI_Error::CANT_SWAP_DIFFERENT_TYPES, nameOr("dock").c_str(),
                    feelName(one, "child1").c_str(), feelName(two, "child2").c_str());
        return nullptr;
    }
    // Only plain views change places. Two children of another common kind, or a view paired with
    // itself, end here without an error.
    if (kind != DOCK_ChildId::KIND_VIEW || one == two)
        return nullptr;
    // swapViews() casts both parents with static_cast, so it relies on this test having passed.
    if (!dynamic_cast<UI_Container *>(one->getParent())
        || !dynamic_cast<UI_Container *>(two->getParent()))
    {
        UI_addAbort(UI_Error::CANT_SWAP_UNOPENED, nameOr("dock").c_str(),
                    feelName(one, "child1").c_str(), feelName(two, "child2").c_str());
        return nullptr;
    }
    swapViews(one, two);
    return nullptr;
}

void
DOCK_Dock::swapViews(DOCK_Child *one, DOCK_Child *two)
{
    auto *p1 = static_cast<UI_Container *>(one->getParent());
    auto *p2 = static_cast<UI_Container *>(two->getParent());
    // While the hold lasts the dock's layout() returns at once, so it can't run on half-changed
    // geometry or child lists.
    holdLayout();
    // The first rectangle is saved because the next call overwrites it. With one at 0, 0 sized 300
    // x 200 and two at 300, 0 sized 500 x 200, one takes 300, 0, 500, 200 and two gets the saved
    // 0, 0, 300, 200.
    const int x1 = one->getRequestedX(), y1 = one->getRequestedY();
    const int w1 = one->getRequestedWidth(), h1 = one->getRequestedHeight();
    one->setGeometry(two->getRequestedX(), two->getRequestedY(), two->getRequestedWidth(),
                     two->getRequestedHeight());
    two->setGeometry(x1, y1, w1, h1);
    if (p1 == p2)
    {
        // One list: the two entries change places, each keeping the share
        // of its place.
        std::vector<UI_Feel *> &raw = p1->getChildren();
        auto a = std::find(raw.begin(), raw.end(), one);
        auto b = std::find(raw.begin(), raw.end(), two);
        // The pointers are exchanged in place, so a list A, one, B, two becomes A, two, B, one.
        // Nothing is removed or inserted, which is why the layout is marked invalid by hand below.
        if (a != raw.end() && b != raw.end())
            std::iter_swap(a, b);
        p1->setLayoutValidUp(false);
    }
    else
    {
        // The open state is read before the replacements because it is compared after them: a view
        // that was open and came out closed is opened again.
        const bool twoOpen = two->isOpen();
        p1->replaceChild(one, two, false);
        p2->replaceChild(two, one, false);
        if (twoOpen && !two->isOpen())
            two->open();
    }
    releaseLayout();
    for (UI_Container *p : {p1, p2})
    {
        // A layout still marked as valid could be skipped, as the dock's own layout() does, so the
        // mark is cleared first. This runs after the hold is released.
        p->setLayoutValid(false);
        p->layout();
    }
    relayoutTop();
}

MSG_Message *
DOCK_Dock::onReplace(DOCK_ActionReplace *action)
{
    if (action->getSource().isNull())
    {
        // The dock names itself as the view to replace, for the dock that
        // holds it.
        std::unique_ptr<DOCK_ActionReplace> clone(action->clone());
        // The source is set on a copy, so the caller's action stays as it came. The copy is freed
        // on return, and any reply from the parent is deleted here because this handler answers
        // with null. Without a parent nothing happens.
        clone->setSource(getAddress());
        if (UI_Feel *parent = getParent())
            delete parent->handleMessage(clone.get());
        return nullptr;
    }
    const DOCK_ChildId id = action->getChild();
    if (id.getDockType() != myDockType)
        return UI_Container::handleMessage(action);

    DOCK_Child *old = DOCK_Child::findFromAddress(action->getSource());
    if (!old || !ownsView(old))
    {
        UI_addAbort(UI_Error::CANT_FIND_WINDOW, addressName(action->getSource()).c_str());
        return nullptr;
    }
    const int kind = old->getCreatorId().getKind();
    // Replacing a view by its own kind of child changes nothing, and corner views are not replaced
    // at all. Both end without an error.
    if (old->getCreatorId() == id || kind == DOCK_ChildId::KIND_CORNER)
        return nullptr;
    DOCK_ChildCreator *creator = findCreator(id);
    // The count before the call tells a new view from one that was found. Going from 4 to 5 views
    // means it was made for this action, so it is removed again if the replacement can't go on; 4
    // and 4 means it was there already and is kept.
    const int before = getNumViews();
    DOCK_Child *fresh = findOrCreateChild(id, false);
    if (!fresh)
    {
        UI_addAbort(UI_Error::CANT_CREATE_WINDOW, nameOr("dock").c_str(),
                    creator && creator->getLabel() ? creator->getLabel() : "unknown type");
        return nullptr;
    }
    const bool made = getNumViews() != before;
    if (kind != DOCK_ChildId::KIND_VIEW)
        return nullptr;
    // The parent is fetched now because the old view loses its place further down, while the
    // parent is still needed for the layout.
    auto *parent = dynamic_cast<UI_Container *>(old->getParent());
    if (!parent)
    {
        UI_addAbort(UI_Error::CANT_REPLACE_UNOPENED, nameOr("dock").c_str(),
                    feelName(old, "child").c_str());
        if (made)
            removeChild(fresh);
        return nullptr;
    }
    // A toggle view found open elsewhere leaves its place first: a feel
    // sits in one list only.
    if (auto *from = dynamic_cast<UI_Container *>(fresh->getParent()))
    {
        // The docking area is cleared while the view is still in its container; only then is it
        // taken out of the list.
        if (fresh->isDocked())
            fresh->setDockingArea(nullptr);
        detachFromContainer(from, fresh, false);
    }
    parent->replaceChild(old, fresh, true);
    // The old view goes only after the new one has taken its place in the parent's list.
    removeChild(old);
    parent->setLayoutValid(false);
    parent->layout();
    relayoutTop();
    return nullptr;
}

// ---------------------------------------------------------------------------
// Internal actions, the state

void
DOCK_Dock::onBeginResize(const DOCK_InternalActionXYEdge &request)
{
    // The sender of the request is the view to resize. If no view has that address, no resize
    // starts.
    if (DOCK_Child *view = DOCK_Child::findFromAddress(request.getSender()))
        beginResize(request, view);
}

void
DOCK_Dock::onDeleteClosedChildren(const DOCK_InternalAction &)
{
    deletePending();
}

bool
DOCK_Dock::onStateNotify(const SI_Notify &notice)
{
    // Notices about any state but the one held here are declined with false.
    if (!myState || notice.getSender() != myState->getAddress())
        return false;
    // The listener and the value holder are let go while myState still points to the state, and
    // the pointer is cleared last. From then on the two value handlers below return false.
    myState->removeListener(getAddress());
    myValueHolders->remove(myState);
    myState = nullptr;
    return true;
}

// ---------------------------------------------------------------------------
// Window requests

MSG_Message *
DOCK_Dock::onWindowOpen(UI_WindowActionOpen *request)
{
    return openRequest(*request, true);
}

MSG_Message *
DOCK_Dock::onWindowOpenInternal(UI_WindowActionOpen *request)
{
    return openRequest(*request, false);
}

MSG_Message *
DOCK_Dock::onWindowClose(const UI_WindowActionTarget &request)
{
    closeRequest(request);
    return nullptr;
}

MSG_Message *
DOCK_Dock::onWindowCloseAllChildren(const UI_WindowAction &)
{
    closeAllChildren();
    return nullptr;
}

MSG_Message *
DOCK_Dock::onWindowMove(UI_WindowActionMove *request)
{
    MSG_Message *reply = nullptr;
    // The work area gets the request first. If it takes it, its reply is passed back and the
    // dock's own views are not touched.
    if (passToWorkArea(*request, reply))
        return reply;
    // An embedded dock moves only its own views.
    if (isEmbedded() && !ownsView(DOCK_Child::findFromAddress(request->getTarget())))
        return UI_Container::handleMessage(request);
    moveChild(*request);
    return nullptr;
}

MSG_Message *
DOCK_Dock::onWindowRestoreDefaultLayout(UI_WindowAction *action)
{
    // An embedded dock doesn't reset its own layout on this request but passes it up through the
    // container's handler.
    if (isEmbedded())
        return UI_Container::handleMessage(action);
    restoreDefaultLayout();
    return nullptr;
}

// answer is true for WINDOW_OPEN, where success returns a list holding the one opened window. It
// is false for the internal form, which returns null when the dock opens the view itself.
MSG_Message *
DOCK_Dock::openRequest(UI_WindowActionOpen &request, bool answer)
{
    MSG_Message *reply = nullptr;
    if (passToWorkArea(request, answer, reply))
        return reply;
    if (DOCK_Child *view = openChild(request))
    {
        if (!answer)
            return nullptr;
        auto *list = new UI_WindowReturn(getAddress(), UI_WindowReturn::WINDOW_LIST);
        // The sender gets the address of the view's contents, or of the view itself while it is
        // empty. onWindowQuery() picks addresses the same way, so both replies name a window
        // alike.
        UI_Feel *contents = view->getChild();
        list->addWindow(contents ? contents->getAddress() : view->getAddress());
        return list;
    }
    // A kind this dock does not hold opens as a window of its own. A
    // request that failed here with an error is not tried again there.
    if (request.hasWindow() || !request.hasWindowType())
        return nullptr;
    DOCK_ChildCreator *creator = DOCK_ChildCreator::findByTag(request.getWindowType());
    // A creator of this dock's own type means openChild() was the right place and failed, so the
    // request ends here.
    if (creator && creator->getId().getDockType() == myDockType)
        return nullptr;
    const MSG_Address manager = windowManager();
    if (manager.isNull())
        return nullptr;
    // The caller keeps its request, so a copy is posted, with its window address cleared. The
    // sender gets null even when it wanted an answer, because the window is left to the manager to
    // open.
    auto *clone = static_cast<UI_WindowActionOpen *>(request.clone());
    clone->setWindow(MSG_Address());
    getInterface().postMessage(clone, manager);
    return nullptr;
}

void
DOCK_Dock::closeRequest(const UI_WindowActionTarget &request)
{
    const MSG_Address &target = request.getTarget();
    // Three targets stand for the whole window: a null address, the dock itself and its work area.
    // Any other target is treated as a single view and goes to closeChild().
    if (target.isNull() || target == getAddress()
        || (myWorkArea && target == myWorkArea->getAddress()))
    {
        // The whole window closes.
        const MSG_Address manager = windowManager();
        if (manager.isNull())
            return;
        UI_Feel *parent = getParent();
        // A dock that is not embedded names its parent as the window to close. An embedded dock,
        // or one without a parent, names itself.
        const MSG_Address which = !isEmbedded() && parent ? parent->getAddress() : getAddress();
        getInterface().postMessage(
            new UI_WindowActionTarget(getAddress(), UI_WindowAction::WINDOW_CLOSE, which),
            manager);
        return;
    }
    closeChild(request);
}

MSG_Message *
DOCK_Dock::onWindowQuery(const UI_WindowQuery &)
{
    auto *answer = new UI_WindowReturn(getAddress(), UI_WindowReturn::WINDOW_LIST);
    for (auto &entry : myViews)
    {
        DOCK_Child *view = entry.second;
        // Closed views stay in myViews, so they are skipped here. With none open the answer is an
        // empty list, not null.
        if (!view->isOpen())
            continue;
        UI_Feel *contents = view->getChild();
        answer->addWindow(contents ? contents->getAddress() : view->getAddress());
    }
    return answer;
}

bool
DOCK_Dock::onToggleValue(const UI_ActionToggleValue &action)
{
    // Without a state the action is declined before handleToggleValue() is reached.
    return myState && handleToggleValue(action);
}

bool
DOCK_Dock::onSetValue(const UI_ActionSetValue &action)
{
    // The same guard as for toggling: the state may have gone through onStateNotify().
    return myState && handleSetValue(action);
}
