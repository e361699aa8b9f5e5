/*
 * Checks the atop, inside, outside and under operations, from single pixel rows up to whole
 * images. For the first three, ruleModel is the plain reference: row workers obtained through
 * createLine are compared with it on random rows, and images run through execute are compared with
 * it pixel by pixel. Tables of worked numbers check workers and descriptors without using that
 * model, so an error shared by model and worker would still show. Under is compared with over run
 * on swapped inputs. Full input lists hold A, B, alpha A and alpha B, in that order.
 */
#include "IMCompositeTestUtil.h"

#include "IM_Atop.h"
#include "IM_CompositeLine.h"
#include "IM_CompositeTransparency.h"
#include "IM_Inside.h"
#include "IM_Outside.h"
#include "IM_Over.h"
#include "IM_Under.h"

#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

using namespace imtest;

namespace {

using Inputs = std::vector<IM_Img *>;

// NaN and INF serve as inputs that a weight of 0 must suppress. NaN also stands as an expected
// value, which WorkedPixels has to test with isnan because NaN compares unequal to itself.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

constexpr int ATOP = IM_CompositeLine::ATOP;
constexpr int INSIDE = IM_CompositeLine::INSIDE;
constexpr int OUTSIDE = IM_CompositeLine::OUTSIDE;
const int theRules[3] = {ATOP, INSIDE, OUTSIDE};

const char *
ruleName(int rule)
{
    return rule == ATOP ? "atop" : rule == INSIDE ? "inside" : "outside";
}

class IMCompositeRules : public OpsTest
{
};
class IMOutside : public OpsTest
{
};
class IMUnder : public OpsTest
{
};

struct OpDeleter
{
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};
using CompositePtr = std::unique_ptr<IM_Composite, OpDeleter>;

// Any value other than ATOP and INSIDE gives an outside operation, just as ruleName calls it
// "outside", so a rule added to theRules needs its own branch in both functions.
CompositePtr
makeOp(int rule)
{
    switch (rule)
    {
    case ATOP:
        return CompositePtr(new IM_Atop);
    case INSIDE:
        return CompositePtr(new IM_Inside);
    default:
        return CompositePtr(new IM_Outside);
    }
}

// The worker and transparency helper an operation makes for its depths.
struct Workers
{
    std::unique_ptr<IM_CompositeLine> line;
    std::unique_ptr<IM_CompositeTransparency> transparency;
};

// createLine hands back two raw pointers that the caller owns, and they go straight into
// unique_ptrs. The operation is released on return while its workers live on, so a worker must not
// refer back to the operation that made it.
Workers
workersOf(int rule, int rd, int ad, int md, float transparency = 0.0f)
{
    CompositePtr op = makeOp(rule);
    // This has to come before createLine, because the helper made there already holds the opacity.
    op->setTransparency(transparency);
    IM_CompositeLine *line = nullptr;
    IM_CompositeTransparency *helper = nullptr;
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns Workers. Tests that need the pointers check them again.
    EXPECT_TRUE(op->createLine(rd, ad, md, line, helper));
    Workers w;
    w.line.reset(line);
    w.transparency.reset(helper);
    return w;
}

// The rules written out plainly for one pixel, in the result's levels:
// A's colour f0 (A's type) and alpha (the alpha's type) converted to R,
// integer products divided by the full level and rounded, sums saturated;
// float results in double precision, stored once as float.
void
ruleModel(int rule, int rd, int ad, int md, bool pre, const double f0[3], double alpha,
          const double b[4], double out[4])
{
    // Inputs are converted to the result's depth before any arithmetic, so the rounding happens in
    // the result's levels. An 8-bit alpha of 255 becomes 65280 in 16 bits, not 65535, and
    // therefore does not count as fully opaque there.
    const double a = toDepth(rd, md, alpha);
    double f[3];
    for (int k = 0; k < 3; ++k)
        f[k] = toDepth(rd, ad, f0[k]);
    if (rd == F32)
    {
        double p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = pre ? a * f[k] : f[k];
        // With B's colour 0.2 and alpha 1, A's colour 0.5 and alpha 1.5, and no premultiply, the
        // colour is (1 - 1.5) * 0.2 + 1 * 0.5 = 0.4 and the alpha is -0.5 + 1.5 = 1. Float values
        // are not clamped on the way.
        if (rule == ATOP)
        {
            for (int k = 0; k < 3; ++k)
                out[k] = (1 - a) * b[k] + b[3] * p[k];
            out[3] = (1 - a) * b[3] + b[3] * a;
        }
        else
        {
            const double w = rule == INSIDE ? b[3] : 1 - b[3];
            // The test is written as a negation for the sake of NaN. A NaN weight is not <= 0, so
            // it is kept and spreads to the result. A weight of 0 or less writes plain zeros even
            // where A holds NaN or infinity, for which a multiplication by 0 would give NaN.
            const bool keep = !(w <= 0);
            for (int k = 0; k < 3; ++k)
                out[k] = keep ? p[k] * w : 0.0;
            out[3] = keep ? a * w : 0.0;
        }
        // Rounding to float once at the end matches a result stored in a float row while the model
        // itself works in double.
        for (int k = 0; k < 4; ++k)
            out[k] = double(float(out[k]));
        return;
    }
    const double full = fullOf(rd);
    // Rounds to the nearest level: 200 * 128 / 255 is 100.39 and gives 100, while 150 * 155 / 255
    // is 91.18 and gives 91.
    auto mul = [&](double x, double y) { return std::floor(x * y / full + 0.5); };
    // Only the upper end needs a limit, since the sums are made of products of non-negative
    // levels. For example 230 + mul(100, 128) = 230 + 50 = 280 becomes 255.
    auto sat = [&](double v) { return v < full ? v : full; };
    double p[3];
    // The premultiplied colour is rounded here, before it is weighted by B's alpha. The two
    // roundings are part of the expected result: 200 at alpha 128 gives 100, and 100 at weight 155
    // gives 61. Folding both products into one division could move a result by a level.
    for (int k = 0; k < 3; ++k)
        p[k] = pre ? mul(f[k], a) : f[k];
    if (rule == ATOP)
    {
        for (int k = 0; k < 3; ++k)
            out[k] = sat(mul(b[k], full - a) + mul(p[k], b[3]));
        out[3] = sat(mul(b[3], full - a) + mul(a, b[3]));
        return;
    }
    // For outside with a B alpha of 100 the weight is 255 - 100 = 155, so an A alpha of 128 leaves
    // 128 * 155 / 255 = 77.8, rounded to 78. No saturation is needed, as a single product cannot
    // exceed the full level.
    const double w = rule == INSIDE ? b[3] : full - b[3];
    for (int k = 0; k < 3; ++k)
        out[k] = mul(p[k], w);
    out[3] = mul(a, w);
}

// An alpha scaled by 1 - 0.25 in its own type: factors 191, 49151, 0.75.
double
scaledAlpha(int md, double alpha)
{
    // The product is formed in float, the helper's own type for a float alpha, so that its
    // rounding is the same as the one being modelled.
    if (md == F32)
        return double(float(alpha) * 0.75f);
    const double full = fullOf(md);
    const double factor = md == U8 ? 191 : 49151;
    // An 8-bit alpha of 128 gives 128 * 191 / 255 = 95.87, rounded to 96.
    return std::floor(alpha * factor / full + 0.5);
}

// The ASSERT macros leave only this function, so the calling loop goes on to the next pixel after
// a failure. The float tolerance is absolute up to a magnitude of 1 and relative above it. Integer
// depths must match exactly.
void
expectPixel(int rd, const Row &result, size_t i, const double want[4], const std::string &what)
{
    for (size_t k = 0; k < 4; ++k)
    {
        const double got = result.get(i * 4 + k);
        if (rd == F32)
            ASSERT_NEAR(got, want[k], 1e-6 * std::max(1.0, std::fabs(want[k])))
                << what << " pixel " << i << " channel " << k;
        else
            ASSERT_EQ(got, want[k]) << what << " pixel " << i << " channel " << k;
    }
}

// Every one of the 27 workers of each rule, both entry points (B in the
// result row, in a row of four, in a row of three without alpha), A of
// four values with its alpha, of three or four with an alpha row, with
// and without premultiply and a transparency of 0.25, against the model:
// integers exact, floats within 1e-6.
TEST_F(IMCompositeRules, WorkersFollowTheModel)
{
    const int depths[3] = {U8, U16, F32};
    // 37 is odd, so a worker that handles pixels in groups of two, four or eight is left with a
    // remainder to finish, such as 5 pixels after four groups of eight.
    const int width = 37;
    const size_t n = size_t(width);
    uint32_t seed = 4242;
    for (int rule : theRules)
        for (int rd : depths)
            for (int ad : depths)
                for (int md : depths)
                    for (float transparency : {0.0f, 0.25f})
                    {
                        Workers w = workersOf(rule, rd, ad, md, transparency);
                        ASSERT_TRUE(w.line && w.transparency);
                        // Form 0 is in place, form 1 reads B from a row of four values and form 2
                        // from a row of three.
                        for (int form = 0; form < 3; ++form)
                            for (int layout = 0; layout < 3; ++layout) // A 4 own alpha, 3 + row, 4 + row
                                for (bool pre : {false, true})
                                {
                                    // In layout 0 the alpha is read out of A's own row, so a
                                    // worker for a different alpha type would misread the bytes.
                                    if (layout == 0 && md != ad)
                                        continue;
                                    const int strideA = layout == 1 ? 3 : 4;
                                    // A stride of 4 means that the alpha is the last of four
                                    // values in each pixel. A stride of 1 is a row holding nothing
                                    // but alphas.
                                    const int strideAlpha = layout == 0 ? 4 : 1;
                                    const int strideB = form == 2 ? 3 : 4;
                                    // Every row has room for four values per pixel, whatever
                                    // stride is used, so one loop can fill them all. With a stride
                                    // of 3 the tail is simply not read.
                                    Row a(ad, n * 4), alpha(md, n * 4), b(rd, n * 4), result(rd, n * 4);
                                    for (size_t i = 0; i < n * 4; ++i)
                                    {
                                        a.set(i, randomValue(ad, seed));
                                        alpha.set(i, randomValue(md, seed));
                                        b.set(i, randomValue(rd, seed));
                                        // In place, the result row starts out as B. Otherwise it
                                        // starts with unrelated values, so a worker that skipped a
                                        // channel or read its destination would be noticed.
                                        result.set(i, form == 0 ? b.get(i) : randomValue(rd, seed));
                                    }
                                    // The model takes its alpha from this unscaled row and applies
                                    // the transparency itself through scaledAlpha, which checks
                                    // the helper and the line worker together.
                                    const Row &source = layout == 0 ? a : alpha;
                                    Row scaled(md, n);
                                    const void *alphaRow = layout == 0 ? a.data() : alpha.data();
                                    int alphaStride = strideAlpha;
                                    if (transparency > 0.0f)
                                    {
                                        // The line worker knows nothing of the transparency, so
                                        // the helper has to run first. It packs one scaled alpha
                                        // per pixel into a row of its own, and from then on the
                                        // pointer and the stride must change together: keeping a
                                        // stride of 4 would read past the end of scaled.
                                        w.transparency->process(scaled.data(), alphaRow, strideAlpha,
                                                                width);
                                        alphaRow = scaled.data();
                                        alphaStride = 1;
                                    }
                                    if (form == 0)
                                        w.line->processInPlace(result.data(), a.data(), alphaRow, pre,
                                                               strideA, alphaStride, width);
                                    else
                                        w.line->process(result.data(), a.data(), alphaRow, pre, strideA,
                                                        alphaStride, b.data(), strideB, width);
                                    const std::string what =
                                        std::string(ruleName(rule)) + " " + std::to_string(rd) +
                                        std::to_string(ad) + std::to_string(md) + " form " +
                                        std::to_string(form) + " layout " + std::to_string(layout) +
                                        " pre " + std::to_string(pre) + " transparency " +
                                        std::to_string(transparency);
                                    for (size_t i = 0; i < n; ++i)
                                    {
                                        const size_t ai = i * size_t(strideA);
                                        const double f[3] = {a.get(ai), a.get(ai + 1), a.get(ai + 2)};
                                        const size_t bi = i * size_t(strideB);
                                        // B without an alpha counts as opaque: atop then has a
                                        // full weight for A, inside keeps A whole and outside
                                        // gives 0.
                                        const double bg[4] = {b.get(bi), b.get(bi + 1), b.get(bi + 2),
                                                              form == 2 ? fullOf(rd) : b.get(bi + 3)};
                                        // The alpha is the last value of its stride. For pixel 2
                                        // the index is 2 * 4 + 3 = 11 in a four-value row and 2 *
                                        // 1 + 0 = 2 in an alpha row.
                                        double av = source.get(i * size_t(strideAlpha) +
                                                               size_t(strideAlpha) - 1);
                                        if (transparency > 0.0f)
                                            av = scaledAlpha(md, av);
                                        double want[4];
                                        ruleModel(rule, rd, ad, md, pre, f, av, bg, want);
                                        expectPixel(rd, result, i, want, what);
                                    }
                                }
                    }
}

// The worked pixels: rule, depths, B (three values: no alpha), A's colour
// and alpha (a row of its own), premultiply, in place or not, the result.
TEST_F(IMCompositeRules, WorkedPixels)
{
    // The length of b also serves as B's stride, 3 or 4. Cases marked inPlace need four values,
    // since the result row itself then supplies B's alpha.
    struct Case
    {
        int rule, rd, ad, md;
        std::vector<double> b, f;
        double alpha;
        bool pre, inPlace;
        std::vector<double> want;
    };
    // In the sixth case B is an opaque 40 and A is 200 at alpha 128 with premultiply: A becomes
    // 100, B keeps 40 * 127 / 255 = 20 and the sum is 120. Conversions from 16 to 8 bits keep the
    // high byte, 0x80FF giving 128. Conversions from float round and clamp: 0.998 * 255 = 254.49
    // gives 254, 0.99803925 gives 255, -0.1 gives 0, 1.5 gives 255 and NaN gives 0.
    const Case cases[] = {
        // Atop: B's colour weakened by A's alpha, A's added where B is.
        {ATOP, U8, U8, U8, {0, 0, 0, 255}, {200, 100, 50}, 128, true, false, {100, 50, 25, 255}},
        {ATOP, U8, U8, U8, {40, 40, 40, 0}, {200, 100, 50}, 128, true, true, {20, 20, 20, 0}},
        {ATOP, U8, U8, U8, {10, 20, 30, 128}, {200, 100, 50}, 255, false, false, {100, 50, 25, 128}},
        {ATOP, U8, U8, U8, {10, 20, 30, 128}, {200, 100, 50}, 0, true, true, {10, 20, 30, 128}},
        {ATOP, U8, U8, U8, {10, 20, 230, 128}, {200, 100, 100}, 0, false, false, {110, 70, 255, 128}},
        {ATOP, U8, U8, U8, {40, 40, 40}, {200, 100, 50}, 128, true, false, {120, 70, 45, 255}},
        // 255 becomes 65280: B keeps a weight of 255 / 65535.
        {ATOP, U16, U8, U8, {65535, 0, 0, 65535}, {0, 0, 0}, 255, false, false, {255, 0, 0, 65535}},
        {ATOP, F32, F32, F32, {0.2, 0.2, 0.2, 1.0}, {0.5, 0.5, 0.5}, 1.5, false, true, {0.4, 0.4, 0.4, 1.0}},
        // Inside: A scaled by B's alpha.
        {INSIDE, U8, U8, U8, {0, 0, 0, 255}, {200, 10, 0}, 128, true, false, {100, 5, 0, 128}},
        {INSIDE, U8, U8, U8, {0, 0, 0, 255}, {200, 10, 0}, 128, false, true, {200, 10, 0, 128}},
        {INSIDE, U8, U8, U8, {0, 0, 0, 128}, {200, 0, 0}, 255, false, true, {100, 0, 0, 128}},
        {INSIDE, U8, U8, U8, {9, 9, 9, 0}, {200, 100, 50}, 255, true, true, {0, 0, 0, 0}},
        {INSIDE, U16, U8, U8, {0, 0, 0, 65535}, {255, 0, 0}, 255, false, false, {65280, 0, 0, 65280}},
        {INSIDE, U8, U16, U16, {0, 0, 0, 255}, {0x80FF, 0, 0}, 65535, false, false, {128, 0, 0, 255}},
        {INSIDE, U8, F32, F32, {0, 0, 0, 255}, {0.998, 0.99803925, -0.1}, 1.5, false, false, {254, 255, 0, 255}},
        {INSIDE, U8, F32, F32, {0, 0, 0, 255}, {1.5, NaN, 0.5}, 0.5, false, false, {255, 0, 128, 128}},
        {INSIDE, F32, F32, F32, {0, 0, 0, 2.0}, {0.25, 0.5, 1.5}, 0.5, false, false, {0.5, 1.0, 3.0, 1.0}},
        {INSIDE, F32, F32, F32, {0, 0, 0, -0.5}, {0.25, 0.5, 1.5}, 0.5, false, true, {0, 0, 0, 0}},
        {INSIDE, U8, U8, U8, {5, 5, 5}, {200, 100, 50}, 128, true, false, {100, 50, 25, 128}},
        // Outside: A scaled by the complement of B's alpha.
        {OUTSIDE, U8, U16, U16, {0, 0, 0, 0}, {0x1234, 0, 0}, 65535, false, false, {0x12, 0, 0, 255}},
        {OUTSIDE, U16, U8, U8, {0, 0, 0, 0}, {255, 0, 0}, 255, false, true, {65280, 0, 0, 65280}},
        {OUTSIDE, U8, U8, U8, {1, 2, 3, 255}, {200, 150, 100}, 128, true, true, {0, 0, 0, 0}},
        {OUTSIDE, F32, F32, F32, {0, 0, 0, 1.0}, {NaN, INF, 0.5}, 0.5, false, false, {0, 0, 0, 0}},
        {OUTSIDE, F32, F32, F32, {0, 0, 0, 1.25}, {NaN, INF, 0.5}, 0.5, true, true, {0, 0, 0, 0}},
        {OUTSIDE, F32, F32, F32, {0, 0, 0, -0.5}, {0.2, 0.4, 0.6}, 0.5, false, false, {0.3, 0.6, 0.9, 0.75}},
        {OUTSIDE, F32, F32, F32, {0, 0, 0, NaN}, {0.2, 0.4, 0.6}, 0.5, false, true, {NaN, NaN, NaN, NaN}},
        {OUTSIDE, U8, U8, U8, {0, 0, 0, 100}, {200, 150, 100}, 128, false, false, {122, 91, 61, 78}},
        {OUTSIDE, U8, U8, U8, {0, 0, 0, 100}, {200, 150, 100}, 128, true, true, {61, 46, 30, 78}},
        {OUTSIDE, F32, F32, F32, {0, 0, 0, 0.25}, {0.5, 0.5, 0.5}, 0.0, true, false, {0, 0, 0, 0}},
        {OUTSIDE, F32, F32, F32, {0, 0, 0, 0.5}, {NaN, 0.5, 0.5}, 1.0, false, false, {NaN, 0.25, 0.25, 0.5}},
        {OUTSIDE, U8, F32, F32, {0, 0, 0, 0}, {NaN, 0.5, 0.5}, 1.0, false, false, {0, 128, 128, 255}},
        {OUTSIDE, U8, U8, U8, {5, 5, 5}, {200, 100, 50}, 128, false, false, {0, 0, 0, 0}},
    };
    for (const Case &c : cases)
    {
        Workers w = workersOf(c.rule, c.rd, c.ad, c.md);
        Row a(c.ad, 3), alpha(c.md, 1), b(c.rd, 4), result(c.rd, 4);
        for (size_t k = 0; k < 3; ++k)
            a.set(k, c.f[k]);
        alpha.set(0, c.alpha);
        for (size_t k = 0; k < c.b.size(); ++k)
            b.set(k, c.b[k]);
        if (c.inPlace)
        {
            // processInPlace takes no B argument, so B has to be in the result row before the
            // call.
            result = b;
            w.line->processInPlace(result.data(), a.data(), alpha.data(), c.pre, 3, 1, 1);
        }
        else
            w.line->process(result.data(), a.data(), alpha.data(), c.pre, 3, 1, b.data(),
                            int(c.b.size()), 1);
        for (size_t k = 0; k < 4; ++k)
        {
            // EXPECT_NEAR cannot succeed with a NaN on either side, so an expected NaN gets its
            // own test. For integer depths the tolerance of 1e-6 amounts to equality.
            if (std::isnan(c.want[k]))
                EXPECT_TRUE(std::isnan(result.get(k))) << "case " << (&c - cases) << " channel " << k;
            else
                EXPECT_NEAR(result.get(k), c.want[k], 1e-6) << "case " << (&c - cases) << " channel " << k;
        }
    }

    // No pixel, no write.
    for (int rule : theRules)
    {
        // Widths of 0 and -1 must both leave the row alone. The value 7 marks all eight entries,
        // and any change to them shows that a loop ran at least once.
        Workers w = workersOf(rule, U8, U8, U8);
        Row a(U8, 8), result(U8, 8);
        for (size_t k = 0; k < 8; ++k)
            result.set(k, 7);
        w.line->process(result.data(), a.data(), a.data(), true, 4, 4, a.data(), 4, 0);
        w.line->processInPlace(result.data(), a.data(), a.data(), true, 4, 4, -1);
        for (size_t k = 0; k < 8; ++k)
            EXPECT_EQ(result.get(k), 7) << ruleName(rule);
    }
}

// Atop keeps B's alpha exactly for every 8-bit pair of A's and B's alphas.
TEST_F(IMCompositeRules, AtopKeepsBsAlpha)
{
    // One pixel for each of the 256 * 256 pairs: the high byte of the index is A's alpha, the low
    // byte B's. Index 0x80C8 stands for A = 128 and B = 200, where B keeps 200 * 127 / 255 = 100
    // and A adds 128 * 200 / 255 = 100, which together make 200 again.
    const int width = 65536;
    Row a(U8, size_t(width) * 4), b(U8, size_t(width) * 4), result(U8, size_t(width) * 4);
    for (size_t i = 0; i < size_t(width); ++i)
    {
        for (size_t k = 0; k < 3; ++k)
        {
            a.set(i * 4 + k, double((i * 7 + k) % 256));
            b.set(i * 4 + k, double((i * 13 + k) % 256));
        }
        a.set(i * 4 + 3, double(i >> 8));
        b.set(i * 4 + 3, double(i & 255));
    }
    for (bool pre : {false, true})
    {
        Workers w = workersOf(ATOP, U8, U8, U8);
        // A's row is passed twice, as colour and as alpha, with a stride of 4 for both.
        w.line->process(result.data(), a.data(), a.data(), pre, 4, 4, b.data(), 4, width);
        for (size_t i = 0; i < size_t(width); ++i)
            ASSERT_EQ(result.get(i * 4 + 3), double(i & 255)) << i;
        // The in-place entry must agree with the other in the colours as well, so the whole rows
        // are compared.
        Row inPlace = b;
        w.line->processInPlace(inPlace.data(), a.data(), a.data(), pre, 4, 4, width);
        EXPECT_EQ(inPlace.bytes, result.bytes);
    }
}

// createLine: an alpha depth of 3 is A's own type; the helper has the
// alpha's type and holds 1 - transparency in its levels.
TEST_F(IMCompositeRules, CreateLinePicksTheTypes)
{
    // An 8-bit result of a 16-bit A with its own alpha: the high bytes.
    for (int rule : theRules)
    {
        CompositePtr op = makeOp(rule);
        op->setTransparency(0.25f);
        IM_CompositeLine *line = nullptr;
        IM_CompositeTransparency *helper = nullptr;
        ASSERT_TRUE(op->createLine(U8, U16, IM_BitDepth::UNKNOWN, line, helper));
        std::unique_ptr<IM_CompositeLine> ownLine(line);
        std::unique_ptr<IM_CompositeTransparency> ownHelper(helper);
        // The cast tells which type the helper was built for. It only looks at the object, which
        // ownHelper continues to own.
        auto *h16 = dynamic_cast<IM_CompositeTransparencyTemplate<uint16_t> *>(helper);
        ASSERT_NE(h16, nullptr) << ruleName(rule);
        // 0.75 * 65535 is 49151.25, held as the nearest level.
        EXPECT_EQ(h16->getOpacity(), 49151);
        Row a(U16, 4), b(U8, 4), result(U8, 4);
        const double pixel[4] = {0x80FF, 0x4000, 0x0100, 0xFFFF};
        for (size_t k = 0; k < 4; ++k)
            a.set(k, pixel[k]);
        // Full weight for A under each rule: outside needs a B alpha of 0, the others 255. B's
        // colours do not matter here, because A's full alpha leaves them no weight in atop and the
        // other two rules do not use them.
        b.set(3, rule == OUTSIDE ? 0 : 255);
        line->process(result.data(), a.data(), a.data(), false, 4, 4, b.data(), 4, 1);
        // The high bytes of the four 16-bit values. The alpha stays 255 in spite of the
        // transparency of 0.25, because the line worker alone does not apply it; that takes a call
        // to the helper's process.
        const double want[4] = {128, 64, 1, 255};
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(result.get(k), want[k]) << ruleName(rule) << " channel " << k;
    }
    // A float A with its own alpha: a float helper; 8-bit and float
    // factors.
    for (int rule : theRules)
    {
        Workers w = workersOf(rule, U16, F32, IM_BitDepth::UNKNOWN, 0.25f);
        auto *hf = dynamic_cast<IM_CompositeTransparencyTemplate<float> *>(w.transparency.get());
        ASSERT_NE(hf, nullptr);
        EXPECT_EQ(hf->getOpacity(), 0.75f);
        // The result and A are both float here and only the alpha is 8-bit, so the helper's type
        // can have come from the alpha alone.
        Workers w8 = workersOf(rule, F32, F32, U8, 0.25f);
        auto *h8 = dynamic_cast<IM_CompositeTransparencyTemplate<uint8_t> *>(w8.transparency.get());
        ASSERT_NE(h8, nullptr);
        EXPECT_EQ(h8->getOpacity(), 191);
    }
    // The static create answers an unusable depth or rule with a null pointer, unlike createLine,
    // which ends the program on an unknown depth. The value 3 is tried in the result's place,
    // where it cannot mean A's own type.
    EXPECT_EQ(IM_CompositeLine::create(ATOP, 3, 0, 0), nullptr);
    EXPECT_EQ(IM_CompositeLine::create(IM_CompositeLine::NUM_RULES, 0, 0, 0), nullptr);
}

// ---------------------------------------------------------------------------
// The operations

// A sample of an image, its backing colour outside its window.
double
readOr(const IM_Img *image, int x, int y, int c)
{
    return image->getWindow().contains(x, y) ? sample(image, x, y, c) : image->getBackingColor(c);
}

// The values are drawn for float whatever the image's depth, so this is meant for float images.
// getTopY and getLastX are the last row and column inside the window, hence the <= in both loops.
void
fillRandom(IM_Img *image, uint32_t seed)
{
    for (int y = image->getY(); y <= image->getTopY(); ++y)
        for (int x = image->getX(); x <= image->getLastX(); ++x)
            for (int c = 0; c < image->getChannels(); ++c)
                setSample(image, x, y, c, randomValue(F32, seed));
}

// A float scene: A and B overlapping, with backing colours, A's alpha in
// A, in an alpha image or (inside, outside) none. Every pixel of the
// result window, inside and outside the inputs' windows, follows the
// model of the rule read through the backing colours.
TEST_F(IMCompositeRules, OperationsCompositeEveryPart)
{
    // Atop appears only with an alpha from A itself or from an alpha image, since it refuses an A
    // of three channels on its own. Inside and outside then take A as opaque.
    struct Case
    {
        int rule;
        int channelsA;   // 3 or 4
        bool alphaImage; // a separate alpha A
        bool pre;
        float transparency;
        std::vector<float> backingA, backingB;
    };
    const std::vector<float> someA = {0.2f, 0.3f, 0.4f, 0.6f}, someB = {0.5f, 0.1f, 0.7f, 0.4f};
    const Case cases[] = {
        {ATOP, 4, false, false, 0.0f, someA, someB},
        {ATOP, 4, false, true, 0.3f, someA, someB},
        {ATOP, 3, true, true, 0.0f, someA, someB},
        {INSIDE, 4, false, true, 0.0f, someA, someB},
        {INSIDE, 3, false, true, 0.3f, someA, someB},
        {INSIDE, 3, false, false, 0.0f, someA, someB},
        {INSIDE, 4, true, true, 0.0f, someA, someB},
        {INSIDE, 4, false, false, 0.0f, {0, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 0}},
        {OUTSIDE, 4, false, false, 0.5f, someA, someB},
        {OUTSIDE, 3, false, true, 0.0f, someA, someB},
        {OUTSIDE, 3, false, false, 0.3f, someA, someB},
        {OUTSIDE, 4, true, true, 0.3f, someA, someB},
        {OUTSIDE, 4, false, true, 0.0f, {0, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 1}},
    };
    // Regions are given as width, height, x, y. A covers x -2 to 6 and y 1 to 7, B covers x 3 to
    // 10 and y -1 to 7, and the alpha image covers x 0 to 4 and y -3 to 8. The result thus has
    // pixels inside both images, inside just one and inside neither.
    const IM_Region wa(9, 7, -2, 1), wb(8, 9, 3, -1), wl(5, 12, 0, -3);
    for (const Case &c : cases)
    {
        SCOPED_TRACE("case " + std::to_string(&c - cases));
        ImgPtr a = makeImage(wa.getWidth(), wa.getHeight(), wa.getX(), wa.getY(), F32, c.channelsA);
        ImgPtr b = makeImage(wb.getWidth(), wb.getHeight(), wb.getX(), wb.getY(), F32, 4);
        ImgPtr alpha;
        fillRandom(a.get(), 11);
        fillRandom(b.get(), 12);
        // The backing colour is cut to as many values as A has channels.
        a->setBackingColor(std::vector<float>(c.backingA.begin(), c.backingA.begin() + c.channelsA));
        b->setBackingColor(c.backingB);
        if (c.alphaImage)
        {
            alpha = makeImage(wl.getWidth(), wl.getHeight(), wl.getX(), wl.getY(), F32, 1);
            fillRandom(alpha.get(), 13);
            alpha->setBackingColor(std::vector<float>{0.35f});
        }
        CompositePtr op = makeOp(c.rule);
        op->setPremultiplyA(c.pre);
        op->setTransparency(c.transparency);
        const Inputs inputs = {a.get(), b.get(), alpha.get(), nullptr};
        ImgPtr result = resultFor(*op, inputs);
        ASSERT_TRUE(result);
        // These are the two cases in which both A's and B's backing colours make the result 0
        // outside their windows, so only the overlap is left: 4 by 7 pixels at (3, 1).
        if (c.backingA[3] == 0 && c.rule != ATOP)
        {
            IM_Region overlap = wa;
            overlap.intersect(wb);
            EXPECT_EQ(result->getWindow(), overlap);
        }
        // Fills the result with other values first, so a pixel that execute leaves out does not
        // pass by chance.
        fillPattern(result.get(), 5);
        ASSERT_TRUE(op->execute(result.get(), inputs));
        EXPECT_EQ(messages(), "");
        const IM_Region &r = result->getWindow();
        for (int y = r.getY(); y <= r.getTopY(); ++y)
            for (int x = r.getX(); x <= r.getLastX(); ++x)
            {
                const double f[3] = {readOr(a.get(), x, y, 0), readOr(a.get(), x, y, 1),
                                     readOr(a.get(), x, y, 2)};
                // The order of choice matters: a separate alpha image wins even if A has a fourth
                // channel, and A's own alpha is used only without one.
                double av = alpha ? readOr(alpha.get(), x, y, 0)
                            : c.channelsA == 4 ? readOr(a.get(), x, y, 3)
                                               : 1.0;
                av = double(float(av) * (1.0f - c.transparency));
                const double bg[4] = {readOr(b.get(), x, y, 0), readOr(b.get(), x, y, 1),
                                      readOr(b.get(), x, y, 2), readOr(b.get(), x, y, 3)};
                double want[4];
                ruleModel(c.rule, F32, F32, F32, c.pre, f, av, bg, want);
                for (int k = 0; k < 4; ++k)
                    ASSERT_NEAR(sample(result.get(), x, y, k), want[k], 1e-5)
                        << "at " << x << ", " << y << " channel " << k;
            }
    }
}

// The result descriptors: windows cut where the result can only be 0 and
// backing colours by each rule, at each depth.
TEST_F(IMCompositeRules, ResultDescriptors)
{
    struct Case
    {
        int rule, depth;
        std::vector<float> backingA, backingB;
        bool pre;
        std::vector<float> want;
    };
    // One 8-bit level on the 0 to 1 scale in which backing colours are given at every depth.
    const float L = 1.0f / 255.0f;
    // Second case: A's premultiplied colour is 0.5, 0.25, 0, weighted by B's alpha to 0.4, 0.2, 0,
    // and B adds 0.5 * 0.2 = 0.1 to each, giving 0.5, 0.3, 0.1. At 8 bits the rounding of the
    // pixel workers applies: for inside, 0.5 is level 128, and 128 * 128 / 255 gives 64.
    const Case cases[] = {
        {ATOP, F32, {0.5f, 0.5f, 0.5f, 0.5f}, {0.2f, 0.2f, 0.2f, 0.8f}, false, {0.5f, 0.5f, 0.5f, 0.8f}},
        {ATOP, F32, {1.0f, 0.5f, 0.0f, 0.5f}, {0.2f, 0.2f, 0.2f, 0.8f}, true, {0.5f, 0.3f, 0.1f, 0.8f}},
        {ATOP, U8, {200 * L, 100 * L, 50 * L, 128 * L}, {0, 0, 0, 1}, true, {100 * L, 50 * L, 25 * L, 1}},
        {INSIDE, F32, {0.5f, 0.5f, 0.5f, 1.0f}, {0.9f, 0.9f, 0.9f, 0.5f}, false, {0.25f, 0.25f, 0.25f, 0.5f}},
        {INSIDE, U8, {0.5f, 0.5f, 0.5f, 1.0f}, {0.9f, 0.9f, 0.9f, 0.5f}, false, {64 * L, 64 * L, 64 * L, 128 * L}},
        {INSIDE, F32, {0.5f, 0.5f, 0.5f, 1.0f}, {0.9f, 0.9f, 0.9f, -0.5f}, false, {0, 0, 0, 0}},
        {OUTSIDE, F32, {0.5f, 0.25f, 0.0f, 1.0f}, {0.9f, 0.9f, 0.9f, 0.0f}, false, {0.5f, 0.25f, 0.0f, 1.0f}},
        {OUTSIDE, U8, {0.5f, 0.25f, 0.0f, 1.0f}, {0.9f, 0.9f, 0.9f, 0.0f}, false, {128 * L, 64 * L, 0, 1}},
        {OUTSIDE, F32, {0.4f, 0.8f, 0.2f, 1.0f}, {0, 0, 0, 0.25f}, false, {0.3f, 0.6f, 0.15f, 0.75f}},
        {OUTSIDE, F32, {0.4f, 0.8f, 0.2f, 1.0f}, {0, 0, 0, 1.5f}, false, {0, 0, 0, 0}},
        {OUTSIDE, U8, {200 * L, 100 * L, 0, 1}, {0, 0, 0, 128 * L}, false, {100 * L, 50 * L, 0, 127 * L}},
    };
    const IM_Region wa(4, 4, 0, 0), wb(4, 4, 2, 2);
    for (const Case &c : cases)
    {
        CompositePtr op = makeOp(c.rule);
        op->setPremultiplyA(c.pre);
        IM_ImgDesc a(wa, c.depth, 4), b(wb, c.depth, 4), desc;
        a.setBackingColor(c.backingA);
        b.setBackingColor(c.backingB);
        ASSERT_TRUE(op->computeResultDesc({a, b, IM_ImgDesc(), IM_ImgDesc()}, desc));
        // The window is the full union each time, even for the B alphas of -0.5 and 1.5, whose
        // result backing colour is black. A weight that is merely clamped to 0 does not cut the
        // window.
        EXPECT_EQ(desc.getWindow(), IM_Region(6, 6, 0, 0)) << "case " << (&c - cases);
        EXPECT_EQ(desc.getChannels(), 4);
        ASSERT_EQ(desc.getBackingColor().size(), 4u);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(desc.getBackingColor()[k], c.want[k], 1e-6) << "case " << (&c - cases) << " " << k;
    }

    // The cuts: A's window when A and alpha A have black backing colours
    // (a descriptor without channels counts as black), B's when B's backing
    // alpha gives the weight 0; an empty window when they do not overlap.
    struct Cut
    {
        int rule;
        float alphaA, alphaB;
        IM_Region b;
        IM_Region want;
    };
    // Regions are 4 by 4 at (0, 0) for A and at (2, 2) for B, so cutting to both leaves 2 by 2 at
    // (2, 2). Inside cuts to B at a backing alpha of 0, outside at 1, where 1.000005 still counts
    // as 1. Atop is never cut here, since B's colour can remain wherever A is clear.
    const Cut cuts[] = {
        {INSIDE, 0, 0, wb, IM_Region(2, 2, 2, 2)},
        {INSIDE, 0, 0, IM_Region(2, 2, 9, 9), IM_Region()},
        {INSIDE, 0.5f, 0, wb, wb},
        {INSIDE, 0, 0.5f, wb, wa},
        {INSIDE, 0, 1, wb, wa},
        {OUTSIDE, 0, 1, wb, IM_Region(2, 2, 2, 2)},
        {OUTSIDE, 0, 0, wb, wa},
        {OUTSIDE, 0.5f, 1.000005f, wb, wb},
        {ATOP, 0, 0, wb, IM_Region(6, 6, 0, 0)},
    };
    for (const Cut &c : cuts)
    {
        CompositePtr op = makeOp(c.rule);
        IM_ImgDesc a(wa, F32, 4), b(c.b, F32, 4), desc;
        // The colours are black, so the alpha alone decides whether A's backing colour counts as
        // black.
        a.setBackingColor(std::vector<float>{0, 0, 0, c.alphaA});
        b.setBackingColor(std::vector<float>{0.3f, 0.3f, 0.3f, c.alphaB});
        ASSERT_TRUE(op->computeResultDesc({a, b, IM_ImgDesc(), IM_ImgDesc()}, desc));
        EXPECT_EQ(desc.getWindow(), c.want) << "cut " << (&c - cuts);
    }
    // An alpha A image whose backing is not black keeps A's side whole; a
    // three-channel B with a one-channel alpha B of backing 0 cuts inside
    // to B's window.
    IM_ImgDesc a(wa, F32, 4), b3(wb, F32, 3), alphaA(wa, F32, 1), alphaB(wb, F32, 1), desc;
    alphaA.setBackingColor(std::vector<float>{0.5f});
    CompositePtr inside = makeOp(INSIDE);
    ASSERT_TRUE(inside->computeResultDesc({a, b3, alphaA, alphaB}, desc));
    EXPECT_EQ(desc.getWindow(), wb);
    // Without the alpha A descriptor nothing holds A's side open any more, so the window shrinks
    // from B's to the overlap.
    ASSERT_TRUE(inside->computeResultDesc({a, b3, IM_ImgDesc(), alphaB}, desc));
    EXPECT_EQ(desc.getWindow(), IM_Region(2, 2, 2, 2));

    for (int rule : theRules)
    {
        CompositePtr op = makeOp(rule);
        // The list must have exactly four descriptors. Inputs that are not there are passed as
        // default ones, as above, and not left out.
        EXPECT_FALSE(op->computeResultDesc({a, a, a}, desc)) << ruleName(rule);
        EXPECT_EQ(op->getNumInputs(), 4);
    }
}

// A transparency of 0.5 with premultiply A clear halves only outside's
// result alpha.
TEST_F(IMOutside, TransparencyHalvesTheAlpha)
{
    const IM_Region w(3, 2);
    for (int depth : {U8, F32})
    {
        const double full = fullOf(depth);
        // B's alpha is 0, so outside gives A its full weight and any change in the result comes
        // from the transparency alone.
        ImgPtr a = filled(w, depth, 4, {0.4 * full, 0.2 * full, 0, full}, {});
        ImgPtr b = filled(w, depth, 4, {full, full, full, 0}, {});
        IM_Outside op;
        op.setTransparency(0.5f);
        ImgPtr result = resultFor(op, {a.get(), b.get()});
        ASSERT_TRUE(op.execute(result.get(), Inputs{a.get(), b.get(), nullptr, nullptr}));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(sample(result.get(), 1, 1, k), sample(a.get(), 1, 1, k));
        // Half of 255 is 127.5, which is held as level 128. With premultiply A set, the halved
        // alpha would have dimmed the colours as well.
        EXPECT_EQ(sample(result.get(), 1, 1, 3), depth == U8 ? 128 : 0.5);
    }
    EXPECT_EQ(messages(), "");
}

// Refused inputs write nothing: the base's IM errors, and an alpha B
// image, which the workers cannot read.
TEST_F(IMCompositeRules, RefusedInputsWriteNothing)
{
    const IM_Region w(4, 3);
    ImgPtr a = filled(w, U8, 4, {1, 2, 3, 4}, {});
    ImgPtr a3 = filled(w, U8, 3, {1, 2, 3}, {});
    ImgPtr a5 = filled(w, U8, 5, {1, 2, 3, 4, 5}, {});
    ImgPtr alpha = filled(w, U8, 1, {9}, {});
    ImgPtr b = filled(w, U8, 4, {5, 6, 7, 8}, {});
    ImgPtr b3 = filled(w, U8, 3, {5, 6, 7}, {});
    ImgPtr b16 = filled(w, U16, 4, {5, 6, 7, 8}, {});
    ImgPtr result = makeImage(4, 3, 0, 0, U8, 4);
    ImgPtr result3 = makeImage(4, 3, 0, 0, U8, 3);
    struct Case { int rule; IM_Img *result; Inputs inputs; const char *message; };
    // Atop wants its alpha from exactly one place, so A needs four channels without an alpha image
    // and three with one, whereas inside and outside take either. Some lists here are shorter than
    // four: the message is then about a channel count or a depth, so the absent places are taken
    // as empty.
    const Case cases[] = {
        {ATOP, result.get(), {a.get(), b3.get(), nullptr, alpha.get()}, "alphaB is invalid"},
        {INSIDE, result.get(), {a.get(), b3.get(), nullptr, alpha.get()}, "alphaB is invalid"},
        {OUTSIDE, result.get(), {a3.get(), b3.get(), alpha.get(), alpha.get()}, "alphaB is invalid"},
        {ATOP, result.get(), {a3.get(), b.get()}, "Image sourceA needs 4 channels"},
        {ATOP, result.get(), {a.get(), b.get(), alpha.get()}, "Image sourceA needs 3 channels"},
        {ATOP, result.get(), {a.get(), b3.get()}, "Image sourceB needs 4 channels"},
        {INSIDE, result.get(), {a5.get(), b.get()}, "Image sourceA needs 3 or 4 channels"},
        {INSIDE, result.get(), {a.get(), b3.get()}, "Image sourceB needs 4 channels"},
        {OUTSIDE, result.get(), {a.get(), b16.get()}, "Images result and sourceB don't have the same bit depth"},
        {OUTSIDE, result3.get(), {a.get(), b.get()}, "Image result needs 4 channels"},
        {OUTSIDE, result.get(), {a.get(), nullptr}, "Image sourceB is NULL"},
    };
    for (const Case &c : cases)
    {
        fillPattern(c.result, 4);
        // The bytes are taken after the pattern is written and compared after the refusal, which
        // shows that every check comes before the first write.
        const std::vector<unsigned char> before = bytesOf(c.result);
        CompositePtr op = makeOp(c.rule);
        EXPECT_FALSE(op->execute(c.result, c.inputs)) << "case " << (&c - cases);
        // The exact match in each turn depends on messages() giving only what was reported since
        // it was last read.
        EXPECT_EQ(messages(), c.message) << "case " << (&c - cases);
        EXPECT_EQ(bytesOf(c.result), before) << "case " << (&c - cases);
    }
}

// The same bytes whatever the number of workers, with an alpha A image,
// windows apart and a transparency.
TEST_F(IMCompositeRules, SameBytesOnAnyWorkerCount)
{
    // Three depths are mixed, so the rows go through conversion as well as compositing on each
    // worker count.
    ImgPtr a = makeImage(17, 9, -3, 1, U16, 3);
    ImgPtr alpha = makeImage(12, 13, 0, -2, F32, 1);
    ImgPtr b = makeImage(15, 6, 4, 0, U8, 4);
    fillPattern(a.get(), 1);
    fillPattern(alpha.get(), 2);
    fillPattern(b.get(), 3);
    a->setBackingColor(std::vector<float>{0.1f, 0.2f, 0.3f});
    alpha->setBackingColor(std::vector<float>{0.5f});
    b->setBackingColor(std::vector<float>{0.4f, 0.3f, 0.2f, 0.1f});
    for (int rule : theRules)
    {
        // Empty until the run with one worker stores its bytes, which the runs with 3 and 8
        // workers must then repeat. It is declared inside the rule loop, because each rule has its
        // own result.
        std::vector<unsigned char> first;
        for (int workers : {1, 3, 8})
        {
            restartPool(workers);
            CompositePtr op = makeOp(rule);
            op->setPremultiplyA(true);
            op->setTransparency(0.3f);
            const Inputs inputs = {a.get(), b.get(), alpha.get(), nullptr};
            ImgPtr result = resultFor(*op, inputs);
            ASSERT_TRUE(result);
            ASSERT_TRUE(op->execute(result.get(), inputs));
            if (first.empty())
                first = bytesOf(result.get());
            else
                EXPECT_EQ(bytesOf(result.get()), first) << ruleName(rule) << " " << workers << " workers";
        }
    }
    EXPECT_EQ(messages(), "");
}

// ---------------------------------------------------------------------------
// Under

TEST_F(IMUnder, IsBOverA)
{
    const IM_Region w(3, 2);
    ImgPtr a = filled(w, U8, 4, {200, 100, 50, 128}, {0.1f, 0.2f, 0.3f, 0.4f});
    ImgPtr opaque = filled(IM_Region(2, 2, 1, 1), U8, 4, {10, 20, 30, 255}, {0.5f, 0.5f, 0.5f, 1.0f});
    ImgPtr zero = filled(w, U8, 4, {0, 0, 0, 0}, {});
    {
        // A under an opaque B gives B.
        IM_Under under;
        // The sample point (1, 1) lies in both windows, as the opaque image covers only x and y
        // from 1 to 2.
        ImgPtr result = resultFor(under, {a.get(), opaque.get()});
        ASSERT_TRUE(result);
        ASSERT_TRUE(under.execute(result.get(), Inputs{a.get(), opaque.get(), nullptr, nullptr}));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(sample(result.get(), 1, 1, k), sample(opaque.get(), 1, 1, k));
        // Its descriptor is B over A's; its pixels B over A's.
        IM_Over over;
        IM_ImgDesc underDesc, overDesc;
        const IM_ImgDesc da(*a), db(*opaque);
        // Under gets A and B in their usual places and over gets them swapped. Window, backing
        // colour and depth must agree here, and the pixel bytes below.
        ASSERT_TRUE(under.computeResultDesc({da, db, IM_ImgDesc(), IM_ImgDesc()}, underDesc));
        ASSERT_TRUE(over.computeResultDesc({db, da, IM_ImgDesc(), IM_ImgDesc()}, overDesc));
        EXPECT_EQ(underDesc.getWindow(), overDesc.getWindow());
        EXPECT_EQ(underDesc.getBackingColor(), overDesc.getBackingColor());
        EXPECT_EQ(underDesc.getBitDepth(), overDesc.getBitDepth());
        ImgPtr overResult = resultFor(over, {opaque.get(), a.get()});
        ASSERT_TRUE(over.execute(overResult.get(), Inputs{opaque.get(), a.get(), nullptr, nullptr}));
        EXPECT_EQ(bytesOf(result.get()), bytesOf(overResult.get()));
    }
    {
        // A under a B whose channels are all 0 gives A.
        IM_Under under;
        ImgPtr result = resultFor(under, {a.get(), zero.get()});
        ASSERT_TRUE(under.execute(result.get(), Inputs{a.get(), zero.get(), nullptr, nullptr}));
        // Comparing all bytes works because both images have the same window, so the result has no
        // pixels beyond A's.
        EXPECT_EQ(bytesOf(result.get()), bytesOf(a.get()));
    }
    {
        // Premultiply A applies to B, the image on top; alpha A is B's.
        ImgPtr a3 = filled(w, U8, 3, {40, 40, 40}, {});
        ImgPtr b3 = filled(w, U8, 3, {200, 100, 50}, {});
        ImgPtr alphaB = filled(w, U8, 1, {128}, {});
        IM_Under under;
        // B at 200, 100, 50 with an alpha of 128 becomes 100, 50, 25 when premultiplied. A's 40
        // keeps a weight of 127, which is 20 more on each channel. A has no alpha and counts as
        // opaque, so the result's alpha is 128 + 127 = 255.
        under.setPremultiplyA(true);
        ImgPtr result = makeImage(3, 2, 0, 0, U8, 4);
        ASSERT_TRUE(under.execute(result.get(), Inputs{a3.get(), b3.get(), nullptr, alphaB.get()}));
        const double want[4] = {100 + 20, 50 + 20, 25 + 20, 255};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(sample(result.get(), 2, 1, k), want[k]) << k;
    }
    EXPECT_EQ(messages(), "");
}

// A list of three is refused before any reordering; over's errors name
// over's places.
TEST_F(IMUnder, RefusesOtherThanFourInputs)
{
    const IM_Region w(3, 2);
    ImgPtr a = filled(w, U8, 4, {1, 2, 3, 4}, {});
    ImgPtr b3 = filled(w, U8, 3, {1, 2, 3}, {});
    ImgPtr result = makeImage(3, 2, 0, 0, U8, 4);
    fillPattern(result.get(), 9);
    const std::vector<unsigned char> before = bytesOf(result.get());
    IM_Under under;
    IM_ImgDesc desc;
    const IM_ImgDesc d(*a);
    EXPECT_FALSE(under.computeResultDesc({d, d, d}, desc));
    EXPECT_FALSE(under.execute(result.get(), Inputs{a.get(), a.get(), nullptr}));
    // Two calls were refused, yet a single message is expected for both.
    EXPECT_EQ(messages(), "inputs is invalid");
    // B of three channels without alpha is over's refused A.
    EXPECT_FALSE(under.execute(result.get(), Inputs{a.get(), b3.get(), nullptr, nullptr}));
    EXPECT_EQ(messages(), "Image sourceA needs 4 channels");
    // Neither refusal of execute, for the length of the list or for the channels of B, may touch
    // the result.
    EXPECT_EQ(bytesOf(result.get()), before);
}

// An unknown depth ends the program with a report naming the class.
TEST(IMCompositeDeathTest, UnknownDepthNamesTheOperation)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    IM_CompositeLine *line = nullptr;
    IM_CompositeTransparency *helper = nullptr;
    IM_Under under;
    // EXPECT_DEATH matches only what the child process writes to stderr, so dup2 first sends
    // stdout there too. The threadsafe style runs the test program again for each check instead of
    // only forking. The report gives IM_Over as the file but IM_Under as the class, because under
    // uses over's createLine and the name comes from the object.
    EXPECT_DEATH((dup2(2, 1), under.createLine(0, 0, 5, line, helper)),
                 "File lib/IM/IM_Over, line [0-9]+ should not have been reached"
                 "IM_Under: Unknown bit depth 5[.]");
    IM_Inside inside;
    // An alpha depth of 3 would normally mean A's own type, but A's depth is 3 as well, so no
    // known type is left to fall back on.
    EXPECT_DEATH((dup2(2, 1), inside.createLine(0, 3, 3, line, helper)),
                 "File lib/IM/IM_Inside, line [0-9]+ should not have been reached"
                 "IM_Inside: Unknown bit depth 3[.]");
    IM_Atop atop;
    // Here the result's depth is the unknown one; the outside check below uses a negative alpha
    // depth.
    EXPECT_DEATH((dup2(2, 1), atop.createLine(4, 0, 0, line, helper)),
                 "File lib/IM/IM_Atop, line [0-9]+ should not have been reached"
                 "IM_Atop: Unknown bit depth 4[.]");
    IM_Outside outside;
    EXPECT_DEATH((dup2(2, 1), outside.createLine(2, 1, -1, line, helper)),
                 "IM_Outside: Unknown bit depth -1[.]");
}

} // namespace
