// The screen keyer against a plain double-precision model of its
// arithmetic, written here pixel by pixel, at the three depths: neutral
// keys of known pixels, garbage and hold-out mattes, matte-only mode,
// clamped and NaN settings, random settings and windows, the checks in
// their order and equal bytes on any number of workers.

#include "IMTestUtil.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Ultimatte.h"
#include "IM_UltimatteCC.h"
#include "IM_UltimatteCSC.h"
#include "IM_UltimatteUtil.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace IMTest;

namespace {

// The values behind these names are 0, 1 and 2, which several tests write directly. Within one run
// the result, the foreground and the mattes must share a depth.
const int theDepths[] = {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32};

// The 18 controls in their index order.
enum
{
    C_DENSITY,
    C_GLOSS,
    C_GLOSS2,
    C_RED,
    C_GREEN,
    C_BLUE,
    C_CLEAN,
    C_CLEAN_BAL,
    C_LEVEL,
    C_SHADOW,
    C_WHITE,
    C_GRAY,
    C_BLACK,
    C_GATE13,
    C_GATE2,
    C_VEIL_R,
    C_VEIL_G,
    C_VEIL_B,
    // Sizes the control arrays, so a new control goes above it and needs a default in Key, a
    // setter call in configure() and a term in model().
    C_COUNT
};

struct Key
{
    double backing[3] = {0, 0, 1};
    // These defaults make the model's terms neutral. Density 50 gives K = 0.02 * 50 = 1, level 50
    // gives L = 0.75 + 0.25 = 1, white 50 gives W = 0.6 + 0.4 = 1, and gray, black and veil at 50
    // give 0.
    double ctl[C_COUNT] = {50, 0, 0, 100, 100, 100, 0, 50, 50, 50, 50, 50, 50, 100, 0, 50, 50, 50};
    bool matteOnly = false;
    bool invert = false;
};

// Hands the values over unclamped, so that out-of-range and NaN settings meet the operation's own
// limits. The matte channels are not part of a key; tests that need a particular one set it
// themselves.
void
configure(IM_Ultimatte &op, const Key &k)
{
    const double *c = k.ctl;
    op.setBackingColor(float(k.backing[0]), float(k.backing[1]), float(k.backing[2]));
    op.setMatteDensity(float(c[C_DENSITY]));
    op.setBlackGloss(float(c[C_GLOSS]));
    op.setBlackGloss2(float(c[C_GLOSS2]));
    op.setDensity(float(c[C_RED]), float(c[C_GREEN]), float(c[C_BLUE]));
    op.setCleanUp(float(c[C_CLEAN]));
    op.setCleanUpBalance(float(c[C_CLEAN_BAL]));
    op.setLevelBalance(float(c[C_LEVEL]));
    op.setShadowNoise(float(c[C_SHADOW]));
    op.setWhiteBalance(float(c[C_WHITE]));
    op.setGrayBalance(float(c[C_GRAY]));
    op.setBlackBalance(float(c[C_BLACK]));
    op.setGate13(float(c[C_GATE13]));
    op.setGate2(float(c[C_GATE2]));
    op.setVeil(float(c[C_VEIL_R]), float(c[C_VEIL_G]), float(c[C_VEIL_B]));
    op.setMatteOnly(k.matteOnly);
    op.setInvertMatte(k.invert);
}

// A NaN fails both comparisons and comes back unchanged, so the model cannot stand in for NaN
// settings. The clamping test therefore compares two runs of the operation.
double clampD(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }
double pos(double v) { return v > 0 ? v : 0; }
// Keeps the divisors of the normalisers at 0.001 or more, which limits them to 1000 and avoids a
// division by zero for a black backing.
double floorD(double v) { return v > 0.001 ? v : 0.001; }

// The model: one pixel's red, green, blue and matte channel. hold < 0
// means no hold-out, garbage < 0 no garbage matte.
std::vector<double>
model(const Key &k, int backing, const double p[3], double garbage, double hold, double absentHold)
{
    // Each row names the backing channel first, then the other two. Their order matters, because
    // the spill limit S treats o1 and o2 differently: for blue, o1 is red and o2 is green.
    static const int roles[3][3] = {{0, 2, 1}, {1, 0, 2}, {2, 0, 1}};
    const int b = roles[backing][0], o1 = roles[backing][1], o2 = roles[backing][2];
    double v[C_COUNT];
    for (int i = 0; i < C_COUNT; ++i)
        v[i] = clampD(k.ctl[i], 0, 100);
    const double K = 0.02 * v[C_DENSITY], g1 = 0.002 * v[C_GLOSS], g2 = 0.002 * v[C_GLOSS2];
    const double dens[3] = {0.01 * v[C_RED], 0.01 * v[C_GREEN], 0.01 * v[C_BLUE]};
    const double c = 0.01 * v[C_CLEAN], bal = v[C_CLEAN_BAL], L = 0.75 + 0.005 * v[C_LEVEL];
    const double R = 0.9 + 0.002 * v[C_SHADOW], W = 0.6 + 0.008 * v[C_WHITE];
    const double Gy = 0.016 * v[C_GRAY] - 0.8, Bb = 0.004 * v[C_BLACK] - 0.2;
    const double Ga = 0.01 * v[C_GATE13], Gb = 0.01 * v[C_GATE2];
    const double veil[3] = {0.004 * v[C_VEIL_R] - 0.2, 0.004 * v[C_VEIL_G] - 0.2, 0.004 * v[C_VEIL_B] - 0.2};
    double kc[3];
    for (int i = 0; i < 3; ++i)
        kc[i] = clampD(k.backing[i], 0, 1);
    // Shadow noise scales one side only, so at least one of the two factors is 1. Setting 0 gives
    // R = 0.9 and s1 = 0.9, setting 100 gives R = 1.1 and s2 = 0.9, and 50 leaves both at 1.
    double s1 = 1, s2 = 1;
    if (R < 1)
        s1 = R;
    else
        s2 = 2 - R;
    // The same gloss arithmetic as Bg and Bk below, applied to the backing colour. Dividing by it
    // brings a pixel of exactly that colour to a matte of 1 at neutral settings; a change to one
    // place needs the same change in the other.
    const double D = std::max(kc[b] - g2 * (1 - kc[b]), 0.0) - g1;
    const double N1 = 1 / floorD(s1 * (D - K * kc[o1])), N2 = 1 / floorD(s1 * (D - K * kc[o2]));
    const double Q1 = 1 / floorD(s1 * (D - K * dens[o1] * kc[o1]));
    const double Q2 = 1 / floorD(s1 * (D - K * dens[o2] * kc[o2]));
    const double Nb = 1 / floorD(s2 * D);
    // The balance weakens one of the two clean-up gains and leaves the other whole: at 75 cg is
    // multiplied by 25 / 50 = 0.5, at 0 cd becomes 0, and at 50 both stay.
    double cd = 4 * c, cg = 3 * c;
    if (bal > 50)
        cg = cg * (100 - bal) / 50;
    else if (bal < 50)
        cd = cd * bal / 50;

    const double Pb = p[b], P1 = p[o1], P2 = p[o2];
    const double Bg = pos(Pb - g2 * (1 - Pb)), Bk = Bg - g1;
    const double a1 = N1 * (Bk - K * P1), a2 = N2 * (Bk - K * P2);
    const double e1 = Q1 * (Bk - K * dens[o1] * P1), e2 = Q2 * (Bk - K * dens[o2] * P2);
    // The smallest estimate wins and negatives become 0. For the neutral blue key and pixel 0.2,
    // 0.3, 0.6 the estimates are 0.6, max(0.4, 0.3) = 0.4 and min(0.4, 0.3) = 0.3, so E is 0.3.
    double E = pos(std::min({Nb * Bk, std::max(a1, a2), std::min(e1, e2)}));
    // The limit comes before anything uses E, so a hold-out changes the colours as well as the
    // matte. A hold-out of 0 gives E = 0 and thus an opaque pixel, unless garbage covers it.
    E = std::min(E, hold >= 0 ? hold : absentHold);
    double A = E * (L + cg);
    std::vector<double> out(4, 0.0);
    // Matte-only mode needs no colour work. Garbage joins by maximum before the clamp, so A is
    // within 0 to 1 when it is inverted, and the three colour entries stay 0.
    if (k.matteOnly)
    {
        if (garbage >= 0)
            A = std::max(A, garbage);
        A = clampD(A, 0, 1);
        out[3] = k.invert ? A : 1 - A;
        return out;
    }
    // Takes away the backing in proportion to the matte; the veil shifts how much. In the example
    // above red and green stay 0.2 and 0.3, as their backing is 0, and blue drops to 0.6 - 0.3 =
    // 0.3.
    double F1 = pos(P1 - (kc[o1] - veil[o1]) * E), F2 = pos(P2 - (kc[o2] - veil[o2]) * E);
    double Fb = pos(Bg - (kc[b] - veil[b]) * E);
    // The black term acts on what neither the foreground blue nor the matte accounts for. The gray
    // term bends the middle and leaves T = 0 and T = 1 where they are, since T * (1 - T) is 0
    // there.
    const double T = Fb + (1 - Fb - E) * Bb, U = T + T * (1 - T) * Gy;
    // The highest backing-channel value allowed before spill is removed. With neutral gates and
    // the colours 0.5 and 0.4 it is the smaller, 0.4, so a remaining blue of 0.5 loses 0.1. With
    // 0.2 and 0.3 it is 0.3 + 0.1 = 0.4, and a blue of 0.3 is kept.
    const double S = F2 <= F1 ? F2 + Gb * (F1 - F2) : (1 - Ga) * F1 + Ga * F2 + Ga * (F2 - F1);
    Fb = pos(Fb - pos(U * W - S));
    // Clean-up darkens the colours where the matte is present and stops at 0. With E = 0.3 and cd
    // = 1 the factor is 0.7.
    const double C = pos(1 - E * cd);
    F1 *= C, F2 *= C, Fb *= C;
    // Garbage fades the colours by its fraction and raises the matte to at least that fraction. A
    // value of 1 leaves black with a full matte.
    if (garbage >= 0)
    {
        F1 *= 1 - garbage, F2 *= 1 - garbage, Fb *= 1 - garbage;
        A = std::max(A, garbage);
    }
    // The results go back to the channels they came from, so the output is in red, green, blue
    // order whichever backing was keyed.
    out[o1] = clampD(F1, 0, 1);
    out[o2] = clampD(F2, 0, 1);
    out[b] = clampD(Fb, 0, 1);
    A = clampD(A, 0, 1);
    out[3] = k.invert ? A : 1 - A;
    return out;
}

double maxOf(int depth) { return depth == 0 ? 255.0 : depth == 1 ? 65535.0 : 1.0; }

// A model value as the stored sample of a depth.
double
storedOf(int depth, double v)
{
    // Float samples pass through unrounded. For 8 bits a value of 0.5 becomes trunc(127.5 + 0.5) =
    // 128.
    return depth == IM_BitDepth::FLOAT32 ? v : std::trunc(maxOf(depth) * v + 0.5);
}

ImgPtr
makeImage(const IM_Region &w, int depth, int channels)
{
    return ImgPtr(IM_Img::create(IM_ImgDesc(w, depth, channels), "test"));
}

// A stored sample as a fraction (hold-outs: integer levels read 2 i / max).
double
fraction(const IM_Img &img, int x, int y, int c, bool hold = false)
{
    double v = stored(img, x, y, c);
    if (img.getBitDepth() == IM_BitDepth::FLOAT32)
        return v;
    // Doubling lets an integer hold-out cover 0 to 2, the range of the limit used when there is
    // none: the top level reads 2, so it limits no more than a missing hold-out does.
    return (hold ? 2.0 : 1.0) * v / maxOf(img.getBitDepth());
}

class IMUltimatte : public ModuleTest
{
protected:
    // Keys one pixel at a depth (one-pixel images, no mattes unless given
    // as values on the float scale) and answers the four stored samples
    // (one in matte-only mode, at index 3).
    std::vector<double> keyPixel(const Key &k, int depth, const double p[3], double garbage = -1,
                                 double hold = -1)
    {
        IM_Region w(1, 1);
        ImgPtr fg = makeImage(w, depth, 3);
        for (int c = 0; c < 3; ++c)
            setValue(*fg, 0, 0, c, float(p[c]));
        // The pointers stay null unless a value of 0 or more was passed, and execute() receives
        // the null as an absent matte. A value of 0 is therefore a real matte, not a missing one.
        ImgPtr g, h;
        if (garbage >= 0)
        {
            g = makeImage(w, depth, 1);
            setValue(*g, 0, 0, 0, float(garbage));
        }
        if (hold >= 0)
        {
            h = makeImage(w, depth, 1);
            setValue(*h, 0, 0, 0, float(hold));
        }
        ImgPtr res = makeImage(w, depth, k.matteOnly ? 1 : 4);
        IM_Ultimatte *op = new IM_Ultimatte;
        configure(*op, k);
        op->setGarbageMatteChannel(0);
        op->setHoldOutChannel(0);
        // The result window and depth match the inputs here, so a false return means a broken
        // precondition or a failed run, not a wrong key.
        EXPECT_TRUE(op->execute(res.get(), {fg.get(), g.get(), h.get()}));
        IM_Op::decRef(op);
        std::vector<double> out(4, 0.0);
        if (k.matteOnly)
            out[3] = stored(*res, 0, 0, 0);
        else
            for (int c = 0; c < 4; ++c)
                out[c] = stored(*res, 0, 0, c);
        return out;
    }

