#include "IM_Slice.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"

#include <algorithm>
#include <cstring>

#include <cstdint>

IM_Slice::~IM_Slice() = default;

int
IM_Slice::getNumInputs() const
{
    return mySliceCount;
}

bool
IM_Slice::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    needed.clear();
    const int n = mySliceCount;
    if (n < 1)
        return false;
    const int height = wanted.getHeight();
    const int q = height / n;
    const int r = height % n;
    int y = wanted.getY();
    for (int i = 0; i < n; ++i)
    {
        const int h = q + (i < r ? 1 : 0);
        needed.emplace_back(wanted.getWidth(), h, wanted.getX(), y);
        y += h;
    }
    return true;
}

bool
IM_Slice::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (mySliceCount < 1 || int64_t(inputDescs.size()) != mySliceCount)
        return false;
    IM_Region window = inputDescs[0].getWindow();
    for (const IM_ImgDesc &d : inputDescs)
        window.unionWith(d.getWindow());
    result = inputDescs[0];
    result.setWindow(window);
    return true;
}

bool
IM_Slice::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    // Each input was asked for its own band of this run's window only;
    // when the same step asked it for bands of other windows too, its
    // image spans all of them and holds nothing valid between them, so
    // only this band of it is pasted.
    if (!result)
        return checkNotNull("result", result);
    std::vector<IM_Region> bands;
    if (!computeInputDescs(result->getWindow(), bands))
        return false;
    // The inputs up to the first one that cannot be pasted are pasted.
    size_t usable = 0;
    bool ok = true;
    // Bands computed straight into the result have nothing to copy; when
    // all are, the pool is not called at all.
    bool copies = false;
    for (; usable < inputs.size(); ++usable)
    {
        IM_Img *input = inputs[usable];
        if (!checkNotNull("source", input))
        {
            ok = false;
            break;
        }
        if (sameData(result, input))
            continue;
        copies = true;
        if (!checkSameChannels("result", "source", result, input) ||
            !checkSameBitDepth("result", "source", result, input))
        {
            ok = false;
            break;
        }
        if (IM_BitDepth::getBytesPerChannel(result->getBitDepth()) == 0)
        {
            error(ERR_INVALID, "Bit depth");
            ok = false;
            break;
        }
    }
    bands.resize(std::min(bands.size(), usable));
    if (bands.empty() || !copies)
        return ok;

    // One run over the pool for all bands: every row is copied from the
    // input whose band holds it.
    myBands = bands;
    mySources.assign(inputs.begin(), inputs.begin() + long(bands.size()));
    myResult = result;
    const bool copied = runThreaded(this);
    myResult = nullptr;
    mySources.clear();
    myBands.clear();
    return copied && ok;
}

bool
IM_Slice::processLines(int lastLine, int firstLine)
{
    const int bytesPerPixel = myResult->getBytesPerPixel();
    const IM_Region &window = myResult->getWindow();
    size_t band = myBands.size();
    for (int y = lastLine; y >= firstLine; --y)
    {
        if (isAborted())
            return false;
        // Bands run from the lowest row up and rows are visited downwards.
        if (band == myBands.size() || y < myBands[band].getY())
        {
            band = 0;
            while (band < myBands.size() &&
                   (myBands[band].isEmpty() || y > myBands[band].getTopY()))
                ++band;
            if (band == myBands.size() || y < myBands[band].getY())
            {
                band = myBands.size();
                continue;
            }
        }
        IM_Img *source = mySources[band];
        if (sameData(myResult, source))
            continue;
        const IM_Region &from = source->getWindow();
        if (y < from.getY() || y > from.getTopY())
            continue;
        const int x0 = std::max(window.getX(), from.getX());
        const int x1 = std::min(window.getLastX(), from.getLastX());
        if (x1 < x0)
            continue;
        memcpy(myResult->getPixelAddr(x0, y), source->getPixelAddr(x0, y),
               size_t(x1 - x0 + 1) * size_t(bytesPerPixel));
    }
    return true;
}
