#include "FM_Project.h"

#include "OS_Printf.h"

#include <algorithm>
#include <cstdlib>

#include <emmintrin.h>

namespace
{
inline bool
inside(int x, int y, int w, int h)
{
    return x >= 0 && y >= 0 && x < w && y < h;
}

// The planes of one splat, copied into locals so that the byte stores of
// the row loops (which may alias anything) do not force them to be reloaded.
struct SplatPlanes
{
    const int16_t *srcH, *srcV;    // the frame being splatted
    const int16_t *othH, *othV;    // the other frame's vectors
    int16_t *ownH, *ownV;          // carried vectors of the splatted frame
    int16_t *crossH, *crossV;      // carried vectors of the other frame
    int32_t *ownCost, *crossCost;
    uint8_t *bytes;
    int srcW, othWidth, othHeight, outW, outH;
    int32_t *steps; // 4 * srcW: the row's landing and full steps in x and y
};

// The steps of one source row of vectors (U, V): sign * int(U * f + 0.5)
// and sign * int(V * f + 0.5) to the landing pixel, sign * int(U / vscale +
// 0.5) and sign * int(V / vscale + 0.5) to the other frame, four pixels at
// a time in the same single-precision operations as one at a time.
template <int sign>
void
rowSteps(const int16_t *vh, const int16_t *vv, int w, float f, float vscale, int32_t *sx,
         int32_t *sy, int32_t *qx, int32_t *qy)
{
    int k = 0;
    const __m128 f4 = _mm_set1_ps(f), vs4 = _mm_set1_ps(vscale), half = _mm_set1_ps(0.5f);
    auto load = [](const int16_t *v) {
        const __m128i h = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(v));
        return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(h, h), 16));
    };
    auto signed4 = [](__m128i v) { return sign > 0 ? v : _mm_sub_epi32(_mm_setzero_si128(), v); };
    for (; k + 4 <= w; k += 4)
    {
        const __m128 U = load(vh + k), V = load(vv + k);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(sx + k),
                         signed4(_mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(U, f4), half))));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(sy + k),
                         signed4(_mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(V, f4), half))));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(qx + k),
                         signed4(_mm_cvttps_epi32(_mm_add_ps(_mm_div_ps(U, vs4), half))));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(qy + k),
                         signed4(_mm_cvttps_epi32(_mm_add_ps(_mm_div_ps(V, vs4), half))));
    }
    for (; k < w; ++k)
    {
        const int U = vh[k], V = vv[k];
        sx[k] = sign * int(float(U) * f + 0.5f);
        sy[k] = sign * int(float(V) * f + 0.5f);
        qx[k] = sign * int(float(U) / vscale + 0.5f);
        qy[k] = sign * int(float(V) / vscale + 0.5f);
    }
}

// One row of a splat. Pixel k of source row j (vector U, V) lands at
// (ox + k + sign * int(U * f + 0.5), oy + j + sign * int(V * f + 0.5)) of
// the output band; its full step ends at (fx + k + sign * int(U / vscale +
// 0.5), ...) of the other frame, whose vector there gives the cost. own is
// the flag of the splatted frame's vectors, cross the other's; free is the
// byte mask that must equal 1 for a first vector.
template <int sign, uint8_t own, uint8_t cross, uint8_t free>
void
splatRow(const SplatPlanes &sp, float vscale, float f, int32_t bad, int ox, int oy, int fx,
         int fy, int j)
{
    const int16_t *const vh = sp.srcH + size_t(j) * sp.srcW;
    const int16_t *const vv = sp.srcV + size_t(j) * sp.srcW;
    const int16_t *const othH = sp.othH, *const othV = sp.othV;
    int16_t *const ownH = sp.ownH, *const ownV = sp.ownV;
    int16_t *const crossH = sp.crossH, *const crossV = sp.crossV;
    int32_t *const ownCost = sp.ownCost, *const crossCost = sp.crossCost;
    uint8_t *const bytes = sp.bytes;
    const int srcW = sp.srcW, othW = sp.othWidth, othHt = sp.othHeight, outW = sp.outW;
    const int outH = sp.outH;
    const int y0 = oy + j, yf = fy + j;
    int32_t *const sx = sp.steps, *const sy = sx + srcW, *const qx = sy + srcW, *const qy = qx + srcW;
    rowSteps<sign>(vh, vv, srcW, f, vscale, sx, sy, qx, qy);
    for (int k = 0; k < srcW; ++k)
    {
        const int U = vh[k], V = vv[k];
        const int x = ox + k + sx[k];
        const int y = y0 + sy[k];
        if (!inside(x, y, outW, outH))
            continue;
        const size_t o = size_t(y) * outW + x;
        const uint8_t b = bytes[o];
        if ((b & FM_LAYER_BITS) != 1)
            continue;
        const int xq = fx + k + qx[k];
        const int yq = yf + qy[k];
        if (inside(xq, yq, othW, othHt))
        {
            const size_t q = size_t(yq) * othW + xq;
            const int32_t c = std::abs(U - othH[q]) + std::abs(V - othV[q]);
            if ((b & free) == 1 || ((b & own) && c < ownCost[o]))
            {
                ownH[o] = int16_t(U);
                ownV[o] = int16_t(V);
                bytes[o] = uint8_t(b | own);
                ownCost[o] = c;
            }
        }
        else
        {
            // The motion leaves the other frame's band: nothing there can
            // contradict it, and nothing else will bring the other vector.
            ownH[o] = int16_t(U);
            ownV[o] = int16_t(V);
            ownCost[o] = bad;
            if (!(b & cross))
            {
                const size_t q = size_t(std::clamp(yq, 0, othHt - 1)) * othW +
                                 std::clamp(xq, 0, othW - 1);
                crossH[o] = othH[q];
                crossV[o] = othV[q];
                crossCost[o] = bad;
            }
            bytes[o] = uint8_t(b | FM_HAS_LATER | FM_HAS_EARLIER);
        }
    }
}

