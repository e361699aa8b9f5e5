/*
 * Checks two operations that make an image without any input: a colour ramp along a line, and
 * television colour bars. Expected values come from small plain models here, a projection onto the
 * line for the ramp and a walk over the operation's span tables for the bars. Two run helpers keep
 * the order the operations need: set the parameters, ask for the result description, create the
 * image from it, then execute. They fill the image with a pattern first, so a pixel left unwritten
 * would stand out. Both operations must also give identical bytes on 1, 3 and 8 workers.
 */
#include "IMOpsTestUtil.h"

#include "IM_ColorBars.h"
#include "IM_Gradient.h"
#include "IM_UtilPixel.h"
#include "UT_Color.h"
#include "UT_GradientColor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace imtest;
using namespace imtest::shared;

namespace {

class IMGenerators : public OpsTest
{
};

// The ramp of the gradient tests: red 0 to 1, green 0.2 to 0.6, blue 1 to
// 0, clamped beyond the ends.
const float theStart[3] = {0.0f, 0.2f, 1.0f};
const float theEnd[3] = {1.0f, 0.6f, 0.0f};

// The tests hand the new object straight to setGradient and do not free it themselves.
UT_Gradient *
makeRamp()
{
    return new UT_GradientColor(UT_Color::RGB, UT_Color(UT_Color::RGB, theStart[0], theStart[1], theStart[2]),
                                UT_Color(UT_Color::RGB, theEnd[0], theEnd[1], theEnd[2]));
}

// Only the value is clamped, not the position: green at position 1.5 is 0.2 + 1.5 * 0.4 = 0.8,
// while red at 1.5 is cut to 1.
double
rampValue(double position, int c)
{
    const double v = theStart[c] + position * (theEnd[c] - theStart[c]);
    return std::min(1.0, std::max(0.0, v));
}

// The stored sample of a ramp value at a depth.
double
stored(int depth, double v)
{
    // Integer depths round to nearest: 0.5 gives floor(127.5 + 0.5) = 128 at 8 bits. Float keeps
    // the value.
    return depth == U8 ? std::floor(v * 255 + 0.5) : depth == U16 ? std::floor(v * 65535 + 0.5) : v;
}

ImgPtr
runGradient(const IM_Region &w, int depth, int channels, float x0, float y0, float x1, float y1,
            int channel = 0)
{
    IM_Gradient op;
    // With no input to take a window or format from, the operation has to be told its result
    // description.
    op.setResultDesc(IM_ImgDesc(w, depth, channels));
    op.setGradient(makeRamp());
    op.setLine(x0, y0, x1, y1);
    op.setChannel(channel);
    IM_ImgDesc desc;
    // EXPECT is used because the ASSERT macros return without a value and so need a void function.
    EXPECT_TRUE(op.computeResultDesc({}, desc));
    EXPECT_EQ(op.getNumInputs(), 0);
    ImgPtr result(IM_Img::create(desc, "result"));
    fillPattern(result.get(), 1);
    EXPECT_TRUE(op.execute(result.get(), Inputs{}));
    return result;
}

// ---------------------------------------------------------------------------

// Every pixel against its projection onto the line, computed plainly, for
// horizontal, vertical, degenerate and random lines at each depth.
TEST_F(IMGenerators, GradientProjectsEachPixel)
{
    struct Line { float x0, y0, x1, y1; };
    std::vector<Line> lines = {
        {0, 0, 1, 0},           // default: the whole ramp between columns 0 and 1
        {7, 2, -3, 2},          // horizontal, reversed
        {0, 9, 0.000005f, -1},  // vertical
        {2, 4, 2, 4},           // degenerate: 0 below line 4, 1 from it up
        {2, 4, 2.002f, 4.002f}, // too short: the same
    };
    uint32_t s = 12345;
    auto random = [&s](float lo, float hi) {
        // The fixed seed gives the same lines on each run. Shifting by 8 leaves 24 bits, which a
        // float holds exactly, so the fraction stays below 1.
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(s >> 8) / float(1u << 24);
    };
    for (int i = 0; i < 20; ++i)
        lines.push_back({random(-5, 12), random(-2, 12), random(-5, 12), random(-2, 12)});
    const IM_Region window(9, 7, -2, 3);
    for (int depth : {U8, U16, F32})
        for (const Line &l : lines)
        {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " line " << l.x0 << "," << l.y0 << " "
                                            << l.x1 << "," << l.y1);
            ImgPtr result = runGradient(window, depth, 3, l.x0, l.y0, l.x1, l.y1);
            // The differences are taken in double so that the reference adds next to no rounding
            // error of its own.
            const double dx = double(l.x1) - l.x0, dy = double(l.y1) - l.y0, length = dx * dx + dy * dy;
            // The test is not the same for both directions. A nearly horizontal line is degenerate
            // only if dx is tiny too, while a vertical or slanted one is also degenerate when its
            // squared length is below 0.00001. The line with steps of 0.002 has 0.000008 and falls
            // under this.
            const bool degenerate = std::fabs(dx) < 0.00001 ? std::fabs(dy) < 0.00001 || length < 0.00001
                                                            : std::fabs(dy) >= 0.00001 && length < 0.00001;
            for (int y = window.getY(); y <= window.getTopY(); ++y)
                for (int x = window.getX(); x <= window.getLastX(); ++x)
                {
                    // The degenerate case is decided first, so none of the divisions below meets a
                    // vanishing length. On the reversed horizontal line, column 2 gives (2 - 7) /
                    // -10 = 0.5.
                    double p;
                    if (degenerate)
                        p = y < l.y0 ? 0 : 1;
                    else if (std::fabs(dy) < 0.00001)
                        p = (x - l.x0) / dx;
                    else if (std::fabs(dx) < 0.00001)
                        p = (y - l.y0) / dy;
                    else
                        p = ((x - l.x0) * dx + (y - l.y0) * dy) / length;
                    for (int c = 0; c < 3; ++c)
                    {
                        // Positions are float sums: within 0.0005 of the
                        // projection, one level at integer depths.
                        const double lo = stored(depth, rampValue(p - 0.0005, c));
                        const double hi = stored(depth, rampValue(p + 0.0005, c));
                        const double v = sample(result.get(), x, y, c);
                        // Blue falls along the ramp, so its lo is the larger of the two; min and
                        // max put the bounds in order. Only float needs the extra 1e-6, since
                        // integer bounds are already whole levels.
                        ASSERT_GE(v, std::min(lo, hi) - (depth == F32 ? 1e-6 : 0)) << x << "," << y << "," << c;
                        ASSERT_LE(v, std::max(lo, hi) + (depth == F32 ? 1e-6 : 0)) << x << "," << y << "," << c;
                    }
                }
        }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMGenerators, GradientFitsChannels)
{
    // The line runs from column 0 to 4, so the five columns sit at positions 0, 0.25, 0.5, 0.75
    // and 1.
    const IM_Region window(5, 3, 0, 0);
    // 3 ramp channels into 4: the third repeated; into 2: the first two;
    // into 1: the chosen one, the last for a channel the ramp lacks.
    ImgPtr four = runGradient(window, F32, 4, 0, 0, 4, 0);
    ImgPtr two = runGradient(window, F32, 2, 0, 0, 4, 0);
    ImgPtr green = runGradient(window, F32, 1, 0, 0, 4, 0, 1);
    // The ramp has channels 0 to 2, so asking for 3 falls back to 2.
    ImgPtr missing = runGradient(window, F32, 1, 0, 0, 4, 0, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
        {
            const double p = x / 4.0;
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(sample(four.get(), x, y, c), rampValue(p, std::min(c, 2)), 1e-6);
            for (int c = 0; c < 2; ++c)
                EXPECT_NEAR(sample(two.get(), x, y, c), rampValue(p, c), 1e-6);
            EXPECT_NEAR(sample(green.get(), x, y, 0), rampValue(p, 1), 1e-6);
            EXPECT_NEAR(sample(missing.get(), x, y, 0), rampValue(p, 2), 1e-6);
        }

    // No ramp or no result: false, nothing written.
    IM_Gradient op;
    ImgPtr result = makeImage(3, 2, 0, 0, U8, 3);
    fillPattern(result.get(), 2);
    const std::vector<unsigned char> before = bytesOf(result.get());
    EXPECT_FALSE(op.execute(result.get(), Inputs{}));
    // A missing ramp fails silently, unlike a missing result, which leaves a message.
    EXPECT_EQ(messages(), "");
    op.setGradient(makeRamp());
    EXPECT_FALSE(op.execute(nullptr, Inputs{}));
    EXPECT_EQ(messages(), "Image Result is NULL");
    EXPECT_EQ(bytesOf(result.get()), before);
    // Setting null takes the ramp away again, and the operation fails as it did before one was
    // set.
    op.setGradient(nullptr);
    EXPECT_FALSE(op.execute(result.get(), Inputs{}));

    // Equal bytes on any number of workers, more workers than lines.
    for (const auto &line : {std::vector<float>{1, 2, 9, 2}, {1, 0, 1, 3}, {-1, 2, 6, 5}})
    {
        // The outer loop takes a horizontal, a vertical and a slanted line, the three ways in
        // which positions are worked out. The single-worker run comes first and sets the reference
        // bytes.
        std::vector<unsigned char> first;
        for (int workers : {1, 3, 8})
        {
            restartPool(workers);
            ImgPtr r = runGradient(IM_Region(11, 5, -1, -2), U16, 4, line[0], line[1], line[2], line[3]);
            if (first.empty())
                first = bytesOf(r.get());
            else
                EXPECT_EQ(bytesOf(r.get()), first) << workers << " workers";
        }
    }
    EXPECT_EQ(messages(), "");
}

// ---------------------------------------------------------------------------

// The colour of a table column, walking the spans plainly; columns off the
// table take its first or last span.
const IM_ColorBars::Span &
spanAt(int table, int column)
{
    const std::vector<IM_ColorBars::Span> &spans = IM_ColorBars::getTable(table);
    int start = 0;
    for (const IM_ColorBars::Span &s : spans)
    {
        // The start is 0 for the first span, so a negative column already passes this test there.
        // With widths 3 and 2, column 4 fails 4 < 3 and then passes 4 < 5, giving the second span.
        if (column < start + s.width)
            return s;
        start += s.width;
    }
    // Reached for columns at or beyond the summed widths; the table must not be empty.
    return spans.back();
}

double
barLevel(int depth, float value, float intensity)
{
    // Float is not clamped, so levels below 0 and above 1 survive.
    if (depth == F32)
        return double(value * intensity);
    const float top = depth == U8 ? 255.0f : 65535.0f;
    const float v = value * (intensity * top);
    // Levels are cut, not rounded: 0.998149 * (0.75 * 255) = 190.9 is stored as 190. The intensity
    // is multiplied by the top value first, and since the tests compare exactly, a different order
    // could change the last bit and the level.
    return v < 0 ? 0 : v > top ? top : std::trunc(v);
}

ImgPtr
runBars(int standard, int depth, int channels, float intensity, float sx = 1, float sy = 1,
        const IM_Region *window = nullptr)
{
    IM_ColorBars op;
    op.setStandard(standard);
    op.setBitDepth(depth);
    op.setChannels(channels);
    op.setIntensity(intensity);
    op.setScale(sx, sy);
    IM_ImgDesc desc;
    EXPECT_TRUE(op.computeResultDesc({}, desc));
    // A given window replaces the standard one only after the description is computed, so the bars
    // keep their place and the image shows another part of them.
    if (window)
        desc.setWindow(*window);
    ImgPtr result(IM_Img::create(desc, "bars"));
    fillPattern(result.get(), 3);
    EXPECT_TRUE(op.execute(result.get(), Inputs{}));
    return result;
}

TEST_F(IMGenerators, ColorBarTables)
{
    // The first table has a single span, so that strip has one colour over its whole width.
    const size_t counts[] = {1, 91, 81, 62, 87};
    for (int t = 0; t < 5; ++t)
    {
        const std::vector<IM_ColorBars::Span> &spans = IM_ColorBars::getTable(t);
        EXPECT_EQ(spans.size(), counts[t]) << t;
        int sum = 0;
        for (const IM_ColorBars::Span &s : spans)
        {
            EXPECT_TRUE(s.width >= 1 && (s.width <= 2 || s.width >= 3)) << t;
            sum += s.width;
        }
        // A sum of 720 means that each column of the unscaled picture falls in a span.
        EXPECT_EQ(sum, 720) << t;
    }
    // The two given edges, and plateau colours.
    const float ntsc[6] = {0.006086f, 0.060863f, 0.237365f, 0.505161f, 0.772957f, 0.943373f};
    const float pal[6] = {0.01f, 0.12f, 0.39f, 0.76f, 1.10f, 1.28f};
    // Six neighbouring columns climb each edge, from column 4 in the NTSC table and from column 8
    // in the PAL one.
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_NEAR(spanAt(IM_ColorBars::NTSC_BARS, 4 + k).green, ntsc[k], 0.000001);
        EXPECT_NEAR(spanAt(IM_ColorBars::PAL_BARS, 8 + k).red, pal[k], 0.000001);
    }
    EXPECT_EQ(spanAt(IM_ColorBars::PAL_BARS, 77).width, 2);
    EXPECT_FLOAT_EQ(spanAt(IM_ColorBars::PAL_BARS, 78).blue, 1.32f);
    EXPECT_EQ(spanAt(IM_ColorBars::PAL_BARS, 357).width, 2);
    // Table values may lie below 0, as here, or above 1, as the blue of 1.32 above. They are
    // clipped only when stored at an integer depth.
    EXPECT_FLOAT_EQ(spanAt(IM_ColorBars::NTSC_BOTTOM, 514).red, -0.054776f);
    EXPECT_FLOAT_EQ(spanAt(IM_ColorBars::NTSC_REVERSED, 700).red, 0.998149f);
    // Every edge column lies between (or slightly beyond) its neighbours.
    for (int t = 1; t < 5; ++t)
        for (int x = 1; x < 719; ++x)
        {
            // The 0.3 allows for overshoot beside an edge. The loop stops short of columns 0 and
            // 719 so that both neighbours exist.
            const float a = spanAt(t, x - 1).red, b = spanAt(t, x).red, c = spanAt(t, x + 1).red;
            EXPECT_TRUE((b >= std::min(a, c) - 0.3f && b <= std::max(a, c) + 0.3f)) << t << " " << x;
        }
}

