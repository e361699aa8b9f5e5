#include "IM_Rotate90.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

typedef bool (*TurnLines)(IM_Img *result, const IM_Img *source, int lastLine, int firstLine,
                          int units);

// Copies result rows lastLine down to firstLine, each pixel as N units of
// UNIT bytes (N == 0: the count given), moved by fixed-size copies so that
// no value is loaded as a number.
template <size_t UNIT, int N>
bool
turnLines(IM_Img *result, const IM_Img *source, int lastLine, int firstLine, int units)
{
    const int n = N > 0 ? N : units;
    const size_t pixel = UNIT * size_t(n);
    const int width = result->getWidth();
    const int top = source->getTopY();
    const ptrdiff_t stride =
        ptrdiff_t(pixel) * (ptrdiff_t(source->getWidth()) + source->getPadding());
    for (int y = lastLine; y >= firstLine; --y)
    {
        if (IM_Op::isAborted())
            return false;
        char *dst = static_cast<char *>(result->getLineAddr(y));
        const char *src = static_cast<const char *>(source->getPixelAddr(y, top));
        if (!dst || !src)
            return false;
        for (int x = 0; x < width; ++x, dst += pixel, src += stride)
        {
            if (N > 0)
                for (int u = 0; u < N; ++u)
                    memcpy(dst + u * UNIT, src + u * UNIT, UNIT);
            else
                for (int u = 0; u < n; ++u)
                    memcpy(dst + size_t(u) * UNIT, src + size_t(u) * UNIT, UNIT);
        }
    }
    return true;
}

// The kernel for a pixel size: the sizes listed go by size alone, any other
// by its bit depth one channel at a time; null for an unknown depth.
TurnLines
chooseKernel(int pixelBytes, int depth, int &units)
{
    units = 0;
    switch (pixelBytes)
    {
    case 1:
        return turnLines<1, 1>;
    case 2:
        return turnLines<2, 1>;
    case 3:
        return turnLines<1, 3>;
    case 4:
        return turnLines<4, 1>;
    case 6:
        return turnLines<2, 3>;
    case 8:
        return turnLines<8, 1>;
    case 12:
        return turnLines<4, 3>;
    case 16:
        return turnLines<8, 2>;
    case 24:
        return turnLines<8, 3>;
    default:
        break;
    }
    switch (depth)
    {
    case IM_BitDepth::UINT8:
        units = pixelBytes;
        return turnLines<1, 0>;
    case IM_BitDepth::UINT16:
        units = pixelBytes / 2;
        return turnLines<2, 0>;
    case IM_BitDepth::FLOAT32:
        units = pixelBytes / 4;
        return turnLines<4, 0>;
    default:
        return nullptr;
    }
}

} // namespace

IM_Rotate90::~IM_Rotate90() = default;

void
IM_Rotate90::setCenter(int center, bool halfPixel)
{
    myAxis = int(2 * int64_t(center) - (halfPixel ? 1 : 0));
}

IM_Region
IM_Rotate90::getSourceRegion(const IM_Region &wanted) const
{
    return IM_Region(wanted.getHeight(), wanted.getWidth(), wanted.getY(),
                     int(int64_t(myAxis) - wanted.getX() - wanted.getWidth() + 1));
}

IM_Region
IM_Rotate90::getResultRegion(const IM_Region &source) const
{
    return IM_Region(source.getHeight(), source.getWidth(),
                     int(int64_t(myAxis) - source.getY() - source.getHeight() + 1), source.getX());
}

bool
IM_Rotate90::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.size() != 1)
        return false;
    result = inputDescs[0];
    result.setWindow(getResultRegion(inputDescs[0].getWindow()));
    return true;
}

bool
IM_Rotate90::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    needed.clear();
    needed.push_back(getSourceRegion(wanted));
    return true;
}

bool
IM_Rotate90::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    if (!checkNotNull("Result", result) || !checkNotNull("Source", source) ||
        !checkSameBitDepth("Result", "Source", result, source) ||
        !checkSameChannels("Result", "Source", result, source))
        return false;
    const IM_Region needed = getSourceRegion(result->getWindow());
    const IM_Region &have = source->getWindow();
    const bool inside = !needed.isEmpty() && !have.isEmpty() && needed.getX() >= have.getX() &&
                        needed.getY() >= have.getY() && needed.getLastX() <= have.getLastX() &&
                        needed.getTopY() <= have.getTopY();
    if (!inside)
    {
        error(ERR_NOT_INSIDE, "Result", "Source");
        return false;
    }
    std::unique_ptr<IM_Img> part;
    if (sameData(source, result))
    {
        // Turned rows read columns that other rows write: read a copy.
        IM_ImgDesc desc(*source);
        desc.setWindow(needed);
        part.reset(IM_Img::create(desc, "Rotate Source", false));
        std::unique_ptr<IM_Img> view(part ? source->getSubImage(needed) : nullptr);
        if (!part || !view)
        {
            if (part)
                error(ERR_OUT_OF_MEMORY);
            return false;
        }
        const size_t bytes = size_t(part->getBytesPerRow());
        for (int y = needed.getY(); y <= needed.getTopY(); ++y)
            memcpy(part->getLineAddr(y), view->getLineAddr(y), bytes);
    }
    else if (!(have == needed))
    {
        part.reset(source->getSubImage(needed));
        if (!part)
        {
            error(ERR_OUT_OF_MEMORY);
            return false;
        }
    }
    return runBands(result, part ? part.get() : source);
}

bool
IM_Rotate90::processLines(int lastLine, int firstLine)
{
    int units = 0;
    TurnLines kernel = chooseKernel(myResult->getBytesPerPixel(), myResult->getBitDepth(), units);
    if (!kernel)
        return false;
    return kernel(myResult, myInput, lastLine, firstLine, units);
}
