// The bump map: slopes of a height channel from samples on an ellipse.

#include "IMOpsTestUtil.h"

#include "IM_BumpMap.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace imtest;
using namespace imtest::shared;

namespace {

using BumpPtr = std::unique_ptr<IM_BumpMap, OpDeleter>;

// Builds an operator with each setting given explicitly, so a test that uses it does not depend on
// the constructor's defaults; tests of the defaults create IM_BumpMap directly instead.
BumpPtr
makeBump(int channel, float rx, float ry, int samples, bool interpolate)
{
    BumpPtr op(new IM_BumpMap);
    op->setChannel(channel);
    op->setRadius(rx, ry);
    op->setSamples(samples);
    op->setInterpolate(interpolate);
    return op;
}

ImgPtr
makeResult(IM_Op &op, const IM_Img *src)
{
    // The operator decides the window, depth and channel count of the result from the source's
    // description alone, so a test that goes through here also exercises computeResultDesc.
    IM_ImgDesc desc;
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so compile
    // only in functions returning void.
    EXPECT_TRUE(op.computeResultDesc({IM_ImgDesc(*src)}, desc));
    ImgPtr result(IM_Img::create(desc, "result"));
    // The result starts out holding a pattern, so a pixel that execute leaves unwritten shows up
    // as a wrong value in the comparisons.
    fillPattern(result.get(), 77);
    return result;
}

// Reads a sample on the scale the slopes are expressed in: 8-bit values are divided by 255 and
// 16-bit ones by 65535, while float values pass unchanged. An 8-bit level of 51 gives 0.2.
double
unit(const IM_Img *img, int x, int y, int c)
{
    double s = sample(img, x, y, c);
    int d = img->getBitDepth();
    return d == U8 ? s / 255.0 : d == U16 ? s / 65535.0 : s;
}

// The slopes of one pixel, computed plainly: the same offsets, positions
// and weights, sums in long double.
struct Model
{
    // Borrowed: the image must outlive the model, which reads it again for each pixel asked for.
    const IM_Img *src;
    int channel;
    float rx, ry;
    int samples;
    bool interpolate;

    void slopes(int x, int y, double &outX, double &outY) const
    {
        struct O
        {
            float dx, dy;
        };
        std::vector<O> offs;
        // The angle is accumulated in float instead of being computed as k times the step, so
        // rounding builds up from sample to sample. Changing this shifts the offsets slightly,
        // which matters most at high counts such as 700.
        float a = float(2.0 * M_PI / samples), angle = 0;
        for (int k = 0; k < samples; ++k, angle += a)
            offs.push_back({float(std::cos(double(angle))) * rx, float(std::sin(double(angle))) * ry});
        // Sorting by dy and then dx fixes the order of the additions below. The float sums sx and
        // sy depend on that order in their last bits.
        std::sort(offs.begin(), offs.end(),
                  [](const O &p, const O &q) { return p.dy < q.dy || (p.dy == q.dy && p.dx < q.dx); });
        // Only the positive offsets are summed, which gives one half of the ellipse as the
        // divisor. Four samples at radius 1 have x offsets of 1, about 0, -1 and about 0, so sx is
        // about 1.
        float sx = 0, sy = 0;
        for (const O &o : offs)
        {
            sx += o.dx > 0 ? o.dx : 0;
            sy += o.dy > 0 ? o.dy : 0;
        }
        const IM_Region &w = src->getWindow();
        long double ax = 0, ay = 0;
        for (const O &o : offs)
        {
            // The half moves the position to the pixel's centre. With x at 5 and dx at 1, px is
            // 6.5: the plain reading takes column 6, and interpolation weighs columns 6 and 7 by
            // one half each.
            float px = float(x) + o.dx + 0.5f, py = float(y) + o.dy + 0.5f;
            float h;
            auto clampTo = [](float v, float lo, float hi) { return std::min(std::max(v, lo), hi); };
            // An axis only one pixel long has no neighbour to blend with, so interpolation is
            // switched off for that axis alone. Otherwise the upper limit below would fall under
            // the lower one.
            bool lx = interpolate && w.getWidth() > 1, ly = interpolate && w.getHeight() > 1;
            // Positions beyond the border are pulled back to it. When interpolating, the upper
            // limit is one lower so that column i + 1 still exists: a window of 17 columns
            // starting at -4 ends at 12, px stops at 11 and i1 is at most 12.
            px = clampTo(px, float(w.getX()), float(w.getLastX() - (lx ? 1 : 0)));
            py = clampTo(py, float(w.getY()), float(w.getTopY() - (ly ? 1 : 0)));
            // floor, not a plain cast, because windows may start at negative coordinates: -3.5
            // belongs to pixel -4, while a cast would give -3.
            int i = int(std::floor(px)), j = int(std::floor(py));
            float u = lx ? px - float(i) : 0, v = ly ? py - float(j) : 0;
            int i1 = lx ? i + 1 : i, j1 = ly ? j + 1 : j;
            if (interpolate)
                h = (1 - v) * ((1 - u) * float(unit(src, i, j, channel)) + u * float(unit(src, i1, j, channel))) +
                    v * ((1 - u) * float(unit(src, i, j1, channel)) + u * float(unit(src, i1, j1, channel)));
            else
                h = float(unit(src, i, j, channel));
            ax += (long double)o.dx * h;
            ay += (long double)o.dy * h;
        }
        // The sum is scaled by a float reciprocal and rounded to float, the depth of the result.
        // The test on sx covers no samples and a zero radius, where the reciprocal would be
        // infinite.
        outX = sx > 0 ? double(float(ax * (1.0f / sx))) : 0.0;
        outY = sy > 0 ? double(float(ay * (1.0f / sy))) : 0.0;
    }
};

} // namespace

