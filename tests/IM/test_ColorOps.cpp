/*
 * Runs the colour operations (monochrome, hue adjustment, indexed gradient, the two keys and the
 * mask operation) on small images and compares the stored samples with plain arithmetic or
 * written-out numbers. For the random images, checkLines takes each source pixel through an
 * Effect, which gives the new colour, then where needed through refMix, which weighs it by the
 * mask, and compares that with what execute stored. Further tests take result descriptors,
 * refusals, the registry and the key functions directly. The threaded tests check that the
 * gradient's tables are filled once per ramp and that the number of workers leaves the bytes
 * unchanged.
 */
#include "IMEngineTestUtil.h"
#include "IM_ChromaKey.h"
#include "IM_HueAdjust.h"
#include "IM_IndexedGradient.h"
#include "IM_LumaKey.h"
#include "IM_MaskOp.h"
#include "IM_MetaMap.h"
#include "IM_Monochrome.h"
#include "IM_UtilLuminance.h"
#include "UT_Color.h"
#include "UT_GradientColor.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <random>
#include <thread>

using namespace IMEngineTest;

namespace {

// Operations are reference counted, as the decRef in WorkersGiveEqualBytes shows, so the pointer
// carries the test utility's deleter in place of a plain delete.
template <typename T> using OpPtr = std::unique_ptr<T, IMTest::OpDeleter>;

// The case tables further down write these depths as the numbers 0, 1 and 2, in this order.
const int theDepths[] = {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32};

double
topOf(int depth)
{
    return depth == IM_BitDepth::UINT8 ? 255.0 : depth == IM_BitDepth::UINT16 ? 65535.0 : 1.0;
}

// A stored sample on the float scale.
double
level(int depth, double v)
{
    return depth == IM_BitDepth::FLOAT32 ? v : v / topOf(depth);
}

// A float on the levels of a depth, as the engine quantises.
double
quantized(int depth, double v)
{
    // The value is narrowed to float before it is quantised, since a double close to a rounding
    // boundary may fall on another level. Float pixels are only narrowed, never clamped.
    if (depth == IM_BitDepth::UINT8)
        return IMquantize8(float(v));
    if (depth == IM_BitDepth::UINT16)
        return IMquantize16(float(v));
    return float(v);
}

// Plain mixes of a source s and an effect e (stored values) by a stored
// mask value m: integer pixels in exact integer or long double arithmetic.
double
refMix(int depth, int maskDepth, double s, double e, double m)
{
    if (depth == IM_BitDepth::FLOAT32)
    {
        // Float pixels take a float mask as it is, even outside 0 to 1: s 0, e 1 and m 2 give 2,
        // and m -1 gives -1. An integer mask is divided by its top and rounded to float, and that
        // rounded weight enters the double arithmetic.
        double w = maskDepth == IM_BitDepth::FLOAT32 ? m : double(float(m / topOf(maskDepth)));
        return float(s + (e - s) * w);
    }
    if (maskDepth == IM_BitDepth::FLOAT32)
    {
        // The half is added before the floor, so ties round up, and the sum is clamped only at the
        // end: s 100, e 200 and m 2 make 300.5, stored as 255 in 8 bits. Clamping the mask first
        // would give 200.
        long double v = (long double)s + 0.5L + (long double)m * ((long double)e - s);
        return v <= 0 ? 0.0 : v >= topOf(depth) ? topOf(depth) : std::floor(double(v));
    }
    if (depth == IM_BitDepth::UINT8 && maskDepth == IM_BitDepth::UINT16)
    {
        // A fixed-point division by 65535 that does not always round like the exact quotient, so
        // it has to be repeated step by step. With s 0, e 255 and m 32768 the exact mix is
        // 127.502, which would round to 128, but g is 2139127808, g >> 16 is 32640, and their sum
        // shifted by 24 gives 127.
        uint64_t g = 256 * (uint64_t(s) * (65535 - uint64_t(m)) + uint64_t(e) * uint64_t(m)) + 32768;
        return double((g + (g >> 16)) >> 24);
    }
    double w = m, full = topOf(depth);
    // An 8-bit mask is widened by 256, not 257, so its top value weighs 65280 out of 65535. A full
    // mask therefore stops short of the effect: s 0 and e 65535 give 65280.
    if (depth == IM_BitDepth::UINT16 && maskDepth == IM_BitDepth::UINT8)
        w = m * 256;
    return std::round((s * (full - w) + e * w) / full);
}

bool
maskZero(double m)
{
    // Only an exact zero switches an on/off mask off. A negative value such as -0.5, or one far
    // below a single level, is on.
    return m == 0.0;
}

// A random image; values of float images stray a little outside 0..1.
ImgPtr
randomImage(const IM_Region &w, int depth, int channels, uint32_t seed)
{
    ImgPtr image = makeImage(w, depth, channels);
    // A fixed seed makes the image the same on each run of one build. Library implementations may
    // draw other numbers from the distribution, which does no harm, because the references are
    // computed from the image itself.
    std::mt19937 rng(seed);
    // Clamping this range for integer depths piles about one sample in twelve onto each end, so
    // zero and the top level turn up often.
    std::uniform_real_distribution<double> u(-0.1, 1.1);
    // Top and last coordinates belong to the window, hence the <= in both loops.
    for (int y = w.getY(); y <= w.getTopY(); ++y)
        for (int x = w.getX(); x <= w.getLastX(); ++x)
            for (int c = 0; c < channels; ++c)
            {
                double v = u(rng);
                if (depth != IM_BitDepth::FLOAT32)
                    v = std::floor(std::min(std::max(v, 0.0), 1.0) * topOf(depth));
                // Some zeros, the off value of masks.
                if (rng() % 5 == 0)
                    v = 0;
                IMTest::setStored(*image, x, y, c, v);
            }
    return image;
}

// The per-pixel references of the recolouring operations: the new colour
// channels (stored values) of a source pixel before masking.
typedef std::function<void(int depth, const double *s, double *e)> Effect;

Effect
monoEffect(float amount, int type, double factorScale = 1.0)
{
    // The settings are captured by value, so the returned function can outlive this call.
    // factorScale is the mask level that monochrome multiplies into its amount.
    return [=](int depth, const double *s, double *e) {
        double l = 0;
        if (depth == IM_BitDepth::FLOAT32)
        {
            const float *w = IM_UtilLuminance::getFloatWeights(unsigned(type));
            l = double(w[0]) * s[0] + double(w[1]) * s[1] + double(w[2]) * s[2];
        }
        else
        {
            for (int k = 0; k < 3; ++k)
            {
                double w = depth == IM_BitDepth::UINT8 ? IM_UtilLuminance::getUInt8Weights(unsigned(type))[k]
                                                       : IM_UtilLuminance::getUInt16Weights(unsigned(type))[k];
                // Each term is rounded before it is added, not the sum. For 200, 100, 50 under
                // type 1 the red and green terms are 59.6 and 58.8, which count as 60 and 59; with
                // blue's 6 the luminance is 125.
                l += std::round(s[k] * w / topOf(depth));
            }
        }
        double f = double(amount) * factorScale;
        for (int k = 0; k < 3; ++k)
        {
            // f 0 keeps the source and f 1 gives the luminance. Half way from 200 to 125 is 162.5,
            // and the floor of v + 0.5 stores 163, so ties round up for integer pixels. A factor
            // outside 0 to 1 overshoots and is clamped only for integers.
            double v = s[k] + f * (l - s[k]);
            if (depth == IM_BitDepth::FLOAT32)
                e[k] = float(v);
            else
                e[k] = std::min(std::max(std::floor(v + 0.5), 0.0), topOf(depth));
        }
    };
}

Effect
hueEffect(const UT_Color &offset)
{
    return [=](int depth, const double *s, double *e) {
        // The sample is brought to the float scale and then into the offset's colour space,
        // because the same three numbers mean different shifts in HSV, HSL and RGB.
        UT_Color c(UT_Color::RGB, float(level(depth, s[0])), float(level(depth, s[1])),
                   float(level(depth, s[2])));
        c.setType(offset.getType());
        c += offset;
        // The clamp has to come before the return to RGB, since it works on the components of the
        // offset's space. Source 2, 0.5, 0.5 with a zero HSV offset has saturation 0.75 and value
        // 2; the value drops to 1 and the result is 1, 0.25, 0.25, where an RGB clamp would leave
        // 0.5.
        c.clamp();
        c.setType(UT_Color::RGB);
        for (int k = 0; k < 3; ++k)
            e[k] = quantized(depth, c[k]);
    };
}

// The colour a table of the ramp holds at a level, or the ramp's colour
// at a float position.
Effect
rampEffect(const UT_Gradient &ramp, bool lum, int selector)
{
    // selector is a luminance type when lum is set and a source channel otherwise. The tables sit
    // behind shared pointers, so copying the returned std::function does not copy 65536 colours.
    auto table8 = std::make_shared<std::vector<uint8_t>>(256 * 3);
    auto table16 = std::make_shared<std::vector<uint16_t>>(65536 * 3);
    ramp.fill(256, table8->data(), 0.0f, 1.0f, 3);
    ramp.fill(65536, table16->data(), 0.0f, 1.0f, 3);
    // The ramp is captured by reference for the float case, so it has to outlive the returned
    // function; the tables are already filled and no longer need it.
    return [&ramp, lum, selector, table8, table16](int depth, const double *s, double *e) {
        double index;
        if (lum && depth != IM_BitDepth::FLOAT32)
        {
            // For integer pixels the sum of the rounded terms is itself the table index, so a
            // difference of one level in the luminance picks the neighbouring colour.
            index = 0;
            for (int k = 0; k < 3; ++k)
            {
                double w = depth == IM_BitDepth::UINT8 ? IM_UtilLuminance::getUInt8Weights(unsigned(selector))[k]
                                                       : IM_UtilLuminance::getUInt16Weights(unsigned(selector))[k];
                index += std::round(s[k] * w / topOf(depth));
            }
        }
        else if (lum)
        {
            const float *w = IM_UtilLuminance::getFloatWeights(unsigned(selector));
            index = float(double(w[0]) * s[0] + double(w[1]) * s[1] + double(w[2]) * s[2]);
        }
        else
            index = s[selector];
        // Integer pixels look up a table with one entry per level, stored as three values in a
        // row, hence the factor 3. The stored sample is the index, without any scaling.
        if (depth == IM_BitDepth::UINT8)
            for (int k = 0; k < 3; ++k)
                e[k] = (*table8)[size_t(index) * 3 + size_t(k)];
        else if (depth == IM_BitDepth::UINT16)
            for (int k = 0; k < 3; ++k)
                e[k] = (*table16)[size_t(index) * 3 + size_t(k)];
        else
        {
            float v[3];
            // Float pixels skip the tables and ask the ramp at the exact position, which may lie
            // outside 0 to 1.
            ramp.getValue(float(index), v);
            for (int k = 0; k < 3; ++k)
                e[k] = v[k];
        }
    };
}

// Adds the shared line check to the Module fixture and keeps no state of its own.
// IMColorOpsThreads derives from it.
class IMColorOps : public Module
{
protected:
    // Runs a recolouring operation over random images of every depth, mask
    // depth and mask mode, with every channel and with channels 0 and 2
    // only, and compares with the reference: integers exactly, floats
    // within 1e-6. A mix either mixes the effect by the mask value
    // (refMix) or, for monochrome (scaledMix), scales the amount.
    // How a mix weighs: by refMix, by scaling the effect's amount, or as
    // hue adjustment (a 16-bit mask's high byte on 8-bit pixels, a float
    // mask that rounds to level 0 keeping integer pixels).
    enum MixKind
    {
        PLAIN,
        SCALED,
        HUE
    };

