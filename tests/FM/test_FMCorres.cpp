// Carrying the vector field from a coarse node lattice to the finer ones.

#include "FMTestSupport.h"

#include "FM_Corres.h"
#include "FM_State.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace fmtest;

namespace
{
class FMCorres : public Fixture
{
};

// From the top lattice (4, 4) down to (1, 1) over a 17 x 9 grid: an affine
// field set on the lattice nodes only is reproduced exactly at every node,
// and the nodes of the coarser lattice keep their values.
TEST_F(FMCorres, RefinementReproducesAffineFields)
{
    AnalysisPtr a(new FM_Analysis);
    a->setShareCount(2);
    setEngineDefaults(*a);
    ASSERT_TRUE(allocFrameRecords(*a, 1, 2, 1, 1, 2, 1));
    FM_Engine &e = a->engine();
    const int nh = 17, nv = 9;
    e.nh = nh;
    e.nv = nv;
    e.nnd = size_t(nh * nv + 1);
    e.nsp = 2;
    FM_Block<float> v;
    ASSERT_TRUE(v.allocate(4, e.nnd));
    auto field = [](int s, int c, int x, int y) {
        return float(0.5 * x - 0.25 * y + s + 3 * c) + (c ? 0.125f * float(x) : 0.0f);
    };
    for (int s = 0; s < 2; ++s)
    {
        FM_ArsData &en = a->state().arsd[size_t(s)];
        en.avh = v.array(size_t(2 * s));
        en.avv = v.array(size_t(2 * s + 1));
        for (size_t k = 1; k < e.nnd; ++k)
            en.avh[k] = en.avv[k] = -100.0f; // unset
        for (int y = 0; y < nv; y += 4)
            for (int x = 0; x < nh; x += 4)
            {
                en.avh[x + 1 + nh * y] = field(s, 0, x, y);
                en.avv[x + 1 + nh * y] = field(s, 1, x, y);
            }
    }
    int lrow = 4, lcol = 4;
    const int steps[][2] = {{2, 4}, {2, 2}, {1, 2}, {1, 1}, {1, 1}};
    for (const auto &want : steps)
    {
        ASSERT_EQ(refineLattice(*a, a->state().arsd[0], lrow, lcol), 0);
        EXPECT_EQ(lrow, want[0]);
        EXPECT_EQ(lcol, want[1]);
        for (int s = 0; s < 2; ++s)
        {
            const FM_ArsData &en = a->state().arsd[size_t(s)];
            for (int y = 0; y < nv; y += lrow)
                for (int x = y % lcol; x < nh; x += lcol)
                {
                    EXPECT_FLOAT_EQ(en.avh[x + 1 + nh * y], field(s, 0, x, y)) << x << "," << y;
                    EXPECT_FLOAT_EQ(en.avv[x + 1 + nh * y], field(s, 1, x, y)) << x << "," << y;
                }
        }
    }
    // Lattices that are neither square of even step nor quincunx, and node
    // counts that do not suit the lattice, are refused unchanged.
    const int bad[][2] = {{3, 3}, {2, 3}, {4, 2}, {0, 0}, {16, 16}};
    for (const auto &b : bad)
    {
        int r = b[0], c = b[1];
        EXPECT_EQ(refineLattice(*a, a->state().arsd[0], r, c), 1) << b[0] << "," << b[1];
        EXPECT_EQ(r, b[0]);
        EXPECT_EQ(c, b[1]);
    }
}
} // namespace

namespace
{
// A smooth frame moved by (dx, dy) pixels: 16-bit film-log samples.
double
smoothFrame(double x, double y)
{
    const double pi = 3.14159265358979;
    return 500.0 + 120.0 * std::sin(2 * pi * x / 37.0) * std::cos(2 * pi * y / 29.0) +
           80.0 * std::sin(2 * pi * (x + 2 * y) / 53.0) + 40.0 * std::cos(2 * pi * (3 * x - y) / 41.0);
}

class FMCorresDriver : public Fixture
{
protected:
    void writePair(int width, int height, double dx, double dy)
    {
        for (int f = 1; f <= 2; ++f)
        {
            char name[32];
            snprintf(name, sizeof name, "src.%04d.rlog", f);
            const double sx = f == 2 ? dx : 0.0, sy = f == 2 ? dy : 0.0;
            writeRawLog(path(name), width, height, 1, [&](int x, int r, int) {
                return int(std::lround(smoothFrame(x - sx, r - sy)));
            });
        }
    }
    bool analyse(FM_Analysis &a, std::string &printed)
    {
        testing::internal::CaptureStdout();
        bool ok = a.execute(nullptr, {});
        printed = testing::internal::GetCapturedStdout();
        return ok;
    }
};
} // namespace

