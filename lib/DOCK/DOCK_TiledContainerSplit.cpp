// Splitting a view of a tiled container by dragging its split button: the
// split line follows the pointer inside the view, and the release opens a
// view of the same kind on the near side of the line, showing the same
// contents. Dragged out of the view, the button splits nothing.

#include "DOCK_TiledContainer.h"

#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_InternalActionXY.h"
#include "DOCK_ScreenDraw.h"
#include "LO_PickBox.h"
#include "RE_Event.h"
#include "RE_Rect.h"
#include "RE_Render.h"
#include "SI_Looks.h"
#include "UI_LayoutPercent.h"
#include "UI_WindowActionOpen.h"
#include "UT_CharString.h"

#include <algorithm>
#include <cstdlib>

namespace {

// How far the pointer must move before a release splits.
const int theThreshold = 3;
// The thickness of the split line.
const int theLineWidth = 8;

} // namespace

// Looks the view up afresh from its stored address on each call. One that is no longer a
// DOCK_Child of this container counts as gone, so callers must take null to mean that no split is
// under way.
DOCK_Child *
DOCK_TiledContainer::getSplitView() const
{
    if (mySplitView.isNull())
        return nullptr;
    auto *view = dynamic_cast<DOCK_Child *>(UI_Feel::castFromAddress(mySplitView));
    return view && view->getParent() == this ? view : nullptr;
}

MSG_Message *
DOCK_TiledContainer::onBeginSplit(DOCK_InternalActionXY *action)
{
    // The message names only its sender, so the view to split is found from the button's address.
    // A sender outside this container's own views leaves the message to the base class.
    DOCK_Child *view = DOCK_Child::findFromAddress(action->getSender());
    if (!view || view->getParent() != this)
        return DOCK_Container::handleMessage(action);
    // The press happened in the button, while leftDrag and leftRelease of this container do the
    // rest; the grab brings those events here, and leftRelease gives it back.
    if (getGrabFeel() != this)
        setGrab(true);
    int x = action->getX(), y = action->getY();
    // DOCK_XYButton sends window coordinates. The drag and the release compare the press point
    // with event positions in this container's coordinates, so it is converted once here.
    toLocal(x, y);
    myPressX = x;
    myPressY = y;
    mySplitView = view->getAddress();
    return nullptr;
}

bool
DOCK_TiledContainer::clampToSplitView(const RE_Event &event, int &x, int &y) const
{
    DOCK_Child *view = getSplitView();
    // With no split under way x and y stay untouched, and the false result tells the caller to use
    // the base class handling.
    if (!view)
        return false;
    const int vx = view->getRequestedX(), vy = view->getRequestedY();
    // The last pixel is included: a view at 100 with width 200 gives 100 to 299. The max keeps the
    // upper bound from falling below the lower one for a view without width, which std::clamp does
    // not allow.
    x = std::clamp(event.getX(), vx, vx + std::max(0, view->getRequestedWidth() - 1));
    y = std::clamp(event.getY(), vy, vy + std::max(0, view->getRequestedHeight() - 1));
    return true;
}

void
DOCK_TiledContainer::leftDrag(RE_Event &event)
{
    // Out of the view the split is given up: the split line goes, and the
    // release opens no second view (the view's title moves it).
    if (DOCK_Child *view = getSplitView())
    {
        const int vx = view->getRequestedX(), vy = view->getRequestedY();
        if (event.getX() < vx || event.getY() < vy || event.getX() >= vx + view->getRequestedWidth()
            || event.getY() >= vy + view->getRequestedHeight())
        {
            // The line is erased only if it was really drawn; a pointer that leaves before passing
            // the threshold has nothing to take back.
            if (myOutlineShown)
            {
                myOutlineState = 2;
                redraw(false, false);
            }
            // Forgetting the view makes giving up final: coming back into the view does not resume
            // the split, and later drags go to the base class.
            mySplitView = MSG_Address();
            return;
        }
    }
    int x = 0, y = 0;
    if (!clampToSplitView(event, x, y))
    {
        DOCK_Container::leftDrag(event);
        return;
    }
    const int dx = std::abs(x - myPressX), dy = std::abs(y - myPressY);
    if (dx > theThreshold || dy > theThreshold)
    {
        // The line stands across the larger movement, and a tie gives a horizontal one. A press at
        // (100, 50) dragged to (120, 55) has dx 20 and dy 5, so the line is vertical and its left
        // edge is at 120 - 4 = 116.
        myOutlineVertical = dx > dy;
        myOutlinePos = myOutlineVertical ? x - theLineWidth / 2 : y - theLineWidth / 2;
        myOutlineState = 1;
    }
    else if (myOutlineShown)
        myOutlineState = 2;
    // In state 0 redraw would be the ordinary one of the whole container, so it is called only
    // when there is a line to draw or erase.
    if (myOutlineState != 0)
        redraw(false, false);
}