    // effectOf builds the reference for a given mask level. Only monochrome's depends on that
    // level; the callers for hue and gradient ignore the argument and leave the mask to refMix.
    void checkLines(IM_UnaryMaskOp &op, const std::function<Effect(double maskLevel)> &effectOf,
                    MixKind kind, int channels)
    {
        // The window starts at x 2, y 1, so an operation that took coordinates for offsets from
        // zero would read or write the wrong pixel.
        IM_Region w(13, 5, 2, 1);
        // Built once for the whole check, since the gradient's reference fills a 256-entry and a
        // 65536-entry table each time it is made.
        const Effect fixed = effectOf(1.0);
        for (int depth : theDepths)
            for (int mode = 0; mode <= 2; ++mode)
                for (int maskDepth : theDepths)
                    for (int channelMask : {31, 5})
                    {
                        // Mode 2 uses no mask, so further mask depths would only repeat the same
                        // run. That leaves seven pairs of mode and mask depth, and 42 runs over
                        // all depths and channel masks.
                        if (mode == 2 && maskDepth != IM_BitDepth::UINT8)
                            continue;
                        SCOPED_TRACE("depth " + std::to_string(depth) + " mode " +
                                     std::to_string(mode) + " mask depth " +
                                     std::to_string(maskDepth) + " channels " +
                                     std::to_string(channelMask));
                        // With depths 0 to 2 the source seeds are 7 to 9 and the mask seeds 11 to
                        // 13, so source and mask never share a seed.
                        ImgPtr src = randomImage(w, depth, channels, 7 + depth);
                        // The mask has two channels and the second is picked below, so reading
                        // channel 0 by mistake would give different weights.
                        ImgPtr mask = randomImage(w, maskDepth, 2, 11 + maskDepth);
                        ImgPtr result = makeImage(w, depth, channels);
                        // One operation object serves all runs, so a setting kept from the
                        // previous run would show as a mismatch too.
                        op.setMaskMode(mode);
                        op.setMaskChannel(1);
                        op.setChannelMask(channelMask);
                        // A failed ASSERT returns from this helper only; the calling test goes on
                        // with its next operation.
                        ASSERT_TRUE(op.execute(result.get(), {src.get(), mask.get()}));
                        EXPECT_EQ(messages(), "");
                        for (int y = w.getY(); y <= w.getTopY(); ++y)
                            for (int x = w.getX(); x <= w.getLastX(); ++x)
                            {
                                // The zeros give the fourth sample a defined value when the source
                                // has three channels. e has no fourth entry, so it may be read
                                // only for k below 3.
                                double s[4] = {0, 0, 0, 0}, e[3];
                                for (int k = 0; k < channels; ++k)
                                    s[k] = IMTest::stored(*src, x, y, k);
                                double m = IMTest::stored(*mask, x, y, 1);
                                double ml = level(maskDepth, m);
                                // Monochrome puts the mask into the amount, so the result is
                                // rounded once. Mixing afterwards with refMix would weigh an
                                // effect that had already been rounded.
                                if (mode == 1 && kind == SCALED)
                                    effectOf(double(float(ml)))(depth, s, e);
                                else
                                    fixed(depth, s, e);
                                int md = maskDepth;
                                double mw = m;
                                // The low byte is dropped: 255 becomes 0 and 32768 becomes 128.
                                // From 0 to 255 the latter gives 128, where the full 16-bit weight
                                // would give 127.
                                if (kind == HUE && depth == IM_BitDepth::UINT8 && md == IM_BitDepth::UINT16)
                                    mw = std::floor(m / 256), md = IM_BitDepth::UINT8;
                                // The mask is judged on the levels of the pixels, not of the mask:
                                // 1/140000 is about 0.47 of a 16-bit level and counts as 0. Only
                                // the mix uses mw. On/off tests m itself, so the same tiny value
                                // still applies the full effect there.
                                if (kind == HUE && depth != IM_BitDepth::FLOAT32 && md == IM_BitDepth::FLOAT32 &&
                                    quantized(depth, m) == 0)
                                    mw = 0;
                                for (int k = 0; k < channels; ++k)
                                {
                                    // The source is the starting point, so a fourth channel, a
                                    // channel left out by the channel mask and a pixel switched
                                    // off all have to come through unchanged.
                                    double want = IMTest::stored(*src, x, y, k);
                                    bool selected = (channelMask >> k) & 1;
                                    // k < 3 is tested first and keeps e within bounds. For
                                    // monochrome under a mix e already holds the masked colour, so
                                    // it is taken as it is, like the effect of modes 0 and 2.
                                    if (k < 3 && selected && !(mode == 0 && maskZero(m)))
                                        want = mode == 1 && kind != SCALED
                                                   ? refMix(depth, md, s[k], e[k], mw)
                                                   : e[k];
                                    double got = IMTest::stored(*result, x, y, k);
                                    if (depth == IM_BitDepth::FLOAT32)
                                        ASSERT_NEAR(got, want, 1e-6) << x << "," << y << " c" << k;
                                    else
                                        ASSERT_EQ(got, want) << x << "," << y << " c" << k << " m " << m;
                                }
                            }
                    }
    }
};

} // namespace