    // The model of that pixel as stored samples: inputs snapped to the
    // depth's levels first.
    std::vector<double> modelPixel(const Key &k, int backing, int depth, const double p[3],
                                   double garbage = -1, double hold = -1)
    {
        // Without this snapping the rounding of the inputs would count as an error of the key and
        // could exceed the one level allowed. The scale is 2 for hold-outs and applies to integer
        // depths only, so a hold-out of 1 limits the matte at 1 in float and at 2 in 8 or 16 bits.
        auto level = [&](double v, double scale) {
            if (depth == IM_BitDepth::FLOAT32)
                return v;
            double m = maxOf(depth);
            return scale * double(depth == 0 ? IMquantize8(float(v)) : IMquantize16(float(v))) / m;
        };
        double q[3] = {level(p[0], 1), level(p[1], 1), level(p[2], 1)};
        std::vector<double> m = model(k, backing, q, garbage >= 0 ? level(garbage, 1) : -1,
                                      hold >= 0 ? level(hold, 2) : -1, 2.0);
        for (double &v : m)
            v = storedOf(depth, v);
        if (k.matteOnly)
            m[0] = m[1] = m[2] = 0;
        return m;
    }

    void expectNear(const std::vector<double> &got, const std::vector<double> &want, int depth,
                    double floatTolerance, const std::string &what)
    {
        // Integer results may differ by one level, because a tiny difference between float and
        // double arithmetic can tip the rounding to the neighbouring level.
        const double tol = depth == IM_BitDepth::FLOAT32 ? floatTolerance : 1.0;
        for (size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(got[c], want[c], tol) << what << " depth " << depth << " channel " << c;
    }
};

// GoogleTest uses the fixture's name as the suite name, so a filter can pick the worker test apart
// from the others.
class IMUltimatteThreads : public IMUltimatte
{
};

} // namespace

// Neutral controls, blue backing: the known keys, the mattes, the alpha
// flag and the backing choice, at every depth against the model (and the
// float results against the expected values).
TEST_F(IMUltimatte, NeutralKeysAtEveryDepth)
{
    struct Case
    {
        const char *what;
        double p[3];
        double garbage, hold;
        double backing[3];
        bool invert;
        double want[4]; // float result, -1: not checked beyond the model
    };
    const Case cases[] = {
        {"backing", {0, 0, 1}, -1, -1, {0, 0, 1}, false, {0, 0, 0, 0}},
        {"grey", {0.5, 0.5, 0.5}, -1, -1, {0, 0, 1}, false, {0.5, 0.5, 0.5, 1}},
        {"partial", {0.2, 0.3, 0.6}, -1, -1, {0, 0, 1}, false, {0.2, 0.3, 0.3, 0.7}},
        {"spill", {0.5, 0.4, 0.7}, -1, -1, {0, 0, 1}, false, {0.5, 0.4, 0.4, 0.8}},
        {"garbage", {0.2, 0.3, 0.6}, 1, -1, {0, 0, 1}, false, {0, 0, 0, 0}},
        {"hold-out", {0.2, 0.3, 0.6}, -1, 0, {0, 0, 1}, false, {0.2, 0.3, 0.4, 1}},
        {"matte", {0.2, 0.3, 0.6}, -1, -1, {0, 0, 1}, true, {0.2, 0.3, 0.3, 0.3}},
        {"yellowish backing", {0.2, 0.3, 0.6}, -1, -1, {0.5, 0.5, 0.2}, false, {-1, -1, -1, -1}},
        {"black backing", {0.2, 0.3, 0.6}, -1, -1, {0, 0, 0}, false, {-1, -1, -1, -1}},
    };
    for (const Case &c : cases)
        for (int depth : theDepths)
        {
            Key k;
            std::copy(c.backing, c.backing + 3, k.backing);
            k.invert = c.invert;
            std::vector<double> got = keyPixel(k, depth, c.p, c.garbage, c.hold);
            // The backing index is 2 in every row. Blue is the largest component in most of them,
            // and the tied and all-black backings fall back to blue too.
            expectNear(got, modelPixel(k, 2, depth, c.p, c.garbage, c.hold), depth, 1e-6, c.what);
            // The rows with -1 have no expected values of their own and rest on the model alone.
            if (depth == IM_BitDepth::FLOAT32 && c.want[0] >= 0)
                expectNear(got, std::vector<double>(c.want, c.want + 4), depth, 1e-6, c.what);
        }
    EXPECT_EQ(messages(), "");
}

// A pixel brighter in the backing channel than the backing colour keys
// past a full matte; without a hold-out the matte is limited at 2 at every
// depth, so level balance 10 scales it back to one full matte everywhere.
TEST_F(IMUltimatte, AbsentHoldOutLimitsAlikeAtEveryDepth)
{
    // The normaliser is 1 / 0.8 = 1.25, so the pixel reaches E = 1.25. Level balance 10 gives L =
    // 0.75 + 0.05 = 0.8, and 1.25 * 0.8 = 1. A limit of 1 would leave only 0.8, which the exact
    // comparison would catch.
    Key k;
    k.backing[2] = 0.8;
    k.ctl[C_LEVEL] = 10;
    k.invert = true;
    const double p[3] = {0, 0, 1};
    for (int depth : theDepths)
        EXPECT_EQ(keyPixel(k, depth, p)[3], maxOf(depth)) << depth;
}

// Controls beyond the rows act as their limits, a control that is not a
// number as the minimum, a backing component that is not a number as 1.
TEST_F(IMUltimatte, ControlsAreClampedAndNaNSafe)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double pixels[][3] = {{0.2, 0.3, 0.6}, {0.5, 0.4, 0.7}, {0.1, 0.9, 0.2}, {0.3, 0.2, 0.95}};
    struct Case
    {
        double set, same;
    };
    // One value goes into all 18 controls at once, and the reference key gets the limit it should
    // act as.
    for (Case c : {Case{150, 100}, Case{-5, 0}, Case{nan, 0}})
        for (int depth : theDepths)
            for (const auto &p : pixels)
            {
                Key k, ref;
                for (int i = 0; i < C_COUNT; ++i)
                    k.ctl[i] = c.set, ref.ctl[i] = c.same;
                k.backing[0] = c.set; // NaN acts as 1, like 150
                // NaN needs its own branch, since clampD() would return it unchanged. A backing of
                // 150 becomes 1 and one of -5 becomes 0.
                ref.backing[0] = std::isnan(c.set) ? 1 : clampD(c.set, 0, 1);
                std::vector<double> got = keyPixel(k, depth, p);
                std::vector<double> want = keyPixel(ref, depth, p);
                // Exact equality is right here: after clamping, both runs should work with
                // identical numbers.
                EXPECT_EQ(got, want) << c.set << " depth " << depth;
                for (double v : got)
                    EXPECT_FALSE(std::isnan(v));
            }
}

