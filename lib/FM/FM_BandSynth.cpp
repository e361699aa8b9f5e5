/*
 * Expands the sparse node vectors of an interval into dense 16-bit planes and uses them to build a
 * band of an in-between frame. interpolateBand and interpolateBandAt have prepareBand set up one
 * BandCall, then run synthesiseAt for each sample time. FMsynthesiseBand lets FMbandSource decide
 * whether a plain copy will do; otherwise it projects and assigns the layers (mode 0), then warps
 * and blends. The dense planes serve all sample times of a band, but each synthesis overwrites the
 * output planes, so a result must be used before the next one is made.
 */
#include "FM_BandSynth.h"

#include "FM_Interp.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

#include <emmintrin.h>

namespace
{
// The node grid's placement over the frame and its plane multipliers.
struct NodeGrid
{
    // Node (i, j) is at index j * nh + i here, so callers whose arrays start at index 1 pass
    // pointers already advanced by one.
    const float *avh, *avv;
    int nh;
    // Node column i stands at ox + i * dx and node row j at oy + j * dy; both may fall between
    // pixels.
    double dx, dy;
    float ox, oy;
    float su, sv;
};

// One row of one node cell: the bilinear mix of the cell's four corners
// between columns xa and xb (frame columns), written where the byte is n.
void
expandCellRow(const NodeGrid &g, const float *columnFx, const uint8_t *bytes, int16_t *outH,
              int16_t *outV, int bandX, int i, int j, float a, float b, int xa, int xb, int n)
{
    // a is the row's distance from node row j and b the distance to row j + 1, in cells, so a + b
    // is 1. With a = 0.25, corners of 100 and 200 units mix to 125. What remains per pixel is the
    // horizontal mix of left and right.
    const size_t k00 = size_t(j) * g.nh + i, k01 = k00 + g.nh;
    const float leftH = b * g.su * g.avh[k00] + a * g.su * g.avh[k01];
    const float rightH = b * g.su * g.avh[k00 + 1] + a * g.su * g.avh[k01 + 1];
    const float leftV = b * g.sv * g.avv[k00] + a * g.sv * g.avv[k01];
    const float rightV = b * g.sv * g.avv[k00 + 1] + a * g.sv * g.avv[k01 + 1];
    // Four columns at a time with the same single-precision operations;
    // columns whose byte is not n keep their samples.
    const __m128 lH = _mm_set1_ps(leftH), rH = _mm_set1_ps(rightH);
    const __m128 lV = _mm_set1_ps(leftV), rV = _mm_set1_ps(rightV);
    const __m128 i0 = _mm_set1_ps(float(i)), i1 = _mm_set1_ps(float(i + 1));
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128i layer = _mm_set1_epi16(int16_t(n)), zero = _mm_setzero_si128();
    // Keeps the low 16 bits with their sign, so the pack below never saturates and an oversized
    // value wraps as in the scalar loop's cast: 40000 becomes -25536 in both.
    auto low16 = [](__m128i v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); };
    int x = xa;
    // A group loads and stores four samples at once, so it must end at xb or before. Of ten
    // columns, eight go through here and two through the scalar loop.
    for (; x + 3 <= xb; x += 4)
    {
        const int q = x - bandX;
        uint32_t b4;
        std::memcpy(&b4, bytes + q, sizeof b4);
        const __m128i keep =
            _mm_cmpeq_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(b4)), zero), layer);
        const __m128 fx = _mm_loadu_ps(columnFx + q);
        const __m128 ax = _mm_sub_ps(fx, i0), bx = _mm_sub_ps(i1, fx);
        const __m128i h = _mm_cvttps_epi32(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(ax, rH), _mm_mul_ps(bx, lH)), half));
        const __m128i v = _mm_cvttps_epi32(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(ax, rV), _mm_mul_ps(bx, lV)), half));
        const __m128i h16 = _mm_packs_epi32(low16(h), zero), v16 = _mm_packs_epi32(low16(v), zero);
        int16_t *dh = outH + q, *dv = outV + q;
        const __m128i oldH = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(dh));
        const __m128i oldV = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(dv));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dh),
                         _mm_or_si128(_mm_and_si128(keep, h16), _mm_andnot_si128(keep, oldH)));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dv),
                         _mm_or_si128(_mm_and_si128(keep, v16), _mm_andnot_si128(keep, oldV)));
    }
    for (; x <= xb; ++x)
    {
        const int q = x - bandX;
        if (bytes[q] != n)
            continue;
        const float fx = columnFx[q];
        const float ax = fx - float(i), bx = float(i + 1) - fx;
        // The same operations in the same order as the vector loop, because a sample must not
        // depend on where the groups of four happen to start.
        outH[q] = int16_t(int(ax * rightH + bx * leftH + 0.5f));
        outV[q] = int16_t(int(ax * rightV + bx * leftV + 0.5f));
    }
}

