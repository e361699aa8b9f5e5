#include "FM_Smooth.h"

#include "FM_Analysis.h"
#include "FM_NodeLists.h"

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
// end one of the share's pairs), so that no share writes another's.
bool
pairEnergies(FM_StageJob &job)
{
    forStageEntries(job, [&](int s, FM_ArsData &entry, FM_ThreadData &own) {
        float *sme = partial(job, s, job.share);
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
    forStageEntries(job, [&](int s, FM_ArsData &entry, FM_ThreadData &own) {
        float *sme = entry.optf[0].arrays[FM_SME];
        for (int i = own.nodeCount - 1; i >= 0; --i)
        {
            const int k = own.nodes[i];
            double sum = 0.0;
            for (int t = job.stage->shares - 1; t >= 0; --t)
                sum += partial(job, s, t)[k];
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
        for (int i = own.nodeCount - 1; i >= 0; --i)
        {
            const int k = own.nodes[i];
            float v = G * sme[k];
            const float cx = (d * entry.avh[k] + xnd[k]) / tau;
            const float cy = (d * entry.avv[k] + ynd[k]) / tav;
            int ci[4];
            float wi[4];
            int *cp[4] = {&ci[0], &ci[1], &ci[2], &ci[3]};
            float *wp[4] = {&wi[0], &wi[1], &wi[2], &wi[3]};
            const int zero = 0;
            nodeSampler(an, &zero, 1, &cx, &cy, cp, wp, base.lrow, base.lcol);
            float dev = 0.0f;
            for (int q = 0; q < 4; ++q)
                dev += wi[q] * (sq(oh[ci[q]] - entry.avh[k]) + sq(ov[ci[q]] - entry.avv[k]));
            v += dev;
            float sm = 0.0f;
            for (int q = 0; q < 4; ++q)
                sm += wi[q] * osme[ci[q]];
            v += G * sm;
            opa[k] = v;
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
    const int nh = e.nh, nv = e.nv;
    const float hiX = float(nh) - 1.001f, hiY = float(nv) - 1.001f;
    for (int i = 0; i < count; ++i)
    {
        const int u = nodes[i];
        const float px = std::min(std::max(x[u], 0.001f), hiX);
        const float py = std::min(std::max(y[u], 0.001f), hiY);
        int c1, c2, c3, c4;
        float f1, f2;
        if (lcol == lrow)
        {
            const int s = lrow;
            const float gx = px / float(s), gy = py / float(s);
            const float ix = std::floor(gx), iy = std::floor(gy);
            const int x0 = s * int(ix), y0 = s * int(iy);
            c1 = x0 + y0 * nh + 1;
            c2 = c1 + s;
            c3 = c1 + s * nh;
            c4 = c3 + s;
            f1 = gx - ix;
            f2 = gy - iy;
        }
        else
        {
            const int g = lrow;
            const float t = (px + py) / float(lcol);
            const float v = (py - px) / float(lcol);
            const float fa = std::floor(t);
            const int a = int(fa);
            const int b = int(std::floor(v + float(a + 1)));
            const int A = g * (2 * a - b + 1), B = g * (b - 1), C = g + B;
            c1 = A + B * nh + 1;
            c2 = A + g + C * nh + 1;
            c3 = A - g + C * nh + 1;
            c4 = A + (lcol + B) * nh + 1;
            if (C == 0)
                c1 = c4;
            if (nv == C + 1)
                c4 = c1;
            if (A == 0)
                c3 = c2;
            if (nh == A + 1)
                c2 = c3;
            f1 = t - fa;
            f2 = v - float(b - a - 1);
        }
        c[0][u] = c1;
        c[1][u] = c2;
        c[2][u] = c3;
        c[3][u] = c4;
        w[0][u] = (1.0f - f1) * (1.0f - f2);
        w[1][u] = f1 * (1.0f - f2);
        w[2][u] = (1.0f - f1) * f2;
        w[3][u] = f1 * f2;
    }
}

bool
smoothSetUp(FM_Analysis &analysis)
{
    FM_State &st = analysis.state();
    const FM_Engine &e = st.engine;
    const size_t need = size_t(e.nsp) * size_t(st.shares) * e.nnd;
    return st.smoothPartial.size() == need || st.smoothPartial.allocate(need);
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