// Random settings, backings of each colour, mattes of other windows with a
// channel picked among several, both modes, against the model.
TEST_F(IMUltimatte, RandomKeysMatchTheModel)
{
    // The fixed seed repeats the same settings on each run with a given standard library. The
    // order of the draws matters: one more call to rng changes all the values that follow it.
    std::mt19937 rng(74);
    std::uniform_real_distribution<double> unit(0, 1), ctl(0, 100);
    const double backings[3][3] = {{0.85, 0.2, 0.1}, {0.15, 0.8, 0.25}, {0.1, 0.25, 0.9}};
    for (int round = 0; round < 12; ++round)
    {
        // The depth changes each round and the backing every third, so the first nine rounds meet
        // each pairing once. Matte-only rounds are 3, 7 and 11, inverted ones 1, 6 and 11, and
        // mattes go with even rounds.
        const int depth = theDepths[round % 3];
        const int backing = (round / 3) % 3;
        Key k;
        std::copy(backings[backing], backings[backing] + 3, k.backing);
        for (int i = 0; i < C_COUNT; ++i)
            k.ctl[i] = ctl(rng);
        // K stays at or below 0.02 * 60 = 1.2. With these backings the divisors of the normalisers
        // then stay above 0.2, far from the 0.001 floor, and float errors are not magnified beyond
        // the tolerance.
        k.ctl[C_DENSITY] = 60 * unit(rng); // normalisers stay moderate
        k.matteOnly = round % 4 == 3;
        k.invert = round % 5 == 1;
        const bool mattes = round % 2 == 0;

        // The result covers x 2 to 8 and y 3 to 7. The larger input windows start at other
        // corners, so a row or column offset taken from the wrong image gives wrong pixels.
        IM_Region w(7, 5, 2, 3), wide(10, 9, 0, 1);
        // The fourth and fifth channels hold random values as well and must not affect the key,
        // which reads the first three.
        ImgPtr fg = makeImage(wide, depth, 4 + round % 2);
        ImgPtr g = mattes ? makeImage(wide, depth, 3) : nullptr;
        ImgPtr h = mattes ? makeImage(IM_Region(8, 6, 1, 2), depth, 2) : nullptr;
        for (IM_Img *img : {fg.get(), g.get(), h.get()})
            if (img)
                for (int y = img->getY(); y <= img->getTopY(); ++y)
                    for (int x = img->getX(); x <= img->getLastX(); ++x)
                        for (int c = 0; c < img->getChannels(); ++c)
                            setValue(*img, x, y, c, float(img == h.get() ? 0.6 * unit(rng) : unit(rng)));
        ImgPtr res = makeImage(w, depth, k.matteOnly ? 1 : 4);
        IM_Ultimatte *op = new IM_Ultimatte;
        configure(*op, k);
        op->setGarbageMatteChannel(2);
        op->setHoldOutChannel(1);
        ASSERT_TRUE(op->execute(res.get(), {fg.get(), g.get(), h.get()})) << messages();
        IM_Op::decRef(op);
        for (int y = w.getY(); y <= w.getTopY(); ++y)
            for (int x = w.getX(); x <= w.getLastX(); ++x)
            {
                double p[3] = {fraction(*fg, x, y, 0), fraction(*fg, x, y, 1), fraction(*fg, x, y, 2)};
                std::vector<double> want =
                    model(k, backing, p, g ? fraction(*g, x, y, 2) : -1,
                          h ? fraction(*h, x, y, 1, true) : -1, 2.0);
                std::vector<double> got(4, 0.0);
                if (k.matteOnly)
                    got[3] = stored(*res, x, y, 0);
                else
                    for (int c = 0; c < 4; ++c)
                        got[c] = stored(*res, x, y, c);
                // A matte-only result has one channel, compared with index 3 of the model; the
                // colour entries are skipped.
                for (int c = k.matteOnly ? 3 : 0; c < 4; ++c)
                    EXPECT_NEAR(got[size_t(c)], storedOf(depth, want[size_t(c)]),
                                depth == IM_BitDepth::FLOAT32 ? 1e-5 : 1.0)
                        << "round " << round << " pixel " << x << "," << y << " channel " << c;
            }
    }
    EXPECT_EQ(messages(), "");
}

