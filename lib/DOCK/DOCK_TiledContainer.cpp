/*
 * Keeps a row or column of dock views and the split bars between them in step with a percentage
 * layout, and nests further containers for the other direction. Changes to the child list go
 * through DOCK_TiledChildren or splitInsert, which alter children and shares together, then check
 * the match and drop the shares saved by a maximize. A flag decides whether child queries show the
 * bars; RawChildren sets it while base class code has to see them. The tree of containers is
 * walked recursively to write the tiling as text, to find views under the pointer and to add up
 * minimum sizes. Drags are turned into a zone of the target view, and a drop posts a swap or move
 * message.
 */
#include "DOCK_TiledContainer.h"

#include "DOCK_ActionSwap.h"
#include "DOCK_Child.h"
#include "DOCK_ChildBar.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_DNDDrawMove.h"
#include "DOCK_Dock.h"
#include "DOCK_InternalActionXY.h"
#include "DOCK_LayoutWriter.h"
#include "LO_PickBox.h"
#include "DOCK_TiledChildren.h"
#include "DOCK_TiledSplit.h"
#include "OS_Printf.h"
#include "RE_Event.h"
#include "RE_Rect.h"
#include "UI_LayoutPercentHorizontal.h"
#include "UI_LayoutPercentVertical.h"
#include "UI_WindowAction.h"
#include "UI_WindowActionMove.h"
#include "UI_WindowActionTarget.h"
#include "UT_Assert.h"
#include "UT_CharString.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The bar a split puts between the two views.
constexpr int SPLIT_THICKNESS = 8;

UI_LayoutPercent *
tiledLayout(bool vertical)
{
    if (vertical)
        return new UI_LayoutPercentVertical(false, 5, 0, 0, 0, false);
    return new UI_LayoutPercentHorizontal(false, 5, 0, 0, 0, false);
}

// The share a maximize leaves to every other child.
const float theSliver = 0.0001f;

// A size fraction of a request, limited to 0..1: a layout text may carry
// anything, and a share must never become negative.
float
clampFraction(float f)
{
    // The negated test also catches NaN, for which every comparison is false, so NaN becomes 0
    // just as -0.5 does; infinity ends up as 1 below.
    if (!(f >= 0.0f))
        return 0.0f;
    return std::min(f, 1.0f);
}

// Searches the real child list whatever myRawChildren says, so the result counts bars and fits the
// share indices directly. Returns -1 for a feel that is not a direct child.
int
rawIndexOf(const UI_Container &c, const UI_Feel *feel)
{
    const auto &children = c.getChildren();
    auto it = std::find(children.begin(), children.end(), feel);
    return it == children.end() ? -1 : int(it - children.begin());
}

// The position of a feel of the subtree in the container's coordinates.
void
offsetIn(const UI_Feel *feel, const UI_Feel *container, int &x, int &y)
{
    x = y = 0;
    // Sums the offsets of the feel and each ancestor below the container. The container's own
    // position is left out; if it is not an ancestor, the sum runs up to the root.
    for (const UI_Feel *f = feel; f && f != container; f = f->getParent())
    {
        x += f->getRequestedX();
        y += f->getRequestedY();
    }
}

// Drags are accepted only for children this dock owns and whose creator is of the view kind. Null
// arguments give false, so callers can pass the result of a failed lookup.
bool
sameDockView(const DOCK_Child *view, const DOCK_Dock *dock)
{
    return view && dock && dock->ownsView(view)
           && view->getCreatorId().getKind() == DOCK_ChildId::KIND_VIEW;
}

} // namespace

// The two messages handled here themselves; handleMessage gives the others to DOCK_Container.
const MSG_Handlers<DOCK_TiledContainer> DOCK_TiledContainer::theHandlers = {
    MSG_Handlers<DOCK_TiledContainer>::on<&DOCK_TiledContainer::onMaximize>(
        UI_WindowAction::getTable(), UI_WindowAction::WINDOW_MAXIMIZE),
    MSG_Handlers<DOCK_TiledContainer>::on<&DOCK_TiledContainer::onBeginSplit>(
        DOCK_InternalAction::getTable(), DOCK_InternalAction::BEGIN_SPLIT),
};

