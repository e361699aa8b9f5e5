// The worksheet's coordinate arithmetic: rounding and snapping, the new
// underlay's rectangle, moving and resizing underlays, the band's hit
// test, framing and the placement of pasted nodes.

#include "WS_Geometry.h"

#include <gtest/gtest.h>

namespace {

typedef WS_Geometry G;

TEST(WSGeometry, RoundingAndSnapping)
{
    struct Case
    {
        float v;
        int grid;
        int snapped;
    } cases[] = {
        {0, 10, 0},   {4.9f, 10, 0},  {5, 10, 10},   {14.99f, 10, 10}, {-4.9f, 10, 0},
        {-5, 10, 0},  {-5.1f, 10, -10}, {23, 7, 21}, {3, 0, 3},        {187, 200, 200},
    };
    for (const Case &c : cases)
        EXPECT_EQ(G::snap(c.v, c.grid), c.snapped) << c.v << " on " << c.grid;
    EXPECT_EQ(G::round(-0.5f), 0);
    EXPECT_EQ(G::round(-0.51f), -1);
    EXPECT_EQ(G::round(2.5f), 3);
    // In node units the step is grid / node size.
    EXPECT_FLOAT_EQ(G::snapUnits(1.06f, 10, 80), 1.0f);
    EXPECT_FLOAT_EQ(G::snapUnits(1.1f, 10, 80), 1.125f);
    EXPECT_FLOAT_EQ(G::snapUnits(2.0f, 10, 22), 40.0f / 22.0f);
}

TEST(WSGeometry, NewUnderlayRectangle)
{
    // Grids of 10 and nodes of 80 x 22 give a minimum of 90 x 32.
    EXPECT_EQ(G::minimumUnderlaySize(80, 10), 90);
    EXPECT_EQ(G::minimumUnderlaySize(22, 10), 32);
    EXPECT_EQ(G::minimumUnderlaySize(22, 3), 28);
    EXPECT_EQ(G::minimumUnderlaySize(22, 4), 26);
    struct Case
    {
        int sx, sy, cx, cy;
        G::Rect r;
    } cases[] = {
        {100, 50, 100, 50, {100, 50, 90, 32}},   // a click: the minimum at the point
        {100, 50, 300, 150, {100, 50, 201, 101}},
        {100, 50, 60, 50, {11, 50, 90, 32}},     // left: the right edge stays
        {100, 50, 100, 30, {100, 19, 90, 32}},   // up: the bottom edge stays
        {100, 50, -100, -10, {-100, -10, 201, 61}},
    };
    for (const Case &c : cases)
    {
        G::Rect r = G::newUnderlayRect(c.sx, c.sy, c.cx, c.cy, 80, 22, 10, 10);
        EXPECT_EQ(r.x, c.r.x) << c.cx << "," << c.cy;
        EXPECT_EQ(r.y, c.r.y) << c.cx << "," << c.cy;
        EXPECT_EQ(r.width, c.r.width) << c.cx << "," << c.cy;
        EXPECT_EQ(r.height, c.r.height) << c.cx << "," << c.cy;
    }
    // Saved in node units: 1.125 x 32/22.
    G::Rect click = G::newUnderlayRect(80, 44, 80, 44, 80, 22, 10, 10);
    EXPECT_FLOAT_EQ(click.width / 80.0f, 1.125f);
    EXPECT_FLOAT_EQ(click.height / 22.0f, 32.0f / 22.0f);
}

TEST(WSGeometry, UnderlayMoveAndResize)
{
    // An underlay from (80, 44) of 160 x 44: corners (80, 44) and (239, 87).
    const G::Rect start{80, 44, 160, 44};
    struct Case
    {
        int edge;
        int dx, dy;   // pointer travel
        float zoom;
        float x0, y0, x1, y1;
    } cases[] = {
        // The whole underlay follows the pointer, snapped to the grid; at
        // half zoom half the travel moves as far.
        {0, 80, 22, 1, 2, 70.0f / 22, 4, 5},
        {0, 40, 11, 0.5f, 2, 70.0f / 22, 4, 5},
        // The right edge alone.
        {2, 41, 0, 1, 1, 40.0f / 22, 3.5f, 90.0f / 22},
        // The bottom-right corner dragged above and left of the top-left
        // corner: the corners swap.
        {10, -300, -100, 1, -0.75f, -10.0f / 22, 1, 40.0f / 22},
        // The top-left corner.
        {5, 10, -20, 1, 1.125f, 20.0f / 22, 3, 90.0f / 22},
    };
    for (const Case &c : cases)
    {
        G::Point p0, p1;
        G::dragUnderlay(start, c.edge, 500, 500, 500 + c.dx, 500 + c.dy, c.zoom, c.zoom, 80, 22,
                        10, 10, p0, p1);
        EXPECT_FLOAT_EQ(p0.x, c.x0) << c.edge << " " << c.dx;
        EXPECT_FLOAT_EQ(p0.y, c.y0) << c.edge << " " << c.dx;
        EXPECT_FLOAT_EQ(p1.x, c.x1) << c.edge << " " << c.dx;
        EXPECT_FLOAT_EQ(p1.y, c.y1) << c.edge << " " << c.dx;
        EXPECT_LE(p0.x, p1.x);
        EXPECT_LE(p0.y, p1.y);
    }
}

TEST(WSGeometry, BandHitsOverlappingRectangles)
{
    const G::Rect tile{100, 100, 80, 22};
    struct Case
    {
        int x0, y0, x1, y1;
        bool hit;
    } cases[] = {
        {0, 0, 99, 99, false},  {0, 0, 100, 100, true},   {179, 121, 300, 300, true},
        {180, 0, 300, 300, false}, {300, 300, 179, 121, true}, {120, 0, 130, 99, false},
        {120, 105, 130, 110, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(G::bandHits(tile, c.x0, c.y0, c.x1, c.y1), c.hit)
            << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
}

TEST(WSGeometry, FitClampsTheZoomAndCentres)
{
    struct Case
    {
        float l, t, r, b;
        float zoomIn, zoom, ox, oy;
    } cases[] = {
        // One small tile: the zoom stays, the tile is centred.
        {100, 100, 180, 122, 1, 1, 140 - 320, 111 - 240},
        {100, 100, 180, 122, 0.5f, 0.5f, 70 - 320, 56 - 240},
        // Twice as wide as the view.
        {0, 0, 1280, 100, 1, 0.5f, 320 - 320, 25 - 240},
        // A huge box never zooms below 0.25.
        {0, 0, 100000, 100000, 1, 0.25f, 12500 - 320, 12500 - 240},
    };
    for (const Case &c : cases)
    {
        float zoom = c.zoomIn, ox = 0, oy = 0;
        G::fitView(c.l, c.t, c.r, c.b, 640, 480, zoom, ox, oy);
        EXPECT_FLOAT_EQ(zoom, c.zoom) << c.r;
        EXPECT_FLOAT_EQ(ox, c.ox) << c.r;
        EXPECT_FLOAT_EQ(oy, c.oy) << c.r;
    }
}

TEST(WSGeometry, PastedNodesLandAtThePointer)
{
    std::vector<G::Point> placed = G::placePasted({{5, 3}, {7, 4}}, {1, 1});
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_FLOAT_EQ(placed[0].x, 1);
    EXPECT_FLOAT_EQ(placed[0].y, 1);
    EXPECT_FLOAT_EQ(placed[1].x, 3);
    EXPECT_FLOAT_EQ(placed[1].y, 2);
    EXPECT_TRUE(G::placePasted({}, {1, 1}).empty());
}

} // namespace
