// The whole-motion refinement of the warp: pixels whose two fetches along
// the carried vectors disagree try whole motions near the vectors (or the
// frames in place), chosen block by block by how well both frames match
// under them; and the ground that a plain edge sweeps over along a row,
// which no motion matches, taken from one frame or the other.

#include "FM_WarpPrivate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <emmintrin.h>

namespace FM_WarpParts
{
namespace
{
// The four taps of a frame band at (X, Y), clamped into the band: the
// indices of the top-left, top-right, bottom-left and bottom-right samples
// and the fractions across and down.
struct Quad
{
    size_t i00, i01, i10, i11;
    float fx, fy;
};

inline Quad
quadAt(const FM_PixelBand &b, float X, float Y)
{
    int bx, by;
    Quad q;
    splitCoordinate(X, b.w, bx, q.fx);
    splitCoordinate(Y, b.h, by, q.fy);
    q.i00 = size_t(by) * b.w + size_t(bx);
    q.i01 = b.w > 1 ? q.i00 + 1 : q.i00;
    q.i10 = b.h > 1 ? q.i00 + b.w : q.i00;
    q.i11 = q.i10 + (q.i01 - q.i00);
    return q;
}

// The bilinear sample of channel plane c of a frame band at the taps q.
inline float
sampleAt(const FM_PixelBand &b, int c, const Quad &q)
{
    const int16_t *p = b.planes[c];
    const float top = float(p[q.i00]) + q.fx * float(p[q.i01] - p[q.i00]);
    const float bottom = float(p[q.i10]) + q.fx * float(p[q.i11] - p[q.i10]);
    return top + q.fy * (bottom - top);
}

// True when the four taps of frame band b at (X, Y) are all of layer l.
inline bool
tapsOfLayer(const FM_PixelBand &b, float X, float Y, uint8_t l)
{
    const Quad q = quadAt(b, X, Y);
    const uint8_t *p = b.bytes;
    return p[q.i00] == l && p[q.i01] == l && p[q.i10] == l && p[q.i11] == l;
}

// The fetches of output pixel (x, y) along its carried vectors, as the
// warp computes them.
inline FetchPair
carriedFetch(const WarpSetup &s, int x, int y)
{
    const FM_CarriedBand &v = *s.vec;
    const size_t o = size_t(y) * s.out->w + x;
    return {float(x + s.m->dx) + s.offMX - float(v.vhm0[o]) * s.gm / s.vscale,
            float(y + s.m->dy + s.offMY) - float(v.vvm0[o]) * s.gm / s.vscale,
            float(x + s.p->dx) + s.offPX + float(v.vhp0[o]) * s.gp / s.vscale,
            float(y + s.p->dy + s.offPY) + float(v.vvp0[o]) * s.gp / s.vscale};
}

// How far apart the two fetches of a pixel are: the sum over every channel
// of the absolute differences. Each frame's taps serve all its channels.
template <int NC>
inline float
fetchMismatch(const WarpSetup &s, const FetchPair &f)
{
    const Quad qm = quadAt(*s.m, f.XM, f.YM), qp = quadAt(*s.p, f.XP, f.YP);
    float e = 0.0f;
    for (int c = 0; c < NC; ++c)
        e += std::fabs(sampleAt(*s.m, c, qm) - sampleAt(*s.p, c, qp));
    return e;
}

// Four samples of a row of int16 codes from p on, as floats.
inline __m128
codes4(const int16_t *p)
{
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
    return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16));
}

// A frame band's row of taps at Y, clamped into the band as quadAt's are:
// the index of the row's first tap, the step down to the row below and the
// fraction down.
struct RowOfTaps
{
    size_t base, down;
    float fy;
};

inline RowOfTaps
rowOfTapsAt(const FM_PixelBand &b, float Y)
{
    int by;
    RowOfTaps r;
    splitCoordinate(Y, b.h, by, r.fy);
    r.base = size_t(by) * b.w;
    r.down = b.h > 1 ? b.w : 0;
    return r;
}