DOCK_TiledContainer::DOCK_TiledContainer(DOCK_Dock *dock, bool vertical)
    : DOCK_Container(dock, false, 1, tiledLayout(vertical)), myVertical(vertical)
{
    setStretchHorizontal(true);
    setStretchVertical(true);
}

// The look of the split line is owned by this object, not by the child list, so it has to be
// deleted here.
DOCK_TiledContainer::~DOCK_TiledContainer()
{
    delete myOutlineLook;
    myOutlineLook = nullptr;
}

// Null when the installed layout is not a percentage one. Code that reads or sets shares tests for
// this first.
UI_LayoutPercent *
DOCK_TiledContainer::getPercentLayout() const
{
    return dynamic_cast<UI_LayoutPercent *>(getLayout());
}

// A bar runs across the direction of its container, hence the negated flag: a row, with myVertical
// false, passes true.
SI_Split *
DOCK_TiledContainer::makeSplit()
{
    return new DOCK_TiledSplit(!myVertical);
}

// Called after each change of the list or the shares. It only asserts and repairs nothing, so a
// new code path must keep children and shares aligned itself.
void
DOCK_TiledContainer::checkShares() const
{
    UT_ASSERT_MSG(DOCK_TiledChildren::sharesMatch(*this, getPercentLayout()),
                  "one share per raw child, -1 for every split");
}

// ---------------------------------------------------------------------------
// The child list

bool
DOCK_TiledContainer::addChild(UI_Feel *feel)
{
    SI_Split *split = nullptr;
    // layout() returns at once while an update is open, so no layout pass of this container sees
    // the new child before its share has been fitted.
    beginUpdate();
    const bool ok = DOCK_TiledChildren::add(*this, getPercentLayout(), feel, myRawChildren,
                                            [this] { return makeSplit(); }, &split);
    // A bar is reported only when the view joined others. The first view of an empty list, or a
    // child added in raw mode, needs no fitting.
    if (split)
    {
        split->raiseWindow();
        fitAddedShare(feel);
    }
    endUpdate();
    checkShares();
    // Saved shares are stored by view position, so after a change of the list a restore would give
    // them to the wrong views.
    dropSavedShares();
    return ok;
}

bool
DOCK_TiledContainer::insertChild(int index, UI_Feel *feel)
{
    beginUpdate();
    const bool ok = DOCK_TiledChildren::insert(*this, getPercentLayout(), index, feel,
                                               myRawChildren, [this] { return makeSplit(); });
    endUpdate();
    checkShares();
    dropSavedShares();
    return ok;
}

bool
DOCK_TiledContainer::removeChild(UI_Feel *feel)
{
    const bool ok = DOCK_TiledChildren::remove(*this, getPercentLayout(), feel, myRawChildren);
    checkShares();
    dropSavedShares();
    return ok;
}

// The new child takes over the position and share of the old one, as nothing here touches the
// layout. The saved shares go all the same, which ends a maximized state.
bool
DOCK_TiledContainer::replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry)
{
    dropSavedShares();
    return DOCK_Container::replaceChild(oldFeel, newFeel, keepGeometry);
}

bool
DOCK_TiledContainer::hasChild(const UI_Feel *feel) const
{
    return DOCK_TiledChildren::hasShown(*this, feel, myRawChildren);
}

// With the bars hidden, index i is raw child 2 * i: in view, bar, view, index 1 gives the second
// view. Inside a RawChildren scope the same call counts the bars, so loops must not mix the two
// numberings.
UI_Feel *
DOCK_TiledContainer::getChild(int index) const
{
    return DOCK_TiledChildren::shownChild(*this, index, myRawChildren);
}

