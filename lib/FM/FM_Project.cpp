#include "FM_Project.h"

#include "OS_Printf.h"

#include <algorithm>
#include <cstdlib>

namespace
{
inline bool
inside(int x, int y, int w, int h)
{
    return x >= 0 && y >= 0 && x < w && y < h;
}

// One row of the earlier frame splatted forward: pixel k of row j lands at
// column am + k + int(U * fm + 0.5); its full step reaches column
// am - ap + k + int(U / vscale + 0.5) of the later frame, whose vector
// there decides the cost.
void
splatEarlierRow(const FM_VectorBand &m, const FM_VectorBand &p, float vscale, float fm,
                int32_t bad, const FM_CarriedBand &out, int32_t *costM, int32_t *costP, int j)
{
    const int16_t *vh = m.vh + size_t(j) * m.w;
    const int16_t *vv = m.vv + size_t(j) * m.w;
    const int y0 = m.y + j;
    for (int k = 0; k < m.w; ++k)
    {
        const int U = vh[k], V = vv[k];
        const int x = m.x + k + int(float(U) * fm + 0.5f);
        const int y = y0 + int(float(V) * fm + 0.5f);
        if (!inside(x, y, out.w, out.h))
            continue;
        const size_t o = size_t(y) * out.w + x;
        const uint8_t f = out.bytes[o];
        if ((f & FM_LAYER_BITS) != 1)
            continue;
        const int xp = m.x - p.x + k + int(float(U) / vscale + 0.5f);
        const int yp = m.y - p.y + j + int(float(V) / vscale + 0.5f);
        if (inside(xp, yp, p.w, p.h))
        {
            const size_t q = size_t(yp) * p.w + xp;
            const int32_t c = std::abs(U - p.vh[q]) + std::abs(V - p.vv[q]);
            if ((f & 95) == 1 || ((f & FM_HAS_EARLIER) && c < costM[o]))
            {
                out.vhm0[o] = int16_t(U);
                out.vvm0[o] = int16_t(V);
                out.bytes[o] = uint8_t(f | FM_HAS_EARLIER);
                costM[o] = c;
            }
        }
        else
        {
            // The motion leaves the later frame's band: nothing there can
            // contradict it, and nothing else will bring a later vector.
            out.vhm0[o] = int16_t(U);
            out.vvm0[o] = int16_t(V);
            costM[o] = bad;
            if (!(f & FM_HAS_LATER))
            {
                const size_t q = size_t(std::clamp(yp, 0, p.h - 1)) * p.w +
                                 std::clamp(xp, 0, p.w - 1);
                out.vhp0[o] = p.vh[q];
                out.vvp0[o] = p.vv[q];
                costP[o] = bad;
            }
            out.bytes[o] = uint8_t(f | FM_HAS_LATER | FM_HAS_EARLIER);
        }
    }
}

// One row of the later frame splatted backward by 1 - t.
void
splatLaterRow(const FM_VectorBand &m, const FM_VectorBand &p, float vscale, float fp, int32_t bad,
              const FM_CarriedBand &out, int32_t *costM, int32_t *costP, int k)
{
    const int16_t *vh = p.vh + size_t(k) * p.w;
    const int16_t *vv = p.vv + size_t(k) * p.w;
    for (int l = 0; l < p.w; ++l)
    {
        const int U = vh[l], V = vv[l];
        const int x = p.x + l - int(float(U) * fp + 0.5f);
        const int y = p.y + k - int(float(V) * fp + 0.5f);
        if (!inside(x, y, out.w, out.h))
            continue;
        const size_t o = size_t(y) * out.w + x;
        const uint8_t f = out.bytes[o];
        if ((f & FM_LAYER_BITS) != 1)
            continue;
        const int xm = l - int(float(U) / vscale + 0.5f) - (m.x - p.x);
        const int ym = k - int(float(V) / vscale + 0.5f) - (m.y - p.y);
        if (inside(xm, ym, m.w, m.h))
        {
            const size_t q = size_t(ym) * m.w + xm;
            const int32_t c = std::abs(m.vh[q] - U) + std::abs(m.vv[q] - V);
            if ((f & 63) == 1 || ((f & FM_HAS_LATER) && c < costP[o]))
            {
                out.vhp0[o] = int16_t(U);
                out.vvp0[o] = int16_t(V);
                out.bytes[o] = uint8_t(f | FM_HAS_LATER);
                costP[o] = c;
            }
        }
        else
        {
            out.vhp0[o] = int16_t(U);
            out.vvp0[o] = int16_t(V);
            costP[o] = bad;
            if (!(f & FM_HAS_EARLIER))
            {
                const size_t q = size_t(std::clamp(ym, 0, m.h - 1)) * m.w +
                                 std::clamp(xm, 0, m.w - 1);
                out.vhm0[o] = m.vh[q];
                out.vvm0[o] = m.vv[q];
                costM[o] = bad;
            }
            out.bytes[o] = uint8_t(f | FM_HAS_LATER | FM_HAS_EARLIER);
        }
    }
}

// Sweeps over the list entries from first to the end: a hole whose 3 by 3
// box (clipped to the band) holds flagged pixels takes the truncated mean
// of their vectors. Flags are set only after a sweep, so a pixel filled in
// a sweep serves as a neighbour from the next one on. Returns the new
// length of the list.
int
sweepVectorHoles(std::vector<int32_t> &list, std::vector<uint8_t> &filled, int first, int count,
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
} // namespace

void
FM_ProjectWork::reserve(int pixels)
{
    const size_t n = size_t(std::max(pixels, 0));
    if (costM.size() < n)
    {
        costM.resize(n);
        costP.resize(n);
    }
    // A pixel lacking both vectors is listed twice.
    if (holes.size() < 2 * n)
    {
        holes.resize(2 * n);
        filled.resize(2 * n);
    }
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

    const float fm = t / vscale;
    for (int j = 0; j < m.h; ++j)
        splatEarlierRow(m, p, vscale, fm, bad, out, costM, costP, j);
    const float fp = (1.0f - t) / vscale;
    for (int k = 0; k < p.h; ++k)
        splatLaterRow(m, p, vscale, fp, bad, out, costM, costP, k);

    // Later-frame holes first, then earlier-frame holes, each in raster
    // order.
    std::vector<int32_t> &list = work.holes;
    int n1 = 0;
    for (int o = 0; o < pixels; ++o)
        if ((out.bytes[o] & 63) == 1)
            list[n1++] = o;
    int count = n1;
    for (int o = 0; o < pixels; ++o)
        if ((out.bytes[o] & 95) == 1)
            list[count++] = o;
    if (count == 0)
        return;

    count = sweepVectorHoles(list, work.filled, n1, count, FM_HAS_EARLIER, out.vhm0, out.vvm0, out);
    if (count > n1)
        OSprintf("\nholes1 = %d\n", count - n1);
    count = sweepVectorHoles(list, work.filled, 0, count, FM_HAS_LATER, out.vhp0, out.vvp0, out);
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
