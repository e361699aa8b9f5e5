// The derivative kernels and the derivative pyramids of the analysis,
// against a reference computed point by point from the filter definitions.

#include "FMTestSupport.h"

#include "FM_Derivs.h"
#include "FM_State.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace fmtest;

namespace
{
// Builds derivative kernels and derivative pyramids from synthetic frames and compares them with
// values worked out here tap by tap. A test lays out an analysis, fills one channel's samples and
// layer labels, runs the pyramid pass, then has each level recomputed in wide integers from
// kernels made afresh with the same sigmas and scale. Others compare whole result blocks byte for
// byte between a new and a used block, joined and separate passes, or different worker counts. The
// order is fixed throughout: layout first, then samples and labels, then the derivatives, since
// the reference reads the same sample and label arrays the pass has used.
class FMDerivs : public Fixture
{
};

// Adds the magnitudes of n taps. This sum bounds the filter's response: no input with samples up
// to m can give more than m times it, which is why the kernel bounds are set on it and not on the
// signed sum.
int
absSum(const int32_t *k, int n)
{
    int s = 0;
    for (int i = 0; i < n; ++i)
        s += std::abs(k[i]);
    return s;
}

TEST_F(FMDerivs, KernelWidthsSumsAndSigns)
{
    AnalysisPtr a(new FM_Analysis);
    struct Case
    {
        double sgmg, sgdg, scale;
        int nsub;
    } cases[] = {{4.0, 4.0, 1.0, 8}, {3.2, 4.0, std::sqrt(2.0), 8}, {4.0, 3.2, 8.0, 8},
                 {4.0, 4.0, 2.0, 1}, {1.0, 2.5, 1.0, 3}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.sgmg << " " << c.sgdg << " " << c.scale);
        // The sub-sample count is taken from the engine and not from the level, so it has to be
        // set before setder is called for each case.
        a->engine().nsub = c.nsub;
        FM_LevelData level;
        level.sgmg = c.sgmg;
        level.sgdg = c.sgdg;
        level.scale = c.scale;
        ASSERT_TRUE(setder(*a, level));
        // The half width is three times the sigma rounded up to a whole number: 3.2 gives 4 * 3 =
        // 12 and so 25 taps, 2.5 gives 3 * 3 = 9 and so 19 taps.
        EXPECT_EQ(level.hmg, int(std::ceil(c.sgmg)) * 3);
        EXPECT_EQ(level.hdg, int(std::ceil(c.sgdg)) * 3);
        for (int axis = 0; axis < 2; ++axis)
        {
            const int h = axis ? level.hdg : level.hmg;
            const int n = 2 * h + 1;
            const int32_t *const *k = axis ? level.secondAxis : level.firstAxis;
            const double bounds[3] = {16384.0, 16384.0 / std::sqrt(2.0), 8192.0};
            // Each weight times its bound is 16384, so one common factor scales all three kernels.
            // The weights leave room for the rotation by 45 degrees. Two first derivatives of at
            // most 1/sqrt(2) of the smoothing range add up to sqrt(2) of it, and the factor 0.7071
            // brings that back to the full range. A second derivative along x on a quincunx level
            // adds two halves.
            const double weights[3] = {1.0, std::sqrt(2.0), 2.0};
            double largest = 0;
            for (int i = 0; i < 3; ++i)
            {
                EXPECT_LE(absSum(k[i], n), bounds[i]) << i;
                largest = std::max(largest, weights[i] * absSum(k[i], n));
            }
            // The largest weighted sum reaches its bound up to the truncation
            // of every tap.
            EXPECT_GE(largest, 16384.0 - weights[2] * n);
            for (int t = 0; t < n; ++t)
            {
                // Mirrored taps may differ by one, because a tiny difference between two doubles
                // can fall on either side of a whole number when the taps are truncated.
                EXPECT_NEAR(k[0][t], k[0][n - 1 - t], 1);
                EXPECT_NEAR(k[1][t], -k[1][n - 1 - t], 1);
                // The first-derivative taps right of the centre are positive, so that summing
                // samples times taps gives a positive value where the image rises. Far out in the
                // tail a tap may truncate to zero, and such taps are passed over.
                if (t > h && k[1][t] != 0)
                {
                    EXPECT_GT(k[1][t], 0) << t;
                }
            }
            EXPECT_GT(k[1][h + 1], 0);
            EXPECT_LT(k[2][h], 0);
            EXPECT_GT(k[0][h], 0);
        }
    }

