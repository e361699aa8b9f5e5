// The dock's operations on its views: making a view under a unique name,
// opening, placing, detaching and removing it (deletion deferred to the
// posted delete_closed_children), closing and moving.

#include "DOCK_Dock.h"

#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_Container.h"
#include "DOCK_CornerChild.h"
#include "DOCK_DockingAreaContainer.h"
#include "DOCK_DockingBase.h"
#include "DOCK_Error.h"
#include "DOCK_InternalAction.h"
#include "DOCK_TiledContainer.h"
#include "OS_Printf.h"
#include "UI_Error.h"
#include "UI_Value.h"
#include "UI_WindowActionMove.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowActionTarget.h"
#include "UT_String.h"

#include <algorithm>

namespace {

bool
isDockSide(int side)
{
    // Exactly one side must be given: 0 and combinations such as 3 are refused.
    return side == 1 || side == 2 || side == 4 || side == 8;
}

DOCK_CornerChild *
asCorner(DOCK_Child *view)
{
    // The creator's kind and the class of the view are separate facts; this checks that a view of
    // the corner kind really is a DOCK_CornerChild.
    auto *corner = dynamic_cast<DOCK_CornerChild *>(view);
    if (!corner)
        OSnotReached(__FILE__, __LINE__, "Corner child is not CornerChild?\n");
    return corner;
}

} // namespace

// ---------------------------------------------------------------------------
// Making views

DOCK_Child *
DOCK_Dock::findOrCreateChild(const DOCK_ChildId &id, bool withoutDefaultContents)
{
    DOCK_ChildCreator *creator = findCreator(id);
    if (!creator)
        return nullptr;
    // At most one view of a toggle creator per dock.
    if (creator->isToggle())
        if (DOCK_Child *existing = findChild(id))
            return existing;

    UT_CharString name(creator->getTag() ? creator->getTag() : "");
    // The name is incremented before the first test, and again for as long as viewNames() holds
    // the result, so the new view cannot take over the entry of another.
    do
        UTincrementName(name);
    while (viewNames().count(name.buffer() ? name.buffer() : "") != 0);

    DOCK_Child *view = creator->create(name.buffer(), this, true);
    if (!view)
        return nullptr;
    // The view is entered under its name and under its id. forget() takes both entries out again,
    // so a further index must be cleared there too.
    viewNames()[name.buffer()] = view;
    myViews.emplace(keyOf(id), view);
    view->addInterest(this);
    if (creator->isToggle())
    {
        // One value serves a toggle creator for the life of its map entry, so a view made later
        // gets the same value as the one before it. The reference puts a newly made value straight
        // into the map.
        UI_Value *&value = myToggleValues[creator];
        if (!value)
        {
            value = new UI_Value(0);
            value->setInt(0);
        }
        view->setValue(value);
    }
    if (!withoutDefaultContents)
        view->restoreContentsLayout();
    return view;
}

void
DOCK_Dock::forget(DOCK_Child *view)
{
    // The search is by pointer, since the key is made from the id and not from the view. erase()
    // returns the next iterator, which keeps the walk valid after a removal.
    for (auto it = myViews.begin(); it != myViews.end();)
        it = it->second == view ? myViews.erase(it) : std::next(it);
    forgetName(view);
}

// ---------------------------------------------------------------------------
// Opening

