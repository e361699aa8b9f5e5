#include "IM_FlipH.h"

#include "IM_FlipLine.h"
#include "IM_Img.h"

#include <climits>
#include <cstdint>
#include <memory>

namespace {

// The kernels of one pixel size; counts are in units of unitSize bytes.
struct FlipKernels
{
    void (*inPlace)(void *line, int count);
    void (*copy)(void *result, const void *source, int count);
    int unitSize;
};

template <typename U, int N>
constexpr FlipKernels
kernelsOf()
{
    return FlipKernels{&flipLineInPlace<U, N>, &flipLineCopy<U, N>, int(sizeof(U))};
}

// Indexed by pixel size in bytes; a null entry takes the byte-wise forms.
constexpr int theMaxTablePixel = 24;
constexpr FlipKernels theNone{nullptr, nullptr, 1};
constexpr FlipKernels theKernels[theMaxTablePixel + 1] = {
    theNone,                          // 0
    kernelsOf<uint8_t, 1>(),          // 1
    kernelsOf<uint16_t, 1>(),         // 2
    kernelsOf<uint8_t, 3>(),          // 3
    kernelsOf<uint32_t, 1>(),         // 4
    theNone,                          // 5
    kernelsOf<uint16_t, 3>(),         // 6
    theNone,                          // 7
    kernelsOf<uint64_t, 1>(),         // 8
    theNone, theNone, theNone,        // 9-11
    kernelsOf<uint32_t, 3>(),         // 12
    theNone, theNone, theNone,        // 13-15
    kernelsOf<uint64_t, 2>(),         // 16
    theNone, theNone, theNone, theNone, theNone, theNone, theNone, // 17-23
    kernelsOf<uint64_t, 3>(),         // 24
};

} // namespace

IM_FlipH::~IM_FlipH() = default;

bool
IM_FlipH::mirrorWindow(IM_Region &window) const
{
    int mirrored = 0;
    if (!mirrorSpan(window.getX(), window.getWidth(), mirrored))
        return false;
    window.setX(mirrored);
    return true;
}

bool
IM_FlipH::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    if (!checkNotNull("Result", result) || !checkNotNull("Source", source))
        return false;
    IM_Region box = result->getWindow();
    if (!mirrorWindow(box))
    {
        error(ERR_NOT_INSIDE, "Result", "Source");
        return false;
    }
    if (result == source)
    {
        // The pixels are exchanged within the window, which then moves to
        // its mirror.
        myInPlace = true;
        bool ok = runBands(result, result);
        myInPlace = false;
        if (ok)
            result->setWindow(box);
        return ok;
    }
    if (sameData(result, source))
    {
        // Reversed lines copied onto memory they are read from would mix
        // source and result pixels.
        error(ERR_INVALID, "Region");
        return false;
    }
    if (!source->getWindow().contains(box))
    {
        error(ERR_NOT_INSIDE, "Result", "Source");
        return false;
    }
    if (!checkSameBitDepth("Result", "Source", result, source) ||
        !checkSameChannels("Result", "Source", result, source))
        return false;
    std::unique_ptr<IM_Img> sub;
    IM_Img *input = source;
    if (source->getWindow() != box)
    {
        sub.reset(source->getSubImage(box));
        if (!sub)
        {
            error(ERR_OUT_OF_MEMORY);
            return false;
        }
        input = sub.get();
    }
    return runBands(result, input);
}

bool
IM_FlipH::processLines(int lastLine, int firstLine)
{
    const int pixelSize = myResult->getBytesPerPixel();
    const int64_t lineBytes = int64_t(pixelSize) * myResult->getWidth();
    if (lineBytes <= 0)
        return true;
    if (!myResult->getData() || !myInput->getData() || lineBytes > INT_MAX)
        return false;
    const FlipKernels kernels = pixelSize <= theMaxTablePixel ? theKernels[pixelSize] : theNone;
    const int count = int(lineBytes / kernels.unitSize);
    for (int y = lastLine; y >= firstLine; --y)
    {
        if (isAborted())
            return false;
        void *line = myResult->getLineAddr(y);
        if (myInPlace)
        {
            if (kernels.inPlace)
                kernels.inPlace(line, count);
            else
                flipLineInPlaceBytes(line, count, pixelSize);
        }
        else if (kernels.copy)
            kernels.copy(line, myInput->getLineAddr(y), count);
        else
            flipLineCopyBytes(line, myInput->getLineAddr(y), count, pixelSize);
    }
    return true;
}
