#include "FM_Regular.h"

#include "FM_Analysis.h"
#include "FM_Data.h"
#include "FM_NodeLists.h"
#include "FM_RegularPrivate.h"
#include "FM_Smooth.h"
#include "FM_Solver.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
float
pairScale(const FM_ArsData &base, int d)
{
    return d == FM_HORIZONTAL ? base.swh : d == FM_VERTICAL ? base.swv : base.swd;
}

const FM_DerivArray theEdgeArray[4] = {FM_SV, FM_GX, FM_SU, FM_GY};

// How many pairs the edge samples are formed for at a time.
const int theEdgeBlock = 64;

// The two edge samples of one frame for each of the n pairs (k1[i], k2[i])
// (n at most theEdgeBlock), at level L: the squared directional derivative
// where the pair's midpoint moves to, with the vectors of k1 and then of
// k2, into out[i][0] and out[i][1]. The sample points of all the pairs are
// placed on the level and on the node lattice together, each as it would
// be alone.
void
edgeSamples(FM_Analysis &an, const FM_ArsData &base, FM_ArsData &en, bool earlier, const int *k1,
            const int *k2, int n, int d, int L, float (*out)[2])
{
    const FM_OptFlow &o = en.optf[0];
    const float tA = earlier ? o.dtc - o.dtm : o.dtc + o.dtp;
    const float tB = earlier ? o.dtc + o.dtp : o.dtm - o.dtc;
    if (tB == 0.0f)
    {
        for (int i = 0; i < n; ++i)
            out[i][0] = out[i][1] = 1.0f;
        return;
    }
    const float dh = earlier ? o.dhm : o.dhp, dv = earlier ? o.dvm : o.dvp;
    const std::vector<FM_DerData *> &der = earlier ? o.derm : o.derp;
    const FM_LevelData &lv = (earlier ? o.imgm : o.imgp)->lvd[size_t(L)];
    FM_State &st = an.state();
    const float *xnd = st.xnd(), *ynd = st.ynd();
    const uint8_t *lmap = der[0]->lmap.data() + lv.offset;
    const bool scaled = tA != 0.0f && o.arsm && o.arsp;
    const float *sme = scaled ? (earlier ? o.arsm : o.arsp)->optf[0].arrays[FM_SME] : nullptr;
    // Point p is pair p / 2 with the vectors of its first node when p is
    // even, of its second when odd.
    const int points = 2 * n;
    float x[2 * theEdgeBlock] = {}, y[2 * theEdgeBlock] = {}, conf[2 * theEdgeBlock];
    int index[2 * theEdgeBlock] = {};
    int32_t ci[4][2 * theEdgeBlock];
    float wi[4][2 * theEdgeBlock];
    for (int p = 0; p < points; ++p)
    {
        const int a = k1[p / 2], b = k2[p / 2], kv = p % 2 == 0 ? a : b;
        x[p] = 0.5f * xnd[b] + 0.5f * xnd[a] + dh + tA * en.avh[kv];
        y[p] = 0.5f * ynd[b] + 0.5f * ynd[a] + dv + tA * en.avv[kv];
        conf[p] = 1.0f;
        index[p] = p;
    }
    int32_t *cp[4] = {ci[0], ci[1], ci[2], ci[3]};
    float *wp[4] = {wi[0], wi[1], wi[2], wi[3]};
    levelSampling(x, y, index, points, conf, lv, cp, wp);
    int ni[4][2 * theEdgeBlock];
    float nw[4][2 * theEdgeBlock];
    if (scaled)
    {
        float nx[2 * theEdgeBlock], ny[2 * theEdgeBlock];
        for (int p = 0; p < points; ++p)
        {
            nx[p] = x[p] / an.engine().tau[0];
            ny[p] = y[p] / an.engine().tav[0];
        }
        int *ncp[4] = {ni[0], ni[1], ni[2], ni[3]};
        float *nwp[4] = {nw[0], nw[1], nw[2], nw[3]};
        nodeSampler(an, index, points, nx, ny, ncp, nwp, base.lrow, base.lcol);
    }
    for (int p = 0; p < points; ++p)
    {
        float wc[4], S = 0.0f;
        for (int q = 0; q < 4; ++q)
        {
            wc[q] = lmap[ci[q][p]] == base.layer ? wi[q][p] * conf[p] : 0.0f;
            S += wc[q];
        }
        float v = 0.0f;
        if (!(S < 0.01f))
            for (int ch = 0; ch < base.nch; ++ch)
            {
                const int16_t *g = der[size_t(ch)]->gg.point(size_t(lv.offset)) + theEdgeArray[d];
                float c = 0.0f;
                for (int q = 0; q < 4; ++q)
                    if (wc[q] != 0.0f)
                        c += (wc[q] / S) * float(g[ptrdiff_t(ci[q][p]) * FM_DERIV_ARRAYS]);
                v += c * c;
            }
        if (scaled)
        {
            float m = 0.0f;
            for (int q = 0; q < 4; ++q)
                m += nw[q][p] * sme[ni[q][p]];
            v *= m;
        }
        out[p / 2][p % 2] = v;
    }
}

