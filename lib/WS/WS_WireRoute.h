#ifndef WS_WireRoute_h
#define WS_WireRoute_h

#include "WS_TileGeometry.h"

#include <vector>

// The shapes of what the worksheet draws between tiles: the path of a
// wire from an output to an input (diagonal or right-angled routing, the
// exported-input arrow), the wire's level and dash, the bounds of a wire,
// and the segments of clone and expression links between node rectangles.
// All in canvas pixels.
class WS_WireRoute
{
public:
    typedef WS_TileGeometry::Pixel Pixel;
    typedef WS_TileGeometry::Rect Rect;

    struct Wire
    {
        Pixel from, to;
        // The stub width, the larger of the two tiles' bottom edges.
        int stub = 16;
        int bottom = 0;
        bool straight = false;
        bool backward = false;
        bool overlapping = false;
        bool exported = false;
    };

    // Whether a straight-lines wire runs backward: to.x < from.x when the
    // tiles overlap vertically, else to.x - 2 stub < from.x.
    static bool isBackward(const Pixel &from, const Pixel &to, int stub, bool overlapping);
    // The wire's corner points from its start to its end. An exported
    // input's path starts at its arrowhead's tip.
    static std::vector<Pixel> path(const Wire &w);
    // The wire's rectangle, grown by a pixel on every side.
    static Rect bounds(const Wire &w, int inputW, int inputH);

    // The wire's level: the source's channel count clamped to 1 ... 5 when
    // a project is open, the input has a source and channels are shown;
    // else 4. An unknown count (0 or less) is 4 too.
    static int level(bool projectOpen, bool hasSource, bool showChannels, int channels);
    // Level 1 wires are dashed unless selected or drawn into the pick image.
    static bool dashed(int level, bool selected, bool pick);

    enum SegmentType
    {
        DOWN = 0,
        UP = 1,
        AROUND = 2
    };
    struct Segment
    {
        Pixel from, to;
        int type;
    };
    // The segment from rectangle a to rectangle b with gap g, attached at
    // num / den of each width (integer arithmetic, rounded down).
    static Segment linkSegment(const Rect &a, const Rect &b, int gap, int num, int den);
    // The corner points of a segment drawn with size n.
    static std::vector<Pixel> segmentPath(const Segment &s, int n, bool straight);
    // The segments of a clone link: its members' rectangles left to right,
    // one segment between neighbours (gap = stub width, at two thirds).
    static std::vector<Segment> cloneSegments(std::vector<Rect> members, int stub);
    // A clone link's box: for one member an inputW x inputH box below the
    // tile at two thirds of its width; for several their bounding box.
    static Rect cloneBox(const std::vector<Rect> &members, int inputW, int inputH);
};

#endif