// The bilinear samples of every channel of frame band b at the four
// fetches X0 + i .. X0 + i + 3 along the row r, each formed as sampleAt
// forms it.
template <int NC>
inline void
samples4(const FM_PixelBand &b, const RowOfTaps &r, float X0, int i, __m128 (&v)[NC])
{
    alignas(16) float fx[4];
    size_t i00[4], i01[4], i10[4], i11[4];
    for (int k = 0; k < 4; ++k)
    {
        int bx;
        splitCoordinate(X0 + float(i + k), b.w, bx, fx[k]);
        i00[k] = r.base + size_t(bx);
        i01[k] = b.w > 1 ? i00[k] + 1 : i00[k];
        i10[k] = i00[k] + r.down;
        i11[k] = i10[k] + (i01[k] - i00[k]);
    }
    const __m128 vfx = _mm_load_ps(fx), vfy = _mm_set1_ps(r.fy);
    // Where no fetch of the four is clamped across, each tap's four samples
    // lie side by side.
    const bool together = i00[1] == i00[0] + 1 && i00[2] == i00[0] + 2 && i00[3] == i00[0] + 3;
    for (int c = 0; c < NC; ++c)
    {
        const int16_t *pl = b.planes[c];
        auto taps = [pl, together](const size_t (&at)[4]) {
            if (together)
                return codes4(pl + at[0]);
            return _mm_setr_ps(float(pl[at[0]]), float(pl[at[1]]), float(pl[at[2]]),
                               float(pl[at[3]]));
        };
        const __m128 t00 = taps(i00), t01 = taps(i01), t10 = taps(i10), t11 = taps(i11);
        // The codes' differences are whole numbers, exact in floats as
        // they are in ints.
        const __m128 top = _mm_add_ps(t00, _mm_mul_ps(vfx, _mm_sub_ps(t01, t00)));
        const __m128 bottom = _mm_add_ps(t10, _mm_mul_ps(vfx, _mm_sub_ps(t11, t10)));
        v[c] = _mm_add_ps(top, _mm_mul_ps(vfy, _mm_sub_ps(bottom, top)));
    }
}

// The bilinear samples of four neighbouring pixels between rows r0 and r1,
// summed in the order of the single pixel's: ((w00 a + w01 b) + w10 c) +
// w11 d.
inline __m128
bilinear4(const int16_t *r0, const int16_t *r1, __m128 w00, __m128 w01, __m128 w10, __m128 w11)
{
    __m128 s = _mm_add_ps(_mm_mul_ps(w00, codes4(r0)), _mm_mul_ps(w01, codes4(r0 + 1)));
    s = _mm_add_ps(s, _mm_mul_ps(w10, codes4(r1)));
    return _mm_add_ps(s, _mm_mul_ps(w11, codes4(r1 + 1)));
}

} // namespace

