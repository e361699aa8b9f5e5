#include "IM_Zcomp.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IM_UnaryLines.h"
#include "IM_UtilPixel.h"

#include <algorithm>
#include <cstdint>

namespace {

// One layer on the current line.
struct Layer
{
    const void *rgba;
    const float *depth;
    int pair;
};

inline uint8_t
over(uint8_t c, uint8_t a, uint8_t out)
{
    return uint8_t(std::min<uint32_t>(255u, c + IMdiv255((255u - a) * uint32_t(out))));
}

inline uint16_t
over(uint16_t c, uint16_t a, uint16_t out)
{
    return uint16_t(std::min<uint32_t>(65535u, c + IMdiv65535((65535u - a) * uint32_t(out))));
}

inline float
over(float c, float a, float out)
{
    return c + (1.0f - a) * out;
}

// Composites one line. order holds the layer indices, far to near, from
// the previous pixel; insertion sort keeps it cheap while the depth order
// stays the same from pixel to pixel.
// One layer over what lies behind it, on colour and alpha.
template <typename T>
inline void
overPixel(T &r, T &g, T &b, T &a, const T *p)
{
    r = over(p[0], p[3], r);
    g = over(p[1], p[3], g);
    b = over(p[2], p[3], b);
    a = over(p[3], p[3], a);
}

// Two layers need one comparison per pixel; equal depths keep pair 0
// farther.
template <typename T>
void
compositeTwo(T *dst, int width, const std::vector<Layer> &layers, bool larger)
{
    const T *p0 = static_cast<const T *>(layers[0].rgba);
    const T *p1 = static_cast<const T *>(layers[1].rgba);
    const float *z0 = layers[0].depth;
    const float *z1 = layers[1].depth;
    for (int x = 0; x < width; ++x, dst += 4, p0 += 4, p1 += 4)
    {
        const bool swap = larger ? z1[x] < z0[x] : z1[x] > z0[x];
        const T *far = swap ? p1 : p0;
        const T *near = swap ? p0 : p1;
        T r = T(0), g = T(0), b = T(0), a = T(0);
        overPixel(r, g, b, a, far);
        overPixel(r, g, b, a, near);
        dst[0] = r;
        dst[1] = g;
        dst[2] = b;
        dst[3] = a;
    }
}

template <typename T>
void
compositeLine(T *dst, int width, std::vector<Layer> &layers, std::vector<int> &order, bool larger)
{
    const int n = int(layers.size());
    if (n == 2)
    {
        compositeTwo(dst, width, layers, larger);
        return;
    }
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    // True when layer i lies farther than layer j; equal depths by pair.
    auto farther = [&](int i, int j, int x) {
        const float di = layers[size_t(i)].depth[x], dj = layers[size_t(j)].depth[x];
        if (di != dj)
            return larger ? di < dj : di > dj;
        return i < j;
    };
    for (int x = 0; x < width; ++x, dst += 4)
    {
        for (int k = 1; k < n; ++k)
        {
            const int v = order[size_t(k)];
            int m = k;
            while (m > 0 && farther(v, order[size_t(m - 1)], x))
            {
                order[size_t(m)] = order[size_t(m - 1)];
                --m;
            }
            order[size_t(m)] = v;
        }
        T r = T(0), g = T(0), b = T(0), a = T(0);
        for (int k = 0; k < n; ++k)
        {
            const T *p = static_cast<const T *>(layers[size_t(order[size_t(k)])].rgba) + 4 * x;
            overPixel(r, g, b, a, p);
        }
        dst[0] = r;
        dst[1] = g;
        dst[2] = b;
        dst[3] = a;
    }
}

// compositeLine on a line of the result's pixel type.
typedef void (*CompositeLineFn)(void *dst, int width, std::vector<Layer> &layers,
                                std::vector<int> &order, bool larger);

template <typename T>
void
compositeLineOf(void *dst, int width, std::vector<Layer> &layers, std::vector<int> &order,
                bool larger)
{
    compositeLine(static_cast<T *>(dst), width, layers, order, larger);
}

} // namespace