// Every line class of monochrome, hue adjustment and the indexed gradient
// on random rows against the plain reference.
TEST_F(IMColorOps, RecolouringLinesAgainstReference)
{
    {
        SCOPED_TRACE("monochrome");
        OpPtr<IM_Monochrome> op(new IM_Monochrome);
        op->setAmount(0.7f);
        op->setLuminanceType(1);
        // The amount and type repeat the operation's settings above and have to be changed
        // together with them.
        checkLines(*op, [](double scale) { return monoEffect(0.7f, 1, scale); }, SCALED, 4);
    }
    {
        SCOPED_TRACE("hue adjustment");
        OpPtr<IM_HueAdjust> op(new IM_HueAdjust);
        UT_Color offset(UT_Color::HSV, 100.0f, -0.2f, 0.1f);
        op->setOffset(offset);
        // Three channels only, so this check does not touch a fourth; HueAdjustAndKeyCases checks
        // that one with a float alpha.
        checkLines(*op, [offset](double) { return hueEffect(offset); }, HUE, 3);
    }
    UT_GradientColor ramp(UT_Color::HSV, UT_Color(UT_Color::HSV, 0.0f, 0.8f, 0.2f),
                          UT_Color(UT_Color::HSV, 300.0f, 0.3f, 1.0f));
    for (bool lum : {true, false})
    {
        SCOPED_TRACE(lum ? "gradient by luminance" : "gradient by channel 3");
        OpPtr<IM_IndexedGradient> op(new IM_IndexedGradient);
        // The operation gets a copy of its own, while the reference goes on reading the local
        // ramp, which lives until the test ends.
        op->setGradient(new UT_GradientColor(ramp));
        if (lum)
            op->setLuminanceType(2);
        else
            op->setIndexChannel(3);
        // Channel 3 lies outside the three recoloured channels, so the index channel itself must
        // survive in the result. It also needs the four-channel source.
        checkLines(*op, [&ramp, lum](double) { return rampEffect(ramp, lum, lum ? 2 : 3); }, PLAIN,
                   4);
    }
}

// Weights and mixes at the corners of the depth pairs, one pixel each.
TEST_F(IMColorOps, WeightsAndMixes)
{
    // The wanted values are written out and not taken from refMix, so an error shared by the
    // engine and the reference would still show. A NaN mask on 16-bit pixels is expected to store
    // 0 and not the source value.
    struct Case
    {
        const char *op;
        int depth, maskDepth, mode;
        double mask, s, e, want;  // stored values of channel 1
    } cases[] = {
        // The mask operation: processed e over unprocessed s.
        {"mask", 0, 0, 1, 128, 0, 255, 128},
        {"mask", 0, 0, 1, 255, 3, 250, 250},
        {"mask", 1, 0, 1, 255, 0, 65535, 65280},
        {"mask", 0, 1, 1, 32768, 0, 255, 127},
        {"mask", 0, 1, 1, 40000, 128, 128, 128},
        {"mask", 0, 2, 1, 2.0, 100, 200, 255},   // clamped, not cut to 8 bits
        {"mask", 0, 2, 1, -1.0, 100, 200, 0},
        {"mask", 1, 2, 1, NAN, 100, 200, 0},
        {"mask", 0, 1, 0, 1, 0, 255, 255},
        {"mask", 2, 2, 0, -0.5, 0.25, 0.75, 0.75},
        // Hue adjustment, red turned green: channel 1 from 0 to the top.
        {"hue", 1, 0, 1, 255, 0, 65535, 65280},
        {"hue", 0, 1, 1, 255, 0, 255, 0},        // the high byte, 0
        {"hue", 0, 1, 1, 32768, 0, 255, 128},
        {"hue", 0, 1, 0, 255, 0, 255, 255},      // on/off: the full effect
        {"hue", 1, 2, 1, 1.0 / 140000, 0, 65535, 0},
        {"hue", 0, 2, 0, 0.000001, 0, 255, 255},
        {"hue", 2, 2, 1, 2.0, 0, 1, 2},
        {"hue", 2, 2, 1, -1.0, 0, 1, -1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.op) + " depth " + std::to_string(c.depth) + " mask depth " +
                     std::to_string(c.maskDepth) + " mask " + std::to_string(c.mask));
        IM_Region w(1, 1, 0, 0);
        ImgPtr src = makeImage(w, c.depth, 3);
        ImgPtr other = makeImage(w, c.depth, 3);
        ImgPtr mask = makeImage(w, c.maskDepth, 1);
        ImgPtr result = makeImage(w, c.depth, 3);
        IMTest::setStored(*mask, 0, 0, 0, c.mask);
        bool ok;
        if (std::string(c.op) == "mask")
        {
            // Only channel 1 is set and compared; the other channels stay as makeImage leaves
            // them.
            IMTest::setStored(*src, 0, 0, 1, c.s);
            IMTest::setStored(*other, 0, 0, 1, c.e);
            OpPtr<IM_MaskOp> op(new IM_MaskOp);
            op->setMaskMode(c.mode);
            // The mask operation takes the processed image first, then the unprocessed one, then
            // the mask. The recolouring operations take the source and the mask.
            ok = op->execute(result.get(), {other.get(), src.get(), mask.get()});
        }
        else
        {
            // The hue rows do not read s and e. Full red turned by 120 degrees becomes full green,
            // so channel 1 goes from 0 to the top of the depth, and the two columns only record
            // that.
            IMTest::setStored(*src, 0, 0, 0, topOf(c.depth));
            OpPtr<IM_HueAdjust> op(new IM_HueAdjust);
            op->setOffset(UT_Color(UT_Color::HSV, 120.0f, 0.0f, 0.0f));
            op->setMaskMode(c.mode);
            ok = op->execute(result.get(), {src.get(), mask.get()});
        }
        ASSERT_TRUE(ok);
        // An exact comparison works for the float rows too, because 0.75, 2 and -1 have exact
        // binary forms.
        EXPECT_EQ(IMTest::stored(*result, 0, 0, 1), c.want);
    }
}