bool
DOCK_TiledContainer::findChildIndex(const UI_Feel *feel, int &index) const
{
    return DOCK_TiledChildren::shownIndex(*this, feel, myRawChildren, index);
}

int
DOCK_TiledContainer::getNumChildren() const
{
    return DOCK_TiledChildren::shownTotal(*this, myRawChildren);
}

// Follows child 0 down through nested containers. It does not try later children, so the result is
// null when the first branch holds no view.
DOCK_Child *
DOCK_TiledContainer::firstView() const
{
    UI_Feel *first = getChild(0);
    if (auto *view = dynamic_cast<DOCK_Child *>(first))
        return view;
    if (auto *nested = dynamic_cast<DOCK_TiledContainer *>(first))
        return nested->firstView();
    return nullptr;
}

// ---------------------------------------------------------------------------
// Placing a view beside another

bool
DOCK_TiledContainer::splitInsert(UI_Feel *view, UI_Feel *reference, int side, float fractionX,
                                 float fractionY)
{
    SI_Split *split = makeSplit();
    if (!split)
    {
        // The view is handed over to this method, so it is deleted when there is no bar to place
        // it with.
        delete view;
        return false;
    }
    beginUpdate();
    // A raw index, because both the share calls and the base class insertions below count the
    // bars.
    const int r = rawIndexOf(*this, reference);
    if (!reference || r < 0)
        OSnotReached(__FILE__, __LINE__, "Split child must be a child of container\n");

    UI_LayoutPercent *shares = getPercentLayout();
    const float c = shares ? shares->getShare(r) : 0.0f;
    const bool across = side == 4 || side == 8;
    // The reference's share is divided in two and the total stays the same. With a share of 0.6
    // and a fraction of 0.25 the view gets 0.15 and the reference keeps 0.45; the other views do
    // not change size.
    const float d = c * clampFraction(across ? fractionX : fractionY);
    if (shares)
        shares->setShare(r, c - d);

    bool ok;
    {
        // The container's own list, without the bar handling of addChild.
        RawChildren raw(*this);
        if (side == 2 || side == 8)
        {
            // Both insertions use r + 1, so the bar pushes the view one further: reference at r,
            // bar at r + 1, view at r + 2. Each share is inserted right after its child at the
            // same index, which keeps the two lists parallel.
            ok = DOCK_Container::insertChild(r + 1, view);
            if (ok && shares)
                shares->insertShareAt(r + 1, d);
            ok = ok && DOCK_Container::insertChild(r + 1, split);
            if (ok && shares)
                shares->insertShareAt(r + 1, -1);
        }
        else
        {
            // The mirrored order: the bar goes in at r and the view then at r too, giving view,
            // bar, reference. Views thus stay at even raw positions.
            ok = DOCK_Container::insertChild(r, split);
            if (ok && shares)
                shares->insertShareAt(r, -1);
            ok = ok && DOCK_Container::insertChild(r, view);
            if (ok && shares)
                shares->insertShareAt(r, d);
        }
    }
    // The list owns the bar once it has been inserted. Only a bar that never got in may be deleted
    // here, and only one that did is raised.
    const bool placed = rawIndexOf(*this, split) >= 0;
    if (!placed)
        delete split;
    endUpdate();
    if (placed)
        split->raiseWindow();
    checkShares();
    dropSavedShares();
    return ok;
}

// ---------------------------------------------------------------------------
// Maximize and restore

MSG_Message *
DOCK_TiledContainer::onMaximize(UI_WindowActionTarget *action)
{
    // A target that resolves to no feel can still restore: maximize() looks at the target only
    // when no shares are saved.
    maximize(UI_Feel::castFromAddress(action->getTarget()));
    return nullptr;
}

