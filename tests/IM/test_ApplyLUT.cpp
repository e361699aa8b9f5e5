// The look-up-table filters and the operation that applies their chains:
// filter values, channel selection, cancelling and merging, the table and
// direct paths, the table's reuse and the registry entries built on them.

#include "IMOpsTestUtil.h"

#include "IM_ApplyLUT.h"
#include "IM_ApplyLUTFilter.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_BrightnessFilter.h"
#include "IM_ContrastFilter.h"
#include "IM_GammaFilter.h"
#include "IM_InverseFilter.h"
#include "IM_LinToLogFilter.h"
#include "IM_LogToLinFilter.h"
#include "IM_MetaMap.h"
#include "IM_MultiplyFilter.h"
#include "IM_Paste.h"
#include "IM_PosterizeFilter.h"
#include "IM_UtilPixel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>
#include <thread>

using namespace imtest;

namespace {

// Short names for the three sample depths. Later tests loop over them and derive the number of
// table levels from them: 256 for U8, 65536 for U16 and none for a float source.
constexpr int U8 = IM_BitDepth::UINT8;
constexpr int U16 = IM_BitDepth::UINT16;
constexpr int F32 = IM_BitDepth::FLOAT32;
// NaN differs from itself under ==, so a check that can meet this value goes through expectValue,
// std::isnan or a byte compare; a plain EXPECT_EQ on it would fail even when the filter is right.
const float theNaN = std::numeric_limits<float>::quiet_NaN();
const float theInf = std::numeric_limits<float>::infinity();

// Owns a filter that is tested on its own. A filter handed to addFilter is not wrapped in one of
// these as well, since two owners would delete it twice.
typedef std::unique_ptr<IM_ApplyLUTFilter> FilterPtr;

// A filter's value of one float, alone on a one-channel line.
float
filterValue(const IM_ApplyLUTFilter &filter, float v)
{
    // The odd start value makes a filter that leaves its destination unwritten show up as a plain
    // mismatch instead of as whatever the stack held.
    float out = 12345.0f;
    // One pixel of one channel means that the parameters of slot 0 decide the result, so a test
    // that sets slot 0 alone can use this helper.
    filter.apply(&out, &v, 1, 1);
    return out;
}

// Gives all five slots the same gamma, so that a chain built with it treats each channel alike.
// The callers either wrap the result in a FilterPtr or pass it to addFilter.
IM_GammaFilter *
gamma(float g)
{
    auto *f = new IM_GammaFilter;
    for (int k = 0; k < 5; ++k)
        f->setGamma(k, g);
    return f;
}

IM_BrightnessFilter *
brightness(float b, float offset)
{
    auto *f = new IM_BrightnessFilter;
    for (int k = 0; k < 5; ++k)
    {
        f->setBrightness(k, b);
        f->setOffset(k, offset);
    }
    return f;
}

// The pivot is the value that stays where it is: contrast 2 about 0.5 takes 0.75 to 0.5 + 0.25 * 2
// = 1. Contrast 0 flattens the whole range to the pivot.
IM_ContrastFilter *
contrast(float c, float pivot)
{
    auto *f = new IM_ContrastFilter;
    for (int k = 0; k < 5; ++k)
    {
        f->setContrast(k, c);
        f->setPivot(k, pivot);
    }
    return f;
}

// The mask has one bit per slot, bit 4 standing for the channels from 4 on. Two multiplications
// merge or cancel in these tests when their masks agree, so the mask matters as much as the
// factor.
IM_MultiplyFilter *
multiply(float factor, int mask = IM_ChannelMask::ALL)
{
    auto *f = new IM_MultiplyFilter;
    for (int k = 0; k < 5; ++k)
        f->setFactor(k, factor);
    f->setChannelMask(mask);
    return f;
}

// A straight line through (blackIn, blackOut) and (whiteIn, whiteOut) that goes on beyond both
// ends: 0.25-0.75 to 0-1 takes 0.5 to 0.5, but also 1 to 1.5 and 0 to -0.5. With 0, 1, 0, 1 it is
// the identity that the merging tests rely on.
IM_BitDepthRemapFilter *
remap(float blackIn, float whiteIn, float blackOut, float whiteOut)
{
    auto *f = new IM_BitDepthRemapFilter;
    for (int k = 0; k < 5; ++k)
    {
        f->setBlack(k, blackIn, blackOut);
        f->setWhite(k, whiteIn, whiteOut);
    }
    return f;
}

// Compares a value, NaN with NaN and infinities by sign.
void
expectValue(float got, float want, const std::string &what)
{
    // NaN needs a branch of its own because it is unequal to itself. The other branch compares
    // with ==, which takes -0 and +0 as equal, so the sign of a zero has to be tested separately.
    if (std::isnan(want))
    {
        EXPECT_TRUE(std::isnan(got)) << what << " gave " << got;
    }
    else
    {
        EXPECT_EQ(got, want) << what;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Filters on their own

TEST(IMLutFilters, Values)
{
    // Each row holds a recipe rather than a filter, so that a fresh filter is made when the row is
    // run and is freed at the end of it. The pairs are an input and the exact float expected for
    // it.
    struct Case
    {
        const char *name;
        std::function<IM_ApplyLUTFilter *()> make;
        std::vector<std::pair<float, float>> values;
    };
    const Case cases[] = {
        {"gamma 1", [] { return new IM_GammaFilter; },
         {{0.3f, 0.3f}, {-0.7f, -0.7f}, {1.5f, 1.5f}, {theNaN, theNaN}}},
        {"gamma 0.5 (exponent 2)", [] { return gamma(0.5f); },
         {{0.25f, 0.0625f}, {-0.25f, -0.0625f}, {0.0f, 0.0f}}},
        {"gamma 2", [] { return gamma(2.0f); }, {{0.25f, 0.5f}, {-0.25f, -0.5f}, {0.0f, 0.0f}}},
        {"gamma 0", [] { return gamma(0.0f); },
         {{0.5f, 0.0f}, {1.0f, 1.0f}, {2.0f, theInf}, {-2.0f, -theInf}}},
        {"gamma -1", [] { return gamma(-1.0f); }, {{0.5f, 0.0f}, {2.0f, theInf}}},
        {"gamma 0.00005", [] { return gamma(0.00005f); }, {{0.5f, 0.0f}, {1.0f, 1.0f}}},
        {"gamma infinite (exponent 0)", [] { return gamma(theInf); },
         {{0.0f, 1.0f}, {0.5f, 1.0f}, {-0.5f, -1.0f}}},
        {"gamma exponent -2",
         [] {
             // A negative exponent is set directly instead of through a gamma. 0.5 to the power -2
             // is 4, -0.5 is mirrored to -4, and 0 goes to infinity. Slot 0 is enough because
             // filterValue runs a single channel.
             auto *f = new IM_GammaFilter;
             f->setExponent(0, -2.0f);
             return f;
         },
         {{0.5f, 4.0f}, {-0.5f, -4.0f}, {0.0f, theInf}}},
        {"brightness 2 offset 0.25", [] { return brightness(2.0f, 0.25f); },
         {{0.75f, 1.0f}, {0.25f, 0.0f}, {0.0f, -0.5f}}},
        {"contrast 2 pivot 0.5", [] { return contrast(2.0f, 0.5f); },
         {{0.75f, 1.0f}, {0.25f, 0.0f}, {0.5f, 0.5f}}},
        {"contrast 0 pivot 0.3", [] { return contrast(0.0f, 0.3f); },
         {{0.75f, 0.3f}, {-4.0f, 0.3f}}},
        {"invert", [] { return new IM_InverseFilter; },
         {{0.0f, 1.0f}, {1.0f, 0.0f}, {1.5f, -0.5f}, {-0.25f, 1.25f}, {theNaN, theNaN}}},
        {"multiply 3", [] { return multiply(3.0f); }, {{0.5f, 1.5f}, {-1.0f, -3.0f}}},
        {"remap 0.25-0.75 to 0-1", [] { return remap(0.25f, 0.75f, 0.0f, 1.0f); },
         {{0.5f, 0.5f}, {0.25f, 0.0f}, {0.75f, 1.0f}, {1.0f, 1.5f}, {0.0f, -0.5f}}},
    };
    for (const Case &c : cases)
    {
        FilterPtr filter(c.make());
        for (const auto &v : c.values)
            expectValue(filterValue(*filter, v.first), v.second,
                        std::string(c.name) + " of " + std::to_string(v.first));
    }

    // -0 becomes +0 through a default gamma.
    IM_GammaFilter one;
    // The sign bit is read because a comparison with 0.0f would also accept -0.
    EXPECT_FALSE(std::signbit(filterValue(one, -0.0f)));
    // Gamma 2 stores the exponent 0.5; a NaN gamma a NaN exponent.
    FilterPtr two(gamma(2.0f));
    // The helper filled all five slots, so slot 3 answers as well as any other: 1 / 2 = 0.5.
    EXPECT_EQ(static_cast<IM_GammaFilter *>(two.get())->getExponent(3), 0.5f);
    FilterPtr none(gamma(theNaN));
    EXPECT_TRUE(std::isnan(static_cast<IM_GammaFilter *>(none.get())->getExponent(0)));

    // A degenerate remap gives non-finite values and no error.
    FilterPtr flat(remap(0.5f, 0.5f, 0.0f, 1.0f));
    // Input black and white coincide, so the slope has no finite value. The test accepts infinity
    // as well as NaN; what matters is that the call returns and yields no ordinary number.
    EXPECT_FALSE(std::isfinite(filterValue(*flat, 0.7f)));
    EXPECT_FALSE(std::isfinite(filterValue(*flat, 0.5f)));

    // A count of 0 writes nothing.
    float untouched = 7.0f, in = 0.5f;
    IM_InverseFilter invert;
    invert.apply(&untouched, &in, 0, 1);
    EXPECT_EQ(untouched, 7.0f);
}

// Per-slot parameters: slot k serves channel k below 4, slot 4 every
// channel from 4 on; unselected channels are copied, also into a separate
// destination; in place and apart give the same.
TEST(IMLutFilters, ChannelSelection)
{
    // The expected value in double precision for one sample and the slot that serves its channel.
    // It takes the slot rather than the channel, so the references need no rule of their own for
    // channels from 4 on.
    typedef std::function<double(double v, int slot)> Ref;
    struct Case
    {
        const char *name;
        std::function<IM_ApplyLUTFilter *()> make;
        Ref ref;
    };
    // Five different parameters, so that a filter reading a neighbouring slot gives a visibly
    // different value. As gammas they become the exponents 2, 0.5, 1/3, 4 and 2/3.
    const float p[5] = {0.5f, 2.0f, 3.0f, 0.25f, 1.5f};
    const Case cases[] = {
        {"gamma",
         [&] {
             auto *f = new IM_GammaFilter;
             for (int k = 0; k < 5; ++k)
                 f->setGamma(k, p[k]);
             return f;
         },
         [&](double v, int s) {
             // The power is taken of the magnitude and the sign put back afterwards, since
             // std::pow of a negative base with a fractional exponent is NaN.
             double e = 1.0 / double(p[s]);
             return v < 0 ? -std::pow(-v, e) : std::pow(v, e);
         }},
        {"brightness",
         [&] {
             auto *f = new IM_BrightnessFilter;
             for (int k = 0; k < 5; ++k)
             {
                 // Brightness and offset both vary by slot, slot 0 having the offset 0. The
                 // reference forms the same float product and only then widens it, because the
                 // setter receives a float.
                 f->setBrightness(k, p[k]);
                 f->setOffset(k, 0.1f * float(k));
             }
             return f;
         },
         [&](double v, int s) { return (v - double(0.1f * float(s))) * p[s]; }},
        {"contrast",
         [&] {
             auto *f = new IM_ContrastFilter;
             for (int k = 0; k < 5; ++k)
             {
                 f->setContrast(k, p[k]);
                 f->setPivot(k, 0.2f);
             }
             return f;
         },
         [&](double v, int s) { return 0.2f + (v - 0.2f) * p[s]; }},
        {"multiply",
         [&] {
             auto *f = new IM_MultiplyFilter;
             for (int k = 0; k < 5; ++k)
                 f->setFactor(k, p[k]);
             return f;
         },
         [&](double v, int s) { return v * p[s]; }},
        {"remap",
         [&] {
             // Only the output white is set. With the other ends left at their defaults the line
             // through black and white reduces to a multiplication by p[k], which is what the
             // reference computes.
             auto *f = new IM_BitDepthRemapFilter;
             for (int k = 0; k < 5; ++k)
                 f->setWhite(k, 1.0f, p[k]);
             return f;
         },
         [&](double v, int s) { return v * p[s]; }},
        {"invert", [] { return new IM_InverseFilter; }, [](double v, int) { return 1.0 - v; }},
    };
    struct Layout
    {
        int channels, mask;
    };
    // Pairs of channel count and mask. They cover masks that take in all channels present, such as
    // 7 for three, and partial ones: by its bits 17 selects channels 0, 4 and 5 of six, while 15
    // leaves out 4 and 5. Mask 0 selects nothing.
    const Layout layouts[] = {{1, 31}, {2, 3}, {3, 7}, {3, 1}, {4, 15}, {4, 2},
                              {4, 31}, {6, 31}, {6, 17}, {6, 15}, {5, 0}};
    // Seven pixels are no multiple of four, so with an odd channel count a loop that takes four
    // values at a time has a remainder to handle: 7 * 3 = 21 values are five groups and one over.
    const int count = 7;
    for (const Case &c : cases)
        for (const Layout &l : layouts)
        {
            FilterPtr filter(c.make());
            filter->setChannelMask(l.mask);
            std::vector<float> src(size_t(count * l.channels));
            // The inputs cycle through nine values from 0.05 to 0.93. They are positive and
            // finite, so the vectors can be compared with == further down and no special case of a
            // filter comes into play.
            for (size_t i = 0; i < src.size(); ++i)
                src[i] = 0.05f + 0.11f * float(i % 9);
            // The filler -99 cannot come out of these filters and inputs. If an unselected channel
            // were skipped instead of copied, it would stay in the separate destination, whereas
            // the run in place would hide the omission.
            std::vector<float> apart(src.size(), -99.0f), inPlace = src;
            filter->apply(apart.data(), src.data(), count, l.channels);
            filter->apply(inPlace.data(), inPlace.data(), count, l.channels);
            EXPECT_EQ(apart, inPlace) << c.name;
            for (int i = 0; i < count; ++i)
                for (int ch = 0; ch < l.channels; ++ch)
                {
                    const size_t at = size_t(i * l.channels + ch);
                    const int slot = ch < 4 ? ch : 4;
                    // isAllChannels is asked first, so a mask that it accepts for this channel
                    // count selects the whole pixel; otherwise the bit of the slot decides.
                    // Channels 4 and 5 share bit 4 and are therefore selected or copied together.
                    const bool selected = IM_ChannelMask::isAllChannels(l.mask, l.channels) ||
                                          ((l.mask >> slot) & 1);
                    const float want = selected ? float(c.ref(src[at], slot)) : src[at];
                    // The filters work in or round to single precision and the reference in
                    // double, hence a tolerance of about one float step. It grows with the value
                    // but does not shrink below that of 1.
                    EXPECT_NEAR(apart[at], want, 2e-7 * std::max(1.0f, std::fabs(want)))
                        << c.name << " channels " << l.channels << " mask " << l.mask
                        << " channel " << ch;
                }
        }
}

// The double-precision power the gamma filter is held to: negatives
// mirrored, integral exponents as products.
float
gammaReference(float v, float e)
{
    // Written as a negated comparison so that NaN counts as negative while -0 does not. The choice
    // shows: NaN with exponent 0 skips the zero case, takes the empty product 1 and returns -1,
    // and the filter's exact path is compared with that.
    const bool negative = !(v >= 0.0f);
    const double x = negative ? -double(v) : double(v);
    double r;
    // Zero is settled before the logarithm for positive exponents. Exponent 0 falls through to the
    // empty product and gives 1, and a negative exponent reaches exp2 of plus infinity and gives
    // infinity.
    if (x == 0.0 && e > 0.0f)
        r = 0.0;
    else if (std::isfinite(e) && double(e) == std::trunc(double(e)) && e >= 0.0f)
    {
        // Repeated multiplication keeps whole powers free of the error of exp2 and log2: exponent
        // 3 is 1 * x * x * x in double. Negative whole exponents do not come here and go through
        // the logarithm.
        r = 1.0;
        for (int k = 0; k < int(e); ++k)
            r *= x;
    }
    else
        r = std::exp2(double(e) * std::log2(x));
    // The only rounding to single precision, done after all double arithmetic. Rounding an
    // intermediate value too could move the result by a unit in the last place, which is the size
    // of error the tests look for.
    return float(negative ? -r : r);
}

// Distance in units in the last place between two floats of one sign.
int64_t
ulpsApart(float a, float b)
{
    int32_t ia, ib;
    // Copying the bytes reads the bit pattern of a float without breaking the aliasing rules, as a
    // pointer cast would.
    memcpy(&ia, &a, 4);
    memcpy(&ib, &b, 4);
    // Float bit patterns grow with the magnitude, so those of negative floats run backwards as
    // integers. Subtracting from INT32_MIN turns them round: -0 maps to 0 like +0, and the
    // smallest negative denormal to -1. The 64-bit result keeps the difference of two far values
    // from overflowing. The sign of zero is lost here, hence the byte compares elsewhere.
    auto ordered = [](int32_t i) { return i < 0 ? int64_t(INT32_MIN) - i : int64_t(i); };
    return std::llabs(ordered(ia) - ordered(ib));
}

// Float gamma against the double-precision power over a table of
// exponents and values, zeros, denormals, negatives, 1, huge values and
// infinities among them: within one unit in the last place, and the same
// bits wherever the value is zero, infinite or NaN or the exponent whole,
// infinite or NaN. The tables of integer images use the double path and
// match it exactly.
TEST(IMLutFilters, FloatGammaWithinOneUlpOfDoublePrecision)
{
    const float minNormal = std::numeric_limits<float>::min();
    const float denorm = std::numeric_limits<float>::denorm_min();
    const float huge = std::numeric_limits<float>::max();
    // Fractional, whole, zero, negative and non-finite exponents side by side. The loop below
    // sorts them into those whose results must match bit for bit and those allowed one unit of
    // difference.
    const float exponents[] = {1.0f / 2.2f, 2.2f, 0.5f, 1.5f, 3.7f, 0.1f, 7.25f, 0.0001f, 10000.0f / 3.0f,
                               -0.5f, -2.2f, -1.75f, 2.0f, 3.0f, 0.0f, -1.0f, theInf, -theInf, theNaN};
    std::vector<float> values = {0.0f, -0.0f, denorm, 3 * denorm, 1e-40f, minNormal, 1e-30f, 1e-5f,
                                 0.18f, 0.5f, 0.99999994f, 1.0f, 1.0000001f, 2.0f, 1e5f, 1e20f, 3e38f,
                                 huge, theInf, theNaN, -denorm, -0.18f, -1.0f, -7.5f, -huge, -theInf};
    // The powers of two run from -140 to 109. Those below -126 are denormal, where a fast
    // logarithm is easily wrong. The mantissas take 97 steps from 1 to just under 2, and one value
    // in three is negative.
    for (int i = 0; i < 2000; ++i) // a sweep over many binades
        values.push_back(std::ldexp(1.0f + float(i % 97) / 97.0f, i % 250 - 140) * (i % 3 ? 1.0f : -1.0f));

    for (float e : exponents)
    {
        IM_GammaFilter gamma;
        for (int k = 0; k < IM_LUT_SLOTS; ++k)
            gamma.setExponent(k, e);
        std::vector<float> fast(values.size()), exact(values.size());
        // The two paths of the filter on the same input: apply is the one float images take,
        // applyExact the double-precision one. The second is checked against the reference first
        // and then serves as the measure for the first.
        gamma.apply(fast.data(), values.data(), int(values.size()), 1);
        gamma.applyExact(exact.data(), values.data(), int(values.size()), 1);
        // Truncation leaves whole numbers unchanged, so this picks 2, 3, 0 and -1 from the table
        // along with the infinities and NaN. For these the fast path has to give the bits of the
        // exact one.
        const bool special = !std::isfinite(e) || e == std::trunc(e);
        for (size_t i = 0; i < values.size(); ++i)
        {
            const float v = values[i], want = gammaReference(v, e);
            const float x = std::fabs(v);
            // NaN results leave the loop here. Their bit patterns may differ in payload, and a
            // distance in units in the last place between two of them means nothing.
            if (std::isnan(want))
            {
                EXPECT_TRUE(std::isnan(exact[i]) && std::isnan(fast[i])) << v << "^" << e;
                continue;
            }
            // Whole negative exponents invert in single precision first.
            if (e >= 0.0f || !std::isfinite(e) || e != std::trunc(e))
            {
                // Among the exponents listed only -1 is kept from this check: the reference goes
                // through exp2 and log2 for it and may round differently. It is still covered by
                // the byte compare that follows, which sets the fast path against the exact one.
                EXPECT_EQ(ulpsApart(exact[i], want), 0) << v << "^" << e;
            }
            if (special || x == 0.0f || std::isinf(x) || std::isnan(x))
                EXPECT_EQ(memcmp(&fast[i], &exact[i], 4), 0) << v << "^" << e << ": " << fast[i] << " " << exact[i];
            else if (std::isnan(want))
                EXPECT_TRUE(std::isnan(fast[i])) << v << "^" << e;
            else
                EXPECT_LE(ulpsApart(fast[i], want), 1) << v << "^" << e << ": " << fast[i] << " " << want;
        }
    }
}

// The float gamma and brightness on long lines, every channel count and
// odd widths, with a different parameter in each slot: gamma gives the
// same bits whether its line runs whole (several runs of four side by
// side) or twelve values at a time (one run after another), zeros, NaNs
// and infinities sprinkled in; brightness gives exactly the plain
// double-precision formula.
TEST(IMLutFilters, FloatGammaAndBrightnessSameBitsAnyGrouping)
{
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(900);
    std::uniform_real_distribution<float> value(-0.2f, 3.0f);
    std::uniform_int_distribution<int> sprinkle(0, 60);
    const float specials[] = {0.0f, -0.0f, theNaN, theInf, -theInf, 1e-40f};
    for (int channels = 1; channels <= 4; ++channels)
        for (int width : {1, 5, 37, 203})
        {
            const size_t total = size_t(width) * size_t(channels);
            std::vector<float> src(total);
            for (float &v : src)
            {
                // Six of the 61 possible draws take a special value, about one in ten. Special and
                // ordinary values thus often share a group of four, where handling one lane must
                // not disturb its neighbours.
                const int s = sprinkle(random);
                v = s < 6 ? specials[s] : value(random);
            }
            IM_GammaFilter gamma;
            IM_BrightnessFilter brightness;
            for (int k = 0; k < IM_LUT_SLOTS; ++k)
            {
                // Each slot gets its own gamma (1.7, 2.0, 2.3 and so on), so a grouping that lets
                // the parameters drift against the channels changes the result.
                gamma.setGamma(k, 1.7f + 0.3f * float(k));
                brightness.setBrightness(k, 1.2f + 0.1f * float(k));
                brightness.setOffset(k, 0.02f - 0.01f * float(k));
            }
            std::vector<float> whole(total), pieces(total), bright(total);
            // The whole line in one call, so that a long line can be worked in several groups at
            // once. The loop after it feeds the same values in short pieces, and grouping must not
            // show in a single bit.
            gamma.apply(whole.data(), src.data(), width, channels);
            // Twelve values are a whole number of pixels of 1 to 4 channels.
            for (size_t i = 0; i < total; i += 12)
            {
                // The last piece may be shorter. With three channels and width 5 there are 15
                // values: one call with 12 (four pixels), then one with 3 (one pixel). Each piece
                // starts at channel 0, without which the slots would shift.
                const size_t n = std::min<size_t>(12, total - i);
                gamma.apply(pieces.data() + i, src.data() + i, int(n) / channels, channels);
            }
            // Bytes are compared because the line contains NaN and zeros of both signs: == would
            // reject equal NaNs and accept a wrong sign of zero.
            EXPECT_EQ(memcmp(whole.data(), pieces.data(), total * sizeof(float)), 0)
                << channels << " channels, width " << width;

            brightness.apply(bright.data(), src.data(), width, channels);
            for (size_t i = 0; i < total; ++i)
            {
                const int slot = int(i % size_t(channels));
                // Subtraction and product are done in double and rounded once. With at most four
                // channels here the slot is simply the channel number.
                const float want = float((double(src[i]) - double(brightness.getOffset(slot))) *
                                         double(brightness.getBrightness(slot)));
                EXPECT_EQ(memcmp(&bright[i], &want, sizeof(float)), 0)
                    << channels << " channels, width " << width << ", value " << i << ": "
                    << bright[i] << " " << want;
            }
        }
}

// Brightness under every channel mask, in place and into another line: a
// selected channel gets the plain double-precision formula, any other the
// source's bits (a signalling NaN too).
TEST(IMLutFilters, BrightnessUnderEveryChannelMask)
{
    std::mt19937 random(901);
    std::uniform_real_distribution<float> value(-0.2f, 3.0f);
    std::uniform_int_distribution<int> sprinkle(0, 40);
    // A NaN with its quiet bit clear. Arithmetic on it sets that bit, so the value reveals whether
    // a filter really copies an unselected channel or sends it through a calculation such as a
    // multiplication by one.
    uint32_t signallingBits = 0x7fa00001u;
    float signalling;
    // The value is put in place as bytes, so that no floating-point operation gets a chance to
    // turn it quiet before the test starts.
    memcpy(&signalling, &signallingBits, sizeof signalling);
    const float specials[] = {0.0f, -0.0f, theNaN, theInf, 1e-40f, signalling};
    for (int channels = 1; channels <= 5; ++channels)
        for (int width : {1, 5, 37})
        {
            const size_t total = size_t(width) * size_t(channels);
            std::vector<float> src(total);
            for (float &v : src)
            {
                const int s = sprinkle(random);
                v = s < 6 ? specials[s] : value(random);
            }
            // All 32 masks, also those with bits for channels the image lacks. With two channels,
            // mask 28 has no bit for either of them, and the line has to come out as it went in.
            for (int mask = 0; mask < 32; ++mask)
                for (bool inPlace : {false, true})
                {
                    IM_BrightnessFilter brightness;
                    brightness.setChannelMask(mask);
                    for (int k = 0; k < IM_LUT_SLOTS; ++k)
                    {
                        brightness.setBrightness(k, 0.7f + 0.15f * float(k));
                        brightness.setOffset(k, 0.03f - 0.02f * float(k));
                    }
                    // The filler 5 exposes a channel that is neither computed nor copied. In place
                    // the line starts as the source itself, so there an unselected channel is
                    // right when it is left alone.
                    std::vector<float> out(total, 5.0f);
                    if (inPlace)
                    {
                        out = src;
                        brightness.apply(out.data(), out.data(), width, channels);
                    }
                    else
                        brightness.apply(out.data(), src.data(), width, channels);
                    for (size_t i = 0; i < total; ++i)
                    {
                        const int c = int(i % size_t(channels));
                        const int slot = c < 4 ? c : 4;
                        // The expectation starts as a plain copy and is replaced only when the bit
                        // of the slot is set. The fifth channel uses slot 4, as channels beyond it
                        // would.
                        float want = src[i];
                        if ((mask >> slot) & 1)
                            want = float((double(src[i]) - double(brightness.getOffset(slot))) *
                                         double(brightness.getBrightness(slot)));
                        ASSERT_EQ(memcmp(&out[i], &want, sizeof(float)), 0)
                            << channels << " channels, width " << width << ", mask " << mask
                            << (inPlace ? " in place" : "") << ", value " << i << ": "
                            << out[i] << " " << want;
                    }
                }
        }
}

// Besides changing pixels, a gamma filter adjusts the gammas recorded in an image's description.
// The video and display scales act on separate fields, and a clone has to carry them, because
// chains are rebuilt from clones.
TEST(IMLutFilters, GammaScalesTheDescriptor)
{
    IM_GammaFilter video;
    video.setVideoGammaScale(0.45454544f);
    FilterPtr copy(video.clone());
    const IM_ApplyLUTFilter *both[] = {&video, copy.get()};
    for (const IM_ApplyLUTFilter *f : both)
    {
        IM_ImgDesc desc;
        f->updateImgDesc(desc);
        EXPECT_EQ(desc.getSoftClip(), 0.45454544f); // the video gamma
        // Only the video scale was set, so the display and film gammas keep the values of a fresh
        // descriptor.
        EXPECT_EQ(desc.getDisplayGamma(), 1.0f);
        EXPECT_EQ(desc.getFilmGamma(), 0.6f);
    }
    IM_GammaFilter display;
    display.setDisplayGammaScale(2.5f);
    IM_ImgDesc desc;
    desc.setLogValues(0.0f, 0.01f, 1.0f, 1.2f, 0.6f, 2.2f);
    display.updateImgDesc(desc);
    // The product is formed in double and then rounded, and the expectation is written the same
    // way because the comparison is exact. The soft clip value 2.2 stays, since this filter has no
    // video scale.
    EXPECT_EQ(desc.getDisplayGamma(), float(1.2f * 2.5));
    EXPECT_EQ(desc.getSoftClip(), 2.2f);

    // No-op only by its mask.
    IM_GammaFilter plain;
    // A default gamma leaves ordinary values as they are but turns -0 into +0, and the filter does
    // not report itself as a no-op. A test for "changes nothing" therefore cannot go by the
    // exponent alone.
    EXPECT_FALSE(plain.isNoOp());
    plain.setChannelMask(0);
    EXPECT_TRUE(plain.isNoOp());
}

// A factor counts as 1 within a narrow tolerance: 1.000005 is accepted and 1.00002 is not. One
// slot outside it is enough to make the filter count, and a mask of 0 makes it a no-op whatever
// its factors are.
TEST(IMLutFilters, MultiplyNoOp)
{
    EXPECT_TRUE(FilterPtr(multiply(1.0f))->isNoOp());
    EXPECT_TRUE(FilterPtr(multiply(1.000005f))->isNoOp());
    EXPECT_FALSE(FilterPtr(multiply(2.0f))->isNoOp());
    EXPECT_TRUE(FilterPtr(multiply(2.0f, 0))->isNoOp());
    IM_MultiplyFilter slot4;
    slot4.setFactor(4, 1.00002f);
    EXPECT_FALSE(slot4.isNoOp());
}

// How a chain simplifies as filters are added at its end.
TEST(IMLutFilters, CancelAndMerge)
{
    {
        IM_ApplyLUT lut;
        // 2 * 0.5 = 1 in each slot and the masks are equal, so adding the second filter removes
        // the first one too. The chain is then empty, not a chain holding a factor of 1.
        lut.addFilter(multiply(2.0f));
        lut.addFilter(multiply(0.5f));
        EXPECT_TRUE(lut.getFilters().empty());
        EXPECT_TRUE(lut.isNoOp());
    }
    {
        IM_ApplyLUT lut;
        // The factors would cancel, but the masks differ: channels from 3 on are doubled and not
        // halved again. The two filters have to stay apart.
        lut.addFilter(multiply(2.0f, 31));
        lut.addFilter(multiply(0.5f, 7));
        EXPECT_EQ(lut.getFilters().size(), 2u);
    }
    {
        IM_ApplyLUT lut;
        lut.addFilter(multiply(2.0f));
        lut.addFilter(multiply(3.0f));
        ASSERT_EQ(lut.getFilters().size(), 1u);
        // The merged filter holds the product 2 * 3 = 6 in all five slots. Checking each slot
        // catches a merge that multiplies only the slots of the usual channels.
        auto *m = dynamic_cast<IM_MultiplyFilter *>(lut.getFilters()[0]);
        ASSERT_NE(m, nullptr);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(m->getFactor(k), 6.0f);
    }
    {
        // x 1000 then x 0.001009 is a gain of 0.9%: it merges, never
        // cancels.
        IM_ApplyLUT lut;
        // Cancelling has to go by the product, 1000 * 0.001009 = 1.009, which lies well outside
        // the tolerance around 1.
        lut.addFilter(multiply(1000.0f));
        lut.addFilter(multiply(0.001009f));
        ASSERT_EQ(lut.getFilters().size(), 1u);
        EXPECT_NEAR(filterValue(*lut.getFilters()[0], 1.0f), 1.009f, 1e-6f);
        EXPECT_FALSE(lut.isNoOp());
        // A zero factor never cancels.
        lut.addFilter(multiply(0.0f, 7));
        // The zero factor has mask 7 and so stays apart from the filter before it. The factor 5
        // has the same mask and merges with it to 0 * 5 = 0, which leaves two filters; a cancelled
        // pair would leave one.
        lut.addFilter(multiply(5.0f, 7));
        EXPECT_EQ(lut.getFilters().size(), 2u);
    }
    {
        // An identity remap disappears into its neighbour either way.
        for (bool remapFirst : {true, false})
        {
            IM_ApplyLUT lut;
            IM_BrightnessFilter *b = brightness(2.0f, 0.25f);
            // A partial mask on the neighbour, so that the test can tell whether the surviving
            // filter kept its own mask or took over that of the remap.
            b->setChannelMask(5);
            if (remapFirst)
                lut.addFilter(remap(0.0f, 1.0f, 0.0f, 1.0f));
            lut.addFilter(b);
            // This remap is off by a millionth at black and five millionths at white and still
            // passes for the identity, so the test for it works with a tolerance.
            if (!remapFirst)
                lut.addFilter(remap(0.000001f, 0.999995f, 0.0f, 1.0f));
            ASSERT_EQ(lut.getFilters().size(), 1u);
            auto *kept = dynamic_cast<IM_BrightnessFilter *>(lut.getFilters()[0]);
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->getChannelMask(), 5);
            EXPECT_EQ(kept->getBrightness(2), 2.0f);
            EXPECT_EQ(kept->getOffset(4), 0.25f);
        }
    }
    {
        IM_ApplyLUT lut;
        lut.addFilter(remap(0.0f, 1.0f, 0.1f, 1.0f));
        // Two real remaps do not merge, even when they are equal. The identity added next is
        // dropped instead, and the black output of 0.1 on the last filter proves that it was the
        // identity that went.
        lut.addFilter(remap(0.0f, 1.0f, 0.1f, 1.0f));
        EXPECT_EQ(lut.getFilters().size(), 2u);
        lut.addFilter(remap(0.0f, 1.0f, 0.0f, 1.0f));
        ASSERT_EQ(lut.getFilters().size(), 2u);
        auto *last = dynamic_cast<IM_BitDepthRemapFilter *>(lut.getFilters()[1]);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->getBlackOut(0), 0.1f);
    }
    {
        IM_ApplyLUT lut;
        // Two identities merge into one, but that one stays: an identity remap is absorbed by a
        // neighbour and does not vanish by itself.
        lut.addFilter(remap(0.0f, 1.0f, 0.0f, 1.0f));
        lut.addFilter(remap(0.0f, 1.0f, 0.0f, 1.0f));
        ASSERT_EQ(lut.getFilters().size(), 1u);
        EXPECT_TRUE(dynamic_cast<IM_BitDepthRemapFilter *>(lut.getFilters()[0])->isIdentity());
    }
    {
        // A gamma filter next to an identity remap is left as a clone with
        // its scaling.
        IM_ApplyLUT lut;
        IM_GammaFilter *g = gamma(2.0f);
        g->setVideoGammaScale(0.5f);
        lut.addFilter(g);
        lut.addFilter(remap(0.0f, 1.0f, 0.0f, 1.0f));
        ASSERT_EQ(lut.getFilters().size(), 1u);
        IM_ImgDesc desc;
        // The filter is fetched from the chain again instead of through g, since merging may have
        // put a clone in its place. The descriptor shows whether the video scale came along, the
        // value after it whether the exponent did.
        lut.getFilters()[0]->updateImgDesc(desc);
        EXPECT_EQ(desc.getSoftClip(), 0.5f);
        EXPECT_EQ(filterValue(*lut.getFilters()[0], 0.25f), 0.5f);
    }
    {
        // Filters without their own rules never cancel or merge.
        IM_ApplyLUT lut;
        // Four kinds in turn, three times over: 12 filters go in and 12 must be found, though two
        // inversions, for instance, would undo each other if they stood side by side.
        for (int i = 0; i < 3; ++i)
        {
            lut.addFilter(new IM_InverseFilter);
            lut.addFilter(brightness(2.0f, 0.0f));
            lut.addFilter(contrast(2.0f, 0.5f));
            lut.addFilter(gamma(2.0f));
        }
        EXPECT_EQ(lut.getFilters().size(), 12u);
    }
}

TEST(IMLutFilters, Combine)
{
    IM_ApplyLUT *down = new IM_ApplyLUT;
    IM_ApplyLUT *up = new IM_ApplyLUT;
    IM_Paste *paste = new IM_Paste;
    // The upstream filters run first, so the joined chain is invert, times 2, times 0.5, gamma.
    // The two multiplications meet at the seam and cancel, which leaves invert and gamma.
    up->addFilter(new IM_InverseFilter);
    up->addFilter(multiply(2.0f));
    down->addFilter(multiply(0.5f));
    down->addFilter(gamma(2.0f));
    // Nothing to combine with, or an operation of another kind, gives a null result and no new
    // operation.
    EXPECT_EQ(down->combine(nullptr), nullptr);
    EXPECT_EQ(down->combine(paste), nullptr);

    struct Case
    {
        int downDepth, upDepth, want;
    };
    // Downstream depth, upstream depth, expected depth. The downstream choice wins, as 0 does over
    // 1, and a depth of 3 gives way to the upstream one. If both are 3 the result is 3 too.
    for (const Case &c : {Case{3, 1, 1}, Case{0, 1, 0}, Case{3, 3, 3}})
    {
        down->setBitDepth(c.downDepth);
        up->setBitDepth(c.upDepth);
        IM_Op *op = down->combine(up);
        auto *combined = dynamic_cast<IM_ApplyLUT *>(op);
        ASSERT_NE(combined, nullptr);
        // The caller holds the one reference to the combined operation and has to release it. The
        // two operations it was made from keep their own references and are used again on the next
        // round.
        EXPECT_EQ(combined->getRefCount(), 1);
        EXPECT_EQ(combined->getBitDepth(), c.want);
        // x 2 and x 0.5 cancel where the chains meet.
        ASSERT_EQ(combined->getFilters().size(), 2u);
        EXPECT_NE(dynamic_cast<IM_InverseFilter *>(combined->getFilters()[0]), nullptr);
        EXPECT_NE(dynamic_cast<IM_GammaFilter *>(combined->getFilters()[1]), nullptr);
        IM_Op::decRef(op);
    }
    // The data kind is carried like the depth.
    up->setDataKind(IM_ImgDesc::VIDEO);
    IM_Op *op = down->combine(up);
    EXPECT_EQ(static_cast<IM_ApplyLUT *>(op)->getDataKind(), IM_ImgDesc::VIDEO);
    IM_Op::decRef(op);

    // Masking settings must agree.
    for (int which = 0; which < 3; ++which)
    {
        // Each round differs from the downstream operation in a single masking setting. Joining
        // two such operations would apply one setting to both chains, so combine has to refuse.
        IM_ApplyLUT *other = new IM_ApplyLUT;
        other->addFilter(new IM_InverseFilter);
        if (which == 0)
            other->setMaskChannel(3);
        else if (which == 1)
            other->setMaskMode(IM_UnaryMask::MASK_MIX);
        else
            other->setChannelMask(7);
        EXPECT_EQ(down->combine(other), nullptr) << which;
        IM_Op::decRef(other);
    }
    IM_Op::decRef(down);
    IM_Op::decRef(up);
    IM_Op::decRef(paste);
}

// Fusing a run of look-up operations one after another, as the executioner
// does along a chain of nodes, gives at every step the chain that adding
// clones of the upstream filters and then of the step's own, one by one,
// gives: the same filter types with the same values, over random runs that
// cancel, merge (identity remaps) and do neither.
TEST(IMLutFilters, FusingARunGivesTheChainOfAddingEveryFilter)
{
    std::mt19937 random(55);
    // The choices are picked to interact: 2 and 0.5 cancel, equal masks merge, the factor 3 has
    // another mask, the remap in case 6 is an identity and the default one is not. Brightness,
    // inversion and gamma keep neighbours apart.
    auto randomFilter = [&random]() -> IM_ApplyLUTFilter * {
        switch (random() % 8)
        {
        case 0: return multiply(2.0f);
        case 1: return multiply(0.5f);
        case 2: return multiply(3.0f, 7);
        case 3: return brightness(1.5f, 0.125f);
        case 4: return new IM_InverseFilter;
        case 5: return gamma(2.0f);
        case 6: return remap(0.0f, 1.0f, 0.0f, 1.0f);
        default: return remap(0.0f, 1.0f, 0.125f, 1.0f);
        }
    };
    // Every filter's values on a few four-channel pixels.
    auto values = [](const IM_ApplyLUT &lut) {
        // One line of text per filter, its type followed by its results on three pixels. Comparing
        // the lists checks number, order, kind and effect of the filters at once, to the six
        // decimals that std::to_string prints.
        std::vector<std::string> out;
        const float in[12] = {-0.5f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 2.0f, 0.1f, 0.3f, 0.9f, 0.6f, 0.05f};
        for (const IM_ApplyLUTFilter *filter : lut.getFilters())
        {
            float v[12];
            filter->apply(v, in, 3, 4);
            std::string text = typeid(*filter).name();
            for (float x : v)
                text += " " + std::to_string(x);
            out.push_back(text);
        }
        return out;
    };
    for (int run = 0; run < 200; ++run)
    {
        const int steps = 1 + int(random() % 30);
        IM_ApplyLUT *fused = nullptr;
        IM_ApplyLUT *reference = nullptr;
        for (int i = 0; i < steps; ++i)
        {
            IM_ApplyLUT *own = new IM_ApplyLUT;
            // Between none and three filters per step, so a step can also be empty and must then
            // pass the upstream chain on as it is.
            for (int k = int(random() % 4); k > 0; --k)
                own->addFilter(randomFilter());
            if (!fused)
            {
                // The first operation has nothing upstream and becomes the fused one itself. The
                // reference gets clones, so that neither chain owns the filters of the other.
                fused = own;
                reference = new IM_ApplyLUT;
                for (const IM_ApplyLUTFilter *filter : own->getFilters())
                    reference->addFilter(filter->clone());
                continue;
            }
            auto *next = static_cast<IM_ApplyLUT *>(own->combine(fused));
            ASSERT_NE(next, nullptr);
            // The reference is built the slow way on each step: clones of all filters so far, then
            // clones of the step's own, each through addFilter, which applies the cancelling and
            // merging rules one filter at a time.
            auto *expected = new IM_ApplyLUT;
            for (const IM_ApplyLUTFilter *filter : reference->getFilters())
                expected->addFilter(filter->clone());
            for (const IM_ApplyLUTFilter *filter : own->getFilters())
                expected->addFilter(filter->clone());
            // The upstream operation goes first: what the fused one shares
            // outlives it.
            IM_Op::decRef(fused);
            IM_Op::decRef(own);
            IM_Op::decRef(reference);
            // Both variables take over the references of the new operations after the old ones are
            // released, so exactly one pair is alive at the end of a step and is freed after the
            // loop.
            fused = next;
            reference = expected;
            ASSERT_EQ(values(*fused), values(*reference)) << "run " << run << " step " << i;
            EXPECT_EQ(fused->isNoOp(), reference->isNoOp());
        }
        IM_Op::decRef(fused);
        IM_Op::decRef(reference);
    }

    // A chain fused 30,000 times over is freed without deep recursion.
    IM_ApplyLUT *fused = new IM_ApplyLUT;
    fused->addFilter(new IM_InverseFilter);
    for (int i = 0; i < 30000; ++i)
    {
        // Each step's own operation dies at the end of the iteration while the fused one goes on.
        // Whatever the two share must therefore not depend on the lifetime of own.
        IM_ApplyLUT own;
        // Inversion and brightness take turns, following the inversion added before the loop.
        // Equal kinds never meet and nothing merges, so the count at the end is 1 + 30000.
        own.addFilter(i % 2 ? static_cast<IM_ApplyLUTFilter *>(new IM_InverseFilter)
                            : brightness(1.0f + float(i % 7), 0.0f));
        auto *next = static_cast<IM_ApplyLUT *>(own.combine(fused));
        IM_Op::decRef(fused);
        fused = next;
    }
    EXPECT_EQ(fused->getFilters().size(), 30001u);
    EXPECT_FALSE(fused->isNoOp());
    // This drops the last reference to a chain of 30,001 filters. Freeing it with one nested call
    // per link could exhaust the stack, and the test passes only if this call returns.
    IM_Op::decRef(fused);
}

// ---------------------------------------------------------------------------
// The operation on images

namespace {

// Scales channel c by 1 - 0.1 c, so that every channel, the ones from 4
// on included, has a table block of its own.
class PerChannelFilter : public IM_ApplyLUTFilter
{
public:
    // count is a number of pixels, so the loop covers count * channels values, and i % channels
    // recovers the channel. The factors fall from 1 for channel 0 to 0.5 for channel 5, so tables
    // shared between channels would be noticed.
    void apply(float *dst, const float *src, int count, int channels) const override
    {
        for (int i = 0; i < count * channels; ++i)
            dst[i] = src[i] * (1.0f - 0.1f * float(i % channels));
    }
    IM_ApplyLUTFilter *clone() const override { return new PerChannelFilter; }
};

// The base of the tests that run whole operations on images. The chains are functions that fill an
// operation, not ready filters, so each combination of depths and channels starts with an
// operation that has no table yet.
class IMLutOp : public OpsTest
{
protected:
    // The chain of every filter kind, and one of two, as the operation
    // would hold them.
    static std::vector<std::pair<const char *, std::function<void(IM_ApplyLUT &)>>> chains()
    {
        return {
            {"gamma", [](IM_ApplyLUT &l) { l.addFilter(gamma(0.45f)); }},
            {"brightness", [](IM_ApplyLUT &l) { l.addFilter(brightness(1.3f, 0.1f)); }},
            {"contrast", [](IM_ApplyLUT &l) { l.addFilter(contrast(1.7f, 0.4f)); }},
            {"invert", [](IM_ApplyLUT &l) { l.addFilter(new IM_InverseFilter); }},
            {"multiply", [](IM_ApplyLUT &l) { l.addFilter(multiply(0.8f, 5)); }},
            {"remap", [](IM_ApplyLUT &l) { l.addFilter(remap(0.1f, 0.9f, 0.0f, 1.0f)); }},
            {"per channel", [](IM_ApplyLUT &l) { l.addFilter(new PerChannelFilter); }},
            {"gamma and brightness",
             [](IM_ApplyLUT &l) {
                 l.addFilter(gamma(2.2f));
                 l.addFilter(brightness(1.2f, 0.0f));
             }},
        };
    }
};

// The float image of an integer image's levels.
ImgPtr
levelsOf(const IM_Img *image)
{
    ImgPtr f = makeImage(image->getWidth(), image->getHeight(), image->getX(), image->getY(), F32,
                         image->getChannels());
    for (int y = image->getY(); y <= image->getTopY(); ++y)
        for (int x = image->getX(); x <= image->getLastX(); ++x)
            for (int c = 0; c < image->getChannels(); ++c)
            {
                double v = sample(image, x, y, c);
                // The cast picks the conversion for the depth of the source: 255 is the level 1 as
                // an 8-bit sample, and a small fraction of it if taken for a 16-bit one.
                setSample(f.get(), x, y, c,
                          image->getBitDepth() == U8 ? IMtoFloat(uint8_t(v))
                                                     : IMtoFloat(uint16_t(v)));
            }
    return f;
}

double
levelOf(int depth, double value)
{
    // Integer depths go through the quantising functions the images use, and a float value passes
    // as it is, neither clamped nor rounded.
    return depth == U8 ? IMquantize8(float(value))
           : depth == U16 ? IMquantize16(float(value))
                          : value;
}

} // namespace

// The 8- and 16-bit tables of a gamma chain are the double-precision
// values quantised, every level.
TEST_F(IMLutOp, IntegerGammaTablesExact)
{
    for (int depth : {U8, U16})
    {
        const int levels = depth == U8 ? 256 : 65536;
        // One row with one pixel per level, each pixel holding its own x. Each entry of the table
        // is thus read exactly once, and the x of a failure names the level.
        ImgPtr source = makeImage(levels, 1, 0, 0, depth, 1);
        ImgPtr result = makeImage(levels, 1, 0, 0, depth, 1);
        for (int i = 0; i < levels; ++i)
            setSample(source.get(), i, 0, 0, i);
        IM_ApplyLUT lut;
        auto *gamma = new IM_GammaFilter;
        gamma->setGamma(0, 2.2f);
        lut.addFilter(gamma);
        ASSERT_TRUE(lut.execute(result.get(), source.get(), nullptr));
        // The exponent is divided in double and then rounded to float. The comparison below is
        // exact, so a division in single precision could give another exponent here and with it
        // other levels.
        const float e = float(1.0 / double(2.2f));
        for (int i = 0; i < levels; ++i)
        {
            const float level = depth == U8 ? IMtoFloat(uint8_t(i)) : IMtoFloat(uint16_t(i));
            const float want = gammaReference(level, e);
            ASSERT_EQ(sample(result.get(), i, 0, 0), depth == U8 ? IMquantize8(want) : IMquantize16(want))
                << depth << " level " << i;
        }
    }
}

// For every filter, integer rows through the table give what the chain
// gives on their float levels directly, quantised; float results are
// unclamped and within one unit in the last place.
TEST_F(IMLutOp, TablePathMatchesDirectPath)
{
    for (const auto &chain : chains())
        for (int sourceDepth : {U8, U16})
            for (int resultDepth : {U8, U16, F32})
                for (int channels : {4, 6})
                {
                    // A window that does not begin at the origin: columns -3 to 33 and rows 2 to
                    // 10. Mixing up window coordinates and buffer positions would shift the
                    // result.
                    ImgPtr source = makeImage(37, 9, -3, 2, sourceDepth, channels);
                    fillPattern(source.get(), 11);
                    ImgPtr floats = levelsOf(source.get());
                    ImgPtr direct = makeImage(37, 9, -3, 2, F32, channels);
                    ImgPtr result = makeImage(37, 9, -3, 2, resultDepth, channels);
                    IM_ApplyLUT lut;
                    chain.second(lut);
                    // The float copy of the levels has no table to go through, so this run gives
                    // the chain's own values. The same operation then runs on the integer source,
                    // where the table supplies the results.
                    ASSERT_TRUE(lut.execute(direct.get(), floats.get(), nullptr));
                    ASSERT_TRUE(lut.execute(result.get(), source.get(), nullptr));
                    for (int y = 2; y <= 10; ++y)
                        for (int x = -3; x <= 33; ++x)
                            for (int c = 0; c < channels; ++c)
                            {
                                double want = levelOf(resultDepth, sample(direct.get(), x, y, c));
                                // Float gamma is single precision on the
                                // direct path, double in the table.
                                EXPECT_NEAR(sample(result.get(), x, y, c), want,
                                            resultDepth == F32 ? 1.2e-7 * std::fabs(want) : 1.0)
                                    << chain.first << " " << sourceDepth << "->" << resultDepth
                                    << " at " << x << "," << y << "," << c;
                            }
                    // The direct path into integer results quantises the
                    // same values.
                    ImgPtr quantised = makeImage(37, 9, -3, 2, resultDepth, channels);
                    ASSERT_TRUE(lut.execute(quantised.get(), floats.get(), nullptr));
                    if (resultDepth != F32)
                    {
                        // The check above lets an integer result differ by one level. This one
                        // lets nothing differ: quantising the direct values and reading the table
                        // have to end in the same bytes.
                        EXPECT_EQ(bytesOf(quantised.get()), bytesOf(result.get())) << chain.first;
                    }
                }
    // Float values pass unclamped (invert of -0.5 to 1.5).
    ImgPtr floats = makeImage(9, 4, 0, 0, F32, 3);
    fillPattern(floats.get(), 3);
    ImgPtr result = makeImage(9, 4, 0, 0, F32, 3);
    IM_ApplyLUT lut;
    lut.addFilter(new IM_InverseFilter);
    ASSERT_TRUE(lut.execute(result.get(), floats.get(), nullptr));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(sample(result.get(), 4, 2, c), float(1.0 - sample(floats.get(), 4, 2, c)));
    EXPECT_EQ(messages(), "");
}

// The float quantisation at its boundaries, through the direct path, and
// float results unchanged.
TEST_F(IMLutOp, FloatQuantisation)
{
    struct Case
    {
        float v;
        double level8, level16;
    };
    // Quantising rounds halves up and limits to the range: 0.5 * 255 = 127.5 gives 128, and 0.5 *
    // 65535 = 32767.5 gives 32768. The two values near 0.998 lie on either side of 254.5. NaN
    // becomes 0, the infinities the ends of the range.
    const Case cases[] = {
        {-0.2f, 0, 0},         {-0.0f, 0, 0},
        {0.0f, 0, 0},          {theNaN, 0, 0},
        {0.5f, 128, 32768},    {0.9980392f, 254, 65406},
        {0.99803924560546875f, 255, 65407},
        {0.99999237060546875f, 255, 65535},
        {1.0f, 255, 65535},    {1.5f, 255, 65535},
        {theInf, 255, 65535},  {-theInf, 0, 0},
    };
    const int n = int(sizeof(cases) / sizeof(cases[0]));
    ImgPtr source = makeImage(n, 1, 0, 0, F32, 1);
    for (int i = 0; i < n; ++i)
        setSample(source.get(), i, 0, 0, cases[i].v);
    IM_ApplyLUT lut;
    // A factor of 1 leaves the values alone, so what is tested is the conversion at the end and
    // not the arithmetic of a filter.
    lut.addFilter(multiply(1.0f));
    for (int depth : {U8, U16, F32})
    {
        ImgPtr result = makeImage(n, 1, 0, 0, depth, 1);
        ASSERT_TRUE(lut.execute(result.get(), source.get(), nullptr));
        for (int i = 0; i < n; ++i)
        {
            double got = sample(result.get(), i, 0, 0);
            if (depth == F32)
            {
                expectValue(float(got), cases[i].v, "float " + std::to_string(i));
            }
            else
            {
                EXPECT_EQ(got, depth == U8 ? cases[i].level8 : cases[i].level16)
                    << "value " << cases[i].v << " depth " << depth;
            }
        }
    }
    EXPECT_EQ(messages(), "");
}

// An unchanged 8-bit value becomes v x 257 in a 16-bit result through the
// table, and a 16-bit one v / 257 rounded in an 8-bit one; the sample
// conversion of the compositing kernels widens by 256 instead. An empty
// chain and one emptied by cancelling convert alike.
TEST_F(IMLutOp, IdentityTables)
{
    ImgPtr bytes = makeImage(256, 1, 0, 0, U8, 2);
    for (int v = 0; v < 256; ++v)
        for (int c = 0; c < 2; ++c)
            setSample(bytes.get(), v, 0, c, v);
    // 256 by 256 pixels hold each 16-bit level once, the level being y * 256 + x.
    ImgPtr shorts = makeImage(256, 256, 0, 0, U16, 1);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            setSample(shorts.get(), x, y, 0, y * 256 + x);

    // Four ways to a chain that changes nothing: left empty, emptied by cancelling, a factor of 1
    // and an identity remap. The last two still hold a filter or may hold one, and the conversion
    // must not depend on that.
    std::function<void(IM_ApplyLUT &)> setups[] = {
        [](IM_ApplyLUT &) {},
        [](IM_ApplyLUT &l) {
            l.addFilter(multiply(2.0f));
            l.addFilter(multiply(0.5f));
        },
        [](IM_ApplyLUT &l) { l.addFilter(multiply(1.0f)); },
        [](IM_ApplyLUT &l) { l.addFilter(remap(0.0f, 1.0f, 0.0f, 1.0f)); },
    };
    for (auto &setup : setups)
    {
        IM_ApplyLUT lut;
        setup(lut);
        // Widening multiplies by 257, so that 255 lands on 65535 and white stays white.
        ImgPtr wide = makeImage(256, 1, 0, 0, U16, 2);
        ASSERT_TRUE(lut.execute(wide.get(), bytes.get(), nullptr));
        ImgPtr same8 = makeImage(256, 1, 0, 0, U8, 2);
        ASSERT_TRUE(lut.execute(same8.get(), bytes.get(), nullptr));
        EXPECT_EQ(bytesOf(same8.get()), bytesOf(bytes.get()));
        for (int v = 0; v < 256; ++v)
            for (int c = 0; c < 2; ++c)
                ASSERT_EQ(sample(wide.get(), v, 0, c), v * 257) << v;

        ImgPtr narrow = makeImage(256, 256, 0, 0, U8, 1);
        ASSERT_TRUE(lut.execute(narrow.get(), shorts.get(), nullptr));
        ImgPtr same16 = makeImage(256, 256, 0, 0, U16, 1);
        ASSERT_TRUE(lut.execute(same16.get(), shorts.get(), nullptr));
        EXPECT_EQ(bytesOf(same16.get()), bytesOf(shorts.get()));
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
            {
                int v = y * 256 + x;
                // Narrowing rounds to the nearest: 128 / 257 is just under a half and gives 0, 129
                // / 257 just over and gives 1.
                ASSERT_EQ(sample(narrow.get(), x, y, 0), std::floor(v / 257.0 + 0.5)) << v;
            }
    }
    // The other widening: 255 gives 65280 here, against 65535 through the table. The two rules are
    // not interchangeable, and code that carries samples past the table follows this one.
    EXPECT_EQ(IMconvertSample<uint16_t>(uint8_t(255)), 65280);
    EXPECT_EQ(IMconvertSample<uint16_t>(uint8_t(1)), 256);
    EXPECT_EQ(messages(), "");
}

namespace {

// Adds the number of values it is applied to.
class ProbeFilter : public IM_ApplyLUTFilter
{
public:
    // The counter belongs to the test and is shared by the filter and its clones, so work done by
    // a copy inside an operation is counted as well. It has to outlive them all.
    explicit ProbeFilter(std::atomic<long> *values) : myValues(values) {}
    void apply(float *dst, const float *src, int count, int channels) const override
    {
        // Adds the pixel count without the channels: building the table of an 8-bit source adds
        // 256 whatever the number of channels. Relaxed order is enough for a sum that is read once
        // the runs are over.
        myValues->fetch_add(long(count), std::memory_order_relaxed);
        for (int i = 0; i < count * channels; ++i)
            dst[i] = src[i] * 0.5f;
    }
    IM_ApplyLUTFilter *clone() const override { return new ProbeFilter(myValues); }

private:
    std::atomic<long> *myValues;
};

} // namespace

// The table is built once and reused until a filter is added or images of
// another kind come.
TEST_F(IMLutOp, TableBuiltOnceAndReused)
{
    std::atomic<long> values{0};
    IM_ApplyLUT lut;
    lut.addFilter(new ProbeFilter(&values));
    ImgPtr bytes = makeImage(40, 30, 0, 0, U8, 3);
    fillPattern(bytes.get(), 5);
    ImgPtr result = makeImage(40, 30, 0, 0, U8, 3);
    ASSERT_TRUE(lut.execute(result.get(), bytes.get(), nullptr));
    // The second run finds the table in place, so the count stays at the 256 of the first.
    ASSERT_TRUE(lut.execute(result.get(), bytes.get(), nullptr));
    EXPECT_EQ(values.load(), 256);
    EXPECT_EQ(sample(result.get(), 7, 7, 1), std::floor(sample(bytes.get(), 7, 7, 1) / 2 + 0.5));

    // Adding a filter makes the table out of date. The whole chain runs over the 256 levels again,
    // which brings the count to 512.
    lut.addFilter(new IM_InverseFilter);
    ASSERT_TRUE(lut.execute(result.get(), bytes.get(), nullptr));
    EXPECT_EQ(values.load(), 512);

    // Another result depth, then another source depth, then another
    // channel count: each builds its own table.
    ImgPtr wide = makeImage(40, 30, 0, 0, U16, 3);
    ASSERT_TRUE(lut.execute(wide.get(), bytes.get(), nullptr));
    EXPECT_EQ(values.load(), 768);
    EXPECT_EQ(sample(wide.get(), 3, 4, 2),
              IMquantize16(1.0f - 0.5f * IMtoFloat(uint8_t(sample(bytes.get(), 3, 4, 2)))));
    ImgPtr shorts = makeImage(40, 30, 0, 0, U16, 3);
    fillPattern(shorts.get(), 6);
    // From here the source has 16 bits, so the table needs 65536 entries per channel and the count
    // grows by that much, although the result is an 8-bit image as in the first runs.
    ASSERT_TRUE(lut.execute(result.get(), shorts.get(), nullptr));
    EXPECT_EQ(values.load(), 768 + 65536);
    // The image is left unfilled, since only the number of filter runs matters for this part.
    ImgPtr four = makeImage(40, 30, 0, 0, U8, 4);
    ImgPtr fourResult = makeImage(40, 30, 0, 0, U8, 4);
    ASSERT_TRUE(lut.execute(fourResult.get(), four.get(), nullptr));
    EXPECT_EQ(values.load(), 768 + 65536 + 256);
    ASSERT_TRUE(lut.execute(fourResult.get(), four.get(), nullptr));
    EXPECT_EQ(values.load(), 768 + 65536 + 256);
    EXPECT_EQ(messages(), "");
}

// Operations fused from one upstream chain (the same upstream operation
// combined with other filters, as after edits at the end of a run): the
// first one's table leaves the entries of the upstream chain on it, and a
// later one with a source of that depth and channel count runs only its
// own filters, with the bytes of the whole chain added filter by filter to
// a new operation. Another source depth, channel count or a float source
// runs the whole chain.
TEST_F(IMLutOp, FusionsFromOneChainStartFromTheUpstreamEntries)
{
    std::atomic<long> upstreamValues{0};
    // The probe stands between two other filters, so it is counted when any of the upstream chain
    // is run again. The last filter differs by channel and would expose entries kept for one
    // channel and used for another.
    IM_ApplyLUT upstream;
    upstream.addFilter(gamma(0.45f));
    upstream.addFilter(new ProbeFilter(&upstreamValues));
    upstream.addFilter(new PerChannelFilter);
    // The last filter of each fused operation, after the upstream's.
    const std::vector<std::function<IM_ApplyLUTFilter *()>> ends{
        [] { return brightness(1.3f, 0.1f); },
        [] { return contrast(1.7f, 0.4f); },
        [] { return remap(0.1f, 0.9f, 0.0f, 1.0f); },
    };
    // upstreamRuns is how often the first fused operation of the case runs the upstream filters
    // over the levels. The second case has 0 because it shares source depth and channels with the
    // first; its other result depth does not matter. -1 marks a float source, which has no levels.
    struct Case
    {
        int sourceDepth, resultDepth, channels;
        long upstreamRuns; // of the upstream filters, per level
    };
    // In order: each source kind runs the upstream filters once.
    const Case cases[] = {{U8, U8, 3, 1}, {U8, U16, 3, 0}, {U16, U16, 3, 1},
                          {U8, U8, 4, 1}, {F32, U8, 3, -1}};
    for (const Case &c : cases)
        for (size_t e = 0; e < ends.size(); ++e)
        {
            SCOPED_TRACE(std::to_string(c.sourceDepth) + "->" + std::to_string(c.resultDepth) +
                         " " + std::to_string(c.channels) + " channels, end " +
                         std::to_string(e));
            IM_ApplyLUT own;
            own.addFilter(ends[e]());
            IM_Op *fused = own.combine(&upstream);
            ASSERT_NE(fused, nullptr);
            // The yardstick: clones of the same filters added to a new operation that shares
            // nothing with the upstream one.
            IM_ApplyLUT whole;
            for (const IM_ApplyLUTFilter *filter : upstream.getFilters())
                whole.addFilter(filter->clone());
            whole.addFilter(ends[e]());

            ImgPtr source = makeImage(37, 23, 1, -2, c.sourceDepth, c.channels);
            fillPattern(source.get(), 11);
            ImgPtr got = makeImage(37, 23, 1, -2, c.resultDepth, c.channels);
            ImgPtr want = makeImage(37, 23, 1, -2, c.resultDepth, c.channels);
            const long before = upstreamValues.load();
            ASSERT_TRUE(fused->execute(got.get(), {source.get(), nullptr}));
            const long levels = c.sourceDepth == U8 ? 256 : c.sourceDepth == U16 ? 65536 : 0;
            // Read before the yardstick runs, because its cloned probe adds to the same counter.
            const long ran = upstreamValues.load() - before;
            // Within a case only the first end may run the upstream filters; the others have to
            // start from the entries left behind. A float source keeps no entries, so the chain
            // runs over all 37 * 23 = 851 pixels each time.
            if (c.upstreamRuns >= 0)
                EXPECT_EQ(ran, e == 0 ? c.upstreamRuns * levels : 0);
            else
                EXPECT_EQ(ran, 37 * 23);
            ASSERT_TRUE(whole.execute(want.get(), source.get(), nullptr));
            EXPECT_EQ(bytesOf(got.get()), bytesOf(want.get()));
            IM_Op::decRef(fused);
        }
    EXPECT_EQ(messages(), "");
}

// The entries kept for later fusions stay within a budget: with many 16-bit
// four-channel chains held at once (1 MB of entries each), the chains past
// it keep nothing, so that a later fusion runs their filters again with the
// same bytes; when the chains go, keeping works again.
TEST_F(IMLutOp, KeptEntriesStayWithinABudget)
{
    std::atomic<long> upstreamValues{0};
    // Each call makes a chain of its own, so entries kept for one are of no use to another and
    // each one needs its own share of the budget.
    auto makeUpstream = [&upstreamValues] {
        auto upstream = std::make_unique<IM_ApplyLUT>();
        upstream->addFilter(gamma(0.45f));
        upstream->addFilter(new ProbeFilter(&upstreamValues));
        return upstream;
    };
    ImgPtr source = makeImage(9, 5, 0, 0, U16, 4);
    fillPattern(source.get(), 5);
    // Fuses an end onto the upstream chain, executes it and answers how
    // many values the upstream filters ran on; the bytes must be those of
    // the whole chain built afresh.
    auto fuseAndRun = [&](IM_ApplyLUT &upstream, IM_ApplyLUTFilter *end) {
        IM_ApplyLUT own;
        own.addFilter(end);
        IM_ApplyLUT whole;
        for (const IM_ApplyLUTFilter *filter : upstream.getFilters())
            whole.addFilter(filter->clone());
        // end already belongs to own, but it is the one filter there, so no merge has replaced it
        // and it can still be cloned.
        whole.addFilter(end->clone());
        IM_Op *fused = own.combine(&upstream);
        EXPECT_NE(fused, nullptr);
        // The lambda returns a value, so it cannot use ASSERT_NE, which returns without one.
        // EXPECT_NE records the failure, and -1, which no run can produce, lets the caller's check
        // fail too.
        if (!fused)
            return -1L;
        ImgPtr got = makeImage(9, 5, 0, 0, U16, 4);
        ImgPtr want = makeImage(9, 5, 0, 0, U16, 4);
        const long before = upstreamValues.load();
        EXPECT_TRUE(fused->execute(got.get(), {source.get(), nullptr}));
        const long ran = upstreamValues.load() - before;
        EXPECT_TRUE(whole.execute(want.get(), source.get(), nullptr));
        EXPECT_EQ(bytesOf(got.get()), bytesOf(want.get()));
        IM_Op::decRef(fused);
        return ran;
    };
    // Entries for 65536 levels of four float channels take 65536 * 4 * 4 bytes, 1 MB per chain, so
    // 80 chains held together ask for 80 MB.
    const int count = 80;
    std::vector<std::unique_ptr<IM_ApplyLUT>> upstreams;
    for (int i = 0; i < count; ++i)
    {
        upstreams.push_back(makeUpstream());
        ASSERT_EQ(fuseAndRun(*upstreams.back(), brightness(1.3f, 0.1f)), 65536);
    }
    int kept = 0;
    for (auto &upstream : upstreams)
    {
        // The second fusion on each chain shows what was kept: 0 if its entries are there, 65536
        // if the filters had to run again. A number in between would mean a partly kept chain.
        const long ran = fuseAndRun(*upstream, contrast(1.7f, 0.4f));
        EXPECT_TRUE(ran == 0 || ran == 65536) << ran;
        kept += ran == 0;
    }
    // Some chains must have kept their entries and some not. The test thus brackets the budget
    // between one and 79 chains without fixing its size.
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, count);
    // Destroying the chains has to give their share of the budget back. Otherwise the fresh chain
    // made next would keep nothing, and its second fusion would run 65536 values instead of none.
    upstreams.clear();
    auto again = makeUpstream();
    ASSERT_EQ(fuseAndRun(*again, brightness(1.3f, 0.1f)), 65536);
    EXPECT_EQ(fuseAndRun(*again, contrast(1.7f, 0.4f)), 0);
    EXPECT_EQ(messages(), "");
}