// Copies the overlap of the output band out of a source frame band.
template <int NC>
void
copySourceBand(const FM_PixelBand &src, const FM_OutputBand &out)
{
    // The output band must lie wholly inside the source band: the row copies below clip nothing.
    assert(src.dx >= 0 && src.dy >= 0 && src.dx + out.w <= src.w && src.dy + out.h <= src.h);
    for (int c = 0; c < NC; ++c)
        for (int r = 0; r < out.h; ++r)
            std::memcpy(out.planes[c] + size_t(r) * out.w,
                        src.planes[c] + size_t(src.dy + r) * src.w + src.dx,
                        size_t(out.w) * sizeof(int16_t));
}

typedef void (*CopyBandFn)(const FM_PixelBand &, const FM_OutputBand &);
// Indexed by channels - 1; FMsynthesiseBand clamps the count to 1 .. FM_MAX_CHANNELS before the
// lookup.
const CopyBandFn theCopies[FM_MAX_CHANNELS] = {copySourceBand<1>, copySourceBand<2>,
                                               copySourceBand<3>};

// Everything one band call sets up once and reuses for each of its sample
// times.
struct BandCall
{
    FM_BandPlanes planes;
    FM_BandWork ownWork;
    // This pointer, and later planes.borders and planes.times, refer to members of the same
    // object, so a BandCall must be filled and used in place. A copy would still point into the
    // original.
    FM_BandWork *work = &ownWork;
    int borders[FM_LAYER_BORDERS + 2] = {};
    FM_BlendTimes blend;
    FM_OptFlow *optf = nullptr;
    const uint16_t *result[FM_MAX_CHANNELS] = {};
};

void clearCarriedFlags(uint8_t *bytes, size_t pixels, bool oddLayersOnly);

inline int16_t *
samples(FM_DerData *record)
{
    // The 16-bit log samples are handled as signed values.
    return reinterpret_cast<int16_t *>(record->fg.data());
}