// The mean and largest endpoint error in pixels of every sequence
// position's vectors against the motion (dx, dy), over the nodes at least
// two spacings from the grid's border.
void
endpointErrors(FM_Analysis &a, double dx, double dy, double &mean, double &largest)
{
    const FM_Engine &e = a.engine();
    double sum = 0.0;
    int count = 0;
    largest = 0.0;
    for (int s = 0; s < e.nsp; ++s)
    {
        const FM_ArsData &en = a.state().arsd[size_t(s * e.nfl)];
        for (int y = 2; y < e.nv - 2; ++y)
            for (int x = 2; x < e.nh - 2; ++x)
            {
                const int k = x + 1 + e.nh * y;
                const double ex = en.avh[k] * e.rho - dx, ey = en.avv[k] * e.rho - dy;
                const double d = std::sqrt(ex * ex + ey * ey);
                sum += d;
                largest = std::max(largest, d);
                ++count;
            }
    }
    mean = count ? sum / count : 1e9;
}

// A smooth frame moved by a known amount is measured within a fraction of a
// pixel by both sequence positions (anchored on the earlier and on the
// later frame), and the extremes written for the file bracket the motion.
TEST_F(FMCorresDriver, KnownTranslationsAreFound)
{
    struct Case
    {
        double dx, dy;
    };
    for (Case c : {Case{2.0, -1.0}, Case{3.25, -1.5}, Case{-0.5, 1.75}, Case{0.0, 0.0}})
    {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        writePair(128, 96, c.dx, c.dy);
        AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 2);
        a->setShareCount(3);
        std::string printed;
        ASSERT_TRUE(analyse(*a, printed)) << errors() << printed;
        EXPECT_EQ(printed, "");
        double mean = 0, largest = 0;
        endpointErrors(*a, c.dx, c.dy, mean, largest);
        EXPECT_LT(mean, 0.1);
        EXPECT_LT(largest, 0.25);
        const FM_Engine &e = a->engine();
        EXPECT_LE(e.minH * e.rho, c.dx + 0.25);
        EXPECT_GE(e.maxH * e.rho, c.dx - 0.25);
        EXPECT_LE(e.minV * e.rho, c.dy + 0.25);
        EXPECT_GE(e.maxV * e.rho, c.dy - 0.25);
        EXPECT_LT(e.maxH - e.minH, 0.25);
        EXPECT_LT(e.maxV - e.minV, 0.25);
        // No level had to be retried.
        EXPECT_EQ(a->state().arsd[0].lgain, 1.0f);
        EXPECT_TRUE(std::filesystem::exists(path("vec.0001.cimf")));
    }
}

// Identical frames, textured or flat, give zero vectors and extremes without
// weakening the parameters by retries: a level whose gradient vanishes is
// converged, not failed.
TEST_F(FMCorresDriver, IdenticalFramesGiveZeroMotion)
{
    for (bool flat : {false, true})
    {
        SCOPED_TRACE(flat);
        for (int f = 1; f <= 2; ++f)
        {
            char name[32];
            snprintf(name, sizeof name, "src.%04d.rlog", f);
            writeRawLog(path(name), 96, 64, 1, [flat](int x, int r, int) {
                return flat ? 400 : int(std::lround(smoothFrame(x, r)));
            });
        }
        AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 2);
        std::string printed;
        ASSERT_TRUE(analyse(*a, printed)) << errors() << printed;
        const FM_Engine &e = a->engine();
        for (int s = 0; s < e.nsp; ++s)
        {
            const FM_ArsData &en = a->state().arsd[size_t(s)];
            for (int k = 1; k <= e.nh * e.nv; ++k)
            {
                ASSERT_EQ(en.avh[k], 0.0f) << s << ' ' << k;
                ASSERT_EQ(en.avv[k], 0.0f) << s << ' ' << k;
            }
            EXPECT_EQ(en.lgain, 1.0f);
            EXPECT_EQ(en.brk1, a->state().corrParms.brk1[s]);
            EXPECT_GT(en.brk1, 0.0f);
        }
        EXPECT_EQ(e.minH, 0.0f);
        EXPECT_EQ(e.maxH, 0.0f);
        EXPECT_EQ(e.minV, 0.0f);
        EXPECT_EQ(e.maxV, 0.0f);
    }
}

