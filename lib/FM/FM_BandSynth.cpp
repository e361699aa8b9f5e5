#include "FM_BandSynth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace
{
// The node grid's placement over the frame and its plane multipliers.
struct NodeGrid
{
    const float *avh, *avv;
    int nh;
    double dx, dy;
    float ox, oy;
    float su, sv;
};

// One row of one node cell: the bilinear mix of the cell's four corners
// between columns xa and xb (frame columns), written where the byte is n.
void
expandCellRow(const NodeGrid &g, const uint8_t *bytes, int16_t *outH, int16_t *outV, int bandX,
              int i, int j, float a, float b, int xa, int xb, int n)
{
    const size_t k00 = size_t(j) * g.nh + i, k01 = k00 + g.nh;
    const float leftH = b * g.su * g.avh[k00] + a * g.su * g.avh[k01];
    const float rightH = b * g.su * g.avh[k00 + 1] + a * g.su * g.avh[k01 + 1];
    const float leftV = b * g.sv * g.avv[k00] + a * g.sv * g.avv[k01];
    const float rightV = b * g.sv * g.avv[k00 + 1] + a * g.sv * g.avv[k01 + 1];
    const float fdx = float(g.dx);
    for (int x = xa; x <= xb; ++x)
    {
        const int q = x - bandX;
        if (bytes[q] != n)
            continue;
        const float fx = (float(x) - g.ox) / fdx;
        const float ax = fx - float(i), bx = float(i + 1) - fx;
        outH[q] = int16_t(int(ax * rightH + bx * leftH + 0.5f));
        outV[q] = int16_t(int(ax * rightV + bx * leftV + 0.5f));
    }
}

// Copies the overlap of the output band out of a source frame band.
template <int NC>
void
copySourceBand(const FM_PixelBand &src, const FM_OutputBand &out)
{
    assert(src.dx >= 0 && src.dy >= 0 && src.dx + out.w <= src.w && src.dy + out.h <= src.h);
    for (int c = 0; c < NC; ++c)
        for (int r = 0; r < out.h; ++r)
            std::memcpy(out.planes[c] + size_t(r) * out.w,
                        src.planes[c] + size_t(src.dy + r) * src.w + src.dx,
                        size_t(out.w) * sizeof(int16_t));
}

typedef void (*CopyBandFn)(const FM_PixelBand &, const FM_OutputBand &);
const CopyBandFn theCopies[FM_MAX_CHANNELS] = {copySourceBand<1>, copySourceBand<2>,
                                               copySourceBand<3>};

void
clearCarriedFlags(uint8_t *bytes, size_t pixels, bool oddLayersOnly)
{
    const uint8_t keep = uint8_t(~(FM_HAS_LATER | FM_HAS_EARLIER));
    for (size_t o = 0; o < pixels; ++o)
        if (!oddLayersOnly || (bytes[o] & 1))
            bytes[o] &= keep;
}
} // namespace

void
FManalysisPixelSize(int width, int height, int rho, int nh, int nv, float tau, float tav, float &hs,
                    float &vs)
{
    const int across = int(float(rho) * float(nh - 1) * tau + 1.5f);
    const int down = int(float(rho) * float(nv - 1) * tav + 1.5f);
    hs = float(width) / float(std::max(across, 1));
    vs = float(height) / float(std::max(down, 1));
}

float
FMvectorScale(int mode, float maxNode, float hs, float vs, int rho)
{
    if (mode != 0 || !(maxNode > 0.0f))
        return 1.0f;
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
    g.dx = (double(width) - hs) / (nh - 1);
    g.dy = (double(height) - vs) / (nv - 1);
    g.ox = hs * 0.5f - 0.5f;
    g.oy = vs * 0.5f - 0.5f;
    g.su = hs * float(rho) * vscale;
    g.sv = vs * float(rho) * vscale;
    const float fdy = float(g.dy);

    for (int j = 0; j <= nv - 2; ++j)
    {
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
                expandCellRow(g, bytes + row, outH + row, outV + row, bandX, i, j, a, b, xa, xb,
                              n);
            }
        }
    }

    // Edges the cells do not reach repeat the nearest covered pixel, taken
    // within the rows being computed.
    const int cx = int(std::ceil(g.ox)), cy = int(std::ceil(g.oy));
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
        for (int x = bandX; x <= lastCol; ++x)
        {
            if (!edgeRow && x >= cx && x < width - cx)
                continue;
            const size_t o = row + (x - bandX);
            if (bytes[o] != n)
                continue;
            const size_t s = srcRow + (std::clamp(x, coverLeft, coverRight) - bandX);
            outH[o] = outH[s];
            outV[o] = outV[s];
        }
    }
}

FM_BandSource
FMbandSource(int mode, float t)
{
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
            clearCarriedFlags(out.bytes, pixels, true);
            projectVectors(band.vm, band.vp, band.vscale, band.carried, t, work.project);
            assignLayer(lm, lp, band.carried, band.vscale, t, n);
        }
        clearCarriedFlags(out.bytes, pixels, false);
    }
    if (band.mode != 0 && band.mode != 1)
        return 0;
    FM_BlendTimes local;
    FM_BlendTimes &times = band.times ? *band.times : local;
    times.dtm = 0.5f;
    times.dtp = 0.5f;
    times.dtc = (1.0f - t) - 0.5f;
    return warpAndBlend(times, band.carried, band.vscale, band.m, band.p, out, channels, band.rho,
                        band.nfl, band.borders, work.warp);
}