// Every pixel of the rectangle has the same fractional fetch positions:
// where its fetches lie inside both frames the bilinear weights are made
// once.
template <int NC>
float
rectMismatch(const WarpSetup &s, const FetchPair &f, int w, int h, float bound)
{
    const FM_PixelBand &m = *s.m, &p = *s.p;
    const bool inside = f.XM >= 0.0f && f.YM >= 0.0f && f.XP >= 0.0f && f.YP >= 0.0f &&
                        f.XM + float(w - 1) < float(m.w - 1) &&
                        f.YM + float(h - 1) < float(m.h - 1) &&
                        f.XP + float(w - 1) < float(p.w - 1) &&
                        f.YP + float(h - 1) < float(p.h - 1);
    float e = 0.0f;
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    if (!inside)
    {
        // Four pixels' fetches at a time, each pixel's channels summed as
        // fetchMismatch sums them, the pixels added in their order.
        for (int j = 0; j < h && e < bound; ++j)
        {
            const RowOfTaps rm = rowOfTapsAt(m, f.YM + float(j));
            const RowOfTaps rp = rowOfTapsAt(p, f.YP + float(j));
            int i = 0;
            for (; i + 4 <= w; i += 4)
            {
                __m128 vm[NC], vp[NC];
                samples4<NC>(m, rm, f.XM, i, vm);
                samples4<NC>(p, rp, f.XP, i, vp);
                __m128 sum = _mm_setzero_ps();
                for (int c = 0; c < NC; ++c)
                    sum = _mm_add_ps(sum, _mm_and_ps(_mm_sub_ps(vm[c], vp[c]), magnitude));
                alignas(16) float d[4];
                _mm_store_ps(d, sum);
                e += d[0];
                e += d[1];
                e += d[2];
                e += d[3];
            }
            for (; i < w; ++i)
                e += fetchMismatch<NC>(s, {f.XM + float(i), f.YM + float(j), f.XP + float(i),
                                           f.YP + float(j)});
        }
        return e;
    }
    const int bxm = int(f.XM), bym = int(f.YM), bxp = int(f.XP), byp = int(f.YP);
    const float fxm = f.XM - float(bxm), fym = f.YM - float(bym);
    const float fxp = f.XP - float(bxp), fyp = f.YP - float(byp);
    const float m00 = (1.0f - fxm) * (1.0f - fym), m01 = fxm * (1.0f - fym);
    const float m10 = (1.0f - fxm) * fym, m11 = fxm * fym;
    const float p00 = (1.0f - fxp) * (1.0f - fyp), p01 = fxp * (1.0f - fyp);
    const float p10 = (1.0f - fxp) * fyp, p11 = fxp * fyp;
    if (fxm == 0.0f && fym == 0.0f && fxp == 0.0f && fyp == 0.0f)
    {
        // Whole samples of both frames: each fetch is the sample itself.
        for (int j = 0; j < h && e < bound; ++j)
            for (int c = 0; c < NC; ++c)
            {
                const int16_t *a0 = m.planes[c] + size_t(bym + j) * m.w + bxm;
                const int16_t *b0 = p.planes[c] + size_t(byp + j) * p.w + bxp;
                int sum = 0;
                for (int i = 0; i < w; ++i)
                    sum += std::abs(int(a0[i]) - int(b0[i]));
                e += float(sum);
            }
        return e;
    }
    const __m128 vm00 = _mm_set1_ps(m00), vm01 = _mm_set1_ps(m01), vm10 = _mm_set1_ps(m10),
                 vm11 = _mm_set1_ps(m11);
    const __m128 vp00 = _mm_set1_ps(p00), vp01 = _mm_set1_ps(p01), vp10 = _mm_set1_ps(p10),
                 vp11 = _mm_set1_ps(p11);
    for (int j = 0; j < h && e < bound; ++j)
        for (int c = 0; c < NC; ++c)
        {
            const int16_t *a0 = m.planes[c] + size_t(bym + j) * m.w + bxm, *a1 = a0 + m.w;
            const int16_t *b0 = p.planes[c] + size_t(byp + j) * p.w + bxp, *b1 = b0 + p.w;
            int i = 0;
            // Four pixels' differences at a time, each formed as the single
            // pixel's is, then added in the pixels' order.
            for (; i + 4 <= w; i += 4)
            {
                const __m128 a = bilinear4(a0 + i, a1 + i, vm00, vm01, vm10, vm11);
                const __m128 b = bilinear4(b0 + i, b1 + i, vp00, vp01, vp10, vp11);
                alignas(16) float d[4];
                _mm_store_ps(d, _mm_and_ps(_mm_sub_ps(a, b), magnitude));
                e += d[0];
                e += d[1];
                e += d[2];
                e += d[3];
            }
            for (; i < w; ++i)
            {
                const float a = m00 * float(a0[i]) + m01 * float(a0[i + 1]) +
                                m10 * float(a1[i]) + m11 * float(a1[i + 1]);
                const float b = p00 * float(b0[i]) + p01 * float(b0[i + 1]) +
                                p10 * float(b1[i]) + p11 * float(b1[i + 1]);
                e += std::fabs(a - b);
            }
        }
    return e;
}

namespace
{
// Whether the fetches of the block [x0, x1) by [y0, y1) under the carried
// vectors at its pixel oc lie inside both frames.
inline bool
carriedInside(const WarpSetup &s, int x0, int y0, int x1, int y1, size_t oc)
{
    const FetchPair f = fetchFor(s, x0, y0, float(s.vec->vhm0[oc]) / s.vscale,
                                 float(s.vec->vvm0[oc]) / s.vscale);
    const float w = float(x1 - x0 - 1), h = float(y1 - y0 - 1);
    return f.XM >= 0.0f && f.YM >= 0.0f && f.XP >= 0.0f && f.YP >= 0.0f &&
           f.XM + w <= float(s.m->w - 1) && f.YM + h <= float(s.m->h - 1) &&
           f.XP + w <= float(s.p->w - 1) && f.YP + h <= float(s.p->h - 1);
}

// The same over the 3 by 3 pixels around the fetches of one pixel.
template <int NC>
float
patchMismatch(const WarpSetup &s, const FetchPair &f, float bound)
{
    return rectMismatch<NC>(s, {f.XM - 1.0f, f.YM - 1.0f, f.XP - 1.0f, f.YP - 1.0f}, 3, 3,
                            bound);
}

} // namespace