// When the first pair's vectors are read back from its file, the next
// pair is estimated from the parameters seeded at set-up, not from an
// empty memory (which would make lgain 0 and the motion unmeasured).
TEST_F(FMCorresDriver, PairAfterAReusedFileUsesSeededParameters)
{
    for (int f = 1; f <= 3; ++f)
    {
        char name[32];
        snprintf(name, sizeof name, "src.%04d.rlog", f);
        writeRawLog(path(name), 128, 96, 1,
                    [f](int x, int r, int) { return int(std::lround(smoothFrame(x - 2.0 * f, r))); });
    }
    std::string printed;
    {
        AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 2);
        ASSERT_TRUE(analyse(*a, printed)) << errors() << printed;
    }
    AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 3);
    a->setOverwriteVectors(0);
    ASSERT_TRUE(analyse(*a, printed)) << errors() << printed;
    EXPECT_EQ(a->getFramesRead(), 0);
    ASSERT_TRUE(analyse(*a, printed)) << errors() << printed;
    EXPECT_EQ(a->getFramesRead(), 2);
    EXPECT_EQ(a->state().corrParms.lgainMax, 1.0f);
    EXPECT_EQ(a->state().arsd[0].lgain, 1.0f);
    double mean = 0, largest = 0;
    endpointErrors(*a, 2.0, 0.0, mean, largest);
    EXPECT_LT(mean, 0.1);
}

// The parameter memory holds 100 analysis records; more are refused.
TEST_F(FMCorresDriver, ParameterMemoryCapacity)
{
    AnalysisPtr a(new FM_Analysis);
    setEngineDefaults(*a);
    FM_Engine &e = a->engine();
    e.nspa = 2;
    for (int nfl : {50, 51})
    {
        e.nfl = nfl;
        a->state().arsd.assign(size_t(2 * nfl), FM_ArsData());
        for (size_t i = 0; i < a->state().arsd.size(); ++i)
            a->state().arsd[i].lgain = float(i + 1) * 0.01f;
        const bool ok = seedCorrParms(*a);
        EXPECT_EQ(ok, nfl == 50);
        if (ok)
        {
            EXPECT_EQ(a->state().corrParms.lgainMax, 1.0f);
            EXPECT_EQ(a->state().corrParms.lgain[99], 1.0f);
            EXPECT_EQ(errors(), "");
        }
        else
            EXPECT_NE(errors(), "");
    }
}

// The written vector file has the same bytes for a fixed share count
// whatever the number of workers that run the shares.
TEST_F(FMCorresDriver, EqualFileBytesOnAnyWorkerCount)
{
    writePair(128, 96, 3.25, -1.5);
    std::string reference;
    for (int workers : {1, 3, 8})
    {
        IM_Op::stop();
        IM_Op::start(workers);
        std::filesystem::remove(path("vec.0001.cimf"));
        AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 2);
        a->setShareCount(3);
        std::string printed;
        ASSERT_TRUE(analyse(*a, printed)) << errors() << printed;
        const std::string bytes = readFile(path("vec.0001.cimf"));
        ASSERT_FALSE(bytes.empty());
        if (reference.empty())
            reference = bytes;
        else
            EXPECT_TRUE(bytes == reference) << workers;
    }
}

// A level iteration that can never accept a second step fails at every
// level of non-negative index: the layer is retried from the top nine
// times, from the tenth failure on each level ends with the reset vectors.
// Every fifth failure halves brk1 and brk2, every other one scales lgain by
// 0.75. Without extra finest passes the vectors end as reset. The next
// pair regains lgain by 1/0.75 and starts brk from its first
// values.
TEST_F(FMCorresDriver, FailingLevelsRetryAndWeakenTheLayer)
{
    for (int f = 1; f <= 3; ++f)
    {
        char name[32];
        snprintf(name, sizeof name, "src.%04d.rlog", f);
        writeRawLog(path(name), 128, 96, 1,
                    [f](int x, int r, int) { return int(std::lround(smoothFrame(x - 1.5 * f, r))); });
    }
    AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 3);
    a->setShareCount(2);
    std::string printed;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(a->setUp());
    FM_Engine &e = a->engine();
    e.accr = 1e6f;
    const float brk = a->state().arsd[0].brk1;
    ASSERT_EQ(e.levmin, -1);
    e.levmin = 1;
    ASSERT_TRUE(a->analyseNextPair()) << errors();
    printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "");

    const int failures = 9 + e.nlv;
    float lgain = 1.0f, brkNow = brk;
    for (int r = 1; r <= failures; ++r)
    {
        if (r % 5 == 0)
            brkNow *= 0.5f;
        else
            lgain *= 0.75f;
    }
    for (int s = 0; s < e.nsp; ++s)
    {
        const FM_ArsData &en = a->state().arsd[size_t(s)];
        EXPECT_EQ(en.lgain, lgain) << s;
        EXPECT_EQ(en.brk1, brkNow) << s;
        EXPECT_EQ(en.brk2, brkNow) << s;
        for (int k = 1; k <= e.nh * e.nv; ++k)
        {
            ASSERT_EQ(en.avh[k], 0.0f) << s << ' ' << k;
            ASSERT_EQ(en.avv[k], 0.0f) << s << ' ' << k;
        }
    }
    EXPECT_EQ(a->state().corrParms.lgain[0], lgain);
    EXPECT_EQ(a->state().corrParms.brk1[0], brk);

    // With the step control back, the next pair is measured from the
    // regained parameters.
    e.accr = 0.7f;
    e.levmin = -1;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(a->analyseNextPair()) << errors();
    printed = testing::internal::GetCapturedStdout();
    const FM_ArsData &en = a->state().arsd[0];
    EXPECT_EQ(en.lgain, float(lgain / 0.75));
    EXPECT_EQ(en.brk1, brk);
    double mean = 0, largest = 0;
    endpointErrors(*a, 1.5, 0.0, mean, largest);
    EXPECT_LT(mean, 0.1);
}

