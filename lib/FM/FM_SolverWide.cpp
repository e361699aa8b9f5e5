#include "FM_SolverPrivate.h"

#include "FM_Solver.h"

#include <immintrin.h>

#define FM_WIDE __attribute__((target("avx2")))
#define FM_WIDE_INLINE inline __attribute__((target("avx2"), always_inline))

namespace
{
bool theWideAllowed = true;
}

bool
fmSolverWide()
{
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide && theWideAllowed;
}

void
fmSolverAllowWide(bool allow)
{
    theWideAllowed = allow;
}

namespace
{
// How many floats ahead the kernels ask for their arrays' next cache lines.
const size_t thePrefetch = 384;

// Asks for the cache line thePrefetch floats past p.
FM_WIDE_INLINE void
ahead(const float *p)
{
    _mm_prefetch(reinterpret_cast<const char *>(p + thePrefetch), _MM_HINT_T0);
}

FM_WIDE_INLINE __m256
load(const float *p)
{
    return _mm256_loadu_ps(p);
}

FM_WIDE_INLINE __m256
mul(__m256 a, __m256 b)
{
    return _mm256_mul_ps(a, b);
}

FM_WIDE_INLINE __m256
add(__m256 a, __m256 b)
{
    return _mm256_add_ps(a, b);
}

// The eight floats, summed into the eight partial sums.
FM_WIDE_INLINE void
addSums(__m256 v, __m256d &low, __m256d &high)
{
    low = _mm256_add_pd(low, _mm256_cvtps_pd(_mm256_castps256_ps128(v)));
    high = _mm256_add_pd(high, _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1)));
}

// All lanes but the first skip.
FM_WIDE_INLINE __m256
laterLanes(int skip)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_castsi256_ps(_mm256_cmpgt_epi32(lanes, _mm256_set1_epi32(skip - 1)));
}

// u = M r as the one-node code forms it, M at place p.
FM_WIDE_INLINE void
precondition8(const FM_SolverStorage &st, size_t p, __m256 ru, __m256 rv, __m256 &zu, __m256 &zv)
{
    const __m256 muu = load(st.vec(FM_SS_MUU) + p), muv = load(st.vec(FM_SS_MUV) + p),
                 mvv = load(st.vec(FM_SS_MVV) + p);
    zu = add(mul(muv, rv), mul(muu, ru));
    zv = add(mul(muv, ru), mul(mvv, rv));
}

// v at the eight partners of entry j from place p on: from (vu, vv), or
// where they are another share's, u from what it kept (as the one-node
// code forms it).
FM_WIDE_INLINE void
partner8(const FM_SolverStorage &st, const float *vu, const float *vv, size_t p,
         const int offset[8], int j, const FM_SolverForeign *foreign, __m256 &u, __m256 &v)
{
    const size_t g = size_t(ptrdiff_t(p) + offset[j]);
    if (!foreign || !(foreign->mask >> j & 1u))
    {
        u = load(vu + g);
        v = load(vv + g);
        return;
    }
    const int in = foreign->in;
    if (foreign->firstProduct)
    {
        u = load(st.kept(in, FM_SH_ZU) + g);
        v = load(st.kept(in, FM_SH_ZV) + g);
        return;
    }
    __m256 su = load(st.kept(in, FM_SH_WU) + g), sv = load(st.kept(in, FM_SH_WV) + g);
    if (!foreign->firstIteration)
    {
        const __m256 b = _mm256_set1_ps(foreign->beta);
        su = add(mul(b, load(st.kept(in, FM_SH_SU) + g)), su);
        sv = add(mul(b, load(st.kept(in, FM_SH_SV) + g)), sv);
    }
    const __m256 a = _mm256_set1_ps(foreign->alpha);
    const __m256 ru = _mm256_sub_ps(load(st.kept(in, FM_SH_RU) + g), mul(a, su));
    const __m256 rv = _mm256_sub_ps(load(st.kept(in, FM_SH_RV) + g), mul(a, sv));
    // The preconditioner of the other share's node, which it copied before
    // the iterations.
    precondition8(st, g, ru, rv, u, v);
}