// Monochrome's mix, amount and clamping on one 8-bit pixel.
TEST_F(IMColorOps, MonochromeCases)
{
    struct Case
    {
        // In the mode 2 rows the amount is the whole factor. In the mix rows mask 128 scales it to
        // 128/255, so red 255 with luminance 85 goes to 169.7, stored as 170, and the zeros go to
        // 42.7, stored as 43.
        int type, mode;
        float amount, mask;
        int channelMask;
        double in[3], want[3];
    } cases[] = {
        {0, 2, 1.0f, 0, 31, {255, 0, 0}, {85, 85, 85}},
        {1, 2, 1.0f, 0, 31, {255, 0, 0}, {76, 76, 76}},
        {2, 2, 1.0f, 0, 31, {255, 0, 0}, {54, 54, 54}},
        {3, 2, 1.0f, 0, 31, {255, 0, 0}, {255, 255, 255}},
        {1, 2, 1.0f, 0, 31, {200, 100, 50}, {125, 125, 125}},
        {1, 2, 0.5f, 0, 31, {200, 100, 50}, {163, 113, 88}},
        {0, 2, 1.0f, 0, 1, {255, 0, 0}, {85, 0, 0}},
        {0, 1, 1.0f, 128, 31, {255, 0, 0}, {170, 43, 43}},
        {0, 1, 1.0f, 128, 2, {255, 0, 0}, {255, 43, 0}},
        {0, 2, -0.5f, 0, 31, {255, 0, 0}, {255, 0, 0}},   // 297.5 and -42.5, clamped
        {0, 2, 0.0f, 0, 31, {12, 34, 56}, {12, 34, 56}},
    };
    for (const Case &c : cases)
    {
        IM_Region w(1, 1, 0, 0);
        ImgPtr src = makeImage(w, 0, 3);
        ImgPtr mask = makeImage(w, 0, 1);
        ImgPtr result = makeImage(w, 0, 3);
        for (int k = 0; k < 3; ++k)
            IMTest::setStored(*src, 0, 0, k, c.in[k]);
        IMTest::setStored(*mask, 0, 0, 0, c.mask);
        OpPtr<IM_Monochrome> op(new IM_Monochrome);
        op->setLuminanceType(c.type);
        op->setAmount(c.amount);
        op->setMaskMode(c.mode);
        op->setChannelMask(c.channelMask);
        // The mask is passed in mode 2 as well. Those masks are 0, so an operation that read them
        // would leave the source unchanged and fail the rows that expect a new colour.
        ASSERT_TRUE(op->execute(result.get(), {src.get(), mask.get()}));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(IMTest::stored(*result, 0, 0, k), c.want[k]) << "case " << (&c - cases) << " c" << k;
    }
    // Float masks of 2 and -1 move 8-bit pixels past the luminance, clamped.
    for (float m : {2.0f, -1.0f})
    {
        IM_Region w(1, 1, 0, 0);
        ImgPtr src = makeImage(w, 0, 3), mask = makeImage(w, 2, 1), result = makeImage(w, 0, 3);
        // Only red is set. The expected 170 in channel 1 relies on makeImage leaving the other
        // samples at zero.
        IMTest::setStored(*src, 0, 0, 0, 255);
        IMTest::setStored(*mask, 0, 0, 0, m);
        OpPtr<IM_Monochrome> op(new IM_Monochrome);
        // Neither type nor amount is set, so this also holds the defaults in place: the expected
        // numbers need luminance 85, which type 0 gives for red, and an amount of 1.
        op->setMaskMode(1);
        ASSERT_TRUE(op->execute(result.get(), {src.get(), mask.get()}));
        // m 2: 255 + 2 (85 - 255) = -85 -> 0, 0 + 170 -> 170; m -1: 425 -> 255, -85 -> 0.
        EXPECT_EQ(IMTest::stored(*result, 0, 0, 0), m > 0 ? 0 : 255);
        EXPECT_EQ(IMTest::stored(*result, 0, 0, 1), m > 0 ? 170 : 0);
    }
}

// Colour cases of hue adjustment (float pixels) and the keys.
TEST_F(IMColorOps, HueAdjustAndKeyCases)
{
    struct Hue
    {
        UT_Color offset;
        // Hue wraps and does not stop at the end: green at 120 plus 300 is 420, which is 60,
        // yellow. Saturation stops at 0, so an offset of -1 turns 0.8, 0.4, 0.2 into grey at its
        // value 0.8. Grey 0.5 stays grey, and only the value offset of 0.25 shows.
        float in[3], want[3];
    } hues[] = {
        {UT_Color(), {2, 0.5f, -0.5f}, {1, 0.5f, 0}},
        {UT_Color(UT_Color::HSV, 0, 0, 0), {2, 0.5f, 0.5f}, {1, 0.25f, 0.25f}},
        {UT_Color(UT_Color::HSV, 120, 0, 0), {1, 0, 0}, {0, 1, 0}},
        {UT_Color(UT_Color::HSV, 300, 0, 0), {0, 1, 0}, {1, 1, 0}},
        {UT_Color(UT_Color::HSV, 0, -1, 0), {0.8f, 0.4f, 0.2f}, {0.8f, 0.8f, 0.8f}},
        {UT_Color(UT_Color::HSV, 90, 0.5f, 0.25f), {0.5f, 0.5f, 0.5f}, {0.75f, 0.75f, 0.75f}},
    };
    for (const Hue &h : hues)
    {
        IM_Region w(1, 1, 0, 0);
        ImgPtr src = makeImage(w, 2, 4), result = makeImage(w, 2, 4);
        for (int k = 0; k < 3; ++k)
            setValue(*src, 0, 0, k, h.in[k]);
        setValue(*src, 0, 0, 3, 0.3f);
        OpPtr<IM_HueAdjust> op(new IM_HueAdjust);
        op->setOffset(h.offset);
        // A null mask entry is accepted as no mask. The colours may differ by 1e-6 after the
        // conversions, but the fourth channel must be the very same float.
        ASSERT_TRUE(op->execute(result.get(), {src.get(), nullptr}));
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(getValue(*result, 0, 0, k), h.want[k], 1e-6) << (&h - hues);
        EXPECT_EQ(getValue(*result, 0, 0, 3), 0.3f);
    }

    // The chroma key function.
    const float lo[3] = {100, 0.5f, 0.3f}, hi[3] = {140, 1, 0.7f}, soft[3] = {36, 0.1f, 0.1f};
    // Rows point at shared arrays of hue, saturation and lightness, which have to live as long as
    // the table. In the second row hue 150 is 10 past the upper bound of 140 with softness 36,
    // which leaves 1 - 10/36.
    struct Key
    {
        float hsl[3];
        const float *lo, *hi, *soft;
        float want;
    };
    // A bound of -1 takes saturation or lightness out of the test. The low hue of 330 lies above
    // the high one of 30, so the range runs through 0: 350 and 0 are inside, and 40 is half way
    // down the softness of 20.
    const float wlo[3] = {330, -1, -1}, whi[3] = {30, -1, -1}, wsoft[3] = {20, 0, 0};
    // Hue 160 is 20 past 140 with softness 40, which gives 0.5.
    const float plo[3] = {100, -1, -1}, phi[3] = {140, -1, -1}, psoft[3] = {40, 0, 0};
    // Equal hue bounds let every hue pass, so 200 against 50 to 50 gives 1. With softness 0 the
    // edge is hard, and 141 against an upper bound of 140 already gives 0.
    const float elo[3] = {50, -1, -1}, zsoft[3] = {0, 0, 0};
    const Key keys[] = {
        {{120, 1, 0.5f}, lo, hi, soft, 1},
        {{150, 1, 0.5f}, lo, hi, soft, 1 - 10.0f / 36},
        {{0, 0, 0.5f}, lo, hi, soft, 0},
        {{350, 1, 0.5f}, wlo, whi, wsoft, 1},
        {{0, 1, 0.5f}, wlo, whi, wsoft, 1},
        {{30, 1, 0.5f}, wlo, whi, wsoft, 1},
        {{40, 1, 0.5f}, wlo, whi, wsoft, 0.5f},
        {{45, 1, 0.5f}, wlo, whi, wsoft, 0.25f},
        {{100, 1, 0.5f}, wlo, whi, wsoft, 0},
        {{200, 1, 0.5f}, elo, elo, wsoft, 1},
        {{160, 1, 0.5f}, plo, phi, psoft, 0.5f},
        {{300, 1, 0.5f}, plo, phi, psoft, 0},
        {{300, 0, 0.5f}, plo, phi, psoft, 1},   // grey: no hue distance
        {{141, 1, 0.5f}, plo, phi, zsoft, 0},
    };
    for (const Key &k : keys)
        EXPECT_NEAR(IM_ChromaKey::computeKey(k.hsl, k.lo, k.hi, k.soft), k.want, 1e-6) << (&k - keys);

    // The soft band of the luma key.
    const float band[][2] = {{0, 0}, {0.05f, 0.5f}, {0.1f, 1}, {0.5f, 1}, {0.9f, 1}, {0.95f, 0.5f},
                             {1, 0}, {1.5f, 0}, {-0.1f, 0}};
    // The four numbers are the foot and top of the rising edge and the top and foot of the falling
    // one: 0.05 is half way up from 0 to 0.1, and 0.95 half way down from 0.9 to 1.
    for (const auto &b : band)
        EXPECT_NEAR(IM_LumaKey::computeKey(b[0], 0, 0.1f, 0.9f, 1), b[1], 1e-6) << b[0];
    // A rising edge of no width must not divide zero by zero; a luminance right on it counts as
    // inside.
    EXPECT_EQ(IM_LumaKey::computeKey(0.3f, 0.3f, 0.3f, 0.9f, 1), 1.0f);

    // Keys through the lines: 8-bit levels of the key, the colour copied.
    IM_Region w(3, 1, 0, 0);
    ImgPtr src = makeImage(w, 0, 3);
    const double pix[3][3] = {{0, 255, 0}, {204, 204, 204}, {255, 0, 0}};
    for (int x = 0; x < 3; ++x)
        for (int k = 0; k < 3; ++k)
            IMTest::setStored(*src, x, 0, k, pix[x][k]);
    OpPtr<IM_ChromaKey> chroma(new IM_ChromaKey);
    chroma->setLowColor(UT_Color(UT_Color::HSL, 100, 0.5f, 0.3f));
    chroma->setHighColor(UT_Color(UT_Color::HSL, 140, 1, 0.7f));
    chroma->setSoftness(UT_Color(UT_Color::HSL, 36, 0.1f, 0.1f));
    // The result has one channel more than the source: the colour is copied and the key goes into
    // channel 3.
    ImgPtr keyed = makeImage(w, 0, 4);
    ASSERT_TRUE(chroma->execute(keyed.get(), {src.get(), nullptr}));
    EXPECT_EQ(IMTest::stored(*keyed, 0, 0, 3), 255);
    EXPECT_EQ(IMTest::stored(*keyed, 1, 0, 3), 0);
    EXPECT_EQ(IMTest::stored(*keyed, 0, 0, 1), 255);
    OpPtr<IM_LumaKey> luma(new IM_LumaKey);
    luma->setLuminanceType(1);
    luma->setInvert(true);
    // Alpha only writes the key alone, which is why the result has a single channel. The inversion
    // turns the full key of the band into 0.
    luma->setAlphaOnly(true);
    ImgPtr alpha = makeImage(w, 0, 1);
    ASSERT_TRUE(luma->execute(alpha.get(), {src.get(), nullptr}));
    // Green 150/255, grey 0.8 and red 76/255 lie inside the band: inverted 0.
    EXPECT_EQ(IMTest::stored(*alpha, 0, 0, 0), 0);
    EXPECT_EQ(IMTest::stored(*alpha, 1, 0, 0), 0);
    EXPECT_EQ(IMTest::stored(*alpha, 2, 0, 0), 0);
}