namespace
{
double
fineTexture(double x, double y)
{
    return 500 + 150 * std::sin(x / 3.1) * std::cos(y / 2.7) + 80 * std::sin((x + 2 * y) / 4.3);
}

double
stillTexture(double x, double y)
{
    return 450 + 100 * std::sin(x / 3.7) * std::cos(y / 4.1) + 60 * std::cos((x - y) / 2.9);
}
} // namespace

// A textured square moving by 4 pixels over a still textured background:
// with "hard" breaking the field breaks at the square's border, every node
// more than two spacings from it within half a pixel of the true motion;
// "very_soft" spreads the break over more nodes.
TEST_F(FMCorresDriver, FieldBreaksAtAMovingSquare)
{
    const double shift = 4.0, x0 = 64, x1 = 128, y0 = 48, y1 = 112;
    for (int f = 1; f <= 2; ++f)
    {
        char name[32];
        snprintf(name, sizeof name, "src.%04d.rlog", f);
        const double sx = f == 2 ? shift : 0.0;
        writeRawLog(path(name), 192, 160, 1, [&](int x, int r, int) {
            const double u = x - sx;
            const bool in = u >= x0 && u < x1 && r >= y0 && r < y1;
            return int(std::lround(in ? fineTexture(u, r) : stillTexture(x, r)));
        });
    }
    // Per breaking setting: the nodes far from the border off by more than
    // half a pixel, and the mean error of those near it.
    int farOff[2] = {};
    double nearError[2] = {};
    const int settings[2] = {3, 0}; // hard, very soft
    for (int i = 0; i < 2; ++i)
    {
        AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 2);
        a->setBreaking(settings[i]);
        std::string printed;
        ASSERT_TRUE(analyse(*a, printed)) << errors() << printed;
        const FM_Engine &e = a->engine();
        const double spacing = e.tau[0] * e.rho;
        int near = 0;
        for (int s = 0; s < e.nsp; ++s)
        {
            // Position 0 is anchored on the earlier frame, 1 on the later.
            const double dx = s == 0 ? 0.0 : shift;
            const FM_ArsData &en = a->state().arsd[size_t(s)];
            for (int k = 1; k <= e.nh * e.nv; ++k)
            {
                const double px = a->state().xnd()[k] * e.rho, py = a->state().ynd()[k] * e.rho;
                const bool in = px >= x0 + dx && px < x1 + dx && py >= y0 && py < y1;
                const double border =
                    std::min(std::min(std::fabs(px - x0 - dx), std::fabs(px - x1 - dx)),
                             std::min(std::fabs(py - y0), std::fabs(py - y1)));
                const bool inBand = (px > x0 + dx - 2 * spacing && px < x1 + dx + 2 * spacing) &&
                                    (py > y0 - 2 * spacing && py < y1 + 2 * spacing);
                const double err = std::hypot(en.avh[k] * e.rho - (in ? shift : 0.0),
                                              double(en.avv[k]) * e.rho);
                if (inBand && border <= 2 * spacing)
                {
                    nearError[i] += err;
                    ++near;
                }
                else if (err > 0.5)
                    ++farOff[i];
            }
        }
        nearError[i] /= std::max(near, 1);
    }
    EXPECT_EQ(farOff[0], 0);
    EXPECT_GT(farOff[1], farOff[0]);
    EXPECT_LT(nearError[0], nearError[1]);
}

