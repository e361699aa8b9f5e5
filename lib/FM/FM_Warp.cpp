#include "FM_Warp.h"
#include "FM_WarpPrivate.h"

#include "OS_Printf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <emmintrin.h>

namespace
{
using namespace FM_WarpParts;

// The four bilinear taps of one frame at (X, Y), counting only taps whose
// whole byte equals the layer l: their total weight, and the weighted
// samples added into sums. A tap that does not count adds a weight of
// zero, which leaves every sum exactly as skipping it would.
template <int NC>
inline __attribute__((always_inline)) float
gatherTaps(const FM_PixelBand &b, float weight, float X, float Y, uint8_t l, float (&sums)[NC])
{
    int bx, by;
    float fx, fy;
    splitCoordinate(X, b.w, bx, fx);
    splitCoordinate(Y, b.h, by, fy);
    const int bx1 = b.w > 1 ? bx + 1 : bx;
    const int by1 = b.h > 1 ? by + 1 : by;
    const size_t r0 = size_t(by) * b.w, r1 = size_t(by1) * b.w;
    const size_t i0 = r0 + bx, i1 = r0 + bx1, i2 = r1 + bx, i3 = r1 + bx1;
    const float w0 = b.bytes[i0] == l ? weight * (1.0f - fx) * (1.0f - fy) : 0.0f;
    const float w1 = b.bytes[i1] == l ? weight * fx * (1.0f - fy) : 0.0f;
    const float w2 = b.bytes[i2] == l ? weight * (1.0f - fx) * fy : 0.0f;
    const float w3 = b.bytes[i3] == l ? weight * fx * fy : 0.0f;
    return addTaps(b, i0, i1, i2, i3, w0, w1, w2, w3, sums);
}

// splitCoordinate on four coordinates at once, for n >= 2.
inline void
splitCoordinate4(__m128 c, int n, __m128i &base, __m128 &frac)
{
    const __m128 hiEdge = _mm_set1_ps(float(n - 2));
    const __m128 lastTap = _mm_set1_ps(float(n - 1));
    const __m128 lo = _mm_cmplt_ps(c, _mm_setzero_ps());
    const __m128 hi = _mm_cmpgt_ps(c, hiEdge);
    const __m128i t = _mm_cvttps_epi32(c);
    const __m128 fMid = _mm_sub_ps(c, _mm_cvtepi32_ps(t));
    // std::min(c, n - 1) keeps c unless n - 1 < c.
    const __m128 cHi = _mm_or_ps(_mm_and_ps(_mm_cmplt_ps(lastTap, c), lastTap),
                                 _mm_andnot_ps(_mm_cmplt_ps(lastTap, c), c));
    const __m128 fHi = _mm_sub_ps(cHi, hiEdge);
    const __m128i loI = _mm_castps_si128(lo), hiI = _mm_castps_si128(hi);
    base = _mm_or_si128(_mm_and_si128(hiI, _mm_set1_epi32(n - 2)),
                        _mm_andnot_si128(hiI, _mm_andnot_si128(loI, t)));
    frac = _mm_or_ps(_mm_and_ps(hi, fHi), _mm_andnot_ps(hi, _mm_andnot_ps(lo, fMid)));
}

inline __m128
loadVectors4(const int16_t *v)
{
    const __m128i h = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(v));
    return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(h, h), 16));
}

// The taps of one frame for a whole row: X = x + xOff + sign * vh * g /
// vscale, Y = yBase + sign * vv * g / vscale.
template <bool later>
void
prepareRowTaps(const FM_PixelBand &b, float weight, float xOff, float yBase, float g,
               float vscale, const int16_t *vh, const int16_t *vv, int w, const RowTaps &t)
{
    int x = 0;
    const __m128 g4 = _mm_set1_ps(g), vs4 = _mm_set1_ps(vscale), xOff4 = _mm_set1_ps(xOff);
    const __m128 yBase4 = _mm_set1_ps(yBase), weight4 = _mm_set1_ps(weight);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128i step = _mm_setr_epi32(0, 1, 2, 3);
    for (; x + 4 <= w; x += 4)
    {
        const __m128 px = _mm_add_ps(
            _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x + b.dx), step)), xOff4);
        const __m128 dh = _mm_div_ps(_mm_mul_ps(loadVectors4(vh + x), g4), vs4);
        const __m128 dv = _mm_div_ps(_mm_mul_ps(loadVectors4(vv + x), g4), vs4);
        const __m128 X = later ? _mm_add_ps(px, dh) : _mm_sub_ps(px, dh);
        const __m128 Y = later ? _mm_add_ps(yBase4, dv) : _mm_sub_ps(yBase4, dv);
        __m128i bx, by;
        __m128 fx, fy;
        splitCoordinate4(X, b.w, bx, fx);
        splitCoordinate4(Y, b.h, by, fy);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(t.bx + x), bx);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(t.by + x), by);
        const __m128 gx = _mm_sub_ps(one, fx), gy = _mm_sub_ps(one, fy);
        const __m128 wgx = _mm_mul_ps(weight4, gx), wfx = _mm_mul_ps(weight4, fx);
        _mm_storeu_ps(t.w0 + x, _mm_mul_ps(wgx, gy));
        _mm_storeu_ps(t.w1 + x, _mm_mul_ps(wfx, gy));
        _mm_storeu_ps(t.w2 + x, _mm_mul_ps(wgx, fy));
        _mm_storeu_ps(t.w3 + x, _mm_mul_ps(wfx, fy));
    }
    for (; x < w; ++x)
    {
        const float px = float(x + b.dx) + xOff;
        const float X = later ? px + float(vh[x]) * g / vscale : px - float(vh[x]) * g / vscale;
        const float Y = later ? yBase + float(vv[x]) * g / vscale : yBase - float(vv[x]) * g / vscale;
        prepareTap(b, weight, X, Y, t, x);
    }
}