// Two threads executing one operation: the table is built once and both
// results are right.
TEST_F(IMLutOp, ConcurrentExecutionsBuildOnce)
{
    std::atomic<long> values{0};
    IM_ApplyLUT lut;
    lut.addFilter(new ProbeFilter(&values));
    lut.addFilter(new IM_InverseFilter);
    ImgPtr source = makeImage(300, 200, 0, 0, U16, 4);
    fillPattern(source.get(), 9);
    ImgPtr reference = makeImage(300, 200, 0, 0, U16, 4);
    {
        // The reference comes from a separate operation, so that the shared one still has no table
        // when the threads start and both may try to build it.
        IM_ApplyLUT once;
        once.addFilter(new ProbeFilter(&values));
        once.addFilter(new IM_InverseFilter);
        ASSERT_TRUE(once.execute(reference.get(), source.get(), nullptr));
    }
    // The reference run has added its own 65536 to the counter, which must not count towards the
    // threads.
    values = 0;
    ImgPtr results[2] = {makeImage(300, 200, 0, 0, U16, 4), makeImage(300, 200, 0, 0, U16, 4)};
    bool ok[2] = {false, false};
    std::thread threads[2];
    for (int i = 0; i < 2; ++i)
        threads[i] = std::thread([&, i] {
            UT_ErrorList errors;
            // Each thread collects its errors in a list on its own stack and takes the list off
            // again before it goes out of scope.
            UT_ErrorMgr::get()->pushErrorList(&errors);
            ok[i] = lut.execute(results[i].get(), source.get(), nullptr);
            UT_ErrorMgr::get()->popErrorList();
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_TRUE(ok[0] && ok[1]);
    // One build is 65536 values; if both threads built the table it would be 131072. The byte
    // compares then show that neither thread read a table that was only partly filled.
    EXPECT_EQ(values.load(), 65536);
    EXPECT_EQ(bytesOf(results[0].get()), bytesOf(reference.get()));
    EXPECT_EQ(bytesOf(results[1].get()), bytesOf(reference.get()));
}

// The same bytes on 1, 3 and 8 workers, for each kind of line worker, in
// place and not.
TEST_F(IMLutOp, SameBytesOnAnyNumberOfWorkers)
{
    struct Case
    {
        int sourceDepth, resultDepth, channels;
        bool inPlace;
    };
    const Case cases[] = {{U8, U8, 3, false}, {U8, U16, 4, false}, {U16, F32, 1, false},
                          {U16, U8, 6, false}, {F32, U8, 4, false}, {F32, U16, 2, false},
                          {F32, F32, 4, false}, {U8, U8, 4, true}, {F32, F32, 3, true}};
    for (const Case &c : cases)
    {
        // Holds the bytes of the run on one worker, the first of the loop. The runs on three and
        // eight are compared with it.
        std::vector<unsigned char> first;
        for (int workers : {1, 3, 8})
        {
            restartPool(workers);
            // Made and filled anew for each number of workers, because a run in place overwrites
            // its source.
            ImgPtr source = makeImage(41, 29, 2, -3, c.sourceDepth, c.channels);
            fillPattern(source.get(), 7);
            ImgPtr separate = makeImage(41, 29, 2, -3, c.resultDepth, c.channels);
            IM_Img *result = c.inPlace ? source.get() : separate.get();
            IM_ApplyLUT lut;
            lut.addFilter(gamma(0.7f));
            lut.addFilter(brightness(1.1f, 0.05f));
            ASSERT_TRUE(lut.execute(result, source.get(), nullptr));
            if (first.empty())
            {
                first = bytesOf(result);
            }
            else
            {
                EXPECT_EQ(bytesOf(result), first)
                    << c.sourceDepth << "->" << c.resultDepth << " on " << workers;
            }
        }
    }
    EXPECT_EQ(messages(), "");
}

// A result larger than the source gets the chain's backing colour outside
// it, as the description says.
TEST_F(IMLutOp, OutsideTheSourceIsTheFilteredBackingColour)
{
    IM_ImgDesc sourceDesc(IM_Region(4, 4, 2, 2), U8, 2);
    // The backing colour stands for the pixels outside the window. It has to go through the chain
    // like any pixel: inverted, 0.2 becomes 0.8 and 1 becomes 0.
    sourceDesc.setBackingColor(std::vector<float>{0.2f, 1.0f});
    ImgPtr source(IM_Img::create(sourceDesc, "source"));
    fillPattern(source.get(), 2);
    IM_ApplyLUT lut;
    lut.setBitDepth(U16);
    lut.addFilter(new IM_InverseFilter);
    IM_ImgDesc desc;
    ASSERT_TRUE(lut.computeResultDesc({sourceDesc, IM_ImgDesc()}, desc));
    // The result is widened to 8 by 8 around the 4 by 4 source at (2, 2), so that the operation
    // has a border to fill from the description.
    desc.setWindow(IM_Region(8, 8, 0, 0));
    ImgPtr result(IM_Img::create(desc, "result"));
    ASSERT_TRUE(lut.execute(result.get(), source.get(), nullptr));
    EXPECT_EQ(sample(result.get(), 0, 0, 0), IMquantize16(0.8f));
    EXPECT_EQ(sample(result.get(), 7, 7, 1), 0);
    // A pixel inside the source: (255 - v) * 257 = 65535 - v * 257, so the widening is the table's
    // and not a multiplication by 256.
    EXPECT_EQ(sample(result.get(), 3, 3, 1), 65535 - sample(source.get(), 3, 3, 1) * 257);
}

// The backing colour runs through the filters first to last, however long
// the chain: short chains are read from their links, long ones from the
// vector of filters. Brightness and inversion alternate, so that nothing
// merges and the order shows in the result.
TEST_F(IMLutOp, BackingColourRunsThroughTheChainInOrder)
{
    IM_ImgDesc sourceDesc(IM_Region(0, 0, 2, 2), F32, 3);
    sourceDesc.setBackingColor(std::vector<float>{0.2f, 0.5f, 0.9f});
    // Lengths on both sides of 8 as well as 8 itself, so that the way of walking a short chain and
    // the one for a long chain are both used, up to the point where they change over.
    for (int length : {1, 2, 7, 8, 9, 20})
    {
        IM_ApplyLUT lut;
        for (int i = 0; i < length; ++i)
        {
            if (i % 2)
            {
                lut.addFilter(new IM_InverseFilter);
                continue;
            }
            auto *brightness = new IM_BrightnessFilter;
            for (int c = 0; c < 5; ++c)
            {
                // The parameters depend on the position in the chain and on the channel, so
                // swapped filters or mixed-up channels alter the colour.
                brightness->setBrightness(c, 0.5f + 0.1f * float(i + c));
                brightness->setOffset(c, 0.01f * float(i));
            }
            lut.addFilter(brightness);
        }
        ASSERT_EQ(lut.getFilters().size(), size_t(length));
        std::vector<float> expected = sourceDesc.getBackingColor();
        // The colour is treated as one pixel of three channels and is filtered in place, first
        // filter to last. The comparison is exact, so the operation has to take the same steps.
        for (const IM_ApplyLUTFilter *filter : lut.getFilters())
            filter->apply(expected.data(), expected.data(), 1, 3);
        IM_ImgDesc desc;
        ASSERT_TRUE(lut.computeResultDesc({sourceDesc, IM_ImgDesc()}, desc)) << length;
        EXPECT_EQ(desc.getBackingColor(), expected) << length;
        EXPECT_EQ(desc.getChannels(), 3);
    }
}

// One long chain asked for the descriptors of one source after another (the
// same one again, another colour, a zero of the other sign, other channel
// counts), then again after a filter is added: each backing colour is the
// source's run through the chain, to the bit.
TEST_F(IMLutOp, BackingColourOfALongChainForEachSource)
{
    IM_ApplyLUT lut;
    for (int i = 0; i < 12; ++i)
    {
        auto *brightness = new IM_BrightnessFilter;
        for (int c = 0; c < 5; ++c)
            brightness->setBrightness(c, 1.5f - 0.05f * float(i + c));
        lut.addFilter(brightness);
    }
    // The order is deliberate: a colour repeated, one channel changed, 0 followed by -0, then
    // fewer and more channels, and the first colour again. A result remembered for 0 and looked up
    // with == would also be used for -0, and the byte compare at the end shows it.
    const std::vector<std::vector<float>> colours = {
        {0.2f, 0.5f, 0.9f}, {0.2f, 0.5f, 0.9f}, {0.3f, 0.5f, 0.9f}, {0.0f, 0.5f, 0.9f},
        {-0.0f, 0.5f, 0.9f}, {-0.0f, 0.5f}, {-0.0f, 0.5f, 0.9f, 1.0f}, {0.2f, 0.5f, 0.9f}};
    // On the second pass the chain has one filter more, so a colour worked out on the first pass
    // is no longer right for it.
    for (bool added : {false, true})
    {
        if (added)
            lut.addFilter(new IM_InverseFilter);
        for (const std::vector<float> &colour : colours)
        {
            SCOPED_TRACE(std::to_string(colour.size()) + " channels, " +
                         std::to_string(colour[0]) + (std::signbit(colour[0]) ? " (-)" : "") +
                         (added ? ", a filter added" : ""));
            const int channels = int(colour.size());
            IM_ImgDesc sourceDesc(IM_Region(0, 0, 2, 2), F32, channels);
            sourceDesc.setBackingColor(colour);
            std::vector<float> expected = colour;
            for (const IM_ApplyLUTFilter *filter : lut.getFilters())
                filter->apply(expected.data(), expected.data(), 1, channels);
            IM_ImgDesc desc;
            ASSERT_TRUE(lut.computeResultDesc({sourceDesc, IM_ImgDesc()}, desc));
            ASSERT_EQ(desc.getBackingColor().size(), expected.size());
            EXPECT_EQ(memcmp(desc.getBackingColor().data(), expected.data(),
                             expected.size() * sizeof(float)),
                      0);
        }
    }
}

TEST_F(IMLutOp, BadInputAndMaskedModes)
{
    ImgPtr source = makeImage(6, 5, 0, 0, U8, 3);
    fillPattern(source.get(), 1);
    ImgPtr result = makeImage(6, 5, 0, 0, U8, 3);
    fillPattern(result.get(), 2);
    // The bytes of the result before the refused runs. The check after them proves that the mask
    // settings are tested before the first line is written.
    const std::vector<unsigned char> before = bytesOf(result.get());
    ImgPtr four = makeImage(6, 5, 0, 0, U8, 4);
    ImgPtr mask = makeImage(6, 5, 0, 0, U8, 1);
    fillPattern(mask.get(), 3);

    IM_ApplyLUT lut;
    lut.addFilter(new IM_InverseFilter);
    EXPECT_FALSE(lut.execute(nullptr, source.get(), nullptr));
    EXPECT_EQ(messages(), "Image result is NULL");
    EXPECT_FALSE(lut.execute(result.get(), nullptr, nullptr));
    // A missing source makes the run fail without a message. The empty text also shows that
    // reading the messages clears them, as the one from the previous call is gone.
    EXPECT_EQ(messages(), "");
    EXPECT_FALSE(lut.execute(four.get(), source.get(), nullptr));
    EXPECT_EQ(messages(), "Images result and source don't have the same number of channels");

    // An unknown mask mode, or a mask without the mask channel, is
    // refused before anything is written.
    lut.setMaskMode(5);
    EXPECT_FALSE(lut.execute(result.get(), std::vector<IM_Img *>{source.get(), mask.get()}));
    EXPECT_EQ(messages(), "Mask mode is invalid");
    lut.setMaskMode(IM_UnaryMask::MASK_MIX);
    // The channel is counted from 0, so channel 1 needs a mask of two channels and this mask has
    // one.
    lut.setMaskChannel(1);
    EXPECT_FALSE(lut.execute(result.get(), source.get(), mask.get()));
    EXPECT_EQ(messages(), "Image mask needs 2 channels");
    EXPECT_EQ(bytesOf(result.get()), before);
    lut.setMaskChannel(0);
    // Without a mask, or in mode none, the chain applies everywhere.
    ASSERT_TRUE(lut.execute(result.get(), source.get(), nullptr));
    EXPECT_EQ(sample(result.get(), 5, 4, 2), 255 - sample(source.get(), 5, 4, 2));
    // In mode none the mask that is passed has no effect. The result is filled with another
    // pattern first, so the inverted pixel must come from this run and not from the one before.
    lut.setMaskMode(IM_UnaryMask::MASK_NONE);
    fillPattern(result.get(), 2);
    ASSERT_TRUE(lut.execute(result.get(), source.get(), mask.get()));
    EXPECT_EQ(sample(result.get(), 1, 1, 0), 255 - sample(source.get(), 1, 1, 0));

    // Non-finite parameters give what IEEE arithmetic gives, never a stop.
    IM_ApplyLUT odd;
    odd.addFilter(brightness(theNaN, 0.0f));
    odd.addFilter(contrast(theInf, 0.5f));
    ASSERT_TRUE(odd.execute(result.get(), source.get(), nullptr));
    // The NaN brightness turns each value into NaN and the contrast keeps it so. An integer result
    // stores that as 0, while the float result below keeps the NaN.
    EXPECT_EQ(sample(result.get(), 2, 2, 1), 0);
    ImgPtr floats = makeImage(6, 5, 0, 0, F32, 3);
    ASSERT_TRUE(odd.execute(floats.get(), source.get(), nullptr));
    EXPECT_TRUE(std::isnan(sample(floats.get(), 2, 2, 1)));
    EXPECT_EQ(messages(), "");
}

// The registry's table operations are working operations.
TEST_F(IMLutOp, RegistryEntries)
{
    // The registry has to be started before operations or records can be made by name, and it is
    // stopped at the end of the test.
    ASSERT_TRUE(IM_MetaMap::start());
    IM_MetaMap *map = IM_MetaMap::get();
    ImgPtr source = makeImage(5, 3, 0, 0, U8, 4);
    fillPattern(source.get(), 4);
    // Builds the named operation from a record that createArgs made for the same name, and runs it
    // on the shared source with no mask. The record is filled in by the caller beforehand.
    auto run = [&](const char *name, void *record, int depth) {
        IM_Op *op = map->createOp(name, record);
        EXPECT_NE(dynamic_cast<IM_ApplyLUT *>(op), nullptr) << name;
        ImgPtr result = makeImage(5, 3, 0, 0, depth, 4);
        EXPECT_TRUE(op && op->execute(result.get(), {source.get(), nullptr})) << name;
        IM_Op::decRef(op);
        return result;
    };
    const double v = sample(source.get(), 2, 1, 0), a = sample(source.get(), 2, 1, 3);

    auto *b = static_cast<CPI_OpBrightnessArgs *>(map->createArgs("brightness"));
    b->brightness[0] = 0.5f;
    b->channelMask = 7;
    b->brightness[3] = 0.0f; // alpha is not selected
    ImgPtr r = run("brightness", b, U8);
    EXPECT_EQ(sample(r.get(), 2, 1, 0), IMquantize8(0.5f * IMtoFloat(uint8_t(v))));
    EXPECT_EQ(sample(r.get(), 2, 1, 3), a);

    auto *c = static_cast<CPI_OpContrastArgs *>(map->createArgs("contrast"));
    // Contrast 0 collapses channel 0 to the pivot. The expected 128 is the level of 0.5, which is
    // the pivot the record starts with.
    c->contrast[0] = 0.0f;
    r = run("contrast", c, U8);
    EXPECT_EQ(sample(r.get(), 2, 1, 0), 128);

    auto *g = static_cast<CPI_OpGammaArgs *>(map->createArgs("gamma"));
    g->gamma[0] = 0.0f;
    IM_Op *op = map->createOp("gamma", g);
    auto *lut = dynamic_cast<IM_ApplyLUT *>(op);
    ASSERT_NE(lut, nullptr);
    // A gamma of 0 has no reciprocal. The exponent is held at 10000 instead, which explains why
    // the filter tests see 0.5 go to 0 and 2 to infinity for that gamma.
    EXPECT_EQ(static_cast<IM_GammaFilter *>(lut->getFilters()[0])->getExponent(0), 10000.0f);
    IM_Op::decRef(op);

    auto *inv = static_cast<CPI_OpInvertArgs *>(map->createArgs("invert"));
    inv->maskMode = IM_UnaryMask::MASK_MIX;
    inv->maskChannel = 2;
    op = map->createOp("invert", inv);
    lut = dynamic_cast<IM_ApplyLUT *>(op);
    ASSERT_NE(lut, nullptr);
    EXPECT_EQ(lut->getMaskMode(), IM_UnaryMask::MASK_MIX);
    EXPECT_EQ(lut->getMaskChannel(), 2);
    IM_Op::decRef(op);
    // A new record, since the one above was changed to use a mask. With the defaults the inversion
    // takes in the fourth channel too.
    inv = static_cast<CPI_OpInvertArgs *>(map->createArgs("invert"));
    r = run("invert", inv, U8);
    EXPECT_EQ(sample(r.get(), 2, 1, 3), 255 - a);

    for (int bits : {8, 16, 32, 10})
    {
        auto *d = static_cast<CPI_OpBitDepthArgs *>(map->createArgs("bitdepth"));
        d->outputBits = bits;
        d->whiteOut[1] = 0.5f;
        op = map->createOp("bitdepth", d);
        lut = dynamic_cast<IM_ApplyLUT *>(op);
        ASSERT_NE(lut, nullptr);
        // 8, 16 and 32 bits give the three depths. The unsupported 10 gives 3, the value that lets
        // the upstream depth through when operations are combined.
        EXPECT_EQ(lut->getBitDepth(), bits == 8 ? U8 : bits == 16 ? U16 : bits == 32 ? F32 : 3);
        IM_Op::decRef(op);
    }
    auto *d = static_cast<CPI_OpBitDepthArgs *>(map->createArgs("bitdepth"));
    d->outputBits = 16;
    r = run("bitdepth", d, U16);
    EXPECT_EQ(sample(r.get(), 2, 1, 0), v * 257);
    EXPECT_EQ(messages(), "");
    IM_MetaMap::stop();
}

// ---------------------------------------------------------------------------
// Masked modes

// The zero-mask rule, the carried values of off pixels and the mix blend
// at its edges.
TEST(IMLutMasked, ZeroTestAndBlend)
{
    EXPECT_TRUE(IMmaskIsZero(-0.0f));
    EXPECT_TRUE(IMmaskIsZero(0.0f));
    EXPECT_FALSE(IMmaskIsZero(1.0f));
    // NaN and denormals are not zero, so such a mask pixel is blended and not skipped. Only the
    // two zeros switch a pixel off.
    EXPECT_FALSE(IMmaskIsZero(theNaN));
    EXPECT_FALSE(IMmaskIsZero(1e-40f));
    EXPECT_FALSE(IMmaskIsZero(-0.5f));
    EXPECT_TRUE(IMmaskIsZero(uint8_t(0)));
    EXPECT_FALSE(IMmaskIsZero(uint8_t(1)));
    EXPECT_FALSE(IMmaskIsZero(uint16_t(1)));
    EXPECT_EQ((IMconvertSample<uint16_t, uint8_t>(255)), 65280);
    EXPECT_EQ((IMconvertSample<uint8_t, uint16_t>(511)), 1);
    EXPECT_EQ((IMconvertSample<float, uint8_t>(255)), 1.0f);
    EXPECT_EQ((IMconvertSample<float, uint16_t>(65535)), 1.0f);

    EXPECT_EQ(IMmaskMix(uint8_t(0), uint8_t(255), 0.5f), 128);
    EXPECT_EQ(IMmaskMix(uint8_t(0), uint8_t(1), 0.5f), 1); // 0.003 quantised first
    // The weight times 57337 falls just short of a half, so with the rounding half added the sum
    // stays below 8199. Single precision would round it up to 8199, so the blend has to be done
    // more precisely.
    EXPECT_EQ(IMmaskMix(uint16_t(8198), uint16_t(65535), 8.720372534298804e-06f), 8198);
    // Integer results are limited to their range: weight 2 would give 400 and is held at 255, and
    // weight -2 on the next line would give -100 and is held at 0. NaN ends at 0 as well.
    EXPECT_EQ(IMmaskMix(uint8_t(0), uint8_t(200), 2.0f), 255);
    EXPECT_EQ(IMmaskMix(uint8_t(100), uint8_t(200), -2.0f), 0);
    EXPECT_EQ(IMmaskMix(uint16_t(100), uint16_t(200), theNaN), 0);
    EXPECT_EQ(IMmaskMix(uint8_t(0), uint8_t(255), uint16_t(65535)), 255);
    EXPECT_EQ(IMmaskMix(uint8_t(0), uint8_t(255), uint16_t(1)), 0);
    // 257 / 65535 of 255 is exactly 1, while the mask value 1 in the line above gives far less
    // than a level and ends at 0.
    EXPECT_EQ(IMmaskMix(uint8_t(0), uint8_t(255), uint16_t(257)), 1);
    EXPECT_EQ(IMmaskMix(uint8_t(0), uint8_t(255), uint8_t(128)), 128);
    // An 8-bit mask is widened by 256, so full white weighs 65280 / 65535 and a 16-bit result does
    // not quite reach the second value. The next line shows the same from 65280: about 254 of the
    // 255 steps are made.
    EXPECT_EQ(IMmaskMix(uint16_t(0), uint16_t(65535), uint8_t(255)), 65280);
    EXPECT_EQ(IMmaskMix(uint16_t(65280), uint16_t(65535), uint8_t(255)), 65534);
    EXPECT_EQ(IMmaskMix(uint16_t(0), uint16_t(65535), uint16_t(1)), 1);
    EXPECT_EQ(IMmaskMix(uint16_t(0), uint16_t(65535), uint16_t(32768)), 32768);
    // Float results are not limited, and the weight may lie outside 0 to 1: 0.25 + 1.5 * 0.5 = 1.
    EXPECT_EQ(IMmaskMix(0.25f, 0.75f, 1.5f), 1.0f);
    EXPECT_EQ(IMmaskMix(0.25f, 0.75f, -0.5f), 0.0f);
    EXPECT_EQ(IMmaskMix(0.0f, 1.0f, uint16_t(32768)), IMtoFloat(uint16_t(32768)));
    EXPECT_TRUE(std::isnan(IMmaskMix(0.25f, 0.75f, theNaN)));

    // Four lanes at a time give the bits of four single blends.
    uint32_t seed = 7;
    auto next = [&] {
        // A small generator on unsigned arithmetic, which wraps by definition. The upper 24 bits,
        // centred and divided by 2^20, give values from -8 to just under 8, and a quarter of that
        // as the weight reaches past both 0 and 1.
        seed = seed * 1664525u + 1013904223u;
        return float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 20);
    };
    for (int i = 0; i < 1000; ++i)
    {
        float s[4], e[4], four[4];
        for (int c = 0; c < 4; ++c)
        {
            s[c] = next();
            e[c] = next();
        }
        const float w = next() / 4.0f;
        IMmaskMix4(four, s, e, w);
        // Equality is exact: the four-lane version has to do the same steps in the same order as
        // the single blend, not merely come close.
        for (int c = 0; c < 4; ++c)
            ASSERT_EQ(four[c], IMmaskMix(s[c], e[c], w)) << s[c] << " " << e[c] << " " << w;
    }
}

namespace {

// The mix blend written out with divisions, as a reference.
double
mixReference(int resultDepth, int maskDepth, double a, double b, double m)
{
    // Float results blend with the mask's level as the weight and round once at the end. The
    // integer cases below have rules of their own for each pair of result and mask depth.
    if (resultDepth == F32)
    {
        double w = maskDepth == F32 ? m : maskDepth == U16 ? IMtoFloat(uint16_t(m))
                                                           : IMtoFloat(uint8_t(m));
        return float(a + w * (b - a));
    }
    const double top = resultDepth == U8 ? 255 : 65535;
    if (maskDepth == F32)
    {
        // The sum is formed in long double, so that the reference adds no rounding of its own
        // where that type is wider than double. The negated comparison sends NaN to 0 together
        // with negative sums.
        long double v = (long double)a + 0.5L + (long double)m * ((long double)b - a);
        return !(v > 0) ? 0 : v >= top ? top : std::floor(double(v));
    }
    if (resultDepth == U8 && maskDepth == U8)
        return std::floor((m * b + (255 - m) * a) / 255 + 0.5);
    // An 8-bit result under a 16-bit mask adds 127 before the division by 65535, far less than
    // half the divisor. It therefore nearly truncates: from 0 to 255, mask 256 gives (65280 + 127)
    // / 65535, so 0, and mask 257 gives 1.
    if (resultDepth == U8)
        return std::floor((m * b + (65535 - m) * a + 127) / 65535);
    // On 16-bit results an 8-bit mask is widened by 256, not 257, so 255 becomes the weight 65280
    // out of 65535.
    double w = maskDepth == U8 ? m * 256 : m;
    return std::floor((w * b + (65535 - w) * a) / 65535 + 0.5);
}

// The source value carried into the result's type without the chain.
double
carried(int sourceDepth, int resultDepth, double v)
{
    // What a pixel under a zero mask keeps. Between the integer depths this is * 256 one way and /
    // 256 rounded down the other, so 255 becomes 65280 and 511 becomes 1. The table's factor of
    // 257 applies only to pixels that go through the chain.
    if (sourceDepth == resultDepth)
        return v;
    if (sourceDepth == F32)
        return levelOf(resultDepth, v);
    if (resultDepth == F32)
        return sourceDepth == U8 ? IMtoFloat(uint8_t(v)) : IMtoFloat(uint16_t(v));
    return sourceDepth == U8 ? v * 256 : std::floor(v / 256);
}

} // namespace

// Every masked worker (mode, mask, source and result type) on rows of
// random values and masks against a reference computed here.
TEST_F(IMLutOp, EveryMaskedWorker)
{
    const int depths[] = {U8, U16, F32};
    // Counts the combinations and also varies them: it sets the pattern seeds and steps the
    // channel count through 3, 4 and 5. At the end it must be 2 * 3 * 3 * 3 = 54.
    int classes = 0;
    for (int mode : {IM_UnaryMask::MASK_ONOFF, IM_UnaryMask::MASK_MIX})
        for (int maskDepth : depths)
            for (int sourceDepth : depths)
                for (int resultDepth : depths)
                {
                    ++classes;
                    const int channels = 3 + (classes % 3); // 3, 4 and 5
                    ImgPtr source = makeImage(23, 5, 0, 0, sourceDepth, channels);
                    fillPattern(source.get(), uint32_t(classes));
                    // The mask has two channels and the operation reads channel 1. Channel 0 holds
                    // other random values, so reading the wrong one changes the result.
                    ImgPtr mask = makeImage(23, 5, 0, 0, maskDepth, 2);
                    fillPattern(mask.get(), uint32_t(classes + 100));
                    // Every third mask value zero; a float mask also gets
                    // -0, NaN and a denormal.
                    for (int y = 0; y < 5; ++y)
                        for (int x = 0; x < 23; x += 3)
                            setSample(mask.get(), x, y, 1, 0);
                    if (maskDepth == F32)
                    {
                        // Columns 1, 2 and 4 are not multiples of 3, so these values do not
                        // collide with the zeros set above. -0 has to switch the pixel off, while
                        // NaN and the denormal count as a mask that is on.
                        setSample(mask.get(), 1, 0, 1, -0.0);
                        setSample(mask.get(), 2, 0, 1, theNaN);
                        setSample(mask.get(), 4, 0, 1, 1e-40);
                    }
                    ImgPtr result = makeImage(23, 5, 0, 0, resultDepth, channels);
                    IM_ApplyLUT lut;
                    lut.setMaskMode(mode);
                    lut.setMaskChannel(1);
                    lut.addFilter(brightness(1.4f, 0.1f));
                    ASSERT_TRUE(lut.execute(result.get(), source.get(), mask.get()));
                    // The chain is a single filter, so its value alone is the full effect of the
                    // operation and can be computed here one sample at a time.
                    const IM_ApplyLUTFilter &chain = *lut.getFilters()[0];
                    for (int y = 0; y < 5; ++y)
                        for (int x = 0; x < 23; ++x)
                        {
                            const double m = sample(mask.get(), x, y, 1);
                            for (int c = 0; c < channels; ++c)
                            {
                                const double v = sample(source.get(), x, y, c);
                                const double level =
                                    sourceDepth == U8    ? IMtoFloat(uint8_t(v))
                                    : sourceDepth == U16 ? IMtoFloat(uint16_t(v))
                                                         : v;
                                const double a = carried(sourceDepth, resultDepth, v);
                                const double b =
                                    levelOf(resultDepth, filterValue(chain, float(level)));
                                // The comparison is true for both zeros and false for NaN, the
                                // same rule as IMmaskIsZero.
                                const bool off = m == 0.0;
                                const double aMix = sourceDepth == F32
                                                        ? levelOf(resultDepth, v) : a;
                                // A switched-off pixel carries the source without the chain,
                                // on/off mode takes the chain's value in full, and mix mode blends
                                // the two by the rule for this pair of depths.
                                double want = off ? a
                                              : mode == IM_UnaryMask::MASK_ONOFF
                                                  ? b
                                                  : mixReference(resultDepth, maskDepth, aMix, b, m);
                                const double got = sample(result.get(), x, y, c);
                                // NaN is expected where a NaN mask blends into a float result.
                                // Integer results turn it into 0 and go on to the exact
                                // comparison.
                                if (std::isnan(want))
                                {
                                    EXPECT_TRUE(std::isnan(got));
                                    continue;
                                }
                                // Integer results have to match the reference exactly; the
                                // tolerance is for float results alone and grows with the value.
                                EXPECT_NEAR(got, want,
                                            resultDepth == F32 ? 1e-6 * std::max(1.0, std::fabs(want))
                                                               : 0.0)
                                    << "mode " << mode << " mask " << maskDepth << " source "
                                    << sourceDepth << " result " << resultDepth << " at " << x
                                    << "," << y << "," << c << " m " << m << " v " << v;
                            }
                        }
                }
    EXPECT_EQ(classes, 54);
    EXPECT_EQ(messages(), "");
}

// The levels of four integer samples at once are the level tables' values,
// for every level.
TEST(IMLutMasked, FourLevelsAtOnce)
{
    for (int v = 0; v < 256; v += 4)
    {
        const uint8_t in[4] = {uint8_t(v), uint8_t(v + 1), uint8_t(v + 2), uint8_t(v + 3)};
        float out[4];
        // The unaligned store is needed because a plain float array is not guaranteed the 16-byte
        // alignment that the aligned form requires.
        _mm_storeu_ps(out, IMtoFloat4(in));
        for (int c = 0; c < 4; ++c)
            ASSERT_EQ(out[c], IMtoFloat(in[c])) << v + c;
    }
    for (int v = 0; v < 65536; v += 4)
    {
        // The loop steps by four and the number of levels is a multiple of four, so the last group
        // is 65532 to 65535 and no sum leaves the 16-bit range.
        const uint16_t in[4] = {uint16_t(v), uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 3)};
        float out[4];
        _mm_storeu_ps(out, IMtoFloat4(in));
        for (int c = 0; c < 4; ++c)
            ASSERT_EQ(out[c], IMtoFloat(in[c])) << v + c;
    }
}

