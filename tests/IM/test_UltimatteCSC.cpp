// Screen correction against a plain double-precision model at the three
// depths: the documented cases of the ratio of the two mattes, the choice
// of the backing channel, clamped settings, screens of other windows and
// channel counts, the checks and equal bytes on any number of workers.

#include "IMTestUtil.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_UltimatteCSC.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace IMTest;

namespace {

// Runs the screen correction operator on a foreground and a clean plate and checks the result
// against a model written here in double precision. Settings feeds both sides: makeOp passes the
// values on, while model clamps them itself and is told which channel is the backing. The model
// measures how much backing the foreground and the plate each show, and adds that ratio times the
// difference between sample colour and plate. Further tests cover windows that overlap partly or
// not at all, refused inputs and differing worker counts. Operators are released with
// IM_Op::decRef after use, and ImgPtr owns the images.
const int theDepths[] = {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32};

// The conditions expect the depth constants to be 0, 1 and 2. Float values are their own
// fractions.
double maxOf(int depth) { return depth == 0 ? 255.0 : depth == 1 ? 65535.0 : 1.0; }
// NaN fails both comparisons and comes back unchanged, so the model cannot be given NaN settings;
// the test for them passes it the equivalent limits.
double clampD(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

// Density 50 gives a factor of 1 and gloss 0 an offset of 0, so by default the matte terms are
// plain differences between channels.
struct Settings
{
    double sample[3] = {0.1, 0.2, 0.9};
    double density = 50;
    double gloss = 0;
};

// The caller receives the new operator and must release it with IM_Op::decRef.
IM_UltimatteCSC *
makeOp(const Settings &s)
{
    IM_UltimatteCSC *op = new IM_UltimatteCSC;
    op->setSampleColor(float(s.sample[0]), float(s.sample[1]), float(s.sample[2]));
    op->setMatteDensity(float(s.density));
    op->setBlackGloss(float(s.gloss));
    return op;
}

// The model: the corrected colour of a foreground pixel F over the clean
// plate's pixel S, with the backing channel given.
void
model(const Settings &s, int backing, const double F[3], const double S[3], double out[3])
{
    // Each row lists the backing channel and then the other two. Those two can be swapped without
    // effect, because the matte takes the smallest of their terms.
    static const int roles[3][3] = {{0, 2, 1}, {1, 0, 2}, {2, 0, 1}};
    const int b = roles[backing][0], c1 = roles[backing][1], c2 = roles[backing][2];
    double C[3];
    for (int i = 0; i < 3; ++i)
        C[i] = clampD(s.sample[i], 0, 1);
    // The density factor runs from 0 to 2 and the gloss offset from 0 to 0.2.
    const double d = 0.02 * clampD(s.density, 0, 100), k = 0.002 * clampD(s.gloss, 0, 100);
    // Each gain scales its term to 1 for the sample colour itself. With the default settings they
    // are 1/0.8, 1/0.7 and 1/0.9. The floor of 0.001 limits a gain to 1000 and keeps zero and
    // negative differences out of the division.
    auto gainOf = [](double D) { return 1 / std::max(D, 0.001); };
    const double g1 = gainOf(C[b] - k - d * C[c1]), g2 = gainOf(C[b] - k - d * C[c2]), g3 = gainOf(C[b] - k);
    // The weakest of the three terms decides, so a pixel counts as backing only as far as its
    // backing channel exceeds both others and the gloss. The plate (0.2, 0.25, 0.7) gives 0.625,
    // 0.643 and 0.778 by default, so its matte is 0.625.
    auto matte = [&](const double P[3]) {
        double E = std::min({g1 * (P[b] - k - d * P[c1]), g2 * (P[b] - k - d * P[c2]), g3 * (P[b] - k)});
        return E > 0 ? E : 0.0;
    };
    const double Es = matte(S);
    // A plate matte of 0 cannot be divided by, so the foreground passes through, and without the
    // clamp that a corrected pixel gets.
    for (int i = 0; i < 3; ++i)
        out[i] = Es > 0 ? clampD(F[i] + matte(F) / Es * (C[i] - S[i]), 0, 1) : F[i];
}

ImgPtr
makeImage(const IM_Region &w, int depth, int channels)
{
    return ImgPtr(IM_Img::create(IM_ImgDesc(w, depth, channels), "test"));
}

double
fraction(const IM_Img &img, int x, int y, int c)
{
    return stored(img, x, y, c) / maxOf(img.getBitDepth());
}

class IMUltimatteCSC : public ModuleTest
{
protected:
    // Corrects one float pixel over one clean-plate pixel.
    std::vector<double> correctFloat(const Settings &s, const std::vector<float> &F, const std::vector<float> &S)
    {
        IM_Region w(1, 1);
        ImgPtr fg = makeImage(w, 2, 3), scr = makeImage(w, 2, 3), res = makeImage(w, 2, 3);
        for (int c = 0; c < 3; ++c)
            setValue(*fg, 0, 0, c, F[size_t(c)]), setValue(*scr, 0, 0, c, S[size_t(c)]);
        IM_UltimatteCSC *op = makeOp(s);
        // A non-fatal check, since gtest's ASSERT macros do not compile in a function that returns
        // a value.
        EXPECT_TRUE(op->execute(res.get(), {fg.get(), scr.get()}));
        IM_Op::decRef(op);
        return {stored(*res, 0, 0, 0), stored(*res, 0, 0, 1), stored(*res, 0, 0, 2)};
    }
};

class IMUltimatteCSCThreads : public IMUltimatteCSC
{
};

} // namespace

// The ratio of the two mattes on float pixels: the clean plate itself
// becomes the sample colour, a pixel without backing is only clamped, a
// plate without backing passes the foreground as it is, more backing than
// the plate over-corrects and clamps.
TEST_F(IMUltimatteCSC, MatteRatioCases)
{
    Settings s; // sample (0.1, 0.2, 0.9): blue backing
    struct Case
    {
        const char *what;
        std::vector<float> F, S;
        std::vector<double> want;
    };
    // In the last row the foreground matte is about 1.056 and the plate's 0.375, a ratio of about
    // 2.81. Red becomes 0 - 2.81 * 0.2 and is clamped to 0, and blue becomes 0.95 + 2.81 * 0.3 and
    // is clamped to 1.
    const Case cases[] = {
        {"plate itself", {0.2f, 0.25f, 0.7f}, {0.2f, 0.25f, 0.7f}, {0.1, 0.2, 0.9}},
        {"no backing", {1.5f, 0.8f, 0.1f}, {0.2f, 0.25f, 0.7f}, {1, 0.8, 0.1}},
        {"plate without backing", {1.5f, 0.8f, -0.5f}, {0.6f, 0.5f, 0.4f}, {1.5, 0.8, -0.5}},
        {"over-corrected", {0.0f, 0.05f, 0.95f}, {0.3f, 0.1f, 0.6f}, {0, -1, 1}},
    };
    for (const Case &c : cases)
    {
        std::vector<double> got = correctFloat(s, c.F, c.S);
        double F[3] = {c.F[0], c.F[1], c.F[2]}, S[3] = {c.S[0], c.S[1], c.S[2]}, want[3];
        model(s, 2, F, S, want);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(got[size_t(i)], want[i], 1e-6) << c.what << " channel " << i;
            // A negative entry leaves the channel to the model comparison above. Green of the
            // over-corrected row, about 0.33, is checked that way.
            if (c.want[size_t(i)] >= 0)
            {
                EXPECT_NEAR(got[size_t(i)], c.want[size_t(i)], 1e-6) << c.what << " " << i;
            }
        }
    }
}