// The frames' samples are film log codes; their light is taken as the log
// conversion's defaults make it: reference black 95 and white 685, 0.002
// of density a code at a film gamma of 0.6, a display exponent of 1 / 1.7.
// Two fetches that differ much (a shape's edge fetched in one frame
// and the ground beside it in the other, where the vectors or the frames'
// content do not agree) are mixed in linear light, as light mixes: their
// mean in log codes would be the darker geometric mean, a dark seam where
// bright shapes meet. Fetches closer than theLightBlendCodes in a channel
// keep the mean of their codes, which differs from the linear mix by a
// small part of a code there.
const float theLightBlendCodes = 8.0f;
const double theCodeDensity = 0.002 / 0.6 / 1.7;
const double theBlackLight = std::pow(10.0, (95.0 - 685.0) * theCodeDensity);
const double theLightGain = 1.0 / (1.0 - theBlackLight);
const double theLightOffset = theLightGain - 1.0;

inline double
lightOfCode(double code)
{
    return theLightGain * std::pow(10.0, (code - 685.0) * theCodeDensity) - theLightOffset;
}

inline double
codeOfLight(double light)
{
    return 685.0 + std::log10((std::max(light, 0.0) + theLightOffset) / theLightGain) /
                       theCodeDensity;
}

// The channels of one pixel whose two fetches differ by more than
// theLightBlendCodes, from the earlier frame's sums em (weight wa) and the
// sums of both (weight wa + wb): their sums made those of the linear mix,
// for storeBlend's division by wn.
template <int NC>
inline void
mixFarFetches(const float (&em)[NC], float wa, float wb, float wn, float (&sums)[NC])
{
    if (!(wa > 0.0f) || !(wb > 0.0f))
        return;
    for (int c = 0; c < NC; ++c)
    {
        const double cm = double(em[c]) / double(wa);
        const double cp = double(sums[c] - em[c]) / double(wb);
        if (std::fabs(cm - cp) <= double(theLightBlendCodes) || !(cm >= 0.0 && cm <= 1023.0) ||
            !(cp >= 0.0 && cp <= 1023.0))
            continue;
        const double light =
            (double(wa) * lightOfCode(cm) + double(wb) * lightOfCode(cp)) / double(wa + wb);
        sums[c] = float(codeOfLight(light) * double(wn));
    }
}

// The blended samples of one pixel from the sums of both frames, rounded
// to the nearest code, or a new hole when too little weight was found.
// Returns 1 for a new hole.
template <int NC>
inline __attribute__((always_inline)) int
storeBlend(const FM_OutputBand &out, size_t o, float wn, const float (&sums)[NC])
{
    if (wn > 0.1f)
    {
#pragma GCC unroll 3
        for (int c = 0; c < NC; ++c)
        {
            const float value = sums[c] / wn;
            const int add = value > float(FM_SAMPLE_CAP) ? FM_SAMPLE_CAP : int(value + 0.5f);
            out.planes[c][o] = int16_t(out.planes[c][o] + add);
        }
        return 0;
    }
    if (!(out.bytes[o] & FM_PIXEL_HOLE))
    {
        out.bytes[o] |= FM_PIXEL_HOLE;
        return 1;
    }
    return 0;
}

