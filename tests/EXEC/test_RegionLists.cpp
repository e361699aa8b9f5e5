#include "EXEC_RegionLists.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

typedef std::vector<IM_Region> Regions;

std::string describe(const Regions &list)
{
    std::string s;
    for (const IM_Region &r : list)
        s += "(" + std::to_string(r.getWidth()) + "x" + std::to_string(r.getHeight()) + "+" +
             std::to_string(r.getX()) + "+" + std::to_string(r.getY()) + ")";
    return s.empty() ? "none" : s;
}

// Up to three boxes on a small grid, so that boxes often touch, share rows
// or columns, or lie apart; now and then one without pixels.
Regions randomList(std::mt19937 &rng)
{
    std::uniform_int_distribution<int> count(0, 3), pos(-3, 12), size(1, 6), chance(0, 9);
    Regions list;
    for (int n = count(rng); n > 0; --n)
    {
        const int w = chance(rng) == 0 ? 0 : size(rng);
        const int h = chance(rng) == 0 ? 0 : size(rng);
        list.emplace_back(w, h, pos(rng), pos(rng));
    }
    return list;
}

// The planner's list operations give the very lists of the row sweep, with
// and without merging and with the result in place of either operand:
// the shortcuts for bands that lie apart and for a single box must not
// change a plan.
TEST(EXECRegionLists, GiveTheSweepsLists)
{
    const int operations[] = {IM_Region::INTERSECT, IM_Region::UNION, IM_Region::DIFFERENCE};
    std::mt19937 rng(165);
    for (int round = 0; round < 20000; ++round)
    {
        const Regions a = randomList(rng), b = randomList(rng);
        for (int op : operations)
            for (bool merge : {false, true})
            {
                Regions expected;
                IM_Region::combineLists(op, a, b, expected, merge);
                const std::string what = "op " + std::to_string(op) + " merge " +
                                         std::to_string(merge) + " a " + describe(a) + " b " +
                                         describe(b);

                Regions apart{IM_Region(1, 1, 99, 99)};
                EXEC_RegionLists::combine(op, a, b, apart, merge);
                ASSERT_EQ(apart, expected) << what;

                Regions intoA = a;
                EXEC_RegionLists::combine(op, intoA, b, intoA, merge);
                ASSERT_EQ(intoA, expected) << what << " (into a)";

                Regions intoB = b;
                EXEC_RegionLists::combine(op, a, intoB, intoB, merge);
                ASSERT_EQ(intoB, expected) << what << " (into b)";
            }
    }
}

// Every pair of single boxes on a small grid (apart, touching, overlapping,
// nested, sharing rows or columns), each also against itself: the shortcuts
// for two boxes give the sweep's lists.
TEST(EXECRegionLists, EveryPairOfBoxes)
{
    Regions boxes;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            for (int w = 1; w <= 3; ++w)
                for (int h = 1; h <= 3; ++h)
                    boxes.emplace_back(w, h, x, y);
    for (const IM_Region &a : boxes)
        for (const IM_Region &b : boxes)
            for (int op : {IM_Region::INTERSECT, IM_Region::UNION, IM_Region::DIFFERENCE})
                for (bool merge : {false, true})
                {
                    const Regions la{a}, lb{b};
                    Regions expected, got;
                    IM_Region::combineLists(op, la, lb, expected, merge);
                    EXEC_RegionLists::combine(op, la, lb, got, merge);
                    ASSERT_EQ(got, expected) << "op " << op << " merge " << merge << " "
                                             << describe(la) << " " << describe(lb);
                }
}

// The bands of a frame as a slice asks for them, odd heights included:
// each band against the union of the bands before it and against the
// others one by one.
TEST(EXECRegionLists, BandsOfAFrame)
{
    for (int height : {1, 7, 389, 1556})
        for (int count : {1, 2, 3, 4, 5})
        {
            Regions bands;
            int y = 0;
            for (int i = 0; i < count; ++i)
            {
                const int h = height / count + (i < height % count ? 1 : 0);
                bands.emplace_back(2048, h, 0, y);
                y += h;
            }
            Regions earlier;
            for (const IM_Region &band : bands)
            {
                const Regions one{band};
                for (int op : {IM_Region::INTERSECT, IM_Region::UNION, IM_Region::DIFFERENCE})
                {
                    Regions expected, got;
                    IM_Region::combineLists(op, one, earlier, expected, true);
                    EXEC_RegionLists::combine(op, one, earlier, got, true);
                    EXPECT_EQ(got, expected) << describe(one) << " " << describe(earlier);
                    IM_Region::combineLists(op, earlier, one, expected, true);
                    EXEC_RegionLists::combine(op, earlier, one, got, true);
                    EXPECT_EQ(got, expected) << describe(earlier) << " " << describe(one);
                }
                IM_Region::combineLists(IM_Region::UNION, earlier, one, earlier, true);
            }
        }
}

} // namespace