// Four-channel integer sources into float results through the table (a
// whole pixel at a time) give exactly the per-channel values: the source
// level where the mask is zero, else the entry or its blend with the level.
TEST_F(IMLutOp, FourChannelFloatResultsExact)
{
    for (int mode : {IM_UnaryMask::MASK_ONOFF, IM_UnaryMask::MASK_MIX})
        for (int maskDepth : {U8, U16, F32})
            for (int sourceDepth : {U8, U16})
            {
                ImgPtr source = makeImage(37, 3, 0, 0, sourceDepth, 4);
                fillPattern(source.get(), uint32_t(mode * 10 + maskDepth + sourceDepth));
                ImgPtr mask = makeImage(37, 3, 0, 0, maskDepth, 1);
                fillPattern(mask.get(), uint32_t(maskDepth + 7));
                for (int x = 0; x < 37; x += 4)
                    setSample(mask.get(), x, 1, 0, 0);
                if (maskDepth == F32)
                {
                    setSample(mask.get(), 1, 0, 0, -0.0);
                    setSample(mask.get(), 2, 0, 0, theNaN);
                    setSample(mask.get(), 3, 0, 0, 1e-40);
                    // Weights outside 0 to 1 are used as they are for float results, so these two
                    // pixels are extrapolated beyond the source level and the table entry.
                    setSample(mask.get(), 5, 0, 0, -0.75);
                    setSample(mask.get(), 6, 0, 0, 3.5);
                }
                ImgPtr result = makeImage(37, 3, 0, 0, F32, 4);
                IM_ApplyLUT lut;
                lut.setMaskMode(mode);
                lut.addFilter(brightness(1.4f, 0.1f));
                ASSERT_TRUE(lut.execute(result.get(), source.get(), mask.get()));
                const IM_ApplyLUTFilter &chain = *lut.getFilters()[0];
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < 37; ++x)
                    {
                        const double m = sample(mask.get(), x, y, 0);
                        for (int c = 0; c < 4; ++c)
                        {
                            const double v = sample(source.get(), x, y, c);
                            const float level = sourceDepth == U8 ? IMtoFloat(uint8_t(v))
                                                                  : IMtoFloat(uint16_t(v));
                            const float entry = filterValue(chain, level);
                            float want = entry;
                            // Where the mask is zero the source level is expected, not the table
                            // entry. Since a whole pixel is handled at once, all four channels
                            // have to take it.
                            if (m == 0.0)
                                want = level;
                            else if (mode == IM_UnaryMask::MASK_MIX)
                                want = maskDepth == F32   ? IMmaskMix(level, entry, float(m))
                                       : maskDepth == U16 ? IMmaskMix(level, entry, uint16_t(m))
                                                          : IMmaskMix(level, entry, uint8_t(m));
                            const float got = float(sample(result.get(), x, y, c));
                            if (std::isnan(want))
                                ASSERT_TRUE(std::isnan(got));
                            else
                                ASSERT_EQ(got, want)
                                    << "mode " << mode << " mask " << maskDepth << " source "
                                    << sourceDepth << " at " << x << "," << y << "," << c;
                        }
                    }
            }
    EXPECT_EQ(messages(), "");
}

