#include "FM_Derivs.h"

#include "FM_Analysis.h"
#include "FM_Frames.h"
#include "OS_Printf.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <emmintrin.h>

namespace
{
// Kernels wider than this cannot fit any frame's margins; such a sigma is
// refused like a kernel that cannot be allocated.
const double theMaxHalfWidth = 65536.0;

// Samples and pass values are 16-bit, sums 32-bit; results are taken with
// an arithmetic shift of the 32-bit sum.
inline int32_t
shiftRight(int32_t v, int k)
{
    return v >> k;
}

// trunc(v * r) for r the double nearest 1/sqrt(2), the product rounded to
// the 64 significant bits of extended precision (to nearest, ties to
// even): formed in integers, exactly as the extended product, without
// switching the floating-point unit's rounding for the truncation.
const uint64_t theRotation = 0x16A09E667F3BCDull; // r * 2^53
static_assert(double(theRotation) / 9007199254740992.0 == 0.7071067811865476,
              "the rotation is the double nearest 1/sqrt(2)");

inline int32_t
rotated(int32_t v)
{
    const bool negative = v < 0;
    const uint64_t a = negative ? uint64_t(-int64_t(v)) : uint64_t(v);
    unsigned __int128 p = (unsigned __int128)a * theRotation;
    const uint64_t hi = uint64_t(p >> 64), lo = uint64_t(p);
    const int bits = hi ? 128 - __builtin_clzll(hi) : (lo ? 64 - __builtin_clzll(lo) : 0);
    if (bits > 64)
    {
        const int sh = bits - 64;
        const unsigned __int128 one = 1;
        const unsigned __int128 rest = p & ((one << sh) - 1), half = one << (sh - 1);
        p >>= sh;
        if (rest > half || (rest == half && (p & 1)))
            p += 1;
        p <<= sh;
    }
    const int64_t q = int64_t(p >> 53);
    return int32_t(negative ? -q : q);
}

bool
halfWidth(double sigma, int &h)
{
    if (!(sigma > 0.0) || !std::isfinite(sigma))
        return false;
    const double w = std::ceil(sigma) * 3.0;
    if (!(w <= theMaxHalfWidth))
        return false;
    h = int(w);
    return true;
}

// The value, first- and second-derivative kernels of half-width h for
// sigma (in taps) and the sample spacing e, each tap collecting nsub
// linearly weighted sub-samples, normalised to 16384 and truncated.
void
buildKernels(double sigma, int h, double e, int nsub, double *tmp, int32_t *out)
{
    const int n = 2 * h + 1;
    double *G0 = tmp, *G1 = tmp + n, *G2 = tmp + 2 * n;
    const double v = (e * sigma) * (e * sigma);
    const double inv = 1.0 / double(nsub > 0 ? nsub : 1);
    for (int i = 0; i < n; ++i)
    {
        const double x = double(i - h) * e;
        const double g = std::exp(-(x * x) / (2.0 * v));
        const double g1 = x * g / v;
        const double g2 = (x * g1 - g) / v;
        G0[i] = g;
        G1[i] = g1;
        G2[i] = g2;
        if (i >= 1 && nsub >= 2)
        {
            double xs = x;
            for (int j = 1; j < nsub; ++j)
            {
                xs -= inv * e;
                const double w = double(j) * inv;
                const double gs = std::exp(-(xs * xs) / (2.0 * v));
                const double gs1 = xs * gs / v;
                const double gs2 = (xs * gs1 - gs) / v;
                G0[i - 1] += w * gs;
                G0[i] += (1.0 - w) * gs;
                G1[i - 1] += w * gs1;
                G1[i] += (1.0 - w) * gs1;
                G2[i - 1] += w * gs2;
                G2[i] += (1.0 - w) * gs2;
            }
        }
    }
    double s0 = 0, s1 = 0, s2 = 0;
    for (int i = 0; i < n; ++i)
    {
        s0 += std::fabs(G0[i]);
        s1 += std::fabs(G1[i]);
        s2 += std::fabs(G2[i]);
    }
    const double m = std::max(s0, std::max(std::sqrt(2.0) * s1, 2.0 * s2));
    const double q = 16384.0 / m;
    for (int i = 0; i < n; ++i)
    {
        out[i] = static_cast<int32_t>(q * G0[i]);
        out[n + i] = static_cast<int32_t>(q * G1[i]);
        out[2 * n + i] = static_cast<int32_t>(q * G2[i]);
    }
}

// Neighbouring outputs whose sums are formed side by side.
const int theRun = 8;

// Whether the first- and second-axis passes run joined (axesStage); the
// tests compare them with the passes one after the other.
bool theJoinedPasses = true;

// The taps of a kernel of n taps two by two (see LevelStage::kmPairs).
void
pairTaps(const int32_t *k, int n, int32_t *pairs)
{
    for (int t = 0; t < n; t += 2)
    {
        const uint32_t lo = uint16_t(int16_t(k[t]));
        const uint32_t hi = t + 1 < n ? uint16_t(int16_t(k[t + 1])) : 0u;
        pairs[t / 2] = int32_t(lo | (hi << 16));
    }
}

// The 16-bit samples of two taps at four outputs, interleaved: the operand
// of a multiply-add of 16-bit products into exact 32-bit sums.
inline __m128i
interleaved4(const int16_t *a, const int16_t *b)
{
    return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(a)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i *>(b)));
}