// Backing colours of the result descriptors.
TEST_F(IMColorOps, BackingColours)
{
    IM_Region w(4, 4, 0, 0);
    // Builds the source and mask descriptors in the order computeResultDesc takes them. Depth 3
    // with an empty backing list means no mask, and then no mask backing is set.
    auto descs = [&](int depth, int channels, std::vector<float> backing, int maskDepth,
                     std::vector<float> maskBacking) {
        IM_ImgDesc s(w, depth, channels), m(w, maskDepth, int(maskBacking.size()));
        s.setBackingColor(backing);
        if (maskDepth != IM_BitDepth::UNKNOWN)
            m.setBackingColor(maskBacking);
        return std::vector<IM_ImgDesc>{s, m};
    };
    IM_ImgDesc out;
    OpPtr<IM_Monochrome> mono(new IM_Monochrome);
    // The backing colour goes through the levels of the depth like a pixel: red 1 is 255, its
    // luminance 85, and 85/255 is expected exactly, not a third.
    ASSERT_TRUE(mono->computeResultDesc(descs(0, 3, {1, 0, 0}, 3, {}), out));
    EXPECT_EQ(out.getBackingColor(), (std::vector<float>{85 / 255.0f, 85 / 255.0f, 85 / 255.0f}));
    mono->setMaskMode(1);
    // The mask backing of 0.5 is level 128 in 8 bits, which gives the same 170 and 43 as the mix
    // rows of MonochromeCases.
    ASSERT_TRUE(mono->computeResultDesc(descs(0, 3, {1, 0, 0}, 0, {0.5f}), out));
    EXPECT_EQ(out.getBackingColor(), (std::vector<float>{170 / 255.0f, 43 / 255.0f, 43 / 255.0f}));

    OpPtr<IM_IndexedGradient> ramp(new IM_IndexedGradient);
    ramp->setGradient(new UT_GradientColor(UT_Color::RGB, UT_Color(UT_Color::RGB, 0, 0, 1),
                                           UT_Color(UT_Color::RGB, 1, 0, 0)));
    ramp->setLuminanceType(0);
    // White has full luminance and takes the ramp's last colour, red. The alpha of 0.5 is not
    // recoloured but still moves to an 8-bit level, 128/255.
    ASSERT_TRUE(ramp->computeResultDesc(descs(0, 4, {1, 1, 1, 0.5f}, 3, {}), out));
    EXPECT_EQ(out.getBackingColor(), (std::vector<float>{1, 0, 0, 128 / 255.0f}));
    ramp->setMaskMode(0);
    // A mask backing of 0 switches the effect off outside the mask's window, so the backing colour
    // keeps the source's white.
    ASSERT_TRUE(ramp->computeResultDesc(descs(0, 4, {1, 1, 1, 0.5f}, 0, {0}), out));
    EXPECT_EQ(out.getBackingColor(), (std::vector<float>{1, 1, 1, 128 / 255.0f}));
    // A one-channel source: three channels, all from the ramp.
    ramp->setIndexChannel(0);
    // Index 0 takes the ramp's first colour, blue.
    ASSERT_TRUE(ramp->computeResultDesc(descs(1, 1, {0}, 3, {}), out));
    EXPECT_EQ(out.getChannels(), 3);
    EXPECT_EQ(out.getBackingColor(), (std::vector<float>{0, 0, 1}));

    // Keys: the backing key alone for alpha only; a garbage matte forces 0.
    OpPtr<IM_LumaKey> luma(new IM_LumaKey);
    luma->setAlphaOnly(true);
    // 0.05 is half way up the rising edge from 0 to 0.1, so the key is 0.5.
    ASSERT_TRUE(luma->computeResultDesc(descs(2, 3, {0.05f, 0.05f, 0.05f}, 3, {}), out));
    EXPECT_EQ(out.getChannels(), 1);
    EXPECT_NEAR(out.getBackingColor()[0], 0.5f, 1e-4);
    luma->setAlphaOnly(false);
    luma->setMaskMode(0);
    // Any mask backing other than 0 acts as a garbage matte, so 0.5 forces the key to 0 although
    // the luminance of 0.5 lies inside the band. The colour is kept.
    ASSERT_TRUE(luma->computeResultDesc(descs(2, 3, {0.5f, 0.5f, 0.5f}, 2, {0.5f}), out));
    EXPECT_EQ(out.getBackingColor(), (std::vector<float>{0.5f, 0.5f, 0.5f, 0}));
    OpPtr<IM_ChromaKey> chroma(new IM_ChromaKey);
    // A hue of -1 takes hue out of the test, so that only saturation and lightness decide about
    // black, which has no hue.
    chroma->setLowColor(UT_Color(UT_Color::HSL, -1, 0.5f, 0.3f));
    chroma->setHighColor(UT_Color(UT_Color::HSL, -1, 1, 0.7f));
    chroma->setSoftness(UT_Color(UT_Color::HSL, 0, 0.5f, 0.5f));
    // Black: saturation 0.5 below, lightness 0.3 below: max(1, 0.6): 0.
    ASSERT_TRUE(chroma->computeResultDesc(descs(2, 3, {0, 0, 0}, 3, {}), out));
    EXPECT_EQ(out.getBackingColor(), (std::vector<float>{0, 0, 0, 0}));
    chroma->setInvert(true);
    ASSERT_TRUE(chroma->computeResultDesc(descs(2, 3, {0, 0, 0}, 3, {}), out));
    EXPECT_EQ(out.getBackingColor()[3], 1.0f);

    // The hue adjustment of a float backing colour.
    OpPtr<IM_HueAdjust> hue(new IM_HueAdjust);
    hue->setOffset(UT_Color(UT_Color::HSV, 120, 0, 0));
    ASSERT_TRUE(hue->computeResultDesc(descs(2, 4, {1, 0, 0, 0.25f}, 3, {}), out));
    EXPECT_EQ(out.getBackingColor(), (std::vector<float>{0, 1, 0, 0.25f}));
}

