// The key, view and bounds arithmetic of the curve canvas and the value
// curve feel, on plain curves and viewports.

#include "CE_CurveFeelKeys.h"
#include "CE_CurvesFeelView.h"
#include "CE_Viewport.h"
#include "FC_Curve.h"
#include "UT_Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// Each pair is a time and a value. With no pairs the result is a keyless curve whose default value
// is the constant.
FC_Curve
makeCurve(const std::vector<std::pair<float, float>> &keys, float constant = 0.0f)
{
    FC_Curve c(UT_Value::FLOAT);
    c.setValueAt(UT_Value(constant), UT_Frame(0.0f));
    for (const auto &k : keys)
        c.setKey(UT_Value(k.second), UT_Frame(k.first), 0);
    return c;
}

// Returns the times in key order, so a test sees at once if a move has changed the order or the
// number of keys.
std::vector<float>
times(const FC_Curve &c)
{
    std::vector<float> out;
    for (unsigned i = 0; i < c.getNumKeys(); ++i)
        out.push_back(float(c.getKey(i).getTime()));
    return out;
}

std::vector<float>
values(const FC_Curve &c)
{
    std::vector<float> out;
    for (unsigned i = 0; i < c.getNumKeys(); ++i)
        out.push_back(c.getKey(i).getValue().getFloat());
    return out;
}

} // namespace

TEST(CECurveMaths, MoveSelectedRoundsClampsAndVisitsInDragOrder)
{
    // Holds one selection flag per key, the offset in frames and value, and the keys expected
    // afterwards. Times round to whole frames (10.6 becomes 11) while values do not (2 + 0.25
    // stays 2.25). An unselected neighbour stops a key: 10 + 15 would be 25 but ends at 20.
    struct Case
    {
        const char *what;
        std::vector<char> selected;
        float df, dv;
        std::vector<float> times, values;
    };
    // Keys at 0, 10, 20 with values 1, 2, 3.
    const Case cases[] = {
        {"0.4 frames keeps times, moves values exactly", {0, 1, 0}, 0.4f, 0.25f, {0, 10, 20},
         {1, 2.25f, 3}},
        {"0.6 frames rounds up", {0, 1, 0}, 0.6f, 0, {0, 11, 20}, {1, 2, 3}},
        {"clamped at the next key, equal time allowed", {0, 1, 0}, 15, 0, {0, 20, 20},
         {1, 2, 3}},
        {"clamped at the previous key", {0, 1, 0}, -15, 0, {0, 0, 20}, {1, 2, 3}},
        {"two keys right: the later goes first and makes room", {0, 1, 1}, 5, 0, {0, 15, 25},
         {1, 2, 3}},
        {"two keys left: the earlier goes first and makes room", {1, 1, 0}, -5, 0,
         {-5, 5, 20}, {1, 2, 3}},
        {"nothing selected", {0, 0, 0}, 5, 5, {0, 10, 20}, {1, 2, 3}},
    };
    for (const Case &c : cases)
    {
        // The curve as it was at the press. Each move reads its starting keys from here and writes
        // to the other curve.
        const FC_Curve copy = makeCurve({{0, 1}, {10, 2}, {20, 3}});
        FC_Curve curve = copy;
        // Offsets are absolute from the press: a previous step is undone.
        CEmoveSelectedKeys(curve, copy, c.selected, false, 3.0f, 7.0f);
        // If this started from the result of the step before, the first case would have its key
        // near 13 with a value of 9.25, and not at 10 with 2.25.
        CEmoveSelectedKeys(curve, copy, c.selected, false, c.df, c.dv);
        EXPECT_EQ(times(curve), c.times) << c.what;
        EXPECT_EQ(values(curve), c.values) << c.what;
    }
}