// The vectors of a node grid are smooth and fractional. Where the frames
// hold sharp edges (a shape with stepped borders that moves a whole number
// of pixels a frame, a thin band far faster than its surroundings) the
// fractional fetches soften the edges, the two frames' softened edges fall
// apart and each edge is drawn twice, and a vector pulled towards the still
// surroundings puts a thin shape in two places. The warp then tries whole
// motions near the carried vectors, block by block:
//
// - a block of theRefineBlock by theRefineBlock output pixels whose two
//   fetches along the carried vectors differ by more than a quarter of
//   theStillCodes a channel on average tries every whole motion within
//   theRefineReach pixels of the rounded vector at its centre, and keeps
//   the one under which the two frames differ least over the block and
//   every channel, if that is less than 0.6 of what they differ along the
//   carried vectors (fractional motion well measured, as of a camera over
//   a detailed picture, keeps its vectors) and at most 2 theStillCodes a
//   channel on average (a block whose content changes between the frames,
//   noise or a changing title, keeps its vectors);
// - a block that keeps none of them, whose vectors reach beyond them and
//   whose carried fetches lie inside both frames, keeps the still motion
//   when the frames in place differ less than half of what they differ
//   along the carried vectors;
// - a pixel whose two fetches still differ by more than theStillCodes a
//   channel takes the kept motion of its block or of a block next to it
//   whose 3 by 3 pixels around the fetches match best over every channel,
//   when they match better than along the carried vectors and its taps are
//   of the pixel's layer.
//
// The blocks are cut from the output band's own corner, so the choice does
// not depend on how many workers share a frame.
// (theRefineBlock, which the side anchors share, stands in FM_WarpPrivate.h.)
const int theRefineReach = 2;

template <int NC>
void
chooseBlockMotions(const WarpSetup &s, std::vector<float> &table, int &across)
{
    const FM_OutputBand &out = *s.out;
    across = (out.w + theRefineBlock - 1) / theRefineBlock;
    const int down = (out.h + theRefineBlock - 1) / theRefineBlock;
    table.assign(size_t(2 * across * down), std::nanf(""));
    std::vector<EdgeBlock> keptBlocks;
    std::vector<EdgeBlock> anchors;
    for (int by = 0; by < down; ++by)
        for (int bx = 0; bx < across; ++bx)
        {
            const int x0 = bx * theRefineBlock, y0 = by * theRefineBlock;
            const int x1 = std::min(x0 + theRefineBlock, out.w);
            const int y1 = std::min(y0 + theRefineBlock, out.h);
            const float codes = theStillCodes * NC * float((x1 - x0) * (y1 - y0));
            // Whether to search is told by every other pixel of every other
            // row.
            float sampled = 0.0f;
            for (int y = y0; y < y1; y += 2)
                for (int x = x0; x < x1; x += 2)
                    sampled += fetchMismatch<NC>(s, carriedFetch(s, x, y));
            const float share = float(((x1 - x0 + 1) / 2) * ((y1 - y0 + 1) / 2)) /
                                float((x1 - x0) * (y1 - y0));
            if (sampled <= 0.25f * share * codes)
                continue;
            float carried = 0.0f;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    carried += fetchMismatch<NC>(s, carriedFetch(s, x, y));
            const size_t oc = size_t((y0 + y1) / 2) * out.w + size_t((x0 + x1) / 2);
            const float cx = std::round(float(s.vec->vhm0[oc]) / s.vscale);
            const float cy = std::round(float(s.vec->vvm0[oc]) / s.vscale);
            const float bound = std::min(0.6f * carried, 2.0f * codes);
            float best = bound;
            float *kept = &table[size_t(2 * (by * across + bx))];
            // Ring by ring out from the rounded vector, so that a good match
            // found early cuts the sums of the motions after it short.
            for (int r = 0; r <= theRefineReach; ++r)
                for (int j = -r; j <= r; ++j)
                    for (int i = -r; i <= r; ++i)
                {
                    if (std::max(std::abs(i), std::abs(j)) != r)
                        continue;
                    const float dx = cx + float(i), dy = cy + float(j);
                    const float e = rectMismatch<NC>(s, fetchFor(s, x0, y0, dx, dy), x1 - x0,
                                                     y1 - y0, best);
                    if (e < best)
                    {
                        best = e;
                        kept[0] = dx;
                        kept[1] = dy;
                    }
                }
            if (!std::isnan(kept[0]))
                keptBlocks.push_back({bx, by, kept[0], kept[1], bound});
            if (x0 < theAnchorSide || x1 + theAnchorSide > out.w)
                findAnchor<NC>(s, x0, y0, x1, y1, cx, cy, std::min(bound, best), codes, bx, by,
                               anchors);
            // Content that changes where it stands (the digits of a title)
            // under vectors carried from something moving nearby: when none
            // of the motions near the vectors is kept, the frames in place
            // are taken if they differ less than half of what they differ
            // along the vectors, however much that is. Only where the
            // carried fetches lie inside both frames: fetches clamped at a
            // side (ground a camera brings in) differ by more than the
            // motion's error.
            if (std::isnan(kept[0]) &&
                std::max(std::fabs(cx), std::fabs(cy)) > float(theRefineReach) &&
                carriedInside(s, x0, y0, x1, y1, oc))
            {
                const float still = 0.5f * carried;
                if (rectMismatch<NC>(s, fetchFor(s, x0, y0, 0.0f, 0.0f), x1 - x0, y1 - y0, still) <
                    still)
                {
                    kept[0] = 0.0f;
                    kept[1] = 0.0f;
                }
            }
            // A block that keeps nothing under vectors that move, pulled
            // along the edge's family of shifted motions beyond the reach
            // of its search, may still take an anchor's motion along that
            // family.
            if (std::isnan(kept[0]) &&
                std::max(std::fabs(cx), std::fabs(cy)) > float(theRefineReach))
                keptBlocks.push_back({bx, by, cx, cy, bound});
        }
    carryAnchors<NC>(s, keptBlocks, anchors, table, across);
}