    // One sub-sample: the plain sampled Gaussian and its derivatives.
    a->engine().nsub = 1;
    a->engine().rho = 2;
    FM_LevelData level;
    level.sgmg = level.sgdg = 4.0;
    level.scale = 2.0;
    ASSERT_TRUE(setder(*a, level));
    // The arrays below have a fixed 25 places, which is 2 * 12 + 1, so the test has to stop here
    // if the half width is anything else.
    ASSERT_EQ(level.hmg, 12);
    const double e = 1.0, v = 16.0;
    double g[3][25], s[3] = {};
    for (int i = 0; i < 25; ++i)
    {
        const double x = (i - 12) * e;
        g[0][i] = std::exp(-x * x / (2 * v));
        // This is minus the slope of the Gaussian, which makes the filter respond positively to a
        // rising ramp when it is applied without mirroring.
        g[1][i] = x * g[0][i] / v;
        // Equal to (x * x / v - 1) * g[0] / v: negative at the centre, where it is -1/16, zero at
        // x = 4, one sigma out, and positive beyond.
        g[2][i] = (x * g[1][i] - g[0][i]) / v;
        for (int j = 0; j < 3; ++j)
            s[j] += std::fabs(g[j][i]);
    }
    // The largest weighted sum fixes the factor. Here the smoothing kernel wins with a sum of
    // about 10, against about 2.8 and 1.2 for the weighted derivatives, so q is roughly 1637. The
    // comparison below is exact, so the cast's truncation towards zero is part of what the kernels
    // must do.
    const double q = 16384.0 / std::max(s[0], std::max(std::sqrt(2.0) * s[1], 2 * s[2]));
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(level.firstAxis[j][i], int32_t(q * g[j][i])) << j << " " << i;
}

TEST_F(FMDerivs, KernelsThatCannotBeMadeFail)
{
    AnalysisPtr a(new FM_Analysis);
    for (double sigma : {1e9, -1.0, 0.0, double(NAN), double(INFINITY)})
    {
        FM_LevelData level;
        // The first axis has a usable sigma and only the second is bad. The checks after the call
        // therefore also cover first-axis kernels: a failed setder must leave neither pointers nor
        // storage behind in the level.
        level.sgmg = 4.0;
        level.sgdg = sigma;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(setder(*a, level)) << sigma;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Memory allocation failed while setting the derivatives\n.");
        EXPECT_EQ(level.firstAxis[0], nullptr);
        EXPECT_TRUE(level.firstKernels.empty());
    }
}

// The analysis laid out for a pair of width x height with nlv levels and
// the earlier frame's first channel filled.
struct Pyramid
{
    // Owns everything the other two members point into, so ch and frame can be used only while
    // this pointer holds the analysis. Moving the record leaves the analysis itself in place, and
    // the pointers stay good.
    AnalysisPtr a;
    FM_DerData *ch = nullptr;
    FM_ImgData *frame = nullptr;
};

Pyramid
makePyramid(int width, int height, int nlv, int nfl, const std::function<int(int, int)> &sample,
            const std::function<int(int, int)> &label)
{
    Pyramid p;
    p.a.reset(new FM_Analysis);
    // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_EQ(layOut(*p.a, width, height, nlv), 0);
    p.a->engine().nfl = nfl;
    p.frame = &p.a->state().imgd[0];
    p.ch = p.a->state().optf[0].derm[0];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Rows are stored width apart here, while checkLevel reads them paddedWidth apart. A
            // size for which the two differ would shear the pattern in the reference as well as in
            // the result.
            p.ch->fg[size_t(y * width + x)] = uint16_t(sample(x, y));
            p.ch->fk[size_t(y * width + x)] = uint8_t(label(x, y));
        }
    return p;
}