class IMBumpMap : public OpsTest
{
};

// Defaults on an 8-bit ramp rising by one level a pixel along x: 2/255
// along x and 0 along y away from the borders, 0 at the left border of a
// constant image.
TEST_F(IMBumpMap, DocumentedValues)
{
    ImgPtr ramp = makeImage(12, 5, 0, 0, U8, 1);
    // The levels run from 10 to 21, set in the image's own 8-bit units, so neighbouring columns
    // differ by 1/255 once scaled.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 12; ++x)
            setSample(ramp.get(), x, y, 0, 10 + x);
    BumpPtr op(new IM_BumpMap);
    ImgPtr result = makeResult(*op, ramp.get());
    ASSERT_EQ(result->getBitDepth(), F32);
    ASSERT_EQ(result->getChannels(), 2);
    ASSERT_TRUE(op->execute(result.get(), {ramp.get()}));
    // Columns 0 and 11 are left out because one of their samples is clamped back onto the border.
    // At column 0 the difference is 11 - 10, or 1/255, while inside it spans two columns and gives
    // 2/255.
    for (int x = 1; x < 11; ++x)
    {
        EXPECT_NEAR(sample(result.get(), x, 2, 0), 2.0 / 255.0, 1e-6) << x;
        EXPECT_NEAR(sample(result.get(), x, 2, 1), 0.0, 1e-6) << x;
    }
    ImgPtr flat = makeImage(6, 4, 0, 0, F32, 2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            setSample(flat.get(), x, y, 1, 0.7);
    // Offsets around the whole ellipse cancel out, so a constant height gives 0 even at the
    // corners checked here, where positions are clamped.
    for (bool interpolate : {false, true})
    {
        BumpPtr op2 = makeBump(1, 2.5f, 1.5f, 7, interpolate);
        ImgPtr out = makeResult(*op2, flat.get());
        ASSERT_TRUE(op2->execute(out.get(), {flat.get()}));
        EXPECT_NEAR(sample(out.get(), 0, 0, 0), 0.0, 1e-6);
        EXPECT_NEAR(sample(out.get(), 0, 3, 1), 0.0, 1e-6);
    }

    std::vector<IM_Region> needed;
    BumpPtr wide = makeBump(0, 2, 1, 4, false);
    ASSERT_TRUE(wide->computeInputDescs(IM_Region(10, 10, 5, 5), needed));
    ASSERT_EQ(needed.size(), 1u);
    // The input grows by the radius on both sides: 10 + 2 * 2 = 14 wide from 5 - 2 = 3, and 10 + 2
    // * 1 = 12 high from 5 - 1 = 4.
    EXPECT_EQ(needed[0], IM_Region(14, 12, 3, 4));
}

// Every depth, reading and sample count on random heights against the
// plain model, also on sources one pixel wide or high.
TEST_F(IMBumpMap, MatchesModel)
{
    struct Setting
    {
        float rx, ry;
        int samples;
    };
    // Odd and even counts, fractional radii and a radius below half a pixel, where the x offsets
    // of 0.3 never leave the pixel without interpolation.
    const Setting settings[] = {{1, 1, 4}, {1.5f, 2.25f, 3}, {3, 0.5f, 16}, {0.3f, 1, 7}};
    const IM_Region sources[] = {IM_Region(17, 11, -4, 2), IM_Region(1, 9, 3, 0), IM_Region(8, 1, 0, 5)};
    uint32_t seed = 1;
    for (int depth : {U8, U16, F32})
        for (const IM_Region &r : sources)
            for (const Setting &s : settings)
                for (bool interpolate : {false, true})
                {
                    SCOPED_TRACE(testing::Message() << "depth " << depth << " window " << r.getWidth()
                                                    << "x" << r.getHeight() << " samples " << s.samples
                                                    << " interpolate " << interpolate);
                    ImgPtr src(IM_Img::create(IM_ImgDesc(r, depth, 3), "src"));
                    // A new seed for each combination, so no two of them are given the same seed.
                    fillPattern(src.get(), seed++);
                    BumpPtr op = makeBump(2, s.rx, s.ry, s.samples, interpolate);
                    ImgPtr result = makeResult(*op, src.get());
                    ASSERT_TRUE(op->execute(result.get(), {src.get()}));
                    Model m{src.get(), 2, s.rx, s.ry, s.samples, interpolate};
                    int bad = 0;
                    for (int y = r.getY(); y <= r.getTopY(); ++y)
                        for (int x = r.getX(); x <= r.getLastX(); ++x)
                        {
                            double wx, wy;
                            m.slopes(x, y, wx, wy);
                            double gx = sample(result.get(), x, y, 0), gy = sample(result.get(), x, y, 1);
                            // The tolerance is absolute near 0 and grows with the expected value.
                            // The counter comes last in the condition, so it advances only on a
                            // mismatch, and at most five are printed per image.
                            if ((std::fabs(gx - wx) > 1e-6 * (1 + std::fabs(wx)) ||
                                 std::fabs(gy - wy) > 1e-6 * (1 + std::fabs(wy))) &&
                                bad++ < 5)
                                ADD_FAILURE() << x << "," << y << ": " << gx << "," << gy << " want "
                                              << wx << "," << wy;
                        }
                }
}

// Many samples on a wide image: the band is worked in strips of columns,
// with the same values.
TEST_F(IMBumpMap, ManySamplesOnAWideImage)
{
    ImgPtr src(IM_Img::create(IM_ImgDesc(IM_Region(150, 3, -9, 4), F32, 1), "src"));
    fillPattern(src.get(), 12);
    for (bool interpolate : {false, true})
    {
        // A radius of 5.5 reaches past both ends of the rows, and 1.25 past the top and bottom of
        // the three rows, so clamping is covered along with the strips.
        BumpPtr op = makeBump(0, 5.5f, 1.25f, 700, interpolate);
        ImgPtr result = makeResult(*op, src.get());
        ASSERT_TRUE(op->execute(result.get(), {src.get()}));
        Model m{src.get(), 0, 5.5f, 1.25f, 700, interpolate};
        int bad = 0;
        for (int y = 4; y <= 6; ++y)
            for (int x = -9; x <= 140; ++x)
            {
                double wx, wy;
                m.slopes(x, y, wx, wy);
                double gx = sample(result.get(), x, y, 0), gy = sample(result.get(), x, y, 1);
                if ((std::fabs(gx - wx) > 1e-6 * (1 + std::fabs(wx)) ||
                     std::fabs(gy - wy) > 1e-6 * (1 + std::fabs(wy))) &&
                    bad++ < 5)
                    ADD_FAILURE() << x << "," << y << ": " << gx << "," << gy << " want " << wx
                                  << "," << wy;
            }
    }
}

// No samples, or a radius of 0 along an axis: that slope is 0, never
// infinite or undefined.
TEST_F(IMBumpMap, DegenerateSettingsGiveZero)
{
    ImgPtr src = makeImage(9, 7, 0, 0, F32, 1);
    fillPattern(src.get(), 4);
    struct Case
    {
        float rx, ry;
        int samples;
        bool zeroX, zeroY;
    };
    // The flags say which slope must be 0. A count of 0 or below clears both, while a zero radius
    // clears only its own axis.
    const Case cases[] = {{1, 1, 0, true, true}, {1, 1, -3, true, true}, {0, 1, 4, true, false},
                          {2, 0, 5, false, true}, {0, 0, 8, true, true}};
    for (const Case &c : cases)
        for (bool interpolate : {false, true})
        {
            BumpPtr op = makeBump(0, c.rx, c.ry, c.samples, interpolate);
            ImgPtr result = makeResult(*op, src.get());
            ASSERT_TRUE(op->execute(result.get(), {src.get()}));
            bool anyX = false, anyY = false;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 9; ++x)
                {
                    double gx = sample(result.get(), x, y, 0), gy = sample(result.get(), x, y, 1);
                    ASSERT_TRUE(std::isfinite(gx) && std::isfinite(gy)) << x << "," << y;
                    // An exact comparison, without a tolerance: the slope has to be 0 itself and
                    // not merely small.
                    ASSERT_TRUE(!c.zeroX || gx == 0.0) << gx;
                    ASSERT_TRUE(!c.zeroY || gy == 0.0) << gy;
                    anyX = anyX || gx != 0;
                    anyY = anyY || gy != 0;
                }
            // The slope that is not degenerate must be nonzero somewhere, so an operator that
            // simply wrote zeros everywhere would fail.
            EXPECT_EQ(anyX, !c.zeroX);
            EXPECT_EQ(anyY, !c.zeroY);
        }
}