template <int NC>
void
refineRow(const WarpSetup &s, int y, const RowTaps &tm, const RowTaps &tp,
          const std::vector<float> &table, int across)
{
    const FM_OutputBand &out = *s.out;
    const size_t row = size_t(y) * out.w;
    const int down = (out.h + theRefineBlock - 1) / theRefineBlock;
    const int by = y / theRefineBlock;
    const int j0 = std::max(by - 1, 0), j1 = std::min(by + 1, down - 1);
    for (int x = 0; x < out.w; ++x)
    {
        const int bx = x / theRefineBlock;
        const int i0 = std::max(bx - 1, 0), i1 = std::min(bx + 1, across - 1);
        if (x % theRefineBlock == 0)
        {
            // A block none of whose neighbours kept a motion is passed over.
            bool any = false;
            for (int j = j0; j <= j1 && !any; ++j)
                for (int i = i0; i <= i1 && !any; ++i)
                    any = !std::isnan(table[size_t(2 * (j * across + i))]);
            if (!any)
            {
                x += theRefineBlock - 1;
                continue;
            }
        }
        const size_t o = row + x;
        const uint8_t l = out.bytes[o] & FM_LAYER_BITS;
        float em[NC] = {}, ep[NC] = {};
        const float wa = gatherPrepared<NC>(*s.m, tm, x, l, em);
        const float wb = gatherPrepared<NC>(*s.p, tp, x, l, ep);
        if (wa < 0.999f * s.A || wb < 0.999f * s.B)
            continue;
        float apart = 0.0f;
        for (int c = 0; c < NC; ++c)
            apart += std::fabs(em[c] / wa - ep[c] / wb);
        if (apart <= theStillCodes * NC)
            continue;
        FetchPair chosen = carriedFetch(s, x, y);
        float best = patchMismatch<NC>(s, chosen, std::numeric_limits<float>::max());
        bool moved = false;
        // The motions of the blocks around, each once.
        float tried[18];
        int count = 0;
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
            {
                const float *d = &table[size_t(2 * (j * across + i))];
                if (std::isnan(d[0]))
                    continue;
                bool again = false;
                for (int k = 0; k < count && !again; ++k)
                    again = tried[2 * k] == d[0] && tried[2 * k + 1] == d[1];
                if (again)
                    continue;
                tried[2 * count] = d[0];
                tried[2 * count + 1] = d[1];
                ++count;
                const FetchPair f = fetchFor(s, x, y, d[0], d[1]);
                if (!tapsOfLayer(*s.m, f.XM, f.YM, l) || !tapsOfLayer(*s.p, f.XP, f.YP, l))
                    continue;
                const float e = patchMismatch<NC>(s, f, best);
                if (e < best)
                {
                    best = e;
                    chosen = f;
                    moved = true;
                }
            }
        if (moved)
        {
            prepareTap(*s.m, s.A, chosen.XM, chosen.YM, tm, x);
            prepareTap(*s.p, s.B, chosen.XP, chosen.YP, tp, x);
        }
    }
}