// The three sums of a run of theRun outputs over n taps of the kernels
// paired in k0, k1, k2, next() giving the run's samples of tap 0, 1, ...
// in turn: exact 32-bit sums, the same in any order.
template <typename Next>
inline void
runSums(int n, const int32_t *k0, const int32_t *k1, const int32_t *k2, Next next,
        int32_t a0[theRun], int32_t a1[theRun], int32_t a2[theRun])
{
    __m128i s0l = _mm_setzero_si128(), s0h = s0l, s1l = s0l, s1h = s0l, s2l = s0l, s2h = s0l;
    for (int t = 0; t < n; t += 2)
    {
        const int16_t *va = next();
        const int16_t *vb = t + 1 < n ? next() : va;
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(va));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(vb));
        const __m128i lo = _mm_unpacklo_epi16(x, y), hi = _mm_unpackhi_epi16(x, y);
        const __m128i w0 = _mm_set1_epi32(k0[t / 2]), w1 = _mm_set1_epi32(k1[t / 2]),
                      w2 = _mm_set1_epi32(k2[t / 2]);
        s0l = _mm_add_epi32(s0l, _mm_madd_epi16(lo, w0));
        s0h = _mm_add_epi32(s0h, _mm_madd_epi16(hi, w0));
        s1l = _mm_add_epi32(s1l, _mm_madd_epi16(lo, w1));
        s1h = _mm_add_epi32(s1h, _mm_madd_epi16(hi, w1));
        s2l = _mm_add_epi32(s2l, _mm_madd_epi16(lo, w2));
        s2h = _mm_add_epi32(s2h, _mm_madd_epi16(hi, w2));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i *>(a0), s0l);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(a0 + 4), s0h);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(a1), s1l);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(a1 + 4), s1h);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(a2), s2l);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(a2 + 4), s2h);
}

// The six second-axis sums of a run of theRun points over n taps: with
// the value, first- and second-derivative passes P0, P1, P2 and the
// kernels w0, w1, w2 (paired), S = P0 w0, A = P1 w0, B = P0 w1,
// AA = P2 w0, AB = P1 w1, BB = P0 w2. next() gives the offset of tap 0,
// 1, ... in the pass arrays in turn.
template <typename Next>
inline void
pointSums(int n, const int32_t *w0p, const int32_t *w1p, const int32_t *w2p, const int16_t *q0,
          const int16_t *q1, const int16_t *q2, Next next, int32_t S[theRun], int32_t A[theRun],
          int32_t B[theRun], int32_t AA[theRun], int32_t AB[theRun], int32_t BB[theRun])
{
    ptrdiff_t offsets[2];
    __m128i s[2][6];
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < 6; ++i)
            s[h][i] = _mm_setzero_si128();
    for (int t = 0; t < n; t += 2)
    {
        offsets[0] = next();
        offsets[1] = t + 1 < n ? next() : offsets[0];
        const __m128i w0 = _mm_set1_epi32(w0p[t / 2]), w1 = _mm_set1_epi32(w1p[t / 2]),
                      w2 = _mm_set1_epi32(w2p[t / 2]);
        for (int h = 0; h < 2; ++h)
        {
            const ptrdiff_t a = offsets[0] + 4 * h, b = offsets[1] + 4 * h;
            const __m128i p0 = interleaved4(q0 + a, q0 + b), p1 = interleaved4(q1 + a, q1 + b),
                          p2 = interleaved4(q2 + a, q2 + b);
            s[h][0] = _mm_add_epi32(s[h][0], _mm_madd_epi16(p0, w0));
            s[h][1] = _mm_add_epi32(s[h][1], _mm_madd_epi16(p1, w0));
            s[h][2] = _mm_add_epi32(s[h][2], _mm_madd_epi16(p0, w1));
            s[h][3] = _mm_add_epi32(s[h][3], _mm_madd_epi16(p2, w0));
            s[h][4] = _mm_add_epi32(s[h][4], _mm_madd_epi16(p1, w1));
            s[h][5] = _mm_add_epi32(s[h][5], _mm_madd_epi16(p0, w2));
        }
    }
    int32_t *to[6] = {S, A, B, AA, AB, BB};
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < 6; ++i)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to[i] + 4 * h), s[h][i]);
}

