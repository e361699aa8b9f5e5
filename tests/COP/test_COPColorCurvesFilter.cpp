// The colour-curve look-up filter: channel curve then master curve, the
// channel mask, copies, and a filter without curves.

#include "COP_ColorCurvesFilter.h"

#include "FC_BaseStatic.h"
#include "FC_Curve.h"
#include "UT_Value.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// value = scale * time + offset, keyed at 0 and 10.
FC_Curve
line(float scale, float offset)
{
    FC_Curve curve(UT_Value::FLOAT);
    curve.setKey(UT_Value(offset), 0.0f, FC_BaseStatic::SPLIT_AFTER);
    curve.setKey(UT_Value(scale * 10.0f + offset), 10.0f, FC_BaseStatic::SPLIT_AFTER);
    return curve;
}

struct Curves
{
    // master doubles; red +1, green +2, blue +3, alpha +4, other +5.
    FC_Curve curves[6] = {line(2, 0), line(1, 1), line(1, 2), line(1, 3), line(1, 4), line(1, 5)};
    const FC_Curve *pointers[6] = {&curves[0], &curves[1], &curves[2],
                                   &curves[3], &curves[4], &curves[5]};
};

} // namespace

TEST(COPColorCurvesFilter, ChannelThenMasterUnderTheMask)
{
    Curves c;
    COP_ColorCurvesFilter filter;
    filter.setCurves(c.pointers);
    const struct
    {
        int mask, channels;
        std::vector<float> expected; // of an input of all 0.5
    } cases[] = {
        {31, 5, {3, 5, 7, 9, 11}},
        {31, 1, {3}},
        {31, 3, {3, 5, 7}},
        {1, 4, {3, 0.5f, 0.5f, 0.5f}},
        {16, 6, {0.5f, 0.5f, 0.5f, 0.5f, 11, 11}},
        {0, 2, {0.5f, 0.5f}},
    };
    for (const auto &t : cases)
    {
        SCOPED_TRACE(testing::Message() << "mask " << t.mask << " channels " << t.channels);
        filter.setChannelMask(t.mask);
        const int pixels = 3;
        std::vector<float> in(size_t(pixels * t.channels), 0.5f), out(in.size(), -1.0f);
        filter.apply(out.data(), in.data(), pixels, t.channels);
        for (int p = 0; p < pixels; ++p)
            for (int k = 0; k < t.channels; ++k)
                EXPECT_FLOAT_EQ(out[size_t(p * t.channels + k)], t.expected[size_t(k)]);
        // In place gives the same.
        filter.apply(in.data(), in.data(), pixels, t.channels);
        EXPECT_EQ(in, out);
    }
}

TEST(COPColorCurvesFilter, CopiesAndMissingCurves)
{
    auto curves = std::make_unique<Curves>();
    COP_ColorCurvesFilter filter;
    float in[4] = {0.5f, 0.5f, 0.5f, 0.5f}, out[4] = {};
    // Without curves the values pass unchanged.
    filter.apply(out, in, 1, 4);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[3], 0.5f);

    filter.setCurves(curves->pointers);
    filter.setChannelMask(3);
    std::unique_ptr<IM_ApplyLUTFilter> copy(filter.clone());
    curves.reset(); // the filters hold copies of their own
    filter.setCurves(Curves().pointers);
    copy->apply(out, in, 1, 4);
    EXPECT_FLOAT_EQ(out[0], 3.0f);
    EXPECT_FLOAT_EQ(out[1], 5.0f);
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    EXPECT_EQ(copy->getChannelMask(), 3);

    // A missing curve among the six leaves the values as they are.
    Curves partial;
    partial.pointers[4] = nullptr;
    filter.setCurves(partial.pointers);
    filter.apply(out, in, 1, 4);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
}