// The backing channel follows the largest sample component, ties to blue;
// out-of-range and NaN settings act as their limits.
TEST_F(IMUltimatteCSC, SettingsAndBackingChoice)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // set and same must give identical results; backing is the channel the model is to use for
    // both.
    struct Case
    {
        const char *what;
        Settings set;
        Settings same;
        int backing;
    };
    Settings yellowish, green, out, outSame, dense, denseSame, none, noneSame;
    yellowish.sample[0] = 0.5, yellowish.sample[1] = 0.5, yellowish.sample[2] = 0.2;
    green.sample[0] = 0.2, green.sample[1] = 0.9, green.sample[2] = 0.3;
    out.sample[0] = -1, out.sample[1] = 2, out.sample[2] = 0.5;
    outSame.sample[0] = 0, outSame.sample[1] = 1, outSame.sample[2] = 0.5;
    dense.density = 150, dense.gloss = -5;
    denseSame.density = 100, denseSame.gloss = 0;
    // NaN acts as the upper limit for a sample component but as the lower one for density and
    // gloss. Red therefore becomes 1, passes the default blue of 0.9 and turns into the backing
    // channel.
    none.sample[0] = nan, none.density = nan, none.gloss = nan;
    noneSame.sample[0] = 1, noneSame.density = 0, noneSame.gloss = 0;
    const Case cases[] = {
        {"ties to blue", yellowish, yellowish, 2},
        {"green", green, green, 1},
        {"components clamp", out, outSame, 1},
        {"controls clamp", dense, denseSame, 2},
        {"NaN", none, noneSame, 0},
    };
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(0, 1);
    for (const Case &c : cases)
        for (int i = 0; i < 20; ++i)
        {
            // Values in a braced list are evaluated from left to right, so the random draws keep a
            // fixed order.
            std::vector<float> F{unit(rng), unit(rng), unit(rng)}, S{unit(rng), unit(rng), unit(rng)};
            // A strong backing channel makes a plate matte above 0 likely; at 0 the pixel would
            // pass through and say little about the settings.
            S[size_t(c.backing)] = 0.8f + 0.2f * unit(rng);
            std::vector<double> got = correctFloat(c.set, F, S);
            // Compared exactly, as a clamped setting has to behave as the limit itself and not
            // just close to it.
            EXPECT_EQ(got, correctFloat(c.same, F, S)) << c.what;
            double Fd[3] = {F[0], F[1], F[2]}, Sd[3] = {S[0], S[1], S[2]}, want[3];
            model(c.same, c.backing, Fd, Sd, want);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[size_t(k)], want[k], 1e-5) << c.what << " channel " << k;
        }
    // A sample whose backing channel is not above the gloss: gains of 1000.
    Settings dark;
    dark.sample[0] = dark.sample[1] = dark.sample[2] = 0;
    dark.gloss = 100;
    // Gloss 100 is an offset of 0.2, and the equal components tie to blue. The foreground's
    // smallest term is 1000 * (0.9 - 0.2 - 0.3) = 400 and the plate's 1000 * (0.5 - 0.2 - 0.1) =
    // 200. The ratio of 2 gives 0.2 - 0.2 = 0, 0.3 - 0.2 = 0.1 and 0.9 - 1.0, clamped to 0.
    std::vector<double> got = correctFloat(dark, {0.2f, 0.3f, 0.9f}, {0.1f, 0.1f, 0.5f});
    double F[3] = {0.2, 0.3, 0.9}, S[3] = {0.1, 0.1, 0.5}, want[3];
    model(dark, 2, F, S, want);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[size_t(k)], want[k], 1e-5) << k;
}