// Sweeps over the list entries from first to the end: a hole whose 3 by 3
// box (clipped to the band) holds flagged pixels takes the truncated mean
// of their vectors. Flags are set only after a sweep, so a pixel filled in
// a sweep serves as a neighbour from the next one on. Returns the new
// length of the list.
int
sweepVectorHoles(int32_t *list, uint8_t *filled, int first, int count,
                 uint8_t flag, int16_t *vh, int16_t *vv, const FM_CarriedBand &out)
{
    while (count > first)
    {
        bool any = false;
        for (int e = first; e < count; ++e)
        {
            const int o = list[e];
            const int x = o % out.w, y = o / out.w;
            const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, out.w - 1);
            const int y0 = std::max(y - 1, 0), y1 = std::min(y + 1, out.h - 1);
            int32_t sh = 0, sv = 0;
            int n = 0;
            for (int yy = y0; yy <= y1; ++yy)
                for (int xx = x0; xx <= x1; ++xx)
                {
                    const size_t q = size_t(yy) * out.w + xx;
                    if (out.bytes[q] & flag)
                    {
                        sh += vh[q];
                        sv += vv[q];
                        ++n;
                    }
                }
            filled[e] = n != 0;
            if (n)
            {
                vh[o] = int16_t(sh / n);
                vv[o] = int16_t(sv / n);
                any = true;
            }
        }
        if (!any)
            break;
        int kept = first;
        for (int e = first; e < count; ++e)
        {
            if (filled[e])
                out.bytes[list[e]] |= flag;
            else
                list[kept++] = list[e];
        }
        count = kept;
    }
    return count;
}

// The 441 trial offsets of the layer assignment: rings r = 0, 0.5 .. 5 of a
// half-pixel grid, each ring by dy ascending and, within a row, dx
// ascending.
struct TrialOffsets
{
    float dx[500], dy[500];
    int count = 0;
    TrialOffsets()
    {
        for (int r2 = 0; r2 <= 10; ++r2)
            for (int iy = -r2; iy <= r2; ++iy)
                for (int ix = -r2; ix <= r2; ++ix)
                    if (std::abs(ix) == r2 || std::abs(iy) == r2)
                    {
                        dx[count] = float(ix) * 0.5f;
                        dy[count] = float(iy) * 0.5f;
                        ++count;
                    }
    }
};

const TrialOffsets &
trialOffsets()
{
    static const TrialOffsets theOffsets;
    return theOffsets;
}

int
layerAt(const FM_LayerBand &b, int x, int y)
{
    if (!inside(x, y, b.w, b.h))
        return 0;
    return b.bytes[size_t(y) * b.w + x] & FM_LAYER_BITS;
}