// A mask smaller than the source, with mask backing 0, 0.5 and 1: the
// keyers compute the key outside the mask's window, the mask operation
// copies the unprocessed image through where the backing is 0.
TEST_F(IMColorOps, MaskSmallerThanSource)
{
    // The mask covers x 0 and 1 of the six columns; from x 2 on only its backing colour counts.
    IM_Region w(6, 2, 0, 0), small(2, 2, 0, 0);
    for (float backing : {0.0f, 0.5f, 1.0f})
    {
        SCOPED_TRACE(backing);
        ImgPtr src = makeImage(w, 0, 3);
        fillImage(*src, [](int x, int, int c) { return c == 1 ? 1.0f : x * 0.1f; });
        ImgPtr mask = makeImage(small, 0, 1, {backing});
        fillImage(*mask, [](int, int, int) { return 0.0f; });
        ImgPtr result = makeImage(w, 0, 4);
        OpPtr<IM_LumaKey> luma(new IM_LumaKey);
        luma->setMaskMode(0);
        ASSERT_TRUE(luma->execute(result.get(), {src.get(), mask.get()}));
        for (int x = 0; x < 6; ++x)
        {
            // Inside the window the mask is 0: the key. Outside, backing 0
            // keys, any other value is a garbage matte.
            bool keyed = x < 2 || backing == 0.0f;
            // Channels 0 and 2 are equal, so their rounded term is doubled, and the full green
            // channel adds 85. At x 5 the sample 128 gives 43, so the luminance is 2 * 43 + 85 =
            // 171.
            double lum = std::round(IMTest::stored(*src, x, 0, 0) * 85 / 255) * 2 + 85;
            float k = IM_LumaKey::computeKey(float(lum / 255), 0, 0.1f, 0.9f, 1);
            EXPECT_EQ(IMTest::stored(*result, x, 0, 3), keyed ? IMquantize8(k) : 0) << x;
            // The colour is copied even where the matte sets the key to 0; it is not multiplied by
            // the key.
            EXPECT_EQ(IMTest::stored(*result, x, 0, 1), 255);
        }

        ImgPtr processed = makeImage(w, 0, 3), mixed = makeImage(w, 0, 3);
        fillImage(*processed, [](int, int, int) { return 1.0f; });
        OpPtr<IM_MaskOp> op(new IM_MaskOp);
        op->setMaskMode(1);
        ASSERT_TRUE(op->execute(mixed.get(), {processed.get(), src.get(), mask.get()}));
        for (int x = 0; x < 6; ++x)
        {
            double s = IMTest::stored(*src, x, 0, 0);
            // Inside the window the mask is 0 and the unprocessed value stays. Outside, the
            // backing weighs like a mask value: at x 5 with backing 0.5, s 128 and white mixed at
            // level 128 give 191.75, stored as 192.
            double want = x < 2 ? s : refMix(0, 0, s, 255, IMquantize8(backing));
            EXPECT_EQ(IMTest::stored(*mixed, x, 0, 0), want) << x;
        }
    }
}

// The operations' errors: nothing is written.
TEST_F(IMColorOps, Errors)
{
    IM_Region w(2, 2, 0, 0);
    ImgPtr rgb8 = makeImage(w, 0, 3), rgb16 = makeImage(w, 1, 3), two8 = makeImage(w, 0, 2),
           rgba8 = makeImage(w, 0, 4), one8 = makeImage(w, 0, 1), five8 = makeImage(w, 0, 5),
           moved = makeImage(IM_Region(2, 2, 1, 0), 0, 3), big = makeImage(IM_Region(3, 2, 0, 0), 0, 3);
    OpPtr<IM_Monochrome> mono(new IM_Monochrome);
    OpPtr<IM_HueAdjust> hue(new IM_HueAdjust);
    OpPtr<IM_MaskOp> mask(new IM_MaskOp);
    OpPtr<IM_ChromaKey> chroma(new IM_ChromaKey);
    OpPtr<IM_LumaKey> luma(new IM_LumaKey);
    OpPtr<IM_IndexedGradient> ramp(new IM_IndexedGradient);
    ramp->setGradient(new UT_GradientColor);
    struct Case
    {
        IM_Op *op;
        IM_Img *result;
        std::vector<IM_Img *> inputs;
        // Runs just before its case and changes an operation that other rows share, so the setting
        // stays for the rows after it. The order of the rows matters: mask channel 3 of monochrome
        // is put back to 0 later, so that the luminance type is what gets refused.
        std::function<void()> set;
        std::string want;
    };
    auto none = [] {};
    const Case cases[] = {
        {mono.get(), nullptr, {rgb8.get()}, none, "Image result is NULL"},
        {hue.get(), rgb8.get(), {nullptr}, none, "Image source is NULL"},
        {mask.get(), rgb8.get(), {rgb8.get(), nullptr}, none, "Image Original is NULL"},
        {mask.get(), rgb8.get(), {big.get(), rgb8.get()}, none, "Images Input and Original are not the same size"},
        {mask.get(), rgb8.get(), {moved.get(), rgb8.get()}, none, "Images Input and Original don't have the same offset"},
        {mask.get(), rgb16.get(), {rgb8.get(), rgb8.get()}, none, "Images Input and Result don't have the same bit depth"},
        {mono.get(), rgb16.get(), {rgb8.get()}, none, "Images result and source don't have the same bit depth"},
        {hue.get(), rgba8.get(), {rgb8.get()}, none, "Images source and result don't have the same number of channels"},
        {mono.get(), two8.get(), {two8.get()}, none, "Image source needs 3 channels"},
        {chroma.get(), rgb8.get(), {rgb8.get()}, none, "Image result needs 1 or at least 4 channels"},
        {luma.get(), five8.get(), {rgb8.get()}, none, "Images source and result don't have the same number of channels"},
        {luma.get(), one8.get(), {two8.get()}, none, "Image source needs 3 channels"},
        {ramp.get(), rgb16.get(), {rgb8.get()}, none, "Images Result and Source don't have the same bit depth"},
        {ramp.get(), two8.get(), {two8.get()}, none, "Image Result needs 3 channels"},
        {ramp.get(), rgb8.get(), {one8.get()}, [&] { ramp->setLuminanceType(0); }, "Image source needs 3 channels"},
        {ramp.get(), rgba8.get(), {rgba8.get()}, [&] { ramp->setIndexChannel(4); }, "Image source needs 5 channels"},
        {mono.get(), rgb8.get(), {rgb8.get(), one8.get()}, [&] { mono->setMaskChannel(3); }, "Image mask needs 4 channels"},
        {chroma.get(), rgba8.get(), {rgb8.get(), one8.get()}, [&] { chroma->setMaskMode(1); }, "Mask type is invalid"},
        {hue.get(), rgb8.get(), {rgb8.get()}, [&] { hue->setMaskMode(7); }, "Mask type is invalid"},
        {luma.get(), rgba8.get(), {rgb8.get()}, [&] { luma->setLuminanceType(9); }, "Luminance type is invalid"},
        {mono.get(), rgb8.get(), {rgb8.get()}, [&] { mono->setMaskChannel(0); mono->setLuminanceType(9); }, "Luminance type is invalid"},
        {ramp.get(), rgb8.get(), {rgb8.get()}, [&] { ramp->setLuminanceType(9); }, "Luminance type is invalid"},
    };
    for (const Case &c : cases)
    {
        c.set();
        if (c.result)
            fillImage(*c.result, [](int, int, int) { return 0.35f; });
        // The first row has a null result, so the fill, the copy and the comparison all have to
        // ask for it first.
        std::vector<uint8_t> before = c.result ? bytesOf(*c.result) : std::vector<uint8_t>();
        EXPECT_FALSE(c.op->execute(c.result, c.inputs)) << c.want;
        // The wanted text only has to occur in the log, so other words around it do not fail the
        // row.
        EXPECT_NE(messages().find(c.want), std::string::npos) << c.want;
        if (c.result)
        {
            EXPECT_EQ(bytesOf(*c.result), before) << c.want;
        }
    }
    // The descriptor steps answer false for the settings execute refuses.
    IM_ImgDesc out;
    // The empty second descriptor stands for no mask. These calls rely on the last settings the
    // loop left behind: type 9 on monochrome, luma key and ramp, mode 7 on hue adjustment and mode
    // 1 on the chroma key.
    std::vector<IM_ImgDesc> in{IM_ImgDesc(w, 0, 3), IM_ImgDesc()};
    EXPECT_FALSE(mono->computeResultDesc(in, out));
    EXPECT_FALSE(hue->computeResultDesc(in, out));
    EXPECT_FALSE(luma->computeResultDesc(in, out));
    EXPECT_FALSE(chroma->computeResultDesc(in, out));
    EXPECT_FALSE(ramp->computeResultDesc(in, out));
    // Unlike execute, the descriptor step refuses without a message.
    EXPECT_EQ(messages(), "");
}

