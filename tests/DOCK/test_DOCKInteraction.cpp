// Drop zones of a dock's inner rectangle and the outline shown for a drop,
// and the rectangle of an edge resize held to the view's minimum size.

#include "DOCK_DropZones.h"
#include "DOCK_EdgeResize.h"
#include "DOCK_Side.h"
#include "DOCK_TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Only the sides in the mask may take the view.
bool
sidesIn(int side, const void *mask)
{
    return (*static_cast<const int *>(mask) & (1 << side)) != 0;
}

TEST(DOCKInteraction, SideUnderThePointer)
{
    // The inner rectangle: x 10..409, y 20..319.
    const DOCK_DropZones zones(10, 20, 400, 300);
    const int all = ~0;
    const int notTopBottom = ~((1 << DOCK_SIDE_TOP) | (1 << DOCK_SIDE_BOTTOM));
    const int notLeftRight = ~((1 << DOCK_SIDE_LEFT) | (1 << DOCK_SIDE_RIGHT));
    struct Case
    {
        const char *what;
        int kind;
        bool vertical;
        int w, h;
        int mask;
        int x, y;
        int side;
    };
    const Case cases[] = {
        {"edge pixel inside", 2, false, 100, 20, all, 10, 20, DOCK_SIDE_TOP},
        {"one left of it", 2, false, 100, 20, all, 9, 150, DOCK_SIDE_NONE},
        {"one above it", 2, false, 100, 20, all, 200, 19, DOCK_SIDE_NONE},
        {"far corner pixel", 2, false, 100, 20, all, 409, 319, DOCK_SIDE_BOTTOM},
        {"one right of it", 2, false, 100, 20, all, 410, 150, DOCK_SIDE_NONE},
        {"one below it", 2, false, 100, 20, all, 200, 320, DOCK_SIDE_NONE},
        {"strip 20 below the top", 2, false, 100, 20, all, 200, 40, DOCK_SIDE_TOP},
        {"strip 21 below the top", 2, false, 100, 20, all, 200, 41, DOCK_SIDE_NONE},
        {"bottom zone", 2, false, 100, 20, all, 200, 299, DOCK_SIDE_BOTTOM},
        {"vertical: left first", 0, true, 20, 100, all, 30, 30, DOCK_SIDE_LEFT},
        {"vertical: one past the left", 0, true, 20, 100, all, 31, 150, DOCK_SIDE_NONE},
        {"vertical: right", 0, true, 20, 100, all, 389, 150, DOCK_SIDE_RIGHT},
        {"not left: falls to top", 0, true, 20, 100, notLeftRight, 20, 30, DOCK_SIDE_TOP},
        {"not top: falls to left", 2, false, 100, 20, notTopBottom, 20, 30, DOCK_SIDE_LEFT},
        {"not top, nothing else", 2, false, 100, 20, notTopBottom, 200, 30, DOCK_SIDE_NONE},
        // Corner zones larger than half the rectangle overlap: top-left,
        // top-right, bottom-left, bottom-right in that order.
        {"corner top-left", 1, false, 250, 200, all, 200, 150, DOCK_SIDE_TOPLEFT},
        {"corner top-right", 1, false, 250, 200, all, 300, 150, DOCK_SIDE_TOPRIGHT},
        {"corner bottom-left", 1, false, 250, 200, all, 200, 250, DOCK_SIDE_BOTTOMLEFT},
        {"corner bottom-right", 1, false, 250, 200, all, 300, 250, DOCK_SIDE_BOTTOMRIGHT},
        {"small corner, middle", 1, false, 50, 50, all, 200, 150, DOCK_SIDE_NONE},
        {"corner, outside", 1, false, 250, 200, all, 9, 20, DOCK_SIDE_NONE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zones.sideAt(c.kind, c.vertical, c.w, c.h, &sidesIn, &c.mask, c.x, c.y), c.side)
            << c.what;
}

TEST(DOCKInteraction, DropOutlines)
{
    const DOCK_DropZones zones(10, 20, 400, 300);
    struct Case
    {
        int side;
        bool vertical;
        std::vector<int> rect;
    };
    const Case cases[] = {
        {DOCK_SIDE_TOP, false, {12, 22, 396, 16}},
        {DOCK_SIDE_BOTTOM, false, {12, 302, 396, 16}},
        {DOCK_SIDE_LEFT, true, {12, 22, 26, 296}},
        {DOCK_SIDE_RIGHT, true, {382, 22, 26, 296}},
        {DOCK_SIDE_TOPLEFT, false, {12, 22, 26, 16}},
        {DOCK_SIDE_BOTTOMRIGHT, false, {382, 302, 26, 16}},
    };
    for (const Case &c : cases)
    {
        std::vector<int> got(4);
        ASSERT_TRUE(zones.dropRect(c.side, 30, 20, c.vertical, got[0], got[1], got[2], got[3]));
        EXPECT_EQ(got, c.rect) << c.side;
    }
    int x, y, w, h;
    EXPECT_FALSE(zones.dropRect(DOCK_SIDE_NONE, 30, 20, false, x, y, w, h));
}

TEST(DOCKInteraction, EdgeResizeStopsAtTheMinimumSize)
{
    typedef DOCK_EdgeResize E;
    struct Case
    {
        int edges;
        int dx, dy;
        std::vector<int> rect;
    };
    // From (100, 100) 200 x 150 with a minimum of 50 x 40.
    const Case cases[] = {
        {E::LEFT, 300, 0, {250, 100, 50, 150}},   // the right edge stays at 300
        {E::LEFT, -30, 0, {70, 100, 230, 150}},
        {E::RIGHT, -500, 0, {100, 100, 50, 150}},
        {E::TOP, 0, 500, {100, 210, 200, 40}},
        {E::BOTTOM | E::RIGHT, 10, 5, {100, 100, 210, 155}},
        {E::TOP | E::LEFT, 20, 30, {120, 130, 180, 120}},
    };
    for (const Case &c : cases)
    {
        E track(c.edges, 100, 100, 200, 150);
        track.move(c.dx, c.dy, 50, 40);
        EXPECT_EQ((std::vector<int>{track.getX(), track.getY(), track.getWidth(),
                                    track.getHeight()}),
                  c.rect)
            << c.edges << " " << c.dx << " " << c.dy;
    }
}

} // namespace
