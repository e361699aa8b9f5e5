// Colour matching against a plain double-precision model of its four
// steps, at the three depths: neutral settings return every level, the
// documented cases of each step, random settings, extra channels, the
// checks and equal bytes on any number of workers.

#include "IMTestUtil.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_UltimatteCC.h"

#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace IMTest;

namespace {

// Runs the colour matching operator on small images and compares the stored result with expected
// values worked out here. A Grade holds the settings and goes two ways: makeOp hands it to a new
// operator, and model repeats the calculation in double precision on fractions of the top level.
// maxOf and fraction translate between those fractions and the levels an image stores. Fixed cases
// pin down single steps, random grades are held against model, and the worker test compares runs
// of the operator with each other. Operators are released with IM_Op::decRef after their run,
// while ImgPtr owns the images.
const int theDepths[] = {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32};

// Relies on the depth constants being 0, 1 and 2, the same numbers the tests pass as literals.
// Float counts as having a top level of 1, so dividing by it changes nothing.
double maxOf(int depth) { return depth == 0 ? 255.0 : depth == 1 ? 65535.0 : 1.0; }

// The defaults are the neutral grade: 0.0125 * 80 is a factor of 1, while 0.008 * 50 - 0.4 and
// 0.016 * 50 - 0.8 are both 0. A test therefore changes only the settings it is about.
struct Grade
{
    double level[3] = {80, 80, 80};
    double gamma[3] = {50, 50, 50};
    double black[3] = {50, 50, 50};
    double sat[3] = {80, 80, 80};
};

// The operator comes from new, and the caller has to give it back with IM_Op::decRef.
IM_UltimatteCC *
makeOp(const Grade &g)
{
    IM_UltimatteCC *op = new IM_UltimatteCC;
    op->setLevel(float(g.level[0]), float(g.level[1]), float(g.level[2]));
    op->setGamma(float(g.gamma[0]), float(g.gamma[1]), float(g.gamma[2]));
    op->setBlack(float(g.black[0]), float(g.black[1]), float(g.black[2]));
    op->setSaturation(float(g.sat[0]), float(g.sat[1]), float(g.sat[2]));
    return op;
}

double clampD(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

// The model of one pixel's colour: fractions in, fractions out.
void
model(const Grade &g, const double in[3], double alpha, double out[3])
{
    // After clamping to 0..100, saturation and gain run from 0 to 1.25, black from -0.4 to 0.4 and
    // gamma from -0.8 to 0.8.
    double sat[3], black[3], gamma[3], gain[3];
    for (int i = 0; i < 3; ++i)
    {
        sat[i] = 0.0125 * clampD(g.sat[i], 0, 100);
        black[i] = 0.008 * clampD(g.black[i], 0, 100) - 0.4;
        gamma[i] = 0.016 * clampD(g.gamma[i], 0, 100) - 0.8;
        gain[i] = 0.0125 * clampD(g.level[i], 0, 100);
    }
    // Taken from the untouched input before the loop, so that no channel's result leaks into the
    // luma used for the next one.
    const double Y = 0.299 * in[0] + 0.587 * in[1] + 0.114 * in[2];
    for (int i = 0; i < 3; ++i)
    {
        double c = in[i];
        // A neutral step is skipped, not run with a factor of 1, because its clamp would still
        // act: 1.5 has to stay 1.5 at saturation 80. The tolerance absorbs rounding in the
        // coefficient.
        if (std::fabs(sat[i] - 1) > 1e-9)
            c = clampD(sat[i] * c + (1 - sat[i]) * Y, 0, 1);
        // Only the lower end is limited. With a coefficient of -0.4, a value of 1 over alpha 0.5
        // becomes 1 - 0.4 * (0.5 - 1) = 1.2 and goes on to the next step like that.
        if (std::fabs(black[i]) > 1e-9)
            c = std::max(c + black[i] * (alpha - c), 0.0);
        // 0 and 1 stay where they are and the middle bends most: 0.5 at coefficient 0.8 gives 0.5
        // + 0.8 * 0.25 = 0.7.
        if (std::fabs(gamma[i]) > 1e-9)
            c = c + gamma[i] * c * (1 - c);
        // The cap at 1 belongs to this step, so a gain of 1 lets larger values through.
        if (std::fabs(gain[i] - 1) > 1e-9)
            c = std::min(gain[i] * c, 1.0);
        out[i] = c;
    }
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

class IMUltimatteCC : public ModuleTest
{
protected:
    // Grades one RGBA float pixel and answers its four values.
    std::vector<double> gradeFloat(const Grade &g, std::vector<float> px)
    {
        IM_Region w(1, 1);
        ImgPtr fg = makeImage(w, 2, 4), res = makeImage(w, 2, 4);
        for (int c = 0; c < 4; ++c)
            setValue(*fg, 0, 0, c, px[size_t(c)]);
        IM_UltimatteCC *op = makeOp(g);
        // EXPECT and not ASSERT, because a fatal gtest assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(op->execute(res.get(), {fg.get()}));
        IM_Op::decRef(op);
        return {stored(*res, 0, 0, 0), stored(*res, 0, 0, 1), stored(*res, 0, 0, 2), stored(*res, 0, 0, 3)};
    }
};

// Adds nothing to its base, but gives the worker test a suite name that can be selected on its
// own.
class IMUltimatteCCThreads : public IMUltimatteCC
{
};

} // namespace

// Neutral settings give back every 8- and 16-bit level in every channel
// and float values as they are, beyond [0, 1] too; settings never set
// grade every colour channel to 0.
TEST_F(IMUltimatteCC, NeutralReturnsEveryLevel)
{
    for (int depth : theDepths)
    {
        // One column for each level of the integer depths, so a single row can hold them all.
        const int n = depth == 0 ? 256 : depth == 1 ? 65536 : 1000;
        IM_Region w(n, 2);
        ImgPtr fg = makeImage(w, depth, 5), res = makeImage(w, depth, 5);
        std::mt19937 rng(5);
        // For integers, x runs through all n columns, so each row and channel holds every level
        // once. The shifts make channels and rows differ: at 8 bits, x = 250 in channel 1 of row 0
        // gives 287 % 256 = 31. Float values run from -1 to 2.999, and the cast to int comes
        // before the subtraction because unsigned arithmetic would wrap.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < n; ++x)
                for (int c = 0; c < 5; ++c)
                    setStored(*fg, x, y, c,
                              depth == 2 ? double(int(rng() % 4000) - 1000) / 1000.0 : double((x + 37 * c + 11 * y) % n));
        IM_UltimatteCC *op = makeOp(Grade());
        ASSERT_TRUE(op->execute(res.get(), {fg.get()}));
        IM_Op::decRef(op);
        EXPECT_EQ(bytesOf(*res), bytesOf(*fg)) << depth;

        // The result image still holds the neutral run's copy, so the zeros expected below must
        // really be written.
        IM_UltimatteCC *unset = new IM_UltimatteCC;
        ASSERT_TRUE(unset->execute(res.get(), {fg.get()}));
        IM_Op::decRef(unset);
        // Every 97th column of row 1 is enough here. Channels 3 and 4 must still match the
        // foreground.
        for (int x = 0; x < n; x += 97)
            for (int c = 0; c < 5; ++c)
                EXPECT_EQ(stored(*res, x, 1, c), c < 3 ? 0.0 : stored(*fg, x, 1, c)) << depth << " " << x;
    }
    EXPECT_EQ(messages(), "");
}

// The documented cases of each step, on float pixels.
TEST_F(IMUltimatteCC, StepCases)
{
    struct Case
    {
        const char *what;
        double level, gamma, black, sat; // on all three channels
        std::vector<float> in;
        // An entry of 99 is a marker and no expected colour: that channel is only checked to lie
        // strictly between 0 and 1.
        std::vector<double> want;
    };
    // About 0.5146. At saturation 0 the pixel's own colour drops out, so all three channels must
    // land on this value.
    const float y = float(0.299 * 0.2 + 0.587 * 0.6 + 0.114 * 0.9);
    // The 2/7 is where black 0 reaches zero under alpha 1: c - 0.4 * (1 - c) = 1.4c - 0.4, so
    // 0.2857 falls just below it. In the last row, level 150 acts as 100 and gamma -5 as 0, and
    // 0.5 becomes 0.5 - 0.8 * 0.25 = 0.3, then 0.3 * 1.25 = 0.375.
    const Case cases[] = {
        {"luma", 80, 50, 50, 0, {0.2f, 0.6f, 0.9f, 1}, {y, y, y, 1}},
        {"above 1 passes", 80, 50, 50, 80, {1.5f, 0.5f, -0.25f, 1}, {1.5, 0.5, -0.25, 1}},
        {"saturation clamps", 80, 50, 50, 81, {1.5f, 0.5f, -0.25f, 1}, {1, 99, 0, 1}},
        {"level scales and caps", 100, 50, 50, 80, {0.9f, 0.4f, 1.5f, 1}, {1, 0.5, 1, 1}},
        {"black towards alpha", 80, 50, 100, 80, {0.1f, 0.5f, 0.0f, 0.6f}, {0.1 + 0.2, 0.5 + 0.04, 0.24, 0.6}},
        {"black away from alpha", 80, 50, 0, 80, {1.0f, 0.5f, 0.25f, 1}, {1, 0.3, 0, 1}},
        {"black below 2/7", 80, 50, 0, 80, {0.2857f, 0.1f, 0.0f, 1}, {0, 0, 0, 1}},
        {"gamma lifts", 80, 100, 50, 80, {0.5f, 0.0f, 1.0f, 1}, {0.7, 0, 1, 1}},
        {"clamped settings", 150, -5, 50, 80, {0.5f, 0.9f, 0.2f, 1}, {0.375, 1, 0.09, 1}},
    };
    for (const Case &c : cases)
    {
        Grade g;
        for (int i = 0; i < 3; ++i)
            g.level[i] = c.level, g.gamma[i] = c.gamma, g.black[i] = c.black, g.sat[i] = c.sat;
        std::vector<double> got = gradeFloat(g, c.in);
        for (size_t i = 0; i < 4; ++i)
        {
            // The model would give about 0.4973 here, since a factor of 1.0125 pushes 0.5 slightly
            // away from the luma of 0.7135.
            if (c.want[i] == 99)
            {
                // Saturation 81 on 0.5: its own value, clamped within [0, 1].
                EXPECT_GT(got[i], 0.0) << c.what;
                EXPECT_LT(got[i], 1.0) << c.what;
                continue;
            }
            EXPECT_NEAR(got[i], c.want[i], 1e-6) << c.what << " channel " << i;
        }
    }
}

// A level above alpha with a negative black coefficient and a gain of 1
// lands above the top level: it is stored as the top level, not wrapped.
TEST_F(IMUltimatteCC, IntegerWritesClamp)
{
    Grade g;
    // Black 0 gives the coefficient -0.4, and every other setting stays neutral, so no later step
    // caps the value before it is stored.
    g.black[0] = g.black[1] = g.black[2] = 0;
    for (int depth : {0, 1})
    {
        IM_Region w(1, 1);
        ImgPtr fg = makeImage(w, depth, 4), res = makeImage(w, depth, 4);
        const double m = maxOf(depth);
        // At 8 bits alpha is 127, about 0.498. The full level grows to about 1.2 and level 229 to
        // about 1.06, both past the top, while 0 is pushed below zero and stops there.
        setStored(*fg, 0, 0, 0, m);
        setStored(*fg, 0, 0, 1, std::floor(m * 0.9));
        setStored(*fg, 0, 0, 2, 0);
        setStored(*fg, 0, 0, 3, std::floor(m / 2));
        IM_UltimatteCC *op = makeOp(g);
        ASSERT_TRUE(op->execute(res.get(), {fg.get()}));
        IM_Op::decRef(op);
        EXPECT_EQ(stored(*res, 0, 0, 0), m) << depth;
        EXPECT_EQ(stored(*res, 0, 0, 1), m) << depth;
        EXPECT_EQ(stored(*res, 0, 0, 2), 0) << depth;
        EXPECT_EQ(stored(*res, 0, 0, 3), std::floor(m / 2)) << depth;
    }
}

// Random settings per channel on random premultiplied pixels, five and
// four channels, a result window inside the foreground's, against the
// model.
TEST_F(IMUltimatteCC, RandomGradesMatchTheModel)
{
    std::mt19937 rng(1074);
    std::uniform_real_distribution<double> unit(0, 1), ctl(0, 100);
    for (int round = 0; round < 9; ++round)
    {
        // With nine rounds each depth comes up three times, and the alternating channel count
        // gives every depth both four and five channels.
        const int depth = theDepths[round % 3];
        const int channels = 4 + round % 2;
        Grade g;
        for (int i = 0; i < 3; ++i)
        {
            // Round 0 keeps the gain at 1, so its level step is skipped and does no capping.
            g.level[i] = round == 0 ? 80 : ctl(rng);
            g.gamma[i] = ctl(rng);
            g.black[i] = ctl(rng);
            // Green keeps neutral saturation while red and blue are mixed with the luma, which
            // shows that the step is skipped per channel.
            g.sat[i] = i == 1 ? 80 : ctl(rng);
        }
        // The foreground covers x 1 to 9 and y 1 to 8, the result x 3 to 8 and y 2 to 6. Mixing up
        // the two origins would read the wrong pixels.
        IM_Region big(9, 8, 1, 1), w(6, 5, 3, 2);
        ImgPtr fg = makeImage(big, depth, channels), res = makeImage(w, depth, channels);
        for (int y = big.getY(); y <= big.getTopY(); ++y)
            for (int x = big.getX(); x <= big.getLastX(); ++x)
            {
                const double a = unit(rng);
                // Colour is a share of alpha and so never exceeds it; a fifth channel is
                // independent of both.
                for (int c = 0; c < channels; ++c)
                    setValue(*fg, x, y, c, float(c == 3 ? a : c < 3 ? a * unit(rng) : unit(rng)));
            }
        IM_UltimatteCC *op = makeOp(g);
        ASSERT_TRUE(op->execute(res.get(), {fg.get()})) << messages();
        IM_Op::decRef(op);
        for (int y = w.getY(); y <= w.getTopY(); ++y)
            for (int x = w.getX(); x <= w.getLastX(); ++x)
            {
                // The model starts from what the image really stores, so rounding of the random
                // values on the way in does not count as an error.
                double in[3] = {fraction(*fg, x, y, 0), fraction(*fg, x, y, 1), fraction(*fg, x, y, 2)};
                double out[3];
                model(g, in, fraction(*fg, x, y, 3), out);
                for (int c = 0; c < 3; ++c)
                {
                    // Adding 0.5 and truncating rounds to the nearest level: 0.5 at 8 bits is
                    // 127.5 + 0.5 = 128. The allowance of one level covers values close to such a
                    // boundary.
                    const double want = depth == 2 ? out[c] : std::trunc(clampD(out[c], 0, 1) * maxOf(depth) + 0.5);
                    EXPECT_NEAR(stored(*res, x, y, c), want, depth == 2 ? 1e-5 : 1.0)
                        << "round " << round << " pixel " << x << "," << y << " channel " << c;
                }
                for (int c = 3; c < channels; ++c)
                    EXPECT_EQ(stored(*res, x, y, c), stored(*fg, x, y, c)) << round;
            }
    }
    EXPECT_EQ(messages(), "");
}

// The checks in their order; nothing is written on a failure.
TEST_F(IMUltimatteCC, Checks)
{
    IM_Region w(3, 2, 1, 1);
    ImgPtr fg4 = makeImage(w, 0, 4), fg3 = makeImage(w, 0, 3), res16 = makeImage(w, 1, 4);
    ImgPtr res4 = makeImage(w, 0, 4), res3 = makeImage(w, 0, 3), res5 = makeImage(w, 0, 5);
    ImgPtr fgSmall = makeImage(IM_Region(2, 2, 1, 1), 0, 4);
    struct Case
    {
        IM_Img *result, *fg;
        const char *want; // "" for a failure without a message
    };
    // Some rows break several rules at once to fix the order: res16 with fg3 differs in depth and
    // channel count and has too few channels, yet the depth message is expected.
    const Case cases[] = {
        {nullptr, fg4.get(), ""},
        {res4.get(), nullptr, ""},
        {res16.get(), fg3.get(), "Images Result and Foreground don't have the same bit depth"},
        {res3.get(), fg3.get(), "Image Foreground needs 4 channels"},
        {res5.get(), fg4.get(), "Images Result and Foreground don't have the same number of channels"},
        {res4.get(), fgSmall.get(), "Image Result is not inside of image Foreground"},
    };
    for (const Case &c : cases)
    {
        std::vector<uint8_t> before = c.result ? bytesOf(*c.result) : std::vector<uint8_t>();
        IM_UltimatteCC *op = makeOp(Grade());
        EXPECT_FALSE(op->execute(c.result, {c.fg})) << c.want;
        IM_Op::decRef(op);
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
}

// Equal bytes on 1, 3 and 8 workers.
TEST_F(IMUltimatteCCThreads, WorkersGiveEqualBytes)
{
    // Neither 29 nor 43 is a multiple of 3 or 8, so those worker counts cannot share the window
    // evenly along either side.
    IM_Region w(29, 43, 2, 1);
    Grade g;
    // Every channel gets its own settings; blue ends at level 80, a gain of 1, so its level step
    // is skipped.
    for (int i = 0; i < 3; ++i)
        g.level[i] = 90 - 5 * i, g.gamma[i] = 60 + i, g.black[i] = 40 + 7 * i, g.sat[i] = 70 + 9 * i;
    // One entry per depth, filled while workers is 1. That count must stay first in the list, or
    // first[i] would be read before it exists.
    std::vector<std::vector<uint8_t>> first;
    for (int workers : {1, 3, 8})
    {
        // The images of the previous round have gone out of scope by now; only the copied bytes in
        // first outlive the restart.
        restart(workers);
        size_t i = 0;
        for (int depth : theDepths)
        {
            // Seeding by depth repeats the same pixels for every worker count. The braces matter:
            // with round brackets this line would declare a function.
            std::mt19937 rng{unsigned(depth)};
            ImgPtr fg = makeImage(w, depth, 5), res = makeImage(w, depth, 5);
            for (int y = w.getY(); y <= w.getTopY(); ++y)
                for (int x = w.getX(); x <= w.getLastX(); ++x)
                    for (int c = 0; c < 5; ++c)
                        setValue(*fg, x, y, c, float(rng() % 1000) / 999.0f);
            IM_UltimatteCC *op = makeOp(g);
            ASSERT_TRUE(op->execute(res.get(), {fg.get()}));
            IM_Op::decRef(op);
            if (workers == 1)
                first.push_back(bytesOf(*res));
            else
                EXPECT_EQ(bytesOf(*res), first[i]) << depth << " workers " << workers;
            ++i;
        }
    }
}
