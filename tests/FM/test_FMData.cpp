// The data term of the level iteration: sampling of both frames'
// derivative pyramids, residuals, robust weights and the system's data part.

#include "FMTestSupport.h"

#include "FM_Data.h"
#include "FM_Iteration.h"
#include "FM_LevelSampler.h"
#include "FM_NodeLists.h"
#include "FM_Regular.h"
#include "FM_Smooth.h"
#include "FM_Solver.h"
#include "FM_State.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

using namespace fmtest;

namespace
{
// The sizes are chosen so that undisplaced nodes sit inside the level with room to spare: the last
// node column is at 3.5 * 8 + 1 = 29, which the offset OX turns into lattice column 33 of 0..39,
// and the last row at 31 + OY = 34 of 0..37. A change to one of them has to keep these margins, or
// border effects reach nodes meant to be plain interior ones.
const int NH = 9, NV = 9, NCH = 2;
const int W = 40, H = 38, OX = 4, OY = 3;

int
node(int x, int y)
{
    // Nodes count from 1, row by row, so node(0, 0) is 1 and node(8, 8) is 81. Element 0 of each
    // node array belongs to no node, which is why the loops over k start at 1.
    return x + 1 + NH * y;
}

// The derivative a (gs .. gyy) of channel ch of frame f at lattice point i.
int16_t
deriv(int f, int ch, int a, int i)
{
    const int x = i % W, y = i / W;
    // The scene stores these values and the expected formulas call the function again, so both
    // sides see the same rounded integers. The two amplitudes add up to 340, far inside int16_t.
    // Frame, channel and derivative each shift the pattern, so a mix-up of any of them changes the
    // numbers.
    return int16_t(std::lround(300.0 * std::sin(0.21 * x * (a + 1) + 0.17 * y + f + 0.5 * ch) +
                               40.0 * std::cos(0.13 * y * (a + 2) - 0.3 * x)));
}

// Label 2 on the right of the earlier frame's level, 1 elsewhere.
uint8_t
label(int f, int i)
{
    // The scene works on layer 1, so corners with label 2 have to be left out of the
    // interpolation. Only the earlier frame has them, which makes the weight sums of the two
    // frames differ.
    return (f == 0 && i % W >= 30) ? 2 : 1;
}

// A 9 x 9 node grid over one square level of 40 x 38 lattice points in
// both frames, two sequence positions of one layer, two channels.
struct Scene
{
    // The analysis entries hold plain pointers into arrays, flags and der, which the scene owns.
    // The scene therefore has to live as long as stages run on its analysis.
    AnalysisPtr a;
    FM_Block<float> arrays;
    FM_Block<uint8_t> flags;
    std::unique_ptr<FM_DerData> der[2][NCH];

