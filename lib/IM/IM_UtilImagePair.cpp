/*
 * Narrows images to a shared window before an operation and cleans up afterwards. Each crop or
 * match method hands out either the caller's own pointer or a new sub-image, and the release
 * methods that take the originals tell the two apart by comparing pointers. They must therefore
 * get the same originals, in the same roles, as the call that filled the outputs. The crop methods
 * intersect the windows before asking for sub-images, so the containment test in the shared helper
 * holds for them.
 */
#include "IM_UtilImagePair.h"

#include "IM_CopyOutside.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_SetOutside.h"
#include "UT_Assert.h"

namespace {

// A sub-image for a window the image holds; null, with an error, when the
// window lies outside it or no object can be had.
IM_Img *
subImage(const IM_Img *image, const IM_Region &window)
{
    const bool held = window.isEmpty() || image->getWindow().contains(window);
    // The test below still refuses the window when the assertion lets execution go on.
    UT_ASSERT(held);
    if (!held)
    {
        IM_Op::error(IM_Op::ERR_TEXT, "Sub-image window lies outside its image");
        return nullptr;
    }
    IM_Img *sub = image->getSubImage(window);
    if (!sub)
        IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
    return sub;
}

// The image itself when it already has the window, else its sub-image.
IM_Img *
restrict(IM_Img *image, const IM_Region &window)
{
    return image->getWindow() == window ? image : subImage(image, window);
}

// Deletes made unless it is the caller's own image. The pointer is nulled either way, so a second
// release finds null and deletes nothing.
void
dropMade(IM_Img *original, IM_Img *&made)
{
    if (made != original)
        delete made;
    made = nullptr;
}

} // namespace

bool
IM_UtilImagePair::cropToOverlap(IM_Img *result, IM_Img *source, IM_Img *&outResult,
                                IM_Img *&outSource)
{
    outResult = nullptr;
    outSource = nullptr;
    if (!result || !source)
        return false;
    if (result == source || result->getWindow() == source->getWindow())
    {
        outResult = result;
        outSource = source;
        return true;
    }
    // A copy, because intersect narrows it in place: result columns 0 to 99 and source columns 50
    // to 149 leave 50 to 99, and columns 0 to 49 of the result get the backing colour.
    IM_Region overlap = result->getWindow();
    IM_SetOutside *fill = new IM_SetOutside;
    fill->setValues(source->getBackingColor());
    if (!overlap.intersect(source->getWindow()))
    {
        // The qualified call picks the base class's fill, which takes no region and so covers the
        // whole result.
        fill->IM_Set::execute(result);
        IM_Op::decRef(fill);
        return false;
    }
    bool filled = fill->execute(result, overlap);
    IM_Op::decRef(fill);
    if (!filled)
        return false;
    outResult = restrict(result, overlap);
    outSource = outResult ? restrict(source, overlap) : nullptr;
    // The result's sub-image may already exist when the source's fails, so the release runs here
    // and the caller has nothing to free.
    if (!outSource)
    {
        releaseOverlap(result, source, outResult, outSource);
        return false;
    }
    return true;
}

void
IM_UtilImagePair::releaseOverlap(IM_Img *result, IM_Img *source, IM_Img *&outResult,
                                 IM_Img *&outSource)
{
    dropMade(result, outResult);
    dropMade(source, outSource);
}

bool
IM_UtilImagePair::cropToMask(IM_Img *result, IM_Img *source, IM_Img *mask, IM_Img *&outResult,
                             IM_Img *&outSource, IM_Img *&outMask, bool cropSource)
{
    IM_CopyOutside *copy = new IM_CopyOutside;
    bool ok = cropToMask(result, source, mask, outResult, outSource, outMask, cropSource, copy);
    IM_Op::decRef(copy);
    return ok;
}

bool
IM_UtilImagePair::cropToMask(IM_Img *result, IM_Img *source, IM_Img *mask, IM_Img *&outResult,
                             IM_Img *&outSource, IM_Img *&outMask, bool cropSource,
                             IM_CopyOutside *copyOutside)
{
    outResult = nullptr;
    outSource = nullptr;
    outMask = nullptr;
    if (!result || !source)
        return false;
    const IM_Region &rw = result->getWindow();
    const bool sameWindows = rw == source->getWindow();
    // With cropSource off, differing source and result windows do not matter here; only a mask
    // with another window forces the work below.
    if ((!cropSource || sameWindows) && (!mask || mask->getWindow() == rw))
    {
        outResult = result;
        outSource = source;
        outMask = mask;
        return true;
    }

    IM_Region common = rw;
    bool overlaps = common.intersect(source->getWindow());
    if (mask)
    {
        if (!copyOutside)
            return false;
        // This copy runs before the overlap is tested, so the result outside the mask is written
        // even when the method then returns false for an empty common window.
        copyOutside->setRegion(mask->getWindow());
        if (!copyOutside->execute(result, source))
            return false;
        overlaps = overlaps && common.intersect(mask->getWindow());
    }
    if (!overlaps)
        return false;

    // The common window always includes the source's limits, even with cropSource off, so each
    // pixel of the restricted result has a source pixel.
    bool ok = (outResult = restrict(result, common)) != nullptr;
    if (ok && mask)
        ok = (outMask = restrict(mask, common)) != nullptr;
    if (ok)
    {
        // One sub-image serves both roles when source and result are the same image; releaseMask
        // relies on this equality to delete it once.
        if (result == source)
            outSource = outResult;
        else if (cropSource || !mask)
            ok = (outSource = restrict(source, common)) != nullptr;
        else
            outSource = source;
    }
    if (!ok)
    {
        releaseMask(result, source, mask, outResult, outSource, outMask);
        return false;
    }
    return true;
}

void
IM_UtilImagePair::releaseMask(IM_Img *result, IM_Img *source, IM_Img *mask, IM_Img *&outResult,
                              IM_Img *&outSource, IM_Img *&outMask)
{
    // The source output may be the result's sub-image.
    if (outSource == outResult)
        outSource = source;
    dropMade(source, outSource);
    dropMade(result, outResult);
    dropMade(mask, outMask);
}

IM_Img *
IM_UtilImagePair::matchRegion(const IM_Img *reference, IM_Img *image, IM_Img *&out)
{
    out = nullptr;
    if (!image)
        return nullptr;
    // Null is returned here although out is set: nothing was made, so passing the return value to
    // release cannot delete the caller's image. Passing out instead could.
    if (!reference || reference == image || reference->getWindow() == image->getWindow())
    {
        out = image;
        return nullptr;
    }
    out = subImage(image, reference->getWindow());
    return out;
}

void
IM_UtilImagePair::release(IM_Img *made)
{
    delete made;
}

void
IM_UtilImagePair::matchRegions(const IM_Img *result, const std::vector<IM_Img *> &inputs,
                               std::vector<IM_Img *> &out)
{
    out.clear();
    for (IM_Img *input : inputs)
    {
        IM_Img *matched = nullptr;
        matchRegion(result, input, matched);
        // Null entries are kept so that out[i] always belongs to inputs[i], the pairing
        // releaseRegions depends on.
        out.push_back(matched);
    }
}

void
IM_UtilImagePair::releaseRegions(const std::vector<IM_Img *> &inputs, std::vector<IM_Img *> &out)
{
    // An entry that differs from its input is deleted, so inputs must be unchanged and in the same
    // order since matchRegions.
    for (size_t i = 0; i < out.size(); ++i)
        dropMade(i < inputs.size() ? inputs[i] : nullptr, out[i]);
    out.clear();
}
