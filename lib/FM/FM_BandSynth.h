#ifndef FM_BandSynth_h
#define FM_BandSynth_h

// Synthesis of one band of an in-between frame from the two source frames
// of an interval and the node vectors of its motion-vector file: the dense
// 16-bit vector planes, the choice between copying a source frame and
// synthesising, and the synthesis itself (projection, layer assignment,
// warp and blend).

#include "FM_Project.h"
#include "FM_Warp.h"

#include <cstddef>
#include <cstdint>

// The size of an analysis pixel in output pixels, across (hs) and down (vs),
// for a frame of width by height and an nh by nv node grid spaced tau by tav
// (in units of rho).
void FManalysisPixelSize(int width, int height, int rho, int nh, int nv, float tau, float tav,
                         float &hs, float &vs);

// The largest vector a 16-bit unit may stand for is 1/FM_MAX_VSCALE pixel:
// below a quarter-pixel of motion the scale stops growing, so that vectors,
// costs and the bad cost keep their range.
const float FM_MAX_VSCALE = 65536.0f;

// The number of 16-bit units per output pixel: 1 outside mode 0 or without
// motion, else the scale that maps the longest node value (maxNode, in
// units of rho) to 16384 units, at most FM_MAX_VSCALE.
float FMvectorScale(int mode, float maxNode, float hs, float vs, int rho);

// The largest absolute value of count node values of both components.
float FMlargestNodeValue(const float *avh, const float *avv, size_t count);

// Writes the dense vectors of layer n (the pixels whose byte equals n) of
// rows firstRow .. firstRow + rows - 1 (frame rows) of a frame band that
// starts at frame column bandX and is bandWidth wide. avh and avv hold the
// node values, node (i, j) at j * nh + i; bytes, outH and outV point at the
// first row to compute, with bandWidth pixels per row. Pixels outside the
// node grid repeat the nearest covered pixel.
void expandNodeVectors(const uint8_t *bytes, const float *avh, const float *avv, int16_t *outH,
                       int16_t *outV, float vscale, int rho, int nh, int nv, int width, int height,
                       float hs, float vs, int bandX, int firstRow, int bandWidth, int rows, int n);

// What a band gets at a sample time.
enum FM_BandSource
{
    FM_COPY_EARLIER,
    FM_COPY_LATER,
    FM_SYNTHESISE
};
FM_BandSource FMbandSource(int mode, float t);

// Everything one synthesis of a band reads and writes, as planes. The
// source bands carry the offsets of the output band inside them; the dense
// vector bands their origins relative to the output band.
struct FM_BandPlanes
{
    int mode = 0;
    int channels = 1;
    int nfl = 1;
    int rho = 1;
    float vscale = 1.0f;
    const int *borders = nullptr; // per layer 1 .. nfl
    FM_PixelBand m, p;            // earlier and later frame
    FM_VectorBand vm, vp;         // their dense vectors
    FM_CarriedBand carried;       // vectors carried to the output band
    FM_OutputBand out;            // shares its byte plane with carried
    FM_BlendTimes *times = nullptr; // written before the blend
};

// Work storage made once per band call and reused for every sample time.
struct FM_BandWork
{
    FM_ProjectWork project;
    FM_WarpWork warp;
};

// Fills the output band for time t (0 the earlier frame, 1 the later one):
// a copy of the nearer source frame near either end (and in mode 2),
// otherwise the projection per layer (mode 0) and the warp and blend.
// Returns the warp's result (1 when pixel holes were left), else 0.
int FMsynthesiseBand(const FM_BandPlanes &band, float t, FM_BandWork &work);

#endif