    FM_ArsData &entry(int s) { return a->state().arsd[size_t(s)]; }
    float *opt(int s, int i) { return entry(s).optf[0].arrays[i]; }
    float *sys(int s, int i) { return entry(s).shared[i]; }
};

// Builds the scene in dependency order: frame records and nodes, then the levels, then the
// per-position arrays, and last the iteration arrays, whose node states are written at the end. It
// returns void because ASSERT_TRUE can only leave such a function.
void
makeScene(Scene &sc, int shares, int level0Factor = 1)
{
    sc.a.reset(new FM_Analysis);
    sc.a->setShareCount(shares);
    setEngineDefaults(*sc.a);
    ASSERT_TRUE(allocFrameRecords(*sc.a, NCH, 2, 1, 1, 2, 1));
    FM_Engine &e = sc.a->engine();
    FM_State &st = sc.a->state();
    e.nh = NH;
    e.nv = NV;
    // One more than the 81 nodes, for the unused element 0.
    e.nnd = size_t(NH * NV + 1);
    e.nsp = 2;
    e.nlv = 1;
    ASSERT_TRUE(st.nodes.allocate(2, e.nnd));
    for (int y = 0; y < NV; ++y)
        for (int x = 0; x < NH; ++x)
        {
            st.xnd()[node(x, y)] = 3.5f * float(x) + 1.0f;
            st.ynd()[node(x, y)] = 3.75f * float(y) + 1.0f;
        }
    for (int f = 0; f < 2; ++f)
    {
        FM_LevelData &lv = st.imgd[size_t(f)].lvd[0];
        lv.offset = 0;
        lv.step = 1;
        // With a step of 1, a factor of 1 makes the level square: every lattice point is stored,
        // at index y * W + x.
        lv.factor = level0Factor;
        lv.colOffset = OX;
        lv.rowOffset = OY;
        lv.xExtent = W;
        lv.yExtent = H;
        for (int ch = 0; ch < NCH; ++ch)
        {
            sc.der[f][ch].reset(new FM_DerData);
            FM_DerData &d = *sc.der[f][ch];
            ASSERT_TRUE(d.tg.allocate(e.nnd) && d.bcn.allocate(e.nnd) && d.cg.allocate(6, e.nnd));
            ASSERT_TRUE(d.gg.allocate(FM_DERIV_ARRAYS, size_t(W * H)) && d.lmap.allocate(size_t(W * H)));
            for (int i = 0; i < W * H; ++i)
            {
                for (int g = 0; g < FM_DERIV_ARRAYS; ++g)
                    d.gg.at(size_t(g), size_t(i)) = deriv(f, ch, g, i);
                d.lmap[size_t(i)] = label(f, i);
            }
        }
    }
    // Both positions share one block. Each takes its shared arrays, then its flow arrays, then two
    // more for avh and avv, and b below is the first array of position s.
    ASSERT_TRUE(sc.arrays.allocate(2 * (FM_SHARED_ARRAYS + FM_OPT_ARRAYS + 2), e.nnd));
    // Two flag arrays for each of the two positions, with the length rounded up to a multiple of
    // four: 82 becomes 84.
    ASSERT_TRUE(sc.flags.allocate(4, (e.nnd + 3) / 4 * 4));
    for (int s = 0; s < 2; ++s)
    {
        FM_ArsData &en = sc.entry(s);
        const size_t b = size_t(s) * (FM_SHARED_ARRAYS + FM_OPT_ARRAYS + 2);
        for (int j = 0; j < FM_SHARED_ARRAYS; ++j)
            en.shared[j] = sc.arrays.array(b + size_t(j));
        FM_OptFlow &o = en.optf[0];
        for (int j = 0; j < FM_OPT_ARRAYS; ++j)
            o.arrays[j] = sc.arrays.array(b + FM_SHARED_ARRAYS + size_t(j));
        en.avh = sc.arrays.array(b + FM_SHARED_ARRAYS + FM_OPT_ARRAYS);
        en.avv = sc.arrays.array(b + FM_SHARED_ARRAYS + FM_OPT_ARRAYS + 1);
        // This anchors each position on one frame. Position 0 gets dtc = 0.5, so its distance dtm
        // - dtc to the earlier frame is 0 and dtp + dtc to the later one is 1. Position 1 gets
        // -0.5 and the distances 1 and 0. At distance 0 the sampling place doesn't depend on the
        // vectors.
        o.dtc = 0.5f - float(s);
        o.dtm = o.dtp = 0.5f;
        o.dhm = 0.25f;
        o.dvp = -0.5f;
        o.imgm = &st.imgd[0];
        o.imgp = &st.imgd[1];
        for (int ch = 0; ch < NCH; ++ch)
        {
            o.derm[size_t(ch)] = sc.der[0][ch].get();
            o.derp[size_t(ch)] = sc.der[1][ch].get();
        }
        en.lgain = 0.8f;
        en.brk2 = 1.5f;
        en.brk3 = 0.5f;
        // All thread records of a position point at the same two flag arrays, so the writes
        // through thwd[0] below are seen by every one of them.
        for (FM_ThreadData *t : en.thwd)
        {
            t->flga = sc.flags.array(size_t(2 * s));
            t->flgb = sc.flags.array(size_t(2 * s + 1));
        }
        for (size_t k = 1; k < e.nnd; ++k)
            en.thwd[0]->flga[k] = en.thwd[0]->flgb[k] = 1;
        buildNodeLists(*sc.a, en, 1, 1, 1, 1);
        for (int y = 0; y < NV; ++y)
            for (int x = 0; x < NH; ++x)
            {
                const int k = node(x, y);
                // Fractional vectors that vary from node to node put the samples between lattice
                // points, so that all four corner weights matter.
                en.avh[k] = 2.0f * float(std::sin(0.5 * x + y + s));
                en.avv[k] = 1.5f * float(std::cos(0.3 * x - 0.8 * y));
                // A node moved far off the level, one without data term
                // for the level, one whose state turns it off now.
                if (x == 4 && y == 4)
                    en.avh[k] = 60.0f;
                // The values run from 0.02 to 0.14 and are never 0, so the robust weight of each
                // node really depends on its energies.
                o.arrays[FM_OPA][k] = 0.02f * float(1 + (x * 3 + y * 5) % 7);
                // The data stage adds to the system it finds, so these arrays start with values
                // other than zero; a stage that overwrote them would fail the comparison. The
                // blocks are positive definite, at the least 0.3 * 0.2 - 0.05 * 0.05 = 0.0575, so
                // they can be inverted even at nodes without a data term.
                en.shared[FM_RHSU][k] = 0.01f * float(k % 5);
                en.shared[FM_RHSV][k] = -0.02f * float(k % 3);
                en.shared[FM_DGUU][k] = 0.3f + 0.01f * float(k % 4);
                en.shared[FM_DGUV][k] = 0.05f;
                en.shared[FM_DGVV][k] = 0.2f;
            }
    }
    st.lwt3 = st.lwt4 = 0.36;
    // Layer, level, channel count and data weights are set on the first entry alone, and the tests
    // pass that entry to the stages, which work on both positions.
    FM_ArsData &base = sc.entry(0);
    base.layer = 1;
    base.level = 0;
    base.nch = NCH;
    base.dataWeight[0] = 1.0f;
    base.dataWeight[1] = 0.7f;
    base.dataWeight[2] = 0.6f;
    base.lrow = base.lcol = 1;
    base.swd = 0.8f;
    base.swh = 1.1f;
    base.swv = 0.9f;
    ASSERT_TRUE(attachIterArrays(*sc.a, base));
    for (int s = 0; s < 2; ++s)
    {
        // The node states can be set only now that attachIterArrays has run. A state of 2 is above
        // 1, so the data stage must stop that node; -1 marks one already stopped; 0.5 lies within
        // 0..1 and keeps its data term.
        sc.entry(s).iter[FM_NST][node(2, 6)] = 2.0f;
        sc.entry(s).iter[FM_NST][node(6, 2)] = -1.0f;
        sc.entry(s).iter[FM_NST][node(5, 5)] = 0.5f;
    }
}

// Everything the data stage gives for one position, in double.
struct Expected
{
    // The vectors are indexed by node number like the arrays they are compared with, element 0
    // unused.
    std::vector<double> gdu, huu, huv, hvv, gdv, opb, eint, rhsu, rhsv, duu, duv, dvv, pcuu, pcuv,
        pcvv;
    double rsa = 0, rsb = 0, dnorm = 0;
};

// The plain formulas of the data term over the scene's square level, from
// the system's values before the stage (rhs0, block0) and the node states.
void
expectedDataTerm(Scene &sc, int s, const std::vector<float> &nst,
                 const std::vector<std::vector<float>> &before, Expected &r)
{
    // Works in three passes because the robust weights need sums over all nodes: first the
    // gradient, block and energies of each node, then the scales rsa and rsb from the energies,
    // then the weights, their normalisation and the updated system.
    FM_ArsData &en = sc.entry(s);
    const FM_OptFlow &o = en.optf[0];
    FM_State &st = sc.a->state();
    const size_t nnd = size_t(NH * NV + 1);
    for (auto *v : {&r.gdu, &r.huu, &r.huv, &r.hvv, &r.gdv, &r.opb, &r.eint, &r.rhsu, &r.rhsv,
                    &r.duu, &r.duv, &r.dvv, &r.pcuu, &r.pcuv, &r.pcvv})
        v->assign(nnd, 0.0);
    // Time distances from the position to the earlier and the later frame. They scale the vectors
    // when a place is sampled and the second derivatives when the residuals are linearised.
    const double Dm = double(o.dtm) - o.dtc, Dp = double(o.dtp) + o.dtc;
    const double w[3] = {1.0, 0.7, 0.6};
    double counted = 0, sumA = 0, sumB = 0;
    for (int k = 1; k <= NH * NV; ++k)
    {
        double conf[2], S[2], g[2][NCH][6] = {};
        for (int f = 0; f < 2; ++f)
        {
            const double D = f == 0 ? Dm : Dp;
            // The earlier frame is reached against the vector and the later one along it. For
            // node(4, 4) of position 0 the later frame's place is about 60 + 15, and with OX 79,
            // far beyond the last column 39, so this node has no data term.
            double x = f == 0 ? st.xnd()[k] + double(o.dhm) - D * en.avh[k]
                              : D * en.avh[k] + o.dhp + st.xnd()[k];
            double y = f == 0 ? st.ynd()[k] + double(o.dvm) - D * en.avv[k]
                              : D * en.avv[k] + o.dvp + st.ynd()[k];
            x += OX;
            y += OY;
            // The confidence falls linearly to 0 over the two outermost lattice steps and is the
            // product over both axes. For x = 1 the factor is 1 / 2, for x = 38 it is (39 - 38) /
            // 2, and at or beyond a border it is 0, which the later factors can't raise again.
            double c = 1;
            for (int axis = 0; axis < 2; ++axis)
            {
                const double t = axis == 0 ? x : y, last = (axis == 0 ? W : H) - 1;
                if (t <= 0)
                    c = 0;
                else if (t < 2)
                    c *= t / 2;
                if (t >= last)
                    c = 0;
                else if (t > last - 2)
                    c *= (last - t) / 2;
            }
            conf[f] = c;
            // Clamped only after the confidence was taken, since that has to see the true place.
            // From here on the indices stay in the level.
            x = std::min(std::max(x, 0.0), W - 1.0);
            y = std::min(std::max(y, 0.0), H - 1.0);
            const int i = int(x), j = int(y);
            const double fu = x - i, fv = y - j;
            // A neighbour is used only if the fraction isn't 0. At x = 39 the fraction is 0 and
            // the right corner falls back on column 39 itself instead of running into the next
            // row.
            const int at[4] = {j * W + i, j * W + i + (fu != 0), (j + (fv != 0)) * W + i,
                               (j + (fv != 0)) * W + i + (fu != 0)};
            double wq[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
            S[f] = 0;
            for (int q = 0; q < 4; ++q)
            {
                // Corners of another layer lose their weight, and S keeps what is left. At x =
                // 29.25 in the earlier frame, column 29 has 0.75 and column 30, with label 2, had
                // 0.25, so S is 0.75 and the division below brings the remaining weights back to a
                // sum of 1.
                if (label(f, at[q]) != 1)
                    wq[q] = 0;
                S[f] += wq[q];
            }
            for (int q = 0; q < 4; ++q)
                if (S[f] > 0.01)
                    wq[q] /= S[f];
            for (int ch = 0; ch < NCH; ++ch)
                for (int a = 0; a < 6; ++a)
                    for (int q = 0; q < 4; ++q)
                        g[f][ch][a] += wq[q] * deriv(f, ch, a, at[q]);
        }
        // A state above 1 or below 0 switches the data term off; exactly 0 and exactly 1 still
        // keep it.
        const double c0 = nst[size_t(k)] > 1 || nst[size_t(k)] < 0 ? 0 : conf[0] * conf[1];
        const double cw = S[0] * S[1] * c0;
        // Nodes below the threshold keep zeros in all their data arrays and aren't counted, so
        // they don't lower the means taken over the counted nodes.
        if (cw >= 0.01)
        {
            counted += 1;
            const size_t u = size_t(k);
            for (int ch = 0; ch < NCH; ++ch)
            {
                const double *M = g[0][ch], *P = g[1][ch];
                // r1 and r2 are the gradient differences between the frames. As the later place
                // moves by Dp and the earlier by -Dm times the vector, a, b and c are the
                // derivatives of r1 and r2 by the vector: (a, b) for r1 and (b, c) for r2.
                const double r0 = P[0] - M[0], r1 = P[1] - M[1], r2 = P[2] - M[2];
                const double a = Dp * P[3] + Dm * M[3], b = Dp * P[4] + Dm * M[4],
                             c = Dp * P[5] + Dm * M[5];
                const double s1 = cw * w[1], s2 = cw * w[2];
                // The usual least squares parts: the gradient is the weighted sum of residual
                // times derivative, the block the weighted sum of derivative products. The
                // difference r0 enters only the energy eint below, and so acts on the system
                // through the robust weight alone.
                r.gdu[u] += s1 * r1 * a + s2 * r2 * b;
                r.huu[u] += s1 * a * a + s2 * b * b;
                r.huv[u] += s1 * a * b + s2 * b * c;
                r.hvv[u] += s1 * b * b + s2 * c * c;
                r.gdv[u] += s1 * r1 * b + s2 * r2 * c;
                r.opb[u] += s1 * r1 * r1 + s2 * r2 * r2;
                r.eint[u] += cw * w[0] * r0 * r0;
            }
        }
        // These sums run over all nodes, also those without a data term, while the division below
        // is by the counted ones.
        const double opa = o.arrays[FM_OPA][k];
        sumA += opa * opa;
        sumB += std::pow((r.eint[size_t(k)] + r.opb[size_t(k)]) * opa, 2);
    }
    // At least 1, so a scene without any data term doesn't divide by zero. The floors of 1e-6 in
    // the next lines do the same for vanishing sums.
    const double S0 = std::max(counted, 1.0);
    r.rsa = -0.5 * double(en.brk3) * en.brk3 * 0.36 / std::max(std::sqrt(sumA / S0), 1e-6);
    r.rsb = -0.5 * double(en.brk2) * en.brk2 * 0.36 / std::max(std::sqrt(sumB / S0), 1e-6);
    std::vector<double> wk(nnd);
    double T = 0;
    for (size_t k = 1; k < nnd; ++k)
    {
        const double opa = o.arrays[FM_OPA][k];
        // Both arguments of min are zero or negative, so the stronger damping wins. A node without
        // energy has 0 on the left and gets exp(opa * rsa), which is the largest weight a node can
        // have.
        wk[k] = std::exp(opa * std::min(r.rsb * (r.eint[k] + r.opb[k]), r.rsa));
        T += wk[k] * (r.huu[k] + r.hvv[k]) / S0;
    }
    // Scales the data part so that its weighted mean trace becomes lgain, whatever the contrast of
    // the frames.
    r.dnorm = en.lgain / std::max(T, 1e-6);
    for (size_t k = 1; k < nnd; ++k)
    {
        // The right-hand side takes the weight once and the block its third power, so a badly
        // matching node loses its block faster than its gradient.
        const double w3 = wk[k] * wk[k] * wk[k];
        r.rhsu[k] = before[0][k] - r.dnorm * wk[k] * r.gdu[k];
        r.rhsv[k] = before[1][k] - r.dnorm * wk[k] * r.gdv[k];
        r.duu[k] = before[2][k] + r.dnorm * w3 * r.huu[k];
        r.duv[k] = before[3][k] + r.dnorm * w3 * r.huv[k];
        r.dvv[k] = before[4][k] + r.dnorm * w3 * r.hvv[k];
        // The plain inverse is enough here: the scene's blocks start positive definite and the
        // data part can only add to that. Singular blocks have a test of their own.
        const double det = r.duu[k] * r.dvv[k] - r.duv[k] * r.duv[k];
        r.pcuu[k] = r.dvv[k] / det;
        r.pcuv[k] = -r.duv[k] / det;
        r.pcvv[k] = r.duu[k] / det;
    }
}

// The arrays the data stage updates in place. The order matters, as expectedDataTerm reads the
// saved copies by position: 0 and 1 are the right-hand sides, 2 to 4 the blocks.
const int theSystemBefore[5] = {FM_RHSU, FM_RHSV, FM_DGUU, FM_DGUV, FM_DGVV};

// Runs the data stage at iteration n and checks both positions against the
// plain formulas.
void
checkIteration(Scene &sc, int n)
{
    std::vector<float> nst[2];
    std::vector<std::vector<float>> before[2];
    const size_t nnd = sc.a->engine().nnd;
    for (int s = 0; s < 2; ++s)
    {
        // Copied before the stage runs, because it changes the states, 2 to -1 for the stopped
        // node, and adds to the system arrays. The expected values need both as they were.
        nst[s].assign(sc.entry(s).iter[FM_NST], sc.entry(s).iter[FM_NST] + nnd);
        for (int a : theSystemBefore)
            before[s].emplace_back(sc.sys(s, a), sc.sys(s, a) + nnd);
    }
    // One call serves both positions, although only the first entry is passed.
    dataStage(*sc.a, sc.entry(0), n);
    for (int s = 0; s < 2; ++s)
    {
        SCOPED_TRACE(testing::Message() << "iteration " << n << " position " << s);
        Expected r;
        expectedDataTerm(sc, s, nst[s], before[s], r);
        EXPECT_NEAR(sc.entry(s).rsa, r.rsa, 1e-5 * std::fabs(r.rsa));
        EXPECT_NEAR(sc.entry(s).rsb, r.rsb, 1e-5 * std::fabs(r.rsb));
        EXPECT_NEAR(sc.entry(s).dnorm, r.dnorm, 1e-5 * std::fabs(r.dnorm));
        const struct
        {
            const char *name;
            const float *got;
            const std::vector<double> &want;
        } arrays[] = {
            {"gdu", sc.opt(s, FM_GDU), r.gdu},     {"huu", sc.opt(s, FM_HUU), r.huu},
            {"huv", sc.opt(s, FM_HUV), r.huv},     {"hvv", sc.opt(s, FM_HVV), r.hvv},
            {"gdv", sc.opt(s, FM_GDV), r.gdv},     {"opb", sc.opt(s, FM_OPB), r.opb},
            {"eint", sc.opt(s, FM_EINT), r.eint},  {"rhsu", sc.sys(s, FM_RHSU), r.rhsu},
            {"rhsv", sc.sys(s, FM_RHSV), r.rhsv},  {"dguu", sc.sys(s, FM_DGUU), r.duu},
            {"dguv", sc.sys(s, FM_DGUV), r.duv},   {"dgvv", sc.sys(s, FM_DGVV), r.dvv},
            {"pcuu", sc.sys(s, FM_PCUU), r.pcuu},  {"pcuv", sc.sys(s, FM_PCUV), r.pcuv},
            {"pcvv", sc.sys(s, FM_PCVV), r.pcvv},
        };
        for (const auto &a : arrays)
        {
            // The tolerance is relative to the largest expected value of the array, not to each
            // element, since single elements can be small differences of large float terms.
            double top = 0;
            for (double v : a.want)
                top = std::max(top, std::fabs(v));
            for (size_t k = 1; k < nnd; ++k)
                EXPECT_NEAR(a.got[k], a.want[k], 1e-5 * top) << a.name << " at node " << k;
        }
        // The stopped node has no data term for the rest of the level.
        EXPECT_EQ(sc.entry(s).iter[FM_NST][node(2, 6)], -1.0f);
        EXPECT_EQ(sc.opt(s, FM_HUU)[node(2, 6)], 0.0f);
        EXPECT_EQ(sc.opt(s, FM_EINT)[node(6, 2)], 0.0f);
        EXPECT_EQ(sc.opt(s, FM_EINT)[node(4, 4)], 0.0f);
        EXPECT_GT(sc.opt(s, FM_EINT)[node(5, 5)], 0.0f);
        EXPECT_EQ(sc.sys(s, FM_DVH)[node(3, 3)], 0.0f);
    }
}

class FMData : public Fixture
{
};

// Position 0 anchored on the earlier frame, position 1 on the later: the
// anchored frame's samples are taken at iteration 0 and reused after the
// vectors change.
TEST_F(FMData, IterationsMatchThePlainFormulas)
{
    // The expected values don't depend on the share count; four shares must meet the same formulas
    // as one.
    for (int shares : {1, 4})
    {
        SCOPED_TRACE(shares);
        Scene sc;
        makeScene(sc, shares);
        checkIteration(sc, 0);
        for (int s = 0; s < 2; ++s)
            for (size_t k = 1; k < sc.a->engine().nnd; ++k)
            {
                // Moves every place that depends on the vectors, so samples wrongly kept from
                // iteration 0 would show. Node (4, 4) stays off the level: 60 becomes -45, which
                // puts position 0 at about 15 - 45 + 4 = -26 in the later frame and position 1 at
                // about 64 in the earlier.
                sc.entry(s).avh[k] *= -0.75f;
                sc.entry(s).avv[k] += 0.5f;
            }
        checkIteration(sc, 1);
    }
}

// Nodes far outside: weight sums and confidence give no data term; a
// diagonal block that is singular gets the inverse trace, a zero block 0.
TEST_F(FMData, NoDataTermAndSingularBlocks)
{
    Scene sc;
    makeScene(sc, 3);
    for (int s = 0; s < 2; ++s)
        for (size_t k = 1; k < sc.a->engine().nnd; ++k)
        {
            sc.entry(s).avh[k] = 500.0f; // off every level: confidence 0
            sc.entry(s).avv[k] = -500.0f;
            const bool zero = k % 2 == 0;
            // Odd nodes get the block 1, 2, 2, 4, whose determinant is 1 * 4 - 2 * 2 = 0 and whose
            // trace is 5, so the expected diagonal of the inverse is 1 / 5 = 0.2 with 0 beside it.
            // Even nodes get the zero block, whose trace can't be inverted either.
            sc.sys(s, FM_DGUU)[k] = zero ? 0.0f : 1.0f;
            sc.sys(s, FM_DGUV)[k] = zero ? 0.0f : 2.0f;
            sc.sys(s, FM_DGVV)[k] = zero ? 0.0f : 4.0f;
        }
    dataStage(*sc.a, sc.entry(0), 0);
    for (int s = 0; s < 2; ++s)
    {
        EXPECT_EQ(sc.a->state().thwd.size() > 0, true);
        EXPECT_EQ(sc.entry(s).thwd[0]->pdmsp[0], 1.0); // S0 at least 1
        for (size_t k = 1; k < sc.a->engine().nnd; ++k)
        {
            EXPECT_EQ(sc.opt(s, FM_HUU)[k], 0.0f);
            const float want = k % 2 == 0 ? 0.0f : 0.2f;
            EXPECT_EQ(sc.sys(s, FM_PCUU)[k], want) << k;
            EXPECT_EQ(sc.sys(s, FM_PCVV)[k], want) << k;
            EXPECT_EQ(sc.sys(s, FM_PCUV)[k], 0.0f) << k;
        }
    }
}

namespace
{
// The square and quincunx kinds (b, c) of a level.
struct LevelKind
{
    // b becomes the level's step and c its factor. Equal values give a square level, c = 2 * b a
    // quincunx one, where only points with an even sum of row and column are stored.
    int b, c;
};
const LevelKind theLevelKinds[] = {{1, 1}, {2, 2}, {1, 2}, {2, 4}};

// A level of kind kd, 33 x 25 lattice steps, offset by (2, 1).
FM_LevelData
smallLevel(const LevelKind &kd)
{
    FM_LevelData lv;
    lv.step = kd.b;
    lv.factor = kd.c;
    lv.xExtent = 33;
    lv.yExtent = 25;
    lv.colOffset = 2;
    lv.rowOffset = 1;
    return lv;
}
} // namespace

// Square and quincunx levels: lattice points are sampled with their one
// corner, an affine function of the lattice position is reproduced, and
// the confidence ramps down at the borders.
TEST_F(FMData, LevelSamplingOnBothKinds)
{
    for (const LevelKind &kd : theLevelKinds)
    {
        SCOPED_TRACE(testing::Message() << "b " << kd.b << " c " << kd.c);
        const FM_LevelData lv = smallLevel(kd);
        // 33 columns for step 1 and 17 for step 2.
        const int ncol = (33 - 1) / kd.b + 1;
        std::vector<float> xs, ys;
        for (int i = 0; i <= 64; ++i)
            for (int j = 0; j <= 48; ++j)
            {
                // With the offsets (2, 1) the places run over 0..32 and 0..24 in half steps, so
                // they include both borders, all lattice points and the midpoints between them.
                xs.push_back(-2.0f + 0.5f * float(i));
                ys.push_back(-1.0f + 0.5f * float(j));
            }
        const int n = int(xs.size());
        std::vector<int> list;
        for (int i = 0; i < n; ++i)
            list.push_back(i);
        std::vector<float> conf(size_t(n), 1.0f), wv[4];
        std::vector<int32_t> cv[4];
        int32_t *cp[4];
        float *wp[4];
        for (int q = 0; q < 4; ++q)
        {
            // The fill value -1 is neither an index nor a weight the checks below accept, so a
            // corner left unwritten is noticed.
            cv[q].assign(size_t(n), -1);
            wv[q].assign(size_t(n), -1.0f);
            cp[q] = cv[q].data();
            wp[q] = wv[q].data();
        }
        levelSampling(xs.data(), ys.data(), list.data(), n, conf.data(), lv, cp, wp);
        for (int i = 0; i < n; ++i)
        {
            const double x = xs[size_t(i)] + 2.0, y = ys[size_t(i)] + 1.0;
            // Position of a stored point from its index.
            double sx = 0, sy = 0, sw = 0;
            for (int q = 0; q < 4; ++q)
            {
                const int idx = cv[q][size_t(i)];
                int col, row;
                if (kd.c == kd.b)
                {
                    col = idx % ncol;
                    row = idx / ncol;
                }
                else
                {
                    // Turns the index of a quincunx level back into row and column; two lattice
                    // points share one index. With 17 columns, index 9 gives 18, thus row 1 and
                    // column 1, an even sum. For odd column counts, as here, the doubled index
                    // hits the stored point directly; the parity term matters for even ones.
                    const int full = 2 * idx;
                    row = full / ncol;
                    col = full % ncol + ((full % ncol + row) % 2);
                    if (col >= ncol)
                    {
                        ++row;
                        col -= ncol;
                    }
                    ASSERT_EQ((row * ncol + col) / 2, idx);
                    ASSERT_EQ((row + col) % 2, 0);
                }
                // The weighted mean of the corners' positions has to give the place itself. This
                // checks indices and weights together, without any stored image values.
                sx += wv[q][size_t(i)] * col * kd.b;
                sy += wv[q][size_t(i)] * row * kd.b;
                sw += wv[q][size_t(i)];
            }
            EXPECT_NEAR(sw, 1.0, 1e-6);
            // On a quincunx level the places are held one step inside the border, on a square one
            // at the border itself. For b = 2, x = 0.5 is sampled at 2 on the quincunx level and
            // at 0.5 on the square one.
            const double lo = kd.c == kd.b ? 0 : kd.b;
            const double cx = std::min(std::max(x, lo), 32.0 - lo);
            const double cy = std::min(std::max(y, lo), 24.0 - lo);
            EXPECT_NEAR(sx, cx, 1e-5) << x << "," << y;
            EXPECT_NEAR(sy, cy, 1e-5) << x << "," << y;
            double want = 1.0;
            // The ramp is two factors wide: for c = 4 it is 8, so x = 2 gives 0.25. It uses the
            // place before clamping, which is why the confidence can reach 0 although the sampled
            // place stays inside.
            const double R = 2.0 * kd.c;
            for (int axis = 0; axis < 2; ++axis)
            {
                const double t = axis == 0 ? x : y, last = axis == 0 ? 32.0 : 24.0;
                want = t <= 0 ? 0 : t < R ? want * t / R : want;
                want = t >= last ? 0 : t > last - R ? want * (last - t) / R : want;
            }
            EXPECT_NEAR(conf[size_t(i)], want, 1e-6) << x << "," << y;
        }
    }
}

// Four places sampled at once give the bits one place at a time gives, on
// every kind of level, inside, on and beyond its borders, and at places
// that are no numbers.
TEST_F(FMData, FourPlacesAtOnceAsOneByOne)
{
    std::vector<LevelKind> kinds(std::begin(theLevelKinds), std::end(theLevelKinds));
    kinds.push_back({2, 3}); // neither square nor quincunx
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // On this level x = -2 and x = 30 are the first and last column, so the list holds both
    // borders and places just beside them. 1e30 and the infinities don't fit an int and nan
    // compares false with everything, so these reach the clamping rather than the interpolation.
    const float places[] = {-3.0f,  -2.0f, -1.0f, -0.25f, 0.0f,  0.4f,  1.0f,
                            1.999f, 3.5f,  7.25f, 12.0f,  20.0f, 29.9f, 30.0f,
                            31.0f,  31.5f, 40.0f, 1e30f,  -inf,  inf,   nan};
    const int P = int(sizeof places / sizeof places[0]);
    for (const auto &kd : kinds)
    {
        SCOPED_TRACE(testing::Message() << "b " << kd.b << " c " << kd.c);
        const FM_LevelSampler sampler(smallLevel(kd));
        for (int i = 0; i < P * P; i += 4)
        {
            float xs[4], ys[4], cf[4], one[4];
            for (int j = 0; j < 4; ++j)
            {
                xs[j] = places[(i + j) % P];
                // The shift by 3 * j gives the four places different rows, so that swapped lanes
                // can't go unnoticed. The remainders also keep the last group in range, as it
                // starts at 440 and runs past the 441 combinations.
                ys[j] = places[((i + j) / P + 3 * j) % P];
                // The confidence goes in and comes out through the same variable. Both ways start
                // from the same value, a different one for each lane.
                cf[j] = one[j] = 0.5f + 0.125f * float(j);
            }
            int32_t ci[4][4], cj[4][4];
            float wi[4][4], wj[4][4];
            sampler.sample4(xs, ys, cf, ci, wi);
            for (int j = 0; j < 4; ++j)
            {
                sampler.sample(xs[j], ys[j], one[j], cj[j], wj[j]);
                // Compared as bytes, because nan is unequal to itself and -0 equals 0 under float
                // comparison.
                EXPECT_EQ(std::memcmp(&cf[j], &one[j], sizeof(float)), 0) << xs[j] << "," << ys[j];
                EXPECT_EQ(std::memcmp(ci[j], cj[j], sizeof ci[j]), 0) << xs[j] << "," << ys[j];
                EXPECT_EQ(std::memcmp(wi[j], wj[j], sizeof wi[j]), 0) << xs[j] << "," << ys[j];
            }
        }
    }
}

class FMDataWorkers : public Fixture
{
};

TEST_F(FMDataWorkers, EqualBytesForAShareCountOnAnyWorkerCount)
{
    std::vector<float> reference;
    // The share count stays at 5 while the workers vary. How the nodes are split, and so the order
    // in which floats are summed, may depend on the shares but not on who computes them; the first
    // run is the reference.
    for (int workers : {1, 3, 8})
    {
        IM_Op::stop();
        IM_Op::start(workers);
        Scene sc;
        makeScene(sc, 5);
        for (int s = 0; s < 2; ++s)
        {
            sc.entry(s).smw = 0.9f;
            sc.entry(s).brk1 = 1.0f;
        }
        // The regularisation has to come first: it writes the system anew, and the data stage then
        // adds its part.
        regularisationStage(*sc.a, sc.entry(0), 0);
        dataStage(*sc.a, sc.entry(0), 0);
        std::vector<float> out;
        for (int s = 0; s < 2; ++s)
        {
            // Pair blocks lie three arrays apart for each direction, so FM_CPUU + 3 is the second
            // of the four directions and FM_CPVV + 9 the last.
            for (int a : {int(FM_RHSU), int(FM_RHSV), int(FM_DGUU), int(FM_DGUV), int(FM_DGVV), int(FM_PCUU), int(FM_PCUV), int(FM_PCVV),
                          FM_CPUU + 3, FM_CPVV + 9})
                out.insert(out.end(), sc.sys(s, a), sc.sys(s, a) + sc.a->engine().nnd);
            out.insert(out.end(), sc.entry(s).iter[FM_NST], sc.entry(s).iter[FM_NST] + sc.a->engine().nnd);
        }
        if (reference.empty())
            reference = out;
        else
            EXPECT_EQ(std::memcmp(out.data(), reference.data(), out.size() * sizeof(float)), 0)
                << workers;
    }
}

// The smoothness, regularisation and data parts of two iterations as one
// job each against the three stages one after another: the same bytes in
// everything the stages give, for one share and for several (a step that
// read another share's nodes in the phase they are written would differ).
TEST_F(FMDataWorkers, OneJobPerIterationAsTheStagesInTurn)
{
    IM_Op::stop();
    IM_Op::start(4);
    for (int shares : {1, 3, 5})
    {
        SCOPED_TRACE(shares);
        std::vector<float> results[2];
        std::vector<double> sums[2];
        // The first round runs the stages in turn, the second the single job, each on a fresh
        // scene with the same start values.
        for (int combined = 0; combined < 2; ++combined)
        {
            Scene sc;
            makeScene(sc, shares);
            FM_State &st = sc.a->state();
            st.lwt1 = st.lwt2 = 0.36;
            for (int s = 0; s < 2; ++s)
            {
                FM_ArsData &en = sc.entry(s);
                en.smw = 0.9f;
                en.brk1 = 1.0f;
                en.brk0 = 0.7f;
                // Each position's breaking energy samples the other's field.
                en.optf[0].arsm = &sc.entry(0);
                en.optf[0].arsp = &sc.entry(1);
            }
            const size_t nnd = sc.a->engine().nnd;
            // The second iteration starts from what the first left in the arrays, so a difference
            // in any state carried over shows up as well.
            for (int n = 0; n < 2; ++n)
            {
                if (combined)
                    ASSERT_TRUE(iterationStage(*sc.a, sc.entry(0), n));
                else
                {
                    ASSERT_TRUE(smoothStage(*sc.a, sc.entry(0)));
                    regularisationStage(*sc.a, sc.entry(0), n);
                    dataStage(*sc.a, sc.entry(0), n);
                }
                for (int s = 0; s < 2; ++s)
                {
                    FM_ArsData &en = sc.entry(s);
                    for (int a = 0; a < FM_SHARED_ARRAYS; ++a)
                        results[combined].insert(results[combined].end(), en.shared[a],
                                                 en.shared[a] + nnd);
                    for (int a = 0; a < FM_ITER_ARRAYS; ++a)
                        results[combined].insert(results[combined].end(), en.iter[a],
                                                 en.iter[a] + nnd);
                    for (int a = 0; a < FM_OPT_ARRAYS; ++a)
                        results[combined].insert(results[combined].end(), en.optf[0].arrays[a],
                                                 en.optf[0].arrays[a] + nnd);
                    // The scalars join the float results, while ecnt and the thread sum go into a
                    // vector of doubles, so they are compared without rounding.
                    results[combined].insert(results[combined].end(),
                                             {en.rsa, en.rsb, en.dnorm, en.bcf0, en.bcf1});
                    sums[combined].push_back(en.ecnt);
                    sums[combined].push_back(en.thwd[0]->pdmsp[0]);
                }
            }
        }
        ASSERT_EQ(results[0].size(), results[1].size());
        EXPECT_EQ(std::memcmp(results[0].data(), results[1].data(),
                              results[0].size() * sizeof(float)),
                  0);
        EXPECT_EQ(sums[0], sums[1]);
    }
}

// The regularisation of one iteration against its plain formulas: edge
// measures with the smoothness scaling of both frames, robust coefficients,
// pair blocks, diagonal blocks, right-hand sides and node states.
TEST_F(FMData, RegularisationMatchesThePlainFormulas)
{
    for (int shares : {1, 3})
    {
        SCOPED_TRACE(shares);
        Scene sc;
        makeScene(sc, shares);
        FM_State &st = sc.a->state();
        FM_Engine &e = sc.a->engine();
        st.lwt1 = st.lwt2 = 0.36;
        FM_ArsData &base = sc.entry(0);
        // On level 1 the smoothness factor enters once; on level 0 its power would be 1 and a
        // missing factor would go unseen.
        base.level = 1;
        base.swd = 0.8f;
        base.swh = 1.1f;
        base.swv = 0.9f;
        const size_t nnd = e.nnd;
        for (int s = 0; s < 2; ++s)
        {
            FM_ArsData &en = sc.entry(s);
            // Unlike the scene's own setting, neither frame is anchored now: position 0 has the
            // distances 0.25 and 0.75, position 1 the reverse. The edge samples of both frames
            // thus depend on the vectors.
            en.optf[0].dtc = s == 0 ? 0.25f : -0.25f;
            en.optf[0].arsm = &sc.entry(0);
            en.optf[0].arsp = &sc.entry(1);
            en.smw = 0.9f;
            en.brk0 = 0.7f;
            en.brk1 = 1.2f;
            en.rch1 = 0.05f;
            en.rch2 = 0.04f;
            en.rcv1 = 0.03f;
            en.rcv2 = 0.02f;
            for (size_t k = 1; k < nnd; ++k)
            {
                en.optf[0].arrays[FM_SME][k] = 0.5f + 0.1f * float(k % 7);
                // These offsets feed the pull towards the initial vectors: an unchanged node
                // starts with about 0.05 * 0.3 = 0.015 and 0.03 * -0.2 = -0.006 on the right-hand
                // side. The vectors changed just below keep their old initial ones and get other
                // values.
                en.iter[FM_IVH][k] = en.avh[k] + 0.3f;
                en.iter[FM_IVV][k] = en.avv[k] - 0.2f;
            }
            en.avh[node(4, 4)] = 2.0f; // back on the level
            en.avh[node(1, 1)] = en.avh[node(2, 2)]; // equal vectors along a pair
            en.avv[node(1, 1)] = en.avv[node(2, 2)];
            en.thwd[0]->flga[node(3, 5)] &= 0x7f; // a node whose own terms are left out
        }
        std::vector<float> nst0[2];
        for (int s = 0; s < 2; ++s)
            nst0[s].assign(sc.entry(s).iter[FM_NST], sc.entry(s).iter[FM_NST] + nnd);
        regularisationStage(*sc.a, base, 0);

        // Step from the first to the second node of a pair, for the four directions. The factors
        // in f are swd for the two diagonals, swh and swv, in the same order as the arrays in
        // edgeArray. Results for a pair are stored at its second node.
        const int off[4][2] = {{1, 1}, {1, 0}, {1, -1}, {0, -1}};
        const double f[4] = {0.8, 1.1, 0.8, 0.9};
        const int edgeArray[4] = {FM_SV, FM_GX, FM_SU, FM_GY};
        for (int s = 0; s < 2; ++s)
        {
            SCOPED_TRACE(s);
            FM_ArsData &en = sc.entry(s);
            const FM_OptFlow &o = en.optf[0];
            const double Dm = double(o.dtm) - o.dtc, Dp = double(o.dtp) + o.dtc;
            // Edge measure of every pair, at its second node.
            auto edge = [&](int k1, int k2, int d) {
                double smp[2][2];
                for (int fr = 0; fr < 2; ++fr)
                {
                    // Signed time to the frame, negative for the earlier one, so one formula
                    // serves both. The place is the middle of the pair, moved by the vector of one
                    // of its two nodes.
                    const double tA = fr == 0 ? double(o.dtc) - o.dtm : double(o.dtc) + o.dtp;
                    const double dh = fr == 0 ? o.dhm : o.dhp, dv = fr == 0 ? o.dvm : o.dvp;
                    for (int which = 0; which < 2; ++which)
                    {
                        const int kv = which == 0 ? k1 : k2;
                        const double x = 0.5 * st.xnd()[k1] + 0.5 * st.xnd()[k2] + dh + tA * en.avh[kv];
                        const double y = 0.5 * st.ynd()[k1] + 0.5 * st.ynd()[k2] + dv + tA * en.avv[kv];
                        double X = x + OX, Y = y + OY, conf = 1;
                        for (int axis = 0; axis < 2; ++axis)
                        {
                            const double t = axis == 0 ? X : Y, last = (axis == 0 ? W : H) - 1;
                            conf = t <= 0 ? 0 : t < 2 ? conf * t / 2 : conf;
                            conf = t >= last ? 0 : t > last - 2 ? conf * (last - t) / 2 : conf;
                        }
                        X = std::min(std::max(X, 0.0), W - 1.0);
                        Y = std::min(std::max(Y, 0.0), H - 1.0);
                        const int i = int(X), j = int(Y);
                        const double fu = X - i, fv = Y - j;
                        const int at[4] = {j * W + i, j * W + i + (fu != 0), (j + (fv != 0)) * W + i,
                                           (j + (fv != 0)) * W + i + (fu != 0)};
                        double wq[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
                        double S = 0;
                        for (int q = 0; q < 4; ++q)
                        {
                            // The confidence is part of the weights here but cancels in wq / S. It
                            // only helps decide whether S reaches 0.01 and the sample counts at
                            // all; it doesn't weaken the edge measure.
                            wq[q] = label(fr, at[q]) == 1 ? wq[q] * conf : 0;
                            S += wq[q];
                        }
                        double v = 0;
                        if (S >= 0.01)
                            for (int ch = 0; ch < NCH; ++ch)
                            {
                                double c = 0;
                                for (int q = 0; q < 4; ++q)
                                    c += wq[q] / S * deriv(fr, ch, edgeArray[d], at[q]);
                                v += c * c;
                            }
                        if (tA != 0)
                        {
                            // Held inside the node grid so that the cell has four nodes: at most
                            // 7.999 across, hence cell 7 with nodes 7 and 8.
                            const double nx = std::min(std::max(x / e.tau[0], 0.001), NH - 1.001);
                            const double ny = std::min(std::max(y / e.tav[0], 0.001), NV - 1.001);
                            const int cx = int(nx), cy = int(ny);
                            const double gx = nx - cx, gy = ny - cy;
                            const float *sme = sc.opt(fr, FM_SME);
                            v *= (1 - gx) * (1 - gy) * sme[node(cx, cy)] +
                                 gx * (1 - gy) * sme[node(cx + 1, cy)] +
                                 (1 - gx) * gy * sme[node(cx, cy + 1)] +
                                 gx * gy * sme[node(cx + 1, cy + 1)];
                        }
                        smp[fr][which] = v;
                    }
                }
                // The comparison weights each frame by its time distance, but the unweighted value
                // is returned. With distances 0.25 and 0.75 and the measures 100 and 40, 25 is
                // below 30 and the result is 100. The larger result of the two nodes' vectors then
                // counts.
                auto pick = [&](double a, double b) { return Dm * a < Dp * b ? a : b; };
                return std::max(pick(smp[0][0], smp[1][0]), pick(smp[0][1], smp[1][1]));
            };
            struct Pair
            {
                int k1, k2, d;
                double edg;
            };
            std::vector<Pair> pairs;
            double cnt = 0, A = 0, B = 0;
            for (int d = 0; d < 4; ++d)
                for (int y = 0; y < NV; ++y)
                    for (int x = 0; x < NH; ++x)
                    {
                        const int px = x + off[d][0], py = y + off[d][1];
                        // Only the right, upper and lower limits can be crossed, as no direction
                        // steps to the left. This leaves 64 pairs for each diagonal and 72 for
                        // each of the other two directions.
                        if (px >= NH || py < 0 || py >= NV)
                            continue;
                        Pair p{node(x, y), node(px, py), d, 0};
                        p.edg = edge(p.k1, p.k2, d);
                        // Pairs without an edge measure add neither to the count nor to the sums,
                        // though they still get a block below.
                        if (p.edg != 0)
                        {
                            cnt += 1;
                            const double du = f[d] * (double(en.avh[p.k1]) - en.avh[p.k2]);
                            const double dv = f[d] * (double(en.avv[p.k1]) - en.avv[p.k2]);
                            const double q = du * du + dv * dv;
                            A += q * q;
                            B += p.edg * q * p.edg * q;
                        }
                        EXPECT_NEAR(en.iter[FM_EDG + d][p.k2], p.edg, 1e-5 * p.edg + 1e-3)
                            << d << " " << x << "," << y;
                        pairs.push_back(p);
                    }
            cnt = std::max(cnt, 1.0);
            // Both coefficients are negative: the breaking constant squared over the root mean
            // square of the pair differences, plain for bcf0 and scaled by the edge measure for
            // bcf1.
            const double bcf0 = -0.5 * 0.36 * 0.7 * 0.7 / std::max(std::sqrt(A / cnt), 1e-6);
            const double bcf1 = -0.5 * 0.36 * 1.2 * 1.2 / std::max(std::sqrt(B / cnt), 1e-6);
            EXPECT_NEAR(en.ecnt, cnt, 0.0);
            EXPECT_NEAR(en.bcf0, bcf0, 1e-5 * std::fabs(bcf0));
            EXPECT_NEAR(en.bcf1, bcf1, 1e-5 * std::fabs(bcf1));
            // The diagonals start at rch2 and rcv2, not at the values the scene put there, since
            // the regularisation replaces the old system.
            std::vector<double> duu(nnd, 0.04), dvv(nnd, 0.02), duv(nnd, 0), ru(nnd, 0), rv(nnd, 0),
                nst(nnd);
            for (size_t k = 1; k < nnd; ++k)
            {
                // A stopped node keeps its negative state; every other one restarts at 8 and is
                // lowered to the smallest P among its pairs. As the data term drops states above
                // 1, a node is stopped only if all its pairs lie beyond that limit.
                nst[k] = nst0[s][k] < 0 ? nst0[s][k] : 8.0;
                ru[k] = 0.05 * (double(en.iter[FM_IVH][k]) - en.avh[k]);
                rv[k] = 0.03 * (double(en.iter[FM_IVV][k]) - en.avv[k]);
            }
            const double w = std::sqrt(3.0); // smfac to the level 1
            double maxBlock = 0;
            for (const Pair &p : pairs)
            {
                // Keeps differences at least 1e-6 from zero, with their sign. For the pair with
                // equal vectors Q becomes 2e-12 instead of 0, and the division a / Q stays finite.
                auto away = [](double v) { return v >= 0 && v < 1e-6 ? 1e-6 : v < 0 && v > -1e-6 ? -1e-6 : v; };
                const double dU = away(f[p.d] * (double(en.avh[p.k2]) - en.avh[p.k1]));
                const double dV = away(f[p.d] * (double(en.avv[p.k2]) - en.avv[p.k1]));
                const double J = dU * dU, K = dV * dV, Q = J + K;
                // Both values are zero or negative, so min takes the stronger damping; with an
                // edge measure of 0 it is bcf0.
                const double S = std::min(bcf1 * p.edg, bcf0);
                const double E = std::exp(Q * S), P = std::sqrt(-2 * Q * S);
                nst[size_t(p.k1)] = std::min(nst[size_t(p.k1)], P);
                nst[size_t(p.k2)] = std::min(nst[size_t(p.k2)], P);
                const double a = E * (-0.9 * f[p.d] * f[p.d] * w);
                // The coupling is a across the vector difference and a * E * E along it. For a
                // difference in u alone K is 0, which gives V = a * E * E, X = a and Wt = 0.
                const double s1 = a / Q, s2 = s1 * E * E;
                const double V = J * s2 + K * s1, Wt = dU * dV * (s2 - s1), X = K * s2 + J * s1;
                EXPECT_NEAR(en.shared[FM_CPUU + 3 * p.d][p.k2], V, 1e-5 * std::fabs(V) + 1e-9);
                EXPECT_NEAR(en.shared[FM_CPUV + 3 * p.d][p.k2], Wt, 1e-5 * std::fabs(V) + 1e-9);
                EXPECT_NEAR(en.shared[FM_CPVV + 3 * p.d][p.k2], X, 1e-5 * std::fabs(X) + 1e-9);
                maxBlock = std::max(maxBlock, std::fabs(V) + std::fabs(X));
                for (int end = 0; end < 2; ++end)
                {
                    const int u = end == 0 ? p.k1 : p.k2, v = end == 0 ? p.k2 : p.k1;
                    // The mixed term is taken off at both ends whatever the flags say. The
                    // diagonal terms and the right-hand side need the 0x80 bit, so node(3, 5),
                    // where it was cleared, keeps its starting 0.04 and 0.02.
                    duv[size_t(u)] -= Wt;
                    if (!(en.thwd[0]->flga[u] & 0x80))
                        continue;
                    duu[size_t(u)] -= V;
                    dvv[size_t(u)] -= X;
                    ru[size_t(u)] += a * (double(en.avh[u]) - en.avh[v]);
                    rv[size_t(u)] += a * (double(en.avv[u]) - en.avv[v]);
                }
            }
            for (size_t k = 1; k < nnd; ++k)
            {
                // Measured against the largest pair block, because each diagonal is a sum over up
                // to eight pairs and inherits the rounding of its largest terms.
                EXPECT_NEAR(en.shared[FM_DGUU][k], duu[k], 1e-5 * maxBlock) << k;
                EXPECT_NEAR(en.shared[FM_DGVV][k], dvv[k], 1e-5 * maxBlock) << k;
                EXPECT_NEAR(en.shared[FM_DGUV][k], duv[k], 1e-5 * maxBlock) << k;
                EXPECT_NEAR(en.shared[FM_RHSU][k], ru[k], 1e-5 * maxBlock) << k;
                EXPECT_NEAR(en.shared[FM_RHSV][k], rv[k], 1e-5 * maxBlock) << k;
                EXPECT_NEAR(en.iter[FM_NST][k], nst[k], 1e-5 * std::fabs(nst[k])) << k;
            }
            EXPECT_EQ(en.iter[FM_NST][node(6, 2)], -1.0f);
        }
    }
}
} // namespace
