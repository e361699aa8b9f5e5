// Degrain: the 3x3 and 5x5 coring workers and the operation that runs them
// on the neighbourhood-filter framework.

#include "IMOpsTestUtil.h"

#include "IMUDC_3x3.h"
#include "IMUDC_5x5.h"
#include "IM_ConvolveKernels.h"
#include "IM_DegrainCore.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace imtest;
using namespace imtest::shared;

namespace {

using DegrainPtr = std::unique_ptr<IM_DegrainCore, OpDeleter>;

// One set of operation settings in the units its setters take. The noise levels are percentages
// here and become fractions only later, so 20 turns into 20 * 0.01f in the worker. Several tests
// fill this by position, so the order of the fields matters.
struct Settings
{
    int size;          // 3 or 5
    // Selects which of the noise fields below counts: true uses levels for channels 0 to 3 and
    // other from channel 4 on, false uses single for every channel.
    bool perChannel;
    float single;      // percent
    float levels[4];   // percent
    float other;       // percent
    // The power applied to the detail is 1 / exponent, so 2 gives a square root and -2 gives -0.5.
    // Values within 0.00001 of 0 give a power of 1.
    float exponent;
    float gain;
};

// Builds an operation ready to run. The levels set here do not reach a worker until execute has
// run, which is why tests that call createBlastLine directly run execute first.
DegrainPtr
makeDegrain(const Settings &s)
{
    DegrainPtr op(new IM_DegrainCore);
    // The setter takes an index, not a width: 0 selects the 3x3 window and 1 the 5x5 window.
    op->setKernelSize(s.size == 3 ? 0 : 1);
    op->setPerChannel(s.perChannel);
    op->setNoiseLevels(s.single, s.levels[0], s.levels[1], s.levels[2], s.levels[3], s.other);
    op->setExponentAndGain(s.exponent, s.gain);
    // The model in MatchesModel repeats the nearest edge pixel for neighbours outside the window,
    // and its border pixels agree with the operation only under this mode.
    op->setBorderMode(2);
    return op;
}

Settings
plain(int size, float level = 0.0f, float exponent = 1.0f, float gain = 1.0f)
{
    // Per-channel mode with the same level in all four slots and in the other level, so every
    // channel is cored alike whatever the channel count. The single level stays 0 and has no
    // effect in this mode.
    return Settings{size, true, 0.0f, {level, level, level, level}, level, exponent, gain};
}

// The window weights as whole numbers over their sum, by offset.
double
weight(int size, int dy, int dx)
{
    // The windows are symmetric, so only the distances from the centre matter. For 3x3, distances
    // summing to 2 are the corners with weight 1; the four edges and the centre weigh 2, giving 4
    // + 8 + 2 = 14.
    int ay = std::abs(dy), ax = std::abs(dx);
    if (size == 3)
        return (ay + ax == 2) ? 1.0 : 2.0;
    // One quadrant of the 5x5 window, indexed by distance. The whole window sums to 17 + 4*11 +
    // 4*7 + 4*3 + 8*2 + 4*1 = 121, the divisor used in modelValue.
    static const double w5[3][3] = {{17, 11, 3}, {11, 7, 2}, {3, 2, 1}};
    return w5[ay][ax];
}

// The plain model of one value: window values v(dy, dx) from a function,
// in double precision.
template <typename F>
double
modelValue(int depth, int size, F v, double level, double exponent, double gain)
{
    // Splits the centre into weighted mean and detail, cores the detail, and adds what is left
    // back to the mean. For a 5x5 U8 centre of 200 among 100 at level 5, the mean is 114.05, the
    // detail 85.95 and the threshold 10; 75.95 * 0.337 = 25.6 comes back, giving 139.65 and a
    // stored 139.
    int h = size / 2;
    double sum = 0.0;
    for (int dy = -h; dy <= h; ++dy)
        for (int dx = -h; dx <= h; ++dx)
            sum += weight(size, dy, dx) * v(dy, dx);
    double mean = sum / (size == 3 ? 14.0 : 121.0);
    double c = v(0, 0);
    // Scales the detail before the power is taken, so an integer detail over the full range
    // becomes about 1, as 255 * 0.003921569 does. Float samples are used as they are.
    double unit = depth == U8 ? double(0.003921569f) : depth == U16 ? double(0.000015259022f) : 1.0;
    double power = std::fabs(exponent) < 0.00001 ? 1.0 : double(1.0f / float(exponent));
    // The threshold is a share of the centre value, not of full scale, so a centre of 0 has
    // threshold 0 and keeps its detail at any level. The level is rounded through float because
    // the worker holds it as a float fraction, and integer results are compared exactly.
    double d = c - mean, t = double(float(float(level) * 0.01f)) * std::fabs(c), r = 0.0;
    // The comparison is strict: a detail equal to the threshold leaves r at 0 and the result is
    // the mean.
    if (std::fabs(d) > t && d != 0.0)
    {
        // The power sees the whole detail, while the next line scales the part beyond the
        // threshold. Taking the power of the reduced detail would change every result with a
        // nonzero level.
        double p = double(float(std::pow(unit * std::fabs(d), power)));
        // The threshold is taken off towards zero, so dark and bright details shrink alike and
        // keep their sign.
        r = (d >= 0 ? d - t : d + t) * gain * p;
    }
    // Equal to the mean plus r, since d is c minus the mean.
    double out = c - (d - r);
    if (depth == F32)
        return double(float(out));
    // Integers are clamped and then truncated, not rounded: 139.65 is stored as 139. Floats return
    // earlier, without any clamp.
    double top = depth == U8 ? 255.0 : 65535.0;
    return out <= 0 ? 0 : out >= top ? top : std::trunc(out);
}

// Creates a result with the description the operation computes for one source. The second, empty
// descriptor takes the place of the mask, which MaskAndChannelMask passes as the second input.
ImgPtr
makeResult(IM_Op &op, const IM_Img *src)
{
    std::vector<IM_ImgDesc> descs{IM_ImgDesc(*src), IM_ImgDesc()};
    IM_ImgDesc desc;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(op.computeResultDesc(descs, desc));
    ImgPtr result(IM_Img::create(desc, "result"));
    // Starts the result with unrelated samples, so a pixel or channel the operation fails to write
    // shows up as a mismatch.
    fillPattern(result.get(), 99);
    return result;
}

// A one-channel image from rows listed top row first.
ImgPtr
imageOf(int depth, const std::vector<std::vector<double>> &rows, int channels = 1)
{
    int h = int(rows.size()), w = int(rows[0].size());
    ImgPtr image = makeImage(w, h, 0, 0, depth, channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
                setSample(image.get(), x, y, c, rows[size_t(h - 1 - y)][size_t(x)]);
    return image;
}

// The centre pixel of an image of the window's size after a run.
double
centreAfter(const Settings &s, int depth, const std::vector<std::vector<double>> &rows, int c = 0,
            int channels = 1)
{
    ImgPtr src = imageOf(depth, rows, channels);
    DegrainPtr op = makeDegrain(s);
    ImgPtr result = makeResult(*op, src.get());
    EXPECT_TRUE(op->execute(result.get(), {src.get()}));
    // The image is exactly one window in size, so the middle pixel sees all the rows given and no
    // border pixel. One index serves for x and y, which requires square input with an odd side.
    int h = int(rows.size()) / 2;
    return sample(result.get(), h, h, c);
}

// A square of equal values with a different one in the middle, the simplest window with a detail.
// Its mean moves from others towards centre by 2/14 of the difference for 3x3 and by 17/121 for
// 5x5.
std::vector<std::vector<double>>
centred(int size, double centre, double others)
{
    std::vector<std::vector<double>> rows(size_t(size), std::vector<double>(size_t(size), others));
    rows[size_t(size / 2)][size_t(size / 2)] = centre;
    return rows;
}

} // namespace

class IMDegrain : public OpsTest
{
};

// The worked values of both windows through the operation.
TEST_F(IMDegrain, WorkedValues)
{
    // The corners add up to 2000, the edges count twice for 4000 and the centre twice for 2000, so
    // the mean is 8000 / 14 = 571.43 and the detail of 1000 is 428.57.
    const std::vector<std::vector<double>> ramp = {{100, 200, 300}, {400, 1000, 600}, {700, 800, 900}};
    struct Case
    {
        const char *name;
        Settings s;
        int depth;
        std::vector<std::vector<double>> rows;
        double want;
    };
    // Wanted values are truncated. At level 50 the ramp's threshold of 500 exceeds its detail and
    // only the mean 571 is left; at level 0 the detail returns 428.57 * 0.00654 = 2.8, giving 574.
    // The dark and zero centres take the negative branch, where the result falls below the mean:
    // 885.71 - 7.17 gives 878.
    const Case cases[] = {
        {"3x3 level 0", plain(3, 0), U16, ramp, 574},
        {"3x3 level 50", plain(3, 50), U16, ramp, 571},
        {"3x3 exponent 2", plain(3, 0, 2), U16, ramp, 606},
        {"3x3 level 10 gain 2", plain(3, 10, 1, 2), U16, ramp, 575},
        {"3x3 dark centre", plain(3, 0), U16, centred(3, 200, 1000), 878},
        {"5x5 level 5", plain(5, 5), U8, centred(5, 200, 100), 139},
        {"5x5 level 50", plain(5, 50), U8, centred(5, 200, 100), 114},
        {"5x5 exponent 0.5", plain(5, 5, 0.5f), U8, centred(5, 200, 100), 122},
        {"5x5 level 0", plain(5, 0), U8, centred(5, 200, 100), 143},
        {"5x5 gain 2", plain(5, 5, 1, 2), U8, centred(5, 200, 100), 165},
        {"5x5 zero centre", plain(5, 5), U8, centred(5, 0, 100), 56},
    };
    for (const Case &c : cases)
        EXPECT_EQ(centreAfter(c.s, c.depth, c.rows), c.want) << c.name;
    // The float member: the centre -0.5 among zeros, level 10 percent.
    double f = centreAfter(plain(5, 10), F32, centred(5, -0.5, 0));
    // The mean is -0.0702 and the detail -0.4298. The threshold 0.05 leaves -0.3798, which times
    // 0.4298 is -0.1632, and the two parts add up to -0.2334.
    EXPECT_NEAR(f, -0.23344716, 1e-7);
    EXPECT_EQ(float(f), float(modelValue(F32, 5, [](int dy, int dx) { return dy || dx ? 0.0 : -0.5; },
                                         10, 1, 1)));
}

// Per-channel levels, channel 4 and on with the other level, and one level
// for every channel; 100 percent cores the centre's whole detail away.
TEST_F(IMDegrain, ChannelLevels)
{
    // The same picture goes into all six channels, so a difference between channels can only come
    // from the level each one was given. The detail is 771.43 and the threshold at 100 percent is
    // 1000.
    const auto rows = centred(3, 1000, 100);
    const double cored = 228; // (4 * 100 + 2 * 1400) / 14, truncated
    const double kept = modelValue(U16, 3, [](int dy, int dx) { return dy || dx ? 100.0 : 1000.0; },
                                   0, 1, 1);
    // The channel checks below prove nothing unless coring changes the stored integer. Here the
    // mean truncates to 228 and the uncored result to 237.
    ASSERT_NE(kept, cored);
    struct Case
    {
        const char *name;
        Settings s;
        std::vector<double> want; // channels 0 to 5
    };
    // Each case also sets the levels that should be ignored to the opposite value, so reading the
    // wrong one changes the result. "single 0", for instance, has 100 in all the per-channel
    // levels.
    const Case cases[] = {
        {"per channel", {3, true, 0, {100, 0, 100, 0}, 100, 1, 1}, {cored, kept, cored, kept, cored, cored}},
        {"other level", {3, true, 100, {0, 0, 0, 0}, 100, 1, 1}, {kept, kept, kept, kept, cored, cored}},
        {"single 100", {3, false, 100, {0, 0, 0, 0}, 0, 1, 1}, {cored, cored, cored, cored, cored, cored}},
        {"single 0", {3, false, 0, {100, 100, 100, 100}, 100, 1, 1}, {kept, kept, kept, kept, kept, kept}},
    };
    for (const Case &c : cases)
        for (int ch = 0; ch < 6; ++ch)
            EXPECT_EQ(centreAfter(c.s, U16, rows, ch, 6), c.want[size_t(ch)]) << c.name << " " << ch;
    // Settings changed between runs take effect at the next run.
    ImgPtr src = imageOf(U16, rows, 6);
    // Starts with the single level of 100, which cores every channel. Its per-channel and other
    // levels are 0, so after the switch channel 5 must keep its detail.
    DegrainPtr op = makeDegrain(cases[2].s);
    ImgPtr result = makeResult(*op, src.get());
    ASSERT_TRUE(op->execute(result.get(), {src.get()}));
    EXPECT_EQ(sample(result.get(), 1, 1, 5), cored);
    op->setPerChannel(true);
    ASSERT_TRUE(op->execute(result.get(), {src.get()}));
    EXPECT_EQ(sample(result.get(), 1, 1, 5), kept);
}

// A flat window keeps its value for every 8- and 16-bit level, both
// windows, with and without a noise level; float values within one ulp.
TEST_F(IMDegrain, FlatAreasKeepTheirValue)
{
    for (int size : {3, 5})
        for (float level : {0.0f, 2.0f})
        {
            DegrainPtr op = makeDegrain(plain(size, level));
            op->execute(nullptr, {}); // resolves the levels; fails on the missing images
            std::unique_ptr<IM_ConvolveBlastLine> w8(op->createBlastLine(U8));
            std::unique_ptr<IM_ConvolveBlastLine> w16(op->createBlastLine(U16));
            std::unique_ptr<IM_ConvolveBlastLine> wf(op->createBlastLine(F32));
            ASSERT_TRUE(w8 && w16 && wf);
            for (int n = 0; n < 65536; ++n)
            {
                std::vector<uint16_t> row16(static_cast<size_t>(size), static_cast<uint16_t>(n));
                // Every line pointer refers to the same row, which makes the whole window one
                // value. The row needs only as many samples as the window is wide, for one pixel
                // of one channel.
                std::vector<const void *> l(size_t(size), row16.data());
                // Starts at 1, so a worker that writes nothing already fails at n = 0.
                uint16_t out16 = 1;
                w16->blastPixel(&out16, l.data(), 1);
                ASSERT_EQ(out16, n) << size << " " << level;
                // The 8-bit worker is checked only for the first 256 values, while the loop goes
                // on for 16 bits.
                if (n > 255)
                    continue;
                std::vector<uint8_t> row8(static_cast<size_t>(size), static_cast<uint8_t>(n));
                // The pointers have to be set again for each call, because blastPixel moves them
                // on past the pixel it consumed.
                l.assign(size_t(size), row8.data());
                uint8_t out8 = 1;
                w8->blastPixel(&out8, l.data(), 1);
                ASSERT_EQ(out8, n) << size << " " << level;
            }
            for (float v : {1.0f, 0.3f, -0.7f, 1e-20f, 12345.678f})
            {
                std::vector<float> rowf(size_t(size), v);
                std::vector<const void *> l(size_t(size), rowf.data());
                float out = 0;
                wf->blastPixel(&out, l.data(), 1);
                // Going from v towards 2 * v steps away from zero for either sign, so this is the
                // spacing of floats at v, even for 1e-20.
                EXPECT_LE(std::fabs(out - v), std::fabs(std::nextafter(v, 2 * v) - v)) << v;
            }
        }
    // Reads out the errors left by the execute calls without images, which are meant to fail.
    messages();
}

// Random images through the operation against the model: every setting
// that changes the formula, both windows and every depth; integers
// exactly, floats within one ulp.
TEST_F(IMDegrain, MatchesModel)
{
    struct Config
    {
        float level, exponent, gain;
    };
    // Besides the plain cases, these cover an exponent of 0 that acts as 1, a negative exponent
    // that enlarges small details, a gain of 0 that leaves the mean, and an exponent of 0.5 that
    // squares the detail.
    const Config configs[] = {{0, 1, 1},  {2, 1, 1},   {30, 1, 1}, {5, 0, 1},     {5, 2, 1},
                              {5, 4, 1}, {5, -1, 0.5f}, {5, 1, 0},  {1, 0.5f, 3.0f}};
    uint32_t seed = 3;
    for (int depth : {U8, U16, F32})
        for (int size : {3, 5})
            for (const Config &k : configs)
            {
                SCOPED_TRACE(testing::Message() << "depth " << depth << " size " << size << " level "
                                                << k.level << " exponent " << k.exponent
                                                << " gain " << k.gain);
                // The window starts at a negative x and a nonzero y, so taking window coordinates
                // for offsets into the memory would show. At 13 by 9 it has both border pixels and
                // inner pixels for a 5x5 window.
                ImgPtr src = makeImage(13, 9, -4, 2, depth, 3);
                fillPattern(src.get(), seed++);
                DegrainPtr op = makeDegrain(plain(size, k.level, k.exponent, k.gain));
                ImgPtr result = makeResult(*op, src.get());
                ASSERT_EQ(result->getWindow(), src->getWindow());
                ASSERT_TRUE(op->execute(result.get(), {src.get()}));
                int bad = 0;
                const IM_Region &w = src->getWindow();
                for (int y = w.getY(); y <= w.getTopY() && bad < 5; ++y)
                    for (int x = w.getX(); x <= w.getLastX() && bad < 5; ++x)
                        for (int c = 0; c < 3; ++c)
                        {
                            // Neighbours outside the window take the nearest pixel inside it,
                            // which has to match the border mode set in makeDegrain.
                            auto v = [&](int dy, int dx) {
                                int sx = std::min(std::max(x + dx, w.getX()), w.getLastX());
                                int sy = std::min(std::max(y + dy, w.getY()), w.getTopY());
                                return sample(src.get(), sx, sy, c);
                            };
                            double want = modelValue(depth, size, v, k.level, k.exponent, k.gain);
                            double got = sample(result.get(), x, y, c);
                            // Integers must match exactly. For floats the tolerance is the step
                            // from the wanted value to the next float above it.
                            double tol = depth == F32 ? std::fabs(std::nextafter(float(want), 1e30f) -
                                                                  float(want))
                                                      : 0.0;
                            // Written as a negated comparison so that a NaN result counts as a
                            // failure; a plain greater-than would let it through. After five bad
                            // samples the pixel loops stop.
                            if (!(std::fabs(got - want) <= tol))
                            {
                                ADD_FAILURE() << x << "," << y << " c " << c << ": " << got
                                              << " want " << want;
                                ++bad;
                            }
                        }
            }
}

// Gain 0 leaves the weighted mean; an exponent within 0.00001 of 0 acts
// as 1.
TEST_F(IMDegrain, GainZeroAndExponentZero)
{
    ImgPtr src = makeImage(9, 7, 0, 0, U16, 4);
    fillPattern(src.get(), 17);
    for (int size : {3, 5})
    {
        DegrainPtr zeroGain = makeDegrain(plain(size, 3, 1, 0));
        ImgPtr r0 = makeResult(*zeroGain, src.get());
        ASSERT_TRUE(zeroGain->execute(r0.get(), {src.get()}));
        // 1e9 percent puts the threshold at ten million times the centre, above every 16-bit
        // detail around a nonzero centre. Nothing is left of the detail, so both runs must store
        // the same mean.
        DegrainPtr fullLevel = makeDegrain(plain(size, 1e9f, 1, 1));
        ImgPtr r1 = makeResult(*fullLevel, src.get());
        ASSERT_TRUE(fullLevel->execute(r1.get(), {src.get()}));
        EXPECT_EQ(bytesOf(r0.get()), bytesOf(r1.get())) << size;

        DegrainPtr one = makeDegrain(plain(size, 0, 1, 1));
        // Taken literally, this exponent would give a power above 100000, and a scaled detail
        // below 1 would vanish, leaving the mean. Matching the run with exponent 1 shows that it
        // is replaced.
        DegrainPtr zero = makeDegrain(plain(size, 0, 0.000009f, 1));
        ImgPtr a = makeResult(*one, src.get()), b = makeResult(*zero, src.get());
        ASSERT_TRUE(one->execute(a.get(), {src.get()}));
        ASSERT_TRUE(zero->execute(b.get(), {src.get()}));
        EXPECT_EQ(bytesOf(a.get()), bytesOf(b.get())) << size;
    }
}

// An on/off mask and a channel mask go through the framework: unmasked
// pixels and unselected channels keep the source.
TEST_F(IMDegrain, MaskAndChannelMask)
{
    for (int depth : {U8, F32})
    {
        ImgPtr src = makeImage(11, 8, 0, 0, depth, 3);
        fillPattern(src.get(), 23);
        ImgPtr mask = makeImage(11, 8, 0, 0, U8, 1);
        // Switches off every third diagonal, so masked and unmasked pixels alternate within each
        // line.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 11; ++x)
                setSample(mask.get(), x, y, 0, (x + y) % 3 ? 255 : 0);
        DegrainPtr full = makeDegrain(plain(5, 1));
        ImgPtr all = makeResult(*full, src.get());
        ASSERT_TRUE(full->execute(all.get(), {src.get()}));

        DegrainPtr masked = makeDegrain(plain(5, 1));
        masked->setMaskMode(IM_UnaryMask::MASK_ONOFF);
        ImgPtr m = makeResult(*masked, src.get());
        ASSERT_TRUE(masked->execute(m.get(), {src.get(), mask.get()}));

        DegrainPtr channels = makeDegrain(plain(5, 1));
        // A bit per channel: 1 | 4 selects channels 0 and 2. Channel 1 must then hold the source
        // value, not the pattern that makeResult put there.
        channels->setChannelMask(1 | 4);
        ImgPtr ch = makeResult(*channels, src.get());
        ASSERT_TRUE(channels->execute(ch.get(), {src.get()}));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 11; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    double on = sample(all.get(), x, y, c), off = sample(src.get(), x, y, c);
                    EXPECT_EQ(sample(m.get(), x, y, c), (x + y) % 3 ? on : off) << x << "," << y;
                    EXPECT_EQ(sample(ch.get(), x, y, c), c == 1 ? off : on) << x << "," << y;
                }
    }
}