// A matte channel beyond the matte's channels reads its last channel, one
// below 0 its first.
TEST_F(IMUltimatte, MatteChannelsStayInsideTheMatte)
{
    IM_Region w(1, 1);
    ImgPtr fg = makeImage(w, 2, 3), g = makeImage(w, 2, 3), res = makeImage(w, 2, 4);
    // The pixel's own matte is 0.3 and garbage joins by maximum. Channel -1 reads 0.25, which
    // leaves 0.3, while channel 7 reads 0.75, which wins. Reading the middle channel would give
    // 0.5 in either case.
    const float p[3] = {0.2f, 0.3f, 0.6f}, gv[3] = {0.25f, 0.5f, 0.75f};
    for (int c = 0; c < 3; ++c)
        setValue(*fg, 0, 0, c, p[c]), setValue(*g, 0, 0, c, gv[c]);
    Key k;
    k.invert = true;
    for (int channel : {-1, 7})
    {
        IM_Ultimatte *op = new IM_Ultimatte;
        configure(*op, k);
        op->setGarbageMatteChannel(channel);
        ASSERT_TRUE(op->execute(res.get(), {fg.get(), g.get(), nullptr}));
        IM_Op::decRef(op);
        EXPECT_FLOAT_EQ(float(stored(*res, 0, 0, 3)), channel < 0 ? 0.3f : 0.75f) << channel;
    }
}

