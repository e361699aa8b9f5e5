#ifndef FM_Project_h
#define FM_Project_h

// Carrying the dense motion of the two source frames to the pixels of an
// in-between frame: forward splatting of both vector fields, filling of the
// pixels no vector reached, and the layer assignment of multi-layer frames.
//
// All planes are row-major with the width of their band. Vectors are 16-bit
// fixed point, vscale units per pixel, pointing from the earlier frame to
// the later one. The output band's byte plane holds the layer number in
// bits 0-4, bit 6 once an earlier-frame vector was carried to the pixel and
// bit 5 once a later-frame vector was.

#include <cstdint>
#include <memory>
#include <vector>

const uint8_t FM_LAYER_BITS = 31;
const uint8_t FM_HAS_LATER = 32;
const uint8_t FM_HAS_EARLIER = 64;
const uint8_t FM_PIXEL_HOLE = 128;

// One plane pair of a source frame band: its vectors, its size, and its
// origin relative to the output band (usually zero or negative).
struct FM_VectorBand
{
    const int16_t *vh = nullptr;
    const int16_t *vv = nullptr;
    int x = 0, y = 0;
    int w = 0, h = 0;
};

// The carried vectors of the output band (w by h) and its byte plane.
struct FM_CarriedBand
{
    int16_t *vhm0 = nullptr, *vvm0 = nullptr; // from the earlier frame
    int16_t *vhp0 = nullptr, *vvp0 = nullptr; // from the later frame
    uint8_t *bytes = nullptr;
    int w = 0, h = 0;
};

// Storage for a list whose entries are written before they are read (a
// hole list and its flags): growing it does not clear it, so the pages a
// short list never reaches are never touched.
template <typename T>
class FM_ListBuffer
{
public:
    // Room for at least n entries; the entries are then unset.
    void reserve(size_t n)
    {
        if (n > mySize)
        {
            myData.reset(new T[n]);
            mySize = n;
        }
    }
    size_t size() const { return mySize; }
    T *data() { return myData.get(); }
    T &operator[](size_t i) { return myData[i]; }

private:
    std::unique_ptr<T[]> myData;
    size_t mySize = 0;
};

// Work storage of the projection, made once per band call and reused for
// every sample time and layer pass: the two cost planes and the hole list.
// Costs are 32-bit so that no cost or bad cost can wrap. A pixel's cost is
// read only where its vector's flag is set, and is written with it, so the
// planes are not cleared.
struct FM_ProjectWork
{
    FM_ListBuffer<int32_t> costM, costP;
    FM_ListBuffer<int32_t> holes;
    FM_ListBuffer<uint8_t> filled;
    // One source row's landing steps of a splat (four per pixel).
    std::vector<int32_t> steps;
    // Sizes the storage for an output band of that many pixels.
    void reserve(int pixels);
};

// The cost given to a vector that leaves the other frame's band: five pixels
// of vector difference.
int32_t FMbadCost(float vscale);

// Splats the earlier-frame vectors forward by t and the later-frame vectors
// backward by 1 - t into the pixels of layer 1 whose carried flags the
// caller has cleared, keeping per pixel the vector that agrees best with the
// other frame, then fills the pixels left without a vector from their
// neighbours. Prints the number of holes that could not be filled.
void projectVectors(const FM_VectorBand &m, const FM_VectorBand &p, float vscale,
                    const FM_CarriedBand &out, float t, FM_ProjectWork &work);

// A source frame band's byte plane for the layer assignment.
struct FM_LayerBand
{
    const uint8_t *bytes = nullptr;
    int x = 0, y = 0; // origin relative to the output band
    int w = 0, h = 0;
};

// Moves the layer-1 pixels of the output band that both source frames see
// in layer n or above into layer n, trying the positions of a half-pixel
// search around the carried vectors. Does nothing for n = 1.
void assignLayer(const FM_LayerBand &m, const FM_LayerBand &p, const FM_CarriedBand &out,
                 float vscale, float t, int n);

#endif