// Two textured squares 4 pixels apart moving apart, 6 pixels each way,
// over plain ground: the ground gives the field no edge to break at, yet
// on the default breaking setting it breaks where its vectors jump, so the
// nodes of each square (from half a spacing inside its border) keep their
// own square's motion instead of being pulled towards the other's: their
// mean error stays small and hardly any is off by more than half a pixel.
TEST_F(FMCorresDriver, FieldBreaksWhereShapesMoveApartOverPlainGround)
{
    const double shift = 6.0, y0 = 40, y1 = 88;
    const double left[2] = {44, 88}, right[2] = {84, 128}; // squares A and B, 4 pixels apart
    for (int f = 1; f <= 2; ++f)
    {
        char name[32];
        snprintf(name, sizeof name, "src.%04d.rlog", f);
        const double d = f == 2 ? shift : 0.0;
        writeRawLog(path(name), 176, 128, 1, [&](int x, int r, int) {
            // A moves left, B right.
            const double ua = x + d, ub = x - d;
            if (r >= y0 && r < y1 && ua >= left[0] && ua < right[0])
                return int(std::lround(fineTexture(ua, r)));
            if (r >= y0 && r < y1 && ub >= left[1] && ub < right[1])
                return int(std::lround(fineTexture(ub + 17, r)));
            return 420;
        });
    }
    AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 2);
    std::string printed;
    ASSERT_TRUE(analyse(*a, printed)) << errors() << printed;
    const FM_Engine &e = a->engine();
    const double spacing = e.tau[0] * e.rho;
    double error = 0.0;
    int inside = 0, off = 0;
    for (int s = 0; s < e.nsp; ++s)
    {
        // Position 0 is anchored on the earlier frame, 1 on the later.
        const FM_ArsData &en = a->state().arsd[size_t(s)];
        for (int k = 1; k <= e.nh * e.nv; ++k)
        {
            const double px = a->state().xnd()[k] * e.rho, py = a->state().ynd()[k] * e.rho;
            for (int q = 0; q < 2; ++q)
            {
                const double motion = q == 0 ? -shift : shift;
                const double at = s == 0 ? 0.0 : motion;
                const double m = 0.5 * spacing;
                if (!(px >= left[q] + at + m && px < right[q] + at - m && py >= y0 + m &&
                      py < y1 - m))
                    continue;
                const double err =
                    std::hypot(en.avh[k] * e.rho - motion, double(en.avv[k]) * e.rho);
                error += err;
                ++inside;
                if (err > 0.5)
                    ++off;
            }
        }
    }
    ASSERT_GT(inside, 50);
    error /= inside;
    EXPECT_LT(error, 0.35) << off << " of " << inside;
    EXPECT_LT(off, 5) << "of " << inside << ", mean error " << error;
}

// A layer whose label neither frame shows has no active node: its octagon
// is empty, every level converges at once and the vectors keep what they
// held, without a retry resetting them.
TEST_F(FMCorresDriver, LayerSeenNowhereKeepsItsVectors)
{
    writePair(128, 96, 2.0, -1.0);
    AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 2);
    std::string printed;
    ASSERT_TRUE(analyse(*a, printed)) << errors() << printed;
    FM_State &st = a->state();
    const FM_Engine &e = a->engine();
    for (auto *records : {&st.derm, &st.derp})
        for (auto &r : *records)
            if (r->fkStore.size())
                std::fill(r->fkStore.data(), r->fkStore.data() + r->fkStore.size(), uint8_t(0));
    const int n = e.nh * e.nv;
    for (int s = 0; s < e.nsp; ++s)
    {
        std::fill(st.arsd[size_t(s)].avh + 1, st.arsd[size_t(s)].avh + 1 + n, 0.25f);
        std::fill(st.arsd[size_t(s)].avv + 1, st.arsd[size_t(s)].avv + 1 + n, -0.5f);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(corres(*a, 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (int s = 0; s < e.nsp; ++s)
    {
        const FM_ArsData &en = st.arsd[size_t(s)];
        EXPECT_EQ(en.lgain, 1.0f);
        for (int k = 1; k <= n; ++k)
        {
            ASSERT_EQ(en.thwd[0]->flga[k], 0) << k;
            ASSERT_EQ(en.thwd[0]->flgb[k], 0) << k;
            ASSERT_EQ(en.avh[k], 0.25f) << k;
            ASSERT_EQ(en.avv[k], -0.5f) << k;
        }
    }
    EXPECT_EQ(e.minH, 0.25f);
    EXPECT_EQ(e.maxH, 0.25f);
    EXPECT_EQ(e.minV, -0.5f);
    EXPECT_EQ(e.maxV, -0.5f);
}
