// Grain: content that changes from frame to frame without moving (film
// grain, a pattern of noise redrawn every frame). Neither frame predicts
// the other there, and the blend of the two at each pixel keeps half of
// each frame's noise; the mean of nearby grain pixels along the row is a
// steadier guess of what stands there between the frames.

#include "FM_WarpPrivate.h"

#include <algorithm>
#include <cmath>

namespace FM_WarpParts
{
namespace
{
// The furthest a still pixel's vectors may fetch from it, in pixels.
const float theGrainStillPixels = 0.5f;

template <int NC>
inline float
distanceOf(const float (&a)[NC], const float (&b)[NC])
{
    float d = 0.0f;
    for (int c = 0; c < NC; ++c)
        d += std::fabs(a[c] - b[c]);
    return d;
}

// The bilinear fetch of frame b at (X, Y) on layer l, clamped into it;
// false unless all four taps lie on the layer.
template <int NC>
bool
fetchOn(const FM_PixelBand &b, float X, float Y, uint8_t l, float (&value)[NC])
{
    int bx, by;
    float fx, fy;
    splitCoordinate(X, b.w, bx, fx);
    splitCoordinate(Y, b.h, by, fy);
    const int bx1 = b.w > 1 ? bx + 1 : bx, by1 = b.h > 1 ? by + 1 : by;
    const size_t i0 = size_t(by) * b.w + size_t(bx), i1 = size_t(by) * b.w + size_t(bx1);
    const size_t i2 = size_t(by1) * b.w + size_t(bx), i3 = size_t(by1) * b.w + size_t(bx1);
    if (b.bytes[i0] != l || b.bytes[i1] != l || b.bytes[i2] != l || b.bytes[i3] != l)
        return false;
    for (int c = 0; c < NC; ++c)
    {
        const int16_t *plane = b.planes[c];
        value[c] = (1.0f - fy) * ((1.0f - fx) * float(plane[i0]) + fx * float(plane[i1])) +
                   fy * ((1.0f - fx) * float(plane[i2]) + fx * float(plane[i3]));
    }
    return true;
}

// Whether pixel x of row y is grain: its vectors fetch within
// theGrainStillPixels of it, the two frames differ widely in place and
// along the vectors (where the vectors match them, slow motion over
// detail, the frames agree along them), and
// their change there differs widely from the change at both neighbours
// along the row. A change that is the same over its neighbourhood (a fade,
// a plain edge sweeping over plain ground, flat in both frames) is no
// grain.
template <int NC>
bool
isGrain(const WarpSetup &s, int y, int x)
{
    const FM_CarriedBand &v = *s.vec;
    const FM_OutputBand &out = *s.out;
    const size_t o = size_t(y) * out.w + size_t(x);
    const float reach = theGrainStillPixels * s.vscale;
    if (out.bytes[o] & FM_PIXEL_HOLE)
        return false;
    if (std::fabs(float(v.vhm0[o]) * s.gm) > reach || std::fabs(float(v.vvm0[o]) * s.gm) > reach ||
        std::fabs(float(v.vhp0[o]) * s.gp) > reach || std::fabs(float(v.vvp0[o]) * s.gp) > reach)
        return false;
    if (x < 1 || x + 1 >= out.w)
        return false;
    const float apart = 4.0f * theStillCodes * NC;
    float cm[NC], cp[NC];
    if (!inPlace<NC>(s, y, x, cm, cp) || distanceOf<NC>(cm, cp) <= apart)
        return false;
    const uint8_t l = out.bytes[o] & FM_LAYER_BITS;
    float em[NC], ep[NC];
    const float xm = float(x + s.m->dx) - float(v.vhm0[o]) * s.gm / s.vscale;
    const float ym = float(y + s.m->dy + s.offMY) - float(v.vvm0[o]) * s.gm / s.vscale;
    const float xp = float(x + s.p->dx) + float(v.vhp0[o]) * s.gp / s.vscale;
    const float yp = float(y + s.p->dy + s.offPY) + float(v.vvp0[o]) * s.gp / s.vscale;
    if (!fetchOn<NC>(*s.m, xm, ym, l, em) || !fetchOn<NC>(*s.p, xp, yp, l, ep) ||
        distanceOf<NC>(em, ep) <= apart)
        return false;
    float change[NC];
    for (int c = 0; c < NC; ++c)
        change[c] = cp[c] - cm[c];
    for (int side = -1; side <= 1; side += 2)
    {
        float nm[NC], np[NC], nearby[NC];
        if (!inPlace<NC>(s, y, x + side, nm, np))
            return false;
        for (int c = 0; c < NC; ++c)
            nearby[c] = np[c] - nm[c];
        if (distanceOf<NC>(change, nearby) <= apart)
            return false;
    }
    return true;
}
} // namespace

template <int NC>
void
averageGrainRow(const WarpSetup &s, int y, std::vector<int32_t> &work)
{
    const FM_OutputBand &out = *s.out;
    const int w = out.w;
    const size_t row = size_t(y) * w;
    work.resize(size_t(NC + 2) * size_t(w + 1));
    // Per pixel whether it is grain; then per channel the running sums of
    // the blended grain samples, and the running count of grain pixels,
    // each w + 1 long (entry x sums pixels 0 .. x - 1).
    int32_t *grain = work.data();
    int32_t *count = grain + w;
    int32_t *sums = count + (w + 1);
    bool any = false;
    for (int x = 0; x < w; ++x)
    {
        grain[x] = isGrain<NC>(s, y, x);
        any = any || grain[x];
    }
    if (!any)
        return;
    count[0] = 0;
    for (int c = 0; c < NC; ++c)
        sums[size_t(c) * (w + 1)] = 0;
    for (int x = 0; x < w; ++x)
    {
        count[x + 1] = count[x] + grain[x];
        for (int c = 0; c < NC; ++c)
        {
            int32_t *sc = sums + size_t(c) * (w + 1);
            sc[x + 1] = sc[x] + (grain[x] ? int32_t(out.planes[c][row + x]) : 0);
        }
    }
    // Every grain pixel takes the rounded mean of the blends of the grain
    // pixels within theGrainReach columns of it, its own among them.
    for (int x = 0; x < w; ++x)
    {
        if (!grain[x])
            continue;
        const int a = std::max(x - theGrainReach, 0), b = std::min(x + theGrainReach + 1, w);
        const int32_t n = count[b] - count[a];
        for (int c = 0; c < NC; ++c)
        {
            const int32_t *sc = sums + size_t(c) * (w + 1);
            const int32_t total = sc[b] - sc[a];
            // Rounded to the nearest code, halves upwards, for either sign.
            const int32_t twice = 2 * total + n;
            const int32_t q = twice >= 0 ? twice / (2 * n) : -((-twice + 2 * n - 1) / (2 * n));
            out.planes[c][row + x] = int16_t(q);
        }
    }
}

template void averageGrainRow<1>(const WarpSetup &, int, std::vector<int32_t> &);
template void averageGrainRow<2>(const WarpSetup &, int, std::vector<int32_t> &);
template void averageGrainRow<3>(const WarpSetup &, int, std::vector<int32_t> &);
} // namespace FM_WarpParts