// The derivatives of one level, point by point from the filter
// definitions: the layer map from the windows of the labelled points, the
// first-axis pass evaluated for every tap of the second axis, the
// rotation in double.
void
checkLevel(Pyramid &p, int lv, int maxlab)
{
    FM_Analysis &a = *p.a;
    const FM_Engine &e = a.engine();
    // The kernels are made again in a local record, since setDerivatives has already released
    // those of the frame's levels. They are released at the end of this function.
    FM_LevelData level = {};
    const FM_LevelData &lvd = p.frame->lvd[size_t(lv)];
    level.sgmg = lvd.sgmg;
    level.sgdg = lvd.sgdg;
    level.scale = lvd.scale;
    ASSERT_TRUE(setder(a, level));
    const int b = lvd.step, c = lvd.factor, ex = lvd.xExtent, ey = lvd.yExtent, rho = e.rho;
    const int W = p.frame->paddedWidth, ncol = (ex - 1) / b + 1;
    const bool quin = c == 2 * b;
    const int hmg = level.hmg, hdg = level.hdg;
    // Steps of one tap along each axis, in pixels. A square level filters along x and y; a
    // quincunx level filters along its diagonals, first up to the right, then down to the right.
    const int d1x = b, d1y = quin ? -b : 0, d2x = quin ? b : 0, d2y = b;
    struct Point
    {
        int x, y;
    };
    std::vector<Point> points;
    for (int y = 0; y < ey; y += b)
        for (int x = 0; x < ex; x += b)
            if (!quin || ((x / b) % 2) == ((y / b) % 2))
                points.push_back({x, y});
    ASSERT_EQ(points.size(), levelLatticePoints(lvd));
    auto fkAt = [&](int px, int py) { return int(p.ch->fk[size_t(py * W + px)]); };
    // The kernel's reach in lattice units. Points lie rho taps apart, so a half width of 12 with
    // rho 2 spans 6 points, rounded up when it does not divide. The factor c also suits the
    // diagonals: with b = 1, six steps along the first one give dx = 6 and dy = -6, so dy - dx has
    // magnitude 12 = 6 * 2. rq bounds dx and dy, each being half of a sum or difference of the two
    // diagonal distances.
    const int rm = (hmg + rho - 1) / rho * c, rd = (hdg + rho - 1) / rho * c, rq = (rm + rd) / 2;
    auto inWindow = [&](const Point &from, const Point &to) {
        const int dx = to.x - from.x, dy = to.y - from.y;
        if (!quin)
            return std::abs(dx) <= rm && std::abs(dy) <= rd;
        return std::abs(dy) <= rq && std::abs(dx) <= rq && std::abs(dy - dx) <= rm &&
               std::abs(dx + dy) <= rd;
    };
    auto gg = [&](int i, size_t k) { return p.ch->gg.at(size_t(i), size_t(lvd.offset) + k); };
    const uint8_t *lmap = p.ch->lmap.data() + lvd.offset;
    for (const Point &q : points)
    {
        // Numbers the kept points row by row without gaps. On a quincunx level with b = 1, c = 2
        // and five columns, row 0 has x = 0, 2, 4 at 0, 1, 2, row 1 has x = 1, 3 at (1 + 5) / 2 =
        // 3 and (3 + 5) / 2 = 4, and row 2 starts at 5.
        const size_t k = size_t(q.x + q.y * ncol) / size_t(c);
        // The highest label whose window reaches the point wins; with none in reach the point
        // belongs to layer 1. Comparing every pair of points costs the square of their number, so
        // this suits small frames only.
        int L = 1;
        for (const Point &s : points)
        {
            const int f = fkAt(lvd.ki + s.x * rho, lvd.kj + s.y * rho);
            if (f >= 2 && f <= maxlab && f > L && inWindow(s, q))
                L = f;
        }
        ASSERT_EQ(int(lmap[k]), L) << lv << " " << q.x << " " << q.y;
        long long v[FM_DERIV_ARRAYS] = {};
        // Points of a layer above nfl get no derivatives, and the zeros in v are then what is
        // expected of them.
        if (L <= e.nfl)
        {
            auto src = [&](int px, int py) -> long long {
                const int s = p.ch->fg[size_t(py * W + px)];
                if (maxlab == 1)
                    return s;
                const int f = fkAt(px, py);
                // With several labels, a sample counts as it is only when its label is 0 or the
                // point's own. A lower label gives -1 and a higher one -2, and these enter the
                // sums like samples.
                return (f == 0 || f == L) ? s : (f < L ? -1 : -2);
            };
            const int qx = lvd.ki + q.x * rho, qy = lvd.kj + q.y * rho;
            long long S = 0, A = 0, B = 0, AA = 0, AB = 0, BB = 0;
            for (int t2 = 0; t2 <= 2 * hdg; ++t2)
            {
                const int px = qx + (t2 - hdg) * d2x, py = qy + (t2 - hdg) * d2y;
                long long P[3] = {};
                for (int j = 0; j < 3; ++j)
                {
                    long long sum = 0;
                    for (int t1 = 0; t1 <= 2 * hmg; ++t1)
                        sum += src(px + (t1 - hmg) * d1x, py + (t1 - hmg) * d1y) *
                               level.firstAxis[j][t1];
                    // The first pass is rounded down to whole numbers before the second uses it,
                    // and the reference must do this at the same place to match exactly. For
                    // samples up to 1023 and taps summing to 16384 it gives at most 16368. The
                    // second pass then reaches 16368 * 16384, which fits in 32 bits, and the shift
                    // by 13 leaves 32736, within a signed 16-bit value.
                    P[j] = sum >> 10;
                }
                const long long V0 = level.secondAxis[0][t2], V1 = level.secondAxis[1][t2],
                                V2 = level.secondAxis[2][t2];
                S += P[0] * V0;
                A += P[1] * V0;
                B += P[0] * V1;
                AA += P[2] * V0;
                AB += P[1] * V1;
                BB += P[0] * V2;
            }
            auto rot = [](long long w) { return (long long)std::trunc(w * 0.7071067811865476) >> 13; };
            v[FM_GS] = S >> 13;
            if (!quin)
            {
                v[FM_GX] = A >> 13;
                v[FM_GY] = B >> 13;
                v[FM_GXX] = AA >> 13;
                v[FM_GXY] = AB >> 13;
                v[FM_GYY] = BB >> 13;
                // SU and SV are the derivatives along the two diagonals that a quincunx level
                // filters directly, so these arrays mean the same on both kinds of level.
                v[FM_SU] = rot(A - B);
                v[FM_SV] = rot(A + B);
            }
            else
            {
                v[FM_SU] = A >> 13;
                v[FM_SV] = B >> 13;
                v[FM_GX] = rot(B + A);
                v[FM_GY] = rot(B - A);
                // With u and v the diagonal axes, x is (u + v) / sqrt(2) and y is (v - u) /
                // sqrt(2). The second derivative along x is then (uu + vv) / 2 + uv, the one along
                // y is (uu + vv) / 2 - uv, and the mixed one is (vv - uu) / 2.
                const long long M = (AA + BB) / 2;
                v[FM_GXX] = (AB + M) >> 13;
                v[FM_GXY] = ((BB - AA) / 2) >> 13;
                v[FM_GYY] = (M - AB) >> 13;
            }
        }
        for (int i = 0; i < FM_DERIV_ARRAYS; ++i)
        {
            // Only first derivatives that went through the factor 0.7071 may differ by one, as
            // they are rounded from a double here; all other arrays must match exactly.
            const bool rotatedValue = quin ? (i == FM_GX || i == FM_GY)
                                           : (i == FM_SU || i == FM_SV);
            EXPECT_NEAR(gg(i, k), v[i], rotatedValue ? 1 : 0)
                << "level " << lv << " array " << i << " at " << q.x << "," << q.y;
        }
    }
    level.releaseKernels();
}