// One channel in matte-only mode, four from three, five kept, the
// foreground's window, premultiplied.
TEST_F(IMUltimatte, ResultDescription)
{
    IM_ImgDesc fg(IM_Region(5, 4, 1, 1), IM_BitDepth::UINT8, 3);
    // An absent input still takes its place in the descriptor list, marked by an unknown depth.
    // The list of two at the end of the test is refused.
    IM_ImgDesc none;
    none.setBitDepth(IM_BitDepth::UNKNOWN);
    IM_ImgDesc deep(IM_Region(9, 9), IM_BitDepth::UINT16, 5);
    IM_Ultimatte *op = new IM_Ultimatte;
    IM_ImgDesc r;
    ASSERT_TRUE(op->computeResultDesc({fg, none, none}, r));
    EXPECT_EQ(r.getChannels(), 4);
    EXPECT_TRUE(r.getWindow() == fg.getWindow());
    EXPECT_EQ(r.getPremultiplied(), 1);
    // The 16-bit, five-channel garbage matte raises the depth and the channel count, but the
    // window remains the foreground's.
    ASSERT_TRUE(op->computeResultDesc({fg, deep, none}, r));
    EXPECT_EQ(r.getChannels(), 5);
    EXPECT_EQ(r.getBitDepth(), IM_BitDepth::UINT16);
    EXPECT_TRUE(r.getWindow() == fg.getWindow());
    op->setMatteOnly(true);
    ASSERT_TRUE(op->computeResultDesc({fg, deep, none}, r));
    EXPECT_EQ(r.getChannels(), 1);
    EXPECT_FALSE(op->computeResultDesc({fg, none}, r));
    IM_Op::decRef(op);
}

