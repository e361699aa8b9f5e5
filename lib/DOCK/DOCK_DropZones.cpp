/*
 * Turns a point in the inner rectangle into a side code, and a side code into the outline to draw.
 * The sideAt that takes a view only unpacks it and calls the general one, with viewCanDock as the
 * callback. Zones and outlines share one measure of thickness: the width of a vertical view, the
 * height of another.
 */
#include "DOCK_DropZones.h"

#include "DOCK_Child.h"
#include "DOCK_ChildId.h"
#include "DOCK_Side.h"

namespace {

bool
viewCanDock(int side, const void *data)
{
    // data is the view that sideAt passes along with this callback, so the cast must match that
    // call.
    return static_cast<const DOCK_Child *>(data)->canDockOn(side);
}

} // namespace

int
DOCK_DropZones::sideAt(const DOCK_Child &view, int x, int y) const
{
    DOCK_Child &v = const_cast<DOCK_Child &>(view);
    return sideAt(view.getCreatorId().getKind(), view.isVertical(), v.getRequestedWidth(),
                  v.getRequestedHeight(), &viewCanDock, &view, x, y);
}

int
DOCK_DropZones::sideAt(int kind, bool vertical, int w, int h, bool (*canDock)(int, const void *),
                       const void *data, int x, int y) const
{
    const int right = myX + myW - 1, bottom = myY + myH - 1;
    if (x < myX || x > right || y < myY || y > bottom)
        return DOCK_SIDE_NONE;
    // Corner views are placed without asking canDock. Their zones are exactly w by h: with right =
    // 99 and w = 20, the right zone is x from 80 to 99. Where zones overlap, the earlier test
    // wins.
    if (kind == DOCK_ChildId::KIND_CORNER)
    {
        const bool left = x <= myX + w - 1, top = y <= myY + h - 1;
        const bool atRight = x >= right - w + 1, atBottom = y >= bottom - h + 1;
        if (left && top)
            return DOCK_SIDE_TOPLEFT;
        if (atRight && top)
            return DOCK_SIDE_TOPRIGHT;
        if (left && atBottom)
            return DOCK_SIDE_BOTTOMLEFT;
        if (atRight && atBottom)
            return DOCK_SIDE_BOTTOMRIGHT;
        return DOCK_SIDE_NONE;
    }
    struct Zone
    {
        int side;
        bool holds;
    };
    const int t = vertical ? w : h;
    // With myX = 0, right = 99 and t = 20, left holds x from 0 to 20 and right x from 79 to 99.
    const Zone leftZone{DOCK_SIDE_LEFT, x <= myX + t}, rightZone{DOCK_SIDE_RIGHT, x >= right - t};
    const Zone topZone{DOCK_SIDE_TOP, y <= myY + t}, bottomZone{DOCK_SIDE_BOTTOM, y >= bottom - t};
    const Zone verticalOrder[] = {leftZone, rightZone, topZone, bottomZone};
    const Zone otherOrder[] = {topZone, bottomZone, leftZone, rightZone};
    // Near a corner two zones hold the point, and the order decides. A side the view refuses is
    // passed over, so the next zone can still win; a null canDock accepts every side.
    for (const Zone &zone : vertical ? verticalOrder : otherOrder)
        if (zone.holds && (!canDock || canDock(zone.side, data)))
            return zone.side;
    return DOCK_SIDE_NONE;
}

bool
DOCK_DropZones::dropRect(int side, int w, int h, bool vertical, int &x, int &y, int &rw,
                         int &rh) const
{
    const int t = vertical ? w : h;
    switch (side)
    {
    case DOCK_SIDE_TOP: x = myX, y = myY, rw = myW, rh = t; break;
    case DOCK_SIDE_BOTTOM: x = myX, y = myY + myH - t, rw = myW, rh = t; break;
    case DOCK_SIDE_LEFT: x = myX, y = myY, rw = t, rh = myH; break;
    case DOCK_SIDE_RIGHT: x = myX + myW - t, y = myY, rw = t, rh = myH; break;
    case DOCK_SIDE_TOPLEFT: x = myX, y = myY, rw = w, rh = h; break;
    case DOCK_SIDE_TOPRIGHT: x = myX + myW - w, y = myY, rw = w, rh = h; break;
    case DOCK_SIDE_BOTTOMLEFT: x = myX, y = myY + myH - h, rw = w, rh = h; break;
    case DOCK_SIDE_BOTTOMRIGHT: x = myX + myW - w, y = myY + myH - h, rw = w, rh = h; break;
    // The outputs are left untouched here.
    default: return false;
    }
    // A right drop with myX = 0, myW = 100 and t = 20 goes from x = 80, width 20 to x = 82, width
    // 16.
    x += 2;
    y += 2;
    rw -= 4;
    rh -= 4;
    return true;
}
