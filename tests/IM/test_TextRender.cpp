/*
 * Checks the row workers that blend a colour through glyph coverage over a row of pixels, with
 * synthetic bitmaps in place of a font. A row goes through runRow, which wraps the bitmaps in
 * glyph records, creates the worker for the pixel and mask types and runs it once. Fixed cases
 * compare single pixels and small rows with numbers worked out by hand. Random cases send the same
 * input through runRow and through model, a slow version in doubles, and compare the two. The
 * glyph records only point at the bitmaps, so these must outlive the run.
 */
#include "IM_BitDepth.h"
#include "IM_TextRender.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

// A synthetic coverage bitmap placed in image coordinates.
struct Bitmap
{
    // top is the y of the first row, and later rows lie at smaller y. The record points into
    // myCoverage, so a copy of a Bitmap would still point at the coverage of the one it was copied
    // from.
    Bitmap(int left, int top, int width, int rows, std::vector<uint8_t> coverage)
        : myCoverage(std::move(coverage))
    {
        myRec = FT_BitmapGlyphRec();
        myRec.left = left;
        myRec.top = top;
        myRec.bitmap.width = unsigned(width);
        myRec.bitmap.rows = unsigned(rows);
        // A pitch equal to the width means rows follow each other from the top without padding.
        myRec.bitmap.pitch = width;
        // Empty coverage gives a null buffer while width and rows keep their values, which is how
        // a blank glyph is made.
        myRec.bitmap.buffer = myCoverage.empty() ? nullptr : myCoverage.data();
    }
    std::vector<uint8_t> myCoverage;
    FT_BitmapGlyphRec myRec;
};

// The overloads turn a pixel type into its depth constant; the argument's value is ignored, so
// callers pass T().
int
depthOf(uint8_t)
{
    return IM_BitDepth::UINT8;
}
int
depthOf(uint16_t)
{
    return IM_BitDepth::UINT16;
}
int
depthOf(float)
{
    return IM_BitDepth::FLOAT32;
}

// Runs the worker of mode (0 on/off, 1 mix, 2 none) on one row.
template <typename T, typename M>
void
runRow(int mode, const std::vector<Bitmap *> &bitmaps, const std::vector<float> &color,
       float opacity, int startX, int y, const std::vector<T> &src, std::vector<T> &dst,
       int channels, const std::vector<M> &mask, int maskChannels, int maskChannel,
       const std::vector<uint8_t> &flags = {})
{
    // Only myBitmap is set in each record. The worker gets a pointer to this vector, which
    // therefore has to live until process returns.
    std::vector<IM_TextGlyph> glyphs(bitmaps.size());
    for (size_t i = 0; i < bitmaps.size(); ++i)
        glyphs[i].myBitmap = &bitmaps[i]->myRec;
    std::unique_ptr<IM_MaskOpLine> w(IMcreateTextRender(
        depthOf(T()), mode == 2 ? IM_BitDepth::UNKNOWN : depthOf(M()), mode, &glyphs, color,
        opacity, startX));
    ASSERT_TRUE(w);
    int width = int(src.size()) / channels;
    // A destination that already has this size keeps its old contents, so the worker must write
    // the untouched pixels too.
    dst.resize(src.size());
    w->process(dst.data(), src.data(), mode == 2 ? nullptr : mask.data(), y, width, channels,
               channels, maskChannels, maskChannel, flags);
}

// One pixel of one channel under a single glyph pixel of coverage c.
template <typename T, typename M = uint8_t>
double
onePixel(int mode, int c, float opacity, float color, T d, M m = M(0))
{
    // Glyph, row and mask all sit at the origin with one element each, so the result depends on
    // nothing but the arguments.
    Bitmap b(0, 0, 1, 1, {uint8_t(c)});
    std::vector<T> src{d}, dst;
    runRow<T, M>(mode, {&b}, {color}, opacity, 0, 0, src, dst, 1, {m}, 1, 0);
    return double(dst[0]);
}