// Points the band call at the slot's planes, computes the vector scale and,
// in mode 0, expands the node vectors of every layer into the dense planes
// of both frames. With reuseRows, the rows a band shares with the previous
// one (the first 2 k rows, k = output band top - frame band top) are moved
// up from where the previous band left them instead of being expanded
// again. Without expand the dense planes are taken to hold the band's
// vectors already (the synthesis only reads them).
void
prepareBand(const FM_Interp &interp, FM_ArsData *arsd, int16_t *const vh[4],
            int16_t *const vv[4], const FM_InterpParms &parms, bool reuseRows, BandCall &call,
            bool expand = true)
{
    const FM_MotionInfo &info = interp.vectorInfo();
    const int nfl = std::max(info.nfl, 1);
    const int W = parms.width, H = parms.height;
    float hs = 1, vs = 1;
    FManalysisPixelSize(W, H, info.rho, info.nh, info.nv, info.tau, info.tav, hs, vs);

    const size_t nodes = size_t(std::max(info.nh, 0)) * size_t(std::max(info.nv, 0));
    // All dense planes of the band share one scale, so the longest value is taken over both frames
    // and all layers. The node arrays start at index 1, hence the + 1.
    float largest = 0;
    if (parms.interpMode == 0)
        for (int e = 0; e < 2 * nfl; ++e)
            if (arsd[e].avh && arsd[e].avv)
                largest = std::max(largest,
                                   FMlargestNodeValue(arsd[e].avh + 1, arsd[e].avv + 1, nodes));

    FM_OptFlow &optf = arsd[0].optf[0];
    FM_BandPlanes &b = call.planes;
    b.mode = parms.interpMode;
    // Limited to what all three sets of records provide, as the loop below takes one record from
    // each per channel.
    b.channels = std::min({parms.channels, FM_MAX_CHANNELS, int(optf.derw.size()),
                           int(optf.derm.size()), int(optf.derp.size())});
    b.nfl = nfl;
    b.rho = info.rho;
    b.vscale = FMvectorScale(parms.interpMode, largest, hs, vs, info.rho);
    for (int L = 1; L <= FM_LAYER_BORDERS; ++L)
        call.borders[L] = parms.layerBorders[L - 1];
    // The parameters hold no border for the layer after the last, so it gets 1. With b.nfl capped
    // at FM_LAYER_BORDERS + 1, each layer then has an entry.
    call.borders[FM_LAYER_BORDERS + 1] = 1;
    b.borders = call.borders;
    b.nfl = std::min(nfl, FM_LAYER_BORDERS + 1);
    call.optf = &optf;
    call.blend.dhm = optf.dhm;
    call.blend.dhp = optf.dhp;
    call.blend.dvm = optf.dvm;
    call.blend.dvp = optf.dvp;
    b.times = &call.blend;

    const int *em = parms.earlierBand, *ep = parms.laterBand, *eo = parms.outputBand;
    for (int c = 0; c < b.channels; ++c)
    {
        b.m.planes[c] = samples(optf.derm[size_t(c)]);
        b.p.planes[c] = samples(optf.derp[size_t(c)]);
        b.out.planes[c] = samples(optf.derw[size_t(c)]);
        call.result[c] = optf.derw[size_t(c)]->fg.data();
    }
    b.m.bytes = optf.derm[0]->fk;
    b.m.w = em[FM_BAND_W];
    b.m.h = em[FM_BAND_H];
    // Where the output band starts inside the source band: with the output at row 100 and the
    // earlier band at row 92, dy is 8. The vector bands below take the opposite sign, -8, their
    // origin seen from the output band.
    b.m.dx = eo[FM_BAND_X] - em[FM_BAND_X];
    b.m.dy = eo[FM_BAND_Y] - em[FM_BAND_Y];
    b.p.bytes = optf.derp[0]->fk;
    b.p.w = ep[FM_BAND_W];
    b.p.h = ep[FM_BAND_H];
    b.p.dx = eo[FM_BAND_X] - ep[FM_BAND_X];
    b.p.dy = eo[FM_BAND_Y] - ep[FM_BAND_Y];
    b.vm = {vh[0], vv[0], -b.m.dx, -b.m.dy, b.m.w, b.m.h};
    b.vp = {vh[1], vv[1], -b.p.dx, -b.p.dy, b.p.w, b.p.h};
    b.out.bytes = optf.derw[0]->fk;
    b.out.w = eo[FM_BAND_W];
    b.out.h = eo[FM_BAND_H];
    b.carried = {vh[2], vv[2], vh[3], vv[3], b.out.bytes, b.out.w, b.out.h};

    if (parms.interpMode != 0 || !expand)
        return;
    for (int s = 0; s < 2; ++s)
    {
        const int *frame = s ? ep : em;
        const uint8_t *bytes = s ? b.p.bytes : b.m.bytes;
        const size_t width = size_t(std::max(frame[FM_BAND_W], 0));
        int first = 0;
        const int k = eo[FM_BAND_Y] - frame[FM_BAND_Y];
        // The previous band must have left its vectors in these same planes at the same width.
        // With bandRows 64 and k = 8, its rows 64 .. 79 are this band's rows 0 .. 15, so expansion
        // starts at row 16. The topmost band has no predecessor and is expanded in full.
        if (reuseRows && eo[FM_BAND_Y] > 0 && k > 0 && 2 * k <= frame[FM_BAND_H])
        {
            const size_t from = size_t(parms.bandRows) * width, count = size_t(2 * k) * width;
            // The two ranges overlap once 2 k exceeds bandRows, so this must be memmove.
            std::memmove(vh[s], vh[s] + from, count * sizeof(int16_t));
            std::memmove(vv[s], vv[s] + from, count * sizeof(int16_t));
            first = 2 * k;
        }
        const size_t offset = size_t(first) * width;
        for (int n = nfl; n >= 1; --n)
        {
            // Entries are ordered by frame, then layer: with two layers, layer 1 of the later
            // frame is entry 2.
            const FM_ArsData &e = arsd[s * nfl + n - 1];
            if (!e.avh || !e.avv)
                continue;
            expandNodeVectors(bytes + offset, e.avh + 1, e.avv + 1, vh[s] + offset,
                              vv[s] + offset, b.vscale, info.rho, info.nh, info.nv, W, H, hs, vs,
                              frame[FM_BAND_X], frame[FM_BAND_Y] + first, frame[FM_BAND_W],
                              frame[FM_BAND_H] - first, n);
        }
    }
}