void
DOCK_TiledContainer::leftRelease(RE_Event &event)
{
    if (getGrabFeel() == this)
        setGrab(false);
    if (myOutlineShown)
    {
        myOutlineState = 2;
        redraw(false, false);
    }
    int x = 0, y = 0;
    // The view and the clamped point must be fetched before mySplitView is cleared, since both
    // come from getSplitView. When split is true, view is therefore not null.
    DOCK_Child *view = getSplitView();
    const bool split = clampToSplitView(event, x, y);
    mySplitView = MSG_Address();
    if (!split || !view->getCreator())
    {
        DOCK_Container::leftRelease(event);
        return;
    }
    const int dx = std::abs(x - myPressX), dy = std::abs(y - myPressY);
    // The same test as in leftDrag: a release near the press point, where no line shows, opens
    // nothing.
    if (dx <= theThreshold && dy <= theThreshold)
        return;

    // A view of the same kind takes the part of the split view on the near
    // side of the line, with the same contents.
    const bool vertical = dx > dy;
    const int line = vertical ? x - theLineWidth / 2 : y - theLineWidth / 2;
    const int start = vertical ? view->getRequestedX() : view->getRequestedY();
    const int length = vertical ? view->getRequestedWidth() : view->getRequestedHeight();
    // The near part as a fraction of the view. For a view at x 100 with width 400 and a release at
    // 300, the line starts at 296 and the fraction is 196 / 400 = 0.49.
    const float across = length > 0 ? float(line - start) / float(length) : 0.0f;
    UT_CharString contents;
    view->saveState(0, contents, 0);

    // The request goes to this container's own address and takes the message path. In a
    // DOCK_TiledWorkArea the internal kind ends in openBeside and gets no answer message.
    UI_WindowActionOpen open(getAddress(), UI_WindowAction::WINDOW_OPEN_INTERNAL);
    open.setWindowType(view->getCreator()->getTag());
    if (!contents.isEmpty())
        open.setLayoutData(contents.buffer());
    open.setRelativeTo(view->getAddress());
    open.setRelativeSide(vertical ? UI_WindowAction::LEFT : UI_WindowAction::TOP);
    // Only the direction across the line is divided; the new view keeps the full extent of the
    // split view in the other one.
    open.setSize(vertical ? across : 1.0f, true, vertical ? 1.0f : across, true);
    open.setLocation(float(x), false, float(y), false);
    getInterface().sendMessage(&open, getAddress());
    setLayoutValidUp(false);
    relayoutTop();
}

// ---------------------------------------------------------------------------
// Drawing the split line over the views, on the screen

void
DOCK_TiledContainer::beginDraw(RE_Render &r, const RE_Rect &area)
{
    // myOutlineState picks the kind of pass: 0 draws the container as usual, 1 draws the split
    // line and 2 erases it. The four drawing methods must agree on it, so it stays set from redraw
    // until endDraw.
    myScreenPass = false;
    if (myOutlineState == 0)
    {
        DOCK_Container::beginDraw(r, area);
        return;
    }
    myScreenPass = DOCK_ScreenDraw::begin(*this, r);
}

void
DOCK_TiledContainer::endDraw(RE_Render &r)
{
    if (myOutlineState == 0)
    {
        DOCK_Container::endDraw(r);
        return;
    }
    // Ends only a pass that beginDraw really began.
    if (myScreenPass)
        r.end();
    myScreenPass = false;
    // The state serves one pass. Left set, it would turn the next ordinary redraw into a split
    // line pass.
    myOutlineState = 0;
}

void
DOCK_TiledContainer::redraw(bool withSubWindows, bool fromParent)
{
    if (myOutlineState == 0)
    {
        DOCK_Container::redraw(withSubWindows, fromParent);
        return;
    }
    // When this returns false the request is dropped at once, so that later redraws are ordinary
    // again.
    if (!DOCK_ScreenDraw::redraw(*this, myScreenPass))
        myOutlineState = 0;
}

