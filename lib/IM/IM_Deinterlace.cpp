#include "IM_Deinterlace.h"

#include "IM_DeinterlaceLine.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"

#include <climits>
#include <cstdint>

namespace {

// The kernels of the fills, by pixel type.
template <template <typename> class K>
struct Filled
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, IM_UnaryLines::Band &band)
    {
        return K<T>().processLines(band, static_cast<const IM_Deinterlace &>(op).keepsOddLines());
    }
};

struct Copied
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, IM_UnaryLines::Band &band)
    {
        const auto &deinterlace = static_cast<const IM_Deinterlace &>(op);
        return IM_DeinterlaceCopy<T>().processLines(band, deinterlace.getKeepFieldOne() ? 1 : -1,
                                                    deinterlace.keepsOddLines());
    }
};

// Indexed by fill.
const IM_UnaryLines::BandKernel *const theFills[4] = {
    IM_DepthBands<Filled<IM_DeinterlaceBlack>>::theBands,
    IM_DepthBands<Copied>::theBands,
    IM_DepthBands<Filled<IM_DeinterlaceAverage>>::theBands,
    IM_DepthBands<Filled<IM_DeinterlaceThrowAway>>::theBands,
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
    Rules rules;
    rules.sourceRequired = true;
    rules.sourceCoversResult = false;
    rules.resultName = "Result";
    rules.sourceName = "Source";
    // An unknown fill is refused by checkRun before any kernel is run.
    const bool known = myFill >= BLACK && myFill <= THROW_AWAY;
    // The source holds the lines the result is made from; a result whose
    // lines cannot be counted is held by none.
    IM_Region needed;
    if (result)
        needed = result->getWindow();
    if (result && myFill == THROW_AWAY && !needed.isEmpty())
    {
        std::vector<IM_Region> list;
        if (computeInputDescs(result->getWindow(), list))
            needed = list[0];
        else
            needed = IM_Region();
        rules.sourceHolds = &needed;
    }
    else if (!needed.isEmpty())
        rules.sourceHolds = &needed;
    return runLines(result, inputs.empty() ? nullptr : inputs[0], rules,
                    known ? theFills[myFill] : IM_DepthBands<Copied>::theBands);
}

bool
IM_Deinterlace::checkRun(const IM_Img &, const IM_Img &)
{
    if (myFill < BLACK || myFill > THROW_AWAY)
    {
        error(ERR_INVALID, "Fill");
        return false;
    }
    return true;
}

IM_Img *
IM_Deinterlace::sourcePart(IM_Img *result, IM_Img *source, std::unique_ptr<IM_Img> &)
{
    // The rules checked that the source holds the lines the result is made
    // from.
    if (!result->getWindow().isEmpty() && sameData(result, source))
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
            return nullptr;
        }
    }
    // The kernels read the source by line number; its window may be larger
    // than the result's and gives the neighbours of the edge lines.
    return source;
}