// Works as a toggle, with mySavedShares as the state: shares saved means restore, none saved means
// save and enlarge. View i has its share at raw index 2 * i, as bars stand between the views and
// keep their -1.
void
DOCK_TiledContainer::maximize(UI_Feel *target)
{
    UI_LayoutPercent *shares = getPercentLayout();
    const int n = getNumChildren();
    if (shares && !mySavedShares.empty())
    {
        for (int i = 0; i < n && i < int(mySavedShares.size()); ++i)
            shares->setShare(2 * i, mySavedShares[size_t(i)]);
        mySavedShares.clear();
    }
    else if (shares && target && hasChild(target))
    {
        for (int i = 0; i < n; ++i)
        {
            // The share is saved before it is overwritten. The target gets what the slivers leave,
            // so the sum stays 1: with three views it receives 0.9998 and the other two 0.0001
            // each.
            mySavedShares.push_back(shares->getShare(2 * i));
            shares->setShare(2 * i, getChild(i) == target ? 1.0f - float(n - 1) * theSliver
                                                          : theSliver);
        }
    }
    checkShares();
    // The parent enlarges or restores this container as its own target, so a deeply nested view
    // can fill the whole tiling. Only the outermost container starts the layout, once all the
    // shares above are set.
    if (auto *parent = dynamic_cast<DOCK_TiledContainer *>(getParent()))
        parent->maximize(this);
    else
    {
        setLayoutValid(false);
        relayoutTop();
    }
}

// Climbs to the outermost tiled container and clears downwards from there. Maximizing changes
// shares on several levels, so forgetting them on one level alone would let a later toggle restore
// one container and enlarge another.
void
DOCK_TiledContainer::dropSavedShares()
{
    DOCK_TiledContainer *top = this;
    while (auto *parent = dynamic_cast<DOCK_TiledContainer *>(top->getParent()))
        top = parent;
    top->dropSavedSharesBelow();
}

void
DOCK_TiledContainer::dropSavedSharesBelow()
{
    mySavedShares.clear();
    for (UI_Feel *child : getChildren())
        if (auto *nested = dynamic_cast<DOCK_TiledContainer *>(child))
            nested->dropSavedSharesBelow();
}

// ---------------------------------------------------------------------------
// Layout

void
DOCK_TiledContainer::layout()
{
    // Layout requests during an open update are ignored, since children and shares may not match
    // yet.
    if (isUpdating())
        return;
    {
        // The base class has to see the bars here, or they would get no place between the views.
        RawChildren raw(*this);
        DOCK_Container::layout();
    }
    for (UI_Feel *child : getChildren())
        if (child)
            child->raiseWindow();
}

// The bars count towards the natural size, so the base class runs with them visible.
void
DOCK_TiledContainer::getNaturalSize(int &width, int &height)
{
    RawChildren raw(*this);
    DOCK_Container::getNaturalSize(width, height);
}

// The bars must be found under the pointer, or they could not be dragged.
UI_Feel *
DOCK_TiledContainer::findFeel(RE_Event &event, int &detail)
{
    RawChildren raw(*this);
    return DOCK_Container::findFeel(event, detail);
}

// ---------------------------------------------------------------------------
// Writing the tiling

bool
DOCK_TiledContainer::writeLayout(int indent, UT_CharString &out)
{
    if (!getDock())
        return true;
    DOCK_Child *previous = nullptr;
    // Starts without a previous view, so the first view is written without a placement and the
    // side and ratio passed here go unused for it.
    return saveTiledLayout(indent, out, 0, previous, 16, -1.0f);
}

