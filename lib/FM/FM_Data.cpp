#include "FM_Data.h"

#include "FM_Analysis.h"
#include "FM_Solver.h"

#include <algorithm>
#include <cmath>

namespace
{
// Clamps v to [lo, hi]; a NaN becomes lo.
inline float
clampTo(float v, float lo, float hi)
{
    return v > lo ? (v < hi ? v : hi) : lo;
}

// One frame's sampling of an entry: whether the frame is sampled anew,
// its time difference and its level.
struct FrameSide
{
    bool anew;
    float D;
    const FM_LevelData *level;
};

FrameSide
earlierSide(FM_ArsData &en)
{
    FM_OptFlow &o = en.optf[0];
    return {en.iteration == 0 || en.dm != 0.0f, en.dm, &o.imgm->lvd[size_t(en.level)]};
}

FrameSide
laterSide(FM_ArsData &en)
{
    FM_OptFlow &o = en.optf[0];
    return {en.iteration == 0 || en.dp != 0.0f, en.dp, &o.imgp->lvd[size_t(en.level)]};
}

// The bilinear samples of the first count derivatives of the points from g
// on at a node whose corners and weights are ci and wi, each summed over
// the corners in their order.
inline void
samplePoints(const int16_t *g, const int32_t ci[4], const float wi[4], int count, float *v)
{
    for (int a = 0; a < count; ++a)
        v[a] = 0.0f;
    for (int q = 0; q < 4; ++q)
    {
        const int16_t *at = g + ptrdiff_t(ci[q]) * FM_DERIV_ARRAYS;
        for (int a = 0; a < count; ++a)
            v[a] += wi[q] * float(at[a]);
    }
}

// The samples of both frames at the share's nodes, then the data terms
// there, node by node: where the node moves to in each frame (its place,
// confidence, corners and weights), kept for the frame's next iteration
// where the frame stays put (D 0), then the residuals and their sums.
bool
sampleResiduals(FM_StageJob &job)
{
    FM_Analysis &an = *job.stage->op;
    const float *xnd = an.state().xnd(), *ynd = an.state().ynd();
    forStageEntries(job, [&](int, FM_ArsData &en, FM_ThreadData &own) {
        FM_OptFlow &o = en.optf[0];
        float **opt = o.arrays;
        float *nst = en.iter[FM_NST];
        const FrameSide m = earlierSide(en), p = laterSide(en);
        const float w0 = en.dataWeight[0], w1 = en.dataWeight[1], w2 = en.dataWeight[2];
        double counted = 0.0, sumA = 0.0, sumB = 0.0;
        for (int i = own.nodeCount - 1; i >= 0; --i)
        {
            const int k = own.nodes[i];
            float conf[2];
            int32_t ci[2][4];
            float wi[2][4];
            for (int side = 0; side < 2; ++side)
            {
                const FrameSide &f = side == 0 ? m : p;
                float *saved = (side == 0 ? o.derm : o.derp)[0]->bcn.data();
                if (!f.anew)
                {
                    conf[side] = saved[k];
                    continue;
                }
                conf[side] = 1.0f;
                float x, y;
                if (side == 0)
                {
                    x = (xnd[k] + o.dhm) - f.D * en.avh[k];
                    y = (ynd[k] + o.dvm) - f.D * en.avv[k];
                }
                else
                {
                    x = f.D * en.avh[k] + (o.dhp + xnd[k]);
                    y = f.D * en.avv[k] + (o.dvp + ynd[k]);
                }
                const int zero = 0;
                int32_t *cp[4] = {&ci[side][0], &ci[side][1], &ci[side][2], &ci[side][3]};
                float *wp[4] = {&wi[side][0], &wi[side][1], &wi[side][2], &wi[side][3]};
                levelSampling(&x, &y, &zero, 1, &conf[side], *f.level, cp, wp);
                if (f.D == 0.0f)
                    saved[k] = conf[side];
            }

            if (nst[k] > 1.0f)
                nst[k] = -1.0f;
            float c0 = nst[k] < 0.0f ? 0.0f : conf[0] * conf[1];
            float S[2];
            for (int side = 0; side < 2; ++side)
            {
                const FrameSide &f = side == 0 ? m : p;
                FM_DerData &d0 = *(side == 0 ? o.derm : o.derp)[0];
                if (!f.anew)
                {
                    S[side] = d0.tg[size_t(k)];
                    continue;
                }
                const uint8_t *lmap = d0.lmap.data() + f.level->offset;
                float sum = 0.0f;
                for (int q = 0; q < 4; ++q)
                {
                    if (lmap[ci[side][q]] != en.layer)
                        wi[side][q] = 0.0f;
                    sum += wi[side][q];
                }
                if (f.D == 0.0f)
                    d0.tg[size_t(k)] = sum;
                if (sum > 0.01f)
                    for (int q = 0; q < 4; ++q)
                        wi[side][q] /= sum;
                S[side] = sum;
            }
            const float cw = S[0] * S[1] * c0;
            float sw0 = 0, sw1 = 0, sw2 = 0;
            if (cw >= 0.01f)
            {
                counted += 1.0;
                sw0 = cw * w0;
                sw1 = cw * w1;
                sw2 = cw * w2;
            }
            else
                c0 = 0.0f;
            float gdu = 0, huu = 0, opb = 0, huv = 0, gdv = 0, hvv = 0, eint = 0;
            for (int ch = 0; ch < en.nch; ++ch)
            {
                float g[2][6] = {};
                for (int side = 1; side >= 0; --side)
                {
                    const FrameSide &f = side == 0 ? m : p;
                    FM_DerData &dc = *(side == 0 ? o.derm : o.derp)[size_t(ch)];
                    float *v = g[side];
                    if (f.anew)
                    {
                        // GS, GX, GY, then GXX, GXY, GYY where the frame moves.
                        samplePoints(dc.gg.point(size_t(f.level->offset)) + FM_GS, ci[side],
                                     wi[side], f.D != 0.0f ? 6 : 3, v);
                        if (f.D == 0.0f)
                            for (int a = 0; a < 3; ++a)
                                dc.cg.array(size_t(a))[k] = v[a];
                    }
                    else if (c0 != 0.0f)
                        for (int a = 0; a < 3; ++a)
                            v[a] = dc.cg.array(size_t(a))[k];
                }
                if (c0 == 0.0f)
                    continue;
                const float r0 = g[1][0] - g[0][0], r1 = g[1][1] - g[0][1], r2 = g[1][2] - g[0][2];
                const float Dp = p.D, Dm = m.D;
                const float a = (Dp != 0.0f ? Dp * g[1][3] : 0.0f) + (Dm != 0.0f ? Dm * g[0][3] : 0.0f);
                const float b = (Dp != 0.0f ? Dp * g[1][4] : 0.0f) + (Dm != 0.0f ? Dm * g[0][4] : 0.0f);
                const float c = (Dp != 0.0f ? Dp * g[1][5] : 0.0f) + (Dm != 0.0f ? Dm * g[0][5] : 0.0f);
                gdu += sw1 * r1 * a + sw2 * r2 * b;
                huu += sw1 * a * a + sw2 * b * b;
                huv += sw1 * a * b + sw2 * b * c;
                hvv += sw1 * b * b + sw2 * c * c;
                gdv += sw1 * r1 * b + sw2 * r2 * c;
                opb += sw1 * r1 * r1 + sw2 * r2 * r2;
                eint += sw0 * r0 * r0;
            }
            opt[FM_GDU][k] = gdu;
            opt[FM_HUU][k] = huu;
            opt[FM_OPB][k] = opb;
            opt[FM_HUV][k] = huv;
            opt[FM_GDV][k] = gdv;
            opt[FM_HVV][k] = hvv;
            opt[FM_EINT][k] = eint;
            const double opa = opt[FM_OPA][k];
            sumA += opa * opa;
            const double q = (double(eint) + double(opb)) * opa;
            sumB += q * q;
        }
        own.pdmsp[0] = counted;
        own.pdmsp[1] = sumA;
        own.pdmsp[2] = sumB;
    });
    return true;
}

// The robust scales of one position from the shares' sums: the count of
// the data terms (at least 1) and the two scales. Every share forms them
// for itself, in the same order, so that none waits for another to.
struct RobustScales
{
    double S0;
    float rsa, rsb;
};

RobustScales
robustScales(const FM_StageJob &job, const FM_ArsData &en)
{
    const FM_State &st = job.stage->op->state();
    const double S0 = std::max(shareSum(en, 0), 1.0);
    const double S1 = std::max(std::sqrt(shareSum(en, 1) / S0), 1e-6);
    const double S2 = std::max(std::sqrt(shareSum(en, 2) / S0), 1e-6);
    return {S0, float((-0.5 * en.brk3 * en.brk3 * st.lwt3) / S1),
            float((-0.5 * en.brk2 * en.brk2 * st.lwt4) / S2)};
}

// The data normaliser of a position from the shares' sums.
float
dataNormaliser(const FM_StageJob &job, const FM_ArsData &en)
{
    const FM_ArsData &base = *job.stage->data;
    const double T = 0.0 + shareSum(en, 3);
    return float(en.lgain / std::max(T * double(base.lrow * base.lcol), 1e-6));
}

bool
robustWeights(FM_StageJob &job)
{
    forStageEntries(job, [&](int, FM_ArsData &en, FM_ThreadData &own) {
        float **opt = en.optf[0].arrays;
        const RobustScales r = robustScales(job, en);
        // Share 0 keeps the scales; the count goes to its partial sum once
        // every share has read the sums (addDataTerm).
        if (job.share == 0)
        {
            en.rsa = r.rsa;
            en.rsb = r.rsb;
        }
        const double invS0 = 1.0 / r.S0;
        double sum = 0.0;
        for (int i = own.nodeCount - 1; i >= 0; --i)
        {
            const int k = own.nodes[i];
            const float e = opt[FM_OPA][k] * std::min(r.rsb * (opt[FM_EINT][k] + opt[FM_OPB][k]), r.rsa);
            const double w = std::exp(double(e));
            const double w3 = w * w * w;
            en.iter[FM_DU][k] = float(-w * opt[FM_GDU][k]);
            en.iter[FM_DV][k] = float(-w * opt[FM_GDV][k]);
            en.iter[FM_AUU][k] = float(w3 * opt[FM_HUU][k]);
            en.iter[FM_AUV][k] = float(w3 * opt[FM_HUV][k]);
            en.iter[FM_AVV][k] = float(w3 * opt[FM_HVV][k]);
            sum += w * (double(opt[FM_HUU][k]) + double(opt[FM_HVV][k])) * invS0;
        }
        own.pdmsp[3] = sum;
    });
    return true;
}

bool
addDataTerm(FM_StageJob &job)
{
    forStageEntries(job, [&](int, FM_ArsData &en, FM_ThreadData &own) {
        float *const *a = en.shared;
        const float t = dataNormaliser(job, en);
        if (job.share == 0)
        {
            en.dnorm = t;
            en.thwd[0]->pdmsp[0] = std::max(shareSum(en, 0), 1.0);
        }
        for (int i = own.nodeCount - 1; i >= 0; --i)
        {
            const int k = own.nodes[i];
            a[FM_RHSU][k] += t * en.iter[FM_DU][k];
            a[FM_RHSV][k] += t * en.iter[FM_DV][k];
            a[FM_DGUU][k] += t * en.iter[FM_AUU][k];
            a[FM_DGUV][k] += t * en.iter[FM_AUV][k];
            a[FM_DGVV][k] += t * en.iter[FM_AVV][k];
            const float uu = a[FM_DGUU][k], uv = a[FM_DGUV][k], vv = a[FM_DGVV][k];
            const float det = uu * vv - uv * uv;
            // A singular or non-finite block would spread infinities through
            // the solver: it is preconditioned by its inverse trace instead.
            if (std::isfinite(det) && det > 1e-12f * (uu * uu + vv * vv))
            {
                a[FM_PCUU][k] = vv / det;
                a[FM_PCUV][k] = -uv / det;
                a[FM_PCVV][k] = uu / det;
            }
            else
            {
                const float tr = uu + vv;
                const float inv = (tr != 0.0f && std::isfinite(tr)) ? 1.0f / tr : 0.0f;
                a[FM_PCUU][k] = std::isfinite(inv) ? inv : 0.0f;
                a[FM_PCUV][k] = 0.0f;
                a[FM_PCVV][k] = a[FM_PCUU][k];
            }
            a[FM_DVH][k] = 0.0f;
            a[FM_DVV][k] = 0.0f;
        }
    });
    return true;
}
} // namespace