TEST(IMTextRender, DocumentedPixels)
{
    // No mask.
    EXPECT_EQ((onePixel<uint8_t>(2, 0, 1.0f, 1.0f, 77)), 77);
    EXPECT_EQ((onePixel<uint16_t>(2, 0, 0.3f, 2.0f, 777)), 777);
    EXPECT_EQ((onePixel<float>(2, 0, 1.0f, 1.0f, 0.3f)), 0.3f);
    EXPECT_EQ((onePixel<uint8_t>(2, 128, 1.0f, 1.0f, 0)), 128);
    EXPECT_EQ((onePixel<uint8_t>(2, 128, 1.0f, 1.0f, 255)), 255);
    // 128 / 255 * 65535 is exactly 128 * 257 = 32896.
    EXPECT_EQ((onePixel<uint16_t>(2, 128, 1.0f, 1.0f, 0)), 32896);
    // Full coverage hides the 200 completely, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ((onePixel<uint8_t>(2, 255, 1.0f, 0.5f, 200)), 128);
    EXPECT_EQ((onePixel<uint8_t>(2, 255, 0.5f, 1.0f, 0)), 128);
    // Text and background each round up to 128, and their sum of 256 has to be capped at 255.
    EXPECT_EQ((onePixel<uint8_t>(2, 255, 0.5f, 1.0f, 255)), 255);
    EXPECT_EQ((onePixel<uint16_t>(2, 255, 0.5f, 1.0f, 0)), 32768);
    EXPECT_EQ((onePixel<uint16_t>(2, 255, 0.5f, 1.0f, 65535)), 65535);
    EXPECT_EQ((onePixel<uint8_t>(2, 255, 1.0f, 3.0f, 10)), 255);
    EXPECT_EQ((onePixel<uint8_t>(2, 255, 1.0f, -1.0f, 10)), 0);
    // Float pixels are not clamped: an opacity of 1.5 gives the background the weight -0.5, so the
    // result is 1.2 - 0.2 = 1.0.
    EXPECT_NEAR(onePixel<float>(2, 255, 1.5f, 0.8f, 0.4f), 1.5 * 0.8 - 0.5 * 0.4, 1e-6);
    // On/off.
    EXPECT_EQ((onePixel<uint8_t, uint8_t>(0, 255, 1.0f, 1.0f, 9, 0)), 9);
    // Any mask value other than zero switches the text on fully, even 1 of 255. Negative zero
    // equals zero and leaves it off, while NaN differs from zero and switches it on.
    EXPECT_EQ((onePixel<uint8_t, uint8_t>(0, 255, 1.0f, 1.0f, 9, 1)), 255);
    EXPECT_EQ((onePixel<uint8_t, float>(0, 255, 1.0f, 1.0f, 9, -0.0f)), 9);
    EXPECT_EQ((onePixel<uint8_t, float>(0, 255, 1.0f, 1.0f, 9, NAN)), 255);
    // Mix.
    EXPECT_EQ((onePixel<uint8_t, uint8_t>(1, 255, 1.0f, 1.0f, 0, 0)), 0);
    EXPECT_EQ((onePixel<uint8_t, uint8_t>(1, 255, 1.0f, 1.0f, 0, 255)), 255);
    EXPECT_EQ((onePixel<uint8_t, uint8_t>(1, 255, 1.0f, 1.0f, 0, 128)), 128);
    // An integer image under a float mask beyond 0..1 stays in range.
    EXPECT_EQ((onePixel<uint8_t, float>(1, 255, 1.0f, 1.0f, 0, 7.0f)), 255);
    // A weight of -3 gives 100 - 3 * (65535 - 100), far below zero, so it is clamped to 0; a NaN
    // weight must end at 0 as well.
    EXPECT_EQ((onePixel<uint16_t, float>(1, 255, 1.0f, 1.0f, 100, -3.0f)), 0);
    EXPECT_EQ((onePixel<uint16_t, float>(1, 255, 1.0f, 1.0f, 100, NAN)), 0);
}