// The checks in their order, each failing with its message and nothing
// written.
TEST_F(IMUltimatte, ChecksInOrder)
{
    // The outside window has the same size as the result's but starts one column later, so column
    // 2 of the result has no foreground.
    IM_Region w(4, 3, 2, 2), inside(2, 2, 3, 3), outside(4, 3, 3, 2);
    ImgPtr fg8 = makeImage(w, 0, 3), fg5 = makeImage(w, 0, 5), two = makeImage(w, 0, 2);
    ImgPtr res4 = makeImage(w, 0, 4), res1 = makeImage(w, 0, 1), res5 = makeImage(w, 0, 5);
    ImgPtr res16 = makeImage(w, 1, 4), m8 = makeImage(w, 0, 1), m16 = makeImage(w, 1, 1);
    ImgPtr mSmall = makeImage(inside, 0, 1), fgSmall = makeImage(inside, 0, 3);
    ImgPtr empty = makeImage(IM_Region(0, 0), 0, 4), fgOut = makeImage(outside, 0, 3);
    struct Case
    {
        bool matteOnly;
        IM_Img *result;
        std::vector<IM_Img *> inputs;
        const char *want;
    };
    // Several rows break two rules at once, and the message shows which check comes first. A
    // one-channel result with a two-channel foreground, for instance, must complain about the
    // result. Window is tested before depth, and the garbage matte in full before the hold-out, so
    // reordering the checks fails here.
    const Case cases[] = {
        {false, nullptr, {nullptr, nullptr, nullptr}, "Image Result is NULL"},
        {false, res4.get(), {nullptr, nullptr, nullptr}, "Image Foreground is NULL"},
        {false, res1.get(), {two.get(), nullptr, nullptr}, "Image Result needs 4 channels"},
        {true, res4.get(), {two.get(), nullptr, nullptr}, "Image Result needs 1 channels"},
        {false, res5.get(), {fg5.get(), nullptr, nullptr}, "Image Result needs 4 channels"},
        {false, res4.get(), {two.get(), nullptr, nullptr}, "Image Foreground needs 3 channels"},
        {false, res4.get(), {fgSmall.get(), m16.get(), nullptr}, "Image Result is not inside of image Foreground"},
        {false, res4.get(), {fgOut.get(), nullptr, nullptr}, "Image Result is not inside of image Foreground"},
        {false, empty.get(), {fg8.get(), nullptr, nullptr}, "Image Result is not inside of image Foreground"},
        {false, res16.get(), {fg8.get(), m16.get(), nullptr}, "Images Result and Foreground don't have the same bit depth"},
        {false, res4.get(), {fg8.get(), mSmall.get(), m16.get()}, "Image Result is not inside of image Garbage Matte"},
        {false, res4.get(), {fg8.get(), m16.get(), mSmall.get()}, "Images Result and Garbage Matte don't have the same bit depth"},
        {false, res4.get(), {fg8.get(), m8.get(), mSmall.get()}, "Image Result is not inside of image Hold Out"},
        {false, res4.get(), {fg8.get(), nullptr, m16.get()}, "Images Result and Hold Out don't have the same bit depth"},
    };
    for (const Case &c : cases)
    {
        IM_Ultimatte *op = new IM_Ultimatte;
        op->setMatteOnly(c.matteOnly);
        op->setGarbageMatteChannel(0);
        op->setHoldOutChannel(0);
        // Stays empty for the row without a result, where there is nothing to compare.
        std::vector<uint8_t> before;
        if (c.result)
        {
            // A known value in each sample gives the later byte comparison a defined starting
            // state.
            for (int y = c.result->getY(); y <= c.result->getTopY(); ++y)
                for (int x = c.result->getX(); x <= c.result->getLastX(); ++x)
                    for (int ch = 0; ch < c.result->getChannels(); ++ch)
                        setValue(*c.result, x, y, ch, 0.35f);
            before = bytesOf(*c.result);
        }
        EXPECT_FALSE(op->execute(c.result, c.inputs)) << c.want;
        EXPECT_NE(messages().find(c.want), std::string::npos) << c.want;
        if (c.result)
        {
            EXPECT_EQ(bytesOf(*c.result), before) << c.want;
        }
        IM_Op::decRef(op);
    }
}

