#ifndef DOCK_DropZones_h
#define DOCK_DropZones_h

class DOCK_Child;

// Where a view dragged over a dock would land: the drop zones of the
// dock's inner rectangle (the rectangle the sides leave) and the outline
// shown for each. All bounds are inclusive; the zones of the docking sides
// are one pixel deeper than the view is thick.
class DOCK_DropZones
{
public:
    // The inner rectangle, in dock coordinates.
    DOCK_DropZones(int x, int y, int width, int height)
        : myX(x), myY(y), myW(width), myH(height) {}

    // The side code under (x, y) for the view (of its kind and size): a
    // corner for a corner view (top-left, top-right, bottom-left,
    // bottom-right first), else the first side whose zone holds the point
    // and on which the view may dock (left, right, top, bottom for a view
    // lying vertically; top, bottom, left, right otherwise); 16 for none
    // and for a point outside.
    int sideAt(const DOCK_Child &view, int x, int y) const;
    // The same for a view of the given kind, thickness and size.
    int sideAt(int kind, bool vertical, int width, int height, bool (*canDock)(int, const void *),
               const void *data, int x, int y) const;
    // The outline of a drop on the side for a dragged rectangle of the
    // size (thickness the height, or the width when the view lies
    // vertically), inset by 2 on every side; false for a side that has no
    // drop.
    bool dropRect(int side, int width, int height, bool vertical, int &x, int &y, int &w,
                  int &h) const;

private:
    int myX, myY, myW, myH;
};

#endif