// The edge measures of the share's pairs of direction d, with their count
// (not 0) in partial sum 12 + d.
void
edgeMeasure(FM_StageJob &job, int d)
{
    FM_Analysis &an = *job.stage->op;
    const FM_ArsData &base = *job.stage->data;
    const int L = std::min(std::max(base.level, 0) + an.engine().edlev, an.engine().nlv - 1);
    forStageEntries(job, [&](int, FM_ArsData &en, FM_ThreadData &own) {
        if (en.ekeep != 0)
            return;
        const FM_OptFlow &o = en.optf[0];
        const float Dm = o.dtm - o.dtc, Dp = o.dtp + o.dtc;
        float *edg = en.iter[FM_EDG + d];
        double count = 0.0;
        for (int i = 0; i < own.coreCount[d]; i += theEdgeBlock)
        {
            const int n = std::min(theEdgeBlock, own.coreCount[d] - i);
            const int *k1 = own.pairFirst[d] + i, *k2 = own.pairSecond[d] + i;
            float em[theEdgeBlock][2], ep[theEdgeBlock][2];
            edgeSamples(an, base, en, true, k1, k2, n, d, L, em);
            edgeSamples(an, base, en, false, k1, k2, n, d, L, ep);
            auto pick = [&](float a, float b) { return Dm * a < Dp * b ? a : b; };
            for (int j = 0; j < n; ++j)
            {
                const float v = std::max(pick(em[j][0], ep[j][0]), pick(em[j][1], ep[j][1]));
                edg[k2[j]] = v;
                if (v != 0.0f)
                    count += 1.0;
            }
        }
        own.pdmsp[12 + d] = count;
    });
}

// The spread of the vector differences over the share's pairs of direction
// d with an edge measure, plain and edge-weighted, in partial sums 4 + 2d
// and 5 + 2d.
void
pairScales(FM_StageJob &job, int d)
{
    const FM_ArsData &base = *job.stage->data;
    const float f = pairScale(base, d);
    forStageEntries(job, [&](int, FM_ArsData &en, FM_ThreadData &own) {
        const float *edg = en.iter[FM_EDG + d];
        float a = 0.0f, b = 0.0f;
        for (int i = own.coreCount[d] - 1; i >= 0; --i)
        {
            const int k1 = own.pairFirst[d][i], k2 = own.pairSecond[d][i];
            if (edg[k2] == 0.0f)
                continue;
            const float du = f * (en.avh[k1] - en.avh[k2]), dv = f * (en.avv[k1] - en.avv[k2]);
            const float q = du * du + dv * dv;
            a += q * q;
            const float e = edg[k2] * q;
            b += e * e;
        }
        own.pdmsp[4 + 2 * d] = a;
        own.pdmsp[5 + 2 * d] = b;
    });
}

