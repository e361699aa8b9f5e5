#include "FM_Smooth.h"

#include "FM_Analysis.h"
#include "FM_NodeLists.h"
#include "FM_NodeSampler.h"

#include <algorithm>
#include <cmath>

namespace
{
// The pair energies of share t of position s go to this array.
float *
partial(FM_StageJob &job, int s, int t)
{
    FM_State &st = job.stage->op->state();
    return st.smoothPartial.data() +
           (size_t(s) * size_t(job.stage->shares) + size_t(t)) * job.stage->nnd;
}

inline float
sq(float v)
{
    return v * v;
}

// The pair energies of one direction of the share, into its partial array.
template <int D>
void
pairEnergy(FM_StageJob &job, FM_ArsData &entry, const FM_ThreadData &own, float *sme)
{
    FM_ArsData &base = *job.stage->data;
    const float S = (D == FM_HORIZONTAL) ? base.swh : (D == FM_VERTICAL) ? base.swv : base.swd;
    const float c = S / ((base.swd + base.swh + base.swd + base.swv) * float(2 * base.nbd));
    const int nbd = base.nbd;
    const float *avh = entry.avh, *avv = entry.avv;
    const int *first = own.pairFirst[D], *second = own.pairSecond[D];
    for (int i = own.coreCount[D] - 1; i >= 0; --i)
    {
        const int t = first[i], u = second[i];
        const float e = sq(c * (avh[t] - avh[u])) + sq(c * (avv[t] - avv[u]));
        sme[t] += e;
        sme[u] += e;
        for (int j = 1; j < nbd; ++j)
        {
            const int n = (u * (nbd - j) + t * j) / nbd;
            sme[t] += sq(c * (avh[t] - avh[n])) + sq(c * (avv[t] - avv[n]));
            sme[u] += sq(c * (avh[n] - avh[u])) + sq(c * (avv[n] - avv[u]));
        }
    }
}

// The pair energies of every direction of the share into its own partial
// array, cleared first at every active node of the layer (any of them may
// end one of the share's pairs), so that no share writes another's. A lone
// share's sums are sme itself: the sum of one partial in double is the
// partial (a sum of squares from +0, never -0).
bool
pairEnergies(FM_StageJob &job)
{
    forStageEntries(job, [&](int s, FM_ArsData &entry, FM_ThreadData &own) {
        float *sme =
            job.stage->shares == 1 ? entry.optf[0].arrays[FM_SME] : partial(job, s, job.share);
        for (int k : entry.nodeList)
            sme[k] = 0.0f;
        pairEnergy<FM_DIAGONAL>(job, entry, own, sme);
        pairEnergy<FM_HORIZONTAL>(job, entry, own, sme);
        pairEnergy<FM_ANTIDIAGONAL>(job, entry, own, sme);
        pairEnergy<FM_VERTICAL>(job, entry, own, sme);
    });
    return true;
}

// sme at the share's own nodes: the shares' partial sums in double, the
// last share first.
bool
sumSmoothEnergy(FM_StageJob &job)
{
    const int shares = job.stage->shares;
    if (shares == 1)
        return true;
    forStageEntries(job, [&](int s, FM_ArsData &entry, FM_ThreadData &own) {
        float *sme = entry.optf[0].arrays[FM_SME];
        // The shares' arrays looked up once (for up to theKeptShares).
        const int theKeptShares = 64;
        const float *parts[theKeptShares];
        const bool kept = shares <= theKeptShares;
        for (int t = 0; kept && t < shares; ++t)
            parts[t] = partial(job, s, t);
        for (int i = own.nodeCount - 1; i >= 0; --i)
        {
            const int k = own.nodes[i];
            double sum = 0.0;
            for (int t = shares - 1; t >= 0; --t)
                sum += (kept ? parts[t] : partial(job, s, t))[k];
            sme[k] = float(sum);
        }
    });
    return true;
}

bool
breakingEnergy(FM_StageJob &job)
{
    FM_Analysis &an = *job.stage->op;
    FM_Engine &e = an.engine();
    FM_ArsData &base = *job.stage->data;
    const FM_NodeSampler sampler(e.nh, e.nv, base.lrow, base.lcol);
    forStageEntries(job, [&](int, FM_ArsData &entry, FM_ThreadData &own) {
        FM_OptFlow &of = entry.optf[0];
        const float *sme = of.arrays[FM_SME];
        float *opa = of.arrays[FM_OPA];
        if (!of.arsm || !of.arsp)
        {
            for (int i = own.nodeCount - 1; i >= 0; --i)
                opa[own.nodes[i]] = sme[own.nodes[i]];
            return;
        }
        const float G = base.cwt;
        FM_ArsData &other = (&entry == of.arsm) ? *of.arsp : *of.arsm;
        const FM_OptFlow &oo = other.optf[0];
        const float d = of.dtc - oo.dtc;
        const float *xnd = an.state().xnd(), *ynd = an.state().ynd();
        const float tau = e.tau[0], tav = e.tav[0];
        const float *oh = other.avh, *ov = other.avv, *osme = oo.arrays[FM_SME];
        const float *avh = entry.avh, *avv = entry.avv;
        // Four nodes at a time: where they move to, and their corners in
        // the other position's field.
        for (int i = own.nodeCount - 1; i >= 0; i -= 4)
        {
            const int n = std::min(4, i + 1);
            int k[4];
            float h[4], v[4], cx[4], cy[4];
            for (int j = 0; j < 4; ++j)
            {
                k[j] = own.nodes[j < n ? i - j : i];
                h[j] = avh[k[j]];
                v[j] = avv[k[j]];
                cx[j] = (d * h[j] + xnd[k[j]]) / tau;
                cy[j] = (d * v[j] + ynd[k[j]]) / tav;
            }
            int ci[4][4];
            float wi[4][4];
            sampler.sample4(cx, cy, ci, wi);
            for (int j = 0; j < n; ++j)
            {
                float dev = 0.0f;
                for (int q = 0; q < 4; ++q)
                    dev += wi[j][q] * (sq(oh[ci[j][q]] - h[j]) + sq(ov[ci[j][q]] - v[j]));
                float sm = 0.0f;
                for (int q = 0; q < 4; ++q)
                    sm += wi[j][q] * osme[ci[j][q]];
                opa[k[j]] = (G * sme[k[j]] + dev) + G * sm;
            }
        }
    });
    return true;
}
} // namespace