TEST_F(FMDerivs, RampAndParaboloidMatchTheReference)
{
    // All three patterns stay below 1024 on a 97 x 79 frame, with largest values of 544, 698 and
    // 911. checkLevel does not limit samples, so larger ones would no longer match the filters.
    struct Case
    {
        const char *name;
        std::function<int(int, int)> sample;
    } cases[] = {
        {"ramp", [](int x, int y) { return 100 + 3 * x + 2 * y; }},
        {"paraboloid", [](int x, int y) { return 200 + ((x - 48) * (x - 48) + (y - 37) * (y - 37)) / 8; }},
        {"steps", [](int x, int y) { return ((x / 5 + y / 3) % 4) * 300 + 11; }},
    };
    for (const Case &cs : cases)
    {
        SCOPED_TRACE(cs.name);
        Pyramid p = makePyramid(97, 79, 3, 1, cs.sample, [](int, int) { return 1; });
        ASSERT_TRUE(setDerivatives(*p.a, *p.frame, p.a->state().optf[0].derm));
        for (int lv = 0; lv < 3; ++lv)
            checkLevel(p, lv, 1);
        for (const FM_LevelData &l : p.frame->lvd)
            EXPECT_EQ(l.firstAxis[0], nullptr);
    }

    // The signs and the rotation on a square and on a quincunx level: a
    // ramp rising to the right and downwards.
    Pyramid p = makePyramid(97, 79, 2, 1, [](int x, int y) { return 100 + 4 * x + 2 * y; },
                            [](int, int) { return 1; });
    ASSERT_TRUE(setDerivatives(*p.a, *p.frame, p.a->state().optf[0].derm));
    for (int lv = 0; lv < 2; ++lv)
    {
        const FM_LevelData &l = p.frame->lvd[size_t(lv)];
        // A point half way through the level's list lies near the middle of the frame, where the
        // ramp is not disturbed by the edges.
        const size_t k = size_t(l.offset) + levelLatticePoints(l) / 2;
        auto at = [&](int i) { return int(p.ch->gg.at(size_t(i), k)); };
        EXPECT_GT(at(FM_GX), 0) << lv;
        EXPECT_GT(at(FM_GY), 0) << lv;
        // The ramp's slopes are 4 and 2, so GX is twice GY. Doubling GY also doubles its rounding
        // error, hence the wider tolerance.
        EXPECT_NEAR(at(FM_GX), 2 * at(FM_GY), 4) << lv;
        EXPECT_NEAR(at(FM_SU), (at(FM_GX) - at(FM_GY)) / std::sqrt(2.0), 2) << lv;
        EXPECT_NEAR(at(FM_SV), (at(FM_GX) + at(FM_GY)) / std::sqrt(2.0), 2) << lv;
    }
}

