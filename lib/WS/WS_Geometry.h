#ifndef WS_Geometry_h
#define WS_Geometry_h

#include <vector>

// The arithmetic of the worksheet's coordinates, shared by the canvas and
// the network: rounding, grid snapping, node units, the rectangle of a new
// underlay, the rectangle of an underlay being moved or resized, the hit
// test of the rubber band, the framing of tiles, and the placement of
// pasted nodes.
//
// Canvas coordinates are unzoomed pixels; node units are canvas x divided
// by the node width and canvas y by the node height (the worksheet
// preferences). Pixel values are rounded as floor(v + 0.5).
class WS_Geometry
{
public:
    struct Rect
    {
        int x, y, width, height;
    };
    struct Point
    {
        float x, y;
    };

    // floor(v + 0.5).
    static int round(float v);
    // The nearest multiple of the grid: round(round(v / grid) x grid). A
    // grid below 1 counts as 1.
    static int snap(float v, int grid);
    // The same step in node units: grid / node size.
    static float snapUnits(float units, int grid, int nodeSize);

    // The smallest size of a new underlay along one axis: the node size
    // plus the smallest multiple of the grid that is at least 4.
    static int minimumUnderlaySize(int nodeSize, int grid);
    // The band of a new underlay from the start to the current point
    // (canvas coordinates, both inclusive). A side below its minimum takes
    // the minimum; when the drag went left of (or above) the start, the
    // right (or bottom) edge stays at the start.
    static Rect newUnderlayRect(int startX, int startY, int currentX, int currentY, int nodeW,
                                int nodeH, int gridW, int gridH);

    // The corners (node units, snapped to the grid, ordered) of an underlay
    // whose start rectangle (canvas coordinates) has the edges named by the
    // edge code (1 left, 2 right, 4 top, 8 bottom, sums for the corners;
    // anything else the whole underlay) moved by the pointer's travel
    // (current - start) divided by the zoom, truncated.
    static void dragUnderlay(const Rect &start, int edgeCode, int startX, int startY,
                             int currentX, int currentY, float zoomX, float zoomY, int nodeW,
                             int nodeH, int gridW, int gridH, Point &corner0, Point &corner1);
    // The dragged underlay's rectangle on the canvas from its corners (node
    // units): each corner floor(units x size + 0.5), both corners inside.
    static Rect underlayRect(const Point &corner0, const Point &corner1, int nodeW, int nodeH);

    // Whether a rectangle overlaps the band from (x0, y0) to (x1, y1),
    // given in any order.
    static bool bandHits(const Rect &r, int x0, int y0, int x1, int y1);

    // The view that frames a box (canvas coordinates: left, top, right,
    // bottom) in a visible area: a box larger than the area takes the
    // zoom at which it fits, clamped to 0.25 ... 1, else the zoom stays;
    // the offset puts the box's centre in the middle.
    static void fitView(float left, float top, float right, float bottom, float visibleW,
                        float visibleH, float &zoom, float &offsetX, float &offsetY);

    // The positions of pasted nodes moved together so that their smallest
    // x and smallest y land on the pointer.
    static std::vector<Point> placePasted(const std::vector<Point> &positions,
                                          const Point &pointer);
};

#endif