namespace {

// Runs the same lines through the three entry points and compares the outputs. The worker must
// already hold its settings, and rows must be its window height.
template <typename T>
void
checkEntryPoints(IM_ConvolveBlastLine &w, int rows, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (int nch = 1; nch <= 7; ++nch)
    {
        SCOPED_TRACE(testing::Message() << "rows " << rows << " channels " << nch);
        const int count = 9;
        // A run of count pixels reads rows - 1 more pixels per line for the window's reach, so
        // nine pixels of a 5x5 window need 13. The pointers start at the leftmost neighbour, not
        // at the centre.
        std::vector<std::vector<T>> data(size_t(rows),
                                         std::vector<T>(size_t((count + rows - 1) * nch)));
        std::vector<const void *> lines;
        for (auto &row : data)
        {
            // Floats run from -0.5 to 1.5, so negative values and values above 1 are included.
            // Integers mix small values with the full 16-bit range; for 8 bits the cast keeps the
            // low byte.
            for (T &v : row)
                v = std::is_floating_point<T>::value ? T(double(rng() % 20001) / 10000.0 - 0.5)
                                                     : T(rng() % (rng() % 2 ? 256 : 65536));
            lines.push_back(row.data());
        }
        // Checks that each line pointer lies the given number of samples past the start of its
        // row. Samples count channels, so one pixel is nch of them.
        auto moved = [&](const std::vector<const void *> &l, int samples) {
            for (int k = 0; k < rows; ++k)
                EXPECT_EQ(l[size_t(k)], static_cast<const void *>(data[size_t(k)].data() + samples));
        };
        std::vector<T> run(size_t(count * nch)), pixel(run.size()), channel(run.size());
        std::vector<const void *> l = lines;
        w.blastRun(run.data(), l.data(), count, nch);
        moved(l, count * nch);
        l = lines;
        w.blastRun(run.data(), l.data(), 0, nch); // a count of 0 writes nothing
        moved(l, 0);
        // The pointers are not reset here: the empty run left them at the start, and each call
        // moves them by one pixel to where the next one begins.
        for (int j = 0; j < count; ++j)
            w.blastPixel(pixel.data() + j * nch, l.data(), nch);
        moved(l, count * nch);
        for (int c = 0; c < nch; ++c)
        {
            // Each channel starts c samples in and steps over whole pixels, so it ends at c +
            // count * nch. The channel number is also passed on its own, since the worker needs it
            // to choose the level.
            l = lines;
            for (auto &p : l)
                p = static_cast<const T *>(p) + c;
            w.blastChannel(channel.data() + c, l.data(), count, nch, c);
            moved(l, c + count * nch);
        }
        EXPECT_EQ(run, pixel);
        EXPECT_EQ(run, channel);
    }
}

} // namespace

