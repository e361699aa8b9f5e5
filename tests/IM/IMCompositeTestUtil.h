#ifndef IMCompositeTestUtil_h
#define IMCompositeTestUtil_h

// What the tests of the compositing operations share: rows of samples of
// any depth, the sample conversions written out plainly, repeatable
// values, filled images and the result image an operation describes.

#include "IMOpsTestUtil.h"

#include "IM_Op.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace imtest {

constexpr int U8 = IM_BitDepth::UINT8;
constexpr int U16 = IM_BitDepth::UINT16;
constexpr int F32 = IM_BitDepth::FLOAT32;

// A row of samples of one depth, read and written as doubles.
struct Row
{
    Row(int depth, size_t count) : depth(depth), bytes(count * 4 + 4) {}
    void set(size_t i, double v)
    {
        switch (depth)
        {
        case U8:
            bytes[i] = uint8_t(v);
            break;
        case U16:
            reinterpret_cast<uint16_t *>(bytes.data())[i] = uint16_t(v);
            break;
        default:
            reinterpret_cast<float *>(bytes.data())[i] = float(v);
            break;
        }
    }
    double get(size_t i) const
    {
        switch (depth)
        {
        case U8:
            return bytes[i];
        case U16:
            return reinterpret_cast<const uint16_t *>(bytes.data())[i];
        default:
            return reinterpret_cast<const float *>(bytes.data())[i];
        }
    }
    void *data() { return bytes.data(); }

    int depth;
    std::vector<unsigned char> bytes;
};

// A value of depth from into depth to: 8 to 16 bits by 256, 16 to 8 bits
// the high byte, floats quantised exactly, integers to float by division.
inline double
toDepth(int to, int from, double v)
{
    if (to == from)
        return v;
    const float f = float(v);
    switch (to)
    {
    case U8:
        if (from == U16)
            return std::floor(v / 256);
        return !(f > 0.0f) ? 0 : f >= 0.99803924560546875f ? 255 : double(int(double(f) * 255.0 + 0.5));
    case U16:
        if (from == U8)
            return v * 256;
        return !(f > 0.0f) ? 0 : f >= 0.99999237060546875f ? 65535 : double(int(double(f) * 65535.0 + 0.5));
    default:
        return double(float(v / (from == U8 ? 255.0 : 65535.0)));
    }
}

inline double
fullOf(int depth)
{
    return depth == U8 ? 255 : depth == U16 ? 65535 : 1.0;
}

// A repeatable value of a depth: the extremes often, else anything.
inline double
randomValue(int depth, uint32_t &s)
{
    s = s * 1664525u + 1013904223u;
    const uint32_t r = s >> 8;
    switch (r % 5)
    {
    case 0:
        return 0;
    case 1:
        return fullOf(depth);
    default:
        if (depth == F32)
            return double(r % 30001) / 20000.0 - 0.25;
        return double(r % uint32_t(fullOf(depth) + 1));
    }
}

// An image over r of one pixel value everywhere, with a backing colour
// when one is given.
inline ImgPtr
filled(const IM_Region &r, int depth, int channels, const std::vector<double> &pixel,
       const std::vector<float> &backing)
{
    ImgPtr image = makeImage(r.getWidth(), r.getHeight(), r.getX(), r.getY(), depth, channels);
    for (int y = r.getY(); y <= r.getTopY(); ++y)
        for (int x = r.getX(); x <= r.getLastX(); ++x)
            for (int c = 0; c < channels; ++c)
                setSample(image.get(), x, y, c, pixel[size_t(c)]);
    if (!backing.empty())
        image->setBackingColor(backing);
    return image;
}

// The result image an operation describes for its inputs (missing ones
// given as descriptors without channels); null when it describes none.
inline ImgPtr
resultFor(IM_Op &op, const std::vector<IM_Img *> &inputs)
{
    std::vector<IM_ImgDesc> descs;
    for (IM_Img *image : inputs)
        descs.push_back(image ? IM_ImgDesc(*image) : IM_ImgDesc());
    while (descs.size() < 4)
        descs.emplace_back();
    IM_ImgDesc desc;
    if (!op.computeResultDesc(descs, desc))
        return ImgPtr();
    return ImgPtr(IM_Img::create(desc, "result"));
}

} // namespace imtest

#endif