TEST(IMTextRender, ClippingMaskIndexColourAndFlags)
{
    // A glyph 30 wide starting 5 left of a 10-pixel row at x 100.
    std::vector<uint8_t> cov(30);
    for (int i = 0; i < 30; ++i)
        cov[size_t(i)] = uint8_t(i * 8);
    // The glyph covers x 95 to 124 and the row 100 to 109, so pixel x of the row shows coverage x
    // + 5. Colour 1 over black gives the coverage back unchanged.
    Bitmap wide(95, 3, 30, 1, cov);
    std::vector<uint8_t> src(10, 0), dst;
    runRow<uint8_t, uint8_t>(2, {&wide}, {1.0f}, 1.0f, 100, 3, src, dst, 1, {}, 0, 0);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(dst[size_t(x)], cov[size_t(x + 5)]) << x;
    // Rows outside the glyph are copied untouched.
    runRow<uint8_t, uint8_t>(2, {&wide}, {1.0f}, 1.0f, 100, 4, src, dst, 1, {}, 0, 0);
    EXPECT_EQ(dst, src);

    // Four channels, mask of two channels read at channel 1: a glyph three
    // pixels into the row reads mask index 3 * 2 + 1.
    Bitmap solid(3, 0, 2, 1, {255, 255});
    std::vector<uint8_t> src4(5 * 4, 10), dst4;
    std::vector<uint8_t> mask(5 * 2, 0);
    // The glyph covers pixels 3 and 4, but only pixel 3 is switched on in the mask channel read,
    // so pixel 4 must stay at 10.
    mask[3 * 2 + 1] = 1;
    runRow<uint8_t, uint8_t>(0, {&solid}, {0.2f, 0.4f, 0.6f}, 1.0f, 0, 0, src4, dst4, 4, mask, 2, 1);
    std::vector<uint8_t> want = src4;
    // Three colour values: the fourth channel takes the third.
    uint8_t c[4] = {51, 102, 153, 153};
    for (int k = 0; k < 4; ++k)
        want[size_t(3 * 4 + k)] = c[k];
    EXPECT_EQ(dst4, want);

    // Channel flags leave unselected channels as copied.
    runRow<uint8_t, uint8_t>(2, {&solid}, {1.0f}, 1.0f, 0, 0, src4, dst4, 4, {}, 0, 0,
                             {1, 0, 1, 0});
    want = src4;
    // Pixels 3 and 4 start at samples 12 and 16; flags for channels 0 and 2 select 12, 14, 16 and
    // 18.
    want[12] = want[14] = want[16] = want[18] = 255;
    EXPECT_EQ(dst4, want);

    // A blank bitmap changes nothing; width 0 writes nothing; in place.
    Bitmap blank(0, 0, 4, 1, {});
    runRow<uint8_t, uint8_t>(2, {&blank}, {1.0f}, 1.0f, 0, 0, src, dst, 1, {}, 0, 0);
    EXPECT_EQ(dst, src);
    std::unique_ptr<IM_MaskOpLine> w(IMcreateTextRender(0, 3, 2, nullptr, {1.0f}, 1.0f, 0));
    uint8_t guard = 42;
    w->process(&guard, &src[0], nullptr, 0, 0, 1, 1, 0, 0, {});
    EXPECT_EQ(guard, 42);
    std::vector<IM_TextGlyph> g(1);
    g[0].myBitmap = &solid.myRec;
    std::unique_ptr<IM_MaskOpLine> w2(IMcreateTextRender(0, 3, 2, &g, {1.0f}, 1.0f, 0));
    std::vector<uint8_t> row(5, 7);
    // Source and destination are the same row, so the copy must leave the pixels before the glyph
    // as they are.
    w2->process(row.data(), row.data(), nullptr, 0, 5, 1, 1, 0, 0, {});
    EXPECT_EQ(row, (std::vector<uint8_t>{7, 7, 7, 255, 255}));
    // Unknown combinations give no worker.
    EXPECT_EQ(IMcreateTextRender(3, 3, 2, &g, {1.0f}, 1.0f, 0), nullptr);
    EXPECT_EQ(IMcreateTextRender(0, 0, 5, &g, {1.0f}, 1.0f, 0), nullptr);
}

// The plain model: the integer arithmetic written out with doubles and
// rounding, the float one in double precision.
template <typename T> double fullOf() { return std::is_same<T, uint8_t>::value ? 255 : std::is_same<T, uint16_t>::value ? 65535 : 1; }

double
quant(double v, double F)
{
    // Written as a negated comparison so that NaN gives 0 along with zero and negative values.
    if (!(v > 0))
        return 0;
    // About the point where v * F rounds to F, which is 254.5 / 255 = 0.99804 for 8 bits. Larger
    // values, such as a colour of 3, end at F too.
    double top = F == 255 ? 130815.0 / 131072 : 131071.0 / 131072;
    if (v >= top)
        return F;
    return std::floor(v * F + 0.5);
}

// Gives the expected sample for background d, coverage c and mask value m, in the steps the
// integer workers must reproduce exactly.
template <typename T, typename M>
double
model(int mode, double d, double c, double opacity, double color, double m)
{
    double F = fullOf<T>();
    bool isFloat = std::is_same<T, float>::value;
    double a = (c == 255 ? 1.0 : double(float(c / 255.0))) * opacity;
    double over;
    if (isFloat)
        over = d * (1 - a) + a * color;
    else
    {
        // Both terms are rounded before they are added. For 8 bits with d 200, c 128, opacity 1
        // and colour 1: 128 + floor(200 * 127 / 255 + 0.5) = 128 + 100 = 228.
        over = quant(double(float(a)) * color, F) + std::floor(d * quant(1 - a, F) / F + 0.5);
        over = std::min(over, F);
    }
    if (mode == 2)
        return over;
    if (mode == 0)
        return m == 0 ? d : over;
    // An integer mask is scaled by its full value, while a float mask is taken as it is and may
    // lie outside 0..1.
    double w = std::is_same<M, float>::value ? m : m / fullOf<M>();
    double v = d + w * (over - d);
    if (isFloat)
        return v;
    return std::min(F, std::max(0.0, std::floor(v + 0.5)));
}

