#include "IM_Deinterlace.h"

#include "IM_BitDepth.h"
#include "IM_DeinterlaceLine.h"
#include "IM_Img.h"

#include <climits>
#include <cstdint>

namespace {

// One band of one kernel: result, source, top line, bottom line, the copy's
// step and the kept parity.
typedef bool (*BandKernel)(IM_Img *, const IM_Img *, int, int, int, bool);

template <template <typename> class K, typename T>
bool
runBand(IM_Img *result, const IM_Img *source, int top, int bottom, int, bool keepOdd)
{
    return K<T>().processLines(result, source, top, bottom, keepOdd);
}

template <typename T>
bool
runCopyBand(IM_Img *result, const IM_Img *source, int top, int bottom, int step, bool keepOdd)
{
    return IM_DeinterlaceCopy<T>().processLines(result, source, top, bottom, step, keepOdd);
}

// Indexed by fill, then depth code.
const BandKernel theKernels[4][3] = {
    {runBand<IM_DeinterlaceBlack, uint8_t>, runBand<IM_DeinterlaceBlack, uint16_t>,
     runBand<IM_DeinterlaceBlack, float>},
    {runCopyBand<uint8_t>, runCopyBand<uint16_t>, runCopyBand<float>},
    {runBand<IM_DeinterlaceAverage, uint8_t>, runBand<IM_DeinterlaceAverage, uint16_t>,
     runBand<IM_DeinterlaceAverage, float>},
    {runBand<IM_DeinterlaceThrowAway, uint8_t>, runBand<IM_DeinterlaceThrowAway, uint16_t>,
     runBand<IM_DeinterlaceThrowAway, float>},
};

int64_t
floorHalf(int64_t v)
{
    return v >= 0 ? v / 2 : -((1 - v) / 2);
}

} // namespace

IM_Deinterlace::~IM_Deinterlace() = default;

bool
IM_Deinterlace::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (!IM_Op::computeResultDesc(inputDescs, result))
        return false;
    if (myFill != THROW_AWAY)
        return true;
    const IM_Region &in = inputDescs[0].getWindow();
    IM_Region window(0, 0, 0, 0);
    if (!in.isEmpty())
    {
        // Result line r is source line 2r + p: every r with that line in
        // the input's window.
        const int p = keepsOddLines() ? 1 : 0;
        const int64_t first = floorHalf(int64_t(in.getY()) - p + 1);
        const int64_t last = floorHalf(int64_t(in.getTopY()) - p);
        if (last >= first)
            window.set(in.getWidth(), int(last - first + 1), in.getX(), int(first));
    }
    result.setWindow(window);
    return true;
}

bool
IM_Deinterlace::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    if (myFill < BLACK || myFill > THROW_AWAY)
        return false;
    needed.clear();
    IM_Region region = wanted;
    const bool odd = keepsOddLines();
    const bool topFill = !IMdeinterlace::isKept(wanted.getTopY(), odd);
    const bool bottomFill = !IMdeinterlace::isKept(wanted.getY(), odd);
    if (wanted.isEmpty())
        ;
    else if (myFill == COPY || myFill == AVERAGE)
    {
        // The copy reads the line above a fill line when the first field is
        // kept, the line below otherwise; the average reads both.
        const bool up = myFill == AVERAGE || myKeepFieldOne;
        const bool down = myFill == AVERAGE || !myKeepFieldOne;
        const int top = up && topFill ? 1 : 0;
        const int bottom = down && bottomFill ? 1 : 0;
        if (int64_t(region.getTopY()) + top > INT_MAX || int64_t(region.getY()) - bottom < INT_MIN)
            return false;
        region.expand(0, 0, bottom, top);
    }
    else if (myFill == THROW_AWAY)
    {
        const int64_t y = 2 * int64_t(wanted.getY()) + (odd ? 1 : 0);
        const int64_t top = 2 * int64_t(wanted.getTopY()) + (odd ? 1 : 0);
        if (y < INT_MIN || top > INT_MAX)
            return false;
        region.set(wanted.getWidth(), int(top - y + 1), wanted.getX(), int(y));
    }
    needed.push_back(region);
    return true;
}

bool
IM_Deinterlace::canRunInPlace(int) const
{
    return myFill != THROW_AWAY;
}

bool
IM_Deinterlace::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    if (!checkNotNull("Result", result) || !checkNotNull("Source", source))
        return false;
    if (myFill < BLACK || myFill > THROW_AWAY)
    {
        error(ERR_INVALID, "Fill");
        return false;
    }
    // The source lines the result is made from.
    IM_Region needed = result->getWindow();
    if (myFill == THROW_AWAY && !needed.isEmpty())
    {
        std::vector<IM_Region> list;
        if (!computeInputDescs(result->getWindow(), list))
        {
            error(ERR_NOT_INSIDE, "Result", "Source");
            return false;
        }
        needed = list[0];
    }
    if (!needed.isEmpty() && !source->getWindow().contains(needed))
    {
        error(ERR_NOT_INSIDE, "Result", "Source");
        return false;
    }
    if (!checkSameBitDepth("Result", "Source", result, source) ||
        !checkSameChannels("Result", "Source", result, source))
        return false;
    const int depth = result->getBitDepth();
    if (depth < IM_BitDepth::UINT8 || depth > IM_BitDepth::FLOAT32)
    {
        error(ERR_INVALID, "Bit depth");
        return false;
    }
    if (result->getWindow().isEmpty())
        return true;
    if (sameData(result, source))
    {
        // In place the kept lines are left where they are: the result must
        // show the source's own rows, and the throw-away moves lines.
        const bool sameRows =
            myFill != THROW_AWAY &&
            result->getLineAddr(result->getTopY()) ==
                source->getPixelAddr(result->getX(), result->getTopY()) &&
            result->getLineAddr(result->getY()) == source->getPixelAddr(result->getX(), result->getY());
        if (!sameRows)
        {
            error(ERR_INVALID, "Region");
            return false;
        }
    }
    // The kernels read the source by line number; its window may be larger
    // than the result's and gives the neighbours of the edge lines.
    return runBands(result, source);
}

bool
IM_Deinterlace::processLines(int lastLine, int firstLine)
{
    if (myFill < BLACK || myFill > THROW_AWAY)
        return false;
    const int depth = myResult->getBitDepth();
    if (depth < IM_BitDepth::UINT8 || depth > IM_BitDepth::FLOAT32)
        return false;
    if (!myResult->getData() || !myInput->getData())
        return false;
    const BandKernel kernel = theKernels[myFill][depth];
    return kernel(myResult, myInput, lastLine, firstLine, myKeepFieldOne ? 1 : -1, keepsOddLines());
}