// The first-axis results of a run: sum >> 10 as 16 bits (wrapping like the
// conversion of the 32-bit value), n of them.
inline void
storeRun(const int32_t a[theRun], int n, int16_t *out)
{
    __m128i lo = _mm_srai_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(a)), 10);
    __m128i hi = _mm_srai_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(a + 4)), 10);
    lo = _mm_srai_epi32(_mm_slli_epi32(lo, 16), 16);
    hi = _mm_srai_epi32(_mm_slli_epi32(hi, 16), 16);
    const __m128i v = _mm_packs_epi32(lo, hi);
    if (n == theRun)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), v);
        return;
    }
    alignas(16) int16_t r[theRun];
    _mm_store_si128(reinterpret_cast<__m128i *>(r), v);
    for (int i = 0; i < n; ++i)
        out[i] = r[i];
}

// What every job of a level's stages reads.
struct LevelStage
{
    const int16_t *work = nullptr; // the channel's samples
    int16_t *masked = nullptr;     // the layer-masked copy
    const int16_t *source = nullptr;
    int16_t *pass[3] = {};
    const uint8_t *fk = nullptr;
    uint8_t *lmap = nullptr;           // the level's part
    int16_t *out = nullptr;            // the level's derivatives, point by point
    bool outZero = false;              // out is all zero already
    ptrdiff_t W = 0;
    int b = 1, c = 1, rho = 1, ex = 1, ey = 1, ncol = 1, ki = 0, kj = 0;
    int hmg = 0, hdg = 0;
    // The pass arrays hold one row per first-axis output row, and in it
    // the outputs one after the other (lattice column order), so that the
    // second-axis pass reads neighbouring lattice points side by side.
    ptrdiff_t passRow = 0;
    // Per share, a row of samples split by phase (square levels).
    int16_t *scratch = nullptr;
    ptrdiff_t phaseLength = 0;
    // Every source row the pass reads, split by phase (quincunx levels).
    int16_t *split = nullptr;
    ptrdiff_t splitPhase = 0, splitRow = 0;
    const int32_t *km[3] = {};
    const int32_t *kd[3] = {};
    // The same taps two by two, tap t in the low and tap t + 1 in the high
    // 16 bits of entry t / 2 (an odd count's last tap beside 0).
    const int32_t *kmPairs[3] = {};
    const int32_t *kdPairs[3] = {};
    // The shares' rings of first-axis rows of the joined passes
    // (axesStage): ringRows rows per pass, ringShare values per share.
    int16_t *ring = nullptr;
    ptrdiff_t ringRows = 0, ringShare = 0;
    size_t count = 0;
    int label = 1;
};

const LevelStage &
params(const FM_StageJob &job)
{
    return *static_cast<const LevelStage *>(job.stage->params);
}

// The rows [first, last) of share k of a stage of R rows.
inline void
band(const FM_StageJob &job, int rows, int &first, int &last)
{
    const long long T = job.stage->shares > 0 ? job.stage->shares : 1;
    first = int((long long)rows * job.share / T);
    last = int((long long)rows * (job.share + 1) / T);
}

inline size_t
storageIndex(const LevelStage &p, int x, int y)
{
    return size_t(x + y * p.ncol) / size_t(p.c);
}

// Stage A: every point of the level cleared (where it is not zero already),
// its layer map 1.
bool
clearStage(FM_StageJob &job)
{
    const LevelStage &p = params(job);
    const long long T = job.stage->shares > 0 ? job.stage->shares : 1;
    const size_t first = size_t((long long)p.count * job.share / T);
    const size_t last = size_t((long long)p.count * (job.share + 1) / T);
    if (!p.outZero)
        std::fill(p.out + first * FM_DERIV_ARRAYS, p.out + last * FM_DERIV_ARRAYS, int16_t(0));
    std::fill(p.lmap + first, p.lmap + last, uint8_t(1));
    return true;
}

inline void
raise(uint8_t *at, uint8_t label)
{
    // Windows of neighbouring bands overlap; every store of the stage
    // writes the same label, so only the stores need to be atomic.
    if (__atomic_load_n(at, __ATOMIC_RELAXED) < label)
        __atomic_store_n(at, label, __ATOMIC_RELAXED);
}

// Stage B: every lattice point whose pixel carries the label spreads it
// over its filter window.
template <bool Quincunx>
bool
layerMapStage(FM_StageJob &job)
{
    const LevelStage &p = params(job);
    const uint8_t l = uint8_t(p.label);
    const int rm = (p.hmg + p.rho - 1) / p.rho * p.c;
    const int rd = (p.hdg + p.rho - 1) / p.rho * p.c;
    const int rq = (rm + rd) / 2;
    int first, last;
    band(job, (p.ey - 1) / p.b + 1, first, last);
    for (int j = first; j < last; ++j)
    {
        const int y = j * p.b;
        const int x0 = Quincunx ? y % p.c : 0;
        const int xstep = Quincunx ? p.c : p.b;
        const uint8_t *fkRow = p.fk + (p.kj + y * p.rho) * p.W + p.ki;
        for (int x = x0; x < p.ex; x += xstep)
        {
            if (fkRow[x * p.rho] != l)
                continue;
            if (!Quincunx)
            {
                const int ya = std::max(0, y - rd), yb = std::min(p.ey - 1, y + rd);
                const int xa = std::max(0, x - rm), xb = std::min(p.ex - 1, x + rm);
                for (int yy = ya; yy <= yb; yy += p.b)
                    for (int xx = xa; xx <= xb; xx += p.b)
                        raise(p.lmap + storageIndex(p, xx, yy), l);
            }
            else
            {
                const int ya = std::max(0, y - rq), yb = std::min(p.ey - 1, y + rq);
                for (int yy = ya; yy <= yb; yy += p.b)
                {
                    int xa = std::max(0, x - rq);
                    xa += ((yy % p.c) - xa % p.c + p.c) % p.c;
                    const int xb = std::min(p.ex - 1, x + rq);
                    const int dy = yy - y;
                    for (int xx = xa; xx <= xb; xx += p.c)
                    {
                        const int dx = xx - x;
                        if (std::abs(dy - dx) <= rm && std::abs(dx + dy) <= rd)
                            raise(p.lmap + storageIndex(p, xx, yy), l);
                    }
                }
            }
        }
    }
    return true;
}