void
assignLayerRow(const FM_LayerBand &m, const FM_LayerBand &p, const FM_CarriedBand &out,
               float vscale, float t, int n, int y)
{
    const TrialOffsets &off = trialOffsets();
    const float s = 1.0f - t;
    for (int x = 0; x < out.w; ++x)
    {
        const size_t o = size_t(y) * out.w + x;
        if ((out.bytes[o] & FM_LAYER_BITS) != 1)
            continue;
        const float U0 = out.vhm0[o], V0 = out.vvm0[o];
        const float U1 = out.vhp0[o], V1 = out.vvp0[o];
        for (int i = 0; i < off.count; ++i)
        {
            const int xm = int(float(x) - U0 * t / vscale - float(m.x) - t * off.dx[i] + 0.5f);
            const int ym = int(float(y) - V0 * t / vscale - float(m.y) - t * off.dy[i] + 0.5f);
            const int xp = int(U1 * s / vscale + float(x) - float(p.x) + s * off.dx[i] + 0.5f);
            const int yp = int(V1 * s / vscale + float(y) - float(p.y) + s * off.dy[i] + 0.5f);
            const int G = layerAt(m, xm, ym);
            const int H = layerAt(p, xp, yp);
            if (G < n && H < n)
                break;
            if ((G >= n && (H >= n || H == 0)) || (H >= n && G == 0))
            {
                out.bytes[o] = uint8_t((out.bytes[o] & ~FM_LAYER_BITS) | n);
                break;
            }
        }
    }
}
// Appends to the list, in raster order from entry count on, every pixel
// whose byte masked by mask is 1; the new count. Sixteen bytes are tested
// at a time: most pixels are not listed.
int
listPixels(const uint8_t *bytes, int pixels, uint8_t mask, int32_t *list, int count)
{
    const __m128i m = _mm_set1_epi8(char(mask)), one = _mm_set1_epi8(1);
    int o = 0;
    for (; o + 16 <= pixels; o += 16)
    {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + o));
        unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(b, m), one)));
        while (hits)
        {
            list[count++] = o + __builtin_ctz(hits);
            hits &= hits - 1;
        }
    }
    for (; o < pixels; ++o)
        if ((bytes[o] & mask) == 1)
            list[count++] = o;
    return count;
}

} // namespace

void
FM_ProjectWork::reserve(int pixels)
{
    const size_t n = size_t(std::max(pixels, 0));
    costM.reserve(n);
    costP.reserve(n);
    // A pixel lacking both vectors is listed twice.
    holes.reserve(2 * n);
    filled.reserve(2 * n);
}

int32_t
FMbadCost(float vscale)
{
    return 5 * int32_t(vscale);
}

void
projectVectors(const FM_VectorBand &m, const FM_VectorBand &p, float vscale,
               const FM_CarriedBand &out, float t, FM_ProjectWork &work)
{
    const int pixels = out.w * out.h;
    if (pixels <= 0)
        return;
    work.reserve(pixels);
    int32_t *costM = work.costM.data();
    int32_t *costP = work.costP.data();
    const int32_t bad = FMbadCost(vscale);
    const size_t stepCount = 4 * size_t(std::max({m.w, p.w, 0}));
    if (work.steps.size() < stepCount)
        work.steps.resize(stepCount);
    int32_t *steps = work.steps.data();

    // Pass M: the earlier frame forward by t, then pass P: the later
    // frame backward by 1 - t.
    SplatPlanes sm = {m.vh, m.vv, p.vh, p.vv, out.vhm0, out.vvm0, out.vhp0, out.vvp0,
                      costM, costP, out.bytes, m.w, p.w, p.h, out.w, out.h, steps};
    const float fm = t / vscale;
    for (int j = 0; j < m.h; ++j)
        splatRow<1, FM_HAS_EARLIER, FM_HAS_LATER, 95>(sm, vscale, fm, bad, m.x, m.y, m.x - p.x,
                                                      m.y - p.y, j);
    SplatPlanes sp = {p.vh, p.vv, m.vh, m.vv, out.vhp0, out.vvp0, out.vhm0, out.vvm0,
                      costP, costM, out.bytes, p.w, m.w, m.h, out.w, out.h, steps};
    const float fp = (1.0f - t) / vscale;
    for (int k = 0; k < p.h; ++k)
        splatRow<-1, FM_HAS_LATER, FM_HAS_EARLIER, 63>(sp, vscale, fp, bad, p.x, p.y,
                                                        p.x - m.x, p.y - m.y, k);

    // Later-frame holes first, then earlier-frame holes, each in raster
    // order.
    int32_t *list = work.holes.data();
    const int n1 = listPixels(out.bytes, pixels, 63, list, 0);
    int count = listPixels(out.bytes, pixels, 95, list, n1);
    if (count == 0)
        return;

    count = sweepVectorHoles(list, work.filled.data(), n1, count, FM_HAS_EARLIER, out.vhm0, out.vvm0, out);
    if (count > n1)
        OSprintf("\nholes1 = %d\n", count - n1);
    count = sweepVectorHoles(list, work.filled.data(), 0, count, FM_HAS_LATER, out.vhp0, out.vvp0, out);
    if (count > 0)
        OSprintf("\nholes2 = %d\n", count);
}

void
assignLayer(const FM_LayerBand &m, const FM_LayerBand &p, const FM_CarriedBand &out, float vscale,
            float t, int n)
{
    if (n <= 1)
        return;
    for (int y = 0; y < out.h; ++y)
        assignLayerRow(m, p, out, vscale, t, n, y);
}