// One operation run on 8-bit, then float, then 16-bit images builds its
// control block for each depth.
TEST_F(IMUltimatte, SecondRunAtAnotherDepth)
{
    Key k;
    k.ctl[C_LEVEL] = 30;
    k.ctl[C_CLEAN] = 20;
    IM_Ultimatte *op = new IM_Ultimatte;
    configure(*op, k);
    op->setHoldOutChannel(0);
    const double p[3] = {0.2, 0.3, 0.6};
    // The float run sits between the two integer ones because hold-outs scale differently there:
    // 0.1 limits the matte to 0.1 in float but to about 0.2 in integers. Scaling kept from the
    // previous run would show in the left pixel.
    for (int depth : {0, 2, 1})
    {
        IM_Region w(2, 1);
        ImgPtr fg = makeImage(w, depth, 3), h = makeImage(w, depth, 1), res = makeImage(w, depth, 4);
        for (int c = 0; c < 3; ++c)
            setValue(*fg, 0, 0, c, float(p[c])), setValue(*fg, 1, 0, c, float(p[c]));
        setValue(*h, 0, 0, 0, 0.1f);
        // The right pixel's matte is 0.3, below this limit at each depth, so it checks the key
        // without the hold-out's influence.
        setValue(*h, 1, 0, 0, 1.0f);
        ASSERT_TRUE(op->execute(res.get(), {fg.get(), nullptr, h.get()}));
        for (int x = 0; x < 2; ++x)
        {
            std::vector<double> got(4);
            for (int c = 0; c < 4; ++c)
                got[size_t(c)] = stored(*res, x, 0, c);
            expectNear(got, modelPixel(k, 2, depth, p, -1, x == 0 ? 0.1 : 1.0), depth, 1e-6, "rerun");
        }
    }
    IM_Op::decRef(op);
}

