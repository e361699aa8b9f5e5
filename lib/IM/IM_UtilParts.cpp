/*
 * Splits a result region into rectangles by window coverage, then fills or copies those rectangles
 * through sub-images. The lists from getCell and getOutside can go straight to fill or copy, which
 * share one loop that makes a temporary sub-image per part. Parts finished before a failure stay
 * written.
 */
#include "IM_UtilParts.h"

#include "IM_ConvertBitDepth.h"
#include "IM_GetLineBackingColor.h"
#include "IM_GetLineImg.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_Set.h"

#include <memory>
#include <new>

namespace {

// Lets a unique_ptr hold an operation: the reference is dropped through decRef on every return
// path, not by a plain delete.
struct OpRelease
{
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};

// Runs step on the result's sub-image of every non-empty part; stops at
// the first that fails.
template <typename Step>
bool
eachPart(IM_Img *result, const std::vector<IM_Region> &parts, Step step)
{
    for (const IM_Region &part : parts)
    {
        if (part.isEmpty())
            continue;
        // Owned by this pass of the loop, so the sub-image is freed before the next part, also
        // when step fails.
        std::unique_ptr<IM_Img> sub(IM_UtilParts::getSubImage(result, part, "result"));
        if (!sub || !step(sub.get()))
            return false;
    }
    return true;
}

} // namespace

// Intersects r with the chosen windows, then cuts the others away. With three windows and inside 5
// (binary 101), the box is r within windows 0 and 2, less window 1. The shift needs fewer windows
// than unsigned has bits, or at most as many.
void
IM_UtilParts::getCell(const IM_Region &r, const std::vector<IM_Region> &windows, unsigned inside,
                      std::vector<IM_Region> &parts)
{
    parts.clear();
    IM_Region box = r;
    for (size_t i = 0; i < windows.size(); ++i)
        if ((inside >> i) & 1u)
            if (!box.intersect(windows[i]))
                return;
    if (box.isEmpty() || inside == 0)
        return;
    parts.push_back(box);
    std::vector<IM_Region> other(1);
    for (size_t i = 0; i < windows.size() && !parts.empty(); ++i)
    {
        if (((inside >> i) & 1u) || windows[i].isEmpty())
            continue;
        other[0] = windows[i];
        IM_Region::combineLists(IM_Region::DIFFERENCE, parts, other, parts, false);
    }
}

void
IM_UtilParts::getOutside(const IM_Region &r, const std::vector<IM_Region> &windows,
                         std::vector<IM_Region> &parts)
{
    parts.clear();
    if (r.isEmpty())
        return;
    parts.push_back(r);
    std::vector<IM_Region> other(1);
    for (size_t i = 0; i < windows.size() && !parts.empty(); ++i)
    {
        if (windows[i].isEmpty())
            continue;
        other[0] = windows[i];
        // parts is both operand and output, so each window cuts what earlier ones left: columns 0
        // to 9 less 2 to 5 leave 0 to 1 and 6 to 9.
        IM_Region::combineLists(IM_Region::DIFFERENCE, parts, other, parts, false);
    }
}

// The caller owns the sub-image returned; one without pixels is deleted here first.
IM_Img *
IM_UtilParts::getSubImage(const IM_Img *image, const IM_Region &part, const char *name)
{
    IM_Img *sub = image->getSubImage(part);
    if (!sub)
        IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
    else if (!sub->getData())
    {
        IM_Op::error(IM_Op::ERR_NULL_IMAGE, name);
        delete sub;
        sub = nullptr;
    }
    return sub;
}

bool
IM_UtilParts::fill(IM_Img *result, const std::vector<IM_Region> &parts,
                   const std::vector<float> &color)
{
    if (!IM_Op::checkNotNull("result", result))
        return false;
    std::vector<float> values(color);
    // Surplus values are dropped, and a negative channel count becomes 0 instead of a huge size.
    values.resize(size_t(result->getChannels() > 0 ? result->getChannels() : 0), 0.0f);
    std::unique_ptr<IM_Set, OpRelease> set(new IM_Set);
    set->setValues(values);
    return eachPart(result, parts, [&](IM_Img *sub) { return set->execute(sub); });
}

bool
IM_UtilParts::copy(IM_Img *result, IM_Img *source, const std::vector<IM_Region> &parts)
{
    if (!IM_Op::checkNotNull("result", result) || !IM_Op::checkNotNull("source", source))
        return false;
    if (IM_Op::sameData(result, source))
        return true;
    std::unique_ptr<IM_ConvertBitDepth, OpRelease> convert(new IM_ConvertBitDepth);
    return eachPart(result, parts, [&](IM_Img *sub) { return convert->execute(sub, source); });
}

IM_GetLine *
IM_UtilParts::makeFetcher(const IM_Img *image, bool data, int width)
{
    IM_GetLine *fetcher = nullptr;
    if (data)
        fetcher = new (std::nothrow) IM_GetLineImg(image);
    else
    {
        fetcher = new (std::nothrow) IM_GetLineBackingColor(image, width);
        // Asking for a line now brings an allocation failure to light here, before the caller
        // starts its run.
        if (fetcher && !fetcher->getLine(0))
        {
            delete fetcher;
            fetcher = nullptr;
        }
    }
    if (!fetcher)
        IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
    return fetcher;
}
