#include "IM_BumpMap.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_UtilImagePair.h"
#include "IM_UtilPixel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

struct Offset
{
    float dx, dy;
};

// One sample row of an offset on the current result line: the source rows
// above and below the position and the weight of the upper one.
struct SampleRow
{
    const void *low;
    const void *high;
    float v;
};

// Where a sample position falls on one axis of the source: the pixel (and
// its neighbour) and the weight of the neighbour. Nearest reading, or an
// axis one pixel long, takes the pixel the position lies in.
struct Axis
{
    float lo, hiNearest, hiLinear;
    bool linear;

    void place(float s, int &i, int &i1, float &u) const
    {
        if (linear)
        {
            s = s < lo ? lo : (s > hiLinear ? hiLinear : s);
            float f = std::floor(s);
            i = int(f);
            i1 = i + 1;
            u = s - f;
        }
        else
        {
            s = s < lo ? lo : (s > hiNearest ? hiNearest : s);
            i = int(std::floor(s));
            i1 = i;
            u = 0.0f;
        }
    }
};

// The growth of the needed window for a radius: its size rounded up,
// held to a range that cannot overflow a window.
int
growthOf(float radius)
{
    float r = std::fabs(radius);
    if (!(r <= float(1 << 20)))
        return std::isnan(r) ? 0 : 1 << 20;
    return int(std::ceil(r));
}

template <typename T>
void
bumpLines(IM_Img *result, const IM_Img *source, int channel, bool interpolate,
          const Offset *offsets, SampleRow *rows, int count, float invSx, float invSy, int lastLine,
          int firstLine, bool &aborted)
{
    const IM_Region &sw = source->getWindow();
    const int x0 = sw.getX(), y0 = sw.getY(), w = sw.getWidth(), h = sw.getHeight();
    const int stride = source->getChannels();
    const Axis ax{float(x0), float(x0 + w - 1), float(x0 + w - 2), interpolate && w > 1};
    const Axis ay{float(y0), float(y0 + h - 1), float(y0 + h - 2), interpolate && h > 1};
    const int rx0 = result->getX(), rw = result->getWidth();
    for (int y = lastLine; y >= firstLine; --y)
    {
        if (IM_Op::isAborted())
        {
            aborted = true;
            return;
        }
        for (int k = 0; k < count; ++k)
        {
            int j, j1;
            float v;
            ay.place(float(y) + offsets[k].dy + 0.5f, j, j1, v);
            rows[k] = {source->getLineAddr(j), source->getLineAddr(j1), v};
        }
        float *out = static_cast<float *>(result->getLineAddr(y));
        for (int px = 0; px < rw; ++px, out += 2)
        {
            const int x = rx0 + px;
            double sumX = 0.0, sumY = 0.0;
            for (int k = 0; k < count; ++k)
            {
                const Offset &o = offsets[k];
                int i, i1;
                float u;
                ax.place(float(x) + o.dx + 0.5f, i, i1, u);
                const SampleRow &r = rows[k];
                const T *low = static_cast<const T *>(r.low) + channel;
                const T *high = static_cast<const T *>(r.high) + channel;
                const size_t a = size_t(i - x0) * size_t(stride), b = size_t(i1 - x0) * size_t(stride);
                float height;
                if (interpolate)
                    height = (1.0f - r.v) * ((1.0f - u) * IMtoFloat(low[a]) + u * IMtoFloat(low[b])) +
                             r.v * ((1.0f - u) * IMtoFloat(high[a]) + u * IMtoFloat(high[b]));
                else
                    height = IMtoFloat(low[a]);
                sumX += double(o.dx) * double(height);
                sumY += double(o.dy) * double(height);
            }
            out[0] = invSx != 0.0f ? float(sumX * double(invSx)) : 0.0f;
            out[1] = invSy != 0.0f ? float(sumY * double(invSy)) : 0.0f;
        }
    }
}

} // namespace

IM_BumpMap::IM_BumpMap() = default;

IM_BumpMap::~IM_BumpMap() = default;

