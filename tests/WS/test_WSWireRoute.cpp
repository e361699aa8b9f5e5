// The shapes between tiles: wire paths, levels and dashes, wire bounds,
// and the segments of clone and expression links.

#include "WS_WireRoute.h"

#include <gtest/gtest.h>

namespace {

// Checks the wire and link geometry of WS_WireRoute on plain pixel coordinates, with no window,
// project or fixture. Wires are described by an R::Wire, whose backward flag comes from isBackward
// before path lays out the corner points. Links between tiles work in two stages: linkSegment or
// cloneSegments picks the end points and the type, and segmentPath turns a segment into corners.
// Coordinates are whole pixels with y growing downwards, so the expected values are exact.
typedef WS_WireRoute R;
typedef R::Pixel P;

TEST(WSWireRoute, Paths)
{
    struct Case
    {
        const char *what;
        P from, to;
        bool straight, overlapping, exported;
        // The one overlapping row sets 90 here and its wire passes below that, at 90 + 16 = 106.
        // The backward row without overlap crosses halfway between its ends instead, at (50 + 150)
        // / 2 = 100.
        int bottom;
        // Corners follow from the stub: at 40 apart they are 100 + 16 = 116 and 140 - 16 = 124,
        // while at 28 apart just the end stub is left, at 128 - 16 = 112.
        std::vector<P> path;
    } cases[] = {
        // Diagonal routing with a stub of 16: up to 24 pixels one line, up
        // to 32 two segments, beyond three.
        {"20 apart", {100, 50}, {120, 60}, false, false, false, 0, {{100, 50}, {120, 60}}},
        {"24 apart", {100, 50}, {124, 60}, false, false, false, 0, {{100, 50}, {124, 60}}},
        {"28 apart", {100, 50}, {128, 60}, false, false, false, 0,
         {{100, 50}, {112, 60}, {128, 60}}},
        {"40 apart", {100, 50}, {140, 60}, false, false, false, 0,
         {{100, 50}, {116, 50}, {124, 60}, {140, 60}}},
        {"backward diagonal", {200, 50}, {100, 80}, false, false, false, 0,
         {{200, 50}, {216, 50}, {84, 80}, {100, 80}}},
        // Right-angled routing.
        {"straight level", {100, 50}, {200, 50}, true, false, false, 0, {{100, 50}, {200, 50}}},
        {"straight step", {100, 50}, {200, 90}, true, false, false, 0,
         {{100, 50}, {150, 50}, {150, 90}, {200, 90}}},
        {"straight backward apart", {200, 50}, {100, 150}, true, false, false, 0,
         {{200, 50}, {216, 50}, {216, 100}, {84, 100}, {84, 150}, {100, 150}}},
        {"straight backward overlapping", {200, 50}, {100, 60}, true, true, false, 90,
         {{200, 50}, {216, 50}, {216, 106}, {84, 106}, {84, 60}, {100, 60}}},
        // An exported input starts at its arrowhead's tip.
        {"exported far", {100, 50}, {200, 60}, false, false, true, 0,
         {{108, 50}, {192, 60}, {200, 60}}},
        {"exported near", {100, 50}, {110, 60}, false, false, true, 0, {{100, 50}, {110, 60}}},
    };
    for (const Case &c : cases)
    {
        R::Wire w;
        w.from = c.from;
        w.to = c.to;
        w.straight = c.straight;
        w.overlapping = c.overlapping;
        w.exported = c.exported;
        w.bottom = c.bottom;
        // The stub keeps its default, which the expected corners need to be 16. The flag is
        // computed rather than listed, so a change in isBackward can also fail the path rows.
        w.backward = R::isBackward(c.from, c.to, w.stub, c.overlapping);
        EXPECT_EQ(R::path(w), c.path) << c.what;
    }
    // A wire to a node on the left is never a single line.
    EXPECT_TRUE(R::isBackward(P{200, 0}, P{100, 0}, 16, true));
    // Twenty pixels to the right leave no room for two stubs of 16, so the wire counts as backward
    // unless the nodes overlap.
    EXPECT_TRUE(R::isBackward(P{100, 0}, P{120, 0}, 16, false));
    EXPECT_FALSE(R::isBackward(P{100, 0}, P{120, 0}, 16, true));
}

TEST(WSWireRoute, LevelsDashesAndBounds)
{
    // Single-channel sources are dashed only with channels shown.
    EXPECT_EQ(R::level(true, true, true, 1), 1);
    // Each of these four calls changes one argument of the call above, and any single change is
    // enough to turn level 1 into 4.
    EXPECT_EQ(R::level(true, true, false, 1), 4);
    EXPECT_EQ(R::level(false, true, true, 1), 4);
    EXPECT_EQ(R::level(true, false, true, 1), 4);
    EXPECT_EQ(R::level(true, true, true, 0), 4);
    EXPECT_EQ(R::level(true, true, true, 9), 5);
    EXPECT_TRUE(R::dashed(1, false, false));
    EXPECT_FALSE(R::dashed(1, true, false));
    EXPECT_FALSE(R::dashed(1, false, true));
    EXPECT_FALSE(R::dashed(4, false, false));

    R::Wire w;
    w.from = P{100, 50};
    w.to = P{200, 80};
    // One pixel is added left, above and right, but the box reaches 17 below the lower end: 80 +
    // 17 = 97.
    R::Rect r = R::bounds(w, 16, 8);
    EXPECT_EQ(r.x, 99);
    EXPECT_EQ(r.y, 49);
    EXPECT_EQ(r.x + r.width, 201);
    EXPECT_EQ(r.y + r.height, 97);
    w.straight = w.backward = w.overlapping = true;
    w.from = P{200, 50};
    w.to = P{100, 60};
    w.bottom = 90;
    r = R::bounds(w, 16, 8);
    // The stubs of a backward wire widen the box on both sides: 100 - 16 - 1 = 83 and 200 + 16 + 1
    // = 217.
    EXPECT_EQ(r.x, 83);
    EXPECT_EQ(r.x + r.width, 217);
    EXPECT_EQ(r.y + r.height, 98);
}

TEST(WSWireRoute, LinkSegments)
{
    R::Rect a{0, 0, 90, 40};
    struct Case
    {
        R::Rect b;
        int type;
        P from, to;
    } cases[] = {
        {{300, 100, 90, 40}, R::DOWN, {60, 39}, {360, 100}},
        {{300, -100, 90, 40}, R::UP, {60, 0}, {360, -61}},
        {{300, 10, 90, 40}, R::AROUND, {60, 39}, {360, 49}},
        // Within the gap below counts as side by side.
        {{300, 50, 90, 40}, R::AROUND, {60, 39}, {360, 89}},
    };
    for (const Case &c : cases)
    {
        // The 2 and 3 place the ends at two thirds of the width, 90 * 2 / 3 = 60. A bottom end
        // lies on the tile's last row, 0 + 40 - 1 = 39. In the last row the gap is 50 - 40 = 10,
        // less than 16, hence AROUND.
        R::Segment s = R::linkSegment(a, c.b, 16, 2, 3);
        EXPECT_EQ(s.type, c.type) << c.b.y;
        EXPECT_EQ(s.from, c.from) << c.b.y;
        EXPECT_EQ(s.to, c.to) << c.b.y;
    }
    R::Segment down{{0, 0}, {100, 100}, R::DOWN};
    EXPECT_EQ(R::segmentPath(down, 8, false), (std::vector<P>{{0, 0}, {0, 8}, {100, 92}, {100, 100}}));
    EXPECT_EQ(R::segmentPath(down, 8, true), (std::vector<P>{{0, 0}, {0, 50}, {100, 50}, {100, 100}}));
    R::Segment around{{0, 40}, {100, 60}, R::AROUND};
    // The link dips 8 below the lower of its two ends, 60 + 8 = 68.
    EXPECT_EQ(R::segmentPath(around, 8, true), (std::vector<P>{{0, 40}, {0, 68}, {100, 68}, {100, 60}}));
    // The ends are 10 apart in height, too close for two stubs of 8, so just the one at the far
    // end remains, at 30 + 8 = 38.
    R::Segment upNear{{0, 40}, {100, 30}, R::UP};
    EXPECT_EQ(R::segmentPath(upNear, 8, false), (std::vector<P>{{0, 40}, {100, 38}, {100, 30}}));
}

TEST(WSWireRoute, CloneLinks)
{
    // Two clones far apart: one segment, attached at two thirds of each.
    R::Rect left{0, 0, 90, 40}, right{600, 300, 90, 40}, middle{300, 150, 90, 40};
    // The tiles are passed right first, yet the segment must start at the left one.
    std::vector<R::Segment> s = R::cloneSegments({right, left}, 16);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].from, (P{60, 39}));
    EXPECT_EQ(s[0].to, (P{660, 300}));
    // A third between them: two segments, left to right.
    s = R::cloneSegments({right, left, middle}, 16);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].from.x, 60);
    EXPECT_EQ(s[0].to.x, 360);
    EXPECT_EQ(s[1].from.x, 360);
    EXPECT_EQ(s[1].to.x, 660);

    R::Rect one = R::cloneBox({left}, 16, 8);
    // A single clone gets a box centred on its attachment point, 60 - 8 = 52, and twice 8 wide,
    // starting just under the tile.
    EXPECT_EQ(one.x, 52);
    EXPECT_EQ(one.y, 40);
    EXPECT_EQ(one.width, 16);
    R::Rect all = R::cloneBox({left, right}, 16, 8);
    EXPECT_EQ(all.x, 0);
    // With several clones the box spans all the tiles: 600 + 90 = 690 wide and 300 + 40 = 340
    // high.
    EXPECT_EQ(all.width, 690);
    EXPECT_EQ(all.height, 340);
    EXPECT_EQ(R::cloneBox({}, 16, 8).width, 0);
}

} // namespace