// Random pixels at every depth, screens of the result's window and of a
// window covering its left part, results in place and apart, four to six
// channels with screens of fewer: corrected colour inside the screen's
// window, the foreground outside it, alpha and extra channels copied.
TEST_F(IMUltimatteCSC, RandomImagesMatchTheModel)
{
    std::mt19937 rng(1130);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int round = 0; round < 12; ++round)
    {
        const int depth = theDepths[round % 3];
        // Tied to the depth: 8-bit images have four channels, 16-bit five and float six.
        const int channels = 4 + round % 3;
        // In-place rounds are 2, 6 and 10, one for each depth, and all of them use a screen with
        // the full window.
        const bool half = round % 2 == 1, inPlace = round % 4 == 2;
        Settings s;
        s.density = 100 * unit(rng);
        s.gloss = 30 * unit(rng);
        // Changes every three rounds, so each backing channel is tried at all three depths.
        const int backing = (round / 3) % 3;
        // The backing component is the largest by a wide margin, so the operator must choose the
        // channel the model is given. Even at density 100 and gloss 30 the difference stays at
        // 0.75 - 0.06 - 0.6 = 0.09 or more, far from the gain limit.
        for (int i = 0; i < 3; ++i)
            s.sample[i] = i == backing ? 0.75 + 0.25 * unit(rng) : 0.3 * unit(rng);

        // The result covers x 1 to 8 and y 2 to 6. The smaller screen covers x 0 to 3 and y 1 to
        // 7, so it sticks out on three sides and overlaps only columns 1 to 3.
        IM_Region w(8, 5, 1, 2), sw = half ? IM_Region(4, 7, 0, 1) : w;
        ImgPtr fg = makeImage(w, depth, channels), scr = makeImage(sw, depth, channels - 1);
        for (IM_Img *img : {fg.get(), scr.get()})
            for (int y = img->getY(); y <= img->getTopY(); ++y)
                for (int x = img->getX(); x <= img->getLastX(); ++x)
                    for (int c = 0; c < img->getChannels(); ++c)
                    {
                        double v = unit(rng);
                        if (img == scr.get() && c == backing)
                            v = 0.5 + 0.5 * v;
                        setValue(*img, x, y, c, float(v));
                    }
        // An in-place run overwrites the foreground, so the expected values need a copy taken
        // before it, made from stored levels to be exact.
        ImgPtr copyOfFg = makeImage(w, depth, channels);
        for (int y = w.getY(); y <= w.getTopY(); ++y)
            for (int x = w.getX(); x <= w.getLastX(); ++x)
                for (int c = 0; c < channels; ++c)
                    setStored(*copyOfFg, x, y, c, stored(*fg, x, y, c));
        // Declared outside the conditional so that the separate image lives until the comparisons
        // are done; res is only a plain pointer to one of the two.
        ImgPtr separate = inPlace ? nullptr : makeImage(w, depth, channels);
        IM_Img *res = inPlace ? fg.get() : separate.get();
        IM_UltimatteCSC *op = makeOp(s);
        ASSERT_TRUE(op->execute(res, {fg.get(), scr.get()})) << messages();
        IM_Op::decRef(op);
        for (int y = w.getY(); y <= w.getTopY(); ++y)
            for (int x = w.getX(); x <= w.getLastX(); ++x)
            {
                const IM_Img &in = *copyOfFg;
                // Starts as the foreground and stays so outside the screen's window; only pixels
                // the screen covers go through the model.
                double want[3] = {fraction(in, x, y, 0), fraction(in, x, y, 1), fraction(in, x, y, 2)};
                if (sw.contains(x, y))
                {
                    double F[3] = {want[0], want[1], want[2]};
                    double S[3] = {fraction(*scr, x, y, 0), fraction(*scr, x, y, 1), fraction(*scr, x, y, 2)};
                    model(s, backing, F, S, want);
                }
                for (int c = 0; c < 3; ++c)
                {
                    // No clamp is needed before rounding, as want is either clamped by the model
                    // or an unchanged stored fraction.
                    double v = depth == 2 ? want[c] : std::trunc(want[c] * maxOf(depth) + 0.5);
                    EXPECT_NEAR(stored(*res, x, y, c), v, depth == 2 ? 1e-5 : 1.0)
                        << "round " << round << " pixel " << x << "," << y << " channel " << c;
                }
                for (int c = 3; c < channels; ++c)
                    EXPECT_EQ(stored(*res, x, y, c), stored(in, x, y, c)) << "round " << round << " channel " << c;
            }
    }
    EXPECT_EQ(messages(), "");
}