// An edge that moves across plain ground between two plain areas (the end
// of a bar that shrinks or grows over a flat colour) leaves a run of
// pixels along the row whose two fetches differ widely while each frame is
// flat over the run: the ground the edge sweeps over between the frames.
// No motion matches both frames there, and the blend of the two draws a
// half-tone the length of the sweep. When the plain colour just outside one
// end of the run is one frame's colour over the run, that colour reaches
// on across the run's other end from that frame's side; at the sample time
// the edge has swept the fraction gm of the run from that end, and each
// pixel takes the one frame whose colour stands there then. The runs are
// looked for in place (where every pixel in place lies on whole samples of
// both frames), and taken by the pixels whose fetches along the vectors
// differ widely: vectors that spread onto the ground from a moving shape
// nearby fetch the sweep's edges from different places in the two frames
// and cut the run along them short, where in place it shows whole.
const int theSweepShortest = 6;
const int theSweepRough = 2;
const int theSweepLongest = 64;

template <int NC>
inline float
codeDistance(const float *a, const float *b)
{
    float d = 0.0f;
    for (int c = 0; c < NC; ++c)
        d += std::fabs(a[c] - b[c]);
    return d;
}

// The sweeps of a row of w pixels whose two frames' samples fetch(x, cm,
// cp) gives (false where a pixel has none): apply(a, b, rightwards) for
// every run [a, b) of them, rightwards when the later frame's colour
// comes in from the left.
template <int NC, typename Fetch, typename Apply>
void
findSweeps(int w, Fetch &&fetch, Apply &&apply)
{
    const float apartCodes = 4.0f * theStillCodes * NC;
    const float flatCodes = theStillCodes * NC;
    float lm[NC] = {}, lp[NC] = {};
    bool leftKnown = false; // the pixel before x was fetched whole and agreed
    int x = 0;
    while (x < w)
    {
        float cm[NC], cp[NC];
        if (!fetch(x, cm, cp))
        {
            leftKnown = false;
            ++x;
            continue;
        }
        if (codeDistance<NC>(cm, cp) <= apartCodes)
        {
            std::copy(cm, cm + NC, lm);
            std::copy(cp, cp + NC, lp);
            leftKnown = true;
            ++x;
            continue;
        }
        // A run of widely differing samples from x.
        const int a = x;
        bool whole = true;
        int b = a + 1;
        float rm[NC] = {}, rp[NC] = {};
        bool rightKnown = false;
        for (; b < w; ++b)
        {
            if (!fetch(b, cm, cp))
            {
                whole = false;
                break;
            }
            if (codeDistance<NC>(cm, cp) <= apartCodes)
            {
                std::copy(cm, cm + NC, rm);
                std::copy(cp, cp + NC, rp);
                rightKnown = true;
                break;
            }
        }
        x = b;
        const int length = b - a;
        const bool known = leftKnown && rightKnown;
        leftKnown = false;
        if (!whole || !known || length < theSweepShortest || length > theSweepLongest)
            continue;
        // The ground outside each end: both frames agree there.
        float left[NC], right[NC];
        for (int c = 0; c < NC; ++c)
        {
            left[c] = 0.5f * (lm[c] + lp[c]);
            right[c] = 0.5f * (rm[c] + rp[c]);
        }
        // How many pixels of the run each frame holds off its colour at the
        // run's middle: each frame is flat over all of the run but
        // theSweepRough pixels (an edge of its own may lie at the run's end,
        // where a neighbouring shape meets the run or moves a little).
        float am[NC] = {}, ap[NC] = {};
        fetch((a + b) / 2, am, ap);
        int offM = 0, offP = 0;
        for (int i = a; i < b; ++i)
        {
            fetch(i, cm, cp);
            offM += codeDistance<NC>(cm, am) > flatCodes;
            offP += codeDistance<NC>(cp, ap) > flatCodes;
        }
        const bool both = offM <= theSweepRough && offP <= theSweepRough;
        const bool leftA = both && codeDistance<NC>(left, am) <= flatCodes;
        const bool leftB = both && codeDistance<NC>(left, ap) <= flatCodes;
        const bool rightA = both && codeDistance<NC>(right, am) <= flatCodes;
        const bool rightB = both && codeDistance<NC>(right, ap) <= flatCodes;
        // The later frame's colour reaching from the left (or the earlier
        // frame's from the right) sweeps rightwards from a; the other way
        // round leftwards from b.
        const bool rightwards = rightA || leftB;
        const bool leftwards = rightB || leftA;
        if (rightwards != leftwards)
            apply(a, b, rightwards);
    }
}