// Synthesises the band at t and leaves the blend's times in the band's
// first optf record.
void
synthesiseAt(BandCall &call, float t)
{
    FMsynthesiseBand(call.planes, t, *call.work);
    // A plain copy does not set the blend's times, and call.blend may still hold those of an
    // earlier sample, so the record is left alone then.
    if (FMbandSource(call.planes.mode, t) == FM_SYNTHESISE &&
        (call.planes.mode == 0 || call.planes.mode == 1))
    {
        call.optf->dtm = call.blend.dtm;
        call.optf->dtp = call.blend.dtp;
        call.optf->dtc = call.blend.dtc;
    }
}

void
clearCarriedFlags(uint8_t *bytes, size_t pixels, bool oddLayersOnly)
{
    const uint8_t keep = uint8_t(~(FM_HAS_LATER | FM_HAS_EARLIER));
    // The bytes start at 1, so the first odd-only pass reaches all pixels; later passes leave the
    // flags of pixels with an even byte alone.
    for (size_t o = 0; o < pixels; ++o)
        if (!oddLayersOnly || (bytes[o] & 1))
            bytes[o] &= keep;
}
} // namespace

void
FManalysisPixelSize(int width, int height, int rho, int nh, int nv, float tau, float tav, float &hs,
                    float &vs)
{
    // Adding 1.5 before truncation rounds the span between the outer nodes and counts the pixel at
    // its far end. With rho 2, 5 nodes and tau 4 the result is 33, so a width of 330 gives hs =
    // 10. The max below keeps a degenerate grid from dividing by zero.
    const int across = int(float(rho) * float(nh - 1) * tau + 1.5f);
    const int down = int(float(rho) * float(nv - 1) * tav + 1.5f);
    hs = float(width) / float(std::max(across, 1));
    vs = float(height) / float(std::max(down, 1));
}

float
FMvectorScale(int mode, float maxNode, float hs, float vs, int rho)
{
    // The negated comparison sends a NaN this way too, along with zero.
    if (mode != 0 || !(maxNode > 0.0f))
        return 1.0f;
    // With hs = vs = 2, maxNode 4 and rho 2 the longest component is 16 pixels, so the scale is
    // 1024 and the component becomes 16384, half the int16_t range. Taking the larger of hs and vs
    // keeps both components within that.
    const float scale = float(16384.0 / (double(std::max(hs, vs)) * maxNode * rho));
    return std::min(scale, FM_MAX_VSCALE);
}

float
FMlargestNodeValue(const float *avh, const float *avv, size_t count)
{
    float u = 0.0f;
    for (size_t k = 0; k < count; ++k)
        u = std::max({u, std::fabs(avh[k]), std::fabs(avv[k])});
    return u;
}

