// The arithmetic of node tiles: rectangle, output column, input points,
// state marks, bands and body colour.

#include "WS_TileGeometry.h"

#include <gtest/gtest.h>

namespace {

typedef WS_TileGeometry G;

TEST(WSTileGeometry, TileRectangleAndStateStrip)
{
    G::Place p{1.5f, 2.0f, 1.0f, 1.0f};
    G::Rect on = G::tileRect(p, 80, 40, true);
    G::Rect off = G::tileRect(p, 80, 40, false);
    EXPECT_EQ(on.x, 120);
    EXPECT_EQ(on.y, 78);
    EXPECT_EQ(on.width, 80);
    EXPECT_EQ(on.height, 50);
    // Without the state marks the tile is 6 pixels shorter, same place.
    EXPECT_EQ(on.height - off.height, 6);
    EXPECT_EQ(off.y, on.y);
    G::Rect body = G::body(on);
    EXPECT_EQ(body.y, 80);
    EXPECT_EQ(body.height, 46);
    // Rounding is floor(v + 0.5) on the node units.
    G::Rect r = G::tileRect(G::Place{0.5f / 80, -0.5f / 40, 1, 1}, 80, 40, false);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.y, -2);
    EXPECT_EQ(G::outputColumnWidth(1.0f, 80), 10);
    EXPECT_EQ(G::outputColumnWidth(0.5f, 80), 5);
}

TEST(WSTileGeometry, OutputColumn)
{
    // Three outputs in a 30-pixel interior: boxes of (30 - 3 - 2) / 3 = 8.
    G::Rect interior{10, 20, 80, 30};
    std::vector<G::Rect> boxes = G::outputBoxes(interior, 10, 3);
    ASSERT_EQ(boxes.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(boxes[i].height, 8);
        EXPECT_EQ(boxes[i].width, 8);
        EXPECT_EQ(boxes[i].x, 80);
        EXPECT_EQ(boxes[i].y, 21 + i * 9);
    }
    EXPECT_TRUE(G::outputBoxes(interior, 10, 0).empty());

    // Connection points and hit test lay the boxes out on the whole tile.
    G::Rect tile{100, 50, 80, 50};
    // (50 - 2 - 2 - 2 - 2) / 2 = 21: boxes at 53 and 75.
    EXPECT_EQ(G::outputPoint(tile, 2, 2, 2, 0), (G::Pixel{180, 63}));
    EXPECT_EQ(G::outputPoint(tile, 2, 2, 2, 1), (G::Pixel{180, 85}));
    struct Hit
    {
        int x, y, output;
    } hits[] = {
        {75, 10, 0}, {75, 30, 1}, {69, 10, 0}, {68, 10, -1}, // column starts right of 68
        {75, 2, -1}, {75, 24, -1}, {75, 46, -1}, {80, 10, -1},
    };
    for (const Hit &h : hits)
        EXPECT_EQ(G::hitOutput(tile, 2, 2, 2, 10, 2, h.x, h.y), h.output) << h.x << "," << h.y;
    EXPECT_EQ(G::hitOutput(tile, 2, 2, 2, 10, 0, 75, 10), -1);
}

TEST(WSTileGeometry, OutputTriangle)
{
    std::vector<int> xs, tops, heights;
    // s = min(8, 7) rounded up to even = 8: four strokes from 8 pixels down.
    G::outputTriangle(G::Rect{80, 21, 8, 7}, xs, tops, heights);
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_EQ(xs[0], 80 + (8 - 4) / 2);
    EXPECT_EQ(tops[0], 21 + (7 - 8) / 2);
    EXPECT_EQ(heights[0], 8);
    EXPECT_EQ(heights[3], 2);
    EXPECT_EQ(xs[3], xs[0] + 3);
}