// Gives the percentage of the space from the previous view onwards that goes to what follows it.
// With shares 0.5, 0.3 and 0.2, a child after the first view gets 50. After the second, 0.5 is
// left, of which that view keeps 0.3, so the ratio is 40.
float
DOCK_TiledContainer::computeRatio(UI_Feel *child, UI_Feel *previous)
{
    // The ancestor of the previous view that stands beside the child (or
    // beside one of its ancestors) in one container.
    UI_Feel *p = nullptr;
    // Walks up from the previous view and stops at the first ancestor sharing a parent with the
    // child or one of the child's ancestors. The two may lie at different depths of the tree.
    for (UI_Feel *up = previous; up && !p; up = up->getParent())
        for (UI_Feel *c = child; c; c = c->getParent())
            if (c->getParent() && c->getParent() == up->getParent())
            {
                p = up;
                break;
            }
    auto *k = p ? dynamic_cast<DOCK_TiledContainer *>(p->getParent()) : nullptr;
    UI_LayoutPercent *shares = k ? k->getPercentLayout() : nullptr;
    const int j = k ? rawIndexOf(*k, p) : -1;
    if (!shares || j < 0)
        return 0.0f;
    float s = 0.0f;
    for (int i = 0; i < j; ++i)
        if (shares->getShare(i) > 0)
            s += shares->getShare(i);
    // A layout must never carry "inf" or "nan", which no reader takes.
    const float rest = 1.0f - s;
    if (!(rest > 0.0f))
        return 0.0f;
    const float ratio = (1.0f - shares->getShare(j) / rest) * 100.0f;
    return std::isfinite(ratio) ? ratio : 0.0f;
}

bool
DOCK_TiledContainer::writeChild(UI_Feel *child, int indent, UT_CharString &out, int mode,
                                DOCK_Child *&previous, int side, float ratio)
{
    if (auto *nested = dynamic_cast<DOCK_TiledContainer *>(child))
        return nested->saveTiledLayout(indent, out, mode, previous, side, ratio);
    auto *view = dynamic_cast<DOCK_Child *>(child);
    // Mode 2 asks for all but the first view, and a plain view is its own first view, so nothing
    // is written. Children that are no views or have no creator are passed over too, without
    // failing the whole layout.
    if (!view || (mode != 0 && mode != 1) || !view->getCreator())
        return true;
    UT_CharString name, previousName;
    if (!view->getName(name) || !DOCK_LayoutWriter::head(out, indent, view))
        return true;
    // The placement is written only with a previous view that has a name and a side that has one.
    // A ratio of 40 ends it with ", 40 )".
    const char *sideName = nullptr;
    if (previous && previous->getName(previousName) && UI_WindowAction::sideName(side, sideName)
        && sideName)
    {
        char number[64];
        std::snprintf(number, sizeof number, ", %g )", double(ratio));
        out.append("( ");
        out.append(sideName);
        out.append(" of ");
        DOCK_LayoutWriter::word(out, previousName.buffer());
        out.append(number);
    }
    if (!DOCK_LayoutWriter::block(out, indent, view, 0))
        return false;
    // Moves on only after the view was written in full. A skipped view leaves it alone, so the
    // next one is placed beside a view that is in the text.
    previous = view;
    return true;
}

// Writes breadth before depth, as a placement can only refer to a view already written. For a row
// of A and a column of B over C, the first pass writes A and then B to the right of A; the second
// pass writes C below B.
bool
DOCK_TiledContainer::saveTiledLayout(int indent, UT_CharString &out, int mode,
                                     DOCK_Child *&previous, int side, float ratio)
{
    const int n = getNumChildren();
    // The side on which a later child stands: below in a column, to the right in a row, in the
    // side codes of splitInsert.
    const int along = myVertical ? 2 : 8;
    switch (mode)
    {
    case 0:
        if (n == 1)
            return writeChild(getChild(0), indent, out, 0, previous, side, ratio);
        {
            DOCK_Child *prev = previous;
            for (int i = 0; i < n; ++i)
            {
                // The first child takes the side and ratio from the caller, which place this whole
                // container; later ones are placed beside the view written just before.
                int s = side;
                float r = ratio;
                if (i > 0)
                {
                    s = prev ? along : 16;
                    r = prev ? computeRatio(getChild(i), prev) : -1.0f;
                }
                if (!writeChild(getChild(i), indent, out, 1, prev, s, r))
                    return false;
            }
            previous = prev;
            for (int i = 0; i < n; ++i)
            {
                // The second pass descends into the children. Each gets its own empty previous
                // view, as mode 2 starts from the first view of that child.
                DOCK_Child *none = nullptr;
                if (!writeChild(getChild(i), indent, out, 2, none, 16, -1.0f))
                    return false;
            }
        }
        return true;
    case 1:
        return writeChild(getChild(0), indent, out, 1, previous, side, ratio);
    case 2:
    {
        if (n == 0)
            return true;
        // That view is already in the text, so the remaining children are chained from it. Writing
        // one in mode 0 updates the variable, and the next child is placed beside the view it then
        // names.
        DOCK_Child *first = firstView();
        if (first)
            for (int i = 1; i < n; ++i)
                if (!writeChild(getChild(i), indent, out, 0, first, along,
                                computeRatio(getChild(i), first)))
                    return false;
        DOCK_Child *none = nullptr;
        // What is left of child 0 comes last, after the siblings have taken their space from its
        // first view.
        return writeChild(getChild(0), indent, out, 2, none, 16, -1.0f);
    }
    default:
        OSnotReached(__FILE__, __LINE__, "saveTiledLayout: Don't understand which %d\n", mode);
    }
}