bool
attachIterArrays(FM_Analysis &analysis, FM_ArsData &base)
{
    FM_State &st = analysis.state();
    const FM_Engine &e = st.engine;
    const size_t nsp = size_t(e.nsp);
    if (st.iterArrays.count() != nsp * FM_ITER_ARRAYS || st.iterArrays.length() != e.nnd)
    {
        if (!st.iterArrays.allocate(nsp * FM_ITER_ARRAYS, e.nnd))
            return false;
    }
    for (size_t s = 0; s < nsp; ++s)
    {
        FM_ArsData &en = (&base)[s * size_t(e.nfl)];
        for (int j = 0; j < FM_ITER_ARRAYS; ++j)
            en.iter[j] = st.iterArrays.array(s * FM_ITER_ARRAYS + size_t(j));
    }
    return true;
}

void
levelSampling(const float *xs, const float *ys, const int *nodes, int count, float *conf,
              const FM_LevelData &level, int32_t *const corner[4], float *const weight[4])
{
    const int b = level.step, c = level.factor;
    const int W = level.xExtent, H = level.yExtent;
    const int ncol = b > 0 ? (W - 1) / b + 1 : 0;
    const float R = float(2 * c);
    const float invR = float(1.0 / double(R));
    const float invC = float(1.0 / double(c));
    const float lastX = float(W - 1), lastY = float(H - 1);
    for (int i = 0; i < count; ++i)
    {
        const int k = nodes[i];
        float x = float(level.colOffset) + xs[k];
        float y = float(level.rowOffset) + ys[k];
        float cf = conf[k];
        if (!(x > 0.0f))
            cf = 0.0f;
        else if (x < R)
            cf *= x * invR;
        if (!(x < lastX))
            cf = 0.0f;
        else if (x > lastX - R)
            cf *= (lastX - x) * invR;
        if (!(y > 0.0f))
            cf = 0.0f;
        else if (y < R)
            cf *= y * invR;
        if (!(y < lastY))
            cf = 0.0f;
        else if (y > lastY - R)
            cf *= (lastY - y) * invR;
        conf[k] = cf;
        float fu, fv;
        int tl, tr, bl, br;
        if (c == b && b > 0)
        {
            x = clampTo(x, 0.0f, lastX);
            y = clampTo(y, 0.0f, lastY);
            const float u = x * invC, v = y * invC;
            const int iu = int(u), jv = int(v);
            fu = u - float(iu);
            fv = v - float(jv);
            tl = jv * ncol + iu;
            tr = tl + (fu != 0.0f ? 1 : 0);
            bl = tl + (fv != 0.0f ? ncol : 0);
            br = tl + (fu != 0.0f ? 1 : 0) + (fv != 0.0f ? ncol : 0);
        }
        else if (c == 2 * b && b > 0)
        {
            x = clampTo(x, float(b), float(W - b - 1));
            y = clampTo(y, float(b), float(H - b - 1));
            const float u = (x + y) * invC, v = (y - x) * invC;
            const int iu = int(u);
            const int jv = int(v + float(iu + 1)) - iu - 1;
            fu = u - float(iu);
            fv = v - float(jv);
            tl = ((jv + iu) * ncol + (iu - jv)) / 2;
            const int right = fu != 0.0f ? (ncol + 1) / 2 : 0;
            const int down = fv != 0.0f ? (ncol - 1) / 2 : 0;
            tr = tl + right;
            bl = tl + down;
            br = tl + right + down;
        }
        else
        {
            for (int q = 0; q < 4; ++q)
            {
                corner[q][k] = 0;
                weight[q][k] = 0.0f;
            }
            continue;
        }
        corner[0][k] = tl;
        corner[1][k] = tr;
        corner[2][k] = bl;
        corner[3][k] = br;
        const float gu = float(1.0f - fu), gv = float(1.0f - fv);
        weight[0][k] = gu * gv;
        weight[1][k] = fu * gv;
        weight[2][k] = gu * fv;
        weight[3][k] = fu * fv;
    }
}

void
dataSetUp(FM_Analysis &analysis, FM_ArsData &base, int n)
{
    const FM_Engine &e = analysis.engine();
    FM_ArsData *entries = &base;
    for (int s = 0; s < e.nsp; ++s)
    {
        FM_ArsData &en = entries[size_t(s) * size_t(e.nfl)];
        const FM_OptFlow &o = en.optf[0];
        en.iteration = n;
        en.layer = base.layer;
        en.level = base.level;
        en.nch = base.nch;
        for (int i = 0; i < 3; ++i)
            en.dataWeight[i] = base.dataWeight[i];
        en.dm = o.dtm - o.dtc;
        en.dp = o.dtp + o.dtc;
    }
}

const FM_Step theDataSteps[FM_DATA_STEPS] = {
    {sampleResiduals, false}, {robustWeights, false}, {addDataTerm, false}};

void
dataStage(FM_Analysis &analysis, FM_ArsData &base, int n)
{
    dataSetUp(analysis, base, n);
    FM_StageRecord stage;
    stage.data = &base;
    analysis.runSteps(stage, theDataSteps, FM_DATA_STEPS);
}