// Windows sharing no pixel: the result is the foreground, its backing
// colour where it has no data, and the run succeeds.
TEST_F(IMUltimatteCSC, NoOverlapGivesTheForeground)
{
    for (int depth : theDepths)
    {
        // The foreground starts at x = 2, which leaves columns 0 and 1 of the result without data;
        // the screen lies far off at 20, 20.
        IM_Region w(6, 4), fw(4, 4, 2, 0);
        ImgPtr fg = makeImage(fw, depth, 4), scr = makeImage(IM_Region(3, 3, 20, 20), depth, 3);
        ImgPtr res = makeImage(w, depth, 4);
        fg->setBackingColor({0.25f, 0.5f, 0.75f, 1.0f});
        for (int y = 0; y < 4; ++y)
            for (int x = 2; x < 6; ++x)
                for (int c = 0; c < 4; ++c)
                    setValue(*fg, x, y, c, 0.1f * float(c + x));
        IM_UltimatteCSC *op = makeOp(Settings());
        EXPECT_TRUE(op->execute(res.get(), {fg.get(), scr.get()}));
        IM_Op::decRef(op);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    // On integer depths the backing colour is rounded to the nearest level: 0.25
                    // at 8 bits is 63.75 + 0.5, truncated to 64.
                    const double want = x >= 2 ? stored(*fg, x, y, c) : depth == 2 ? fg->getBackingColor(c)
                                                                      : std::trunc(fg->getBackingColor(c) * maxOf(depth) + 0.5);
                    EXPECT_EQ(stored(*res, x, y, c), want) << depth << " " << x << "," << y << " " << c;
                }
    }
    EXPECT_EQ(messages(), "");
}