// ---------------------------------------------------------------------------
// Dragging views over the tiling

DOCK_Child *
DOCK_TiledContainer::viewAt(int x, int y) const
{
    const int n = getNumChildren();
    for (int i = 0; i < n; ++i)
    {
        UI_Feel *child = getChild(i);
        if (!child)
            continue;
        const int cx = child->getRequestedX(), cy = child->getRequestedY();
        // The right and bottom edges are exclusive, so adjoining children never both match. A
        // point on a bar matches no shown child and gives null.
        if (x < cx || y < cy || x >= cx + child->getRequestedWidth()
            || y >= cy + child->getRequestedHeight())
            continue;
        if (auto *nested = dynamic_cast<DOCK_TiledContainer *>(child))
            return nested->viewAt(x - cx, y - cy);
        return dynamic_cast<DOCK_Child *>(child);
    }
    return nullptr;
}

void
DOCK_TiledContainer::minimumOf(DOCK_Child &view, int &width, int &height)
{
    // What the view holds at its smallest (a dock's docking containers and
    // work area, or another feel's natural size), with its title bar.
    width = height = 0;
    UI_Feel *contents = view.getChild();
    if (auto *dock = dynamic_cast<DOCK_Dock *>(contents))
    {
        dock->getMinimumSize(width, height);
        // The side strips keep the sizes they have: the dock needs them
        // besides its work area's smallest size.
        UI_Feel *area = dock->getWorkArea();
        if (area && area->getRequestedWidth() > 0 && area->getRequestedHeight() > 0)
        {
            int aw = 0, ah = 0;
            area->getNaturalSize(aw, ah);
            // Whatever the dock has around its work area is added to the area's natural size. A
            // dock 400 wide with an area of 300 that needs 50 comes to 150, unless the dock's own
            // minimum is larger.
            width = std::max(width, dock->getRequestedWidth() - area->getRequestedWidth() + aw);
            height =
                std::max(height, dock->getRequestedHeight() - area->getRequestedHeight() + ah);
        }
    }
    else if (contents)
        contents->getNaturalSize(width, height);
    if (DOCK_ChildBar *bar = view.getChildBar())
    {
        int bw = 0, bh = 0;
        bar->getNaturalSize(bw, bh);
        // The title bar adds to the height of a vertical view and to the width of any other.
        if (view.isVertical())
            height += bh;
        else
            width += bw;
    }
}

// Nested containers answer for themselves and their result counts like that of a view. In a row,
// views of 100 by 50 and 120 by 80 with one bar need 100 + 8 + 120 = 228 by 80.
void
DOCK_TiledContainer::getMinimumTiling(int &width, int &height)
{
    width = height = 0;
    RawChildren raw(*this);
    for (UI_Feel *child : getChildren())
    {
        int w = 0, h = 0;
        if (auto *nested = dynamic_cast<DOCK_TiledContainer *>(child))
            nested->getMinimumTiling(w, h);
        else if (auto *view = dynamic_cast<DOCK_Child *>(child))
            minimumOf(*view, w, h);
        else if (child)
            w = h = SPLIT_THICKNESS;
        else
            continue;
        if (myVertical)
        {
            width = std::max(width, w);
            height += h;
        }
        else
        {
            width += w;
            height = std::max(height, h);
        }
    }
}