TEST_F(FMDerivs, LayersMarkTheirPoints)
{
    // Label 2 in a block, label 3 (above nfl) in a corner.
    auto label = [](int x, int y) {
        if (x >= 40 && x < 52 && y >= 30 && y < 44)
            return 2;
        if (x >= 80 && y >= 64)
            return 3;
        return 1;
    };
    Pyramid p = makePyramid(97, 79, 3, 2, [](int x, int y) { return 300 + 2 * x - y; }, label);
    ASSERT_TRUE(setDerivatives(*p.a, *p.frame, p.a->state().optf[0].derm));
    // The label limit passed is 3 although only two layers are analysed: label 3 still has to
    // claim points in the layer map, and just its derivatives are left out.
    for (int lv = 0; lv < 3; ++lv)
        checkLevel(p, lv, 3);
    // Each label claims points of the finest level, and label 3's points
    // keep the zeros of the clearing.
    const FM_LevelData &l0 = p.frame->lvd[0];
    int counts[4] = {};
    for (size_t k = 0; k < levelLatticePoints(l0); ++k)
    {
        const int m = p.ch->lmap[size_t(l0.offset) + k];
        // The range is asserted before the value is used as an index into the four counters.
        ASSERT_GE(m, 1);
        ASSERT_LE(m, 3);
        ++counts[m];
        if (m == 3)
        {
            for (int i = 0; i < FM_DERIV_ARRAYS; ++i)
                EXPECT_EQ(p.ch->gg.at(size_t(i), size_t(l0.offset) + k), 0);
        }
    }
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[2], 0);
    EXPECT_GT(counts[3], 0);
}

