#include "FM_Data.h"

#include "FM_Analysis.h"
#include "FM_LevelSampler.h"
#include "FM_Solver.h"

#include <algorithm>
#include <cmath>

#include <xmmintrin.h>

namespace
{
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

// Nodes whose places and corners are formed together, before their
// samples are read: the corners' memory is asked for a block ahead, and
// the loop that reads it is short enough for several nodes' reads to be
// in flight at once.
const int theBlock = 32;

// The bilinear samples of GS, GX, GY, GXX, GXY, GYY (and the two values
// after them, unused) of the points from g on at a node whose corners and
// weights are ci and wi, each summed over the corners in their order.
inline void
samplePoint(const int16_t *g, const int32_t ci[4], const float wi[4], float v[8])
{
    float s[8] = {};
    for (int q = 0; q < 4; ++q)
    {
        const int16_t *at = g + ptrdiff_t(ci[q]) * FM_DERIV_ARRAYS;
        const float w = wi[q];
        for (int a = 0; a < 8; ++a)
            s[a] += w * float(at[a]);
    }
    for (int a = 0; a < 8; ++a)
        v[a] = s[a];
}

// One frame's side of an entry for the node loop: where its samples and
// the values kept from its earlier iterations are.
struct Side
{
    FrameSide f;
    FM_LevelSampler sampler;
    FM_DerData *first;       // channel 0: the layer map and the kept confidences
    const uint8_t *lmap;     // the level's part
    const int16_t *points[3]; // every channel's level, for prefetching
    int channels;             // how many of points are used
    float sign;               // -1 for the earlier frame, +1 for the later
    float dh, dv;