// blastRun, blastPixel and blastChannel agree for 1 to 7 channels with a
// level per channel, and move every line pointer by what they consumed.
TEST_F(IMDegrain, EntryPointsAgree)
{
    // The levels all differ, so an entry point that uses the wrong channel's level disagrees with
    // the others. Up to seven channels are run, which brings in the other level from channel 4 on.
    Settings s{3, true, 0, {1, 20, 3, 40}, 7, 1.5f, 2};
    for (int size : {3, 5})
    {
        s.size = size;
        DegrainPtr op = makeDegrain(s);
        op->execute(nullptr, {});
        for (int depth : {U8, U16, F32})
        {
            std::unique_ptr<IM_ConvolveBlastLine> w(op->createBlastLine(depth));
            ASSERT_TRUE(w);
            if (depth == U8)
                checkEntryPoints<uint8_t>(*w, size, 1);
            else if (depth == U16)
                checkEntryPoints<uint16_t>(*w, size, 2);
            else
                checkEntryPoints<float>(*w, size, 3);
        }
        EXPECT_EQ(op->createBlastLine(IM_BitDepth::UNKNOWN), nullptr);
    }
    // The settings the workers get: power, unit and levels as fractions.
    DegrainPtr op = makeDegrain(s);
    op->setExponentAndGain(-2, 3);
    op->execute(nullptr, {});
    std::unique_ptr<IM_ConvolveBlastLine> w(op->createBlastLine(U16));
    // The cast to the base with the shared settings makes the getters available whatever the
    // window size.
    auto *core = dynamic_cast<IMUDC_DegrainCore<uint16_t, clampUint16> *>(w.get());
    ASSERT_TRUE(core);
    EXPECT_EQ(core->getPower(), -0.5f);
    EXPECT_EQ(core->getGain(), 3.0f);
    EXPECT_EQ(core->getUnit(), 0.000015259022f);
    EXPECT_EQ(core->getLevel(1), 20 * 0.01f);
    // Channel 6 has no level of its own and gets the other level.
    EXPECT_EQ(core->getLevel(6), 7 * 0.01f);
    messages();
}