// One output row: both frames fetched along the carried vectors and
// blended; pixels with too little weight become holes. Returns the number
// of new holes. This form serves frames narrower or shorter than 2
// samples, where taps collapse onto one sample.
template <int NC>
int
warpRowPlain(const WarpSetup &s, int y)
{
    const FM_CarriedBand &v = *s.vec;
    const FM_OutputBand &out = *s.out;
    const size_t row = size_t(y) * out.w;
    const float ymBase = float(y + s.m->dy + s.offMY);
    const float ypBase = float(y + s.p->dy + s.offPY);
    const float ab = s.A + s.B;
    int holes = 0;
    for (int x = 0; x < out.w; ++x)
    {
        const size_t o = row + x;
        const uint8_t l = out.bytes[o] & FM_LAYER_BITS;
        const float XM = float(x + s.m->dx) + s.offMX - float(v.vhm0[o]) * s.gm / s.vscale;
        const float YM = ymBase - float(v.vvm0[o]) * s.gm / s.vscale;
        const float XP = float(x + s.p->dx) + s.offPX + float(v.vhp0[o]) * s.gp / s.vscale;
        const float YP = ypBase + float(v.vvp0[o]) * s.gp / s.vscale;
        float sums[NC] = {};
        const float wa = gatherTaps<NC>(*s.m, s.A, XM, YM, l, sums);
        float em[NC];
        std::copy(sums, sums + NC, em);
        const float wb = gatherTaps<NC>(*s.p, s.B, XP, YP, l, sums);
        const float wn = (wa + wb) / ab;
        mixFarFetches<NC>(em, wa, wb, wn, sums);
        holes += storeBlend<NC>(out, o, wn, sums);
    }
    return holes;
}

// Two neighbouring 16-bit samples (or bytes) starting at p as one word,
// the one at p in the low half.
inline uint32_t
loadPair16(const int16_t *p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline uint32_t
loadPair8(const uint8_t *p)
{
    uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// gatherPrepared for the four pixels x..x+3 at once: each lane adds the
// same products in the same order as the one-pixel form. ls holds the four
// pixels' layers.
template <int NC>
inline __attribute__((always_inline)) __m128
gatherPrepared4(const FM_PixelBand &b, const RowTaps &t, int x, __m128i ls, __m128 (&sums)[NC])
{
    size_t i0[4], i2[4];
    for (int k = 0; k < 4; ++k)
    {
        i0[k] = size_t(t.by[x + k]) * b.w + size_t(t.bx[x + k]);
        i2[k] = i0[k] + b.w;
    }
    // Bytes of taps 0 and 1 in the low half of each lane, of taps 2 and 3
    // in the high half.
    const __m128i bv = _mm_setr_epi32(
        int(loadPair8(b.bytes + i0[0]) | (loadPair8(b.bytes + i2[0]) << 16)),
        int(loadPair8(b.bytes + i0[1]) | (loadPair8(b.bytes + i2[1]) << 16)),
        int(loadPair8(b.bytes + i0[2]) | (loadPair8(b.bytes + i2[2]) << 16)),
        int(loadPair8(b.bytes + i0[3]) | (loadPair8(b.bytes + i2[3]) << 16)));
    const __m128i low = _mm_set1_epi32(0xff);
    const __m128 m0 = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(bv, low), ls));
    const __m128 m1 = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_srli_epi32(bv, 8), low), ls));
    const __m128 m2 = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_srli_epi32(bv, 16), low), ls));
    const __m128 m3 = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_srli_epi32(bv, 24), ls));
    const __m128 w0 = _mm_and_ps(m0, _mm_loadu_ps(t.w0 + x));
    const __m128 w1 = _mm_and_ps(m1, _mm_loadu_ps(t.w1 + x));
    const __m128 w2 = _mm_and_ps(m2, _mm_loadu_ps(t.w2 + x));
    const __m128 w3 = _mm_and_ps(m3, _mm_loadu_ps(t.w3 + x));
#pragma GCC unroll 3
    for (int c = 0; c < NC; ++c)
    {
        const int16_t *plane = b.planes[c];
        const __m128i top = _mm_setr_epi32(int(loadPair16(plane + i0[0])), int(loadPair16(plane + i0[1])),
                                           int(loadPair16(plane + i0[2])), int(loadPair16(plane + i0[3])));
        const __m128i bottom =
            _mm_setr_epi32(int(loadPair16(plane + i2[0])), int(loadPair16(plane + i2[1])),
                           int(loadPair16(plane + i2[2])), int(loadPair16(plane + i2[3])));
        const __m128 s0 = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_slli_epi32(top, 16), 16));
        const __m128 s1 = _mm_cvtepi32_ps(_mm_srai_epi32(top, 16));
        const __m128 s2 = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_slli_epi32(bottom, 16), 16));
        const __m128 s3 = _mm_cvtepi32_ps(_mm_srai_epi32(bottom, 16));
        __m128 v = sums[c];
        v = _mm_add_ps(v, _mm_mul_ps(w0, s0));
        v = _mm_add_ps(v, _mm_mul_ps(w1, s1));
        v = _mm_add_ps(v, _mm_mul_ps(w2, s2));
        v = _mm_add_ps(v, _mm_mul_ps(w3, s3));
        sums[c] = v;
    }
    return _mm_add_ps(_mm_add_ps(_mm_add_ps(w0, w1), w2), w3);
}