// Whether pixel i of the run [a, b) takes the later frame at the sample
// time.
inline bool
sweptBy(const WarpSetup &s, int a, int b, bool rightwards, int i)
{
    const float length = float(b - a);
    const float edge = rightwards ? float(a) + s.gm * length : float(b) - s.gm * length;
    return rightwards ? float(i) + 0.5f < edge : float(i) + 0.5f >= edge;
}

template <int NC>
void
sweepRow(const WarpSetup &s, int y, const RowTaps &tm, const RowTaps &tp)
{
    if (!s.whole)
        return;
    const FM_OutputBand &out = *s.out;
    const size_t row = size_t(y) * out.w;
    // The fetches of pixel x along its prepared taps; false where a tap
    // falls on another layer or has lost its weight.
    auto carried = [&](int x, float *cm, float *cp) {
        const uint8_t l = out.bytes[row + x] & FM_LAYER_BITS;
        float em[NC] = {}, ep[NC] = {};
        const float wa = gatherPrepared<NC>(*s.m, tm, x, l, em);
        const float wb = gatherPrepared<NC>(*s.p, tp, x, l, ep);
        if (wa < 0.999f * s.A || wb < 0.999f * s.B)
            return false;
        for (int c = 0; c < NC; ++c)
        {
            cm[c] = em[c] / wa;
            cp[c] = ep[c] / wb;
        }
        return true;
    };
    const int ym = y + s.m->dy + s.offMY, yp = y + s.p->dy + s.offPY;
    // Every pixel in place lies inside both frames (s.whole).
    auto fetchInPlace = [&](int x, float *cm, float *cp) {
        return inPlaceInside<NC>(s, out.bytes + row, ym, yp, x, cm, cp);
    };
    const float apartCodes = 4.0f * theStillCodes * NC;
    findSweeps<NC>(out.w, fetchInPlace, [&](int a, int b, bool rightwards) {
        for (int i = a; i < b; ++i)
        {
            float cm[NC], cp[NC];
            if (!carried(i, cm, cp) || codeDistance<NC>(cm, cp) <= apartCodes)
                continue;
            // One frame in place, the other without weight.
            if (sweptBy(s, a, b, rightwards, i))
            {
                prepareTap(*s.p, s.B, float(i + s.p->dx) + s.offPX, float(yp), tp, i);
                tm.w0[i] = tm.w1[i] = tm.w2[i] = tm.w3[i] = 0.0f;
            }
            else
            {
                prepareTap(*s.m, s.A, float(i + s.m->dx) + s.offMX, float(ym), tm, i);
                tp.w0[i] = tp.w1[i] = tp.w2[i] = tp.w3[i] = 0.0f;
            }
        }
    });
}

template float rectMismatch<1>(const WarpSetup &, const FetchPair &, int, int, float);
template float rectMismatch<2>(const WarpSetup &, const FetchPair &, int, int, float);
template float rectMismatch<3>(const WarpSetup &, const FetchPair &, int, int, float);
template void chooseBlockMotions<1>(const WarpSetup &, std::vector<float> &, int &);
template void chooseBlockMotions<2>(const WarpSetup &, std::vector<float> &, int &);
template void chooseBlockMotions<3>(const WarpSetup &, std::vector<float> &, int &);
template void sweepRow<1>(const WarpSetup &, int, const RowTaps &, const RowTaps &);
template void sweepRow<2>(const WarpSetup &, int, const RowTaps &, const RowTaps &);
template void sweepRow<3>(const WarpSetup &, int, const RowTaps &, const RowTaps &);
template void refineRow<1>(const WarpSetup &, int, const RowTaps &, const RowTaps &,
                           const std::vector<float> &, int);
template void refineRow<2>(const WarpSetup &, int, const RowTaps &, const RowTaps &,
                           const std::vector<float> &, int);
template void refineRow<3>(const WarpSetup &, int, const RowTaps &, const RowTaps &,
                           const std::vector<float> &, int);
} // namespace FM_WarpParts