TEST(WSTileGeometry, InputSlotsAndPoints)
{
    EXPECT_EQ(G::inputSlots(2, 5, false, false), 5);
    EXPECT_EQ(G::inputSlots(2, 5, false, true), 3);
    EXPECT_EQ(G::inputSlots(2, 5, true, false), 2);

    G::Place p{2, 1, 1, 1};
    // Two slots on a tile 40 high at y = 40: wires end at 50 and 70.
    EXPECT_EQ(G::tileInputPoint(p, 2, 0, 80, 40), (G::Pixel{160, 50}));
    EXPECT_EQ(G::tileInputPoint(p, 2, 1, 80, 40), (G::Pixel{160, 70}));
    // Stubs 16 x 8: one stub left, twice for an exported input, spread
    // over the height grown by one stub.
    EXPECT_EQ(G::stubPoint(p, 2, 0, false, 16, 8, 80, 40), (G::Pixel{144, 48}));
    EXPECT_EQ(G::stubPoint(p, 2, 1, false, 16, 8, 80, 40), (G::Pixel{144, 72}));
    EXPECT_EQ(G::stubPoint(p, 2, 1, true, 16, 8, 80, 40), (G::Pixel{128, 72}));
    // A connected stub sits at the source's right middle less half a stub.
    EXPECT_EQ(G::connectedStubPoint(G::Place{0, 0, 1, 1}, 16, 80, 40), (G::Pixel{72, 20}));
    G::Rect s = G::stubRect(G::Pixel{144, 48}, 16, 8);
    EXPECT_EQ(s.x, 136);
    EXPECT_EQ(s.y, 44);
}

TEST(WSTileGeometry, StateMarks)
{
    G::Rect animated, clone;
    G::stateMarks(G::Rect{2, 4, 79, 40}, 10, 6, animated, clone);
    EXPECT_EQ(animated.width, 30);
    EXPECT_EQ(animated.height, 4);
    EXPECT_EQ(animated.x, 5);
    EXPECT_EQ(clone.x, 38);
    // Centred in the bottom 6 pixels of the interior.
    EXPECT_EQ(animated.y, 4 + 40 - 6 + 1);
    EXPECT_EQ(clone.y, animated.y);
}

TEST(WSTileGeometry, BandsAndBodyColour)
{
    struct Case
    {
        int severity;
        bool viewed;
        G::Band upper, lower;
    } cases[] = {
        {0, false, G::BAND_NONE, G::BAND_NONE},       {0, true, G::BAND_VIEWED, G::BAND_VIEWED},
        {1, false, G::BAND_WARNING, G::BAND_ERROR},   {2, true, G::BAND_WARNING, G::BAND_VIEWED},
        {3, true, G::BAND_ERROR, G::BAND_VIEWED},     {4, false, G::BAND_ERROR, G::BAND_ERROR},
    };
    for (const Case &c : cases)
    {
        G::Band u, l;
        G::bands(c.severity, c.viewed, u, l);
        EXPECT_EQ(u, c.upper) << c.severity << " " << c.viewed;
        EXPECT_EQ(l, c.lower) << c.severity << " " << c.viewed;
    }
    EXPECT_EQ(G::bodyColor(0, true, true, true), G::BODY_SELECTED);
    EXPECT_EQ(G::bodyColor(0, false, false, false), G::BODY_NORMAL);
    EXPECT_EQ(G::bodyColor(1, true, true, true), G::BODY_EXECUTING);
    EXPECT_EQ(G::bodyColor(1, false, true, true), G::BODY_CACHING);
    EXPECT_EQ(G::bodyColor(2, false, false, true), G::BODY_PENDING);
}

// The picture shows at zoom 1 only, below the name line and left of the
// outputs, above the state strip when there is one.
TEST(WSTileGeometry, PictureOnlyAtZoomOne)
{
    struct Case
    {
        float zoom;
        bool shown;
    } cases[] = {{1.0f, true}, {1.000005f, true}, {0.5f, false}, {2.0f, false}, {0.99f, false}};
    for (const Case &c : cases)
        EXPECT_EQ(G::showsPicture(c.zoom), c.shown) << c.zoom;
    const G::Rect in{12, 4, 76, 44};
    const G::Rect withMarks = G::pictureArea(in, 10, 14, 6);
    EXPECT_EQ(withMarks.x, 12);
    EXPECT_EQ(withMarks.y, 4 + 14 + 2);
    EXPECT_EQ(withMarks.width, 76 - 10 - 3);
    EXPECT_EQ(withMarks.height, 44 - 16 - 6);
    EXPECT_EQ(G::pictureArea(in, 10, 14, 0).height, 44 - 16);
    // A name taller than the interior leaves no room.
    EXPECT_EQ(G::pictureArea(in, 10, 60, 6).height, 0);
    const G::Rect icon = G::centred(withMarks, 16, 10);
    EXPECT_EQ(icon.x, 12 + (63 - 16) / 2);
    EXPECT_EQ(icon.y, 20 + (22 - 10) / 2);
}

} // namespace