// Masked runs in place on a float image and on any number of workers give
// the bytes of a run elsewhere on one worker.
TEST_F(IMLutOp, MaskedInPlaceAndOnAnyNumberOfWorkers)
{
    for (int mode : {IM_UnaryMask::MASK_ONOFF, IM_UnaryMask::MASK_MIX})
        for (int depth : {U8, U16, F32})
        {
            ImgPtr mask = makeImage(31, 17, 3, 2, F32, 1);
            fillPattern(mask.get(), 4);
            // One switched-off pixel per row, moving one column to the right each time: x runs
            // from 5 to 21, inside the window's 3 to 33. Zeros thus fall on different lanes and in
            // the bands of different workers.
            for (int y = 2; y < 19; ++y)
                setSample(mask.get(), 3 + (y % 31), y, 0, 0.0);
            std::vector<unsigned char> first;
            for (int workers : {1, 3, 8})
            {
                restartPool(workers);
                ImgPtr source = makeImage(31, 17, 3, 2, depth, 4);
                fillPattern(source.get(), 8);
                ImgPtr separate = makeImage(31, 17, 3, 2, depth, 4);
                IM_ApplyLUT lut;
                lut.setMaskMode(mode);
                lut.addFilter(gamma(0.6f));
                lut.addFilter(new IM_InverseFilter);
                ASSERT_TRUE(lut.execute(separate.get(), source.get(), mask.get()));
                // The run in place comes second because it overwrites the source that the separate
                // run still needed. A filter that read a pixel after writing it would make the two
                // results differ.
                ASSERT_TRUE(lut.execute(source.get(), source.get(), mask.get()));
                EXPECT_EQ(bytesOf(source.get()), bytesOf(separate.get()))
                    << "in place, mode " << mode << " depth " << depth;
                if (first.empty())
                {
                    first = bytesOf(separate.get());
                }
                else
                {
                    EXPECT_EQ(bytesOf(separate.get()), first)
                        << "mode " << mode << " depth " << depth << " on " << workers;
                }
            }
        }
    EXPECT_EQ(messages(), "");
}