DOCK_Child *
DOCK_Dock::openChild(UI_WindowActionOpen &request)
{
    // A request names either an existing window or a type to make; the window wins when both are
    // given. The view is then placed, and null is returned if that fails.
    DOCK_Child *view = nullptr;
    bool made = false;
    if (request.hasWindow())
    {
        view = DOCK_Child::findFromAddress(request.getWindow());
        if (!view)
        {
            UI_addAbort(UI_Error::CANT_FIND_WINDOW, addressName(request.getWindow()).c_str());
            return nullptr;
        }
    }
    else if (request.hasWindowType())
    {
        // An unknown type gives null without an abort, unlike the other failures here.
        DOCK_ChildCreator *creator = DOCK_ChildCreator::findByTag(request.getWindowType());
        // A kind of another dock is not opened here.
        if (!creator || creator->getId().getDockType() != myDockType)
            return nullptr;
        // findOrCreateChild may return the existing view of a toggle creator. Comparing the count
        // before and after tells the two cases apart, which decides whether a failed placement
        // removes the view.
        const int before = getNumViews();
        view = findOrCreateChild(creator->getId(), request.getNoDefaultLayout());
        if (!view)
        {
            UI_addAbort(UI_Error::CANT_CREATE_WINDOW, nameOr("dock").c_str(),
                        request.getWindowType());
            return nullptr;
        }
        made = getNumViews() != before;
    }
    else
    {
        UI_addAbort(UI_Error::OPEN_NEEDS_TARGET, nameOr("dock").c_str());
        return nullptr;
    }

    if (!placeChild(request, view))
    {
        // Only a view made for this request goes again; one that was there
        // stays as it was.
        if (made)
            removeChild(view);
        return nullptr;
    }
    // Layout text for a view is read into the dock it holds.
    if (request.hasLayoutData())
        if (auto *inner = dynamic_cast<DOCK_Dock *>(view->getChild()))
        {
            // The hold keeps this dock from laying itself out for each change inside the inner
            // dock; one relayout follows the release.
            holdLayout();
            inner->applyLayoutText(request.getLayoutData());
            releaseLayout();
            relayoutTop();
        }
    return view;
}

// ---------------------------------------------------------------------------
// Placing

void
DOCK_Dock::applySize(UI_WindowActionPlacement &request, UI_Feel *feel)
{
    if (!request.hasSize())
        return;
    // Sizes are resolved against the dock's requested size, also for views that go into the work
    // area. A negative result becomes 0.
    const int w = std::max(0, request.resolveWidth(getRequestedWidth()));
    const int h = std::max(0, request.resolveHeight(getRequestedHeight()));
    feel->setSize(w, h);
}

void
DOCK_Dock::applyLocation(UI_WindowActionPlacement &request, UI_Feel *feel, int dx, int dy)
{
    if (!request.hasLocation())
        return;
    // The position is resolved in the dock's coordinates, and dx and dy shift it into those of the
    // view's parent. For a work area at x 40, a resolved x of 100 with dx -40 becomes 60.
    feel->setPosition(request.resolveX(getRequestedWidth()) + dx,
                      request.resolveY(getRequestedHeight()) + dy);
}

bool
DOCK_Dock::placeChild(UI_WindowActionPlacement &request, DOCK_Child *view)
{
    if (!view)
        return false;
    // An explicit side comes first. A placement without a side means floating, and a request with
    // neither leaves the view on the side it has.
    int side;
    if (request.hasDockSide())
        side = request.getDockSide();
    else if (request.hasPlacement())
        side = DOCK_SIDE_NONE;
    else
        side = view->getSide();

    // Placing can detach the view, drop emptied containers and add new ones. The hold covers these
    // steps, and it is released on success and failure alike because both helpers return here.
    holdLayout();
    const int kind = view->getCreatorId().getKind();
    const bool placed = side == DOCK_SIDE_NONE ? placeFloating(request, view, kind)
                                               : placeOnSide(request, view, side);
    releaseLayout();
    // The view is opened after it has a parent and a place, not before.
    if (placed && !view->isOpen())
        view->open();
    view->relayoutTop();
    relayoutTop();
    return placed;
}