// The checks run from cheap to costly: find the target, choose a zone from the pointer, adjust it
// for neighbours, then test the minimum sizes. The rectangle is the whole target at first and is
// halved only for a zone that survives.
int
DOCK_TiledContainer::dropZone(DOCK_Child *dragged, int x, int y, DOCK_Child *&target,
                              RE_Rect &rect)
{
    target = viewAt(x, y);
    if (!target || !sameDockView(target, getDock()))
        return ZONE_NONE;
    int tx = 0, ty = 0;
    offsetIn(target, this, tx, ty);
    const int w = target->getRequestedWidth(), h = target->getRequestedHeight();
    rect = RE_Rect{ tx, ty, w, h };
    if (target == dragged)
        return ZONE_SELF;
    // Splits and swaps are offered only for direct children; a view in a nested container gives no
    // zone here.
    if (target->getParent() != this)
        return ZONE_NONE;
    const int px = x - tx, py = y - ty;
    int zone;
    // Bands of 30 along the edges split, the middle swaps. Left and right are tested first, so a
    // corner belongs to them, and in a target narrower than 60 the left band wins where the two
    // overlap.
    if (px >= 0 && px <= 30)
        zone = ZONE_LEFT;
    else if (px >= w - 30 && px <= w)
        zone = ZONE_RIGHT;
    else if (py >= 0 && py <= 30)
        zone = ZONE_TOP;
    else if (py >= h - 30 && py <= h)
        zone = ZONE_BOTTOM;
    else
        zone = ZONE_SWAP;

    int d = 0, t = 0;
    if (dragged && findChildIndex(dragged, d) && findChildIndex(target, t))
    {
        const bool alongRow = !myVertical && (zone == ZONE_LEFT || zone == ZONE_RIGHT);
        const bool alongColumn = myVertical && (zone == ZONE_TOP || zone == ZONE_BOTTOM);
        if (alongRow || alongColumn)
        {
            const bool before = zone == ZONE_LEFT || zone == ZONE_TOP;
            // Between neighbours a drop may change nothing or amount to a swap. In a row A, B,
            // dragging A to the left edge of B leaves the order as it is and gives no zone;
            // dragging it to the right edge of B exchanges the two.
            if (before ? d + 1 == t : t + 1 == d)
                zone = ZONE_NONE;
            else if (before ? t + 1 == d : d + 1 == t)
                zone = ZONE_SWAP;
        }
    }
    // A split that would leave either view below its minimum size is
    // refused: the drop is not offered there.
    if (zone >= ZONE_TOP && zone <= ZONE_RIGHT && dragged)
    {
        const bool across = zone == ZONE_LEFT || zone == ZONE_RIGHT;
        // Each half is what remains after the bar: a target 208 wide gives 100 to each view. Only
        // the split direction is tested, against the larger of the two minimums.
        const int half = ((across ? w : h) - SPLIT_THICKNESS) / 2;
        int tw = 0, th = 0, dw = 0, dh = 0;
        minimumOf(*target, tw, th);
        minimumOf(*dragged, dw, dh);
        if (half < (across ? std::max(tw, dw) : std::max(th, dh)))
            zone = ZONE_NONE;
    }
    switch (zone)
    {
    case ZONE_LEFT: rect.width = w / 2; break;
    // The second half takes the odd pixel: with a width of 101 the left zone covers 50, and the
    // right one starts at 50 and covers 51.
    case ZONE_RIGHT: rect.x += w - w / 2; rect.width = w - w / 2; break;
    case ZONE_TOP: rect.height = h / 2; break;
    case ZONE_BOTTOM: rect.y += h - h / 2; rect.height = h - h / 2; break;
    default: break;
    }
    return zone;
}