TEST_F(FMDerivs, LevelsAndFailures)
{
    auto sample = [](int x, int y) { return (x * 7 + y * 13) % 1000; };
    auto one = [](int, int) { return 1; };
    auto levelTouched = [](const Pyramid &p, int lv) {
        const FM_LevelData &l = p.frame->lvd[size_t(lv)];
        // A level that has been made or cleared holds at least label 1 at its first point, while
        // an untouched one still holds the zero of a new record.
        return p.ch->lmap[size_t(l.offset)] != 0;
    };
    // levmin 3 stops after level 2; a loaded record is left alone.
    {
        Pyramid p = makePyramid(97, 79, 4, 1, sample, one);
        // Levels are made from the coarsest down and levmin counts from 1, so 3 names the level
        // with index 2 as the last one made.
        p.a->engine().levmin = 3;
        ASSERT_TRUE(setDerivatives(*p.a, *p.frame, p.a->state().optf[0].derm));
        EXPECT_TRUE(levelTouched(p, 3));
        EXPECT_TRUE(levelTouched(p, 2));
        EXPECT_FALSE(levelTouched(p, 1));
        EXPECT_FALSE(levelTouched(p, 0));
        Pyramid q = makePyramid(97, 79, 4, 1, sample, one);
        q.ch->state = 's';
        ASSERT_TRUE(setDerivatives(*q.a, *q.frame, q.a->state().optf[0].derm));
        EXPECT_FALSE(levelTouched(q, 3));
    }
    // Kernels that cannot be made at level 0: the message, false, and the
    // coarser levels keep their values.
    {
        Pyramid p = makePyramid(97, 79, 3, 1, sample, one);
        p.frame->lvd[0].sgmg = 1e12;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(setDerivatives(*p.a, *p.frame, p.a->state().optf[0].derm));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Memory allocation failed while setting the derivatives\n."
                  "Error setting the derivatives.\n");
        EXPECT_TRUE(levelTouched(p, 2));
        EXPECT_TRUE(levelTouched(p, 1));
        EXPECT_FALSE(levelTouched(p, 0));
        p.frame->lvd[0].sgmg = 4.0;
        checkLevel(p, 1, 1);
    }
    // A level whose factor is neither b nor 2b is only cleared.
    {
        Pyramid p = makePyramid(97, 79, 2, 1, sample, one);
        FM_LevelData &l = p.frame->lvd[1];
        const int saved = l.factor;
        l.factor = 3 * l.step;
        // levelDerivatives is called directly here, so the kernels that setDerivatives would
        // otherwise make must be put into the level first and released afterwards.
        ASSERT_TRUE(setder(*p.a, l));
        EXPECT_TRUE(levelDerivatives(*p.a, *p.ch, *p.frame, 1, 1));
        l.releaseKernels();
        l.factor = saved;
        EXPECT_EQ(p.ch->lmap[size_t(l.offset)], 1);
        EXPECT_EQ(p.ch->gg.at(FM_GS, size_t(l.offset)), 0);
    }
}

TEST_F(FMDerivs, SamplesAndWindowsOutOfRange)
{
    auto one = [](int, int) { return 1; };
    // Samples of 1024 and above (as a 16-bit frame could hold) filter as
    // the largest sample below 1024, never as negative values or markers.
    Pyramid hi = makePyramid(97, 79, 2, 1, [](int x, int) { return x < 48 ? 65535 : 40000; }, one);
    // Both halves of the other frame must come out as this flat one, so the step between 65535 and
    // 40000 has to vanish. Read as signed 16-bit values they would be -1, which is also a layer
    // marker, and -25536.
    Pyramid top = makePyramid(97, 79, 2, 1, [](int, int) { return 1023; }, one);
    ASSERT_TRUE(setDerivatives(*hi.a, *hi.frame, hi.a->state().optf[0].derm));
    ASSERT_TRUE(setDerivatives(*top.a, *top.frame, top.a->state().optf[0].derm));
    EXPECT_EQ(memcmp(hi.ch->gg.point(0), top.ch->gg.point(0), hi.ch->gg.bytes()), 0);
    EXPECT_GT(top.ch->gg.at(FM_GS, 0), 0);

    // Kernels wider than the level's margins: the level is only cleared.
    Pyramid p = makePyramid(97, 79, 2, 1, [](int x, int y) { return x + y; }, one);
    // A sigma of 9.0 needs 27 taps on each side. The level still counts as done: its map is set to
    // 1 and its derivatives to zero, and the call succeeds.
    p.frame->lvd[0].sgdg = 9.0;
    ASSERT_TRUE(setDerivatives(*p.a, *p.frame, p.a->state().optf[0].derm));
    const FM_LevelData &l0 = p.frame->lvd[0], &l1 = p.frame->lvd[1];
    for (size_t k = 0; k < levelLatticePoints(l0); ++k)
    {
        ASSERT_EQ(p.ch->lmap[size_t(l0.offset) + k], 1);
        ASSERT_EQ(p.ch->gg.at(FM_GS, size_t(l0.offset) + k), 0);
    }
    EXPECT_GT(p.ch->gg.at(FM_GS, size_t(l1.offset)), 0);
}