bool
DOCK_Dock::placeFloating(UI_WindowActionPlacement &request, DOCK_Child *view, int kind)
{
    // There are three cases: a corner view becomes a direct child of the dock, a view that is not
    // dockable goes into the work area, and a dockable one floats as a child of the dock.
    if (kind == DOCK_ChildId::KIND_CORNER)
    {
        // Called for its check alone; the result is not needed here.
        asCorner(view);
        if (!hasChild(view))
            addChild(view);
        applySize(request, view);
        applyLocation(request, view, 0, 0);
        return true;
    }
    auto *parent = dynamic_cast<UI_Container *>(view->getParent());
    if (!view->isDockable())
    {
        // A work-area view: into the work area, at a place of its own.
        if (!myWorkArea)
            return false;
        // A view already in the work area keeps its slot there, and just its size and position may
        // change.
        if (!myWorkArea->hasChild(view))
        {
            if (view->isDocked())
                view->setDockingArea(nullptr);
            if (parent)
                detachFromContainer(parent, view, false);
            myWorkArea->addChild(view);
            // Opened again, the view takes the part of the work area it had.
            auto *tiled = dynamic_cast<DOCK_TiledContainer *>(myWorkArea);
            // The fractions were stored by removeChild as width first, height second. A vertical
            // container shares out height, so it takes the second. A size in the request wins over
            // the remembered part.
            auto last = myLastFractions.find(keyOf(view->getCreatorId()));
            if (tiled && last != myLastFractions.end() && !request.hasSize())
                tiled->fitAddedShare(view, tiled->isVertical() ? last->second.second
                                                               : last->second.first);
        }
        applySize(request, view);
        applyLocation(request, view, -myWorkArea->getRequestedX(),
                      -myWorkArea->getRequestedY());
        return true;
    }
    // A dockable view floats over the dock.
    if (parent && parent != this)
    {
        // A view that is already a child of the dock is left where it is; from any other parent it
        // is released first, since it can have one parent at a time.
        if (view->isDocked())
            view->setDockingArea(nullptr);
        detachFromContainer(parent, view, false);
    }
    if (!hasChild(view))
        addChild(view);
    applySize(request, view);
    applyLocation(request, view, 0, 0);
    return true;
}