// q = A v at the eight nodes from place p on, v = (vu, vv): the terms of
// partner entries 1 to 7, the diagonal terms, then entry 0's, as the
// one-node product adds them.
// The coupling term of partner entry j (direction j / 2, the node the
// pair's first node where j is even) at the eight nodes from place p on.
FM_WIDE_INLINE void
term8(const FM_SolverStorage &st, const float *vu, const float *vv, size_t p, const int offset[8],
      int j, const FM_SolverForeign *foreign, __m256 &su, __m256 &sv)
{
    const int d = j / 2;
    __m256 u, v;
    partner8(st, vu, vv, p, offset, j, foreign, u, v);
    if (j % 2 == 0)
    {
        const __m256 uu = load(st.row(3 * d) + p), uv = load(st.row(3 * d + 1) + p),
                     w = load(st.row(3 * d + 2) + p);
        su = add(mul(uu, u), mul(uv, v));
        sv = add(mul(w, v), mul(uv, u));
    }
    else
    {
        // The block is kept at the partner.
        const ptrdiff_t g = ptrdiff_t(p) + offset[j];
        const __m256 e0 = load(st.row(3 * d) + g), e1 = load(st.row(3 * d + 1) + g),
                     e2 = load(st.row(3 * d + 2) + g);
        su = add(mul(e0, u), mul(e1, v));
        sv = add(mul(e1, u), mul(e2, v));
    }
}

// q = A v at the eight nodes from place p on, v = (vu, vv): the terms of
// partner entries 1 to 7, the diagonal terms, then entry 0's, as the
// one-node product adds them; each term added as soon as it is formed.
FM_WIDE_INLINE void
product8(const FM_SolverStorage &st, const float *vu, const float *vv, size_t p,
         const int offset[8], const FM_SolverForeign *foreign, __m256 &qu, __m256 &qv)
{
    __m256 u0, v0, u, v;
    term8(st, vu, vv, p, offset, 0, foreign, u0, v0);
    term8(st, vu, vv, p, offset, 1, foreign, u, v);
    for (int j = 2; j < 8; ++j)
    {
        __m256 tu, tv;
        term8(st, vu, vv, p, offset, j, foreign, tu, tv);
        u = add(u, tu);
        v = add(v, tv);
    }
    const __m256 pu = load(vu + p), pv = load(vv + p);
    const __m256 d0 = load(st.row(FM_SR_DUU) + p), d1 = load(st.row(FM_SR_DUV) + p),
                 d2 = load(st.row(FM_SR_DVV) + p);
    u = add(u, mul(pu, d0));
    u = add(u, mul(pv, d1));
    v = add(v, mul(pu, d1));
    v = add(v, mul(pv, d2));
    qu = add(u0, u);
    qv = add(v0, v);
}
} // namespace

