/*
 * Tests compositing A over B at three levels: the row workers, the helper that scales alpha by a
 * transparency, and the whole operation on images. For the workers, createLine picks one by the
 * depths of result, A and alpha, Row buffers feed it, and its output is compared with a plain
 * model or with worked numbers. The operation tests let the operation prepare a result image,
 * execute it and sample pixels, the backing colour or the raw bytes. Alpha travels either as A's
 * fourth channel or as a separate row or image, and a B without alpha counts as opaque.
 */
#include "IMCompositeTestUtil.h"

#include "IM_CompositeLine.h"
#include "IM_CompositeTransparency.h"
#include "IM_Over.h"

#include <cmath>
#include <limits>
#include <memory>

using namespace imtest;

namespace {

using Inputs = std::vector<IM_Img *>;

// Serves both as an input and as a mark in expected values. NaN compares unequal to itself, so
// expectations that hold it need std::isnan.
const double NaN = std::numeric_limits<double>::quiet_NaN();

class IMOver : public OpsTest
{
};

// The over rule written out plainly, for one pixel, in the result's
// levels: values converted to R (8 to 16 bits by 256, 16 to 8 bits the
// high byte, floats quantised, integers to float by division), integer
// products divided by the full level and rounded, sums saturated.
void
overModel(int rd, int ad, int md, bool pre, const double f0[3], double alpha, const double b[4],
          double out[4])
{
    // Alpha is converted before it is compared with zero or full, so the converted level picks the
    // branch. A 16-bit 0x00FF becomes 0 in an 8-bit result and leaves B's alpha as it was.
    const double a = toDepth(rd, md, alpha);
    double f[3];
    for (int k = 0; k < 3; ++k)
        f[k] = toDepth(rd, ad, f0[k]);
    // Float alpha is not clamped. From 1 upwards B drops out, which keeps 1.5 from giving it a
    // weight of -0.5. Zero, negative and NaN alpha fail both comparisons and add B at full weight,
    // with B's alpha kept. Premultiplying still uses the raw alpha: 0.5 * -0.5 + 0.1 = -0.15.
    if (rd == F32)
    {
        const float af = float(a);
        float p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = pre ? af * float(f[k]) : float(f[k]);
        for (int k = 0; k < 3; ++k)
            out[k] = af >= 1.0f ? p[k] : af > 0.0f ? p[k] + (1.0f - af) * float(b[k]) : p[k] + float(b[k]);
        out[3] = af >= 1.0f ? af : af > 0.0f ? af + (1.0f - af) * float(b[3]) : b[3];
        return;
    }
    const double full = rd == U8 ? 255 : 65535;
    // Each product is rounded by itself before the sum. For A 100, B 50 and alpha 64 in 8 bits,
    // 100 * 64 / 255 gives 25 and 50 * 191 / 255 gives 37, so the premultiplied result is 62.
    auto mul = [&](double x, double y) { return std::floor(x * y / full + 0.5); };
    auto sat = [&](double v) { return v < full ? v : full; };
    for (int k = 0; k < 3; ++k)
    {
        const double p = pre ? mul(f[k], a) : f[k];
        // For integers the two special cases agree with the general formula, because a weight of
        // zero gives 0 and a full weight returns the value unchanged. Without premultiplying, A's
        // colour is added even at alpha 0: 200 + 100 saturates to 255.
        if (a == full)
            out[k] = p;
        else if (a == 0)
            out[k] = pre ? b[k] : sat(f[k] + b[k]);
        else
            out[k] = sat(p + mul(b[k], full - a));
    }
    // Alpha follows the same sum whether or not A is premultiplied: 100 over 200 gives 100 + 122 =
    // 222 in 8 bits.
    out[3] = a == full ? full : a == 0 ? b[3] : sat(a + mul(b[3], full - a));
}

// Builds the worker for one set of depths and passes its ownership to the caller. The worker
// outlives the local IM_Over that made it, so it must not depend on that object. The pointers
// start as null, so a failed createLine that sets nothing yields an empty unique_ptr for the
// caller to test.
std::unique_ptr<IM_CompositeLine>
overLine(int rd, int ad, int md)
{
    IM_Over over;
    IM_CompositeLine *line = nullptr;
    IM_CompositeTransparency *transparency = nullptr;
    // EXPECT is used because the ASSERT macros return without a value, which a function that
    // returns a pointer can't do.
    EXPECT_TRUE(over.createLine(rd, ad, md, line, transparency));
    delete transparency;
    return std::unique_ptr<IM_CompositeLine>(line);
}

// Every one of the 27 workers, both entry points, A with and without its
// own alpha, B with and without alpha, premultiply on and off, against
// the model: integers exact, floats within 1e-6.
TEST_F(IMOver, WorkersFollowTheModel)
{
    const int depths[3] = {U8, U16, F32};
    // 61 is prime, so a worker that handles several pixels at a time is left with a remainder to
    // finish.
    const int width = 61;
    uint32_t seed = 12345;
    for (int rd : depths)
        for (int ad : depths)
            for (int md : depths)
            {
                std::unique_ptr<IM_CompositeLine> line = overLine(rd, ad, md);
                ASSERT_TRUE(line);
                for (int form = 0; form < 3; ++form) // in place, B of 4, B of 3
                    for (int split = 0; split < 2; ++split)
                        for (bool pre : {false, true})
                        {
                            // Alpha in A's fourth channel (the workers whose
                            // alpha type is A's), or a row of its own.
                            if (!split && md != ad)
                                continue;
                            const int alphaDepth = split ? md : ad;
                            const int strideA = split ? 3 : 4;
                            // The stride also tells the worker where alpha lies: it is the last
                            // value of each group. With 4 that is index 3 of A's pixel, and with 1
                            // it is the single value of the separate row.
                            const int strideAlpha = split ? 1 : 4;
                            const int strideB = form == 2 ? 3 : 4;
                            // The rows have room for four values per pixel even where the stride
                            // is 3 or 1, so one fill loop serves all the forms.
                            Row a(ad, size_t(width) * 4), alpha(alphaDepth, size_t(width) * 4);
                            Row b(rd, size_t(width) * 4), result(rd, size_t(width) * 4);
                            for (size_t i = 0; i < size_t(width) * 4; ++i)
                            {
                                a.set(i, randomValue(ad, seed));
                                alpha.set(i, randomValue(alphaDepth, seed));
                                b.set(i, randomValue(rd, seed));
                                // In place, the result must start as a copy of B, since it is the
                                // background. Otherwise it starts with random values, so a channel
                                // the worker fails to write is unlikely to match the model. B
                                // itself stays unchanged for the model to read later.
                                result.set(i, form == 0 ? b.get(i) : randomValue(rd, seed));
                            }
                            const void *alphaRow = split ? alpha.data() : a.data();
                            const Row &alphaValues = split ? alpha : a;
                            if (form == 0)
                                line->processInPlace(result.data(), a.data(), alphaRow, pre, strideA,
                                                     strideAlpha, width);
                            else
                                line->process(result.data(), a.data(), alphaRow, pre, strideA,
                                              strideAlpha, b.data(), strideB, width);
                            for (size_t i = 0; i < size_t(width); ++i)
                            {
                                const double f[3] = {a.get(i * size_t(strideA)),
                                                     a.get(i * size_t(strideA) + 1),
                                                     a.get(i * size_t(strideA) + 2)};
                                const size_t bi = i * size_t(strideB);
                                // A B of three channels enters the model with full alpha, which
                                // makes the expected result alpha full whatever A's alpha is.
                                const double bg[4] = {b.get(bi), b.get(bi + 1), b.get(bi + 2),
                                                      strideB == 4 ? b.get(bi + 3) : fullOf(rd)};
                                double want[4];
                                overModel(rd, ad, split ? md : ad, pre, f,
                                          alphaValues.get(i * size_t(strideAlpha) + size_t(strideAlpha) - 1),
                                          bg, want);
                                for (size_t k = 0; k < 4; ++k)
                                {
                                    const double got = result.get(i * 4 + k);
                                    // The float tolerance is absolute up to a magnitude of 1 and
                                    // grows with the expected value beyond that. Integer levels
                                    // get no tolerance, so a rounding difference of one level
                                    // fails.
                                    if (rd == F32)
                                        ASSERT_NEAR(got, want[k], 1e-6 * std::max(1.0, std::fabs(want[k])))
                                            << rd << ad << md << " form " << form << " split " << split
                                            << " pre " << pre << " pixel " << i << " channel " << k;
                                    else
                                        ASSERT_EQ(got, want[k])
                                            << rd << ad << md << " form " << form << " split " << split
                                            << " pre " << pre << " pixel " << i << " channel " << k;
                                }
                            }
                        }
            }
}

// The worked pixels: depths, B (three values: no alpha), A's colour and
// alpha, premultiply, in place or not, and the result.
TEST_F(IMOver, WorkedPixels)
{
    struct Case
    {
        int rd, ad, md;
        std::vector<double> b, f;
        double alpha;
        bool pre, inPlace;
        std::vector<double> want;
    };
    // The 16-bit rows show that 8-bit full alpha isn't full after conversion: 255 * 256 = 65280,
    // so B keeps a weight of 255 and a B of 65535 still adds 255. In the row from float to 8 bits,
    // 1.2 is clamped to 255, -0.1 and NaN become 0, and an alpha of 0.5 rounds up to 128.
    const Case cases[] = {
        {U8, U8, U8, {10, 20, 30, 40}, {200, 150, 100}, 255, false, false, {200, 150, 100, 255}},
        {U8, U8, U8, {200, 20, 30, 40}, {100, 150, 100}, 0, false, true, {255, 170, 130, 40}},
        {U8, U8, U8, {200, 20, 30, 40}, {100, 150, 100}, 0, true, true, {200, 20, 30, 40}},
        {U8, U8, U8, {200, 200, 200, 200}, {200, 200, 200}, 100, false, true, {255, 255, 255, 222}},
        {U8, U8, U8, {200, 200, 200, 200}, {200, 200, 200}, 100, true, true, {200, 200, 200, 222}},
        {U8, U8, U8, {50, 50, 50}, {100, 100, 100}, 64, false, false, {137, 137, 137, 255}},
        {U8, U8, U8, {50, 50, 50}, {100, 100, 100}, 64, true, false, {62, 62, 62, 255}},
        {U8, U8, U8, {50, 50, 50}, {100, 100, 100}, 0, false, false, {150, 150, 150, 255}},
        {U8, U8, U8, {50, 50, 50}, {100, 100, 100}, 0, true, false, {50, 50, 50, 255}},
        {U8, U8, U8, {50, 50, 50, 77}, {100, 100, 100}, 0, false, false, {150, 150, 150, 77}},
        {U16, U8, U8, {65535, 0, 0, 65535}, {0, 0, 0}, 255, false, false, {255, 0, 0, 65535}},
        {U16, U8, U8, {0, 0, 0, 0}, {255, 0, 0}, 255, false, false, {65280, 0, 0, 65280}},
        {U8, U8, U16, {0, 0, 0, 9}, {10, 20, 30}, 0xFF00, false, false, {10, 20, 30, 255}},
        {U8, U8, U16, {0, 0, 0, 9}, {10, 20, 30}, 0x00FF, false, false, {10, 20, 30, 9}},
        {U8, F32, F32, {0, 0, 0, 0}, {1.2, -0.1, NaN}, 0.5, false, false, {255, 0, 0, 128}},
        {F32, F32, F32, {0.1, 0.2, 0.3, 0.4}, {0.5, 0.5, 0.5}, 1.5, true, true, {0.75, 0.75, 0.75, 1.5}},
        {F32, F32, F32, {0.1, 0.2, 0.3, 0.4}, {0.5, 0.5, 0.5}, -0.5, true, true, {-0.15, -0.05, 0.05, 0.4}},
        {F32, F32, F32, {0.1, 0.2, 0.3, 0.4}, {0.5, 0.5, 0.5}, NaN, true, true, {NaN, NaN, NaN, 0.4}},
        {F32, F32, F32, {0.1, 0.2, 0.3, 0.4}, {0.5, 0.5, 0.5}, NaN, false, true, {0.6, 0.7, 0.8, 0.4}},
        {F32, F32, F32, {0.2, 0.2, 0.2}, {0.5, 0.5, 0.5}, 0.25, false, false, {0.65, 0.65, 0.65, 1}},
        {F32, F32, F32, {0.2, 0.2, 0.2}, {0.5, 0.5, 0.5}, 0.25, true, false, {0.275, 0.275, 0.275, 1}},
    };
    for (const Case &c : cases)
    {
        std::unique_ptr<IM_CompositeLine> line = overLine(c.rd, c.ad, c.md);
        Row a(c.ad, 3), alpha(c.md, 1), b(c.rd, 4), result(c.rd, 4);
        for (size_t k = 0; k < 3; ++k)
            a.set(k, c.f[k]);
        alpha.set(0, c.alpha);
        // B may have three values. The fourth then stays unset in the row, and the count passed to
        // process tells the worker not to read it as alpha.
        for (size_t k = 0; k < c.b.size(); ++k)
            b.set(k, c.b[k]);
        if (c.inPlace)
        {
            // The cases marked in place all give B four values, because this row is background and
            // result at once and has no stride of its own.
            result = b;
            line->processInPlace(result.data(), a.data(), alpha.data(), c.pre, 3, 1, 1);
        }
        else
            line->process(result.data(), a.data(), alpha.data(), c.pre, 3, 1, b.data(),
                          int(c.b.size()), 1);
        for (size_t k = 0; k < 4; ++k)
        {
            // A NaN fails EXPECT_NEAR even against another NaN, so it is tested separately.
            if (std::isnan(c.want[k]))
                EXPECT_TRUE(std::isnan(result.get(k)));
            else
                EXPECT_NEAR(result.get(k), c.want[k], 1e-6) << "case " << (&c - cases) << " channel " << k;
        }
    }

    // A background of five channels is read as three; no pixel, no write.
    std::unique_ptr<IM_CompositeLine> line = overLine(U8, U8, U8);
    Row a(U8, 8), b(U8, 8), result(U8, 8);
    for (size_t k = 0; k < 8; ++k)
    {
        a.set(k, 100);
        b.set(k, 10 * double(k));
    }
    // Zero alpha without premultiply makes each colour the plain sum of A and B, so the output
    // shows which value of B was read. The second pixel gives 100 + 30 = 130, where a step of five
    // values would have given 100 + 50.
    a.set(3, 0);
    a.set(7, 0);
    line->process(result.data(), a.data(), a.data(), false, 4, 4, b.data(), 5, 2);
    EXPECT_EQ(result.get(4), 130); // B's second pixel starts at its fourth value
    EXPECT_EQ(result.get(7), 255);
    // The copy is taken after a real run, and both entry points must then leave it alone: process
    // with a width of 0 and processInPlace with a negative one.
    const std::vector<unsigned char> before = result.bytes;
    line->process(result.data(), a.data(), a.data(), false, 4, 4, b.data(), 4, 0);
    line->processInPlace(result.data(), a.data(), a.data(), false, 4, 4, -1);
    EXPECT_EQ(result.bytes, before);
}

TEST_F(IMOver, TransparencyFactors)
{
    struct Case { int depth; float transparency; int stride; std::vector<double> in, want; };
    // The expected integers fit a factor of 1 - transparency that is rounded to a level first. For
    // 0.002 in 8 bits, 0.998 * 255 rounds to 254, and 128 * 254 / 255 then rounds to 127, where
    // multiplying by 0.998 directly would give 128. A transparency of 3 stops at factor 0 for
    // integers, while 1.5 in float gives -0.5.
    const Case cases[] = {
        {U8, 0.001f, 1, {255, 128}, {255, 128}},
        {U8, 0.002f, 1, {255, 128}, {254, 127}},
        {U8, 1.0f, 1, {255, 128}, {0, 0}},
        {U8, 3.0f, 1, {255, 128}, {0, 0}},
        {U16, 0.5f, 1, {65535, 2}, {32768, 1}},
        {F32, 1.5f, 1, {1.0, 0.5}, {-0.5, -0.25}},
        {U8, 0.002f, 4, {9, 9, 9, 255, 9, 9, 9, 128}, {254, 127}},
    };
    for (const Case &c : cases)
    {
        // create returns a raw pointer that the caller owns, held here by the unique_ptr.
        std::unique_ptr<IM_CompositeTransparency> helper(
            IM_CompositeTransparency::create(c.depth, c.transparency));
        ASSERT_TRUE(helper);
        Row in(c.depth, c.in.size()), out(c.depth, 4);
        for (size_t i = 0; i < c.in.size(); ++i)
            in.set(i, c.in[i]);
        // The value after the two outputs is a guard. The helper reads the last value of each
        // input group but writes its results side by side, so with a stride of 4 it must still not
        // reach this place.
        out.set(2, 77);
        helper->process(out.data(), in.data(), c.stride, 2);
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(out.get(i), c.want[i]) << c.depth << " " << c.transparency;
        EXPECT_EQ(out.get(2), 77);
        helper->process(out.data(), in.data(), c.stride, 0);
        EXPECT_EQ(out.get(0), c.want[0]);
    }
    // A depth the helper has no form for yields null, so callers have to test the pointer.
    EXPECT_EQ(IM_CompositeTransparency::create(IM_BitDepth::UNKNOWN, 0.0f), nullptr);
}

// ---------------------------------------------------------------------------
// The operation

TEST_F(IMOver, CompositesPixels)
{
    const IM_Region w(3, 2);
    struct Case
    {
        int depthA, depthB;
        std::vector<double> a, b;
        bool pre;
        float transparency;
        std::vector<double> want;
    };
    // In the third case 200 * 128 / 255 rounds to 100, and the alphas 128 and 127 add up to 255.
    // The fifth reaches the same pixel by transparency: 0.5 turns A's alpha of 255 into 128 before
    // the colour is premultiplied.
    const Case cases[] = {
        {U8, U8, {200, 100, 50, 255}, {1, 2, 3, 4}, true, 0.0f, {200, 100, 50, 255}},
        {U8, U8, {200, 100, 50, 0}, {1, 2, 3, 4}, true, 0.0f, {1, 2, 3, 4}},
        {U8, U8, {200, 100, 50, 128}, {0, 0, 0, 255}, true, 0.0f, {100, 50, 25, 255}},
        {U8, U8, {10, 20, 30, 0}, {250, 0, 0, 100}, false, 0.0f, {255, 20, 30, 100}},
        {U8, U8, {200, 100, 50, 255}, {0, 0, 0, 255}, true, 0.5f, {100, 50, 25, 255}},
        {U8, U8, {40, 40, 40, 10}, {100, 100, 100}, false, 0.0f, {136, 136, 136, 255}},
        // 255 becomes 65280: B keeps a weight of 255 / 65535.
        {U8, U16, {0, 0, 0, 255}, {65535, 0, 0, 65535}, false, 0.0f, {255, 0, 0, 65535}},
        {F32, F32, {0.5, 0.5, 0.5, 1.5}, {0.1, 0.2, 0.3, 0.4}, true, 0.0f, {0.75, 0.75, 0.75, 1.5}},
    };
    for (const Case &c : cases)
    {
        ImgPtr a = filled(w, c.depthA, 4, c.a, {});
        ImgPtr b = filled(w, c.depthB, int(c.b.size()), c.b, {});
        IM_Over over;
        over.setPremultiplyA(c.pre);
        over.setTransparency(c.transparency);
        ImgPtr result = resultFor(over, {a.get(), b.get()});
        ASSERT_TRUE(result);
        // The list may carry null entries for the two separate alphas. A then has to supply alpha
        // in its own fourth channel.
        ASSERT_TRUE(over.execute(result.get(), Inputs{a.get(), b.get(), nullptr, nullptr}));
        // Position (2, 1) is the last pixel of the 3 by 2 window, so a run that stops short of the
        // final row or column is noticed.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(sample(result.get(), 2, 1, k), c.want[size_t(k)], 1e-6)
                << "case " << (&c - cases) << " channel " << k;
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMOver, BackingColourAndTheFillOutside)
{
    struct Case { int depth; std::vector<float> a, b; bool pre; std::vector<float> want; };
    // The 8-bit backing colours are computed in levels and not as plain floats: an alpha of 0.5
    // becomes 128 / 255. In the fourth case the two alphas are added, -0.5 + 0.5 = 0, whereas the
    // pixel rule for a negative alpha keeps B's.
    const Case cases[] = {
        {F32, {0, 0, 0, 0}, {0.2f, 0.4f, 0.6f, 1}, false, {0.2f, 0.4f, 0.6f, 1}},
        {U8, {128 / 255.0f, 0, 0, 1}, {0.9f, 0.9f, 0.9f, 1}, false, {128 / 255.0f, 0, 0, 1}},
        {U8, {1, 1, 1, 0.5f}, {0, 0, 0, 1}, true, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
        {F32, {0.1f, 0.1f, 0.1f, -0.5f}, {0.2f, 0.2f, 0.2f, 0.5f}, false, {0.3f, 0.3f, 0.3f, 0.0f}},
        {F32, {0.5f, 0.5f, 0.5f, 0.25f}, {0.2f, 0.2f, 0.2f}, false, {0.65f, 0.65f, 0.65f, 1.0f}},
    };
    for (const Case &c : cases)
    {
        // A and B far apart: the result's window reaches between them.
        ImgPtr a = filled(IM_Region(2, 2, 0, 0), c.depth, 4, {0, 0, 0, 0}, c.a);
        // A covers columns 0 and 1 and B columns 6 and 7, so the joint window is 8 wide. Their
        // pixels are all 0, unlike most of the backing colours, which helps to tell the two apart.
        ImgPtr b = filled(IM_Region(2, 2, 6, 0), c.depth, int(c.b.size()), {0, 0, 0, 0}, c.b);
        IM_Over over;
        over.setPremultiplyA(c.pre);
        ImgPtr result = resultFor(over, {a.get(), b.get()});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->getWindow(), IM_Region(8, 2, 0, 0));
        ASSERT_EQ(result->getBackingColor().size(), 4u);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(result->getBackingColor()[k], c.want[k], 1e-6) << "case " << (&c - cases);
        // Old contents in the gap must be overwritten, so the fill can't pass by leaving a fresh
        // image as it was.
        fillPattern(result.get(), 3);
        ASSERT_TRUE(over.execute(result.get(), Inputs{a.get(), b.get()}));
        for (int k = 0; k < 4; ++k)
        {
            // Column 3 belongs to neither input, so it must hold the result's backing colour. That
            // colour is a fraction of full, and for 8 bits it is scaled and rounded to a level
            // before the comparison.
            const double level = c.depth == F32 ? c.want[size_t(k)]
                                                : std::floor(c.want[size_t(k)] * 255.0 + 0.5);
            EXPECT_NEAR(sample(result.get(), 3, 1, k), level, 1e-6) << "case " << (&c - cases);
        }
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMOver, RefusedInputsWriteNothing)
{
    const IM_Region w(4, 3);
    ImgPtr a = filled(w, U8, 4, {1, 2, 3, 4}, {});
    ImgPtr a3 = filled(w, U8, 3, {1, 2, 3}, {});
    ImgPtr alpha = filled(w, U8, 1, {9}, {});
    ImgPtr b = filled(w, U8, 4, {5, 6, 7, 8}, {});
    ImgPtr b5 = filled(w, U8, 5, {5, 6, 7, 8, 9}, {});
    ImgPtr b16 = filled(w, U16, 4, {5, 6, 7, 8}, {});
    ImgPtr result = makeImage(4, 3, 0, 0, U8, 4);
    ImgPtr result3 = makeImage(4, 3, 0, 0, U8, 3);
    struct Case { IM_Img *result; Inputs inputs; const char *message; };
    // A's channel count depends on the third input: 4 without a separate alpha and 3 with one. A
    // fourth input is refused even when the other three fit together. The result must have 4
    // channels, although B may have 3.
    const Case cases[] = {
        {result.get(), {a3.get(), b.get(), alpha.get(), alpha.get()}, "alphaB is invalid"},
        {result.get(), {a.get(), b16.get()}, "Images result and sourceB don't have the same bit depth"},
        {result.get(), {a.get(), b5.get()}, "Image sourceB needs 3 or 4 channels"},
        {result.get(), {a3.get(), b.get()}, "Image sourceA needs 4 channels"},
        {result.get(), {a.get(), b.get(), alpha.get()}, "Image sourceA needs 3 channels"},
        {result3.get(), {a.get(), b.get()}, "Image result needs 4 channels"},
        {result.get(), {nullptr, b.get()}, "Image sourceA is NULL"},
    };
    for (const Case &c : cases)
    {
        // The cases share two result images, so the pattern is written again before each copy is
        // taken.
        fillPattern(c.result, 4);
        const std::vector<unsigned char> before = bytesOf(c.result);
        IM_Over over;
        EXPECT_FALSE(over.execute(c.result, c.inputs));
        EXPECT_EQ(messages(), c.message);
        EXPECT_EQ(bytesOf(c.result), before);
    }
    // A separate alpha for A alone is accepted.
    IM_Over over;
    // This uses the same A and B as the refused case that lacked an alpha, so adding the third
    // input is what makes it valid.
    ASSERT_TRUE(over.execute(result.get(), Inputs{a3.get(), b.get(), alpha.get()}));
    EXPECT_EQ(messages(), "");
}

TEST_F(IMOver, SameBytesOnAnyWorkerCount)
{
    // The windows overlap only in part: A spans columns -3 to 13 and rows 1 to 9, alpha columns 0
    // to 11 and rows -2 to 10, and B columns 4 to 18 and rows 0 to 5. Rows therefore mix real
    // pixels with backing colours, and the distinct colours make a wrong choice visible. The
    // depths are mixed as well, with a 16-bit alpha for float colour.
    ImgPtr a = makeImage(17, 9, -3, 1, F32, 3);
    ImgPtr alpha = makeImage(12, 13, 0, -2, U16, 1);
    ImgPtr b = makeImage(15, 6, 4, 0, F32, 4);
    fillPattern(a.get(), 1);
    fillPattern(alpha.get(), 2);
    fillPattern(b.get(), 3);
    a->setBackingColor(std::vector<float>{0.1f, 0.2f, 0.3f});
    alpha->setBackingColor(std::vector<float>{0.5f});
    b->setBackingColor(std::vector<float>{0.4f, 0.3f, 0.2f, 0.1f});
    std::vector<unsigned char> first;
    for (int workers : {1, 3, 8, 32})
    {
        // The pool is restarted before the operation runs, so that the run uses this number of
        // workers.
        restartPool(workers);
        IM_Over over;
        over.setPremultiplyA(true);
        over.setTransparency(0.3f);
        ImgPtr result = resultFor(over, {a.get(), b.get(), alpha.get()});
        ASSERT_TRUE(result);
        ASSERT_TRUE(over.execute(result.get(), Inputs{a.get(), b.get(), alpha.get()}));
        // The run with one worker comes first and becomes the reference. The others are compared
        // byte for byte, float data included, so how the work is divided must not change even the
        // last bit of a value.
        if (first.empty())
            first = bytesOf(result.get());
        else
            EXPECT_EQ(bytesOf(result.get()), first) << workers << " workers";
    }
    EXPECT_EQ(messages(), "");
}

} // namespace
