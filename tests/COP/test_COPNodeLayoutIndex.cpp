// The tile index of the overlap search answers every box as a scan of all
// tiles does: over random worksheets of many kinds, with boxes that touch
// tiles edge to edge, and with odd tiles and boxes.

#include "COP_NodeLayoutIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace {

struct Box
{
    float x, y, w, h;
};

// The touch test on one tile, closed: touching counts.
bool
touch(const Box &t, float x0, float y0, float x1, float y1)
{
    return t.x + t.w >= x0 && t.x <= x1 && t.y + t.h >= y0 && t.y <= y1;
}

const float theInf = std::numeric_limits<float>::infinity();
const float theNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(COPNodeLayoutIndex, AnswersAsAFullScan)
{
    // Positions on a quarter-unit lattice make edge-to-edge touches common.
    auto lattice = [](std::mt19937 &r, int span) {
        return float(int(r() % unsigned(4 * span)) - 2 * span) * 0.25f;
    };
    const struct
    {
        const char *what;
        std::function<Box(std::mt19937 &, int)> tile; // the i-th tile
    } worlds[] = {
        {"unit tiles on a grid two apart",
         [](std::mt19937 &, int i) { return Box{float(i % 30) * 2, float(i / 30) * 2, 1, 1}; }},
        {"tiles of 1 by 1 to 1 by 4 at quarter units",
         [&](std::mt19937 &r, int) { return Box{lattice(r, 20), lattice(r, 20), 1, float(1 + r() % 4)}; }},
        {"mixed sizes, some far larger than the rest",
         [&](std::mt19937 &r, int i) {
             float side = i % 37 == 0 ? 40.0f : float(r() % 8) * 0.5f;
             return Box{lattice(r, 30), lattice(r, 30), side, i % 3 ? side : 0.5f};
         }},
        {"tiles without size",
         [&](std::mt19937 &r, int) { return Box{lattice(r, 10), lattice(r, 10), 0, 0}; }},
        {"negative, infinite and undefined sizes and places among common tiles",
         [&](std::mt19937 &r, int i) {
             const Box odd[] = {{lattice(r, 10), lattice(r, 10), -1, -2},
                                {lattice(r, 10), lattice(r, 10), theInf, 1},
                                {-theInf, lattice(r, 10), 1, 1},
                                {lattice(r, 10), theNaN, 1, 1},
                                {lattice(r, 10), lattice(r, 10), 1, theNaN},
                                {lattice(r, 10), lattice(r, 10), -3, 0.5f}};
             return i % 5 == 0 ? odd[size_t(i / 5) % 6] : Box{lattice(r, 10), lattice(r, 10), 1, 1};
         }},
        {"tiles far out, where cell numbers are clamped",
         [&](std::mt19937 &r, int i) {
             float far = i % 2 ? 3e38f : -3e38f;
             return Box{i % 4 < 2 ? far : lattice(r, 10), i % 3 ? lattice(r, 10) : far, 1, 1};
         }},
    };
    // Built once all tiles are in, or early with the rest added one by one
    // to the built index (as a batch of placements does).
    for (int early : {0, 1, 50})
    for (const auto &world : worlds)
    {
        SCOPED_TRACE(world.what);
        SCOPED_TRACE(early);
        std::mt19937 r(7);
        std::vector<Box> tiles;
        COP_NodeLayoutIndex index;
        for (int i = 0; i < 600; ++i)
        {
            if (early && i == early)
                index.build();
            tiles.push_back(world.tile(r, i));
            index.add(tiles.back().x, tiles.back().y, tiles.back().w, tiles.back().h);
        }
        if (!early)
            index.build();
        EXPECT_TRUE(index.isBuilt());
        ASSERT_EQ(index.size(), tiles.size());
        int hits = 0, misses = 0;
        for (int q = 0; q < 4000; ++q)
        {
            // Boxes the size of a tile and larger, a few of negative or
            // undefined size, some at the far ends or at infinity.
            float w = q % 50 == 0 ? -1.0f : q % 97 == 0 ? theNaN : float(r() % 12) * 0.25f;
            float h = q % 7 == 0 ? 1.0f : float(r() % 12) * 0.25f;
            float x = q % 101 == 0 ? 3e38f : q % 89 == 0 ? -theInf : lattice(r, 32);
            float y = q % 103 == 0 ? -3e38f : q % 83 == 0 ? theInf : lattice(r, 32);
            float x1 = x + w, y1 = y + h;
            bool expected = false;
            for (const Box &t : tiles)
                expected = expected || touch(t, x, y, x1, y1);
            ASSERT_EQ(index.touches(x, y, x1, y1), expected)
                << "box " << x << "," << y << " to " << x1 << "," << y1;
            (expected ? hits : misses) += 1;
        }
        // Both answers are exercised.
        EXPECT_GT(hits, 100);
        EXPECT_GT(misses, 100);
    }
}

TEST(COPNodeLayoutIndex, ClearAndRebuild)
{
    COP_NodeLayoutIndex index;
    EXPECT_FALSE(index.touches(0, 0, 1, 1));
    index.add(0, 0, 1, 1);
    // Before build() every tile is still tested.
    EXPECT_TRUE(index.touches(1, 1, 2, 2));
    index.build();
    EXPECT_TRUE(index.touches(1, 1, 2, 2));
    EXPECT_FALSE(index.touches(1.001f, 0, 2, 1));
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_FALSE(index.touches(0, 0, 1, 1));
    index.add(5, 5, 1, 1);
    index.build();
    EXPECT_FALSE(index.touches(0, 0, 1, 1));
    EXPECT_TRUE(index.touches(4, 4, 5, 5));
}