// Inside the screen's window where the foreground has no data the result
// takes the foreground's backing colour, like outside it.
TEST_F(IMUltimatteCSC, ScreenBeyondTheForegroundGetsItsBackingColour)
{
    IM_Region w(6, 2), fw(3, 2, 3, 0);
    ImgPtr fg = makeImage(fw, 2, 3), scr = makeImage(w, 2, 3), res = makeImage(w, 2, 3);
    fg->setBackingColor({0.25f, 0.5f, 0.75f});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
        {
            for (int c = 0; c < 3; ++c)
            {
                // A value that no correct result holds, so a pixel the operator leaves unwritten
                // is noticed.
                setValue(*res, x, y, c, 9.0f);
                setValue(*scr, x, y, c, c == 2 ? 0.9f : 0.1f);
                if (x >= 3)
                    setValue(*fg, x, y, c, 0.3f);
            }
        }
    IM_UltimatteCSC *op = makeOp(Settings());
    ASSERT_TRUE(op->execute(res.get(), {fg.get(), scr.get()}));
    IM_Op::decRef(op);
    // The backing colour must arrive uncorrected. Put through the model, its green would become
    // 0.5 + 0.357 * (0.2 - 0.1), about 0.536, since the screen does show backing here.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(stored(*res, x, y, c), fg->getBackingColor(c)) << x << "," << y << " " << c;
}