void
expandNodeVectors(const uint8_t *bytes, const float *avh, const float *avv, int16_t *outH,
                  int16_t *outV, float vscale, int rho, int nh, int nv, int width, int height,
                  float hs, float vs, int bandX, int firstRow, int bandWidth, int rows, int n)
{
    if (rows <= 0 || bandWidth <= 0)
        return;
    const int lastRow = firstRow + rows - 1;
    const int lastCol = bandX + bandWidth - 1;
    if (nh < 2 || nv < 2)
    {
        // No cell to interpolate in: the layer does not move.
        for (size_t o = 0; o < size_t(rows) * bandWidth; ++o)
            if (bytes[o] == n)
                outH[o] = outV[o] = 0;
        return;
    }

    NodeGrid g;
    g.avh = avh;
    g.avv = avv;
    g.nh = nh;
    // The outer nodes sit at the centres of the first and last analysis pixels. For width 330, hs
    // 10 and 5 nodes, ox is 4.5, dx is 80 and the last node falls at 324.5, as far from its edge
    // as the first.
    g.dx = (double(width) - hs) / (nh - 1);
    g.dy = (double(height) - vs) / (nv - 1);
    g.ox = hs * 0.5f - 0.5f;
    g.oy = vs * 0.5f - 0.5f;
    g.su = hs * float(rho) * vscale;
    g.sv = vs * float(rho) * vscale;
    const float fdy = float(g.dy);
    // The grid position of every column, (x - ox) / dx in single precision.
    std::vector<float> columnFx(static_cast<size_t>(bandWidth));
    for (int q = 0; q < bandWidth; ++q)
        columnFx[size_t(q)] = (float(bandX + q) - g.ox) / float(g.dx);

    for (int j = 0; j <= nv - 2; ++j)
    {
        // Whole pixel rows between two node rows, clipped to the wanted ones: with oy 4.5 and dy
        // 80, cell 0 takes rows 5 .. 84 and cell 1 rows 85 .. 164. A row exactly on a node row is
        // done by both cells, each giving that node full weight.
        const int ya = std::max(int(std::ceil(g.oy + j * g.dy)), firstRow);
        const int yb = std::min(int(std::trunc(g.oy + (j + 1) * g.dy)), lastRow);
        for (int y = ya; y <= yb; ++y)
        {
            const size_t row = size_t(y - firstRow) * bandWidth;
            const float fy = (float(y) - g.oy) / fdy;
            const float a = fy - float(j), b = float(j + 1) - fy;
            for (int i = 0; i <= nh - 2; ++i)
            {
                const int xa = std::max(int(std::ceil(g.ox + i * g.dx)), bandX);
                const int xb = std::min(int(std::trunc(g.ox + (i + 1) * g.dx)), lastCol);
                if (xa > xb)
                    continue;
                expandCellRow(g, columnFx.data(), bytes + row, outH + row, outV + row, bandX, i, j,
                              a, b, xa, xb, n);
            }
        }
    }

    // Edges the cells do not reach repeat the nearest covered pixel, taken
    // within the rows being computed.
    const int cx = int(std::ceil(g.ox)), cy = int(std::ceil(g.oy));
    // Each upper cover bound is clamped from the lower one, so std::clamp never gets a reversed
    // range, even when the band lies wholly in an edge.
    const int coverTop = std::clamp(cy, firstRow, lastRow);
    const int coverBottom = std::clamp(height - cy - 1, coverTop, lastRow);
    const int coverLeft = std::clamp(cx, bandX, lastCol);
    const int coverRight = std::clamp(width - cx - 1, coverLeft, lastCol);
    for (int y = firstRow; y <= lastRow; ++y)
    {
        const int sy = std::clamp(y, coverTop, coverBottom);
        const bool edgeRow = y < cy || y >= height - cy;
        const size_t row = size_t(y - firstRow) * bandWidth;
        const size_t srcRow = size_t(sy - firstRow) * bandWidth;
        auto repeat = [&](int from, int to) {
            for (int x = from; x <= to; ++x)
            {
                const size_t o = row + (x - bandX);
                if (bytes[o] != n)
                    continue;
                const size_t s = srcRow + (std::clamp(x, coverLeft, coverRight) - bandX);
                outH[o] = outH[s];
                outV[o] = outV[s];
            }
        };
        // The cells write nothing in an edge row, so all its columns are copied. The source row
        // may lie further down, which works because the cell loop has finished.
        if (edgeRow)
            repeat(bandX, lastCol);
        else
        {
            // Only the uncovered columns at either side, left to right.
            const int leftEnd = std::min(cx - 1, lastCol);
            repeat(bandX, leftEnd);
            // Starting after leftEnd keeps a narrow frame, where the two edges meet, from handling
            // a column twice.
            repeat(std::max({width - cx, bandX, leftEnd + 1}), lastCol);
        }
    }
}

FM_BandSource
FMbandSource(int mode, float t)
{
    // Within 0.05 of an end the frame there is taken unchanged in every mode: 0.04 copies the
    // earlier, 0.96 the later. Mode 2 picks the nearer frame, with the tie at 0.5 going to the
    // earlier.
    if (std::fabs(t) < 0.05f || (mode == 2 && t <= 0.5f))
        return FM_COPY_EARLIER;
    if (std::fabs(1.0f - t) < 0.05f || mode == 2)
        return FM_COPY_LATER;
    return FM_SYNTHESISE;
}

