// The column arithmetic of the clip editor as free functions: the cells
// from the view scale and the project's thumbnail size, the column of a
// pixel, and a clip moved by whole columns on a real remap.

#include "FC_SampleRemap.h"
#include "TL_Geometry.h"
#include "UT_FrameRange.h"

#include <gtest/gtest.h>

namespace {

TEST(TLGeometry, CellsFromTheViewScale)
{
    struct Case
    {
        float scale;
        std::vector<float> factors;
        TL_Geometry::Cells cells;  // width, height, gap, thumbnail size
    } cases[] = {
        {1.0f, {}, {60, 45, 16, 60, 45}},
        // Limited to 1.
        {2.0f, {}, {60, 45, 16, 60, 45}},
        // r(11.25) = 11; the 4-pixel gap is folded into the cell.
        {0.25f, {0.5f, 0.2f, 0.1f}, {18, 11, 1, 12, 9}},
        // No factor below the scale: no thumbnails.
        {0.25f, {0.5f, 0.25f}, {18, 11, 1, 0, 0}},
        {0.5f, {0.25f, 0.125f}, {30, 23, 8, 15, 11}},
        // A gap of 0 stays 0; cells keep at least one pixel.
        {0.01f, {}, {1, 1, 0, 0, 0}},
        {0.1f, {}, {7, 5, 1, 0, 0}},
    };
    for (const Case &c : cases)
    {
        const TL_Geometry::Cells got = TL_Geometry::fromScale(c.scale, 60, 45, c.factors);
        EXPECT_EQ(got.width, c.cells.width) << c.scale;
        EXPECT_EQ(got.height, c.cells.height) << c.scale;
        EXPECT_EQ(got.gap, c.cells.gap) << c.scale;
        EXPECT_EQ(got.thumbWidth, c.cells.thumbWidth) << c.scale;
        EXPECT_EQ(got.thumbHeight, c.cells.thumbHeight) << c.scale;
    }
}

TEST(TLGeometry, ColumnOfAPixel)
{
    const int P = 76;
    struct Case
    {
        int x, column;
    } cases[] = {{0, -1}, {1, 0}, {P - 1, 0}, {P, 1}, {-1, -1}, {-P, -2}, {-P - 1, -2},
                 {3 * P + 5, 3}};
    for (const Case &c : cases)
        EXPECT_EQ(TL_Geometry::frameAt(c.x, P), c.column) << c.x;
    EXPECT_EQ(TL_Geometry::frameAt(5, 0), 5) << "a pitch below 1 counts as 1";
    // The offset is rounded before the columns are counted.
    EXPECT_EQ(TL_Geometry::frameDelta(2 * P + 10, 10, P, 0.0f), 2.0f);
    EXPECT_EQ(TL_Geometry::frameDelta(10, 2 * P + 10, P, 0.0f), -2.0f);
    EXPECT_EQ(TL_Geometry::frameDelta(P - 1, 1, P, 0.6f), 1.0f);
    EXPECT_EQ(TL_Geometry::columnLeft(3, P, 10.5f), 3 * P - 11);
}

TEST(TLGeometry, WholeColumnMovesOfARemap)
{
    FC_SampleRemap stored;
    ASSERT_TRUE(stored.reset(UT_FrameRange(UT_Frame(1.0f), UT_Frame(24.0f))));
    FC_SampleRemap edited(stored);
    edited.shiftAll(3.0f);
    EXPECT_NE(edited, stored);
    EXPECT_FLOAT_EQ(float(edited.getSpanStartTime(0)) - float(stored.getSpanStartTime(0)), 3.0f);
    edited.shiftAll(-3.0f);
    EXPECT_EQ(edited, stored) << "moved out and back is the stored curve";
}

} // namespace