bool
DOCK_Dock::placeOnSide(UI_WindowActionPlacement &request, DOCK_Child *view, int side)
{
    const int kind = view->getCreatorId().getKind();
    if (kind == DOCK_ChildId::KIND_CORNER)
    {
        DOCK_CornerChild *corner = asCorner(view);
        // A corner view takes corners and nothing else; a plain side is refused with an abort
        // before the view is touched.
        if (!UI_WindowAction::isCorner(side))
        {
            DOCK_addAbort(DOCK_Error::NOT_DOCKABLE, nameOr("dock").c_str(),
                          feelName(view, "child").c_str());
            return false;
        }
        if (!hasChild(view))
            addChild(view);
        applySize(request, view);
        corner->setCorner(side);
        return true;
    }
    if (!view->isDockable())
    {
        DOCK_addAbort(DOCK_Error::NOT_DOCKABLE, nameOr("dock").c_str(),
                      feelName(view, "child").c_str());
        return false;
    }
    // Only the four sides hold docking containers.
    if (!isDockSide(side))
    {
        DOCK_addAbort(DOCK_Error::CANT_ADD_LAYER, nameOr("dock").c_str(),
                      feelName(view, "child").c_str());
        return false;
    }

    // Layer numbers below index this filtered list, not all containers of the side. With three
    // containers of which the second does not accept the view, layer 1 means the third.
    auto accepting = [&] {
        std::vector<DOCK_DockingBase *> out;
        for (DOCK_DockingBase *c : getSideContainers(side))
            if (c->acceptsView(view, side))
                out.push_back(c);
        return out;
    };
    std::vector<DOCK_DockingBase *> containers = accepting();
    const int n = int(containers.size());
    const bool ownRow = view->isOwnRow();
    int layer;
    // Layer n stands for a new layer after the existing ones. With n = 2, a requested layer 5
    // becomes 2 and so adds one; without a request the view joins layer 1, the last. A view with
    // its own row, or a side with no accepting container, gets layer n.
    if (request.hasLayer())
        layer = int(std::min<unsigned>(request.getLayer(), unsigned(n)));
    else
        layer = n > 0 && !ownRow ? n - 1 : n;

    // The target is settled before the view leaves its old place, so a failure up to here leaves
    // the view where it was.
    DOCK_DockingBase *target = nullptr;
    // A view with its own row gets a new layer even where the requested number names an existing
    // one.
    if (layer == n || ownRow)
    {
        // Only a container the view may go into counts as its new layer.
        if (view->canDockOn(side))
            if (DOCK_DockingBase *made = addLayer(kind, side, layer))
            {
                // A new layer that does not accept the view is removed and deleted at once, so
                // that a failed placement leaves no empty container behind.
                if (made->acceptsView(view, side))
                    target = made;
                else
                    detachFromContainer(this, made, true);
            }
    }
    else
        target = containers[size_t(layer)];
    if (!target)
    {
        // With layer below n, a missing target means that a view with its own row could not get
        // its extra layer, hence the other message.
        DOCK_addAbort(layer == n ? DOCK_Error::CANT_ADD_LAYER : DOCK_Error::ONLY_ONE_LAYER,
                      nameOr("dock").c_str(), feelName(view, "child").c_str());
        return false;
    }

    // A view that floated leaves the dock's own children.
    if (hasChild(view))
        UI_Container::removeChild(view);
    // Within the same container the view is just moved; taking it out and inserting it again could
    // empty the container and make it go.
    if (view->isDocked() && target->hasChild(view))
        target->moveView(view, request);
    else
    {
        // The old container may go when it is left empty: the view lets go
        // of it first.
        if (view->isDocked())
            view->setDockingArea(nullptr);
        // The parent is asked for after the docking area was let go, so this acts on the parent
        // the view has now, if any.
        if (auto *parent = dynamic_cast<UI_Container *>(view->getParent()))
            detachFromContainer(parent, view, false);
        target->insertView(view, &request);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Detaching and removing

void
DOCK_Dock::detachFromContainer(UI_Container *parent, UI_Feel *view, bool deleteView)
{
    // Null arguments, or a view that is not in this parent, make the call do nothing. The
    // recursive calls below rely on this when a cast or a missing grandparent gives null.
    if (!parent || !view || !parent->hasChild(view))
        return;
    if (dynamic_cast<DOCK_Container *>(parent))
    {
        // Tiled containers collapse up the chain as they empty.
        DOCK_Container::collapsingRemove(view, parent, deleteView);
    }
    else
    {
        parent->removeChild(view);
        if (deleteView)
            delete view;
        // The dock itself is exempt: it stays when its last child goes, and this ends the climb.
        if (parent != this && parent->getNumChildren() == 0)
        {
            auto *grand = dynamic_cast<UI_Container *>(parent->getParent());
            // For a docking area container it is the parent around it that is removed and deleted,
            // from its own parent in turn. If that one is left empty too, the recursion deals with
            // it by the same rules.
            if (dynamic_cast<DOCK_DockingAreaContainer *>(parent))
            {
                // An empty docking area goes from the dock.
                if (grand)
                    detachFromContainer(dynamic_cast<UI_Container *>(grand->getParent()), grand,
                                        true);
            }
            else if (auto *base = dynamic_cast<DOCK_DockingBase *>(parent))
            {
                // A docking base may choose to stay when it is empty; then the climb stops here.
                if (base->removeWhenEmpty())
                    detachFromContainer(grand, base, true);
            }
        }
    }
    // The parent may have been deleted by the recursion above, so from here on just the dock is
    // used.
    if (isOpen())
        relayoutTop();
}

// Takes the view out of the dock for good and queues it for deletion, unlike
// UI_Container::removeChild, which placeOnSide calls to unhook a view it goes on using.
void
DOCK_Dock::removeChild(DOCK_Child *view)
{
    if (!view || !ownsView(view))
        return;
    DOCK_ChildCreator *creator = view->getCreator();
    // Side and position must be read now, while the view is still in place; closing and detaching
    // follow below.
    if (creator && creator->isToggle())
        myLastPlaces[keyOf(creator->getId())] = {view->getSide(), view->getRequestedX(),
                                                 view->getRequestedY()};
    // The part of the work area is remembered for placeFloating to restore. The tests for a size
    // above 0 guard the divisions.
    if (creator && myWorkArea && myWorkArea->getRequestedWidth() > 0
        && myWorkArea->getRequestedHeight() > 0 && view->getParent()
        && view->getCreatorId().getKind() == DOCK_ChildId::KIND_VIEW)
        myLastFractions[keyOf(creator->getId())] = {
            // The casts keep the fraction: a view 300 wide in a work area of 1200 gives 0.25,
            // where integer division would give 0.
            float(view->getRequestedWidth()) / float(myWorkArea->getRequestedWidth()),
            float(view->getRequestedHeight()) / float(myWorkArea->getRequestedHeight())};
    // Out of every list first; containers left empty go after that.
    forget(view);
    // The view is out of the dock's lists but stays allocated until deletePending runs, so the
    // lines below can still close and detach it.
    myPending.push_back(view);
    getInterface().postMessage(
        new DOCK_InternalAction(getAddress(), DOCK_InternalAction::DELETE_CLOSED_CHILDREN),
        getAddress());
    if (view->isOpen())
        view->close();
    if (view->isDocked())
        view->setDockingArea(nullptr);
    if (auto *parent = dynamic_cast<UI_Container *>(view->getParent()))
        detachFromContainer(parent, view, false);
}

void
DOCK_Dock::deletePending()
{
    // The list is swapped out first: a view queued while these are being deleted goes into the
    // fresh myPending and does not disturb this loop.
    std::vector<DOCK_Child *> pending;
    pending.swap(myPending);
    while (!pending.empty())
    {
        DOCK_Child *view = pending.back();
        pending.pop_back();
        // Takes back the interest that findOrCreateChild added when it made the view.
        view->removeInterest(this);
        delete view;
    }
}

void
DOCK_Dock::closeAllChildren()
{
    holdLayout();
    // The loop ends because removeChild erases the view through forget(). The last entry is looked
    // up afresh each time, as no iterator may be kept across the erase. Each entry must pass
    // ownsView, or removeChild would return early and the loop would not advance.
    while (!myViews.empty())
        removeChild(std::prev(myViews.end())->second);
    releaseLayout();
    // Holds can nest: when a caller still holds the layout, the relayout is left to that caller.
    if (!isLayoutHeld())
        relayoutTop();
    // The views are deleted here without waiting for the posted messages. A later call finds the
    // list empty and does nothing.
    deletePending();
}

// ---------------------------------------------------------------------------
// Closing and moving

void
DOCK_Dock::closeChild(const UI_WindowActionTarget &request)
{
    // A null target asks for all views of the dock to be closed.
    if (request.getTarget().isNull())
        closeAllChildren();
    else
    {
        DOCK_Child *view = DOCK_Child::findFromAddress(request.getTarget());
        // The address may lead to a view of another dock, so finding it is not enough; the dock
        // must own it.
        if (!view || !ownsView(view))
        {
            UI_addAbort(UI_Error::CANT_FIND_WINDOW, addressName(request.getTarget()).c_str());
            return;
        }
        removeChild(view);
    }
    if (isOpen())
        relayoutTop();
}

bool
DOCK_Dock::moveChild(UI_WindowActionMove &request)
{
    DOCK_Child *view = DOCK_Child::findFromAddress(request.getTarget());
    if (!view || !ownsView(view))
    {
        UI_addAbort(UI_Error::CANT_FIND_WINDOW, addressName(request.getTarget()).c_str());
        return false;
    }
    // placeChild opens a view that is closed, so an unopened one has to be refused before it gets
    // there.
    if (!view->isOpen())
    {
        UI_addAbort(UI_Error::CANT_MOVE_UNOPENED, nameOr("dock").c_str(),
                    feelName(view, "child").c_str());
        return false;
    }
    return placeChild(request, view);
}

bool
DOCK_Dock::passToWorkArea(UI_WindowActionOpen &request, bool answer, MSG_Message *&reply)
{
    // Cleared first, so the caller reads null when no work area takes the request.
    reply = nullptr;
    // The cast gives null both for a missing work area and for one that is not a DOCK_Container;
    // either way the result is false.
    auto *area = dynamic_cast<DOCK_Container *>(myWorkArea);
    return area && area->handleWindowRequest(request, answer, reply);
}

bool
DOCK_Dock::passToWorkArea(UI_WindowActionMove &request, MSG_Message *&reply)
{
    reply = nullptr;
    // As with opening: false means the work area did not take the move.
    auto *area = dynamic_cast<DOCK_Container *>(myWorkArea);
    return area && area->handleWindowRequest(request, reply);
}