// mixFarFetches over four pixels at once: the lanes with a channel whose
// fetches may differ by more than theLightBlendCodes (|em wb - ep wa|
// beyond a little less than theLightBlendCodes wa wb, both weights above
// 0) go through the one-pixel form, which decides.
template <int NC>
inline void
mixFarFetches4(const __m128 (&em)[NC], __m128 wa, __m128 wb, __m128 wn, __m128 (&sums)[NC])
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 both = _mm_and_ps(_mm_cmpgt_ps(wa, zero), _mm_cmpgt_ps(wb, zero));
    const __m128 bound = _mm_mul_ps(_mm_set1_ps(0.99f * theLightBlendCodes), _mm_mul_ps(wa, wb));
    const __m128 sign = _mm_set1_ps(-0.0f);
    __m128 far = zero;
    for (int c = 0; c < NC; ++c)
    {
        const __m128 ep = _mm_sub_ps(sums[c], em[c]);
        const __m128 apart =
            _mm_andnot_ps(sign, _mm_sub_ps(_mm_mul_ps(em[c], wb), _mm_mul_ps(ep, wa)));
        far = _mm_or_ps(far, _mm_cmpgt_ps(apart, bound));
    }
    if (_mm_movemask_ps(_mm_and_ps(far, both)) == 0)
        return;
    alignas(16) float fem[NC][4], fsums[NC][4], fwa[4], fwb[4], fwn[4];
    for (int c = 0; c < NC; ++c)
    {
        _mm_store_ps(fem[c], em[c]);
        _mm_store_ps(fsums[c], sums[c]);
    }
    _mm_store_ps(fwa, wa);
    _mm_store_ps(fwb, wb);
    _mm_store_ps(fwn, wn);
    for (int k = 0; k < 4; ++k)
    {
        float e[NC], v[NC];
        for (int c = 0; c < NC; ++c)
        {
            e[c] = fem[c][k];
            v[c] = fsums[c][k];
        }
        mixFarFetches<NC>(e, fwa[k], fwb[k], fwn[k], v);
        for (int c = 0; c < NC; ++c)
            fsums[c][k] = v[c];
    }
    for (int c = 0; c < NC; ++c)
        sums[c] = _mm_load_ps(fsums[c]);
}

// storeBlend over four pixels at once; lanes whose weight is too small
// become holes as in storeBlend. Returns the new holes.
template <int NC>
inline int
storeBlend4(const FM_OutputBand &out, size_t o, __m128 wn, const __m128 (&sums)[NC])
{
    const __m128 pass = _mm_cmpgt_ps(wn, _mm_set1_ps(0.1f));
    const int passBits = _mm_movemask_ps(pass);
    if (passBits != 0)
    {
        const __m128 cap = _mm_set1_ps(float(FM_SAMPLE_CAP));
        const __m128i capI = _mm_set1_epi32(FM_SAMPLE_CAP);
        const __m128i keep = _mm_packs_epi32(_mm_castps_si128(pass), _mm_castps_si128(pass));
#pragma GCC unroll 3
        for (int c = 0; c < NC; ++c)
        {
            const __m128 value = _mm_div_ps(sums[c], wn);
            const __m128i over = _mm_castps_si128(_mm_cmpgt_ps(value, cap));
            const __m128i near = _mm_cvttps_epi32(_mm_add_ps(value, _mm_set1_ps(0.5f)));
            const __m128i add =
                _mm_or_si128(_mm_and_si128(over, capI), _mm_andnot_si128(over, near));
            // The low 16 bits of each sum, as int16_t(old + add) keeps them.
            const __m128i add16 =
                _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(add, 16), 16), _mm_setzero_si128());
            int16_t *dst = out.planes[c] + o;
            const __m128i old = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(dst));
            const __m128i sum = _mm_add_epi16(old, add16);
            const __m128i res = _mm_or_si128(_mm_and_si128(keep, sum), _mm_andnot_si128(keep, old));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(dst), res);
        }
    }
    int holes = 0;
    if (passBits != 15)
        for (int k = 0; k < 4; ++k)
            if (!(passBits & (1 << k)) && !(out.bytes[o + k] & FM_PIXEL_HOLE))
            {
                out.bytes[o + k] |= FM_PIXEL_HOLE;
                ++holes;
            }
    return holes;
}

