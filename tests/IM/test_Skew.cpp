#include "IMOpsTestUtil.h"

#include "IM_Rotate90.h"
#include "IM_SkewAccum.h"
#include "IM_SkewH.h"
#include "IM_SkewLines.h"
#include "IM_SkewV.h"
#include "vonk_plugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace imtest;
using namespace imtest::shared;

namespace {

using OpPtr = std::unique_ptr<IM_Op, OpDeleter>;

const float theBacking[8] = {0.25f, 0.5f, 1.0f, 0.0f, 0.75f, 0.125f, 0.9f, 0.3f};

// A patterned image with a backing colour of its own.
ImgPtr
patterned(int w, int h, int x, int y, int depth, int channels, uint32_t seed)
{
    ImgPtr image = makeImage(w, h, x, y, depth, channels);
    fillPattern(image.get(), seed);
    image->setBackingColor(std::vector<float>(theBacking, theBacking + channels));
    return image;
}

OpPtr
skewH(float skew, int turn = IM_SkewH::NO_TURN, const IM_SkewAccum *record = nullptr)
{
    auto *op = new IM_SkewH;
    op->setSkew(skew);
    op->setTurn(turn);
    op->setAccum(record);
    return OpPtr(op);
}

OpPtr
skewV(float skew, bool copyColumns = false, const IM_SkewAccum *record = nullptr)
{
    auto *op = new IM_SkewV;
    op->setSkew(skew);
    op->setCopyColumns(copyColumns);
    op->setAccum(record);
    return OpPtr(op);
}

// The result over the window the operation describes, prefilled with
// prefill.
ImgPtr
run(IM_Op &op, IM_Img *source, int depth = -1, double prefill = 0.0)
{
    IM_ImgDesc desc;
    EXPECT_TRUE(op.computeResultDesc({*source}, desc));
    if (depth >= 0)
        desc.setBitDepth(depth);
    ImgPtr result(IM_Img::create(desc, "skewed"));
    for (int y = result->getY(); y <= result->getTopY(); ++y)
        for (int x = result->getX(); x <= result->getLastX(); ++x)
            for (int c = 0; c < result->getChannels(); ++c)
                setSample(result.get(), x, y, c, prefill);
    EXPECT_TRUE(op.execute(result.get(), Inputs{source}));
    return result;
}

// The backing colour as a stored sample of the image's depth.
double
backingLevel(const IM_Img &image, int c)
{
    const float v = image.getBackingColor(c);
    switch (image.getBitDepth())
    {
    case U8:
        return IMquantize8(v);
    case U16:
        return IMquantize16(v);
    default:
        return v;
    }
}

// Source pixel (x, y) channel c, or the backing colour (raw when raw is
// set, else as a sample of the source's depth) outside the source.
double
extended(const IM_Img &source, int64_t x, int64_t y, int c, bool raw)
{
    if (x < source.getX() || x > source.getLastX() || y < source.getY() || y > source.getTopY())
        return raw ? source.getBackingColor(c) : backingLevel(source, c);
    return sample(&source, int(x), int(y), c);
}

// The source pixel that turned pixel (u, y) shows, the turns moving whole
// pixels about the origin.
void
turned(int turn, int64_t u, int64_t y, int64_t &sx, int64_t &sy)
{
    switch (turn)
    {
    case IM_SkewH::TURN_90:
        sx = y, sy = -u - 1;
        break;
    case IM_SkewH::TURN_270:
        sx = -y - 1, sy = u;
        break;
    case IM_SkewH::TURN_180:
        sx = -u - 1, sy = -y - 1;
        break;
    default:
        sx = u, sy = y;
        break;
    }
}

// A position's whole part and fraction, the fraction resolved to 1/2^24
// and snapped to whole within 0.00001.
void
split(double u, double &whole, double &fraction)
{
    whole = std::floor(u);
    fraction = std::nearbyint((u - whole) * 16777216.0) / 16777216.0;
    if (fraction < 0.00001)
        fraction = 0.0;
    else if (fraction > 1.0 - 0.00001)
        fraction = 0.0, whole += 1.0;
}

// The value a plain skew gives from two neighbours a (left or upper) and
// b, stored in the depth.
double
blend(double a, double b, double fraction, int depth)
{
    if (fraction == 0.0)
        return a;
    const double v = (1.0 - fraction) * a + fraction * b;
    return depth == F32 ? double(float(v)) : std::floor(v + 0.5);
}

// The expected result pixel of a horizontal skew, plainly: result (X, Y)
// reads the turned source at X - kY.
double
expectH(const IM_Img &source, int turn, float k, int X, int Y, int c)
{
    double whole, fraction;
    split(double(X) - double(k) * Y, whole, fraction);
    int64_t ax, ay, bx, by;
    turned(turn, int64_t(whole), Y, ax, ay);
    turned(turn, int64_t(whole) + 1, Y, bx, by);
    return blend(extended(source, ax, ay, c, false), extended(source, bx, by, c, false), fraction,
                 source.getBitDepth());
}

// The same for the vertical skew: result (x, y) reads source column x at
// y - kx, the upper neighbour first.
double
expectV(const IM_Img &source, float k, int x, int y, int c)
{
    double whole, fraction;
    split(double(k) * x - double(y), whole, fraction);
    return blend(extended(source, x, -int64_t(whole), c, false),
                 extended(source, x, -int64_t(whole) - 1, c, false), fraction,
                 source.getBitDepth());
}

void
expectBits(const IM_Img &result, double expected, int x, int y, int c, const std::string &what)
{
    const double got = sample(&result, x, y, c);
    if (std::isnan(expected))
        ASSERT_TRUE(std::isnan(got)) << what << " at " << x << "," << y << "," << c;
    else if (result.getBitDepth() == F32)
        ASSERT_NEAR(got, expected, 1e-6) << what << " at " << x << "," << y << "," << c;
    else
        ASSERT_EQ(got, expected) << what << " at " << x << "," << y << "," << c;
}

// An image wrapping a copy of another's pixels in memory of exactly the
// window's size, so that a read past it is caught by the address checker.
struct Tight
{
    std::vector<uint8_t> bytes;
    ImgPtr image;
};

Tight
tightCopy(const IM_Img &image)
{
    Tight t;
    t.bytes = bytesOf(&image);
    CPI_Image record;
    image.toPluginImage(&record);
    record.rowPadding = 0;
    record.data = t.bytes.data();
    t.image.reset(IM_Img::create(&record, "tight"));
    t.image->setBackingColor(image.getBackingColor());
    return t;
}

class IMSkew : public OpsTest
{
};

} // namespace