FM_WIDE void
fmSolverWideResidual(const FM_SolverStorage &st, size_t first, int groups, const int offset[8],
                     int skip, double sum[16])
{
    __m256 keep = laterLanes(skip);
    const float *const Bu = st.vec(FM_SS_SU), *const Bv = st.vec(FM_SS_SV);
    __m256d rr0 = _mm256_loadu_pd(sum), rr1 = _mm256_loadu_pd(sum + 4);
    __m256d ru0 = _mm256_loadu_pd(sum + 8), ru1 = _mm256_loadu_pd(sum + 12);
    float *const Ru = st.vec(FM_SS_RU), *const Rv = st.vec(FM_SS_RV);
    float *const Zu = st.vec(FM_SS_ZU), *const Zv = st.vec(FM_SS_ZV);
    for (int g = 0; g < groups; ++g)
    {
        const size_t p = first + 8 * size_t(g);
        __m256 qu, qv;
        product8(st, st.vec(FM_SS_XU), st.vec(FM_SS_XV), p, offset, nullptr, qu, qv);
        const __m256 ru = _mm256_sub_ps(load(Bu + p), qu), rv = _mm256_sub_ps(load(Bv + p), qv);
        __m256 zu, zv;
        precondition8(st, p, ru, rv, zu, zv);
        _mm256_storeu_ps(Ru + p, ru);
        _mm256_storeu_ps(Rv + p, rv);
        _mm256_storeu_ps(Zu + p, zu);
        _mm256_storeu_ps(Zv + p, zv);
        addSums(_mm256_and_ps(keep, add(mul(ru, ru), mul(rv, rv))), rr0, rr1);
        addSums(_mm256_and_ps(keep, add(mul(ru, zu), mul(rv, zv))), ru0, ru1);
        keep = laterLanes(0);
    }
    _mm256_storeu_pd(sum, rr0);
    _mm256_storeu_pd(sum + 4, rr1);
    _mm256_storeu_pd(sum + 8, ru0);
    _mm256_storeu_pd(sum + 12, ru1);
}

FM_WIDE void
fmSolverWideProduct(const FM_SolverStorage &st, size_t first, int groups, const int offset[8],
                    int skip, double sum[8], const FM_SolverForeign &foreign)
{
    __m256d s0 = _mm256_loadu_pd(sum), s1 = _mm256_loadu_pd(sum + 4);
    __m256 keep = laterLanes(skip);
    const float *const Zu = st.vec(FM_SS_ZU), *const Zv = st.vec(FM_SS_ZV);
    float *const Wu = st.vec(FM_SS_WU), *const Wv = st.vec(FM_SS_WV);
    const FM_SolverForeign *const other = foreign.mask != 0 ? &foreign : nullptr;
    for (int g = 0; g < groups; ++g)
    {
        const size_t p = first + 8 * size_t(g);
        if (g % 2 == 0)
            for (int c = 0; c < FM_SOLVER_ROW_ARRAYS; ++c)
                ahead(st.row(c) + p);
        __m256 qu, qv;
        product8(st, Zu, Zv, p, offset, other, qu, qv);
        _mm256_storeu_ps(Wu + p, qu);
        _mm256_storeu_ps(Wv + p, qv);
        addSums(_mm256_and_ps(keep, add(mul(load(Zu + p), qu), mul(load(Zv + p), qv))), s0, s1);
        keep = laterLanes(0);
        // The node's own values for the other shares.
        if (other && other->firstProduct)
        {
            _mm256_storeu_ps(st.kept(0, FM_SH_WU) + p, qu);
            _mm256_storeu_ps(st.kept(0, FM_SH_WV) + p, qv);
        }
        else if (other)
        {
            const int out = other->out;
            const int from[6] = {FM_SS_RU, FM_SS_RV, FM_SS_SU, FM_SS_SV, FM_SS_WU, FM_SS_WV};
            const int to[6] = {FM_SH_RU, FM_SH_RV, FM_SH_SU, FM_SH_SV, FM_SH_WU, FM_SH_WV};
            for (int c = 0; c < 6; ++c)
                _mm256_storeu_ps(st.kept(out, to[c]) + p, load(st.vec(from[c]) + p));
        }
    }
    _mm256_storeu_pd(sum, s0);
    _mm256_storeu_pd(sum + 4, s1);
}

