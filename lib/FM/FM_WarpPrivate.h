#ifndef FM_WarpPrivate_h
#define FM_WarpPrivate_h

// The parts of the warp shared by its source files: the values of one
// band's warp, the split of a coordinate into taps, one row's prepared
// taps, what both frames show in place at a pixel, and the whole-motion
// refinement of pixels whose fetches disagree and the sweeps of plain
// edges over plain ground (FM_WarpRefine.cpp) with its side anchors
// (FM_WarpAnchors.cpp), and the mean of grain along a row
// (FM_WarpGrain.cpp).

#include "FM_Warp.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace FM_WarpParts
{
// The warp's values for one band, fixed before the rows run.
struct WarpSetup
{
    const FM_CarriedBand *vec;
    const FM_PixelBand *m, *p;
    const FM_OutputBand *out;
    float vscale;
    float A, B;      // weights of the earlier and of the later frame
    float gm, gp;    // fractions of the vectors to the earlier and the later frame
    float offMX, offPX; // horizontal frame shifts (fractional)
    int offMY, offPY;   // vertical frame shifts (whole rows)
    // Every output pixel in place lies on a whole sample of both frames,
    // inside them.
    bool whole;
    // Pixels whose fetches disagree try the whole motions of their blocks.
    bool refine;
};

// A coordinate split into a base tap and a fraction, clamped into a band of
// n samples.
inline void
splitCoordinate(float c, int n, int &base, float &frac)
{
    if (n < 2 || c < 0.0f)
    {
        base = 0;
        frac = 0.0f;
    }
    else if (c > float(n - 2))
    {
        base = n - 2;
        frac = std::min(c, float(n - 1)) - float(n - 2);
    }
    else
    {
        base = int(c);
        frac = c - float(base);
    }
}

// The weighted samples of four taps added into sums, in tap order; returns
// their total weight.
template <int NC>
inline __attribute__((always_inline)) float
addTaps(const FM_PixelBand &b, size_t i0, size_t i1, size_t i2, size_t i3, float w0, float w1,
        float w2, float w3, float (&sums)[NC])
{
#pragma GCC unroll 3
    for (int c = 0; c < NC; ++c)
    {
        const int16_t *plane = b.planes[c];
        float v = sums[c];
        v += w0 * float(plane[i0]);
        v += w1 * float(plane[i1]);
        v += w2 * float(plane[i2]);
        v += w3 * float(plane[i3]);
        sums[c] = v;
    }
    return ((w0 + w1) + w2) + w3;
}

// One frame's taps for one row, made before the row's pixels are blended:
// for every pixel the base tap column and row and the four bilinear
// weights, in the same single-precision operations, in the same order, as
// the plain per-pixel computation (so every weight is bit for bit the
// same). Needs a frame of at least 2 by 2 samples.
struct RowTaps
{
    int32_t *bx, *by;
    float *w0, *w1, *w2, *w3;
};

// The taps of one pixel at (X, Y).
inline void
prepareTap(const FM_PixelBand &b, float weight, float X, float Y, const RowTaps &t, int x)
{
    int bx, by;
    float fx, fy;
    splitCoordinate(X, b.w, bx, fx);
    splitCoordinate(Y, b.h, by, fy);
    t.bx[x] = bx;
    t.by[x] = by;
    t.w0[x] = weight * (1.0f - fx) * (1.0f - fy);
    t.w1[x] = weight * fx * (1.0f - fy);
    t.w2[x] = weight * (1.0f - fx) * fy;
    t.w3[x] = weight * fx * fy;
}

// The prepared taps of one pixel that count (whole byte equal to l) added
// into sums; returns their total weight.
template <int NC>
inline __attribute__((always_inline)) float
gatherPrepared(const FM_PixelBand &b, const RowTaps &t, int x, uint8_t l, float (&sums)[NC])
{
    const size_t i0 = size_t(t.by[x]) * b.w + size_t(t.bx[x]);
    const size_t i1 = i0 + 1, i2 = i0 + b.w, i3 = i2 + 1;
    const float w0 = b.bytes[i0] == l ? t.w0[x] : 0.0f;
    const float w1 = b.bytes[i1] == l ? t.w1[x] : 0.0f;
    const float w2 = b.bytes[i2] == l ? t.w2[x] : 0.0f;
    const float w3 = b.bytes[i3] == l ? t.w3[x] : 0.0f;
    return addTaps(b, i0, i1, i2, i3, w0, w1, w2, w3, sums);
}

// What both frames show in place at pixel x of an output row, on the
// pixel's layer: layers are the row's output bytes, ym and yp its rows in
// the earlier and the later frame. False where either sample lies on
// another layer. The caller knows both samples lie inside the frames.
template <int NC>
inline __attribute__((always_inline)) bool
inPlaceInside(const WarpSetup &s, const uint8_t *layers, int ym, int yp, int x, float *cm,
              float *cp)
{
    const uint8_t l = layers[x] & FM_LAYER_BITS;
    const size_t im = size_t(ym) * s.m->w + size_t(x + s.m->dx);
    const size_t ip = size_t(yp) * s.p->w + size_t(x + s.p->dx);
    if (s.m->bytes[im] != l || s.p->bytes[ip] != l)
        return false;
    for (int c = 0; c < NC; ++c)
    {
        cm[c] = float(s.m->planes[c][im]);
        cp[c] = float(s.p->planes[c][ip]);
    }
    return true;
}

// The same at pixel x of row y, false also where either sample lies
// outside its frame.
template <int NC>
inline bool
inPlace(const WarpSetup &s, int y, int x, float *cm, float *cp)
{
    const int xm = x + s.m->dx, ym = y + s.m->dy + s.offMY;
    const int xp = x + s.p->dx, yp = y + s.p->dy + s.offPY;
    if (xm < 0 || xm >= s.m->w || ym < 0 || ym >= s.m->h || xp < 0 || xp >= s.p->w || yp < 0 ||
        yp >= s.p->h)
        return false;
    return inPlaceInside<NC>(s, s.out->bytes + size_t(y) * s.out->w, ym, yp, x, cm, cp);
}

// The largest difference per channel, in log codes, between the two frames
// at a pixel that may still be taken for a still pixel: a few 8-bit
// levels in the mid-tones.
const float theStillCodes = 6.0f;

// The side of the square blocks of output pixels the refinement chooses
// whole motions for (FM_WarpRefine.cpp tells how), cut from the output
// band's own corner.
const int theRefineBlock = 8;

// Where an output pixel is fetched from in both frames.
struct FetchPair
{
    float XM, YM, XP, YP;
};

// The fetches of output pixel (x, y) under a full motion (dx, dy) in
// pixels from the earlier frame to the later one.
inline FetchPair
fetchFor(const WarpSetup &s, int x, int y, float dx, float dy)
{
    return {float(x + s.m->dx) + s.offMX - dx * s.gm, float(y + s.m->dy + s.offMY) - dy * s.gm,
            float(x + s.p->dx) + s.offPX + dx * s.gp, float(y + s.p->dy + s.offPY) + dy * s.gp};
}

// The sum over a rectangle of w by h pixels and every channel of the
// differences between the two frames, fetched from (f.XM + i, f.YM + j)
// and (f.XP + i, f.YP + j) for i < w, j < h; given up (at least bound) once
// it reaches bound.
template <int NC>
float rectMismatch(const WarpSetup &s, const FetchPair &f, int w, int h, float bound);

// The side anchors of the block motions (FM_WarpAnchors.cpp). A searched
// block within theAnchorSide pixels of the output band's left or right
// side looks for an anchor.
const int theAnchorSide = theRefineBlock;

// A block and the whole motion it kept (or its rounded vector, when it kept
// none; and the bound to match it within) or anchors.
struct EdgeBlock
{
    int bx, by;
    float dx, dy;
    float bound;
};

// The anchor of the block [x0, x1) by [y0, y1), if it has one, added to the
// anchors: cx, cy its rounded vector, bound what its match must stay
// under, codes theStillCodes a channel over the block, (bx, by) the block.
template <int NC>
void findAnchor(const WarpSetup &s, int x0, int y0, int x1, int y1, float cx, float cy,
                float bound, float codes, int bx, int by, std::vector<EdgeBlock> &anchors);

// The anchors' motions taken by the kept blocks along their edges, written
// into the table of kept motions (across blocks a row).
template <int NC>
void carryAnchors(const WarpSetup &s, const std::vector<EdgeBlock> &keptBlocks,
                  const std::vector<EdgeBlock> &anchors, std::vector<float> &table, int across);

// Per block of theRefineBlock by theRefineBlock output pixels, the kept
// whole motion (dx, dy) in the table, NaN where the block keeps its vectors;
// across is the number of blocks in a row.
template <int NC>
void chooseBlockMotions(const WarpSetup &s, std::vector<float> &table, int &across);

// The pixels of row y whose fetches disagree and that take a block's whole
// motion: their prepared taps become those of the motion's fetches.
template <int NC>
void refineRow(const WarpSetup &s, int y, const RowTaps &tm, const RowTaps &tp,
               const std::vector<float> &table, int across);

// The runs of row y where the frames differ widely in place while each is
// flat over them, between plain ground that one frame's colour continues:
// each pixel of them whose fetches along the vectors differ widely takes
// the one frame, in place, whose colour the moving edge has left there at
// the sample time, the other frame's weights made 0. Only where every
// pixel in place lies on whole samples of both frames.
template <int NC>
void sweepRow(const WarpSetup &s, int y, const RowTaps &tm, const RowTaps &tp);

// How many columns to either side of a grain pixel its row's grain is
// averaged over.
const int theGrainReach = 8;

// The pixels of the blended row y that are grain (their vectors still,
// the two frames widely apart in place and along the vectors, and their
// change in place unlike that of both neighbours along the row) each take
// the rounded mean of the blends of the grain pixels of the row within
// theGrainReach columns, itself among them. Reads only both frames, at the row's own pixels in place
// and along its vectors as the blend does, and the row's own blends,
// which no other row touches, so any cut of the frame into bands of rows
// gives the same. Only where the frames are not shifted by a fraction of
// a pixel; work is scratch storage.
template <int NC>
void averageGrainRow(const WarpSetup &s, int y, std::vector<int32_t> &work);
} // namespace FM_WarpParts

#endif