TEST_F(IMGenerators, ColorBarLevels)
{
    ImgPtr bars = runBars(IM_ColorBars::NTSC, U8, 4, 0.75f);
    EXPECT_EQ(bars->getWindow(), IM_Region(720, 486));
    struct Probe { int x, y; double r, g, b; };
    const Probe probes[] = {
        {50, 300, 190, 190, 190}, // bar strip white
        {200, 50, 254, 254, 254}, // bottom strip white
        {50, 50, 0, 15, 60},      // -I
        {300, 50, 33, 0, 92},     // +Q
        {530, 50, 0, 0, 0},       // below black
        {600, 50, 10, 10, 10},    // above black
        {300, 484, 0, 0, 0},      // top strip
    };
    for (const Probe &p : probes)
    {
        EXPECT_EQ(sample(bars.get(), p.x, p.y, 0), p.r) << p.x << "," << p.y;
        EXPECT_EQ(sample(bars.get(), p.x, p.y, 1), p.g) << p.x << "," << p.y;
        EXPECT_EQ(sample(bars.get(), p.x, p.y, 2), p.b) << p.x << "," << p.y;
        // The fourth channel is opaque and not scaled by the intensity, which is 0.75 here.
        EXPECT_EQ(sample(bars.get(), p.x, p.y, 3), 255);
    }
    // The strips: lines 157 and 156 differ, 157 to 482 are one line.
    const size_t row = size_t(bars->getBytesPerRow());
    // Lines are compared as whole rows: a strip change shows as a difference between two
    // neighbouring lines, at 157 here and at 483 and 119 below.
    EXPECT_NE(memcmp(bars->getLineAddr(157), bars->getLineAddr(156), row), 0);
    for (int y = 158; y <= 482; ++y)
        ASSERT_EQ(memcmp(bars->getLineAddr(y), bars->getLineAddr(157), row), 0) << y;
    EXPECT_NE(memcmp(bars->getLineAddr(483), bars->getLineAddr(482), row), 0);
    EXPECT_NE(memcmp(bars->getLineAddr(119), bars->getLineAddr(118), row), 0);

    ImgPtr full = runBars(IM_ColorBars::NTSC, U8, 3, 1.0f);
    // The white bar is just under full level: 0.998149 * 255 = 254.5, which is cut to 254.
    EXPECT_EQ(sample(full.get(), 50, 300, 0), 254);
    // The bottom white exceeds 1, so at full intensity it clips to 255. At 0.75 its blue of
    // 1.332894 gave 254.9, stored as 254 in the probe above.
    EXPECT_EQ(sample(full.get(), 200, 50, 0), 255);
    ImgPtr deep = runBars(IM_ColorBars::NTSC, U16, 3, 0.75f);
    EXPECT_EQ(sample(deep.get(), 50, 300, 1), 49060);
    ImgPtr real = runBars(IM_ColorBars::NTSC, F32, 4, 0.75f);
    // The same spot was 0 at 8 bits; float keeps the level below black, -0.054776 * 0.75 =
    // -0.041082.
    EXPECT_NEAR(sample(real.get(), 530, 50, 0), -0.041082, 0.000001);
    ImgPtr realFull = runBars(IM_ColorBars::NTSC, F32, 4, 1.0f);
    EXPECT_FLOAT_EQ(float(sample(realFull.get(), 200, 50, 2)), 1.332894f);
    EXPECT_EQ(sample(realFull.get(), 200, 50, 3), 1.0);

    // PAL: every line the same.
    ImgPtr pal = runBars(IM_ColorBars::PAL, U16, 4, 0.75f);
    EXPECT_EQ(pal->getWindow(), IM_Region(720, 576));
    for (int y = 0; y < 575; ++y)
        ASSERT_EQ(memcmp(pal->getLineAddr(y), pal->getLineAddr(575), size_t(pal->getBytesPerRow())), 0);

    // Every pixel of both layouts at each depth, windows reaching past
    // the table on both sides, against the tables walked plainly.
    const IM_Region window(740, 486, -9, 0);
    // The window spans columns -9 to 730, so nine columns lie before the table and eleven after
    // it.
    for (int depth : {U8, U16, F32})
        for (int standard : {IM_ColorBars::NTSC, IM_ColorBars::PAL})
        {
            ImgPtr image = runBars(standard, depth, 3, 0.75f, 1, 1, &window);
            for (int y = 0; y < 486; y += 1)
            {
                // The strips are tested from the top down, so the first limit that y reaches
                // decides. PAL uses one table for all lines.
                const int table = standard == IM_ColorBars::PAL ? IM_ColorBars::PAL_BARS
                                  : y >= 483                   ? IM_ColorBars::NTSC_TOP
                                  : y >= 157                   ? IM_ColorBars::NTSC_BARS
                                  : y >= 119                   ? IM_ColorBars::NTSC_REVERSED
                                                               : IM_ColorBars::NTSC_BOTTOM;
                for (int x = -9; x < 731; ++x)
                {
                    const IM_ColorBars::Span &s = spanAt(table, std::max(0, x));
                    // Equality is exact even for float, so barLevel has to multiply in the same
                    // order as the operation.
                    ASSERT_EQ(sample(image.get(), x, y, 0), barLevel(depth, s.red, 0.75f)) << x << "," << y;
                    ASSERT_EQ(sample(image.get(), x, y, 1), barLevel(depth, s.green, 0.75f)) << x << "," << y;
                    ASSERT_EQ(sample(image.get(), x, y, 2), barLevel(depth, s.blue, 0.75f)) << x << "," << y;
                }
            }
        }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMGenerators, ColorBarsScaledAndBadInput)
{
    // Half size: 360 x 243, strips changing at lines 60, 79 and 241, column
    // x from table column 2x + 1.
    ImgPtr half = runBars(IM_ColorBars::NTSC, U8, 4, 0.75f, 0.5f, 0.5f);
    EXPECT_EQ(half->getWindow(), IM_Region(360, 243));
    ImgPtr whole = runBars(IM_ColorBars::NTSC, U8, 4, 0.75f);
    const int lines[][2] = {{242, 484}, {241, 483}, {240, 400}, {79, 200}, {78, 140}, {60, 130}, {59, 50}};
    for (const auto &l : lines)
        for (int x = 0; x < 360; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(sample(half.get(), x, l[0], c), sample(whole.get(), 2 * x + 1, l[1], c))
                    << x << "," << l[0];

    // The backing colour only with one value per channel.
    IM_ColorBars op;
    // Four values for three channels do not match, so the colour is ignored and the description
    // keeps zeros.
    op.setChannels(3);
    op.setBackingColor({0.1f, 0.2f, 0.3f, 0.4f});
    IM_ImgDesc desc;
    ASSERT_TRUE(op.computeResultDesc({}, desc));
    EXPECT_EQ(desc.getBackingColor(), std::vector<float>(3, 0.0f));
    op.setBackingColor({0.1f, 0.2f, 0.3f});
    ASSERT_TRUE(op.computeResultDesc({}, desc));
    EXPECT_EQ(desc.getBackingColor(), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(op.getNumInputs(), 0);

    // Two or five channels are refused, nothing written.
    for (int channels : {2, 5})
    {
        // The operation was left at three channels; it is the result's own channel count that is
        // refused.
        ImgPtr result = makeImage(8, 3, 0, 0, U8, channels);
        fillPattern(result.get(), 4);
        const std::vector<unsigned char> before = bytesOf(result.get());
        EXPECT_FALSE(op.execute(result.get(), Inputs{}));
        EXPECT_EQ(messages(), "Channels is invalid");
        EXPECT_EQ(bytesOf(result.get()), before);
    }
    EXPECT_FALSE(op.execute(nullptr, Inputs{}));
    EXPECT_EQ(messages(), "Image Result is NULL");

    // Equal bytes on any number of workers, more workers than lines, on a
    // window across strip boundaries.
    const IM_Region window(30, 5, 100, 154);
    for (int standard : {IM_ColorBars::NTSC, IM_ColorBars::PAL})
        for (float scale : {1.0f, 1.5f})
        {
            std::vector<unsigned char> first;
            for (int workers : {1, 3, 8})
            {
                restartPool(workers);
                ImgPtr r = runBars(standard, F32, 4, 1.0f, scale, scale, &window);
                if (first.empty())
                    first = bytesOf(r.get());
                else
                    EXPECT_EQ(bytesOf(r.get()), first) << workers << " workers";
            }
        }
    EXPECT_EQ(messages(), "");
}

} // namespace