// The registry's makers on their default records.
TEST_F(IMColorOps, RegistryMakers)
{
    // Stopped first, so that the start below does not meet a map left running by the fixture or an
    // earlier test.
    IM_MetaMap::stop();
    ASSERT_TRUE(IM_MetaMap::start());
    IM_MetaMap &map = *IM_MetaMap::get();
    IM_Region w(5, 3, 0, 0);
    for (int depth : theDepths)
    {
        ImgPtr src = randomImage(w, depth, 4, 3);
        for (const char *name : {"hueadjust", "monochrome", "mask", "chromakey"})
        {
            SCOPED_TRACE(std::string(name) + " depth " + std::to_string(depth));
            OpPtr<IM_Op> op(map.createOp(name, map.createArgs(name)));
            ASSERT_NE(op, nullptr);
            ImgPtr result = makeImage(w, depth, 4);
            std::vector<IM_Img *> inputs{src.get(), nullptr};
            // Both images are the same source, so the mask operation has to return it whatever the
            // weight.
            if (std::string(name) == "mask")
                inputs = {src.get(), src.get(), nullptr};
            ASSERT_TRUE(op->execute(result.get(), inputs));
            // Default hue adjustment leaves integer pixels alone, but its clamp would change the
            // float samples that randomImage puts outside 0 to 1, so floats are left out.
            // Monochrome and the chroma key change their pixels and only have to succeed.
            if (std::string(name) == "mask" ||
                (std::string(name) == "hueadjust" && depth != IM_BitDepth::FLOAT32))
            {
                EXPECT_EQ(bytesOf(*result), bytesOf(*src));
            }
        }
    }
    void *record = map.createArgs("hueadjust");
    // The record comes back as an untyped pointer, and the cast is right only for the name it was
    // made for.
    auto *args = static_cast<CPI_OpHueAdjustArgs *>(record);
    args->hue = 120;
    args->hsl = 0;
    OpPtr<IM_Op> op(map.createOp("hueadjust", record));
    IM_Region one(1, 1, 0, 0);
    ImgPtr red = makeImage(one, 0, 3), out = makeImage(one, 0, 3);
    IMTest::setStored(*red, 0, 0, 0, 255);
    ASSERT_TRUE(op->execute(out.get(), {red.get()}));
    EXPECT_EQ(bytesOf(*out), (std::vector<uint8_t>{0, 255, 0}));
    EXPECT_EQ(messages(), "");
    IM_MetaMap::stop();
}

namespace {

// A ramp that counts its fills.
class CountingRamp : public UT_GradientColor
{
public:
    // The counter belongs to the test and is held by reference, so it must outlive the ramp. It is
    // atomic because executions on several threads may fill tables.
    explicit CountingRamp(std::atomic<int> &fills) : myFills(fills) {}
    void fill(int count, unsigned char *row, float a, float b, int channel) const override
    {
        ++myFills;
        UT_GradientColor::fill(count, row, a, b, channel);
    }
    // Overriding two overloads hides the base's others by name, which is why the using declaration
    // below brings them back.
    void fill(int count, unsigned short *row, float a, float b, int channel) const override
    {
        ++myFills;
        UT_GradientColor::fill(count, row, a, b, channel);
    }
    using UT_GradientColor::fill;
    std::atomic<int> &myFills;
};

} // namespace

// A suite name of its own lets the threaded tests be run apart with a filter.
class IMColorOpsThreads : public IMColorOps
{
};

// A table is filled once and refilled only for a new ramp; 8-bit and
// float executions run on two threads at once.
TEST_F(IMColorOpsThreads, IndexedGradientTables)
{
    std::atomic<int> fills{0};
    OpPtr<IM_IndexedGradient> op(new IM_IndexedGradient);
    op->setGradient(new CountingRamp(fills));
    op->setLuminanceType(1);
    IM_Region w(64, 32, 0, 0);
    ImgPtr src8 = randomImage(w, 0, 4, 1), srcf = randomImage(w, 2, 4, 2);
    ImgPtr a = makeImage(w, 0, 4), b = makeImage(w, 0, 4), f = makeImage(w, 2, 4);
    ASSERT_TRUE(op->execute(a.get(), {src8.get()}));
    ASSERT_TRUE(op->execute(b.get(), {src8.get()}));
    // The second execution reused the table. It also shows that 8-bit pixels do not cause the
    // 16-bit table to be filled, which would count as a second fill.
    EXPECT_EQ(fills.load(), 1);
    EXPECT_EQ(bytesOf(*a), bytesOf(*b));
    op->setGradient(new CountingRamp(fills));
    // The new ramp has the same colours but is another object; setting it has to drop the old
    // table.
    ASSERT_TRUE(op->execute(b.get(), {src8.get()}));
    EXPECT_EQ(fills.load(), 2);

    // A third ramp is set just before the threads start, so in round 0 the table is filled while
    // the float execution uses the same operation.
    op->setGradient(new CountingRamp(fills));
    ImgPtr c = makeImage(w, 0, 4), g = makeImage(w, 2, 4);
    for (int round = 0; round < 4; ++round)
    {
        // Each thread writes its own flag, and the flags are read only after both joins, so they
        // need no lock.
        bool ok8 = false, okf = false;
        std::thread t8([&] { ok8 = op->execute(c.get(), {src8.get()}); });
        std::thread tf([&] { okf = op->execute(g.get(), {srcf.get()}); });
        t8.join();
        tf.join();
        EXPECT_TRUE(ok8 && okf);
        EXPECT_EQ(bytesOf(*c), bytesOf(*a));
        // The first float result becomes the reference for later rounds, and g is made anew
        // because its image was moved away.
        if (round == 0)
            f = std::move(g), g = makeImage(w, 2, 4);
        else
            EXPECT_EQ(bytesOf(*g), bytesOf(*f));
    }
    // One more than before the loop: four 8-bit runs shared a single fill, and the float runs
    // filled no table.
    EXPECT_EQ(fills.load(), 3);
}