template <typename T, typename M>
void
randomCheck(int mode, std::mt19937 &rng)
{
    SCOPED_TRACE(std::to_string(depthOf(T())) + "/" + std::to_string(depthOf(M())) + " mode " +
                 std::to_string(mode));
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const int width = 40, nc = 4, y = 2;
    // Two overlapping glyphs with runs of repeated coverage, the second
    // running past the row's end.
    std::vector<uint8_t> c1(20 * 3), c2(30 * 3);
    // Every third value is new and the next two repeat it, giving runs of three.
    for (size_t i = 0; i < c1.size(); ++i)
        c1[i] = uint8_t(i % 3 ? c1[i - 1] : byte(rng));
    for (auto &v : c2)
        v = uint8_t(byte(rng) < 64 ? 0 : byte(rng) < 128 ? 255 : byte(rng));
    const int startX = 10;
    // Row y is the second row of g1 and the first of g2. In the row they cover pixels 3 to 22 and
    // 15 to 44, so they overlap from 15 to 22 and the second is cut at 40.
    Bitmap g1(startX + 3, y + 1, 20, 3, c1), g2(startX + 15, y, 30, 3, c2);
    std::vector<T> src(size_t(width * nc)), dst;
    for (auto &v : src)
        v = std::is_same<T, float>::value ? T(unit(rng)) : T(unit(rng) * float(fullOf<T>()));
    std::vector<M> mask(size_t(width * 2));
    for (auto &v : mask)
        v = std::is_same<M, float>::value ? M(unit(rng)) : M(byte(rng) < 60 ? 0 : unit(rng) * float(fullOf<M>()));
    std::vector<float> color{unit(rng), unit(rng), unit(rng), unit(rng)};
    // Opacity runs from 0.3 to 1.3, so values above 1 are covered.
    float opacity = 0.3f + unit(rng);
    runRow<T, M>(mode, {&g1, &g2}, color, opacity, startX, y, src, dst, nc, mask, 2, 1);

    std::vector<double> ref(src.begin(), src.end());
    // Glyphs go on in list order, each over the rounded result of the one before; swapping them
    // would change the overlap.
    for (Bitmap *b : {&g1, &g2})
    {
        int row = b->myRec.top - y;
        for (int x = 0; x < width; ++x)
        {
            int col = startX + x - b->myRec.left;
            if (col < 0 || col >= int(b->myRec.bitmap.width))
                continue;
            double c = b->myCoverage[size_t(row) * b->myRec.bitmap.width + size_t(col)];
            for (int k = 0; k < nc; ++k)
            {
                double &d = ref[size_t(x * nc + k)];
                d = model<T, M>(mode, d, c, opacity, color[size_t(k)], double(mask[size_t(x * 2 + 1)]));
            }
        }
    }
    for (size_t i = 0; i < ref.size(); ++i)
    {
        if (std::is_same<T, float>::value)
            ASSERT_NEAR(double(dst[i]), ref[i], 1e-5) << i;
        else
            ASSERT_EQ(double(dst[i]), ref[i]) << i;
    }
}

template <typename T>
void
allMasks(std::mt19937 &rng)
{
    // Without a mask its type makes no difference, so one type is enough.
    randomCheck<T, uint8_t>(2, rng);
    for (int mode : {0, 1})
    {
        randomCheck<T, uint8_t>(mode, rng);
        randomCheck<T, uint16_t>(mode, rng);
        randomCheck<T, float>(mode, rng);
    }
}

TEST(IMTextRender, AllWorkersMatchPlainModelOnRandomRows)
{
    // One generator runs through all rounds, so each row differs but the whole run repeats: 20
    // rounds of 3 pixel types with 7 checks each, 420 rows.
    std::mt19937 rng(63);
    for (int round = 0; round < 20; ++round)
    {
        allMasks<uint8_t>(rng);
        allMasks<uint16_t>(rng);
        allMasks<float>(rng);
    }
}

} // namespace