TEST_F(IMDegrain, BadInput)
{
    ImgPtr src = makeImage(6, 5, 0, 0, U8, 3);
    ImgPtr src16 = makeImage(6, 5, 0, 0, U16, 3);
    ImgPtr src1 = makeImage(6, 5, 0, 0, U8, 1);
    struct Case
    {
        const char *text;
        IM_Img *source;
        bool sized;
    };
    // Each case breaks one condition against an 8-bit, three-channel result: no source, a
    // different depth, a different channel count, or a kernel size never set.
    const Case cases[] = {
        {"Image Input is NULL", nullptr, true},
        {"same bit depth", src16.get(), true},
        {"same number of channels", src1.get(), true},
        {"Kernel Size for convolve is invalid", src.get(), false},
    };
    for (const Case &c : cases)
    {
        DegrainPtr op(new IM_DegrainCore);
        if (c.sized)
            op->setKernelSize(1);
        // An operation whose size was never set also reports 0, the index of the 3x3 window, yet
        // its execute fails. The getter therefore can't tell the two apart, and a caller has to
        // set 3x3 explicitly.
        EXPECT_EQ(op->getKernelSize(), c.sized ? 1 : 0);
        ImgPtr result = makeImage(6, 5, 0, 0, U8, 3);
        fillPattern(result.get(), 5);
        std::vector<unsigned char> before = bytesOf(result.get());
        EXPECT_FALSE(op->execute(result.get(), {c.source})) << c.text;
        std::string text = messages();
        EXPECT_NE(text.find(c.text), std::string::npos) << c.text << ": " << text;
        // The checks must come before the first write, so a refused run leaves the result as it
        // was.
        EXPECT_EQ(bytesOf(result.get()), before) << c.text;
    }
    DegrainPtr op = makeDegrain(plain(3));
    EXPECT_FALSE(op->execute(nullptr, {src.get()}));
    EXPECT_NE(messages().find("Image Result is NULL"), std::string::npos);
}