bool
IM_BumpMap::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (!IM_Op::computeResultDesc(inputDescs, result))
        return false;
    result.setChannels(2);
    result.setBitDepth(IM_BitDepth::FLOAT32);
    result.setBackingColor({0.0f, 0.0f});
    return true;
}

bool
IM_BumpMap::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    IM_Region r = wanted;
    int gx = growthOf(myRadiusX), gy = growthOf(myRadiusY);
    r.expand(gx, gx, gy, gy);
    needed.push_back(r);
    return true;
}

bool
IM_BumpMap::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    if (!result || result->getBitDepth() != IM_BitDepth::FLOAT32)
    {
        error(ERR_NEEDS_DEPTH, "result", IM_BitDepth::getName(IM_BitDepth::FLOAT32));
        return false;
    }
    if (result->getChannels() != 2)
    {
        error(ERR_NEEDS_CHANNELS, "result", 2);
        return false;
    }
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    if (!source)
        return false;
    if (myChannel < 0 || myChannel >= source->getChannels())
    {
        error(ERR_NEEDS_CHANNELS, "source", myChannel < 0 ? 1 : myChannel + 1);
        return false;
    }
    IM_Img *outResult = nullptr, *outSource = nullptr;
    if (!IM_UtilImagePair::cropToOverlap(result, source, outResult, outSource))
        return true;
    bool ok = runBands(outResult, source);
    IM_UtilImagePair::releaseOverlap(result, source, outResult, outSource);
    return ok;
}

bool
IM_BumpMap::processLines(int lastLine, int firstLine)
{
    IM_Img *result = myResult;
    const IM_Img *source = myInput;
    if (!result || !source || !result->getData() || !source->getData())
        return false;

    // The sample offsets, sorted by y then x. Radii that are not finite
    // take no samples.
    const bool finite = std::isfinite(myRadiusX) && std::isfinite(myRadiusY);
    const int count = finite && mySamples > 0 ? mySamples : 0;
    const size_t slots = size_t(count > 0 ? count : 1);
    std::unique_ptr<Offset[]> offsets(new (std::nothrow) Offset[slots]);
    std::unique_ptr<SampleRow[]> rows(new (std::nothrow) SampleRow[slots]);
    if (!offsets || !rows)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    if (count > 0)
    {
        const float step = float(2.0 * M_PI / count);
        float angle = 0.0f;
        for (int k = 0; k < count; ++k, angle += step)
        {
            float c = float(std::cos(double(angle))), s = float(std::sin(double(angle)));
            offsets[size_t(k)] = {c * myRadiusX, s * myRadiusY};
        }
        std::sort(offsets.get(), offsets.get() + count, [](const Offset &a, const Offset &b) {
            return a.dy < b.dy || (a.dy == b.dy && a.dx < b.dx);
        });
    }
    float sx = 0.0f, sy = 0.0f;
    for (int k = 0; k < count; ++k)
    {
        if (offsets[size_t(k)].dx > 0.0f)
            sx += offsets[size_t(k)].dx;
        if (offsets[size_t(k)].dy > 0.0f)
            sy += offsets[size_t(k)].dy;
    }
    const float invSx = sx > 0.0f ? 1.0f / sx : 0.0f;
    const float invSy = sy > 0.0f ? 1.0f / sy : 0.0f;

    bool aborted = false;
    switch (source->getBitDepth())
    {
    case IM_BitDepth::UINT8:
        bumpLines<uint8_t>(result, source, myChannel, myInterpolate, offsets.get(), rows.get(), count, invSx,
                           invSy, lastLine, firstLine, aborted);
        break;
    case IM_BitDepth::UINT16:
        bumpLines<uint16_t>(result, source, myChannel, myInterpolate, offsets.get(), rows.get(), count, invSx,
                            invSy, lastLine, firstLine, aborted);
        break;
    case IM_BitDepth::FLOAT32:
        bumpLines<float>(result, source, myChannel, myInterpolate, offsets.get(), rows.get(), count, invSx,
                         invSy, lastLine, firstLine, aborted);
        break;
    default:
        // No reading for this depth: the band stays unwritten.
        break;
    }
    return !aborted;
}