// Both for every direction: a share reads only the edge measures of its
// own pairs.
bool
edgesAndScales(FM_StageJob &job)
{
    for (int d = 0; d < FM_DIRECTIONS; ++d)
        edgeMeasure(job, d);
    for (int d = 0; d < FM_DIRECTIONS; ++d)
        pairScales(job, d);
    return true;
}

// The robust coefficients of one position.
struct RegularCoefficients
{
    double ecnt;
    float bcf0, bcf1;
};

// The edge count and the robust coefficients of position s from the
// shares' sums, direction after direction. Every share forms them for
// itself, in the same order, so that none waits for another to; the
// position's own fields are only read where they are kept (ekeep set, or
// past the first two positions, whose coefficients stay).
RegularCoefficients
regularCoefficients(const FM_StageJob &job, int s)
{
    const FM_State &st = job.stage->op->state();
    const FM_ArsData &en = job.stage->data[size_t(s) * size_t(job.stage->nfl)];
    RegularCoefficients c{en.ecnt, en.bcf0, en.bcf1};
    if (en.ekeep == 0)
    {
        // The count starts at 0 on every level iteration that measures
        // the edges.
        c.ecnt = 0.0;
        for (int d = 0; d < FM_DIRECTIONS; ++d)
            c.ecnt += shareSum(en, 12 + d);
        if (c.ecnt < 1.0)
            c.ecnt = 1.0;
    }
    if (s >= 2)
        return c;
    double A = 0.0, B = 0.0;
    for (int d = 0; d < FM_DIRECTIONS; ++d)
    {
        A += shareSum(en, 4 + 2 * d);
        B += shareSum(en, 5 + 2 * d);
    }
    const double cnt = std::max(c.ecnt, 1.0);
    const double sA = std::max(std::sqrt(A / cnt), 1e-6);
    const double sB = std::max(std::sqrt(B / cnt), 1e-6);
    c.bcf0 = float(-0.5 * st.lwt1 * double(en.brk0) * en.brk0 / sA);
    c.bcf1 = float(-0.5 * st.lwt2 * double(en.brk1) * en.brk1 / sB);
    return c;
}

// Calls wide(k, groups) for the runs of whole groups of eight of the share's
// own nodes that are consecutive in the node arrays (node k first), and
// one(k) for every other node.
template <typename W, typename O>
void
forOwnNodes(const FM_ThreadData &own, const W &wide, const O &one)
{
    const bool fast = fmRegularWide();
    for (int i = 0; i < own.nodeCount;)
    {
        int groups = 0;
        while (fast && i + 8 * groups + 8 <= own.nodeCount &&
               own.nodes[i + 8 * groups + 7] - own.nodes[i + 8 * groups] == 7 &&
               (groups == 0 || own.nodes[i + 8 * groups] == own.nodes[i] + 8 * groups))
            ++groups;
        if (groups > 0)
        {
            wide(own.nodes[i], groups);
            i += 8 * groups;
            continue;
        }
        one(own.nodes[i]);
        ++i;
    }
}

// The accumulators of the share's own nodes cleared, and the state of each
// reset to 8 unless it is marked out.
void
clearAccumulators(FM_ArsData &en, const FM_ThreadData &own)
{
    float *nst = en.iter[FM_NST];
    forOwnNodes(
        own, [&](int k, int groups) { fmRegularWideClear(en, k, groups); },
        [&](int k) {
            for (int a = FM_D1; a <= FM_YY2; ++a)
                en.iter[a][k] = 0.0f;
            if (!(nst[k] < 0.0f))
                nst[k] = 8.0f;
        });
}

// nst[k] := min(nst[k], p); only the share that owns k writes it.
inline void
lowerState(float *nst, int k, float p)
{
    if (p < nst[k])
        nst[k] = p;
}

inline float
awayFromZero(float v)
{
    if (v >= 0.0f && v < 1e-6f)
        return 1e-6f;
    if (v < 0.0f && v > -1e-6f)
        return -1e-6f;
    return v;
}

// The terms of a pair: a, V, W, X and the bound P of the node states.
struct PairValues
{
    float a, V, W, X, P;
};