// Stage C: the samples the filters read, with the pixels of lower labels
// marked -1 and those of higher labels -2.
template <bool Quincunx>
bool
maskedCopyStage(FM_StageJob &job)
{
    const LevelStage &p = params(job);
    const int16_t l = int16_t(p.label);
    const int reach = Quincunx ? (p.hmg + p.hdg) * p.b : 0;
    const int x0 = p.ki - (Quincunx ? reach : p.hmg * p.b);
    const int y0 = p.kj - (Quincunx ? reach : p.hdg * p.b);
    const int lx = (Quincunx ? 2 * reach : 2 * p.hmg * p.b) + 1 + (p.ex - 1) * p.rho;
    const int ly = (Quincunx ? 2 * reach : 2 * p.hdg * p.b) + 1 + (p.ey - 1) * p.rho;
    const int xstep = Quincunx ? p.c : p.b;
    int first, last;
    band(job, (ly - 1) / p.b + 1, first, last);
    for (int j = first; j < last; ++j)
    {
        const int y = j * p.b;
        const ptrdiff_t row = (y0 + y) * p.W + x0;
        const int16_t *src = p.work + row;
        const uint8_t *lab = p.fk + row;
        int16_t *dst = p.masked + row;
        for (int x = Quincunx ? y % p.c : 0; x < lx; x += xstep)
        {
            const int16_t f = lab[x];
            dst[x] = (f == 0 || f == l) ? src[x] : (f < l ? int16_t(-1) : int16_t(-2));
        }
    }
    return true;
}

// The value, first- and second-derivative passes along the first lattice
// axis of first-axis row j, at the positions the second-axis pass reads,
// into out[0..2] (the row's outputs one after the other). phases is the
// share's row of samples split by phase (square levels).
template <bool Quincunx>
inline void
firstAxisRow(const LevelStage &p, int j, int16_t *phases, int16_t *const out[3])
{
    const int nmg = 2 * p.hmg + 1;
    if constexpr (!Quincunx)
    {
        // Output i, tap t reads sample b * (rho * i + t) of the row from
        // its window's start: phase t mod rho of the row, split by phase,
        // at i + t / rho, so a run of outputs reads side by side.
        const int rho = p.rho;
        const int ncol = p.ncol;
        const int span = (ncol - 1) * rho + nmg;
        const ptrdiff_t L = p.phaseLength;
        const int y0 = p.kj - p.hdg * p.b;
        const int16_t *src = p.source + (y0 + j * p.b) * p.W + p.ki - p.hmg * p.b;
        for (int ph = 0; ph < rho; ++ph)
        {
            int16_t *d = phases + ph * L;
            ptrdiff_t u = 0;
            for (int m = ph; m < span; m += rho)
                d[u++] = src[m * p.b];
        }
        for (int i0 = 0; i0 < ncol; i0 += theRun)
        {
            alignas(16) int32_t a0[theRun], a1[theRun], a2[theRun];
            // Tap t: phase t mod rho, t / rho along.
            int ph = 0;
            const int16_t *at = phases + i0;
            auto next = [&]() {
                const int16_t *v = at + ph * L;
                if (++ph == rho)
                {
                    ph = 0;
                    ++at;
                }
                return v;
            };
            runSums(nmg, p.kmPairs[0], p.kmPairs[1], p.kmPairs[2], next, a0, a1, a2);
            const int n = std::min(theRun, ncol - i0);
            storeRun(a0, n, out[0] + i0);
            storeRun(a1, n, out[1] + i0);
            storeRun(a2, n, out[2] + i0);
        }
    }
    else
    {
        // Output i of row j, tap t reads the split row j + 2 hmg - t at
        // phase c mod period, c / period + i, with c the column of the
        // row's first output shifted by the tap.
        (void)phases;
        const int lx = 2 * p.hdg * p.b + 1 + (p.ex - 1) * p.rho;
        const int x0 = p.ki - p.hdg * p.b;
        const int period = 2 * p.b * p.rho;
        const int y = j * p.b;
        const int xa = y % period;
        if (xa >= lx)
            return;
        const int outputs = (lx - 1 - xa) / period + 1;
        // Tap t reads column c0 + t b of split row j + 2 hmg - t.
        const int c0 = x0 + xa - p.hmg * p.b;
        const int phase0 = c0 % period, along0 = c0 / period;
        for (int i0 = 0; i0 < outputs; i0 += theRun)
        {
            alignas(16) int32_t a0[theRun], a1[theRun], a2[theRun];
            int phase = phase0;
            const int16_t *row = p.split + ptrdiff_t(j + 2 * p.hmg) * p.splitRow + along0 + i0;
            auto next = [&]() {
                const int16_t *v = row + ptrdiff_t(phase) * p.splitPhase;
                row -= p.splitRow;
                phase += p.b;
                if (phase >= period)
                {
                    phase -= period;
                    ++row;
                }
                return v;
            };
            runSums(nmg, p.kmPairs[0], p.kmPairs[1], p.kmPairs[2], next, a0, a1, a2);
            const int n = std::min(theRun, outputs - i0);
            storeRun(a0, n, out[0] + i0);
            storeRun(a1, n, out[1] + i0);
            storeRun(a2, n, out[2] + i0);
        }
    }
}