int
FMsynthesiseBand(const FM_BandPlanes &band, float t, FM_BandWork &work)
{
    const FM_OutputBand &out = band.out;
    const size_t pixels = size_t(std::max(out.w, 0)) * size_t(std::max(out.h, 0));
    const int channels = std::clamp(band.channels, 1, FM_MAX_CHANNELS);
    // Set before the copies too, so a copied band does not keep the bytes of the previous
    // synthesis.
    std::memset(out.bytes, 1, pixels);

    switch (FMbandSource(band.mode, t))
    {
    case FM_COPY_EARLIER:
        theCopies[channels - 1](band.m, out);
        return 0;
    case FM_COPY_LATER:
        theCopies[channels - 1](band.p, out);
        return 0;
    case FM_SYNTHESISE:
        break;
    }

    if (band.mode == 0)
    {
        const FM_LayerBand lm = {band.m.bytes, band.vm.x, band.vm.y, band.m.w, band.m.h};
        const FM_LayerBand lp = {band.p.bytes, band.vp.x, band.vp.y, band.p.w, band.p.h};
        for (int n = band.nfl; n >= 1; --n)
        {
            // The order matters: stale flags go first, then both frames' vectors are projected
            // into the carried planes, and assignLayer reads those planes for layer n.
            clearCarriedFlags(out.bytes, pixels, true);
            projectVectors(band.vm, band.vp, band.vscale, band.carried, t, work.project);
            assignLayer(lm, lp, band.carried, band.vscale, t, n);
        }
        // The blend gets this same byte plane, so the carry flags of all pixels, odd or even, have
        // to be gone by then.
        clearCarriedFlags(out.bytes, pixels, false);
    }
    if (band.mode != 0 && band.mode != 1)
        return 0;
    FM_BlendTimes local;
    FM_BlendTimes &times = band.times ? *band.times : local;
    times.dtm = 0.5f;
    times.dtp = 0.5f;
    // This makes dtm - dtc equal to t and dtc + dtp equal to 1 - t, the distances to the two
    // frames: at t = 0.25 they are 0.25 and 0.75.
    times.dtc = (1.0f - t) - 0.5f;
    return warpAndBlend(times, band.carried, band.vscale, band.m, band.p, out, channels, band.rho,
                        band.nfl, band.borders, work.warp, band.mode == 0);
}

// Handles all sample times of one band. It lets prepareBand reuse rows, so the bands of a frame
// must come in order from the top, with the same vector planes.
void
interpolateBand(FM_Interp &interp, FM_ArsData *arsd, int16_t *const vh[4], int16_t *const vv[4],
                FM_OutSlot *slots, FM_TimeList &times, FM_BlurAccum *accums,
                FM_InterpParms &parms)
{
    BandCall call;
    prepareBand(interp, arsd, vh, vv, parms, true, call);
    const int *band = parms.outputBand;
    tlistRewind(times);
    const int count = times.count;
    for (int i = 0; i < count; ++i)
    {
        const float t = tlistNext(times);
        synthesiseAt(call, t);
        // Accumulators take precedence over slots, and slot i belongs to the i-th time of the
        // list.
        if (accums)
            accumulateSample(accums, parms, call.result, t);
        else if (slots)
            copyBandToOutput(interp, slots[i], call.result, band[FM_BAND_X], band[FM_BAND_Y],
                             band[FM_BAND_W], band[FM_BAND_H], call.planes.channels);
    }
}

// Synthesises a single time without relying on the previous band's rows. With vectorsReady the
// caller vouches that planes 0 and 1 already hold this band's vectors at the scale computed here.
int
interpolateBandAt(FM_Interp &interp, FM_ArsData *arsd, int16_t *const vh[4], int16_t *const vv[4],
                  FM_OutSlot *, FM_BlurAccum *accums, FM_InterpParms &parms,
                  uint16_t **channelPlanes, int, float time, FM_BandWork *work,
                  bool vectorsReady)
{
    BandCall call;
    if (work)
        call.work = work;
    prepareBand(interp, arsd, vh, vv, parms, false, call, !vectorsReady);
    synthesiseAt(call, time);
    // These point into the output records and are not copies, so they are good only until the next
    // synthesis into the same records.
    for (int c = 0; c < call.planes.channels; ++c)
        channelPlanes[c] = const_cast<uint16_t *>(call.result[c]);
    if (accums)
        accumulateSample(accums, parms, call.result, time);
    return 0;
}