// ---------------------------------------------------------------------------
// Film log and posterize

namespace {

// A value through a filter on channel c of a three-channel pixel whose
// other channels hold 0.5.
float
channelValue(const IM_ApplyLUTFilter &filter, float v, int c = 0)
{
    // Three channels, because the film filters convert only the first three channels and have
    // parameters for each of them. A test can so try another channel than the first, as the round
    // trip does with channel 1.
    float px[3] = {0.5f, 0.5f, 0.5f};
    px[c] = v;
    float out[3];
    filter.apply(out, px, 1, 3);
    return out[c];
}

// A code value n is stored as n steps of a 16-bit image, n / 65535, so the tests multiply by this
// to get a sample and divide by it to read a code.
const double theCode = 1.0 / 65535.0;

} // namespace

TEST(IMLutFilm, LinearToLog)
{
    IM_LinToLogFilter defaults;
    struct Case
    {
        float v;
        double code;
    };
    // Zero and negative light both land on the black code 95, light of 1 on 685, and bright values
    // are held at 1023, so 4.9 and 100 give the same code.
    for (const Case &c : {Case{0.0f, 95}, Case{-3.0f, 95}, Case{0.18f, 366.25}, Case{1.0f, 685},
                          Case{2.0f, 830.67}, Case{4.9f, 1023}, Case{100.0f, 1023}})
        EXPECT_NEAR(channelValue(defaults, c.v) / theCode, c.code, 0.01) << c.v;
    EXPECT_FLOAT_EQ(channelValue(defaults, 0.18f), 0.0055886744f);
    EXPECT_FLOAT_EQ(channelValue(defaults, 2.0f), 0.012675218f);
    EXPECT_TRUE(std::isnan(channelValue(defaults, theNaN)));

    IM_LinToLogFilter display;
    // The same black, white and film gamma with a display gamma of 1.7. Mid values change, 0.18
    // going from code 366.25 to 467.84, and the top code is reached only at about 13.6 instead of
    // 4.9.
    for (int k = 0; k < 3; ++k)
        display.setChannel(k, 95 / 65535.0f, 685 / 65535.0f, 1.0f, 1.7f, 0.6f);
    for (const Case &c : {Case{0.18f, 467.84}, Case{2.0f, 774.60}, Case{10.0f, 983.73},
                          Case{13.6f, 1023}})
        EXPECT_NEAR(channelValue(display, c.v) / theCode, c.code, 0.01) << c.v;

    // Channels past the third, and unselected ones, pass unchanged.
    float px[6] = {1.0f, 1.0f, 1.0f, 0.7f, 0.8f, 0.9f}, out[6];
    defaults.apply(out, px, 1, 4);
    EXPECT_EQ(out[3], 0.7f);
    defaults.apply(out, px, 1, 6);
    EXPECT_EQ(out[4], 0.8f);
    EXPECT_EQ(out[5], 0.9f);
    IM_LinToLogFilter redBlue;
    // Mask 5 has bits 0 and 2 set. Channel 1 therefore keeps its 1 while its neighbours become
    // code 685.
    redBlue.setChannelMask(5);
    redBlue.apply(out, px, 1, 3);
    EXPECT_NEAR(out[0], 685 * theCode, 1e-7);
    EXPECT_EQ(out[1], 1.0f);
    EXPECT_NEAR(out[2], 685 * theCode, 1e-7);

    // The descriptor records channel 0's values.
    IM_LinToLogFilter second;
    // Only channel 1 is changed, and the descriptor below still shows the defaults, because it has
    // room for one set of values and takes them from channel 0.
    second.setChannel(1, 0.0f, 0.01f, 2.0f, 1.5f, 0.7f);
    IM_ImgDesc desc;
    second.updateImgDesc(desc);
    EXPECT_EQ(desc.getDataKind(), IM_ImgDesc::LOG);
    EXPECT_EQ(desc.getReferenceBlack(), 95 / 65535.0f);
    EXPECT_EQ(desc.getLinearWhite(), 1.0f);
    EXPECT_EQ(desc.getFilmGamma(), 0.6f);
}