// A result window partly or wholly outside the source's: the source's
// backing colour there.
TEST_F(IMBumpMap, OutsideTheSource)
{
    ImgPtr src = makeImage(4, 4, 0, 0, U8, 3);
    fillPattern(src.get(), 2);
    src->setBackingColor({0.25f, 0.5f, 0.75f});
    // The first window lies wholly outside the 4 x 4 source; the second spans -2 to 5 on both axes
    // and so surrounds it.
    for (const IM_Region &r : {IM_Region(3, 2, 20, 20), IM_Region(8, 8, -2, -2)})
    {
        ImgPtr result(IM_Img::create(IM_ImgDesc(r, F32, 2), "result"));
        fillPattern(result.get(), 3);
        BumpPtr op(new IM_BumpMap);
        ASSERT_TRUE(op->execute(result.get(), {src.get()}));
        // These values stand for the settings of a default operator: channel 0, both radii 1, four
        // samples, no interpolation.
        Model m{src.get(), 0, 1, 1, 4, false};
        for (int y = r.getY(); y <= r.getTopY(); ++y)
            for (int x = r.getX(); x <= r.getLastX(); ++x)
            {
                // The first two components of the backing colour go to the two result channels.
                // Inside the source the model replaces both values, and there samples past the
                // border take the clamped pixel, not the backing colour.
                double wx = 0.25, wy = 0.5;
                if (src->getWindow().contains(x, y))
                    m.slopes(x, y, wx, wy);
                EXPECT_NEAR(sample(result.get(), x, y, 0), wx, 1e-6) << x << "," << y;
                EXPECT_NEAR(sample(result.get(), x, y, 1), wy, 1e-6) << x << "," << y;
            }
    }
}