// The result -1 is kept apart from ZONE_NONE: dropped() passes a foreign drag to the base class,
// but ignores a view of this dock that was released where no drop is offered.
int
DOCK_TiledContainer::zoneOfDrag(const MSG_Address &data, RE_Event &event, DOCK_Child *&dragged,
                                DOCK_Child *&target, RE_Rect &rect)
{
    dragged = DOCK_Child::findFromAddress(data);
    if (!sameDockView(dragged, getDock()))
        return -1;
    int x = event.getX(), y = event.getY();
    toLocal(x, y);
    return dropZone(dragged, x, y, target, rect);
}

UI_Feel *
DOCK_TiledContainer::dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline)
{
    DOCK_Child *dragged = nullptr, *target = nullptr;
    RE_Rect rect;
    if (zoneOfDrag(data, event, dragged, target, rect) <= ZONE_NONE)
        return DOCK_Container::dragOver(data, event, outline);
    if (auto *move = dynamic_cast<DOCK_DNDDrawMove *>(outline))
    {
        int wx = rect.x, wy = rect.y;
        toWindow(wx, wy);
        // The outline is drawn 8 inside the drop rectangle on every side; a rectangle smaller than
        // 16 gives a size of 0 instead of a negative one.
        move->setRect(wx + 8, wy + 8, std::max(0, rect.width - 16),
                      std::max(0, rect.height - 16));
    }
    return this;
}

void
DOCK_TiledContainer::dropped(const MSG_Address &data, RE_Event &event)
{
    DOCK_Child *dragged = nullptr, *target = nullptr;
    RE_Rect rect;
    const int zone = zoneOfDrag(data, event, dragged, target, rect);
    if (zone < 0)
    {
        DOCK_Container::dropped(data, event);
        return;
    }
    if (zone == ZONE_SWAP)
    {
        // The tiling is not changed here. The request is posted as a message, as the move below
        // is.
        getInterface().postMessage(new DOCK_ActionSwap(getAddress(), DOCK_Action::CHILD_SWAP,
                                                       dragged->getAddress(),
                                                       target->getAddress()),
                                   getAddress());
        return;
    }
    // What remains outside this range is no zone or the dragged view itself, and both leave the
    // tiling alone.
    if (zone < ZONE_TOP || zone > ZONE_RIGHT)
        return;
    // Indexed by zone - ZONE_TOP, so the order must follow the Zone values from ZONE_TOP to
    // ZONE_RIGHT.
    static const UI_WindowAction::Side sides[] = { UI_WindowAction::TOP, UI_WindowAction::BOTTOM,
                                                   UI_WindowAction::LEFT,
                                                   UI_WindowAction::RIGHT };
    int tx = 0, ty = 0;
    offsetIn(target, this, tx, ty);
    const int w = target->getRequestedWidth(), h = target->getRequestedHeight();
    auto *move = new UI_WindowActionMove(getAddress(), UI_WindowAction::WINDOW_MOVE,
                                         dragged->getAddress());
    move->setRelativeTo(target->getAddress());
    move->setRelativeSide(sides[zone - ZONE_TOP]);
    // Position and size are sent as fractions of the target. For a drop on the right half of a
    // target 101 wide the location is 50 / 100 = 0.5 and the size 51 / 101. The tests keep a width
    // or height of 0 or 1 from dividing by zero.
    move->setLocation(w > 1 ? float(rect.x - tx) / float(w - 1) : 0.0f, true,
                      h > 1 ? float(rect.y - ty) / float(h - 1) : 0.0f, true);
    move->setSize(w > 0 ? float(rect.width) / float(w) : 0.0f, true,
                  h > 0 ? float(rect.height) / float(h) : 0.0f, true);
    getInterface().postMessage(move, getAddress());
}

MSG_Message *
DOCK_TiledContainer::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return DOCK_Container::handleMessage(msg); });
}