// Stage D: the first-axis passes of the share's rows into the pass arrays.
template <bool Quincunx>
bool
firstAxisStage(FM_StageJob &job)
{
    const LevelStage &p = params(job);
    const int ly = 2 * p.hdg * p.b + 1 + (p.ey - 1) * p.rho;
    int16_t *phases = Quincunx ? nullptr : p.scratch + job.share * p.phaseLength * p.rho;
    int first, last;
    band(job, (ly - 1) / p.b + 1, first, last);
    for (int j = first; j < last; ++j)
    {
        int16_t *const out[3] = {p.pass[0] + j * p.passRow, p.pass[1] + j * p.passRow,
                                 p.pass[2] + j * p.passRow};
        firstAxisRow<Quincunx>(p, j, phases, out);
    }
    return true;
}

// Before the first-axis pass of a quincunx level: every source row the
// pass reads, split by column phase (period 2 b rho), so that the pass
// reads neighbouring outputs side by side.
bool
splitStage(FM_StageJob &job)
{
    const LevelStage &p = params(job);
    const int period = 2 * p.b * p.rho;
    const int rows = (2 * p.hdg * p.b + (p.ey - 1) * p.rho) / p.b + 1 + 2 * p.hmg;
    const int top = p.kj - (p.hdg + p.hmg) * p.b;
    int first, last;
    band(job, rows, first, last);
    for (int q = first; q < last; ++q)
    {
        const int16_t *src = p.source + ptrdiff_t(top + q * p.b) * p.W;
        int16_t *dst = p.split + ptrdiff_t(q) * p.splitRow;
        for (int phase = 0; phase < period; ++phase)
        {
            int16_t *d = dst + ptrdiff_t(phase) * p.splitPhase;
            ptrdiff_t u = 0;
            for (ptrdiff_t c = phase; c < p.W; c += period)
                d[u++] = src[c];
            for (; u < p.splitPhase; ++u)
                d[u] = 0;
        }
    }
    return true;
}