TEST(IMLutFilm, LogToLinear)
{
    IM_LogToLinFilter defaults;
    struct Case
    {
        double code, linear;
    };
    // The tolerance is relative above 1, since the linear values grow quickly with the code: 1023
    // stands for 13.5 with a display gamma of 1.7.
    auto check = [](const IM_ApplyLUTFilter &f, const Case &c, const char *what) {
        float got = channelValue(f, float(c.code * theCode));
        EXPECT_NEAR(got, c.linear, 5e-5 * std::max(1.0, std::fabs(c.linear)))
            << what << " code " << c.code;
    };
    // Codes are limited to 0 to 1023 before the conversion: 2000 gives the value of 1023, and -5
    // that of 0. Code 0 lies below black and gives a slightly negative value, which is not cut
    // off.
    for (const Case &c : {Case{95, 0}, Case{470, 0.33229}, Case{685, 1.0}, Case{1000, 4.3818},
                          Case{1023, 4.86951}, Case{2000, 4.86951}, Case{0, -0.0261254},
                          Case{-5, -0.0261254}})
        check(defaults, c, "defaults");

    IM_LogToLinFilter display;
    for (int k = 0; k < 3; ++k)
        display.setChannel(k, 95 / 65535.0f, 685 / 65535.0f, 1.0f, 1.7f, 0.6f, 0.0f);
    for (const Case &c : {Case{470, 0.183195}, Case{685, 1.0}, Case{1023, 13.5217}})
        check(display, c, "display gamma 1.7");

    IM_LogToLinFilter knee;
    for (int k = 0; k < 3; ++k)
        knee.setChannel(k, 95 / 65535.0f, 685 / 65535.0f, 1.0f, 1.0f, 0.6f, 10.0f);
    // The width given above takes effect only with this switch. The knee already bends below
    // white, 685 giving 0.99295 instead of 1, and presses the codes above it together, 1023 giving
    // 1.0102 instead of 4.87.
    knee.setDoSoftClip(true);
    for (const Case &c : {Case{660, 0.88527}, Case{685, 0.99295}, Case{1023, 1.0102}})
        check(knee, c, "soft clip 10");
    // Off, the width is ignored.
    knee.setDoSoftClip(false);
    check(knee, Case{685, 1.0}, "soft clip off");

    IM_LogToLinFilter flat;
    for (int k = 0; k < 3; ++k)
        flat.setChannel(k, 95 / 65535.0f, 685 / 65535.0f, 0.9f, 1.0f, 0.6f, 0.0f);
    // With a width of 0 there is no bend: the three codes tested, all above 685, are held at the
    // 0.9 given as linear white.
    flat.setDoSoftClip(true);
    for (double code : {700.0, 900.0, 1023.0})
        check(flat, Case{code, 0.9}, "flat knee");

    // Only red with mask 1; the fourth channel always passes.
    IM_LogToLinFilter red;
    red.setChannelMask(1);
    float px[4] = {float(685 * theCode), 0.25f, 0.5f, 0.75f}, out[4];
    red.apply(out, px, 1, 4);
    EXPECT_NEAR(out[0], 1.0f, 1e-5);
    EXPECT_EQ(out[1], 0.25f);
    EXPECT_EQ(out[2], 0.5f);
    EXPECT_EQ(out[3], 0.75f);
    EXPECT_TRUE(std::isnan(channelValue(defaults, theNaN)));

    IM_ImgDesc desc;
    // The kind is set to LOG first, so that the LINEAR found afterwards must have been written by
    // the filter.
    desc.setDataKind(IM_ImgDesc::LOG);
    defaults.updateImgDesc(desc);
    EXPECT_EQ(desc.getDataKind(), IM_ImgDesc::LINEAR);
    EXPECT_FLOAT_EQ(desc.getReferenceWhite(), 685 / 65535.0f);

    // Divisors of zero give non-finite values, never a stop.
    IM_LogToLinFilter zero;
    // Black equals white and both gammas are 0, so each divisor is 0. The results are discarded;
    // the test is that the calls return.
    zero.setChannel(0, 0.01f, 0.01f, 1.0f, 0.0f, 0.0f, 0.0f);
    (void)channelValue(zero, 0.005f);
    IM_LinToLogFilter zeroLog;
    zeroLog.setChannel(0, 0.01f, 0.01f, 1.0f, 0.0f, 0.0f);
    (void)channelValue(zeroLog, 0.5f);
}