// The checks in their order; nothing is written on a failure.
TEST_F(IMUltimatteCSC, Checks)
{
    IM_Region w(3, 2);
    ImgPtr fg16 = makeImage(w, 1, 4), res16 = makeImage(w, 1, 4), scr8 = makeImage(w, 0, 3);
    ImgPtr res8 = makeImage(w, 0, 4), scr16 = makeImage(w, 1, 3), scr2 = makeImage(w, 1, 2);
    ImgPtr res5 = makeImage(w, 1, 5), fg2 = makeImage(w, 1, 2), res2 = makeImage(w, 1, 2);
    struct Case
    {
        IM_Img *result, *fg, *screen;
        const char *want; // "" for a failure without a message
    };
    // The rows with more than one defect fix the order. A missing screen is reported only after
    // the depths of result and foreground match, and a two-channel screen only after the checks on
    // the result's and the foreground's channels.
    const Case cases[] = {
        {nullptr, fg16.get(), scr16.get(), ""},
        {res16.get(), nullptr, scr16.get(), ""},
        {res8.get(), fg16.get(), nullptr, "Images Result and Foreground don't have the same bit depth"},
        {res16.get(), fg16.get(), nullptr, ""},
        {res16.get(), fg16.get(), scr8.get(), "Images Screen and Foreground don't have the same bit depth"},
        {res5.get(), fg16.get(), scr2.get(), "Images Result and Foreground don't have the same number of channels"},
        {res2.get(), fg2.get(), scr2.get(), "Image Foreground needs 3 channels"},
        {res16.get(), fg16.get(), scr2.get(), "Image Screen needs 3 channels"},
    };
    for (const Case &c : cases)
    {
        std::vector<uint8_t> before = c.result ? bytesOf(*c.result) : std::vector<uint8_t>();
        IM_UltimatteCSC *op = makeOp(Settings());
        EXPECT_FALSE(op->execute(c.result, {c.fg, c.screen})) << c.want;
        IM_Op::decRef(op);
        // Silent cases follow ones that log a message, so this relies on messages() handing over
        // only what came since the last call.
        const std::string text = messages();
        if (*c.want)
        {
            EXPECT_NE(text.find(c.want), std::string::npos) << text;
        }
        else
        {
            EXPECT_EQ(text, "");
        }
        if (c.result)
        {
            EXPECT_EQ(bytesOf(*c.result), before) << c.want;
        }
    }
    // The result's description is the foreground's, whatever the window, depth and channel count
    // of the screen; with a single input the call has to fail.
    IM_UltimatteCSC *op = new IM_UltimatteCSC;
    IM_ImgDesc d(IM_Region(4, 4, 1, 1), 1, 5), other(IM_Region(9, 9), 2, 3), r;
    ASSERT_TRUE(op->computeResultDesc({d, other}, r));
    EXPECT_TRUE(r == d);
    EXPECT_FALSE(op->computeResultDesc({d}, r));
    IM_Op::decRef(op);
}

// Equal bytes on 1, 3 and 8 workers, with a screen of part of the window.
TEST_F(IMUltimatteCSCThreads, WorkersGiveEqualBytes)
{
    // The screen covers x 5 to 24 and y 9 to 38 and so lies wholly inside the window. Rows above
    // and below it are pure foreground, and the rows between mix both kinds of pixel.
    IM_Region w(31, 45, 1, 1), sw(20, 30, 5, 9);
    // Filled by the pass with one worker, which must therefore come first, and then indexed by the
    // position of the depth.
    std::vector<std::vector<uint8_t>> first;
    for (int workers : {1, 3, 8})
    {
        restart(workers);
        size_t i = 0;
        for (int depth : theDepths)
        {
            // The same seed gives every worker count the same input. Braces are needed, since
            // round brackets would make this a function declaration.
            std::mt19937 rng{unsigned(depth)};
            ImgPtr fg = makeImage(w, depth, 5), scr = makeImage(sw, depth, 3), res = makeImage(w, depth, 5);
            for (IM_Img *img : {fg.get(), scr.get()})
                for (int y = img->getY(); y <= img->getTopY(); ++y)
                    for (int x = img->getX(); x <= img->getLastX(); ++x)
                        for (int c = 0; c < img->getChannels(); ++c)
                            setValue(*img, x, y, c, float(rng() % 1000) / 999.0f);
            IM_UltimatteCSC *op = makeOp(Settings());
            ASSERT_TRUE(op->execute(res.get(), {fg.get(), scr.get()}));
            IM_Op::decRef(op);
            if (workers == 1)
                first.push_back(bytesOf(*res));
            else
                EXPECT_EQ(bytesOf(*res), first[i]) << depth << " workers " << workers;
            ++i;
        }
    }
}