// The second-axis pass at the lattice points of the label of lattice row
// j, and the results rotated back to the image axes on quincunx levels.
// The sums of a run of neighbouring points are formed side by side, tap by
// tap. First-axis row r starts rowAt(r) values into the pass arrays.
template <bool Quincunx, typename RowAt>
inline void
secondAxisRow(const LevelStage &p, int j, const int16_t *const pass[3], const RowAt &rowAt)
{
    const int ndg = 2 * p.hdg + 1;
    const int8_t l = int8_t(p.label);
    const int period = 2 * p.b * p.rho;
    const int xstep = Quincunx ? p.c : p.b;
    const int y = j * p.b;
    const int x0 = Quincunx ? y % p.c : 0;
    const int points = (p.ex - 1 - x0) / xstep + 1;
    for (int m0 = 0; m0 < points; m0 += theRun)
    {
        const int n = std::min(theRun, points - m0);
        alignas(16) int32_t S[theRun], A[theRun], B[theRun], AA[theRun], AB[theRun], BB[theRun];
        // Tap t reads first-axis row j rho + t at the run's first point,
        // on quincunx levels (x0 rho + t b) / period further along.
        int row = j * p.rho;
        ptrdiff_t col = m0;
        int rem = 0;
        if (Quincunx)
        {
            col += x0 * p.rho / period;
            rem = x0 * p.rho % period;
        }
        auto next = [&]() {
            const ptrdiff_t v = rowAt(row) + col;
            ++row;
            if (Quincunx)
            {
                rem += p.b;
                if (rem >= period)
                {
                    rem -= period;
                    ++col;
                }
            }
            return v;
        };
        pointSums(ndg, p.kdPairs[0], p.kdPairs[1], p.kdPairs[2], pass[0], pass[1], pass[2], next,
                  S, A, B, AA, AB, BB);
        for (int i = 0; i < n; ++i)
        {
            const size_t k = storageIndex(p, x0 + (m0 + i) * xstep, y);
            const int8_t mark = int8_t(p.lmap[k]);
            int16_t *out = p.out + k * FM_DERIV_ARRAYS;
            if (mark < 0)
            {
                for (int a = 0; a < FM_DERIV_ARRAYS; ++a)
                    out[a] = 0;
                continue;
            }
            if (mark != l)
                continue;
            out[FM_GS] = int16_t(shiftRight(S[i], 13));
            if (!Quincunx)
            {
                out[FM_GX] = int16_t(shiftRight(A[i], 13));
                out[FM_GY] = int16_t(shiftRight(B[i], 13));
                out[FM_GXX] = int16_t(shiftRight(AA[i], 13));
                out[FM_GXY] = int16_t(shiftRight(AB[i], 13));
                out[FM_GYY] = int16_t(shiftRight(BB[i], 13));
                out[FM_SU] = int16_t(shiftRight(rotated(A[i] - B[i]), 13));
                out[FM_SV] = int16_t(shiftRight(rotated(A[i] + B[i]), 13));
            }
            else
            {
                out[FM_SU] = int16_t(shiftRight(A[i], 13));
                out[FM_SV] = int16_t(shiftRight(B[i], 13));
                out[FM_GX] = int16_t(shiftRight(rotated(B[i] + A[i]), 13));
                out[FM_GY] = int16_t(shiftRight(rotated(B[i] - A[i]), 13));
                const int32_t M = (AA[i] + BB[i]) / 2;
                out[FM_GXX] = int16_t(shiftRight(AB[i] + M, 13));
                out[FM_GXY] = int16_t(shiftRight((BB[i] - AA[i]) / 2, 13));
                out[FM_GYY] = int16_t(shiftRight(M - AB[i], 13));
            }
        }
    }
}

// Stage E: the second-axis pass of the share's lattice rows from the pass
// arrays.
template <bool Quincunx>
bool
secondAxisStage(FM_StageJob &job)
{
    const LevelStage &p = params(job);
    const int16_t *const pass[3] = {p.pass[0], p.pass[1], p.pass[2]};
    const ptrdiff_t passRow = p.passRow;
    int first, last;
    band(job, (p.ey - 1) / p.b + 1, first, last);
    for (int j = first; j < last; ++j)
        secondAxisRow<Quincunx>(p, j, pass, [passRow](int row) { return row * passRow; });
    return true;
}

// Stages D and E in one: the share's lattice rows in turn, each after the
// first-axis rows it reads that are not made yet, which go into the
// share's ring of ringRows rows per pass (the last rows made), so that the
// passes stay in the cache instead of going through memory. The rows two
// shares both read are made by both, the same.
template <bool Quincunx>
bool
axesStage(FM_StageJob &job)
{
    const LevelStage &p = params(job);
    const ptrdiff_t passRow = p.passRow, R = p.ringRows;
    int16_t *ring = p.ring + job.share * p.ringShare;
    int16_t *const pass[3] = {ring, ring + R * passRow, ring + 2 * R * passRow};
    int16_t *phases = Quincunx ? nullptr : p.scratch + job.share * p.phaseLength * p.rho;
    const int ndg = 2 * p.hdg + 1;
    const auto rowAt = [passRow, R](int row) { return ptrdiff_t(row % R) * passRow; };
    int first, last;
    band(job, (p.ey - 1) / p.b + 1, first, last);
    int made = first * p.rho; // the first first-axis row not made yet
    for (int j = first; j < last; ++j)
    {
        for (; made < j * p.rho + ndg; ++made)
        {
            const ptrdiff_t at = rowAt(made);
            int16_t *const out[3] = {pass[0] + at, pass[1] + at, pass[2] + at};
            firstAxisRow<Quincunx>(p, made, phases, out);
        }
        secondAxisRow<Quincunx>(p, j, pass, rowAt);
    }
    return true;
}

// True when every pixel the level's stages read and write lies inside the
// frame (the margins of a level laid out by initptr always hold its
// kernels; other sigmas could reach outside).
bool
windowFits(const LevelStage &p, int width, int height, bool quincunx)
{
    const long long reach = quincunx ? (long long)(p.hmg + p.hdg) * p.b
                                     : (long long)std::max(p.hmg, p.hdg) * p.b;
    const long long right = p.ki + (long long)(p.ex - 1) * p.rho;
    const long long bottom = p.kj + (long long)(p.ey - 1) * p.rho;
    return p.ex >= 1 && p.ey >= 1 && p.ki - reach >= 0 && p.kj - reach >= 0 &&
           right + reach < width && bottom + reach < height;
}
} // namespace