// The terms of the pair (k1, k2) of direction d.
inline PairValues
pairValues(const FM_ArsData &en, int d, float f, float scale, float bcf0, float bcf1, int k1,
           int k2)
{
    const float *edg = en.iter[FM_EDG + d];
    const float dU = awayFromZero(f * (en.avh[k2] - en.avh[k1]));
    const float dV = awayFromZero(f * (en.avv[k2] - en.avv[k1]));
    const float J = dU * dU, K = dV * dV, Q = J + K;
    const float S = std::min(bcf1 * edg[k2], bcf0);
    const float QS = Q * S;
    const double E = std::exp(double(QS));
    const double M = E * E;
    const double prod = E * double(scale);
    const double s1 = prod / double(Q), s2 = s1 * M;
    const double uv = double(dU * dV);
    return {float(prod), float(double(J) * s2 + double(K) * s1), float(uv * s2 - uv * s1),
            float(double(K) * s2 + double(J) * s1), float(std::sqrt(-2.0 * double(QS)))};
}

// The terms t of the pair (k1, k2) of direction d: into the accumulators
// of k1 where first is set, into those of k2 and the pair's coupling block
// (kept at k2) where second is.
inline void
addPairTerms(FM_ArsData &en, const uint8_t *flga, int d, int k1, int k2, bool first, bool second,
             const PairValues &t)
{
    float **it = en.iter;
    float *nst = it[FM_NST];
    if (first)
    {
        lowerState(nst, k1, t.P);
        if (flga[k1] >= 128)
        {
            it[FM_D1][k1] += t.a;
            it[FM_RU1][k1] -= t.a * en.avh[k2];
            it[FM_RV1][k1] -= t.a * en.avv[k2];
            it[FM_XX1][k1] -= t.V;
            it[FM_YY1][k1] -= t.X;
        }
        it[FM_XY1][k1] -= t.W;
    }
    if (second)
    {
        lowerState(nst, k2, t.P);
        if (flga[k2] >= 128)
        {
            it[FM_D2][k2] += t.a;
            it[FM_RU2][k2] -= t.a * en.avh[k1];
            it[FM_RV2][k2] -= t.a * en.avv[k1];
            it[FM_XX2][k2] -= t.V;
            it[FM_YY2][k2] -= t.X;
        }
        en.shared[FM_CPUU + 3 * d][k2] = t.V;
        en.shared[FM_CPUV + 3 * d][k2] = t.W;
        en.shared[FM_CPVV + 3 * d][k2] = t.X;
        it[FM_XY2][k2] -= t.W;
    }
}

// The pairs of one direction whose terms are formed a block at a time
// (eight together where the processor can), then added in the order they
// came.
class PairBlock
{
public:
    PairBlock(FM_ArsData &en, const uint8_t *flga, int d, float f, float scale, float bcf0,
              float bcf1)
        : myEn(en), myFlga(flga), myD(d), myF(f), myScale(scale), myBcf0(bcf0), myBcf1(bcf1)
    {
    }
    ~PairBlock() { flush(); }

    void add(int k1, int k2, bool first, bool second)
    {
        myK1[myCount] = k1;
        myK2[myCount] = k2;
        myRoles[myCount] = uint8_t((first ? 1 : 0) | (second ? 2 : 0));
        if (++myCount == theSize)
            flush();
    }

