/*
 * Holds the views docked on one side of a dock, keeps them in order along that side and answers
 * drags over it. insertView and moveView change the children at once, whereas a drop changes
 * nothing here: it posts a move request to the dock. dragOver and dropped choose the view through
 * the same acceptedView check, so both take and refuse the same drags. Left and right sides run
 * along y, the others along x.
 */
#include "DOCK_DockingBase.h"

#include "DOCK_BusyMark.h"
#include "DOCK_Child.h"
#include "DOCK_DNDDrawMove.h"
#include "DOCK_Dock.h"
#include "OS_Printf.h"
#include "RE_Event.h"
#include "UI_WindowActionMove.h"
#include "UI_WindowActionPlacement.h"

#include <cmath>

DOCK_DockingBase::DOCK_DockingBase(int side, int layer, UI_Feel *contents, UI_Layout *layout,
                                   LO_Look *look)
    : UI_Proxy(contents, layout, look, 0, 0), mySide(side), myLayer(layer)
{
}

DOCK_DockingBase::~DOCK_DockingBase() = default;

bool
DOCK_DockingBase::acceptsView(const DOCK_Child *, int) const
{
    return false;
}

// 16 stands for any side, yet the view is still asked about this container's own side. On side 8,
// requests for 8 and 16 can pass and one for 4 fails; a null view fails too.
bool
DOCK_DockingBase::sideFits(const DOCK_Child *view, int side) const
{
    return view && (side == mySide || side == 16) && view->canDockOn(mySide);
}

bool
DOCK_DockingBase::removeChild(UI_Feel *feel)
{
    if (!UI_Proxy::removeChild(feel))
        return false;
    if (getNumChildren() == 0)
        if (auto *view = dynamic_cast<DOCK_Child *>(feel))
            view->setDockingArea(nullptr);
    return true;
}

void
DOCK_DockingBase::insertView(DOCK_Child *view, const UI_WindowActionPlacement *request)
{
    if (!view)
        return;
    // The area is set before addChild, so code that runs during the add already finds it. The add
    // must in turn come before moveView, which expects the view among the children.
    view->setDockingArea(this);
    addChild(view);
    // The view lays itself out anew in its new place.
    view->setLayoutValid(false);
    if (request)
        moveView(view, *request);
    else
        view->relayoutTop();
}

void
DOCK_DockingBase::moveView(DOCK_Child *view, const UI_WindowActionPlacement &request)
{
    if (!hasChild(view))
    {
        OSnotReached(__FILE__, __LINE__, "dockchild must be a child of this base\n");
    }
    // Busy for the duration: the changes below do not ask the dock for a
    // new layout each; the dock's caller lays out once at the end.
    DOCK_BusyMark busy(this);
    // Without a parent both lengths are 0, so a percent size comes out as 0.
    UI_Feel *parent = getParent();
    const int parentWidth = parent ? parent->getRequestedWidth() : 0;
    const int parentHeight = parent ? parent->getRequestedHeight() : 0;
    if (request.hasSize())
    {
        // A percent value is a factor, not a number up to 100: 0.25 of a parent 800 wide gives
        // 200. Adding 0.5 before floor rounds to the nearest pixel.
        const float w = request.isWidthPercent() ? request.getWidth() * float(parentWidth)
                                                 : request.getWidth();
        const float h = request.isHeightPercent() ? request.getHeight() * float(parentHeight)
                                                  : request.getHeight();
        view->setSize(int(std::floor(w + 0.5f)), int(std::floor(h + 0.5f)));
    }
    // Such a request only resizes; the order and position of the views stay as they are.
    if (!request.hasLocation() || request.hasRelativeTo())
        return;

    // The place along the side decides the view's position among the others.
    const bool across = isLeftOrRight();
    // Unlike the size, a percent place is taken from this container's own length, not from the
    // parent's.
    float along = across ? request.getLocationY() : request.getLocationX();
    if (across ? request.isLocationYPercent() : request.isLocationXPercent())
        along *= float(across ? getRequestedHeight() : getRequestedWidth());
    const int location = int(std::floor(along + 0.5f));
    const int n = getNumChildren();
    // i becomes the index to insert at, the first child whose middle lies beyond the location, or
    // n when there is none; d is the view's present index. The loop runs on after i is found
    // because d may come later.
    int i = n, d = -1;
    for (int k = 0; k < n; ++k)
    {
        UI_Feel *child = getChild(k);
        if (child == view)
            d = k;
        if (!child || i != n)
            continue;
        const int middle = across ? child->getRequestedY() + child->getRequestedHeight() / 2
                                  : child->getRequestedX() + child->getRequestedWidth() / 2;
        if (middle > location)
            i = k;
    }
    // i equal to d or d + 1 means the view already stands there. Otherwise its removal shifts
    // later children down by one, hence i - 1. With three children 20 long (middles 10, 30, 50),
    // moving the first to 40 gives d = 0 and i = 2, so it goes in at 1, between the other two.
    if (d >= 0 && i != d && i != d + 1)
    {
        removeChild(view);
        view->setDockingArea(this);
        insertChild(d < i ? i - 1 : i, view);
    }
    if (across)
        view->setPosition(0, location);
    else
        view->setPosition(location, 0);
}

// acceptsView is virtual and false in this class, so drags go on to UI_Proxy unless a derived
// class accepts the view.
DOCK_Child *
DOCK_DockingBase::acceptedView(const MSG_Address &data) const
{
    DOCK_Child *view = DOCK_Child::findFromAddress(data);
    auto *dock = dynamic_cast<DOCK_Dock *>(getParent());
    if (!view || !dock || !dock->ownsView(view) || !acceptsView(view, mySide))
        return nullptr;
    return view;
}

UI_Feel *
DOCK_DockingBase::dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline)
{
    DOCK_Child *view = acceptedView(data);
    if (!view)
        return UI_Proxy::dragOver(data, event, outline);
    if (auto *move = dynamic_cast<DOCK_DNDDrawMove *>(outline))
    {
        move->follow(event);
        // A view that will turn on this side is shown turned, its grab
        // point where it was.
        if (view->isVertical() != isLeftOrRight())
        {
            // Only width and height change places: an outline of 200 by 30 becomes 30 by 200 at
            // the same x and y.
            int x, y, w, h;
            move->getRect(x, y, w, h);
            move->setRect(x, y, h, w);
        }
    }
    return this;
}

void
DOCK_DockingBase::dropped(const MSG_Address &data, RE_Event &event)
{
    DOCK_Child *view = acceptedView(data);
    if (!view)
    {
        UI_Proxy::dropped(data, event);
        return;
    }
    // The dock moves the view: to this side and layer, at the drop place
    // along the side (x for a row, y for a column).
    int x = event.getX(), y = event.getY();
    toLocal(x, y);
    // The parent can't be null here: acceptedView gives a view only when the parent is a
    // DOCK_Dock.
    UI_Feel *dock = getParent();
    auto *move = new UI_WindowActionMove(dock->getAddress(), UI_WindowAction::WINDOW_MOVE,
                                         view->getAddress());
    move->setDockSide(UI_WindowAction::Side(mySide));
    move->setLayer(unsigned(myLayer));
    // The false flags mark both values as pixels, not fractions.
    move->setLocation(float(x), false, float(y), false);
    getInterface().postMessage(move, getAddress());
}