bool
setder(FM_Analysis &analysis, FM_LevelData &level)
{
    const FM_Engine &e = analysis.engine();
    level.releaseKernels();
    int hmg = 0, hdg = 0;
    FM_Array<double> tmp;
    bool ok = halfWidth(level.sgmg, hmg) && halfWidth(level.sgdg, hdg) && e.rho > 0;
    const size_t nmg = size_t(2 * hmg + 1), ndg = size_t(2 * hdg + 1);
    ok = ok && level.firstKernels.allocate(3 * nmg) && level.secondKernels.allocate(3 * ndg) &&
         tmp.allocate(3 * std::max(nmg, ndg));
    if (!ok)
    {
        level.releaseKernels();
        OSprintf("Memory allocation failed while setting the derivatives\n.");
        return false;
    }
    const double spacing = level.scale / double(e.rho);
    buildKernels(level.sgmg, hmg, spacing, e.nsub, tmp.data(), level.firstKernels.data());
    buildKernels(level.sgdg, hdg, spacing, e.nsub, tmp.data(), level.secondKernels.data());
    level.hmg = hmg;
    level.hdg = hdg;
    for (size_t i = 0; i < 3; ++i)
    {
        level.firstAxis[i] = level.firstKernels.data() + i * nmg;
        level.secondAxis[i] = level.secondKernels.data() + i * ndg;
    }
    return true;
}

bool
levelDerivatives(FM_Analysis &analysis, FM_DerData &channel, FM_ImgData &frame, int lv, int maxlab)
{
    FM_State &st = analysis.state();
    const FM_Engine &e = st.engine;
    FM_LevelData &level = frame.lvd[size_t(lv)];
    LevelStage p;
    p.b = level.step;
    p.c = level.factor;
    p.rho = e.rho;
    p.ex = level.xExtent;
    p.ey = level.yExtent;
    p.ncol = (p.ex - 1) / p.b + 1;
    p.ki = level.ki;
    p.kj = level.kj;
    p.hmg = level.hmg;
    p.hdg = level.hdg;
    p.W = frame.paddedWidth;
    p.count = levelLatticePoints(level);
    if (size_t(level.offset) + p.count > channel.gg.length() ||
        size_t(level.offset) + p.count > channel.lmap.size())
        return false;
    for (int i = 0; i < 3; ++i)
    {
        p.km[i] = level.firstAxis[i];
        p.kd[i] = level.secondAxis[i];
    }
    const int nmg = 2 * p.hmg + 1, ndg = 2 * p.hdg + 1;
    const size_t mp = size_t(nmg + 1) / 2, dp = size_t(ndg + 1) / 2;
    FM_Array<int32_t> pairs;
    if (p.km[0] && p.kd[0])
    {
        if (!pairs.allocate(3 * (mp + dp)))
            return false;
        for (int i = 0; i < 3; ++i)
        {
            int32_t *m = pairs.data() + size_t(i) * mp, *d = pairs.data() + 3 * mp + size_t(i) * dp;
            pairTaps(p.km[i], nmg, m);
            pairTaps(p.kd[i], ndg, d);
            p.kmPairs[i] = m;
            p.kdPairs[i] = d;
        }
    }
    p.work = st.derivWork.array(0);
    p.masked = st.derivWork.array(1);
    for (int i = 0; i < 3; ++i)
        p.pass[i] = st.derivWork.array(size_t(2 + i));
    p.fk = channel.fk;
    p.lmap = channel.lmap.data() + level.offset;
    p.out = channel.gg.point(size_t(level.offset));
    p.source = maxlab > 1 ? p.masked : p.work;

    const bool square = p.c == p.b;
    const bool quincunx = p.c == 2 * p.b;
    bool joined = false;
    // Whether the passes run (1), cannot run on this level (0) or lack
    // memory (-1), with their layout and storage made.
    const auto preparePasses = [&]() -> int {
        if ((!square && !quincunx) || !p.km[0] || !p.kd[0] ||
            !windowFits(p, frame.paddedWidth, frame.paddedHeight, quincunx))
            return 0;
        // The first-axis outputs of a row, and the rows; the second-axis
        // pass reads whole runs of points, up to a run beyond a row's last
        // output.
        const long long lx = 2LL * p.hdg * p.b + 1 + (long long)(p.ex - 1) * p.rho;
        const long long ly = 2LL * p.hdg * p.b + 1 + (long long)(p.ey - 1) * p.rho;
        p.passRow = quincunx ? ptrdiff_t((lx - 1) / (2LL * p.b * p.rho) + 1) : ptrdiff_t(p.ncol);
        if (((ly - 1) / p.b + 1) * p.passRow + theRun > (long long)st.derivWork.length())
            return 0;
        // Each phase of a row: its outputs, the taps beyond them and a run.
        p.phaseLength = (ptrdiff_t(p.ncol) * p.rho + 2 * p.hmg + 1) / p.rho + theRun + 1;
        const size_t scratch = size_t(std::max(st.shares, 1)) * size_t(p.phaseLength) *
                               size_t(p.rho);
        if (square && st.derivScratch.size() < scratch &&
            !st.derivScratch.allocate(scratch, FM::theKeptMappedBytes))
            return -1;
        p.scratch = st.derivScratch.data();
        if (quincunx)
        {
            const int period = 2 * p.b * p.rho;
            p.splitPhase = (p.W + period - 1) / period + theRun + 1;
            p.splitRow = p.splitPhase * period;
            const long long rows = (ly - 1) / p.b + 1 + 2LL * p.hmg;
            const size_t need = size_t(rows) * size_t(p.splitRow);
            if (st.derivScratch.size() < need &&
                !st.derivScratch.allocate(need, FM::theKeptMappedBytes))
                return -1;
            p.split = st.derivScratch.data();
        }
        // The passes joined where every first-axis row has outputs (a
        // quincunx row without any leaves the pass arrays as they were),
        // and where the rows that neighbouring shares both make are at most
        // a quarter of those a share makes alone.
        const int period = 2 * p.b * p.rho;
        const long long shared = (long long)std::max(st.shares, 1) * 2 * p.hdg;
        joined = theJoinedPasses && (square || lx > period - p.b) &&
                 (long long)((p.ey - 1) / p.b + 1) * p.rho >= 4 * shared;
        if (joined)
        {
            p.ringRows = 2 * p.hdg + 1;
            // A row of slack past the last pass: a run reads a whole run of
            // points from its first.
            p.ringShare = (3 * p.ringRows + 1) * p.passRow + 2 * theRun;
            const size_t ring = size_t(std::max(st.shares, 1)) * size_t(p.ringShare);
            if (st.derivRing.size() < ring &&
                !st.derivRing.allocate(ring, FM::theKeptMappedBytes))
                return -1;
            p.ring = st.derivRing.data();
        }
        return 1;
    };
    const int passes = preparePasses();
    if (passes < 0)
        return false;
    // Each level writes only its own points, so the levels not yet reached
    // stay as the points were made. Where the passes run over a single
    // label the second-axis pass writes every point of the level, and
    // nothing needs clearing.
    p.outZero = channel.ggZero || (passes > 0 && maxlab == 1 && e.nfl >= 1);
    FM_StageRecord stage;
    stage.params = &p;
    if (!analysis.runStage(stage, clearStage))
        return false;
    if (passes == 0)
        return true;

    for (int l = maxlab; l >= 1; --l)
    {
        p.label = l;
        bool ok = true;
        if (l >= 2)
            ok = ok && analysis.runStage(stage, quincunx ? layerMapStage<true> : layerMapStage<false>);
        if (maxlab > 1)
            ok = ok &&
                 analysis.runStage(stage, quincunx ? maskedCopyStage<true> : maskedCopyStage<false>);
        if (l <= e.nfl)
        {
            if (quincunx)
                ok = ok && analysis.runStage(stage, splitStage);
            if (joined)
                ok = ok && analysis.runStage(stage, quincunx ? axesStage<true> : axesStage<false>);
            else
            {
                ok = ok && analysis.runStage(stage, quincunx ? firstAxisStage<true>
                                                             : firstAxisStage<false>);
                ok = ok && analysis.runStage(stage, quincunx ? secondAxisStage<true>
                                                             : secondAxisStage<false>);
            }
        }
        if (!ok)
            return false;
    }
    return true;
}