// Linear to log and back returns the input up to the value of code 1023.
TEST(IMLutFilm, RoundTrip)
{
    for (float displayGamma : {1.0f, 1.7f})
    {
        IM_LinToLogFilter toLog;
        IM_LogToLinFilter toLinear;
        for (int k = 0; k < 3; ++k)
        {
            toLog.setChannel(k, 95 / 65535.0f, 685 / 65535.0f, 1.0f, displayGamma, 0.6f);
            toLinear.setChannel(k, 95 / 65535.0f, 685 / 65535.0f, 1.0f, displayGamma, 0.6f, 0.0f);
        }
        // The way to log holds values at code 1023, so light above this code's linear value cannot
        // come back and the loop ends before it.
        const float top = channelValue(toLinear, float(1023 * theCode));
        for (float v = 0.0f; v < top; v += top / 997.0f)
        {
            float back = channelValue(toLinear, channelValue(toLog, v, 1), 1);
            EXPECT_NEAR(back, v, 3e-5f * std::max(1.0f, v)) << displayGamma;
        }
    }
}

TEST(IMLutFilm, Posterize)
{
    IM_PosterizeFilter two;
    struct Case
    {
        float v, want;
    };
    // Two bins with centres 0.25 and 0.75. 1 belongs to the last bin, not to a third. Negative
    // values are cut towards zero: -0.3 * 2 = -0.6 falls in bin 0 and gives 0.25, and -0.6 * 2 =
    // -1.2 in bin -1 and gives -0.25.
    for (const Case &c : {Case{0.3f, 0.25f}, Case{0.5f, 0.75f}, Case{0.6f, 0.75f},
                          Case{1.0f, 0.75f}, Case{1.5f, 0.75f}, Case{-0.3f, 0.25f},
                          Case{-0.6f, -0.25f}})
        EXPECT_EQ(filterValue(two, c.v), c.want) << c.v;
    EXPECT_TRUE(std::isnan(filterValue(two, theNaN)));
    IM_PosterizeFilter sixteen;
    sixteen.setLevels(16.0f);
    // 0.5 * 16 = 8, so the value moves to the centre of bin 8, 8.5 / 16 = 0.53125. For 0.999 it is
    // the last bin, 15.5 / 16.
    EXPECT_EQ(filterValue(sixteen, 0.5f), 0.53125f);
    EXPECT_EQ(filterValue(sixteen, 0.999f), 0.96875f);
    // Fewer than one level: one bin.
    for (float levels : {0.0f, 0.5f, -3.0f, theNaN})
    {
        IM_PosterizeFilter none;
        // A level count below 1, or NaN, is treated as 1. The single bin has its centre at 0.5,
        // and values above 1 go there too.
        none.setLevels(levels);
        EXPECT_EQ(filterValue(none, 0.3f), 0.5f) << levels;
        EXPECT_EQ(filterValue(none, 2.0f), 0.5f) << levels;
    }
    FilterPtr copy(sixteen.clone());
    EXPECT_EQ(static_cast<IM_PosterizeFilter *>(copy.get())->getLevels(), 16.0f);
    IM_PosterizeFilter off;
    off.setChannelMask(0);
    EXPECT_TRUE(off.isNoOp());
    EXPECT_FALSE(two.isNoOp());
}

