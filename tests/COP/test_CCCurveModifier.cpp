// The tone-range filter: its inner filters, then the blend back towards the
// source by the curve's weight, the channel mask, in place and copies.

#include "CCCurveModifier.h"

#include "FC_BaseStatic.h"
#include "FC_Curve.h"
#include "IM_BrightnessFilter.h"
#include "IM_ContrastFilter.h"
#include "IM_GammaFilter.h"
#include "UT_Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Weight 1 at 0 falling linearly to 0 at 0.5, held outside.
FC_Curve *
shadows()
{
    auto *curve = new FC_Curve(UT_Value::FLOAT);
    curve->setKey(UT_Value(1.0f), 0.0f, FC_BaseStatic::SPLIT_AFTER);
    curve->setKey(UT_Value(0.0f), 0.5f, FC_BaseStatic::SPLIT_AFTER);
    return curve;
}

float
plainWeight(float v)
{
    return v <= 0.0f ? 1.0f : v >= 0.5f ? 0.0f : 1.0f - 2.0f * v;
}

// Brightness 1.5 offset 0.1 on every slot, contrast 1.2 about 0.5 on red
// only, gamma 2 (exponent 0.5) on every slot, under the mask.
std::vector<IM_ApplyLUTFilter *>
makeFilters(int mask)
{
    auto *b = new IM_BrightnessFilter;
    auto *c = new IM_ContrastFilter;
    auto *g = new IM_GammaFilter;
    for (int s = 0; s < IM_LUT_SLOTS; ++s)
    {
        b->setBrightness(s, 1.5f);
        b->setOffset(s, 0.1f);
        c->setContrast(s, s == 0 ? 1.2f : 1.0f);
        c->setPivot(s, 0.5f);
        g->setExponent(s, 0.5f);
    }
    std::vector<IM_ApplyLUTFilter *> filters = {b, c, g};
    for (IM_ApplyLUTFilter *f : filters)
        f->setChannelMask(mask);
    return filters;
}

std::unique_ptr<CCCurveModifier>
makeModifier(int mask)
{
    auto modifier = std::make_unique<CCCurveModifier>();
    for (IM_ApplyLUTFilter *f : makeFilters(mask))
        modifier->addFilter(f);
    modifier->setChannelMask(mask);
    modifier->setCurve(shadows());
    return modifier;
}

// The filters one after the other on a copy, then each value blended by
// the plain weight where the mask selects its channel.
std::vector<float>
reference(const std::vector<float> &source, int channels, int mask)
{
    std::vector<float> filtered = source;
    for (IM_ApplyLUTFilter *f : makeFilters(mask))
    {
        std::vector<float> next(filtered.size());
        f->apply(next.data(), filtered.data(), int(filtered.size()) / channels, channels);
        filtered = next;
        delete f;
    }
    std::vector<float> out(source.size());
    for (size_t i = 0; i < source.size(); ++i)
    {
        const int c = int(i % size_t(channels));
        const float v = source[i];
        out[i] = (mask & (1 << std::min(c, 4))) ? v + (filtered[i] - v) * plainWeight(v) : v;
    }
    return out;
}

std::vector<float>
randomValues(size_t count)
{
    std::mt19937 random(85);
    std::uniform_real_distribution<float> value(-0.25f, 1.25f);
    std::vector<float> values(count);
    for (float &v : values)
        v = value(random);
    values[0] = 0.0f;
    values[1] = 0.5f;
    return values;
}

} // namespace

TEST(CCCurveModifier, BlendsTheInnerFiltersByTheCurve)
{
    struct Case
    {
        int mask, channels;
    } cases[] = {{31, 4}, {7, 4}, {1, 3}, {16, 6}, {31, 1}};
    for (const Case &t : cases)
    {
        SCOPED_TRACE(testing::Message() << "mask " << t.mask << " channels " << t.channels);
        std::unique_ptr<CCCurveModifier> modifier = makeModifier(t.mask);
        const int pixels = 257;
        const std::vector<float> source = randomValues(size_t(pixels * t.channels));
        std::vector<float> separate(source.size(), -7.0f), inPlace = source;
        modifier->apply(separate.data(), source.data(), pixels, t.channels);
        modifier->apply(inPlace.data(), inPlace.data(), pixels, t.channels);
        EXPECT_EQ(separate, inPlace);
        const std::vector<float> expected = reference(source, t.channels, t.mask);
        for (size_t i = 0; i < source.size(); ++i)
        {
            ASSERT_NEAR(separate[i], expected[i], 1e-6f)
                << "value " << source[i] << " channel " << i % size_t(t.channels);
        }
        // From 0.5 on the weight is 0: those values are left alone.
        for (size_t i = 0; i < source.size(); ++i)
        {
            if (source[i] >= 0.5f)
            {
                ASSERT_EQ(separate[i], source[i]);
            }
        }
        // A copy filters alike.
        std::unique_ptr<IM_ApplyLUTFilter> copy(modifier->clone());
        std::vector<float> copied(source.size());
        copy->apply(copied.data(), source.data(), pixels, t.channels);
        EXPECT_EQ(copied, separate);
    }
    // Without a curve or filters every value is copied.
    CCCurveModifier empty;
    const std::vector<float> source = randomValues(12);
    std::vector<float> out(source.size());
    empty.apply(out.data(), source.data(), 3, 4);
    EXPECT_EQ(out, source);
}