bool
setDerivatives(FM_Analysis &analysis, FM_ImgData &frame, const std::vector<FM_DerData *> &channels)
{
    FM_State &st = analysis.state();
    const FM_Engine &e = st.engine;
    const size_t npx = size_t(frame.paddedWidth) * size_t(frame.paddedHeight);
    for (FM_DerData *channel : channels)
    {
        if (!channel || channel->state != 'n')
            continue;
        if (st.derivWork.count() < 5 || st.derivWork.length() < npx || channel->fg.size() < npx ||
            !channel->fk || channel->gg.length() < e.npl || channel->lmap.size() < e.npl)
        {
            OSprintf("Error setting the derivatives.\n");
            return false;
        }
        // The filters read samples as signed 16-bit values, which they
        // keep in range only below 1024.
        int16_t *work = st.derivWork.array(0);
        const uint16_t *fg = channel->fg.data();
        for (size_t i = 0; i < npx; ++i)
            work[i] = int16_t(std::min<uint16_t>(fg[i], FM_MAX_SAMPLE));
        int maxlab = e.nfl;
        for (size_t i = 0; i < npx; ++i)
            maxlab = std::max(maxlab, int(channel->fk[i]));

        const int lowest = std::max(e.levmin - 1, 0);
        for (int lv = e.nlv - 1; lv >= lowest; --lv)
        {
            FM_LevelData &level = frame.lvd[size_t(lv)];
            const bool ok = setder(analysis, level) &&
                            levelDerivatives(analysis, *channel, frame, lv, maxlab);
            level.releaseKernels();
            if (!ok)
            {
                channel->ggZero = false;
                OSprintf("Error setting the derivatives.\n");
                return false;
            }
        }
        channel->ggZero = false;
    }
    return true;
}

void
fmDerivsJoinPasses(bool join)
{
    theJoinedPasses = join;
}