TEST_F(FMDerivs, AnalysedPairHasBothPyramids)
{
    for (int f = 1; f <= 2; ++f)
    {
        char name[32];
        snprintf(name, sizeof name, "src.%04d.tif", f);
        writeTiff8(path(name), 120, 90, 3,
                   [f](int x, int r, int c) { return (x * 5 + r * 3 + c + 2 * f) % 200 + 20; });
    }
    AnalysisPtr a = makeAnalysis("src.$F4.tif", 1, 2);
    testing::internal::CaptureStdout();
    const bool ok = a->execute(nullptr, {});
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok) << errors();
    // After the pair the records have swapped: both hold a pyramid.
    FM_State &st = a->state();
    for (FM_DerData *rec : {st.derm[0].get(), st.derp[0].get()})
    {
        const FM_LevelData &l0 = st.imgd[0].lvd[0];
        int nonzero = 0;
        for (size_t k = 0; k < levelLatticePoints(l0); ++k)
        {
            ASSERT_EQ(rec->lmap[size_t(l0.offset) + k], 1);
            nonzero += rec->gg.at(FM_GX, size_t(l0.offset) + k) != 0;
        }
        EXPECT_GT(nonzero, 0);
    }
    // The state 's' marks a record whose pyramid is already made, which setDerivatives leaves
    // alone.
    EXPECT_EQ(st.derm[0]->state, 's');
    EXPECT_EQ(st.derp[0]->state, 'n');
}

// The derivatives of a frame over a block that holds another frame's
// (not cleared, as from pair to pair) are those made over a new block:
// with one label every point is written; with a second label beyond the
// analysed layer its points stay zero.
TEST_F(FMDerivs, OverWhatTheLastFrameLeft)
{
    auto sample = [](int x, int y) { return (x * x + 3 * y * y + x * y) % 1024; };
    for (int labels : {1, 2})
    {
        SCOPED_TRACE(labels);
        auto label = [labels](int x, int y) { return labels > 1 && x > 200 && y < 90 ? 2 : 1; };
        std::vector<char> bytes[2];
        for (int spoilt = 0; spoilt < 2; ++spoilt)
        {
            Pyramid p = makePyramid(331, 301, 4, 1, sample, label);
            if (spoilt)
            {
                // The fill values cannot pass for results: 0x55 leaves no zero byte, and 3 is not
                // a label used here. ggZero is lowered with them, as the block no longer holds
                // only zeros.
                memset(p.ch->gg.point(0), 0x55, p.ch->gg.bytes());
                memset(p.ch->lmap.data(), 0x03, p.ch->lmap.size());
                p.ch->ggZero = false;
            }
            ASSERT_TRUE(setDerivatives(*p.a, *p.frame, p.a->state().optf[0].derm));
            const char *gg = reinterpret_cast<const char *>(p.ch->gg.point(0));
            // The derivatives and the layer map are copied out one after the other, because the
            // analysis that owns them ends with this turn of the loop. One comparison then covers
            // both.
            bytes[spoilt].assign(gg, gg + p.ch->gg.bytes());
            bytes[spoilt].insert(bytes[spoilt].end(), p.ch->lmap.data(),
                                 p.ch->lmap.data() + p.ch->lmap.size());
        }
        ASSERT_FALSE(bytes[0].empty());
        EXPECT_TRUE(bytes[0] == bytes[1]);
    }
}