void
DOCK_TiledContainer::drawSplitLine(RE_Render &r)
{
    DOCK_Child *view = getSplitView();
    if (!view)
        return;
    // The look is fetched at the first line and kept. A look of its own is made when there is no
    // SI_Looks or its pick box is of another type.
    if (!myOutlineLook)
    {
        SI_Looks *looks = SI_Looks::get();
        myOutlineLook = dynamic_cast<LO_PickBox *>(looks ? looks->getLook(SI_Looks::PICK_BOX)
                                                         : nullptr);
        if (!myOutlineLook)
            myOutlineLook = new LO_PickBox(nullptr, LO_Look::KIND_FILL | LO_Look::KIND_BEVEL
                                                        | LO_Look::KIND_STATE_COLORS);
    }
    myOutlineLook->setState(true, false, true, true, false, true);
    int x = myOutlineVertical ? myOutlinePos : view->getRequestedX();
    int y = myOutlineVertical ? view->getRequestedY() : myOutlinePos;
    const int w = myOutlineVertical ? theLineWidth : view->getRequestedWidth();
    const int h = myOutlineVertical ? view->getRequestedHeight() : theLineWidth;
    // The line's position is in the container's coordinates; converting the origin (0, 0) gives
    // the offset to add for drawing in the window.
    int ox = 0, oy = 0;
    toWindow(ox, oy);
    myOutlineLook->draw(&r, ox + x, oy + y, w, h, nullptr);
}

void
DOCK_TiledContainer::draw(RE_Render &r)
{
    if (myOutlineState == 0)
    {
        DOCK_Container::draw(r);
        return;
    }
    if (!isOpen())
        return;
    if (myOutlineState == 1)
    {
        drawSplitLine(r);
        // Records that a line is on the screen; leftDrag and leftRelease ask for an erase only
        // when this is set.
        myOutlineShown = true;
        return;
    }
    if (myOutlineShown && myOutlineLook)
        myOutlineLook->erasePick(&r);
    myOutlineShown = false;
}

void
DOCK_TiledContainer::fitAddedShare(UI_Feel *added, float former)
{
    // Gives the added view a share that leaves the other views their minimum, then scales the
    // others to fill the rest. With 1000 free, one other view of share 0.5 and minimum 700, and a
    // wanted 0.5, the room is 0.3: the added view gets 0.3 and the other 0.5 * 0.7 / 0.5 = 0.7.
    UI_LayoutPercent *shares = getPercentLayout();
    auto *view = dynamic_cast<DOCK_Child *>(added);
    const int length = myVertical ? getRequestedHeight() : getRequestedWidth();
    if (!shares || !view || length <= 0)
        return;
    RawChildren raw(*this);
    const auto &children = getChildren();
    int free = length, smallest = 0, at = -1;
    float otherShares = 0;
    for (size_t i = 0; i < children.size(); ++i)
    {
        const float share = shares->getShare(int(i));
        if (share < 0)
        {
            // A bar keeps its thickness.
            free -= myVertical ? children[i]->getRequestedHeight()
                               : children[i]->getRequestedWidth();
            continue;
        }
        if (children[i] == added)
        {
            at = int(i);
            continue;
        }
        int w = 0, h = 0;
        if (auto *nested = dynamic_cast<DOCK_TiledContainer *>(children[i]))
            nested->getMinimumTiling(w, h);
        else if (auto *other = dynamic_cast<DOCK_Child *>(children[i]))
            minimumOf(*other, w, h);
        smallest += myVertical ? h : w;
        otherShares += share;
    }
    // Without other shares there is nothing to take room from, and the scaling below would divide
    // by zero.
    if (at < 0 || free <= 0 || otherShares <= 0)
        return;
    int mw = 0, mh = 0;
    minimumOf(*view, mw, mh);
    const int own = myVertical ? mh : mw;
    // The length it had, or else the even share, as far as the others keep
    // their minimum; the view keeps its own.
    const float wanted = shares->getShare(at);
    // The view's own minimum wins over that of the others. It may exceed the free length, giving
    // more than 1, which the limit below cuts off.
    const float room = float(std::max(own, free - smallest)) / float(free);
    float share = std::min(former > 0.0f && former < 1.0f ? former : wanted, room);
    share = std::max(0.0f, std::min(share, 1.0f));
    if (share == wanted)
        return;
    for (size_t i = 0; i < children.size(); ++i)
        if (int(i) != at && shares->getShare(int(i)) >= 0)
            shares->setShare(int(i), shares->getShare(int(i)) * (1.0f - share) / otherShares);
    shares->setShare(at, share);
}