// Fractions become levels by the integer part of max times the value plus
// one half.
TEST(IMUltimatteUtil, WritesAndBackingChoice)
{
    // The steps are 255 * 0.5 + 0.5 = 128 and, for 16 bits, 65535 * 0.5 + 0.5 = 32768. Values
    // above 1 stop at the top level and NaN becomes 0, while float output is not clamped.
    EXPECT_EQ(IM_UltimatteUtil::write<uint8_t>(0.5f), 128);
    EXPECT_EQ(IM_UltimatteUtil::write<uint16_t>(0.5f), 32768);
    EXPECT_EQ(IM_UltimatteUtil::write<uint8_t>(1.2f), 255);
    EXPECT_EQ(IM_UltimatteUtil::write<uint8_t>(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(IM_UltimatteUtil::write<float>(1.5f), 1.5f);
    // Red or green is chosen only when it is the clear largest. The tie at 0.5 goes to blue,
    // although blue is the smallest there, and so does black.
    EXPECT_EQ(IM_UltimatteUtil::getBackingIndex(0.5f, 0.5f, 0.2f), 2);
    EXPECT_EQ(IM_UltimatteUtil::getBackingIndex(0, 0, 0), 2);
    EXPECT_EQ(IM_UltimatteUtil::getBackingIndex(0.9f, 0.1f, 0.1f), 0);
    EXPECT_EQ(IM_UltimatteUtil::getBackingIndex(0.2f, 0.9f, 0.3f), 1);
    EXPECT_EQ(IM_UltimatteUtil::clampControl(std::numeric_limits<float>::quiet_NaN(), 0, 100), 0);
    EXPECT_EQ(IM_UltimatteUtil::clampBacking(std::numeric_limits<float>::quiet_NaN()), 1);
}

// Equal bytes on 1, 3 and 8 workers, both modes, with mattes.
TEST_F(IMUltimatteThreads, WorkersGiveEqualBytes)
{
    IM_Region w(33, 41, 1, 2);
    // Holds one entry per depth and mode, six in all. The run with one worker must come first,
    // because it fills the list the later runs are compared with.
    std::vector<std::vector<uint8_t>> first;
    for (int workers : {1, 3, 8})
    {
        restart(workers);
        // Starts again for each worker count, so that i names the same depth and mode as when the
        // list was filled.
        size_t i = 0;
        for (int depth : theDepths)
            for (bool matteOnly : {false, true})
            {
                // The seed depends on depth and mode only, from 0 to 5, so each worker count keys
                // identical images. The values come from the raw generator output, not from a
                // distribution.
                std::mt19937 local(unsigned(depth * 2 + matteOnly));
                ImgPtr fg = makeImage(w, depth, 3), g = makeImage(w, depth, 1), h = makeImage(w, depth, 1);
                for (IM_Img *img : {fg.get(), g.get(), h.get()})
                    for (int y = w.getY(); y <= w.getTopY(); ++y)
                        for (int x = w.getX(); x <= w.getLastX(); ++x)
                            for (int c = 0; c < img->getChannels(); ++c)
                                setValue(*img, x, y, c, img == fg.get() ? float(local() % 1000) / 999.0f
                                                                        : float(local() % 100) / 300.0f);
                ImgPtr res = makeImage(w, depth, matteOnly ? 1 : 4);
                Key k;
                k.ctl[C_CLEAN] = 30;
                k.matteOnly = matteOnly;
                IM_Ultimatte *op = new IM_Ultimatte;
                configure(*op, k);
                op->setGarbageMatteChannel(0);
                op->setHoldOutChannel(0);
                ASSERT_TRUE(op->execute(res.get(), {fg.get(), g.get(), h.get()}));
                IM_Op::decRef(op);
                if (workers == 1)
                    first.push_back(bytesOf(*res));
                else
                    EXPECT_EQ(bytesOf(*res), first[i]) << i << " workers " << workers;
                ++i;
            }
    }
}

// Float results large enough to be written past the caches give the same
// bytes as the same rows keyed, matched or corrected as small images.
TEST_F(IMUltimatte, LargeFloatResultsGiveTheSameBytes)
{
    // A single row of this width is only 16 KiB, so the small runs below are far under the size of
    // the large one.
    const int w = 1024, h = 1024; // 16 MiB of RGBA floats
    ImgPtr fg = makeImage(IM_Region(w, h), 2, 4), scr = makeImage(IM_Region(w, h), 2, 4);
    uint32_t state = 12345;
    for (IM_Img *img : {fg.get(), scr.get()})
    {
        float *p = static_cast<float *>(img->getData());
        // Fills the image as one run of w * h * 4 samples, row after row without gaps.
        for (size_t i = 0, n = size_t(w) * size_t(h) * 4; i < n; ++i)
        {
            state = state * 1664525u + 1013904223u;
            // The shift keeps 24 bits, which a float holds exactly, and the divisor is 2 to the
            // power 24, so the samples lie from 0 up to but not including 1.
            p[i] = float(state >> 8) / 16777216.0f;
        }
    }
    IM_Ultimatte *key = new IM_Ultimatte;
    Key k;
    k.ctl[C_CLEAN] = 25;
    configure(*key, k);
    IM_UltimatteCC *cc = new IM_UltimatteCC;
    cc->setLevel(90, 70, 85);
    cc->setSaturation(60, 80, 95);
    IM_UltimatteCSC *csc = new IM_UltimatteCSC;
    csc->setSampleColor(0.1f, 0.2f, 0.9f);
    csc->setMatteDensity(50);
    // Gives the three operations one call shape: 0 keys the foreground without mattes, 1 corrects
    // it and ignores the screen, 2 takes foreground and screen. The same objects serve the large
    // and the small runs, so their settings are equal.
    auto run = [&](int op, IM_Img *res, IM_Img *f, IM_Img *s) {
        return op == 0 ? key->execute(res, {f, nullptr, nullptr})
                       : op == 1 ? cc->execute(res, {f}) : csc->execute(res, {f, s});
    };
    for (int op = 0; op < 3; ++op)
    {
        ImgPtr big = makeImage(IM_Region(w, h), 2, 4);
        ASSERT_TRUE(run(op, big.get(), fg.get(), scr.get())) << op;
        // The first two rows, one in the middle and the last one cover both ends of the image.
        for (int y : {0, 1, 517, h - 1})
        {
            const IM_Region row(w, 1, 0, y);
            // The small result keeps the row's own y position, so its window matches those of the
            // two sub-images and the operations accept it.
            ImgPtr f(fg->getSubImage(row)), s(scr->getSubImage(row)), small = makeImage(row, 2, 4);
            ASSERT_TRUE(run(op, small.get(), f.get(), s.get())) << op;
            ImgPtr bigRow(big->getSubImage(row));
            EXPECT_EQ(bytesOf(*small), bytesOf(*bigRow)) << "operation " << op << " row " << y;
        }
    }
    IM_Op::decRef(key);
    IM_Op::decRef(cc);
    IM_Op::decRef(csc);
}