// True when the 3 by 3 samples around (xm, ym) of the earlier frame and
// (xp, yp) of the later one are the same (within theStillCodes over all of
// them and every channel) and hold detail (they stray from the centre by
// more than theStillCodes a sample and channel on average): still detail, a
// still title whose strokes a vector carried from a moving shape nearby
// would fetch away, though the frames may agree along it too where it
// lands on plain ground in both.
template <int NC>
bool
stillDetail(const WarpSetup &s, int xm, int ym, int xp, int yp)
{
    const FM_PixelBand &m = *s.m, &p = *s.p;
    float apart = 0.0f, detail = 0.0f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const size_t im = size_t(std::clamp(ym + dy, 0, m.h - 1)) * m.w +
                              size_t(std::clamp(xm + dx, 0, m.w - 1));
            const size_t ip = size_t(std::clamp(yp + dy, 0, p.h - 1)) * p.w +
                              size_t(std::clamp(xp + dx, 0, p.w - 1));
            const size_t cm = size_t(ym) * m.w + size_t(xm);
            for (int c = 0; c < NC; ++c)
            {
                apart += std::fabs(float(m.planes[c][im]) - float(p.planes[c][ip]));
                detail += std::fabs(float(m.planes[c][im]) - float(m.planes[c][cm]));
            }
        }
    return apart <= theStillCodes * NC && detail > 9.0f * theStillCodes * NC;
}

// Pixels that the two frames show alike where they stand (within
// theStillCodes a channel), at least as alike as along their carried
// vectors, and apart along the vectors by more than that, are still: they
// are blended from the frames in place, provided one of the two fetches
// is what its frame shows in place (within theStillCodes a channel), as
// where vectors spread from a moving shape reach over a still edge, one
// fetch on the pixel's side of it. Where neither is, both frames show
// something else than the still ground along the vectors: a shape passes
// over the pixel between the frames (a band wider than its motion whose
// shading the vectors fit less well), and the vectors are kept. Where the
// frames agree along the vectors as well, the vectors are kept (a thin
// shape that moves further than its own width leaves background in place
// on both frames at the time between, and would otherwise be cut out by
// it) unless the 3 by 3 samples in place are the same in both frames and
// hold detail (stillDetail): plain ground in place is no proof of
// stillness, detail that stays put is. Vectors measured over a node grid
// spread motion into still surroundings (still edges next to moving
// shapes, a still title box whose text changes), which would otherwise be
// fetched off their place and softened by the bilinear taps. Pixels that a
// frame sees partly through taps of another layer keep their vectors.
//
// This form works on one row's prepared taps: the taps of a still pixel
// become those a zero vector gives. Needs WarpSetup::whole.
template <int NC>
void
keepStillRow(const WarpSetup &s, int y, const RowTaps &tm, const RowTaps &tp)
{
    const FM_CarriedBand &v = *s.vec;
    const FM_OutputBand &out = *s.out;
    const size_t row = size_t(y) * out.w;
    const int ym = y + s.m->dy + s.offMY, yp = y + s.p->dy + s.offPY;
    for (int x = 0; x < out.w; ++x)
    {
        const size_t o = row + x;
        if ((v.vhm0[o] | v.vvm0[o] | v.vhp0[o] | v.vvp0[o]) == 0)
            continue;
        const uint8_t l = out.bytes[o] & FM_LAYER_BITS;
        const size_t im = size_t(ym) * s.m->w + size_t(x + s.m->dx);
        const size_t ip = size_t(yp) * s.p->w + size_t(x + s.p->dx);
        if (s.m->bytes[im] != l || s.p->bytes[ip] != l)
            continue;
        float still = 0.0f;
        for (int c = 0; c < NC; ++c)
            still += std::fabs(float(s.m->planes[c][im]) - float(s.p->planes[c][ip]));
        if (still > theStillCodes * NC)
            continue;
        float em[NC] = {}, ep[NC] = {};
        const float wa = gatherPrepared<NC>(*s.m, tm, x, l, em);
        const float wb = gatherPrepared<NC>(*s.p, tp, x, l, ep);
        if (wa < 0.999f * s.A || wb < 0.999f * s.B)
            continue;
        float moving = 0.0f, away = 0.0f, awayP = 0.0f;
        for (int c = 0; c < NC; ++c)
        {
            moving += std::fabs(em[c] / wa - ep[c] / wb);
            away += std::fabs(em[c] / wa - float(s.m->planes[c][im]));
            awayP += std::fabs(ep[c] / wb - float(s.p->planes[c][ip]));
        }
        // Still detail is looked for only where the vectors fetch something
        // else than what stands in place.
        if ((still <= moving && moving > theStillCodes * NC &&
             std::min(away, awayP) <= theStillCodes * NC) ||
            (away > theStillCodes * NC && stillDetail<NC>(s, x + s.m->dx, ym, x + s.p->dx, yp)))
        {
            prepareTap(*s.m, s.A, float(x + s.m->dx) + s.offMX, float(ym), tm, x);
            prepareTap(*s.p, s.B, float(x + s.p->dx) + s.offPX, float(yp), tp, x);
        }
    }
}