TEST_F(IMDegrain, SameBytesOnAnyWorkerCount)
{
    for (int depth : {U8, U16, F32})
        for (int size : {3, 5})
        {
            ImgPtr src = makeImage(61, 47, -20, -9, depth, 4);
            fillPattern(src.get(), 8);
            std::vector<unsigned char> first;
            // The run with one worker gives the reference bytes. A sample that depended on how the
            // lines were shared out would differ with three or eight workers.
            for (int workers : {1, 3, 8})
            {
                restartPool(workers);
                DegrainPtr op = makeDegrain(plain(size, 2, 2, 1.5f));
                ImgPtr result = makeResult(*op, src.get());
                ASSERT_TRUE(op->execute(result.get(), {src.get()}));
                if (first.empty())
                    first = bytesOf(result.get());
                else
                    EXPECT_EQ(bytesOf(result.get()), first) << workers << " workers";
            }
        }
}

// A detail exactly at the threshold is dropped; integer results clamp to
// the range and truncate; float results are never clamped.
TEST_F(IMDegrain, ThresholdAndClamps)
{
    // The worker is set up directly here, so these are fractions and not percentages.
    const float levels[4] = {0.75f, 0.75f, 0.75f, 0.75f};
    const float below[4] = {0.7499f, 0.7499f, 0.7499f, 0.7499f};
    // Centre 8 among 1: mean (12 + 16) / 14 = 2, detail 6, threshold 6.
    std::vector<float> top = {1, 1, 1}, mid = {1, 8, 1};
    std::vector<const void *> l = {top.data(), mid.data(), top.data()};
    IMUDC_3x3<float, clampFloat32> w;
    w.setSettings(1, 1, 1, levels, 0.75f);
    float out = 0;
    w.blastPixel(&out, l.data(), 1);
    EXPECT_EQ(out, 2.0f);
    // The threshold drops to 8 * 0.7499 = 5.9992, so 0.0008 of the detail survives and comes back
    // as 0.0048 on top of the mean 2.
    w.setSettings(1, 1, 1, below, 0.7499f);
    // The first call moved the pointers, so they are set back to the start of the rows.
    l = {top.data(), mid.data(), top.data()};
    w.blastPixel(&out, l.data(), 1);
    EXPECT_GT(out, 2.0f);

    const float none[4] = {0, 0, 0, 0};
    struct Case
    {
        double centre, others, gain, want8, want16;
    };
    // Even the milder pairs overflow: for 100 among 40 the mean is 48.57 and the detail 51.43,
    // which gain 50 turns into about 519, far above 255. The reversed pair goes as far below 0.
    const Case cases[] = {
        {255, 0, 1e6, 255, 65535}, // far above full scale
        {10, 255, 1e6, 0, 0},      // far below 0
        {100, 40, 50, 255, 65535},
        {40, 100, 50, 0, 0},
    };
    for (const Case &c : cases)
    {
        std::vector<uint8_t> r8o(5, uint8_t(c.others)), r8c(5, uint8_t(c.others));
        r8c[1] = uint8_t(c.centre);
        // Multiplying by 257 maps 0 to 255 onto 0 to 65535 exactly, so both depths see the same
        // picture.
        std::vector<uint16_t> r16o(5, uint16_t(c.others * 257)), r16c(5, uint16_t(c.others * 257));
        r16c[1] = uint16_t(c.centre * 257);
        IMUDC_3x3<uint8_t, clampUint8> w8;
        w8.setSettings(1, float(c.gain), 0.003921569f, none, 0);
        IMUDC_3x3<uint16_t, clampUint16> w16;
        w16.setSettings(1, float(c.gain), 0.000015259022f, none, 0);
        std::vector<const void *> l8 = {r8o.data(), r8c.data(), r8o.data()};
        std::vector<const void *> l16 = {r16o.data(), r16c.data(), r16o.data()};
        // 7 is none of the wanted values, so an output left unwritten fails.
        uint8_t o8 = 7;
        uint16_t o16 = 7;
        w8.blastPixel(&o8, l8.data(), 1);
        w16.blastPixel(&o16, l16.data(), 1);
        EXPECT_EQ(o8, c.want8) << c.centre << " " << c.others;
        EXPECT_EQ(o16, c.want16) << c.centre << " " << c.others;
    }
    // Float: the same windows in units of full scale pass unclamped.
    std::vector<float> fo(3, 0.4f), fc = {0.4f, 1.0f, 0.4f};
    std::vector<const void *> lf = {fo.data(), fc.data(), fo.data()};
    IMUDC_3x3<float, clampFloat32> wf;
    wf.setSettings(1, 50, 1, none, 0);
    float of = 0;
    wf.blastPixel(&of, lf.data(), 1);
    EXPECT_GT(of, 1.0f);
    std::vector<float> gc = {0.4f, -1.0f, 0.4f};
    lf = {fo.data(), gc.data(), fo.data()};
    wf.blastPixel(&of, lf.data(), 1);
    EXPECT_LT(of, -1.0f);
}