TEST_F(IMBumpMap, BadInput)
{
    ImgPtr src = makeImage(4, 3, 0, 0, U8, 1);
    struct Case
    {
        const char *text;
        int depth, channels, channel;
    };
    // The source has one channel. Asking for channel 1 therefore reports that 2 are needed, and
    // channel -1 is refused with the count 1 in its text.
    const Case cases[] = {
        {"Image result needs to be Float", U8, 2, 0},
        {"Image result needs 2 channels", F32, 3, 0},
        {"Image source needs 2 channels", F32, 2, 1},
        {"Image source needs 1 channels", F32, 2, -1},
    };
    for (const Case &c : cases)
    {
        BumpPtr op = makeBump(c.channel, 1, 1, 4, false);
        ImgPtr result = makeImage(4, 3, 0, 0, c.depth, c.channels);
        fillPattern(result.get(), 5);
        // A refused call must leave the result untouched, so its bytes are saved here and compared
        // after the failure.
        std::vector<unsigned char> before = bytesOf(result.get());
        EXPECT_FALSE(op->execute(result.get(), {src.get()})) << c.text;
        std::string text = messages();
        EXPECT_NE(text.find(c.text), std::string::npos) << c.text << ": " << text;
        EXPECT_EQ(bytesOf(result.get()), before) << c.text;
    }
    BumpPtr op(new IM_BumpMap);
    // A null result is reported with the same text as one of the wrong depth.
    EXPECT_FALSE(op->execute(nullptr, {src.get()}));
    EXPECT_NE(messages().find("Image result needs to be Float"), std::string::npos);
    ImgPtr result = makeImage(4, 3, 0, 0, F32, 2);
    EXPECT_FALSE(op->execute(result.get(), {nullptr}));
}

TEST_F(IMBumpMap, SameBytesOnAnyWorkerCount)
{
    for (int depth : {U8, U16, F32})
        for (bool interpolate : {false, true})
        {
            // 47 rows divide evenly by neither 3 nor 8, so equal shares of rows are impossible
            // with those worker counts.
            ImgPtr src(IM_Img::create(IM_ImgDesc(IM_Region(61, 47, -20, -9), depth, 2), "src"));
            fillPattern(src.get(), 8);
            std::vector<unsigned char> first;
            for (int workers : {1, 3, 8})
            {
                restartPool(workers);
                BumpPtr op = makeBump(1, 2.5f, 1.75f, 9, interpolate);
                ImgPtr result = makeResult(*op, src.get());
                ASSERT_TRUE(op->execute(result.get(), {src.get()}));
                // The run with one worker supplies the reference; the later ones must match it
                // byte for byte, so even a difference in the last bit of a float fails.
                if (first.empty())
                    first = bytesOf(result.get());
                else
                    EXPECT_EQ(bytesOf(result.get()), first) << workers << " workers";
            }
        }
}