// The line resampler on the worked lines: 8-bit, source 100, 200, 40, a
// result of 8 pixels, backing 0.5 (128).
TEST_F(IMSkew, LineTables)
{
    const uint8_t src[3] = {100, 200, 40};
    const float half = 0.5f;
    struct Case
    {
        float offset;
        uint8_t expected[8];
    } cases[] = {
        {2.25f, {128, 128, 107, 175, 80, 106, 128, 128}},
        {-0.25f, {125, 160, 62, 128, 128, 128, 128, 128}},
        {1.000004f, {128, 100, 200, 40, 128, 128, 128, 128}},
        {9.5f, {128, 128, 128, 128, 128, 128, 128, 128}},
        // Blends round to the nearest level.
        {-0.1f, {110, 184, 49, 128, 128, 128, 128, 128}},
        // A span longer than the line is cut at its end.
        {6.5f, {128, 128, 128, 128, 128, 128, 114, 150}},
    };
    for (const Case &c : cases)
    {
        uint8_t dst[9];
        dst[8] = 7;
        IM_SkewStrideLine<uint8_t>(src, dst, c.offset, 3, 8, 1, 1, 1, &half);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(dst[i], c.expected[i]) << c.offset << " pixel " << i;
        EXPECT_EQ(dst[8], 7) << c.offset;
    }
    // Read backwards with negative strides: the mirrored values.
    uint8_t reversed[3] = {40, 200, 100};
    uint8_t dst[16] = {};
    IM_SkewStrideLine<uint8_t>(reversed + 2, dst + 14, 2.25f, 3, 8, -1, -2, 1, &half);
    const uint8_t expect225[8] = {128, 128, 107, 175, 80, 106, 128, 128};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(dst[14 - 2 * i], expect225[i]) << i;

    // Halves round up; equal neighbours keep their value; 16-bit too.
    const uint8_t pair[2] = {100, 101};
    uint8_t two[2];
    IM_SkewStrideLine<uint8_t>(pair, two, -0.5f, 2, 1, 1, 1, 1, &half);
    EXPECT_EQ(two[0], 101);
    const uint16_t same[2] = {65535, 65535};
    uint16_t words[2];
    const float full = 1.0f;
    IM_SkewStrideLine<uint16_t>(same, words, -0.1f, 2, 2, 1, 1, 1, &full);
    EXPECT_EQ(words[0], 65535);
    EXPECT_EQ(words[1], 65535);
    // One source pixel at 0.5: half of it and half the backing on both
    // sides; the float member unrounded.
    const float one = 0.8f, zero = 0.0f;
    float f[3];
    IM_SkewStrideLine<float>(&one, f, 0.5f, 1, 3, 1, 1, 1, &zero);
    EXPECT_FLOAT_EQ(f[0], 0.4f);
    EXPECT_FLOAT_EQ(f[1], 0.4f);
    EXPECT_EQ(f[2], 0.0f);
    const float floats[3] = {100, 200, 40};
    IM_SkewStrideLine<float>(floats, f, -0.1f, 3, 2, 1, 1, 1, &half);
    EXPECT_NEAR(f[0], 110.0f, 1e-4);
    EXPECT_NEAR(f[1], 184.0f, 1e-4);
}

