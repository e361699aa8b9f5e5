#ifndef FM_Warp_h
#define FM_Warp_h

// The pixels of one band of an in-between frame: both source frames fetched
// along the carried vectors by bilinear interpolation over taps of the
// pixel's own layer, blended by time; pixels whose two fetches disagree may
// take a whole motion near the vectors under which the frames match better;
// pixels that both frames show alike in place, no worse than along the
// vectors and apart along them, are blended in place; pixels with too little usable weight become pixel holes, filled
// from their neighbours (own layer first).
//
// Pixels are 16-bit log samples, one plane per channel, at most three
// channels. Byte planes hold the layer number in bits 0-4; bit 7 marks a
// layer-boundary zone in the source byte planes and a pixel hole in the
// output one.

#include "FM_Project.h"

#include <cstdint>
#include <vector>

const int FM_MAX_CHANNELS = 3;

// One source frame band: its channel planes and byte plane, w by h, and the
// offset of the output band inside it (output band origin minus this band's
// origin).
struct FM_PixelBand
{
    const int16_t *planes[FM_MAX_CHANNELS] = {};
    uint8_t *bytes = nullptr;
    int w = 0, h = 0;
    int dx = 0, dy = 0;
};

// The synthesised band: channel planes and byte plane, w by h.
struct FM_OutputBand
{
    int16_t *planes[FM_MAX_CHANNELS] = {};
    uint8_t *bytes = nullptr;
    int w = 0, h = 0;
};

// The times and frame offsets of one blend: dtm, dtp, dtc weight the
// frames, dhm/dvm and dhp/dvp shift them (in units of rho).
struct FM_BlendTimes
{
    float dtm = 0.5f, dtp = 0.5f, dtc = 0.0f;
    float dhm = 0, dhp = 0, dvm = 0, dvp = 0;
};

// Work storage of the warp, made once per band call and reused for every
// sample time: the hole list, the copy of the output byte plane, and one
// row's tap positions and bilinear weights of both frames.
struct FM_WarpWork
{
    FM_ListBuffer<int32_t> holes;
    FM_ListBuffer<uint8_t> bytes;
    std::vector<int32_t> tapBase;
    std::vector<float> tapWeight;
    // Per block of output pixels, the whole motion its pixels may take
    // (two values a block, NaN for none).
    std::vector<float> blockMotion;
    // Scratch storage of the mean of grain along a row.
    std::vector<int32_t> grain;
};

// The largest value a blended sample may take.
const int FM_SAMPLE_CAP = 16000;

// Computes every pixel of the output band from the two frames along the
// carried vectors (vscale units per pixel), marks the layer-boundary zones
// of both frames for layers 2 .. nfl (borders[L] per layer, 1 when borders
// is null) and fills the
// pixel holes. With refine, pixels whose two fetches disagree try whole
// motions near the carried vectors (chosen per block of pixels by how well
// the two frames match under them), as the warp of motion vectors does; a
// blend without motion leaves it off. Returns 0 when every pixel got a
// value, 1 when holes were left (and printed).
int warpAndBlend(const FM_BlendTimes &times, const FM_CarriedBand &vectors, float vscale,
                 const FM_PixelBand &m, const FM_PixelBand &p, const FM_OutputBand &out,
                 int channels, int rho, int nfl, const int *borders, FM_WarpWork &work,
                 bool refine = false);

#endif
