#ifndef WS_TileGeometry_h
#define WS_TileGeometry_h

#include "WS_Geometry.h"

#include <vector>

// The arithmetic of a node tile, kept apart from the feel so that the
// canvas, the wires and the navigator agree on it: the tile's rectangle
// from the node's position and size, the output column with its drawn
// boxes, connection points and hit test, the input slots with their wire
// and stub points, the state marks, the bands above and below the body
// and the body colour's rule.
//
// Positions and sizes of nodes are in node units; everything returned is
// in canvas pixels, rounded as floor(v + 0.5).
class WS_TileGeometry
{
public:
    typedef WS_Geometry::Rect Rect;
    struct Pixel
    {
        int x, y;
        bool operator==(const Pixel &o) const { return x == o.x && y == o.y; }
    };
    // A node's place and size in node units.
    struct Place
    {
        float x, y, w, h;
    };

    // The tile: left = round(x NW), top = round(y NH) - 2, width =
    // round(w NW), height = round(h NH) + 10 with the state marks shown,
    // + 4 without.
    static Rect tileRect(const Place &p, int nodeW, int nodeH, bool showStates);
    // The tile less the 2-pixel band strips above and below.
    static Rect body(const Rect &tile);
    // A node's own rectangle, without the band strips: (round(x NW),
    // round(y NH), round(w NW), round(h NH)).
    static Rect nodeRect(const Place &p, int nodeW, int nodeH);
    // The width of the output column: round(zoom x NW x 0.125).
    static int outputColumnWidth(float zoom, int nodeW);

    // The drawn output boxes inside the body interior (the body less its
    // borders): each column - 2 wide, starting column pixels left of the
    // interior's right edge, (interior height - n - 2) / n high, one pixel
    // apart.
    static std::vector<Rect> outputBoxes(const Rect &interior, int column, int count);
    // The connection point of an output: the tile's right edge at the
    // middle of the output's box laid out on the whole tile rectangle.
    static Pixel outputPoint(const Rect &tile, int borderTop, int borderBottom, int count,
                             int index);
    // The output under a point given relative to the tile's corner, -1 for
    // none: right of the tile's width less the right border and the
    // column, and within one box's height.
    static int hitOutput(const Rect &tile, int borderTop, int borderBottom, int borderRight,
                         int column, int count, int x, int y);

    // The number of input slots: the current input count for networks
    // whose inputs are their exported inputs, one more than it for
    // growable input lists, else the declared count.
    static int inputSlots(int inputs, int declared, bool exportedInputs, bool growable);
    // Where the wire of input i of m ends: (x, y + (h / m)(i + 0.5)).
    static Pixel tileInputPoint(const Place &p, int slots, int index, int nodeW, int nodeH);
    // The stub of an unconnected input, left of the tile by one stub (two
    // for an exported input), spread over the tile's height grown by a
    // stub.
    static Pixel stubPoint(const Place &p, int slots, int index, bool exported, int inputW,
                           int inputH, int nodeW, int nodeH);
    // The stub of a connected input: at the source node's right middle,
    // less half a stub.
    static Pixel connectedStubPoint(const Place &source, int inputW, int nodeW, int nodeH);
    // The stub's rectangle: inputW x inputH centred on its point.
    static Rect stubRect(const Pixel &centre, int inputW, int inputH);

    // The two state marks in a strip of height markSize at the bottom of
    // the interior: (interior width - column - 9) / 2 wide, round(markSize
    // x 0.667) high, centred in the strip; the first 3 pixels in from the
    // interior's left, the second 3 pixels right of the first.
    static void stateMarks(const Rect &interior, int column, int markSize, Rect &animated,
                           Rect &clone);

    // Pictures (thumbnail or type icon) show only at zoom 1, within
    // 0.00001.
    static bool showsPicture(float zoom);
    // Where the picture goes: the interior below the name line (font
    // height + 2) and left of the output column less 3 pixels, without the
    // state strip at the bottom (markStrip 0 when the marks are hidden).
    static Rect pictureArea(const Rect &interior, int column, int fontHeight, int markStrip);
    // A picture of that size centred in the area.
    static Rect centred(const Rect &area, int width, int height);

    enum Band
    {
        BAND_NONE,
        BAND_WARNING,
        BAND_ERROR,
        BAND_VIEWED
    };
    // The colours of the bands above and below the body from the highest
    // error severity and whether the node is shown in a viewer.
    static void bands(int severity, bool viewed, Band &upper, Band &lower);

    enum Body
    {
        BODY_NORMAL,
        BODY_SELECTED,
        BODY_EXECUTING,
        BODY_CACHING,
        BODY_PENDING
    };
    // The body colour by the first rule that holds: cooking and executing,
    // cooking and caching, cooking, selected, else normal.
    static Body bodyColor(int cookCount, bool executing, bool caching, bool selected);

    // The output mark: a right-pointing triangle of vertical strokes
    // centred in the box; returns the strokes' x positions with their
    // heights (tops in tops).
    static void outputTriangle(const Rect &box, std::vector<int> &xs, std::vector<int> &tops,
                               std::vector<int> &heights);
};

#endif