    void flush()
    {
        if (myCount == 0)
            return;
        if (!fmRegularWide())
        {
            for (int i = 0; i < myCount; ++i)
                addPairTerms(myEn, myFlga, myD, myK1[i], myK2[i], myRoles[i] & 1, myRoles[i] & 2,
                             pairValues(myEn, myD, myF, myScale, myBcf0, myBcf1, myK1[i], myK2[i]));
            myCount = 0;
            return;
        }
        // The last pair again up to a whole group of eight.
        const int groups = (myCount + 7) / 8;
        const float *edg = myEn.iter[FM_EDG + myD];
        float h1[theSize], h2[theSize], v1[theSize], v2[theSize], e2[theSize];
        for (int i = 0; i < 8 * groups; ++i)
        {
            const int j = std::min(i, myCount - 1), k1 = myK1[j], k2 = myK2[j];
            h1[i] = myEn.avh[k1];
            h2[i] = myEn.avh[k2];
            v1[i] = myEn.avv[k1];
            v2[i] = myEn.avv[k2];
            e2[i] = edg[k2];
        }
        float t[5][theSize];
        float *const out[5] = {t[0], t[1], t[2], t[3], t[4]};
        fmRegularWideTerms(groups, h1, h2, v1, v2, e2, myF, myScale, myBcf0, myBcf1, out);
        for (int i = 0; i < myCount; ++i)
            addPairTerms(myEn, myFlga, myD, myK1[i], myK2[i], myRoles[i] & 1, myRoles[i] & 2,
                         {t[0][i], t[1][i], t[2][i], t[3][i], t[4][i]});
        myCount = 0;
    }

private:
    static const int theSize = 64;
    FM_ArsData &myEn;
    const uint8_t *myFlga;
    int myD;
    float myF, myScale, myBcf0, myBcf1;
    int myK1[theSize], myK2[theSize];
    uint8_t myRoles[theSize];
    int myCount = 0;
};

// Per own node, bit d where the node is the first node of a pair of
// direction d with a partner of the share at the node offset of the first
// such node, and the second node of none of another share's: eight such
// consecutive nodes have their terms formed together.
void
markAlike(const FM_ThreadData &own, std::vector<uint8_t> &alike)
{
    alike.assign(size_t(own.nodeCount), 0);
    if (!fmRegularWide())
        return;
    int offset[FM_DIRECTIONS] = {};
    bool seen[FM_DIRECTIONS] = {};
    for (int i = 0; i < own.nodeCount; ++i)
    {
        const int *partners = own.partners + 8 * i;
        uint8_t bits = 0;
        for (int d = 0; d < FM_DIRECTIONS; ++d)
        {
            const int k2 = partners[2 * d];
            if (k2 < 0 || (own.foreign[i] >> (2 * d) & 3u) != 0)
                continue;
            if (!seen[d])
            {
                seen[d] = true;
                offset[d] = k2 - own.nodes[i];
            }
            if (k2 - own.nodes[i] == offset[d])
                bits = uint8_t(bits | 1u << d);
        }
        alike[size_t(i)] = bits;
    }
}

// The pair terms of direction d at the share's own nodes: every pair whose
// first node is the share's, and those whose second node alone is (their
// terms are formed again by the share of the first node). A node is the
// first or the second node of at most one pair per direction, so every
// accumulator gets its terms direction after direction, whatever the
// shares.
void
pairDirection(FM_Analysis &an, const FM_ArsData &base, FM_ArsData &en, const FM_ThreadData &own,
              int d, float bcf0, float bcf1, const std::vector<uint8_t> &alike)
{
    const float f = pairScale(base, d);
    const float lw = float(std::pow(double(an.engine().smfac), double(std::max(base.level, 0))));
    const float scale = -en.smw * f * f * lw;
    const uint8_t *flga = own.flga;
    const bool wide = fmRegularWide();
    // Whether nodes i .. i + 7 are consecutive in the node arrays, each
    // alike in direction d.
    const auto group = [&](int i) {
        if (i + 8 > own.nodeCount || own.nodes[i + 7] - own.nodes[i] != 7)
            return false;
        for (int l = 0; l < 8; ++l)
            if (!(alike[size_t(i + l)] >> d & 1u))
                return false;
        return true;
    };
    PairBlock block(en, flga, d, f, scale, bcf0, bcf1);
    for (int i = 0; i < own.nodeCount;)
    {
        const int k = own.nodes[i];
        const int *partners = own.partners + 8 * i;
        const unsigned foreign = own.foreign[i];
        const int k2 = partners[2 * d];
        if (wide && k2 >= 0)
        {
            int groups = 0;
            while (group(i + 8 * groups))
                ++groups;
            if (groups > 0)
            {
                fmRegularWidePairs(en, flga, d, f, scale, bcf0, bcf1, k, k2 - k, groups);
                i += 8 * groups;
                continue;
            }
        }
        if (k2 >= 0)
            block.add(k, k2, true, !(foreign >> (2 * d) & 1u));
        const int k1 = partners[2 * d + 1];
        if (k1 >= 0 && (foreign >> (2 * d + 1) & 1u))
            block.add(k1, k, false, true);
        ++i;
    }
}