// The accumulating lines: weight x the source in source units, partial end
// pixels without the backing, uncovered pixels raw backing or untouched.
TEST_F(IMSkew, AccumulatingLines)
{
    const uint8_t src[3] = {100, 200, 40};
    const float backing = 0.5f;
    float dst[7];
    // Offset 2.25 with one pixel: 0.75 and 0.25 of it, the rest backing.
    IM_SkewStrideAccumLine<uint8_t>(src, dst, 2.25f, 1, 6, 1, 1, 1, true, false, 2.0f, &backing);
    const float expected[6] = {0.5f, 0.5f, 150.0f, 50.0f, 0.5f, 0.5f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(dst[i], expected[i]) << i;
    // Offset 3 exactly: weight x the source from pixel 3 on.
    IM_SkewStrideAccumLine<uint8_t>(src, dst, 3.0f, 3, 7, 1, 1, 1, true, false, 1.0f, &backing);
    const float whole[7] = {0.5f, 0.5f, 0.5f, 100.0f, 200.0f, 40.0f, 0.5f};
    for (int i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(dst[i], whole[i]) << i;
    // Offset -0.25: the last pixel carries only its own share.
    IM_SkewStrideAccumLine<uint8_t>(src, dst, -0.25f, 3, 4, 1, 1, 1, false, false, 1.0f, &backing);
    EXPECT_FLOAT_EQ(dst[0], 125.0f);
    EXPECT_FLOAT_EQ(dst[1], 160.0f);
    EXPECT_FLOAT_EQ(dst[2], 30.0f);
    EXPECT_FLOAT_EQ(dst[3], 100.0f); // untouched without fillBacking
    // Two passes of weight 0.5, stored then added, give the plain
    // interpolation in source units; a line that misses the source keeps
    // its values without fillBacking.
    const uint16_t words[2] = {1000, 3000};
    float sum[3] = {-1, -1, -1};
    IM_SkewStrideAccumLine<uint16_t>(words, sum, -0.5f, 2, 2, 1, 1, 1, false, false, 0.5f, &backing);
    IM_SkewStrideAccumLine<uint16_t>(words, sum, -0.5f, 2, 2, 1, 1, 1, false, true, 0.5f, &backing);
    EXPECT_FLOAT_EQ(sum[0], 2000.0f);
    EXPECT_FLOAT_EQ(sum[1], 1500.0f);
    EXPECT_EQ(sum[2], -1.0f);
    IM_SkewStrideAccumLine<uint16_t>(words, sum, 5.0f, 2, 3, 1, 1, 1, false, true, 0.5f, &backing);
    EXPECT_FLOAT_EQ(sum[0], 2000.0f);
}

// Windows of the described results and of the needed inputs.
TEST_F(IMSkew, WindowsAndInputRegions)
{
    struct Case
    {
        bool vertical;
        int turn;
        float skew;
        IM_Region source, result, needed;
    } cases[] = {
        {false, IM_SkewH::NO_TURN, 0.0f, {4, 2}, {4, 2}, {4, 2}},
        {false, IM_SkewH::NO_TURN, 1.0f, {4, 2}, {6, 2}, {8, 2, -2, 0}},
        {false, IM_SkewH::TURN_90, 0.0f, {4, 2}, {2, 4, -2, 0}, {4, 2}},
        {false, IM_SkewH::TURN_90, 1.0f, {4, 2}, {6, 4, -2, 0}, {4, 10, 0, -4}},
        {false, IM_SkewH::TURN_270, 0.0f, {4, 2}, {2, 4, 0, -4}, {4, 2}},
        {false, IM_SkewH::TURN_180, 0.0f, {720, 486}, {720, 486, -720, -486}, {720, 486}},
        {false, IM_SkewH::TURN_180, 0.0f, {4, 2}, {4, 2, -4, -2}, {4, 2}},
        {false, 4, 0.0f, {4, 2, 1, 1}, {4, 2, 1, 1}, {4, 2, 1, 1}},
        {true, 0, 1.0f, {4, 2}, {4, 6}, {4, 10, 0, -4}},
        {true, 0, 0.0f, {3, 7, -5, 5000}, {3, 7, -5, 5000}, {3, 7, -5, 5000}},
    };
    for (const Case &c : cases)
    {
        OpPtr op = c.vertical ? skewV(c.skew) : skewH(c.skew, c.turn);
        IM_ImgDesc in(c.source, U8, 1), out;
        ASSERT_TRUE(op->computeResultDesc({in}, out));
        EXPECT_EQ(out.getWindow(), c.result) << (&c - cases);
        std::vector<IM_Region> needed;
        ASSERT_TRUE(op->computeInputDescs(c.result, needed));
        ASSERT_EQ(needed.size(), 1u);
        EXPECT_EQ(needed[0], c.needed) << (&c - cases);
    }
}

// Skew 0 moves whole pixels: every turn, depth and channel count, at
// negative coordinates and far from the origin, equals a plain loop
// bit for bit; TURN_90 equals the quarter-turn rotation about -1/2.
TEST_F(IMSkew, TurnsCopyWholePixels)
{
    const IM_Region windows[] = {{7, 5, -3, -4}, {6, 4, 5000, 3}};
    for (int depth : {U8, U16, F32})
        for (int channels : {1, 3, 4, 5})
            for (const IM_Region &w : windows)
            {
                ImgPtr source = patterned(w.getWidth(), w.getHeight(), w.getX(), w.getY(), depth,
                                          channels, uint32_t(depth * 10 + channels));
                if (depth == F32)
                    setSample(source.get(), w.getX(), w.getY(), 0,
                              std::numeric_limits<float>::quiet_NaN());
                for (int turn = 0; turn < 4; ++turn)
                {
                    OpPtr op = skewH(0.0f, turn);
                    // One pixel of margin around the described window.
                    IM_ImgDesc desc;
                    ASSERT_TRUE(op->computeResultDesc({*source}, desc));
                    IM_Region r = desc.getWindow();
                    r.expand(1, 1);
                    desc.setWindow(r);
                    ImgPtr result(IM_Img::create(desc, "turned"));
                    ASSERT_TRUE(op->execute(result.get(), Inputs{source.get()}));
                    const std::string what = "depth " + std::to_string(depth) + " channels " +
                                             std::to_string(channels) + " turn " +
                                             std::to_string(turn) + " at " +
                                             std::to_string(w.getX());
                    for (int y = r.getY(); y <= r.getTopY(); ++y)
                        for (int x = r.getX(); x <= r.getLastX(); ++x)
                            for (int c = 0; c < channels; ++c)
                            {
                                int64_t sx, sy;
                                turned(turn, x, y, sx, sy);
                                const double want = extended(*source, sx, sy, c, false);
                                expectBits(*result, want, x, y, c, what);
                            }
                    if (turn == IM_SkewH::TURN_90)
                    {
                        IM_Rotate90 *rotate = new IM_Rotate90;
                        OpPtr hold(rotate);
                        rotate->setAxis(-1);
                        ImgPtr plain = run(*rotate, source.get());
                        ImgPtr cut(result->getSubImage(plain->getWindow()));
                        EXPECT_EQ(bytesOf(cut.get()), bytesOf(plain.get())) << what;
                    }
                }
            }
    EXPECT_EQ(messages(), "");
}

// Fractional skews through every driver against the plain reference:
// integers exact, floats within 1e-6. The source is wrapped tightly so
// that a read outside it is caught.
TEST_F(IMSkew, FractionalSkewsMatchReference)
{
    for (int depth : {U8, U16, F32})
        for (int channels : {1, 3, 4, 5})
        {
            ImgPtr pattern = patterned(9, 6, -4, 3, depth, channels, uint32_t(channels * 7 + depth));
            Tight source = tightCopy(*pattern);
            ASSERT_TRUE(source.image);
            for (float k : {0.3f, -0.3f, 1.0f, 2.5f, -2.5f})
            {
                for (int turn = 0; turn < 4; ++turn)
                {
                    OpPtr op = skewH(k, turn);
                    ImgPtr result = run(*op, source.image.get());
                    const std::string what = "H depth " + std::to_string(depth) + " channels " +
                                             std::to_string(channels) + " turn " +
                                             std::to_string(turn) + " k " + std::to_string(k);
                    for (int y = result->getY(); y <= result->getTopY(); ++y)
                        for (int x = result->getX(); x <= result->getLastX(); ++x)
                            for (int c = 0; c < channels; ++c)
                                expectBits(*result, expectH(*pattern, turn, k, x, y, c), x, y, c,
                                           what);
                }
                OpPtr op = skewV(k);
                ImgPtr result = run(*op, source.image.get());
                const std::string what = "V depth " + std::to_string(depth) + " channels " +
                                         std::to_string(channels) + " k " + std::to_string(k);
                for (int y = result->getY(); y <= result->getTopY(); ++y)
                    for (int x = result->getX(); x <= result->getLastX(); ++x)
                        for (int c = 0; c < channels; ++c)
                            expectBits(*result, expectV(*pattern, k, x, y, c), x, y, c, what);
            }
        }
    EXPECT_EQ(messages(), "");
}

// The accumulating drivers at fractional skews: weight x the blend of the
// source's own pixels (the outside adding nothing), the raw backing where
// neither neighbour is inside, stored over a float result of any source
// depth.
TEST_F(IMSkew, AccumulatingDriversMatchReference)
{
    IM_SkewAccum record;
    record.fillBacking = true;
    record.accumulate = false;
    record.weight = 0.5f;
    auto inside = [](const IM_Img &image, int64_t x, int64_t y) {
        return x >= image.getX() && x <= image.getLastX() && y >= image.getY() &&
               y <= image.getTopY();
    };
    for (int depth : {U8, U16, F32})
    {
        ImgPtr source = patterned(7, 5, -2, 1, depth, 3, uint32_t(depth + 40));
        for (float k : {0.3f, -1.0f, 2.5f})
            for (int pass = 0; pass < 5; ++pass)
            {
                const bool vertical = pass == 4;
                OpPtr op = vertical ? skewV(k, false, &record) : skewH(k, pass, &record);
                ImgPtr result = run(*op, source.get(), F32, -7.0);
                for (int y = result->getY(); y <= result->getTopY(); ++y)
                    for (int x = result->getX(); x <= result->getLastX(); ++x)
                    {
                        double whole, fraction;
                        int64_t ax, ay, bx, by;
                        if (vertical)
                        {
                            split(double(k) * x - double(y), whole, fraction);
                            ax = bx = x;
                            ay = -int64_t(whole);
                            by = ay - 1;
                        }
                        else
                        {
                            split(double(x) - double(k) * y, whole, fraction);
                            turned(pass, int64_t(whole), y, ax, ay);
                            turned(pass, int64_t(whole) + 1, y, bx, by);
                        }
                        const bool inA = inside(*source, ax, ay);
                        const bool inB = fraction > 0.0 && inside(*source, bx, by);
                        for (int c = 0; c < 3; ++c)
                        {
                            double want = source->getBackingColor(c);
                            if (inA || inB)
                                want = 0.5 * (1.0 - fraction) * (inA ? sample(source.get(), int(ax), int(ay), c) : 0.0) +
                                       0.5 * fraction * (inB ? sample(source.get(), int(bx), int(by), c) : 0.0);
                            const double got = sample(result.get(), x, y, c);
                            ASSERT_NEAR(got, want, 1e-6 * std::max(1.0, std::fabs(want)))
                                << "depth " << depth << " k " << k << " pass " << pass << " at "
                                << x << "," << y << "," << c;
                        }
                    }
            }
    }
    EXPECT_EQ(messages(), "");
}

// The vertical skew's worked cases: skew 1 on a 4 x 4 source moves column
// 3 up by 3 whole rows; column 0 stays.
TEST_F(IMSkew, VerticalColumns)
{
    ImgPtr source = patterned(4, 4, 0, 0, U8, 1, 3);
    OpPtr op = skewV(1.0f);
    ImgPtr result = makeImage(4, 7, 0, 0, U8, 1);
    ASSERT_TRUE(op->execute(result.get(), Inputs{source.get()}));
    for (int y = 0; y < 7; ++y)
    {
        EXPECT_EQ(sample(result.get(), 3, y, 0), y >= 3 ? sample(source.get(), 3, y - 3, 0) : 64.0)
            << y;
        EXPECT_EQ(sample(result.get(), 0, y, 0), y <= 3 ? sample(source.get(), 0, y, 0) : 64.0)
            << y;
    }
}

// In place (both images inside one memory block, as the filtered transform
// runs them) and with copy-columns the results equal separate images.
TEST_F(IMSkew, InPlaceEqualsSeparate)
{
    for (int depth : {U8, F32})
    {
        ImgPtr source = patterned(8, 6, 1, 2, depth, 3, 11);
        struct Pass
        {
            OpPtr op;
            const char *name;
        };
        std::vector<Pass> passes;
        passes.push_back({skewV(0.7f), "V"});
        passes.push_back({skewV(-0.4f, true), "V copy"});
        passes.push_back({skewH(0.6f), "H"});
        for (int turn = 1; turn < 4; ++turn)
            passes.push_back({skewH(-0.35f, turn), "H turned"});
        for (Pass &p : passes)
        {
            ImgPtr separate = run(*p.op, source.get());
            IM_ImgDesc both(*source);
            IM_Region window = source->getWindow();
            window.unionWith(separate->getWindow());
            both.setWindow(window);
            ImgPtr shared(IM_Img::create(both, "shared"));
            ImgPtr in(shared->getSubImage(source->getWindow()));
            ImgPtr out(shared->getSubImage(separate->getWindow()));
            for (int y = source->getY(); y <= source->getTopY(); ++y)
                memcpy(in->getLineAddr(y), source->getLineAddr(y), size_t(source->getBytesPerRow()));
            ASSERT_TRUE(p.op->execute(out.get(), Inputs{in.get()})) << p.name;
            EXPECT_EQ(bytesOf(out.get()), bytesOf(separate.get())) << p.name << " depth " << depth;
        }
    }
    EXPECT_EQ(messages(), "");
}

// Equal bytes on 1, 3 and 8 workers, split by rows and by columns.
TEST_F(IMSkew, WorkersGiveEqualBytes)
{
    ImgPtr source = patterned(37, 23, -5, 2, U16, 4, 9);
    std::vector<std::vector<unsigned char>> first;
    for (int workers : {1, 3, 8})
    {
        restartPool(workers);
        std::vector<std::vector<unsigned char>> results;
        for (int turn = 0; turn < 4; ++turn)
        {
            OpPtr op = skewH(0.45f, turn);
            results.push_back(bytesOf(run(*op, source.get()).get()));
        }
        OpPtr v = skewV(-0.8f);
        results.push_back(bytesOf(run(*v, source.get()).get()));
        if (first.empty())
            first = results;
        else
            EXPECT_EQ(results, first) << workers;
    }
}

// An accumulation record writes weight x source into a float result from
// any source depth; it needs a float result.
TEST_F(IMSkew, RecordsNeedFloatResults)
{
    ImgPtr source = patterned(5, 4, 0, 0, U8, 2, 5);
    IM_SkewAccum record;
    record.fillBacking = false;
    record.accumulate = true;
    record.weight = 0.5f;
    for (int turn = 0; turn < 4; ++turn)
    {
        OpPtr op = skewH(0.0f, turn, &record);
        ImgPtr twice = run(*op, source.get(), F32, 1.0);
        ASSERT_TRUE(op->execute(twice.get(), Inputs{source.get()}));
        for (int y = twice->getY(); y <= twice->getTopY(); ++y)
            for (int x = twice->getX(); x <= twice->getLastX(); ++x)
            {
                int64_t sx, sy;
                turned(turn, x, y, sx, sy);
                const bool inside = sx >= 0 && sx < 5 && sy >= 0 && sy < 4;
                const double want = inside ? 1.0 + sample(source.get(), int(sx), int(sy), 1) : 1.0;
                ASSERT_FLOAT_EQ(float(sample(twice.get(), x, y, 1)), float(want)) << turn;
            }
    }
    OpPtr v = skewV(1.0f, false, &record);
    record.fillBacking = true;
    record.accumulate = false;
    ImgPtr filled = run(*v, source.get(), F32, 7.0);
    EXPECT_FLOAT_EQ(float(sample(filled.get(), 4, 0, 1)), 0.5f); // raw backing
    EXPECT_FLOAT_EQ(float(sample(filled.get(), 4, 4, 1)), 0.5f * float(sample(source.get(), 4, 0, 1)));

    ImgPtr bytes = makeImage(5, 4, 0, 0, U8, 2);
    std::vector<unsigned char> before = bytesOf(bytes.get());
    for (IM_Op *op : {static_cast<IM_Op *>(skewH(0, 0, &record).release()),
                      static_cast<IM_Op *>(skewV(0, false, &record).release())})
    {
        OpPtr hold(op);
        EXPECT_FALSE(op->execute(bytes.get(), Inputs{source.get()}));
        EXPECT_EQ(messages(), "Image Result needs to be Float");
    }
    EXPECT_EQ(bytesOf(bytes.get()), before);
}

// Refusals leave the result untouched; the abort flag fails every driver.
TEST_F(IMSkew, RefusalsAndAbort)
{
    ImgPtr source = patterned(5, 4, 0, 0, U8, 3, 2);
    ImgPtr words = makeImage(5, 4, 0, 0, U16, 3);
    ImgPtr four = makeImage(5, 4, 0, 0, U8, 4);
    ImgPtr result = makeImage(5, 4, 0, 0, U8, 3);
    fillPattern(result.get(), 77);
    const std::vector<unsigned char> before = bytesOf(result.get());
    std::vector<OpPtr> ops;
    for (int turn = 0; turn < 4; ++turn)
        ops.push_back(skewH(0.25f, turn));
    ops.push_back(skewV(0.25f));
    for (OpPtr &op : ops)
    {
        EXPECT_FALSE(op->execute(words.get(), Inputs{source.get()}));
        EXPECT_EQ(messages(), "Images Result and Source don't have the same bit depth");
        EXPECT_FALSE(op->execute(four.get(), Inputs{source.get()}));
        EXPECT_EQ(messages(), "Images Result and Source don't have the same number of channels");
        EXPECT_FALSE(op->execute(result.get(), Inputs{}));
        EXPECT_EQ(messages(), "Image Source is NULL");
        EXPECT_FALSE(op->execute(nullptr, Inputs{source.get()}));
        EXPECT_EQ(messages(), "Image Result is NULL");
        IM_Op::setAbort();
        EXPECT_FALSE(op->execute(result.get(), Inputs{source.get()}));
        IM_Op::clearAbort();
        messages();
    }
    OpPtr bad = skewH(0.0f, 4);
    EXPECT_FALSE(bad->execute(result.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Turn is invalid");
    // A skew that is no number has no windows and runs nothing.
    std::vector<OpPtr> nans;
    nans.push_back(skewH(NAN, 1));
    nans.push_back(skewV(NAN));
    for (OpPtr &nan : nans)
    {
        IM_ImgDesc desc;
        std::vector<IM_Region> needed;
        EXPECT_FALSE(nan->computeResultDesc({*source}, desc));
        EXPECT_FALSE(nan->computeInputDescs(result->getWindow(), needed));
        EXPECT_FALSE(nan->execute(result.get(), Inputs{source.get()}));
        EXPECT_EQ(messages(), "Skew is invalid");
    }
    EXPECT_EQ(bytesOf(result.get()), before);
}

// The quarter-turn rotation.
TEST_F(IMSkew, Rotate90)
{
    // A full frame with the axis at its height minus one turns onto the
    // origin; every pixel size equals a plain loop.
    for (int depth : {U8, U16, F32})
        for (int channels : {1, 2, 3, 4, 5, 6})
        {
            ImgPtr source = patterned(7, 3, 0, 0, depth, channels, uint32_t(depth + channels * 3));
            IM_Rotate90 *rotate = new IM_Rotate90;
            OpPtr hold(rotate);
            rotate->setCenter(1, false);
            EXPECT_EQ(rotate->getAxis(), 2);
            EXPECT_EQ(rotate->mirror(5), -3);
            ImgPtr result = run(*rotate, source.get());
            ASSERT_EQ(result->getWindow(), IM_Region(3, 7));
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 3; ++x)
                    for (int c = 0; c < channels; ++c)
                        ASSERT_EQ(sample(result.get(), x, y, c), sample(source.get(), y, 2 - x, c))
                            << depth << " " << channels;
        }
    // Four turns about one centre give the square back, NaN bit for bit; a
    // larger source gives the same pixels and is left unchanged.
    ImgPtr square = patterned(5, 5, 2, -1, F32, 4, 8);
    setSample(square.get(), 3, 0, 2, std::numeric_limits<float>::quiet_NaN());
    setSample(square.get(), 4, 1, 1, -2.5);
    IM_Rotate90 *rotate = new IM_Rotate90;
    OpPtr hold(rotate);
    rotate->setCenter(2, true);
    ImgPtr a = run(*rotate, square.get());
    ImgPtr b = run(*rotate, a.get());
    ImgPtr c = run(*rotate, b.get());
    ImgPtr d = run(*rotate, c.get());
    EXPECT_EQ(d->getWindow(), square->getWindow());
    EXPECT_EQ(bytesOf(d.get()), bytesOf(square.get()));
    ImgPtr larger = patterned(9, 8, 0, -3, F32, 4, 8);
    for (int y = -1; y <= 3; ++y)
        for (int x = 2; x <= 6; ++x)
            memcpy(larger->getPixelAddr(x, y), square->getPixelAddr(x, y), 16);
    const std::vector<unsigned char> largerBytes = bytesOf(larger.get());
    ImgPtr fromLarger = makeImage(5, 5, a->getX(), a->getY(), F32, 4);
    ASSERT_TRUE(rotate->execute(fromLarger.get(), Inputs{larger.get()}));
    EXPECT_EQ(bytesOf(fromLarger.get()), bytesOf(a.get()));
    EXPECT_EQ(bytesOf(larger.get()), largerBytes);

    // Refusals, nothing written.
    ImgPtr out = makeImage(5, 5, a->getX(), a->getY(), F32, 4);
    fillPattern(out.get(), 3);
    const std::vector<unsigned char> before = bytesOf(out.get());
    ImgPtr small = patterned(4, 5, 2, -1, F32, 4, 1);
    EXPECT_FALSE(rotate->execute(out.get(), Inputs{small.get()}));
    EXPECT_EQ(messages(), "Image Result is not inside of image Source");
    ImgPtr empty = makeImage(0, 0, 0, 0, F32, 4);
    EXPECT_FALSE(rotate->execute(empty.get(), Inputs{square.get()}));
    EXPECT_EQ(messages(), "Image Result is not inside of image Source");
    ImgPtr words = makeImage(5, 5, 2, -1, U16, 4);
    EXPECT_FALSE(rotate->execute(out.get(), Inputs{words.get()}));
    EXPECT_EQ(messages(), "Images Result and Source don't have the same bit depth");
    ImgPtr three = makeImage(5, 5, 2, -1, F32, 3);
    EXPECT_FALSE(rotate->execute(out.get(), Inputs{three.get()}));
    EXPECT_EQ(messages(), "Images Result and Source don't have the same number of channels");
    EXPECT_FALSE(rotate->execute(out.get(), Inputs{}));
    EXPECT_EQ(messages(), "Image Source is NULL");
    EXPECT_EQ(bytesOf(out.get()), before);
    IM_ImgDesc desc;
    EXPECT_FALSE(rotate->computeResultDesc({}, desc));
    EXPECT_FALSE(rotate->computeResultDesc({*square, *square}, desc));

    // In place over one block gives the same as separate images.
    IM_ImgDesc both(*square);
    IM_Region window = square->getWindow();
    window.unionWith(a->getWindow());
    both.setWindow(window);
    ImgPtr block(IM_Img::create(both, "block"));
    ImgPtr in(block->getSubImage(square->getWindow()));
    for (int y = square->getY(); y <= square->getTopY(); ++y)
        memcpy(in->getLineAddr(y), square->getLineAddr(y), size_t(square->getBytesPerRow()));
    ImgPtr inPlace(block->getSubImage(a->getWindow()));
    ASSERT_TRUE(rotate->execute(inPlace.get(), Inputs{in.get()}));
    EXPECT_EQ(bytesOf(inPlace.get()), bytesOf(a.get()));

    // Equal bytes on 1, 3 and 8 workers.
    ImgPtr big = patterned(31, 17, -4, 6, U8, 3, 4);
    std::vector<unsigned char> once;
    for (int workers : {1, 3, 8})
    {
        restartPool(workers);
        std::vector<unsigned char> bytes = bytesOf(run(*rotate, big.get()).get());
        if (once.empty())
            once = bytes;
        EXPECT_EQ(bytes, once) << workers;
    }
}