// Equal bytes on 1, 3 and 8 workers, every operation, masked by mix.
TEST_F(IMColorOpsThreads, WorkersGiveEqualBytes)
{
    IM_Region w(37, 29, 0, 0);
    // The mask window, 30 by 20 at 3, 4, lies inside the 37 by 29 image, so parts of the rows
    // depend on its backing colour.
    ImgPtr src = randomImage(w, 1, 4, 5), mask = randomImage(IM_Region(30, 20, 3, 4), 1, 1, 6);
    ImgPtr processed = randomImage(w, 1, 4, 9);
    std::vector<std::vector<uint8_t>> first;
    // One worker has to come first, because that pass stores the bytes the others are compared
    // with, in the order of the operations.
    for (int workers : {1, 3, 8})
    {
        restart(workers);
        std::vector<IM_Op *> ops;
        auto *mono = new IM_Monochrome;
        mono->setMaskMode(1);
        auto *hue = new IM_HueAdjust;
        hue->setOffset(UT_Color(UT_Color::HSL, 40, 0.1f, -0.1f));
        hue->setMaskMode(1);
        auto *ramp = new IM_IndexedGradient;
        ramp->setGradient(new UT_GradientColor);
        ramp->setIndexChannel(2);
        ramp->setMaskMode(1);
        auto *luma = new IM_LumaKey;
        // The keys get the on/off mode, since the chroma key refuses a mix, as Errors shows. The
        // other four operations mix.
        luma->setMaskMode(0);
        auto *chroma = new IM_ChromaKey;
        chroma->setMaskMode(0);
        auto *maskOp = new IM_MaskOp;
        maskOp->setMaskMode(1);
        size_t i = 0;
        for (IM_Op *op : std::vector<IM_Op *>{mono, hue, ramp, luma, chroma, maskOp})
        {
            ImgPtr result = makeImage(w, 1, 4);
            std::vector<IM_Img *> inputs{src.get(), mask.get()};
            if (op == maskOp)
                inputs = {processed.get(), src.get(), mask.get()};
            ASSERT_TRUE(op->execute(result.get(), inputs)) << i;
            if (workers == 1)
                first.push_back(bytesOf(*result));
            else
                EXPECT_EQ(bytesOf(*result), first[i]) << i << " workers " << workers;
            ++i;
            // The operations are bare pointers in this test, so each pass gives up its references
            // itself.
            IM_Op::decRef(op);
        }
    }
}

// Indexed-gradient cases: white and black by luminance, sources of one
// and two channels, a float index beyond 1, a channel left out, and a new
// ramp between two executions.
TEST_F(IMColorOps, IndexedGradientCases)
{
    const UT_Color blue(UT_Color::RGB, 0, 0, 1), red(UT_Color::RGB, 1, 0, 0);
    OpPtr<IM_IndexedGradient> op(new IM_IndexedGradient);
    op->setGradient(new UT_GradientColor(UT_Color::RGB, blue, red));
    op->setLuminanceType(1);
    IM_Region w(2, 1, 0, 0);
    ImgPtr src = makeImage(w, 0, 4), out = makeImage(w, 0, 4);
    // Pixel 0 is white with full alpha; pixel 1 stays at zero and acts as the black one.
    for (int c = 0; c < 4; ++c)
        IMTest::setStored(*src, 0, 0, c, 255);
    ASSERT_TRUE(op->execute(out.get(), {src.get()}));
    // White takes the ramp's end, red, and black its start, blue; each pixel keeps its own alpha.
    EXPECT_EQ(bytesOf(*out), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 0}));
    op->setChannelMask(5);  // channel 1 left out: the source's
    ASSERT_TRUE(op->execute(out.get(), {src.get()}));
    EXPECT_EQ(bytesOf(*out), (std::vector<uint8_t>{255, 255, 0, 255, 0, 0, 255, 0}));
    op->setChannelMask(31);
    // The ends are swapped, so a table kept from the old ramp would give the colours of the first
    // run.
    op->setGradient(new UT_GradientColor(UT_Color::RGB, red, blue));
    ASSERT_TRUE(op->execute(out.get(), {src.get()}));
    EXPECT_EQ(bytesOf(*out), (std::vector<uint8_t>{0, 0, 255, 255, 255, 0, 0, 0}));

    // One 16-bit channel: three channels from the 16-bit table; a second
    // source channel is not kept.
    op->setIndexChannel(0);
    for (int channels : {1, 2})
    {
        ImgPtr one = makeImage(w, 1, channels), three = makeImage(w, 1, 3);
        IMTest::setStored(*one, 0, 0, 0, 65535);
        IMTest::setStored(*one, 1, 0, 0, 32768);
        if (channels == 2)
            IMTest::setStored(*one, 0, 0, 1, 1234);
        ASSERT_TRUE(op->execute(three.get(), {one.get()}));
        // The ramp now runs from red to blue, so level 32768 gives about 32767 red and 32768 blue.
        uint16_t half = uint16_t(std::floor(32768.0f / 65535.0f * 65535.0 + 0.5));
        std::vector<uint16_t> want{0, 0, 65535, uint16_t(65535 - half), 0, half};
        // i / 3 is the pixel and i % 3 the channel. One level of difference is allowed for the
        // ramp's own float rounding.
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(IMTest::stored(*three, i / 3, 0, i % 3), want[size_t(i)], 1) << channels << " " << i;
    }
    // A float index of 1.5 reaches the ramp as it is.
    struct Echo : UT_GradientColor
    {
        void getValue(float position, float *values) const override
        {
            // Returns the position as the colour, so the result shows the very index the operation
            // passed on.
            values[0] = values[1] = values[2] = position;
        }
    };
    op->setGradient(new Echo);
    ImgPtr f = makeImage(w, 2, 3), fo = makeImage(w, 2, 3);
    setValue(*f, 0, 0, 0, 1.5f);
    ASSERT_TRUE(op->execute(fo.get(), {f.get()}));
    // An index clamped to 1 would be stored as 1, so 1.5 in the first and last channel shows that
    // nothing limits it on the way.
    EXPECT_EQ(getValue(*fo, 0, 0, 0), 1.5f);
    EXPECT_EQ(getValue(*fo, 0, 0, 2), 1.5f);
    EXPECT_EQ(messages(), "");
}

// Unmasked integer lines of three and four channels, by luminance and by
// channel, out of place and in place, give the bytes of the same ramp
// under an on/off mask that is on everywhere.
TEST_F(IMColorOps, IndexedGradientUnmaskedMatchesMasked)
{
    IM_Region w(67, 3, 0, 0);
    for (int depth : {IM_BitDepth::UINT8, IM_BitDepth::UINT16})
        for (int channels : {3, 4})
            for (bool lum : {true, false})
            {
                SCOPED_TRACE("depth " + std::to_string(depth) + " channels " +
                             std::to_string(channels) + (lum ? " luminance" : " channel 1"));
                OpPtr<IM_IndexedGradient> op(new IM_IndexedGradient);
                op->setGradient(new UT_GradientColor(UT_Color::HSV, UT_Color(UT_Color::HSV, 0.0f, 0.8f, 0.2f),
                                                     UT_Color(UT_Color::HSV, 300.0f, 0.3f, 1.0f)));
                if (lum)
                    op->setLuminanceType(3);
                else
                    op->setIndexChannel(1);
                ImgPtr src = randomImage(w, depth, channels, 21 + uint32_t(channels));
                ImgPtr mask = makeImage(w, IM_BitDepth::UINT8, 1);
                // 255 in each mask pixel switches the effect on everywhere, so the masked run must
                // equal a run without a mask.
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < 67; ++x)
                        IMTest::setStored(*mask, x, y, 0, 255);
                ImgPtr masked = makeImage(w, depth, channels), plain = makeImage(w, depth, channels);
                op->setMaskMode(0);
                op->setMaskChannel(0);
                ASSERT_TRUE(op->execute(masked.get(), {src.get(), mask.get()}));
                // Back to no mask; the same operation and ramp then have to give the same bytes
                // without one.
                op->setMaskMode(2);
                ASSERT_TRUE(op->execute(plain.get(), {src.get()}));
                EXPECT_EQ(bytesOf(*plain), bytesOf(*masked));
                // The source is its own result in this run, so it comes last: afterwards the
                // original samples are gone. Equal bytes show that each pixel's index is read
                // before its channels are overwritten.
                ASSERT_TRUE(op->execute(src.get(), {src.get()}));
                EXPECT_EQ(bytesOf(*src), bytesOf(*masked));
                EXPECT_EQ(messages(), "");
            }
}