// The system's regularisation part at the share's own nodes from their
// accumulators, with the start pull, in one pass.
void
nodeSystem(FM_ArsData &en, const FM_ThreadData &own)
{
    float **it = en.iter;
    float *const *a = en.shared;
    forOwnNodes(
        own, [&](int k, int groups) { fmRegularWideNodes(en, k, groups); },
        [&](int u) {
            const float D = it[FM_D1][u] + it[FM_D2][u];
            float rhsu = D * en.avh[u] + it[FM_RU1][u] + it[FM_RU2][u];
            float rhsv = D * en.avv[u] + it[FM_RV1][u] + it[FM_RV2][u];
            float dguu = it[FM_XX1][u] + it[FM_XX2][u];
            float dgvv = it[FM_YY1][u] + it[FM_YY2][u];
            a[FM_DGUV][u] = it[FM_XY1][u] + it[FM_XY2][u];
            // The start pull.
            const float ch = en.rch1 * it[FM_IVH][u], cv = en.rcv1 * it[FM_IVV][u];
            dguu += en.rch2;
            dgvv += en.rcv2;
            rhsu += -en.rch1 * en.avh[u] + ch;
            rhsv += -en.rcv1 * en.avv[u] + cv;
            a[FM_RHSU][u] = rhsu;
            a[FM_RHSV][u] = rhsv;
            a[FM_DGUU][u] = dguu;
            a[FM_DGVV][u] = dgvv;
        });
}

// The robust coefficients, then the whole regularisation part of the
// system at the share's own nodes: each share writes its own nodes only,
// so no share waits for another between the directions.
bool
systemJob(FM_StageJob &job)
{
    FM_Analysis &an = *job.stage->op;
    const FM_ArsData &base = *job.stage->data;
    forStageEntries(job, [&](int s, FM_ArsData &en, FM_ThreadData &own) {
        const RegularCoefficients c = regularCoefficients(job, s);
        if (job.share == 0)
        {
            en.ecnt = c.ecnt;
            en.bcf0 = c.bcf0;
            en.bcf1 = c.bcf1;
        }
        clearAccumulators(en, own);
        // The marks depend on the share's lists alone: they are made once
        // per level, not once per iteration.
        if (!own.regularAlikeFound)
        {
            markAlike(own, own.regularAlike);
            own.regularAlikeFound = true;
        }
        for (int d = 0; d < FM_DIRECTIONS; ++d)
            pairDirection(an, base, en, own, d, c.bcf0, c.bcf1, own.regularAlike);
        nodeSystem(en, own);
    });
    return true;
}
} // namespace

void
regularSetUp(FM_Analysis &analysis, FM_ArsData &base, int n)
{
    const FM_Engine &e = analysis.engine();
    for (int s = 0; s < e.nsp; ++s)
    {
        FM_ArsData &en = (&base)[size_t(s) * size_t(e.nfl)];
        const FM_OptFlow &o = en.optf[0];
        en.ekeep = (o.dtm - o.dtc == 0.0f || o.dtp + o.dtc == 0.0f) ? n : 0;
        if (en.ekeep == 0)
            en.ecnt = 0.0;
    }
}

const FM_Step theRegularSteps[FM_REGULAR_STEPS] = {{edgesAndScales, false}, {systemJob, false}};

void
regularisationStage(FM_Analysis &analysis, FM_ArsData &base, int n)
{
    regularSetUp(analysis, base, n);
    FM_StageRecord stage;
    stage.data = &base;
    analysis.runSteps(stage, theRegularSteps, FM_REGULAR_STEPS);
}
