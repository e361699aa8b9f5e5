#include "IM_FlipV.h"

#include "IM_Img.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// The bytes from the lowest to the highest address of the window's rows.
void
memorySpan(const IM_Img *image, const char *&low, const char *&high)
{
    low = static_cast<const char *>(image->getLineAddr(image->getTopY()));
    high = static_cast<const char *>(image->getLineAddr(image->getY())) + image->getBytesPerRow();
}

} // namespace

IM_FlipV::~IM_FlipV() = default;

bool
IM_FlipV::mirrorWindow(IM_Region &window) const
{
    int mirrored = 0;
    if (!mirrorSpan(window.getY(), window.getHeight(), mirrored))
        return false;
    window.setY(mirrored);
    return true;
}

bool
IM_FlipV::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    if (!result || !source)
        return false;
    IM_Region box = result->getWindow();
    if (!mirrorWindow(box) || !source->getWindow().contains(box))
    {
        error(ERR_INVALID, "Region");
        return false;
    }
    std::unique_ptr<IM_Img> input(source->getSubImage(box));
    if (!input)
    {
        error(ERR_INVALID, "Region");
        return false;
    }
    mySwap = false;
    if (sameData(result, input.get()) && result->getBytesPerRow() > 0)
    {
        // Lines read while others are written: only a window that is its own
        // mirror, at the same place in memory, can be flipped, by exchanging
        // its lines in pairs.
        const char *lowR, *highR, *lowI, *highI;
        memorySpan(result, lowR, highR);
        memorySpan(input.get(), lowI, highI);
        if (box == result->getWindow() && lowR == lowI && highR == highI &&
            result->getBytesPerPixel() == input->getBytesPerPixel())
            mySwap = true;
        else if (lowR < highI && lowI < highR)
        {
            error(ERR_INVALID, "Region");
            return false;
        }
    }
    bool ok = runBands(result, input.get());
    mySwap = false;
    return ok;
}

bool
IM_FlipV::threadedExecute(int threadIndex)
{
    if (!mySwap)
        return IM_Unary::threadedExecute(threadIndex);
    // Each worker exchanges a band of the lower half with its mirror.
    int first = myResult->getY();
    int last = first + myResult->getHeight() / 2 - 1;
    if (!getThreadLines(threadIndex, last, first))
        return true;
    const size_t bytes = size_t(myResult->getBytesPerRow());
    std::unique_ptr<char[]> line(new (std::nothrow) char[bytes]);
    if (!line)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    IM_UnaryLines::Band lines(nullptr, nullptr, last, first);
    for (int y; lines.next(y);)
    {
        void *low = myResult->getLineAddr(y);
        void *high = myResult->getLineAddr(mirror(y));
        memcpy(line.get(), low, bytes);
        memcpy(low, high, bytes);
        memcpy(high, line.get(), bytes);
    }
    return !lines.aborted();
}

bool
IM_FlipV::processLines(int lastLine, int firstLine)
{
    // Result row y from input row M - y.
    return copyRows(lastLine, firstLine, myMirror, -1);
}