// The same row with the tap positions and weights of the whole row made
// first, then gathers and blends four pixels at a time.
template <int NC>
int
warpRowPrepared(const WarpSetup &s, int y, const RowTaps &tm, const RowTaps &tp,
                const std::vector<float> *table, int across, std::vector<int32_t> &grain)
{
    const FM_CarriedBand &v = *s.vec;
    const FM_OutputBand &out = *s.out;
    const size_t row = size_t(y) * out.w;
    prepareRowTaps<false>(*s.m, s.A, s.offMX, float(y + s.m->dy + s.offMY), s.gm, s.vscale,
                          v.vhm0 + row, v.vvm0 + row, out.w, tm);
    prepareRowTaps<true>(*s.p, s.B, s.offPX, float(y + s.p->dy + s.offPY), s.gp, s.vscale,
                         v.vhp0 + row, v.vvp0 + row, out.w, tp);
    if (table)
    {
        refineRow<NC>(s, y, tm, tp, *table, across);
        sweepRow<NC>(s, y, tm, tp);
    }
    if (s.whole)
        keepStillRow<NC>(s, y, tm, tp);
    const float ab = s.A + s.B;
    const __m128 ab4 = _mm_set1_ps(ab);
    const __m128i layerBits = _mm_set1_epi32(FM_LAYER_BITS);
    int holes = 0;
    int x = 0;
    for (; x + 4 <= out.w; x += 4)
    {
        uint32_t lb;
        std::memcpy(&lb, out.bytes + row + x, sizeof lb);
        const __m128i zero = _mm_setzero_si128();
        const __m128i ls = _mm_and_si128(
            _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(lb)), zero), zero), layerBits);
        __m128 sums[NC];
        for (int c = 0; c < NC; ++c)
            sums[c] = _mm_setzero_ps();
        const __m128 wa = gatherPrepared4<NC>(*s.m, tm, x, ls, sums);
        __m128 em[NC];
        for (int c = 0; c < NC; ++c)
            em[c] = sums[c];
        const __m128 wb = gatherPrepared4<NC>(*s.p, tp, x, ls, sums);
        const __m128 wn = _mm_div_ps(_mm_add_ps(wa, wb), ab4);
        mixFarFetches4<NC>(em, wa, wb, wn, sums);
        holes += storeBlend4<NC>(out, row + x, wn, sums);
    }
    for (; x < out.w; ++x)
    {
        const size_t o = row + x;
        const uint8_t l = out.bytes[o] & FM_LAYER_BITS;
        float sums[NC] = {};
        const float wa = gatherPrepared<NC>(*s.m, tm, x, l, sums);
        float em[NC];
        std::copy(sums, sums + NC, em);
        const float wb = gatherPrepared<NC>(*s.p, tp, x, l, sums);
        const float wn = (wa + wb) / ab;
        mixFarFetches<NC>(em, wa, wb, wn, sums);
        holes += storeBlend<NC>(out, o, wn, sums);
    }
    if (table && s.offMX == 0.0f && s.offPX == 0.0f)
        averageGrainRow<NC>(s, y, grain);
    return holes;
}

// Marks both sides of every boundary between layer L and another layer
// (not 0) within the disc of radius r.
void
markBoundaryZones(const FM_PixelBand &b, int L, int r)
{
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x)
        {
            const size_t o = size_t(y) * b.w + x;
            const int layer = b.bytes[o] & FM_LAYER_BITS;
            if (layer == 0 || layer == L)
                continue;
            for (int dy = -r; dy <= r; ++dy)
            {
                const int yy = y + dy;
                if (yy < 0 || yy >= b.h)
                    continue;
                const int h = int(std::sqrt(float(r * r - dy * dy)));
                for (int dx = -h; dx <= h; ++dx)
                {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= b.w)
                        continue;
                    const size_t q = size_t(yy) * b.w + xx;
                    if ((b.bytes[q] & FM_LAYER_BITS) == L)
                    {
                        b.bytes[q] |= FM_PIXEL_HOLE;
                        b.bytes[o] |= FM_PIXEL_HOLE;
                    }
                }
            }
        }
}

// Sweeps of the pixel-hole fill over the listed holes, last to first: a hole
// takes the truncated mean of the non-hole pixels of its 3 by 3 box (of its
// own layer when sameLayer is set). Holes filled in a sweep are cleared
// only after it, so they serve as neighbours from the next sweep on.
// Returns the holes left.
template <int NC, bool sameLayer>
int
sweepPixelHoles(const FM_OutputBand &out, int32_t *list, uint8_t *filled, int count)
{
    while (count > 0)
    {
        bool any = false;
        for (int e = count - 1; e >= 0; --e)
        {
            const int o = list[e];
            const int x = o % out.w, y = o / out.w;
            const int layer = out.bytes[o] & FM_LAYER_BITS;
            const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, out.w - 1);
            const int y0 = std::max(y - 1, 0), y1 = std::min(y + 1, out.h - 1);
            float sums[NC] = {};
            int n = 0;
            for (int yy = y0; yy <= y1; ++yy)
                for (int xx = x0; xx <= x1; ++xx)
                {
                    const size_t q = size_t(yy) * out.w + xx;
                    const uint8_t b = out.bytes[q];
                    if (b & FM_PIXEL_HOLE)
                        continue;
                    if (sameLayer && (b & ~(FM_HAS_LATER | FM_HAS_EARLIER)) != layer)
                        continue;
                    for (int c = 0; c < NC; ++c)
                        sums[c] += float(out.planes[c][q]);
                    ++n;
                }
            filled[e] = n != 0;
            if (n)
            {
                for (int c = 0; c < NC; ++c)
                    out.planes[c][o] = int16_t(int(sums[c] / float(n)));
                any = true;
            }
        }
        if (!any)
            break;
        int kept = 0;
        for (int e = 0; e < count; ++e)
        {
            if (filled[e])
                out.bytes[list[e]] &= uint8_t(~FM_PIXEL_HOLE);
            else
                list[kept++] = list[e];
        }
        count = kept;
    }
    return count;
}