IM_Zcomp::~IM_Zcomp() = default;

bool
IM_Zcomp::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.empty())
        return false;
    result = inputDescs[0];
    return true;
}

bool
IM_Zcomp::computeInputDescs(const IM_Region &, std::vector<IM_Region> &needed)
{
    needed.insert(needed.end(), myRegions.begin(), myRegions.end());
    return true;
}

bool
IM_Zcomp::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    using Rules = IM_UnaryLines::Rules;
    bool ignored = false;
    IM_Img *self = nullptr;
    if (!IM_UnaryLines::checkImages(result, self, IM_UnaryLines::inputRules("result", false),
                                    ignored))
        return false;
    const int depth = result->getBitDepth();
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        IM_Img *in = inputs[i];
        // Each input present, of the result's size, named first.
        Rules sized = IM_UnaryLines::inputRules("result", true);
        sized.resultName = "input";
        sized.sameSize = true;
        IM_Img *same = result;
        if (!IM_UnaryLines::checkImages(in, same, sized, ignored))
            return false;
        // The layers are read at the result's coordinates.
        Rules placed = IM_UnaryLines::inputRules("input", true);
        placed.sourceCoversResult = true;
        if (!IM_UnaryLines::checkImages(result, in, placed, ignored))
            return false;
        // An RGBA layer of the result's depth, then its float depths.
        const bool rgba = i % 2 == 0;
        Rules layer = IM_UnaryLines::inputRules(rgba ? "rgba input" : "alpha input", true);
        layer.sourceChannels = rgba ? 4 : 1;
        layer.sourceDepth = rgba ? depth : int(IM_BitDepth::FLOAT32);
        if (!IM_UnaryLines::checkImages(result, in, layer, ignored))
            return false;
    }
    Rules four;
    four.channels = 4;
    four.sourceName = "result";
    four.sourceCoversResult = false;
    self = nullptr;
    if (!IM_UnaryLines::checkImages(result, self, four, ignored))
        return false;
    // The layers are read from the list; the base's input stays unset.
    myInputs = &inputs;
    const bool ok = runBands(result, nullptr);
    myInputs = nullptr;
    return ok;
}

bool
IM_Zcomp::processLines(int lastLine, int firstLine)
{
    const int width = myResult->getWidth();
    if (width <= 0)
        return true;
    if (!myResult->getData())
        return false;
    const std::vector<IM_Img *> &inputs = *myInputs;
    const size_t pairs = inputs.size() / 2;
    for (size_t p = 0; p < pairs; ++p)
        if (!inputs[2 * p]->getData() || !inputs[2 * p + 1]->getData())
            return false;
    // One list per band, reused from line to line.
    std::vector<Layer> layers(pairs);
    std::vector<int> order(pairs);
    const bool larger = myLargerIsCloser != 0;
    // The line kernel of the result's pixel type, picked once for the band
    // and called line by line: compiled on its own, its pixel loop keeps
    // the layers' pointers in registers.
    const CompositeLineFn line = IMwithPixelType(
        myResult->getBitDepth(),
        [](auto sample) -> CompositeLineFn { return &compositeLineOf<decltype(sample)>; },
        []() -> CompositeLineFn { return nullptr; });
    if (!line)
        return false;
    IM_UnaryLines::Band lines(nullptr, nullptr, lastLine, firstLine);
    for (int y; lines.next(y);)
    {
        for (size_t p = 0; p < pairs; ++p)
            layers[p] = {inputs[2 * p]->getLineAddr(y),
                         static_cast<const float *>(inputs[2 * p + 1]->getLineAddr(y)), int(p)};
        line(myResult->getLineAddr(y), width, layers, order, larger);
    }
    return !lines.aborted();
}