// 16 levels on every 8-bit level give the 16 bin centres; alpha is kept
// under a mask of the colour channels.
TEST_F(IMLutOp, PosterizeTable)
{
    ImgPtr source = makeImage(256, 1, 0, 0, U8, 4);
    for (int v = 0; v < 256; ++v)
        for (int c = 0; c < 4; ++c)
            setSample(source.get(), v, 0, c, v);
    ImgPtr result = makeImage(256, 1, 0, 0, U8, 4);
    IM_ApplyLUT lut;
    auto *posterize = new IM_PosterizeFilter;
    posterize->setLevels(16.0f);
    posterize->setChannelMask(7);
    lut.addFilter(posterize);
    ASSERT_TRUE(lut.execute(result.get(), source.get(), nullptr));
    // The set collects the distinct results over all 256 levels. Comparing it with the set of
    // centres finds missing bins as well as values between them.
    std::set<double> values;
    for (int v = 0; v < 256; ++v)
    {
        values.insert(sample(result.get(), v, 0, 0));
        EXPECT_EQ(sample(result.get(), v, 0, 3), v);
    }
    std::set<double> centres;
    for (int k = 0; k < 16; ++k)
        centres.insert(IMquantize8((float(k) + 0.5f) / 16.0f));
    EXPECT_EQ(values, centres);
}

// The float filters that run four values at a time against their plain
// arithmetic, over every channel count they take, odd lengths, per-slot
// parameters and values with zeros, denormals, negatives, infinities and
// NaN among them: brightness gives the same bits; gamma is within one unit
// in the last place of the double-precision power (the same bits for the
// special values); linear to log is within a thousandth of a code value of
// the library's power and log10 (the same bits where either is not a
// converted positive number).
TEST(IMLutFilters, WideFloatFiltersMatchThePlainArithmetic)
{
    std::mt19937 random(165);
    std::uniform_real_distribution<float> spread(-0.5f, 4.0f);
    // One sample in six is drawn from these. The denormal and 1e30 are ordinary numbers to the
    // filters but lie at the ends of the range, where shortcuts on groups of four tend to fail.
    const float specials[] = {0.0f, -0.0f, theNaN, theInf, -theInf, 1e-41f, -3.0f, 1e30f};
    for (int channels = 1; channels <= 4; ++channels)
        for (int count : {1, 3, 7, 37})
        {
            std::vector<float> src(size_t(count * channels));
            for (float &v : src)
                v = random() % 6 == 0 ? specials[random() % 8] : spread(random);
            const size_t n = src.size();
            std::vector<float> out(n), plain(n);

            IM_BrightnessFilter bright;
            for (int k = 0; k < IM_LUT_SLOTS; ++k)
            {
                bright.setBrightness(k, 0.7f + 0.3f * float(k));
                bright.setOffset(k, 0.01f * float(k));
            }
            bright.apply(out.data(), src.data(), count, channels);
            for (size_t i = 0; i < n; ++i)
            {
                const int s = int(i % size_t(channels));
                // The parameters are recomputed with the same float expressions that were given to
                // the setters and widened only afterwards. Computing them in double would give
                // slightly different values and fail the byte compare.
                const float want = float((double(src[i]) - double(0.01f * float(s))) * double(0.7f + 0.3f * float(s)));
                EXPECT_EQ(memcmp(&out[i], &want, 4), 0) << "brightness " << channels << " " << i;
            }

            IM_GammaFilter gamma;
            for (int k = 0; k < IM_LUT_SLOTS; ++k)
                gamma.setExponent(k, 1.0f / (1.7f + 0.25f * float(k)));
            gamma.apply(out.data(), src.data(), count, channels);
            gamma.applyExact(plain.data(), src.data(), count, channels);
            for (size_t i = 0; i < n; ++i)
            {
                const float x = std::fabs(src[i]);
                // Zeros, infinities and NaN must match the exact path bit for bit. The other
                // values may be off by one unit in the last place, measured against the
                // double-precision power with the exponent of their own channel.
                if (x == 0.0f || !std::isfinite(x))
                    EXPECT_EQ(memcmp(&out[i], &plain[i], 4), 0) << "gamma " << src[i];
                else
                    EXPECT_LE(ulpsApart(out[i], gammaReference(src[i], gamma.getExponent(int(i % size_t(channels))))), 1)
                        << "gamma " << src[i];
            }

            for (int mask : {31, 5})
            {
                IM_LinToLogFilter toLog;
                // Only channel 1 differs from the defaults. Under mask 31 it shows whether each
                // lane uses its own channel's values; under mask 5 it is not selected and has to
                // pass unchanged.
                toLog.setChannel(1, 90.0f / 65535.0f, 700.0f / 65535.0f, 1.2f, 1.7f, 0.5f);
                toLog.setChannelMask(mask);
                toLog.apply(out.data(), src.data(), count, channels);
                toLog.applyExact(plain.data(), src.data(), count, channels);
                for (size_t i = 0; i < n; ++i)
                {
                    const int c = int(i % size_t(channels));
                    // These samples go through the logarithm, where a thousandth of a code is
                    // allowed. The rest, namely a fourth channel, unselected channels, zeros,
                    // negatives and non-finite values, must have the same bits on both paths.
                    const bool converted = c < 3 && ((mask >> c) & 1) && src[i] > 0.0f && std::isfinite(src[i]);
                    if (converted)
                        EXPECT_NEAR(out[i], plain[i], 0.001 * theCode) << "log " << src[i];
                    else
                        EXPECT_EQ(memcmp(&out[i], &plain[i], 4), 0) << "log " << src[i] << " channel " << c;
                }
            }
        }
}

// Linear to log over every 10-bit code: the linear value of each code and
// of each half code, converted four values at a time, lands within a
// thousandth of a code value of the library's conversion.
TEST(IMLutFilm, LinearToLogOverEveryCode)
{
    IM_LogToLinFilter toLinear;
    toLinear.setDoSoftClip(false);
    IM_LinToLogFilter toLog;
    std::vector<float> codes;
    // Steps of half a code from 0 to 1023.5, so that values between two codes are tested as well.
    // Index i therefore stands for code i / 2.
    for (int k = 0; k < 2048; ++k)
        codes.push_back(float(double(k) * 0.5 * theCode));
    std::vector<float> linear(codes.size()), fast(codes.size()), exact(codes.size());
    // The linear inputs come from the exact path, so that the comparison below measures the error
    // of the fast logarithm alone.
    toLinear.applyExact(linear.data(), codes.data(), int(codes.size()), 1);
    toLog.apply(fast.data(), linear.data(), int(codes.size()), 1);
    toLog.applyExact(exact.data(), linear.data(), int(codes.size()), 1);
    double worst = 0.0;
    for (size_t i = 0; i < codes.size(); ++i)
        worst = std::max(worst, std::fabs(double(fast[i]) - double(exact[i])) / theCode);
    EXPECT_LT(worst, 0.001);
    // The conversion still inverts the log to linear one above black.
    for (size_t i = 2 * 96; i < codes.size(); i += 97)
        EXPECT_NEAR(fast[i] / theCode, double(i) * 0.5, 0.01) << i;
}