    Side(FM_OptFlow &o, const FrameSide &side, bool earlier, int nch)
        : f(side), sampler(*side.level), first((earlier ? o.derm : o.derp)[0]),
          lmap(first->lmap.data() + side.level->offset), points(),
          channels(std::min(std::max(nch, 0), 3)), sign(earlier ? -1.0f : 1.0f),
          dh(earlier ? o.dhm : o.dhp), dv(earlier ? o.dvm : o.dvp)
    {
        for (int ch = 0; ch < channels; ++ch)
            points[ch] = (earlier ? o.derm : o.derp)[size_t(ch)]->gg.point(
                size_t(side.level->offset));
    }
};

// The places, confidences, corners and weights of one side at a block of
// nodes.
struct BlockSamples
{
    float conf[theBlock];
    int32_t ci[theBlock][4];
    float wi[theBlock][4];
};

// The samples of a side at the block's nodes k[0..n): x = (xnd + dh) - D v
// on the earlier frame, D v + (dh + xnd) on the later, as the frames'
// iterations always formed them.
inline void
blockSamples(const Side &sd, const float *xnd, const float *ynd, const float *avh,
             const float *avv, const int *k, int n, BlockSamples &b)
{
    const float D = sd.f.D;
    float x[theBlock], y[theBlock];
    for (int j = 0; j < n; ++j)
    {
        const int u = k[j];
        if (sd.sign < 0.0f)
        {
            x[j] = (xnd[u] + sd.dh) - D * avh[u];
            y[j] = (ynd[u] + sd.dv) - D * avv[u];
        }
        else
        {
            x[j] = D * avh[u] + (sd.dh + xnd[u]);
            y[j] = D * avv[u] + (sd.dv + ynd[u]);
        }
        b.conf[j] = 1.0f;
    }
    int j = 0;
    for (; j + 4 <= n; j += 4)
        sd.sampler.sample4(x + j, y + j, b.conf + j, b.ci + j, b.wi + j);
    for (; j < n; ++j)
        sd.sampler.sample(x[j], y[j], b.conf[j], b.ci[j], b.wi[j]);
    for (int i = 0; i < n; ++i)
        for (int q = 0; q < 4; ++q)
        {
            for (int ch = 0; ch < sd.channels; ++ch)
                __builtin_prefetch(sd.points[ch] + ptrdiff_t(b.ci[i][q]) * FM_DERIV_ARRAYS);
            __builtin_prefetch(sd.lmap + b.ci[i][q]);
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
        const Side sides[2] = {Side(o, earlierSide(en), true, en.nch),
                               Side(o, laterSide(en), false, en.nch)};
        const float w0 = en.dataWeight[0], w1 = en.dataWeight[1], w2 = en.dataWeight[2];
        const float Dp = sides[1].f.D, Dm = sides[0].f.D;
        float *gdu_ = opt[FM_GDU], *huu_ = opt[FM_HUU], *opb_ = opt[FM_OPB], *huv_ = opt[FM_HUV],
              *gdv_ = opt[FM_GDV], *hvv_ = opt[FM_HVV], *eint_ = opt[FM_EINT];
        const float *opa_ = opt[FM_OPA];
        double counted = 0.0, sumA = 0.0, sumB = 0.0;
        BlockSamples blk[2];
        int k[theBlock];
        for (int top = own.nodeCount - 1; top >= 0; top -= theBlock)
        {
            const int n = std::min(theBlock, top + 1);
            for (int j = 0; j < n; ++j)
                k[j] = own.nodes[top - j];
            for (int side = 0; side < 2; ++side)
                if (sides[side].f.anew)
                    blockSamples(sides[side], xnd, ynd, en.avh, en.avv, k, n, blk[side]);
            for (int j = 0; j < n; ++j)
            {
                const int u = k[j];
                float conf[2];
                int32_t ci[2][4];
                float wi[2][4];
                for (int side = 0; side < 2; ++side)
                {
                    const Side &sd = sides[side];
                    float *saved = sd.first->bcn.data();
                    if (!sd.f.anew)
                    {
                        conf[side] = saved[u];
                        continue;
                    }
                    conf[side] = blk[side].conf[j];
                    for (int q = 0; q < 4; ++q)
                    {
                        ci[side][q] = blk[side].ci[j][q];
                        wi[side][q] = blk[side].wi[j][q];
                    }
                    if (sd.f.D == 0.0f)
                        saved[u] = conf[side];
                }

                if (nst[u] > 1.0f)
                    nst[u] = -1.0f;
                float c0 = nst[u] < 0.0f ? 0.0f : conf[0] * conf[1];
                float S[2];
                for (int side = 0; side < 2; ++side)
                {
                    const Side &sd = sides[side];
                    FM_DerData &d0 = *sd.first;
                    if (!sd.f.anew)
                    {
                        S[side] = d0.tg[size_t(u)];
                        continue;
                    }
                    float sum = 0.0f;
                    for (int q = 0; q < 4; ++q)
                    {
                        if (sd.lmap[ci[side][q]] != en.layer)
                            wi[side][q] = 0.0f;
                        sum += wi[side][q];
                    }
                    if (sd.f.D == 0.0f)
                        d0.tg[size_t(u)] = sum;
                    if (sum > 0.01f)
                        _mm_storeu_ps(wi[side], _mm_div_ps(_mm_loadu_ps(wi[side]), _mm_set1_ps(sum)));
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
                    float g[2][8];
                    for (int side = 1; side >= 0; --side)
                    {
                        const Side &sd = sides[side];
                        FM_DerData &dc = *(side == 0 ? o.derm : o.derp)[size_t(ch)];
                        float *v = g[side];
                        if (sd.f.anew)
                        {
                            // A moving frame's samples matter only where the
                            // node has a data term; a still one's are kept.
                            if (sd.f.D != 0.0f && c0 == 0.0f)
                                continue;
                            samplePoint(dc.gg.point(size_t(sd.f.level->offset)), ci[side],
                                        wi[side], v);
                            if (sd.f.D == 0.0f)
                                for (int a = 0; a < 3; ++a)
                                    dc.cg.array(size_t(a))[u] = v[a];
                        }
                        else if (c0 != 0.0f)
                        {
                            for (int a = 0; a < 3; ++a)
                                v[a] = dc.cg.array(size_t(a))[u];
                            for (int a = 3; a < 8; ++a)
                                v[a] = 0.0f;
                        }
                    }
                    if (c0 == 0.0f)
                        continue;
                    const float r0 = g[1][0] - g[0][0], r1 = g[1][1] - g[0][1],
                                r2 = g[1][2] - g[0][2];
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
                gdu_[u] = gdu;
                huu_[u] = huu;
                opb_[u] = opb;
                huv_[u] = huv;
                gdv_[u] = gdv;
                hvv_[u] = hvv;
                eint_[u] = eint;
                const double opa = opa_[u];
                sumA += opa * opa;
                const double q = (double(eint) + double(opb)) * opa;
                sumB += q * q;
            }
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

// Whether the share's nodes are one run of consecutive nodes, the first
// at first (the whole lattice's nodes are).
bool
consecutiveNodes(const FM_ThreadData &own, int &first)
{
    first = own.nodeCount > 0 ? own.nodes[0] : 0;
    for (int i = 1; i < own.nodeCount; ++i)
        if (own.nodes[i] != first + i)
            return false;
    return true;
}

// The arrays the data terms go to and come from.
struct DataTermArrays
{
    float *rhsu, *rhsv, *duu, *duv, *dvv, *pcuu, *pcuv, *pcvv, *dvh, *dvv0;
    const float *du, *dv, *auu, *auv, *avv;
};

DataTermArrays
dataTermArrays(FM_ArsData &en)
{
    float *const *a = en.shared;
    float *const *it = en.iter;
    return {a[FM_RHSU], a[FM_RHSV], a[FM_DGUU], a[FM_DGUV], a[FM_DGVV], a[FM_PCUU], a[FM_PCUV],
            a[FM_PCVV], a[FM_DVH],  a[FM_DVV],  it[FM_DU],  it[FM_DV],  it[FM_AUU], it[FM_AUV],
            it[FM_AVV]};
}

// The data terms of node k weighted by t added to the system, and the
// node's block preconditioner.
inline void
dataTermAt(const DataTermArrays &d, int k, float t)
{
    d.rhsu[k] += t * d.du[k];
    d.rhsv[k] += t * d.dv[k];
    d.duu[k] += t * d.auu[k];
    d.duv[k] += t * d.auv[k];
    d.dvv[k] += t * d.avv[k];
    const float uu = d.duu[k], uv = d.duv[k], vv = d.dvv[k];
    const float det = uu * vv - uv * uv;
    // A singular or non-finite block would spread infinities through
    // the solver: it is preconditioned by its inverse trace instead.
    if (std::isfinite(det) && det > 1e-12f * (uu * uu + vv * vv))
    {
        d.pcuu[k] = vv / det;
        d.pcuv[k] = -uv / det;
        d.pcvv[k] = uu / det;
    }
    else
    {
        const float tr = uu + vv;
        const float inv = (tr != 0.0f && std::isfinite(tr)) ? 1.0f / tr : 0.0f;
        d.pcuu[k] = std::isfinite(inv) ? inv : 0.0f;
        d.pcuv[k] = 0.0f;
        d.pcvv[k] = d.pcuu[k];
    }
    d.dvh[k] = 0.0f;
    d.dvv0[k] = 0.0f;
}

// dataTermAt at four consecutive nodes from k, lane by lane the same
// operations (both preconditioners formed, the right one kept).
inline void
dataTermsAt4(const DataTermArrays &d, int k, float t)
{
    const __m128 T = _mm_set1_ps(t), zero = _mm_setzero_ps();
    auto add = [&](float *to, const float *from) {
        const __m128 v = _mm_add_ps(_mm_loadu_ps(to + k), _mm_mul_ps(T, _mm_loadu_ps(from + k)));
        _mm_storeu_ps(to + k, v);
        return v;
    };
    // x - x is 0 exactly where x is finite.
    auto finite = [&](__m128 x) { return _mm_cmpeq_ps(_mm_sub_ps(x, x), zero); };
    add(d.rhsu, d.du);
    add(d.rhsv, d.dv);
    const __m128 uu = add(d.duu, d.auu), uv = add(d.duv, d.auv), vv = add(d.dvv, d.avv);
    const __m128 det = _mm_sub_ps(_mm_mul_ps(uu, vv), _mm_mul_ps(uv, uv));
    const __m128 bound = _mm_mul_ps(_mm_set1_ps(1e-12f), _mm_add_ps(_mm_mul_ps(uu, uu), _mm_mul_ps(vv, vv)));
    const __m128 good = _mm_and_ps(finite(det), _mm_cmpgt_ps(det, bound));
    const __m128 tr = _mm_add_ps(uu, vv);
    const __m128 trOk = _mm_and_ps(_mm_cmpneq_ps(tr, zero), finite(tr));
    __m128 inv = _mm_and_ps(trOk, _mm_div_ps(_mm_set1_ps(1.0f), tr));
    inv = _mm_and_ps(finite(inv), inv);
    const __m128 negUv = _mm_xor_ps(uv, _mm_set1_ps(-0.0f));
    auto pick = [&](__m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(good, a), _mm_andnot_ps(good, b)); };
    _mm_storeu_ps(d.pcuu + k, pick(_mm_div_ps(vv, det), inv));
    _mm_storeu_ps(d.pcuv + k, pick(_mm_div_ps(negUv, det), zero));
    _mm_storeu_ps(d.pcvv + k, pick(_mm_div_ps(uu, det), inv));
    _mm_storeu_ps(d.dvh + k, zero);
    _mm_storeu_ps(d.dvv0 + k, zero);
}

bool
addDataTerm(FM_StageJob &job)
{
    forStageEntries(job, [&](int, FM_ArsData &en, FM_ThreadData &own) {
        const float t = dataNormaliser(job, en);
        if (job.share == 0)
        {
            en.dnorm = t;
            en.thwd[0]->pdmsp[0] = std::max(shareSum(en, 0), 1.0);
        }
        const DataTermArrays d = dataTermArrays(en);
        int first;
        if (consecutiveNodes(own, first))
        {
            const int end = first + own.nodeCount;
            int k = first;
            for (; k + 4 <= end; k += 4)
                dataTermsAt4(d, k, t);
            for (; k < end; ++k)
                dataTermAt(d, k, t);
            return;
        }
        for (int i = own.nodeCount - 1; i >= 0; --i)
            dataTermAt(d, own.nodes[i], t);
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
        if (!st.iterArrays.allocate(nsp * FM_ITER_ARRAYS, e.nnd, FM::theKeptMappedBytes))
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
    const FM_LevelSampler sampler(level);
    for (int i = 0; i < count; i += 4)
    {
        const int n = std::min(4, count - i);
        float x[4] = {}, y[4] = {}, cf[4] = {};
        int32_t ci[4][4];
        float wi[4][4];
        for (int j = 0; j < n; ++j)
        {
            const int k = nodes[i + j];
            x[j] = xs[k];
            y[j] = ys[k];
            cf[j] = conf[k];
        }
        // A node listed twice is sampled twice in turn, its confidence
        // attenuated again.
        const int *g = nodes + i;
        const bool distinct = n == 4 && g[0] != g[1] && g[0] != g[2] && g[0] != g[3] &&
                              g[1] != g[2] && g[1] != g[3] && g[2] != g[3];
        if (distinct)
            sampler.sample4(x, y, cf, ci, wi);
        else
            for (int j = 0; j < n; ++j)
            {
                cf[j] = conf[g[j]];
                sampler.sample(x[j], y[j], cf[j], ci[j], wi[j]);
                conf[g[j]] = cf[j];
            }
        for (int j = 0; j < n; ++j)
        {
            const int k = nodes[i + j];
            conf[k] = cf[j];
            for (int q = 0; q < 4; ++q)
            {
                corner[q][k] = ci[j][q];
                weight[q][k] = wi[j][q];
            }
        }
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