// keepStillRow for the bands it cannot serve (frames of less than 2 by 2
// samples, or not every pixel in place inside both frames): the vectors of
// still pixels are cleared before the rows are warped.
template <int NC>
void
keepStillPixels(const WarpSetup &s)
{
    const FM_CarriedBand &v = *s.vec;
    const FM_OutputBand &out = *s.out;
    const bool whole = s.whole;
    for (int y = 0; y < out.h; ++y)
    {
        const size_t row = size_t(y) * out.w;
        const float ymBase = float(y + s.m->dy + s.offMY);
        const float ypBase = float(y + s.p->dy + s.offPY);
        for (int x = 0; x < out.w; ++x)
        {
            const size_t o = row + x;
            if ((v.vhm0[o] | v.vvm0[o] | v.vhp0[o] | v.vvp0[o]) == 0)
                continue;
            const uint8_t l = out.bytes[o] & FM_LAYER_BITS;
            const float xm = float(x + s.m->dx) + s.offMX;
            const float xp = float(x + s.p->dx) + s.offPX;
            float still = 0.0f;
            // What each frame shows in place.
            float inM[NC], inP[NC];
            if (whole)
            {
                // Both frames' own pixels, read as they are.
                const size_t im = size_t(y + s.m->dy + s.offMY) * s.m->w + size_t(x + s.m->dx);
                const size_t ip = size_t(y + s.p->dy + s.offPY) * s.p->w + size_t(x + s.p->dx);
                if (s.m->bytes[im] != l || s.p->bytes[ip] != l)
                    continue;
                for (int c = 0; c < NC; ++c)
                {
                    inM[c] = float(s.m->planes[c][im]);
                    inP[c] = float(s.p->planes[c][ip]);
                }
            }
            else
            {
                float sm[NC] = {}, sp[NC] = {};
                const float ws = gatherTaps<NC>(*s.m, 1.0f, xm, ymBase, l, sm);
                const float wt = gatherTaps<NC>(*s.p, 1.0f, xp, ypBase, l, sp);
                if (ws < 0.999f || wt < 0.999f)
                    continue;
                for (int c = 0; c < NC; ++c)
                {
                    inM[c] = sm[c] / ws;
                    inP[c] = sp[c] / wt;
                }
            }
            for (int c = 0; c < NC; ++c)
                still += std::fabs(inM[c] - inP[c]);
            if (still > theStillCodes * NC)
                continue;
            float em[NC] = {}, ep[NC] = {};
            const float wa = gatherTaps<NC>(*s.m, 1.0f, xm - float(v.vhm0[o]) * s.gm / s.vscale,
                                            ymBase - float(v.vvm0[o]) * s.gm / s.vscale, l, em);
            const float wb = gatherTaps<NC>(*s.p, 1.0f, xp + float(v.vhp0[o]) * s.gp / s.vscale,
                                            ypBase + float(v.vvp0[o]) * s.gp / s.vscale, l, ep);
            if (wa < 0.999f || wb < 0.999f)
                continue;
            float moving = 0.0f, awayM = 0.0f, awayP = 0.0f;
            for (int c = 0; c < NC; ++c)
            {
                moving += std::fabs(em[c] / wa - ep[c] / wb);
                awayM += std::fabs(em[c] / wa - inM[c]);
                awayP += std::fabs(ep[c] / wb - inP[c]);
            }
            // Still detail is looked for only in frames read as they are.
            const float away = whole ? awayM : 0.0f;
            if ((still <= moving && moving > theStillCodes * NC &&
                 std::min(awayM, awayP) <= theStillCodes * NC) ||
                (away > theStillCodes * NC &&
                 stillDetail<NC>(s, x + s.m->dx, y + s.m->dy + s.offMY, x + s.p->dx,
                                 y + s.p->dy + s.offPY)))
                v.vhm0[o] = v.vvm0[o] = v.vhp0[o] = v.vvp0[o] = 0;
        }
    }
}