void
nodeSampler(FM_Analysis &analysis, const int *nodes, int count, const float *x, const float *y,
            int *const c[4], float *const w[4], int lrow, int lcol)
{
    const FM_Engine &e = analysis.engine();
    const FM_NodeSampler sampler(e.nh, e.nv, lrow, lcol);
    for (int i = 0; i < count; ++i)
    {
        const int u = nodes[i];
        int ci[4];
        float wi[4];
        sampler.sample(x[u], y[u], ci, wi);
        for (int q = 0; q < 4; ++q)
        {
            c[q][u] = ci[q];
            w[q][u] = wi[q];
        }
    }
}

bool
smoothSetUp(FM_Analysis &analysis)
{
    FM_State &st = analysis.state();
    const FM_Engine &e = st.engine;
    const size_t need = size_t(e.nsp) * size_t(st.shares) * e.nnd;
    return st.smoothPartial.size() == need ||
           st.smoothPartial.allocate(need, FM::theKeptMappedBytes);
}

const FM_Step theSmoothSteps[FM_SMOOTH_STEPS] = {
    {pairEnergies, false}, {sumSmoothEnergy, false}, {breakingEnergy, false}};

bool
smoothStage(FM_Analysis &analysis, FM_ArsData &base)
{
    if (!smoothSetUp(analysis))
        return false;
    FM_StageRecord stage;
    stage.data = &base;
    return analysis.runSteps(stage, theSmoothSteps, FM_SMOOTH_STEPS);
}