class FMDerivsWorkers : public Fixture
{
};

// The two passes of the filters joined row by row through each share's
// ring of first-axis rows give the bytes of the passes one after the
// other through frame-sized arrays: on square and quincunx levels, with
// two layers, for one share and for several (which make the rows at their
// bands' borders both).
TEST_F(FMDerivsWorkers, JoinedPassesGiveTheSameBytes)
{
    auto label = [](int x, int y) { return (x > 200 && y < 90) ? 2 : 1; };
    auto sample = [](int x, int y) { return (x * x + 3 * y * y + x * y) % 1024; };
    const int W = 331, H = 301;
    for (int shares : {1, 2})
    {
        SCOPED_TRACE(shares);
        IM_Op::stop();
        IM_Op::start(shares);
        std::vector<char> bytes[2];
        for (int joined = 0; joined < 2; ++joined)
        {
            // The choice is not tied to an analysis, so it has to be made before each run.
            fmDerivsJoinPasses(joined == 1);
            Pyramid p;
            p.a.reset(new FM_Analysis);
            // The share count is given to the new analysis before it is laid out, which is why
            // makePyramid is not used here.
            p.a->setShareCount(shares);
            ASSERT_EQ(layOut(*p.a, W, H, 4), 0);
            p.a->engine().nfl = 2;
            p.frame = &p.a->state().imgd[0];
            p.ch = p.a->state().optf[0].derm[0];
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                {
                    p.ch->fg[size_t(y * W + x)] = uint16_t(sample(x, y));
                    p.ch->fk[size_t(y * W + x)] = uint8_t(label(x, y));
                }
            ASSERT_TRUE(setDerivatives(*p.a, *p.frame, p.a->state().optf[0].derm));
            const char *gg = reinterpret_cast<const char *>(p.ch->gg.point(0));
            bytes[joined].assign(gg, gg + p.ch->gg.bytes());
            bytes[joined].insert(bytes[joined].end(), p.ch->lmap.data(),
                                 p.ch->lmap.data() + p.ch->lmap.size());
        }
        fmDerivsJoinPasses(true);
        ASSERT_FALSE(bytes[0].empty());
        EXPECT_TRUE(bytes[0] == bytes[1]);
    }
}

TEST_F(FMDerivsWorkers, EqualBytesOnAnyWorkerCount)
{
    auto label = [](int x, int y) { return (x > 60 && y < 30) ? 2 : 1; };
    auto sample = [](int x, int y) { return (x * x + 3 * y * y + x * y) % 1024; };
    // Filled by the first turn, with one worker; the later turns find it filled and are compared
    // with it.
    std::vector<char> reference;
    for (int workers : {1, 3, 8})
    {
        IM_Op::stop();
        IM_Op::start(workers);
        Pyramid p;
        p.a.reset(new FM_Analysis);
        p.a->setShareCount(workers);
        ASSERT_EQ(layOut(*p.a, 131, 97, 4), 0);
        p.a->engine().nfl = 2;
        p.frame = &p.a->state().imgd[0];
        p.ch = p.a->state().optf[0].derm[0];
        for (int y = 0; y < 97; ++y)
            for (int x = 0; x < 131; ++x)
            {
                p.ch->fg[size_t(y * 131 + x)] = uint16_t(sample(x, y));
                p.ch->fk[size_t(y * 131 + x)] = uint8_t(label(x, y));
            }
        ASSERT_TRUE(setDerivatives(*p.a, *p.frame, p.a->state().optf[0].derm));
        std::vector<char> bytes(reinterpret_cast<const char *>(p.ch->gg.point(0)),
                                reinterpret_cast<const char *>(p.ch->gg.point(0)) +
                                    p.ch->gg.bytes());
        bytes.insert(bytes.end(), p.ch->lmap.data(), p.ch->lmap.data() + p.ch->lmap.size());
        if (reference.empty())
            reference = bytes;
        else
            EXPECT_TRUE(bytes == reference) << workers;
    }
}
} // namespace
