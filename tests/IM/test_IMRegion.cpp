/*
 * Checks box arithmetic in two ways: single boxes and small lists against results worked out by
 * hand, and combineLists on random lists against a plain set of pixels. For the random lists,
 * rasterise turns boxes into coordinates and oracle applies the operation pixel by pixel. A set
 * cannot show that a pixel was covered twice, so expectDisjoint and area check that separately.
 * Boxes are written as width, height, x, y, with y growing upwards.
 */
#include "IM_Region.h"
#include "UT_Matrix3.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

// Found by googletest through argument-dependent lookup, so it stays outside the unnamed
// namespace. The order printed is that of the constructor, so a failure message can be pasted back
// as a box.
void
PrintTo(const IM_Region &r, std::ostream *os)
{
    *os << "{" << r.getWidth() << ", " << r.getHeight() << ", " << r.getX() << ", " << r.getY()
        << "}";
}

namespace {

typedef std::vector<IM_Region> Regions;
typedef std::set<std::pair<int, int>> Pixels;

// A box with a zero or negative side adds nothing, because its loop never starts, and overlapping
// boxes collapse into one entry per pixel.
Pixels
rasterise(const Regions &boxes)
{
    Pixels p;
    for (const IM_Region &r : boxes)
        for (int y = r.getY(); y < r.getY() + r.getHeight(); ++y)
            for (int x = r.getX(); x < r.getX() + r.getWidth(); ++x)
                p.insert({x, y});
    return p;
}

// Only pixels covered by A or B are candidates, since no operation here can keep a pixel that
// neither list covers.
Pixels
oracle(int code, const Regions &a, const Regions &b)
{
    Pixels pa = rasterise(a), pb = rasterise(b), out;
    Pixels all = pa;
    all.insert(pb.begin(), pb.end());
    for (const auto &px : all)
    {
        bool inA = pa.count(px) != 0, inB = pb.count(px) != 0;
        // 0 is intersection, 1 exclusive or, 2 union, and anything else A minus B. The callers
        // pass only 0 to 3, so the last branch stands for 3.
        bool keep = code == 0 ? inA && inB : code == 1 ? inA != inB : code == 2 ? inA || inB : inA && !inB;
        if (keep)
            out.insert(px);
    }
    return out;
}

// The boxes of a result are non-empty and pairwise disjoint.
void
expectDisjoint(const Regions &r)
{
    for (size_t i = 0; i < r.size(); ++i)
    {
        EXPECT_GT(r[i].getWidth(), 0);
        EXPECT_GT(r[i].getHeight(), 0);
        for (size_t j = i + 1; j < r.size(); ++j)
            EXPECT_FALSE(r[i].overlaps(r[j])) << i << " and " << j;
    }
}

// Equals the number of covered pixels only if the boxes are disjoint: two 2 x 2 boxes sharing one
// pixel give 8, not 7. A negative side would wrap in size_t, so this is meant for results, not for
// raw random input.
size_t
area(const Regions &r)
{
    size_t n = 0;
    for (const IM_Region &b : r)
        n += size_t(b.getWidth()) * size_t(b.getHeight());
    return n;
}

TEST(IMRegion, SingleBoxOperations)
{
    IM_Region r(10, 10);
    EXPECT_EQ(r, IM_Region(10, 10, 0, 0));
    // The bounds are first and last column, then first and last row, all inclusive: 2 to 5 is 4
    // columns and -1 to 3 is 5 rows.
    r.setBounds(2, 5, -1, 3);
    EXPECT_EQ(r, IM_Region(4, 5, 2, -1));
    EXPECT_EQ(r.getLastX(), 5);
    EXPECT_EQ(r.getTopY(), 3);

    // Union: empty boxes give way, others grow to the bounding box.
    IM_Region u;
    // An empty box gives way even to another empty one, whose position is then taken over.
    u.unionWith(IM_Region(0, 3, 7, 7));
    EXPECT_EQ(u, IM_Region(0, 3, 7, 7));
    u = IM_Region(2, 2, 5, 5);
    u.unionWith(IM_Region(0, 9, 0, 0));
    EXPECT_EQ(u, IM_Region(2, 2, 5, 5));
    // Columns 5 to 6 and column 1 span 1 to 6, rows 5 to 6 and row 9 span 5 to 9, hence 6 x 5 at
    // (1, 5).
    u.unionWith(IM_Region(1, 1, 1, 9));
    EXPECT_EQ(u, IM_Region(6, 5, 1, 5));

    // Intersection.
    IM_Region i(10, 10);
    EXPECT_TRUE(i.intersect(IM_Region(10, 10, 5, 5)));
    EXPECT_EQ(i, IM_Region(5, 5, 5, 5));
    IM_Region e(0, 5, 3, 3);
    // The empty box lies inside the other, yet the result is false and the box is reset to the
    // default one, losing its position.
    EXPECT_FALSE(e.intersect(IM_Region(10, 10)));
    EXPECT_EQ(e, IM_Region());
    IM_Region z;
    EXPECT_FALSE(z.intersect(IM_Region()));

    // Containment and overlap of empty boxes.
    EXPECT_FALSE(IM_Region(10, 10).contains(IM_Region(0, 2, 3, 3)));
    EXPECT_FALSE(IM_Region(0, 10).contains(IM_Region(1, 1)));
    EXPECT_TRUE(IM_Region(10, 10).contains(IM_Region(10, 10)));
    EXPECT_FALSE(IM_Region(10, 10).contains(IM_Region(10, 10, 1, 0)));
    EXPECT_TRUE(IM_Region(10, 10).contains(9, 9));
    EXPECT_FALSE(IM_Region(10, 10).contains(10, 9));
    EXPECT_FALSE(IM_Region(0, 10).contains(0, 0));
    // Columns and rows 0 to 2 share just pixel (2, 2) with the second box. The box in the next
    // check starts at column 3, so it touches the edge without overlapping.
    EXPECT_TRUE(IM_Region(3, 3).overlaps(IM_Region(3, 3, 2, 2)));
    EXPECT_FALSE(IM_Region(3, 3).overlaps(IM_Region(3, 3, 3, 0)));

    // Expansion and shrinking.
    IM_Region x6(6, 4);
    // Shrinking takes 3 columns from both sides: 6 - 6 leaves nothing and resets the box, while 7
    // - 6 leaves column 3 alone.
    x6.expand(-3, 0);
    EXPECT_EQ(x6, IM_Region());
    IM_Region x7(7, 4);
    x7.expand(-3, 0);
    EXPECT_EQ(x7, IM_Region(1, 4, 3, 0));
    IM_Region x4(4, 4, 1, 1);
    // The four amounts are left, right, bottom and top: x goes from 1 to 0 and y from 1 to -2, the
    // width becomes 4 + 1 + 2 and the height 4 + 3 + 4.
    x4.expand(1, 2, 3, 4);
    EXPECT_EQ(x4, IM_Region(7, 11, 0, -2));
    IM_Region empty(0, 4, 1, 1);
    empty.expand(2, 2);
    EXPECT_EQ(empty, IM_Region(0, 4, 1, 1));
}

TEST(IMRegion, BorderParts)
{
    const IM_Region outer(10, 10), inner(4, 4, 3, 3);
    struct Case { int codes; IM_Region want; bool ok; };
    // The low two bits of a code choose the rows and the next two the columns. In each pair 0 is
    // the span of the inner box, 1 is above or left, 2 is below or right, and 3 is the full
    // extent. With the inner box on rows 3 to 6 of 0 to 9, "above" is rows 7 to 9.
    const Case cases[] = {
        {0, IM_Region(4, 4, 3, 3), true},       // inner itself
        {1 | 0 << 2, IM_Region(4, 3, 3, 7), true},  // above
        {2 | 0 << 2, IM_Region(4, 3, 3, 0), true},  // below
        {0 | 1 << 2, IM_Region(3, 4, 0, 3), true},  // left
        {0 | 2 << 2, IM_Region(3, 4, 7, 3), true},  // right
        {1 | 1 << 2, IM_Region(3, 3, 0, 7), true},  // top left corner
        {3 | 3 << 2, IM_Region(10, 10), true},      // everything
    };
    for (const Case &c : cases)
    {
        // The call overwrites the box it is made on, so each case starts from a fresh copy of the
        // outer one.
        IM_Region r = outer;
        EXPECT_EQ(r.getBorderPart(c.codes, inner), c.ok) << c.codes;
        EXPECT_EQ(r, c.want) << c.codes;
    }
    IM_Region flush = outer;
    EXPECT_FALSE(flush.getBorderPart(2, IM_Region(4, 4, 3, 0)));  // nothing below
    flush = outer;
    EXPECT_FALSE(flush.getBorderPart(2 << 2, IM_Region(4, 4, 6, 3)));  // nothing right
}

TEST(IMRegion, Transform)
{
    UT_Matrix3 m;
    IM_Region r(2, 2);
    r.transform(m);
    EXPECT_EQ(r, IM_Region(2, 2));

    // The edges 0 and 2 move to 0.5 and 2.5 and snap outwards to 0 and 3, so the box gains a
    // column.
    m.translate(0.5f, 0.0f);
    r.transform(m);
    EXPECT_EQ(r, IM_Region(3, 2, 0, 0));

    UT_Matrix3 tiny;
    // The right edge lands at about 2.00004. Plain rounding outwards would add a third column, so
    // a shift this small has to be absorbed.
    tiny.translate(0.00004f, 0.0f);
    IM_Region t(2, 2);
    t.transform(tiny);
    EXPECT_EQ(t, IM_Region(2, 2, 0, 0));

    UT_Matrix3 scale;
    scale.scale(2.0f, 0.5f);
    // Edges are scaled, not pixel indices: columns 1 to 4 become 2 to 8, and rows 2 to 6 become 1
    // to 3.
    IM_Region s(3, 4, 1, 2);
    s.transform(scale);
    EXPECT_EQ(s, IM_Region(6, 2, 2, 1));

    // Bounds beyond 214,748 pixels snap without wrapping.
    IM_Region far(2, 2, 300000, -300000);
    far.transform(m);
    EXPECT_EQ(far, IM_Region(3, 2, 300000, -300000));

    IM_Region none;
    none.transform(m);
    EXPECT_EQ(none, IM_Region());
}

TEST(IMRegion, CombineListsExactResults)
{
    const Regions a = {IM_Region(10, 10, 0, 0)}, b = {IM_Region(10, 10, 5, 5)};
    struct Case { int code; Regions want; size_t pixels; };
    // Vectors are compared in order, so the order of the boxes is part of the result: lower rows
    // first, then left to right. The inputs cut the rows at 5 and 10. For the union this gives 50
    // + 75 + 50 = 175 pixels.
    const Case cases[] = {
        {0, {IM_Region(5, 5, 5, 5)}, 25},
        {1, {IM_Region(10, 5, 0, 0), IM_Region(5, 5, 0, 5), IM_Region(5, 5, 10, 5),
             IM_Region(10, 5, 5, 10)}, 150},
        {2, {IM_Region(10, 5, 0, 0), IM_Region(15, 5, 0, 5), IM_Region(10, 5, 5, 10)}, 175},
        {3, {IM_Region(10, 5, 0, 0), IM_Region(5, 5, 0, 5)}, 75},
    };
    for (const Case &c : cases)
    {
        // The leftover box must vanish, as the result is replaced and not appended to.
        Regions out = {IM_Region(1, 1, 99, 99)};
        IM_Region::combineLists(c.code, a, b, out, true);
        EXPECT_EQ(out, c.want) << "code " << c.code;
        EXPECT_EQ(area(out), c.pixels) << "code " << c.code;
    }

    Regions side;
    // The boxes meet at column 4 with equal rows, so the merge pass joins them into one.
    IM_Region::combineLists(IM_Region::UNION, {IM_Region(4, 3, 0, 0)}, {IM_Region(6, 3, 4, 0)}, side,
                            true);
    EXPECT_EQ(side, (Regions{IM_Region(10, 3, 0, 0)}));

    Regions self;
    IM_Region::combineLists(IM_Region::DIFFERENCE, a, a, self, true);
    EXPECT_TRUE(self.empty());

    // Any other code copies A, overlaps included, and then only merges.
    const Regions overlapping = {IM_Region(4, 2, 0, 0), IM_Region(4, 2, 4, 0), IM_Region(3, 3, 9, 9),
                                 IM_Region(5, 2, 2, 0)};
    Regions copied;
    IM_Region::combineLists(7, overlapping, b, copied, false);
    EXPECT_EQ(copied, overlapping);
    // The first two boxes meet at column 4 and join. The 5 x 2 box overlaps them but stays as it
    // is, and the output is reordered by row and then column.
    IM_Region::combineLists(7, overlapping, b, copied, true);
    EXPECT_EQ(copied, (Regions{IM_Region(8, 2, 0, 0), IM_Region(5, 2, 2, 0), IM_Region(3, 3, 9, 9)}));
}

// Random lists (overlaps, empty and negative boxes included) against a
// rasterised oracle, for every code, with and without the merge pass, and
// with the result aliasing either input.
TEST(IMRegion, CombineListsMatchRasterOracle)
{
    // A fixed seed makes a repeated run draw the same lists, so a round number in a failure
    // message can be found again.
    uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after very short
        // periods.
        return int((seed >> 16) % uint32_t(n));
    };
    auto randomList = [&]() {
        Regions r;
        // Gives 0 to 4 boxes with widths from -1 to 7, heights from -1 to 6 and positions from -4
        // to 9, a range small enough for overlaps to be frequent.
        for (int i = next(5); i > 0; --i)
            r.emplace_back(next(9) - 1, next(8) - 1, next(14) - 4, next(14) - 4);
        return r;
    };
    for (int round = 0; round < 300; ++round)
    {
        const Regions a = randomList(), b = randomList();
        for (int code = 0; code < 4; ++code)
        {
            const Pixels want = oracle(code, a, b);
            for (bool merge : {false, true})
            {
                Regions out;
                IM_Region::combineLists(code, a, b, out, merge);
                expectDisjoint(out);
                EXPECT_EQ(rasterise(out), want) << "round " << round << " code " << code;
                // Together with the disjointness check this proves that the boxes cover the wanted
                // pixels exactly once.
                EXPECT_EQ(area(out), want.size());

                // Fresh copies for each merge setting, since the calls below overwrite them. The
                // output must equal the unaliased one box for box, so an input may not be lost
                // before it has been read.
                Regions inA = a, inB = b;
                IM_Region::combineLists(code, inA, b, inA, merge);
                EXPECT_EQ(inA, out) << "result is A, round " << round;
                IM_Region::combineLists(code, a, inB, inB, merge);
                EXPECT_EQ(inB, out) << "result is B, round " << round;
            }
            // Stops at the first failing code, after both merge settings have run, to keep one
            // defect from flooding the log.
            if (HasFailure())
                return;
        }
    }
}

TEST(IMRegion, CombineListsIgnoresEmptyBoxes)
{
    const Regions b = {IM_Region(3, 3, 1, 1)};
    for (const IM_Region &bad : {IM_Region(0, 5), IM_Region(5, -2), IM_Region(-1, 3)})
    {
        Regions out;
        IM_Region::combineLists(IM_Region::UNION, {bad}, b, out, true);
        EXPECT_EQ(out, b);
        // The result still holds the union from the call above, so an empty intersection has to
        // clear it.
        IM_Region::combineLists(IM_Region::INTERSECT, {bad}, b, out, true);
        EXPECT_TRUE(out.empty());
    }
    Regions out;
    // Overlaps within a single list are resolved too, even when the other list is empty: 4 + 4 - 1
    // = 7 pixels.
    IM_Region::combineLists(IM_Region::UNION, {}, {IM_Region(2, 2), IM_Region(2, 2, 1, 1)}, out, true);
    expectDisjoint(out);
    EXPECT_EQ(area(out), 7u);
}

} // namespace