TEST(CECurveMaths, MoveSelectedKeylessCurveAsAWhole)
{
    const FC_Curve copy = makeCurve({}, 2.0f);
    FC_Curve curve = copy;
    // Without keys there are no flags to give, so the bool alone tells whether the curve is
    // selected. While it is false the value stays as it was.
    CEmoveSelectedKeys(curve, copy, {}, false, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(curve.getDefaultValue().getFloat(), 2.0f);
    CEmoveSelectedKeys(curve, copy, {}, true, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(curve.getDefaultValue().getFloat(), 2.5f);
    // Counted from the copy, 2 - 1 = 1; counted from the 2.5 left by the call above it would be
    // 1.5. The frame offset has no effect on a curve without keys.
    CEmoveSelectedKeys(curve, copy, {}, true, 1.0f, -1.0f);
    EXPECT_FLOAT_EQ(curve.getDefaultValue().getFloat(), 1.0f);
}

TEST(CECurveMaths, AxisLockFollowsTheLargerShareOfTheVisibleSpan)
{
    // The drag is compared as a share of each visible span, since frames and values have no common
    // unit. In the tie, 10 of 100 and 0.4 of 4 are both a tenth, and the value axis wins.
    struct Case
    {
        float df, dv, frameSpan, valueSpan, wantDf, wantDv;
    };
    const Case cases[] = {
        {10, 1, 100, 4, 0, 1},       // 10% across, 25% up: values only
        {10, 0.1f, 100, 4, 10, 0},   // 10% across, 2.5% up: times only
        {10, 0.4f, 100, 4, 0, 0.4f}, // exactly diagonal: values only
        {0, 0, 100, 4, 0, 0},
    };
    for (const Case &c : cases)
    {
        // The function changes both offsets in place, so the case keeps its own for the messages.
        float df = c.df, dv = c.dv;
        CElockDragAxis(df, dv, c.frameSpan, c.valueSpan);
        EXPECT_FLOAT_EQ(df, c.wantDf) << c.df << "," << c.dv;
        EXPECT_FLOAT_EQ(dv, c.wantDv) << c.df << "," << c.dv;
    }
}

TEST(CECurveMaths, SelectInBoxIsInclusiveAndRecomputed)
{
    // One pixel is one frame across and 0.125 up, exactly.
    CE_Viewport view;
    view.setPixelRect(0, 0, 101, 33);
    view.setTimeRange(0.0f, 101.0f);
    // The top comes first and is the larger value. The span of 4.125 over 33 rows gives the 0.125
    // per pixel.
    view.setValueRange(2.0f, -2.125f);
    const FC_Curve curve = makeCurve({{10, 0}, {20, 1}, {30, -1}});
    // The keys' pixels are asked of the view, so the box edges below fall exactly on them.
    auto px = [&](float t, float v, int &x, int &y) { view.toPixel(t, v, x, y); };
    int x10, y0, x20, y1, x30, ym1;
    px(10, 0, x10, y0);
    px(20, 1, x20, y1);
    px(30, -1, x30, ym1);

    struct Case
    {
        const char *what;
        int xa, ya, xb, yb;
        std::vector<char> want;
    };
    // The empty point takes its column from the key at 20 and its row from the key at 10, so it
    // matches each key in one direction only and must select neither.
    const Case cases[] = {
        {"edges exactly on two keys", x10, y0, x20, y1, {1, 1, 0}},
        {"corners given the other way round", x20, y1, x10, y0, {1, 1, 0}},
        {"a band dragged back to a key's point", x20, y1, x20, y1, {0, 1, 0}},
        {"a point on empty canvas", x20, y0, x20, y0, {0, 0, 0}},
        {"everything", 0, 0, 100, 32, {1, 1, 1}},
    };
    // Starts with all keys selected and is carried from case to case, so a call that only added
    // keys would fail in the first case.
    std::vector<char> selected = {1, 1, 1};
    for (const Case &c : cases)
    {
        CEselectKeysInBox(curve, view, c.xa, c.ya, c.xb, c.yb, selected);
        EXPECT_EQ(selected, c.want) << c.what;
    }
}

TEST(CECurveMaths, SegmentMenuOnlyBetweenKeysOrOnAOneKeyCurve)
{
    // The segment is the index of the last key at or before the frame, -1 before the first key. It
    // is given even where the menu stays shut: frame 35 lies after key 2 and yields 2. A single
    // key lets the menu open on both sides of it.
    struct Case
    {
        std::vector<std::pair<float, float>> keys;
        float frame;
        bool opens;
        int segment;
    };
    const Case cases[] = {
        {{{10, 0}, {20, 1}, {30, 0}}, 5, false, -1},
        {{{10, 0}, {20, 1}, {30, 0}}, 15, true, 0},
        {{{10, 0}, {20, 1}, {30, 0}}, 25, true, 1},
        {{{10, 0}, {20, 1}, {30, 0}}, 35, false, 2},
        {{{10, 0}}, 5, true, -1},
        {{{10, 0}}, 50, true, 0},
        {{}, 5, false, -1},
    };
    for (const Case &c : cases)
    {
        // A value no case expects, which shows that the function sets the segment even when it
        // returns false.
        int segment = 99;
        EXPECT_EQ(CEsegmentMenuAt(makeCurve(c.keys), c.frame, segment), c.opens) << c.frame;
        EXPECT_EQ(segment, c.segment) << c.frame;
    }
}

TEST(CECurveMaths, PanIsIncrementalAndZoomReturnsToThePressRanges)
{
    CE_Viewport view;
    // Gives half a frame per pixel across and 0.02 per pixel up, the scale behind the numbers
    // below.
    view.setPixelRect(0, 0, 200, 100);
    view.setTimeRange(0.0f, 100.0f);
    view.setValueRange(1.0f, -1.0f);

    // The ranges as (first, last, top, bottom).
    auto ranges = [&] {
        std::vector<float> r(4);
        view.getTimeRange(r[0], r[1]);
        view.getValueRange(r[2], r[3]);
        return r;
    };
    // Allows for float rounding in the pan and zoom results. The last check of the test does
    // without it.
    auto near = [](const std::vector<float> &got, const std::vector<float> &want) {
        for (size_t i = 0; i < want.size(); ++i)
            if (std::fabs(got[i] - want[i]) > 1e-5f)
                return false;
        return true;
    };

    // Two steps of 10 pixels right and 5 down move by the sum.
    CEpanViewport(view, 10, 5);
    CEpanViewport(view, 10, 5);
    EXPECT_TRUE(near(ranges(), {-10.0f, 90.0f, 1.2f, -0.8f}));

    view.setTimeRange(0.0f, 100.0f);
    view.setValueRange(1.0f, -1.0f);
    // The press keeps the ranges of this moment together with the point under the pointer: 50
    // pixels at half a frame each is frame 25, and the middle row is value 0.
    const CE_ZoomPress press = CEzoomPress(view, 50, 50);
    EXPECT_FLOAT_EQ(press.anchorFrame, 25.0f);
    EXPECT_FLOAT_EQ(press.anchorValue, 0.0f);

    // 100 pixels right: frames halve about the anchor; 100 down: values
    // double. 100 left, 100 up: frames double, values halve.
    CEzoomViewport(view, press, 150, 150);
    EXPECT_TRUE(near(ranges(), {12.5f, 62.5f, 2.0f, -2.0f}));
    // Worked out from the press and not from the zoom just made: the anchor has 25 frames before
    // it and 75 after, which double to 50 and 150, giving -25 to 175.
    CEzoomViewport(view, press, -50, -50);
    EXPECT_TRUE(near(ranges(), {-25.0f, 175.0f, 0.5f, -0.5f}));
    // Back at the press point: exactly the press ranges.
    CEzoomViewport(view, press, 50, 50);
    EXPECT_EQ(ranges(), (std::vector<float>{0.0f, 100.0f, 1.0f, -1.0f}));
}

TEST(CECurveMaths, BoundsStepIsBoundedByTheCanvasWidth)
{
    // The steps fit one rule: a twentieth of the span but at most 1, then raised if needed to span
    // / (width - 1). For 0 to 100 on 51 columns that is 100 / 50 = 2. A span of zero gives 1, as a
    // step of 0 would never advance.
    struct Case
    {
        float first, last;
        int width;
        float step;
    };
    const Case cases[] = {
        {10, 15, 800, 0.25f},                   // a twentieth of a short span
        {0, 100, 800, 1.0f},                    // whole frames
        {0, 100, 51, 2.0f},                     // 51 columns: 51 samples
        {-1e6f, 1e6f, 800, 2e6f / 799.0f},      // a long curve: one per column
        {5, 5, 800, 1.0f},                      // one key
    };
    for (const Case &c : cases)
    {
        const float step = CEboundsStep(c.first, c.last, c.width);
        EXPECT_FLOAT_EQ(step, c.step) << c.first << ".." << c.last;
        if (c.last > c.first)
        {
            // Counts the samples with both ends included, 100 / 2 + 1 = 51 for the narrow canvas.
            // The small addition keeps a quotient just under a whole number from being cut to one
            // less, which would hide a sample too many.
            EXPECT_LE(int((c.last - c.first) / step + 0.001f) + 1, c.width);
        }
    }
}