FM_WIDE void
fmSolverWideUpdate(const FM_SolverStorage &st, size_t first, int groups, float beta, float alpha,
                   bool firstIteration, double sum[8])
{
    __m256d s0 = _mm256_loadu_pd(sum), s1 = _mm256_loadu_pd(sum + 4);
    const __m256 b = _mm256_set1_ps(beta), a = _mm256_set1_ps(alpha);
    float *const X[2] = {st.vec(FM_SS_XU), st.vec(FM_SS_XV)};
    float *const P[2] = {st.vec(FM_SS_PU), st.vec(FM_SS_PV)};
    float *const R[2] = {st.vec(FM_SS_RU), st.vec(FM_SS_RV)};
    float *const S[2] = {st.vec(FM_SS_SU), st.vec(FM_SS_SV)};
    float *const Z[2] = {st.vec(FM_SS_ZU), st.vec(FM_SS_ZV)};
    const float *const W[2] = {st.vec(FM_SS_WU), st.vec(FM_SS_WV)};
    for (int g = 0; g < groups; ++g)
    {
        const size_t p = first + 8 * size_t(g);
        if (g % 2 == 0)
            for (int c = 0; c < FM_SOLVER_STATE_ARRAYS; ++c)
                ahead(st.vec(c) + p);
        __m256 r[2];
        for (int c = 0; c < 2; ++c)
        {
            __m256 pc = load(Z[c] + p), sc = load(W[c] + p);
            if (!firstIteration)
            {
                pc = add(mul(b, load(P[c] + p)), pc);
                sc = add(mul(b, load(S[c] + p)), sc);
            }
            _mm256_storeu_ps(P[c] + p, pc);
            _mm256_storeu_ps(S[c] + p, sc);
            _mm256_storeu_ps(X[c] + p, add(load(X[c] + p), mul(a, pc)));
            r[c] = _mm256_sub_ps(load(R[c] + p), mul(a, sc));
            _mm256_storeu_ps(R[c] + p, r[c]);
        }
        __m256 zu, zv;
        precondition8(st, p, r[0], r[1], zu, zv);
        _mm256_storeu_ps(Z[0] + p, zu);
        _mm256_storeu_ps(Z[1] + p, zv);
        addSums(add(mul(r[0], zu), mul(r[1], zv)), s0, s1);
    }
    _mm256_storeu_pd(sum, s0);
    _mm256_storeu_pd(sum + 4, s1);
}

FM_WIDE void
fmSolverWideCopy(const FM_SolverStorage &st, size_t first, int groups, FM_SolverArrays a, int k,
                 const int nodeOffset[4])
{
    // Where the node is the pair's first node the block is kept at its
    // partner.
    const int from[FM_SOLVER_ROW_ARRAYS + 7] = {
        FM_CPUU, FM_CPUV, FM_CPVV, FM_CPUU + 3, FM_CPUV + 3, FM_CPVV + 3,
        FM_CPUU + 6, FM_CPUV + 6, FM_CPVV + 6, FM_CPUU + 9, FM_CPUV + 9, FM_CPVV + 9,
        FM_DGUU, FM_DGUV, FM_DGVV, FM_DVH, FM_DVV, FM_RHSU, FM_RHSV, FM_PCUU, FM_PCUV, FM_PCVV};
    float *to[FM_SOLVER_ROW_ARRAYS + 7];
    ptrdiff_t at[FM_SOLVER_ROW_ARRAYS + 7];
    for (int c = 0; c < FM_SOLVER_ROW_ARRAYS; ++c)
    {
        to[c] = st.row(c);
        at[c] = c < 12 ? nodeOffset[c / 3] : 0;
    }
    const int vectors[7] = {FM_SS_XU,  FM_SS_XV,  FM_SS_SU, FM_SS_SV,
                            FM_SS_MUU, FM_SS_MUV, FM_SS_MVV};
    for (int c = 0; c < 7; ++c)
    {
        to[FM_SOLVER_ROW_ARRAYS + c] = st.vec(vectors[c]);
        at[FM_SOLVER_ROW_ARRAYS + c] = 0;
    }
    for (int c = 0; c < FM_SOLVER_ROW_ARRAYS + 7; ++c)
    {
        const float *src = a[from[c]] + k + at[c];
        float *dst = to[c] + first;
        for (int g = 0; g < groups; ++g)
            _mm256_storeu_ps(dst + 8 * g, load(src + 8 * g));
    }
}