template <int NC>
int
warpBand(const WarpSetup &s, FM_WarpWork &work)
{
    const FM_OutputBand &out = *s.out;
    int holes = 0;
    const bool prepared = s.m->w >= 2 && s.m->h >= 2 && s.p->w >= 2 && s.p->h >= 2;
    if (!prepared || !s.whole)
        keepStillPixels<NC>(s);
    if (prepared)
    {
        const size_t w = size_t(out.w);
        if (work.tapBase.size() < 4 * w)
        {
            work.tapBase.resize(4 * w);
            work.tapWeight.resize(8 * w);
        }
        int32_t *ib = work.tapBase.data();
        float *fw = work.tapWeight.data();
        const RowTaps tm = {ib, ib + w, fw, fw + w, fw + 2 * w, fw + 3 * w};
        const RowTaps tp = {ib + 2 * w, ib + 3 * w, fw + 4 * w, fw + 5 * w, fw + 6 * w, fw + 7 * w};
        int across = 0;
        if (s.refine)
            chooseBlockMotions<NC>(s, work.blockMotion, across);
        for (int y = 0; y < out.h; ++y)
            holes += warpRowPrepared<NC>(s, y, tm, tp, s.refine ? &work.blockMotion : nullptr,
                                         across, work.grain);
    }
    else
    {
        for (int y = 0; y < out.h; ++y)
        {
            holes += warpRowPlain<NC>(s, y);
            if (s.refine && s.offMX == 0.0f && s.offPX == 0.0f)
                averageGrainRow<NC>(s, y, work.grain);
        }
    }
    if (holes == 0)
        return 0;

    const int pixels = out.w * out.h;
    work.holes.reserve(size_t(pixels));
    work.bytes.reserve(size_t(pixels));
    int count = 0;
    for (int o = 0; o < pixels; ++o)
        if (out.bytes[o] & FM_PIXEL_HOLE)
            work.holes[size_t(count++)] = o;
    count = sweepPixelHoles<NC, true>(out, work.holes.data(), work.bytes.data(), count);
    if (count)
        count = sweepPixelHoles<NC, false>(out, work.holes.data(), work.bytes.data(), count);
    if (count)
    {
        OSprintf(" fHoles = %d;", count);
        return 1;
    }
    return 0;
}

typedef int (*WarpBandFn)(const WarpSetup &, FM_WarpWork &);
const WarpBandFn theWarpBands[FM_MAX_CHANNELS] = {warpBand<1>, warpBand<2>, warpBand<3>};
} // namespace

int
warpAndBlend(const FM_BlendTimes &times, const FM_CarriedBand &vectors, float vscale,
             const FM_PixelBand &m, const FM_PixelBand &p, const FM_OutputBand &out, int channels,
             int rho, int nfl, const int *borders, FM_WarpWork &work, bool refine)
{
    channels = std::clamp(channels, 1, FM_MAX_CHANNELS);
    const size_t pixels = size_t(std::max(out.w, 0)) * size_t(std::max(out.h, 0));
    for (int c = 0; c < channels; ++c)
        std::memset(out.planes[c], 0, pixels * sizeof(int16_t));
    if (pixels == 0 || m.w <= 0 || m.h <= 0 || p.w <= 0 || p.h <= 0)
        return 0;

    for (int L = nfl; L >= 2; --L)
    {
        const int border = borders ? borders[L] : 1;
        const int r = int(std::ceil(float(border) * 0.5f));
        markBoundaryZones(m, L, r);
        markBoundaryZones(p, L, r);
    }

    const float wm = std::fabs(times.dtm - times.dtc);
    const float wp = std::fabs(times.dtp + times.dtc);
    const float S = wm + wp;
    WarpSetup s;
    s.vec = &vectors;
    s.m = &m;
    s.p = &p;
    s.out = &out;
    s.vscale = vscale;
    s.A = S > 0.0f ? wp / S : 0.5f;
    s.B = S > 0.0f ? wm / S : 0.5f;
    s.gm = times.dtm - times.dtc;
    s.gp = times.dtp + times.dtc;
    s.offMX = float(rho) * times.dhm;
    s.offPX = float(rho) * times.dhp;
    s.offMY = int(float(rho) * times.dvm);
    s.offPY = int(float(rho) * times.dvp);
    s.whole = s.offMX == 0.0f && s.offPX == 0.0f && s.A > 0.0f && s.B > 0.0f && m.dx >= 0 &&
              p.dx >= 0 && out.w + m.dx <= m.w && out.w + p.dx <= p.w &&
              m.dy + s.offMY >= 0 && p.dy + s.offPY >= 0 && out.h + m.dy + s.offMY <= m.h &&
              out.h + p.dy + s.offPY <= p.h;
    s.refine = refine;
    return theWarpBands[channels - 1](s, work);
}
