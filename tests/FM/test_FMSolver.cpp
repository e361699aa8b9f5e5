// The active nodes and share lists of a lattice, and the conjugate-gradient
// solver of the linearised system over them.

#include "FMTestSupport.h"

#include "FM_NodeLists.h"
#include "FM_Solver.h"
#include "FM_SolverPrivate.h"
#include "FM_State.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace fmtest;

namespace
{
// An analysis with two sequence positions over an nh x nv node grid, its
// shared per-node arrays and flags in place, without frames.
struct Grid
{
    AnalysisPtr a;
    FM_Block<float> arrays;
    FM_Block<uint8_t> flags;

    FM_ArsData &entry(int s) { return a->state().arsd[size_t(s)]; }
    float *at(int s, int array) { return entry(s).shared[array]; }
    int node(int x, int y) const { return x + 1 + a->engine().nh * y; }
};

// Makes records and storage, but no labels and no node lists: a caller writes the flags first and
// then calls buildNodeLists, which derives the lists from them.
void
makeGrid(Grid &g, int nh, int nv, int shares)
{
    g.a.reset(new FM_Analysis);
    g.a->setShareCount(shares);
    setEngineDefaults(*g.a);
    ASSERT_TRUE(allocFrameRecords(*g.a, 1, 2, 1, 1, 2, 1));
    FM_Engine &e = g.a->engine();
    e.nh = nh;
    e.nv = nv;
    e.nnd = size_t(nh * nv + 1);
    e.nsp = 2;
    ASSERT_TRUE(g.arrays.allocate(2 * FM_SHARED_ARRAYS, e.nnd));
    ASSERT_TRUE(g.flags.allocate(4, (e.nnd + 3) / 4 * 4));
    for (int s = 0; s < 2; ++s)
    {
        FM_ArsData &entry = g.entry(s);
        for (int j = 0; j < FM_SHARED_ARRAYS; ++j)
            entry.shared[j] = g.arrays.array(size_t(s * FM_SHARED_ARRAYS + j));
        for (FM_ThreadData *t : entry.thwd)
        {
            t->flga = g.flags.array(size_t(2 * s));
            t->flgb = g.flags.array(size_t(2 * s + 1));
        }
    }
}

class FMNodeLists : public Fixture
{
};

TEST_F(FMNodeLists, SharesOfActiveNodesAndPairs)
{
    struct Case
    {
        const char *name;
        int lrow, lcol, nbd, shares;
        std::function<bool(int, int)> inLayer;
        int nodes;
        std::vector<int> perShare;
        int core[4]; // diagonal, horizontal, anti-diagonal, vertical
    };
    auto none = [](int, int) { return false; };
    auto all = [](int, int) { return true; };
    auto single = [](int x, int y) { return x == 4 && y == 3; };
    // (5, 3) is on the quincunx lattice, where x and y are both even or both odd; (4, 3) is not.
    // The coarse square lattice needs two even coordinates, hence (4, 2) next.
    auto singleQ = [](int x, int y) { return x == 5 && y == 3; };
    auto singleCoarse = [](int x, int y) { return x == 4 && y == 2; };
    // Whole grid: 9 * 7 = 63 nodes, 8 * 6 = 48 pairs on each diagonal, 8 * 7 = 56 horizontal and 9
    // * 6 = 54 vertical ones. A single labelled node is widened by one lattice step to 3 x 3
    // nodes, with 2 * 2 pairs on each diagonal and 2 * 3 in each straight direction. On the
    // quincunx lattice that block is turned by 45 degrees, so the two kinds swap to 6 and 4.
    const Case cases[] = {
        {"no labelled node", 1, 1, 1, 3, none, 0, {0, 0, 0}, {0, 0, 0, 0}},
        {"whole grid", 1, 1, 1, 4, all, 63, {16, 16, 16, 15}, {48, 56, 48, 54}},
        {"one node, distance 1", 1, 1, 1, 2, single, 9, {5, 4}, {4, 6, 4, 6}},
        {"one node, distance 2", 1, 1, 2, 1, single, 9, {9}, {4, 6, 4, 6}},
        {"more shares than nodes", 1, 1, 1, 16, single, 9,
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {4, 6, 4, 6}},
        {"last shares get fewer", 1, 1, 1, 4, single, 9, {3, 3, 3, 0}, {4, 6, 4, 6}},
        {"quincunx", 1, 2, 1, 3, singleQ, 9, {3, 3, 3}, {6, 4, 6, 4}},
        {"coarse square", 2, 2, 1, 1, singleCoarse, 9, {9}, {4, 6, 4, 6}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        Grid g;
        makeGrid(g, 9, 7, c.shares);
        uint8_t *flga = g.entry(0).thwd[0]->flga, *flgb = g.entry(0).thwd[0]->flgb;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x)
                flga[g.node(x, y)] = flgb[g.node(x, y)] = c.inLayer(x, y) ? 1 : 2;
        // Marks left from an earlier lattice go; off the lattice nothing changes.
        flgb[g.node(0, 0)] |= 0x80;
        // Label 2 with the 0x80 mark already set. Node (0, 1) belongs to neither lattice with lcol
        // 2, so the byte must come back with its mark.
        const uint8_t offLattice = 0x82;
        if (c.lcol == 2)
            flgb[g.node(0, 1)] = offLattice;
        buildNodeLists(*g.a, g.entry(0), c.nbd, c.lrow, c.lcol, 1);

        const FM_ArsData &entry = g.entry(0);
        int total = 0;
        std::vector<int> listed;
        for (int t = 0; t < c.shares; ++t)
        {
            const FM_ThreadData &w = *entry.thwd[size_t(t)];
            EXPECT_EQ(w.nodeCount, c.perShare[size_t(t)]) << t;
            total += w.nodeCount;
            listed.insert(listed.end(), w.nodes, w.nodes + w.nodeCount);
        }
        EXPECT_EQ(total, c.nodes);
        // Strictly rising over the joined lists: no node is listed twice, and the shares hold
        // successive parts of the index order.
        for (size_t i = 1; i < listed.size(); ++i)
            EXPECT_LT(listed[i - 1], listed[i]);
        for (int k : listed)
            EXPECT_TRUE(flgb[k] & 0x80) << k;
        for (int d = 0; d < 4; ++d)
        {
            int pairs = 0;
            // Shares take the rounded-up quotient until nothing is left: 54 pairs on 4 shares are
            // 14, 14, 14 and 12, and 4 pairs on 16 shares are four times 1, then 0.
            const int per = int(std::ceil(double(c.core[d]) / c.shares));
            for (int t = 0; t < c.shares; ++t)
            {
                const FM_ThreadData &w = *entry.thwd[size_t(t)];
                EXPECT_EQ(w.coreCount[d], std::max(0, std::min(per, c.core[d] - pairs)));
                for (int i = 0; i < w.coreCount[d]; ++i)
                {
                    EXPECT_TRUE(flgb[w.pairFirst[d][i]] & 0x80);
                    EXPECT_TRUE(flgb[w.pairSecond[d][i]] & 0x80);
                }
                pairs += w.coreCount[d];
            }
            EXPECT_EQ(pairs, c.core[d]) << d;
        }
        if (c.lcol == 2)
        {
            EXPECT_EQ(flgb[g.node(0, 1)], offLattice);
        }
        if (c.nodes == 0)
        {
            // Old marks are cleared even when no node is labelled: the 0x80 set on (0, 0) above is
            // gone and the label 2 remains.
            EXPECT_EQ(flgb[g.node(0, 0)], 2);
        }
    }
}

TEST_F(FMNodeLists, WideningAndPartners)
{
    Grid g;
    makeGrid(g, 9, 7, 2);
    uint8_t *flga = g.entry(0).thwd[0]->flga, *flgb = g.entry(0).thwd[0]->flgb;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            flga[g.node(x, y)] = flgb[g.node(x, y)] = (x == 4 && y == 3) ? 1 : 2;
    flga[g.node(5, 3)] = 3; // another label in the second flags
    buildNodeLists(*g.a, g.entry(0), 1, 1, 1, 1);
    // The nodes of share 0: the first five of the 3 x 3 block, row by row.
    const FM_ThreadData &w0 = *g.entry(0).thwd[0];
    const int expected[5] = {g.node(3, 2), g.node(4, 2), g.node(5, 2), g.node(3, 3), g.node(4, 3)};
    ASSERT_EQ(w0.nodeCount, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w0.nodes[i], expected[i]);
    // The second flags follow where their labels agree.
    EXPECT_EQ(flga[g.node(4, 3)], 0x81);
    EXPECT_EQ(flga[g.node(3, 3)], 0x82);
    // (5, 3) is active, but its label here is 3 against 2 in flgb, so the second flags get no
    // mark.
    EXPECT_EQ(flga[g.node(5, 3)], 3);
    EXPECT_EQ(flga[g.node(2, 3)], 2);
    EXPECT_EQ(flgb[g.node(2, 3)], 2);
    EXPECT_EQ(flgb[g.node(5, 4)], 0x82);
    // Quincunx partners: diagonal at distance s, horizontal and vertical 2s.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            flga[g.node(x, y)] = flgb[g.node(x, y)] = 2;
    flgb[g.node(3, 3)] = 1;
    buildNodeLists(*g.a, g.entry(0), 1, 1, 2, 1);
    const FM_ThreadData &q0 = *g.entry(0).thwd[0];
    ASSERT_GT(q0.coreCount[FM_DIAGONAL], 0);
    for (int d = 0; d < 4; ++d)
    {
        // Index distances in a grid 9 wide: one row down and one right is 10, one row up and one
        // right is -8, two rows up is -18. The second node of anti-diagonal and vertical pairs
        // therefore has the lower index.
        const int dist[4] = {9 + 1, 2, -9 + 1, -2 * 9};
        for (int t = 0; t < 2; ++t)
        {
            const FM_ThreadData &w = *g.entry(0).thwd[size_t(t)];
            for (int i = 0; i < w.coreCount[d]; ++i)
                EXPECT_EQ(w.pairSecond[d][i] - w.pairFirst[d][i], dist[d]) << d;
        }
    }
}

// A symmetric positive definite system over the node lattice (lrow, lcol)
// of an n x n grid (17 x 17 by default), the whole grid but where inHole,
// of both sequence positions, x starting at 0.
void
makeSystem(Grid &g, int shares, float rhsScale = 1.0f, int lrow = 1, int lcol = 1, int n = 17,
           const std::function<bool(int, int)> &inHole = nullptr)
{
    // x is not written in this function: its start at 0 comes from the newly allocated arrays.
    makeGrid(g, n, n, shares);
    for (int s = 0; s < 2; ++s)
    {
        uint8_t *flga = g.entry(s).thwd[0]->flga, *flgb = g.entry(s).thwd[0]->flgb;
        for (size_t k = 1; k < g.a->engine().nnd; ++k)
        {
            const int x = int(k - 1) % n, y = int(k - 1) / n;
            // Nodes beside the layer become active through the widening even when labelled 2, so
            // of a 5 x 5 hole on lattice (1, 1) just the inner 3 x 3 nodes stay out.
            flga[k] = flgb[k] = inHole && inHole(x, y) ? 2 : 1;
            // w runs from 1.0 to 1.4. The off-diagonal parts of a u row sum to at most 2 * 2.5 *
            // 1.4 + 8 * 0.1 + 0.5 = 8.3, below the least diagonal 10, and those of a v row to 6.3,
            // below 9. This dominance, with symmetric couplings, makes the system positive
            // definite; larger couplings could break it.
            const float w = 1.0f + 0.1f * float((x * 7 + y * 3 + s) % 5);
            g.at(s, FM_DGUU)[k] = 10.0f * w;
            g.at(s, FM_DGUV)[k] = 0.5f;
            g.at(s, FM_DGVV)[k] = 9.0f * w;
            for (int d = 0; d < 4; ++d)
            {
                const float c = (d % 2) ? -1.0f : -0.25f;
                // The coupling of a pair in direction d is stored at the pair's second node, which
                // is where residualNorm reads it.
                g.at(s, FM_CPUU + 3 * d)[k] = c * w;
                g.at(s, FM_CPUV + 3 * d)[k] = 0.1f * float((x + d) % 3 - 1);
                g.at(s, FM_CPVV + 3 * d)[k] = c;
            }
            // The preconditioner is the inverse of the node's 2 x 2 diagonal block. With w = 1,
            // det = 10 * 9 - 0.25 = 89.75, so PCUU is about 0.1003.
            const float a = g.at(s, FM_DGUU)[k], b = g.at(s, FM_DGUV)[k], c = g.at(s, FM_DGVV)[k];
            const float det = a * c - b * b;
            g.at(s, FM_PCUU)[k] = c / det;
            g.at(s, FM_PCUV)[k] = -b / det;
            g.at(s, FM_PCVV)[k] = a / det;
            g.at(s, FM_RHSU)[k] = rhsScale * float(std::sin(0.3 * x + 0.7 * y + s));
            g.at(s, FM_RHSV)[k] = rhsScale * float(std::cos(0.5 * x - 0.2 * y));
        }
        buildNodeLists(*g.a, g.entry(s), 1, lrow, lcol, 1);
    }
}

// |b - A x| over both positions, in double, from the arrays, on the node
// lattice (lrow, lcol).
double
residualNorm(Grid &g, int lrow = 1, int lcol = 1)
{
    // Fixed to the default size of makeSystem and blind to the flags, so it fits only 17 x 17
    // systems without holes.
    const int nh = 17, nv = 17;
    double sum = 0;
    const int dx[4] = {lrow, lcol, lrow, 0}, dy[4] = {lrow, 0, -lrow, -lcol};
    const auto onLattice = [&](int x, int y) { return y % lrow == 0 && (x - y % lcol) % lcol == 0; };
    for (int s = 0; s < 2; ++s)
    {
        std::vector<double> ru(size_t(nh * nv + 1)), rv(ru.size());
        const float *xu = g.at(s, FM_DVH), *xv = g.at(s, FM_DVV);
        for (int k = 1; k <= nh * nv; ++k)
        {
            // Off-lattice entries stay 0 in ru and rv and so add nothing to the norm.
            if (!onLattice((k - 1) % nh, (k - 1) / nh))
                continue;
            ru[size_t(k)] = double(g.at(s, FM_RHSU)[k]) - g.at(s, FM_DGUU)[k] * double(xu[k]) -
                            g.at(s, FM_DGUV)[k] * double(xv[k]);
            rv[size_t(k)] = double(g.at(s, FM_RHSV)[k]) - g.at(s, FM_DGUV)[k] * double(xu[k]) -
                            g.at(s, FM_DGVV)[k] * double(xv[k]);
        }
        for (int d = 0; d < 4; ++d)
            for (int y = 0; y < nv; ++y)
                for (int x = 0; x < nh; ++x)
                {
                    const int px = x + dx[d], py = y + dy[d];
                    if (px >= nh || py < 0 || py >= nv || !onLattice(x, y))
                        continue;
                    const int k1 = g.node(x, y), k2 = g.node(px, py);
                    const double uu = g.at(s, FM_CPUU + 3 * d)[k2],
                                 uv = g.at(s, FM_CPUV + 3 * d)[k2],
                                 vv = g.at(s, FM_CPVV + 3 * d)[k2];
                    // One stored 2 x 2 block serves both directions: row k1 takes it times x at
                    // k2, and row k2 takes it times x at k1. The block is symmetric itself, so no
                    // transpose is needed.
                    ru[size_t(k1)] -= uu * xu[k2] + uv * xv[k2];
                    rv[size_t(k1)] -= uv * xu[k2] + vv * xv[k2];
                    ru[size_t(k2)] -= uu * xu[k1] + uv * xv[k1];
                    rv[size_t(k2)] -= uv * xu[k1] + vv * xv[k1];
                }
        for (int k = 1; k <= nh * nv; ++k)
            sum += ru[size_t(k)] * ru[size_t(k)] + rv[size_t(k)] * rv[size_t(k)];
    }
    return std::sqrt(sum);
}

std::vector<float>
solution(Grid &g)
{
    // Index 0 is left out, so a 17 x 17 grid gives 4 * 289 = 1156 values: both components of
    // position 0, then those of position 1.
    std::vector<float> x;
    for (int s = 0; s < 2; ++s)
        for (int a : {FM_DVH, FM_DVV})
            x.insert(x.end(), g.at(s, a) + 1, g.at(s, a) + g.a->engine().nnd);
    return x;
}

class FMSolver : public Fixture
{
};

TEST_F(FMSolver, ResidualFallsAndMatchesThePlainProduct)
{
    Grid g;
    makeSystem(g, 3);
    const double r0 = residualNorm(g);
    // With 0 as last argument the stage reports the residual norm and leaves x alone, so the next
    // call still finds r0. With 1 it solves, and the value returned is the norm before the solve;
    // the norm reached takes a further call.
    EXPECT_NEAR(systemStage(*g.a, g.entry(0), 10, 0), r0, 1e-5 * r0);
    const float e0 = systemStage(*g.a, g.entry(0), 10, 1);
    EXPECT_NEAR(e0, r0, 1e-5 * r0);
    const double r1 = residualNorm(g);
    EXPECT_LT(r1, 1e-3 * r0);
    // An absolute bound: r1 is small against the terms that cancel in it, so float rounding is
    // large relative to r1 itself.
    EXPECT_NEAR(systemStage(*g.a, g.entry(0), 10, 0), r1, 1e-4);

    // From a start that is not 0: fewer iterations reduce less.
    Grid h;
    makeSystem(h, 3);
    for (int s = 0; s < 2; ++s)
        for (size_t k = 1; k < h.a->engine().nnd; ++k)
            h.at(s, FM_DVH)[k] = 0.5f;
    const double h0 = residualNorm(h);
    EXPECT_NEAR(systemStage(*h.a, h.entry(0), 3, 1), h0, 1e-5 * h0);
    const double h1 = residualNorm(h);
    EXPECT_LT(h1, 0.2 * h0);
    EXPECT_GT(h1, r1);
}

// The coarser lattices, square and quincunx, with partners in other shares
// on every row boundary: the solve reaches the plain residual's solution.
TEST_F(FMSolver, CoarseLatticesAndShareBoundaries)
{
    const int lattices[][2] = {{2, 2}, {1, 2}, {2, 4}};
    for (const auto &l : lattices)
        for (int shares : {1, 4, 7})
        {
            Grid g;
            makeSystem(g, shares, 1.0f, l[0], l[1]);
            const double r0 = residualNorm(g, l[0], l[1]);
            EXPECT_NEAR(systemStage(*g.a, g.entry(0), 20, 1), r0, 1e-5 * r0);
            const double r1 = residualNorm(g, l[0], l[1]);
            EXPECT_LT(r1, 1e-3 * r0) << l[0] << "x" << l[1] << " " << shares;
            EXPECT_NEAR(systemStage(*g.a, g.entry(0), 20, 0), r1, 1e-4);
        }
}

TEST_F(FMSolver, StoppingCases)
{
    // No iteration: x stays and the norm is that of x.
    {
        Grid g;
        makeSystem(g, 2);
        for (size_t k = 1; k < g.a->engine().nnd; ++k)
            g.at(1, FM_DVV)[k] = -0.25f;
        const std::vector<float> before = solution(g);
        const double r = residualNorm(g);
        // Mode 1 with no iterations still evaluates the residual, and must do so without writing
        // x, which the exact comparison then shows.
        EXPECT_NEAR(systemStage(*g.a, g.entry(0), 0, 1), r, 1e-5 * r);
        EXPECT_TRUE(solution(g) == before);
    }
    // A zero right-hand side: the norm is 0 and x stays 0.
    {
        Grid g;
        makeSystem(g, 2, 0.0f);
        // Step lengths of conjugate gradients are quotients of residual products, which would be 0
        // / 0 here. A NaN in x would fail ASSERT_EQ, as it equals nothing.
        EXPECT_EQ(systemStage(*g.a, g.entry(0), 10, 1), 0.0f);
        for (float v : solution(g))
            ASSERT_EQ(v, 0.0f);
    }
    // One position without an active node stops both at once.
    {
        Grid g;
        makeSystem(g, 2);
        uint8_t *flgb = g.entry(1).thwd[0]->flgb;
        for (size_t k = 1; k < g.a->engine().nnd; ++k)
            flgb[k] = 2;
        // Relabelling alone does not change the lists; building them again is what empties those
        // of position 1.
        buildNodeLists(*g.a, g.entry(1), 1, 1, 1, 1);
        EXPECT_EQ(g.entry(1).thwd[0]->nodeCount, 0);
        // Position 0 still has a residual, so the norm is above 0, yet x must stay 0 there as
        // well.
        EXPECT_GT(systemStage(*g.a, g.entry(0), 10, 1), 0.0f);
        for (float v : solution(g))
            ASSERT_EQ(v, 0.0f);
    }
}

// Runs of nodes with all their partners at fixed offsets are solved eight
// at a time, the other nodes one by one: on lattices with holes, borders
// and share boundaries both give the same solve up to float rounding.
TEST_F(FMSolver, RunsOfEightAndSingleNodesAgree)
{
    // A 5 x 5 block plus scattered nodes such as (1, 3), where 7 + 39 = 46 is a multiple of 23;
    // they break up the runs.
    const auto holes = [](int x, int y) {
        return (x >= 9 && x < 14 && y >= 6 && y < 11) || (x * 7 + y * 13) % 23 == 0;
    };
    const int lattices[][2] = {{1, 1}, {1, 2}, {2, 2}};
    for (const auto &l : lattices)
        for (int shares : {1, 3})
        {
            SCOPED_TRACE(testing::Message() << l[0] << "x" << l[1] << ", " << shares << " shares");
            std::vector<float> x[2];
            float norm[2] = {};
            for (int wide = 0; wide < 2; ++wide)
            {
                fmSolverAllowWide(wide == 1);
                Grid g;
                makeSystem(g, shares, 1.0f, l[0], l[1], 41, holes);
                const float e0 = systemStage(*g.a, g.entry(0), 10, 1);
                norm[wide] = systemStage(*g.a, g.entry(0), 10, 0);
                EXPECT_LT(norm[wide], 1e-2f * e0);
                x[wide] = solution(g);
            }
            // The switch belongs to the solver and not to a grid, so it is turned back on ahead of
            // the assertions below, which could leave the test and hand the setting to later ones.
            fmSolverAllowWide(true);
            float largest = 0.0f;
            for (float v : x[0])
                largest = std::max(largest, std::fabs(v));
            ASSERT_GT(largest, 0.0f);
            ASSERT_EQ(x[0].size(), x[1].size());
            // Bounded against the largest component, as entries close to 0 carry rounding from
            // larger neighbours.
            for (size_t k = 0; k < x[0].size(); ++k)
                ASSERT_NEAR(x[1][k], x[0][k], 1e-5f * largest) << k;
            EXPECT_NEAR(norm[1], norm[0], 1e-3f * norm[0] + 1e-6f);
        }
}

// A solve keeps the runs it found in the share lists for the solves after
// it, until the lists are made anew: after the lattice changed (a layer
// that leaves out a block and scattered nodes, or no longer does), the
// next solve gives the bytes of a solve on a grid made with the new
// lattice.
TEST_F(FMSolver, SolvesFollowListsMadeAnew)
{
    const int n = 41;
    const std::function<bool(int, int)> holes = [](int x, int y) {
        return (x >= 9 && x < 14 && y >= 6 && y < 11) || (x * 7 + y * 13) % 23 == 0;
    };
    for (int shares : {1, 3})
        for (bool holesFirst : {false, true})
        {
            SCOPED_TRACE(testing::Message() << shares << " shares, holes first " << holesFirst);
            // An empty function means the whole grid to makeSystem. Both orders matter: runs kept
            // from the first lattice could span nodes the second leaves out, or miss nodes it has
            // gained.
            const std::function<bool(int, int)> before = holesFirst ? holes : nullptr;
            const std::function<bool(int, int)> after = holesFirst ? nullptr : holes;
            Grid fresh;
            makeSystem(fresh, shares, 1.0f, 1, 1, n, after);
            ASSERT_GT(systemStage(*fresh.a, fresh.entry(0), 10, 1), 0.0f);
            Grid g;
            makeSystem(g, shares, 1.0f, 1, 1, n, before);
            ASSERT_GT(systemStage(*g.a, g.entry(0), 10, 1), 0.0f);
            for (int s = 0; s < 2; ++s)
            {
                uint8_t *flga = g.entry(s).thwd[0]->flga, *flgb = g.entry(s).thwd[0]->flgb;
                for (size_t k = 1; k < g.a->engine().nnd; ++k)
                {
                    const int x = int(k - 1) % n, y = int(k - 1) / n;
                    // The coefficients and right-hand side of makeSystem do not depend on the
                    // hole, so with new labels g poses the same system as fresh. Plain assignment
                    // also drops the old 0x80 marks before the lists are built.
                    flga[k] = flgb[k] = after && after(x, y) ? 2 : 1;
                    // x goes back to 0, the start the fresh grid had; otherwise the second solve
                    // would go on from the first one's result.
                    g.at(s, FM_DVH)[k] = g.at(s, FM_DVV)[k] = 0.0f;
                }
                buildNodeLists(*g.a, g.entry(s), 1, 1, 1, 1);
            }
            ASSERT_GT(systemStage(*g.a, g.entry(0), 10, 1), 0.0f);
            const std::vector<float> want = solution(fresh), got = solution(g);
            ASSERT_EQ(got.size(), want.size());
            EXPECT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(float)), 0);
        }
}

class FMSolverWorkers : public Fixture
{
};

TEST_F(FMSolverWorkers, EqualBytesForAShareCountOnAnyWorkerCount)
{
    std::vector<float> reference;
    float referenceNorm = 0;
    // The shares stay at five whatever the worker count: float sums depend on the order of
    // additions, so results may vary with the shares but not with how many workers run them.
    for (int workers : {1, 3, 8})
    {
        IM_Op::stop();
        IM_Op::start(workers);
        Grid g;
        makeSystem(g, 5);
        const float e = systemStage(*g.a, g.entry(0), 6, 1);
        const float after = systemStage(*g.a, g.entry(0), 6, 0);
        const std::vector<float> x = solution(g);
        if (reference.empty())
        {
            reference = x;
            referenceNorm = after;
            // Makes sure the reference is a solve that did reduce the residual.
            EXPECT_GT(e, after);
        }
        else
        {
            EXPECT_EQ(std::memcmp(x.data(), reference.data(), x.size() * sizeof(float)), 0)
                << workers;
            EXPECT_EQ(after, referenceNorm) << workers;
        }
    }
}
} // namespace
