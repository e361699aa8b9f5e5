#include "imPluginContext.h"

#include "IM_ConvertBitDepth.h"
#include "IM_Copy.h"
#include "IM_CopyOutside.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IM_Plugin.h"
#include "IM_Region.h"
#include "IM_Set.h"
#include "IM_SetOutside.h"

#include <climits>
#include <cstdint>

namespace {

const char *const theTemporaryName = "Temporary conversion from CPI_Image";

// A box whose extents are not negative and whose far edges stay inside the
// int range, so that the region arithmetic cannot overflow.
bool
sane(int width, int height, int x, int y)
{
    return width >= 0 && height >= 0 && int64_t(x) + width <= INT_MAX &&
           int64_t(y) + height <= INT_MAX;
}

bool
readRegion(const int *region, IM_Region &r)
{
    if (!region || !sane(region[0], region[1], region[2], region[3]))
        return false;
    r.set(region[0], region[1], region[2], region[3]);
    return true;
}

bool
readWindow(const CPI_ImageDesc &d, IM_Region &r)
{
    if (!sane(d.width, d.height, d.x, d.y))
        return false;
    r.set(d.width, d.height, d.x, d.y);
    return true;
}

// The plug-in's image as an engine image sharing its pixels; null when the
// record does not describe pixels the engine can read.
IM_Img *
wrap(const CPI_Image &image)
{
    if (image.bitsPerChannel != 8 && image.bitsPerChannel != 16 && image.bitsPerChannel != 32)
        return nullptr;
    if (image.channels < 1 || !sane(image.width, image.height, image.x, image.y))
        return nullptr;
    return IM_Img::create(&image, theTemporaryName);
}

// The plug-in's image wrapped, with the region read into r; null when
// there is no image of the context, the region is not valid or the wrap
// fails.
IM_Img *
wrapInRegion(const IM_Img *own, const int *region, IM_Region &r, const CPI_Image &image)
{
    if (!own || !readRegion(region, r))
        return nullptr;
    return wrap(image);
}

// A new image of the depth holding the window of the source converted, or
// null. The source is only read.
IM_Img *
convert(const IM_Img &source, const IM_Region &window, int depth)
{
    IM_ImgDesc desc(window, depth, source.getChannels());
    desc.setBackingColor(source.getBackingColor());
    IM_Img *converted = IM_Img::create(desc, theTemporaryName);
    if (!converted || window.isEmpty())
        return converted;
    IM_ConvertBitDepth *op = new IM_ConvertBitDepth;
    bool ok = op->execute(converted, const_cast<IM_Img *>(&source));
    IM_Op::decRef(op);
    if (!ok)
    {
        delete converted;
        return nullptr;
    }
    return converted;
}

void
defaultDesc(const IM_Region &window, CPI_ImageDesc &result)
{
    IM_ImgDesc desc;
    desc.setWindow(window);
    desc.toPluginDesc(&result);
}

} // namespace

imPluginContext::imPluginContext(IM_Plugin *op, PI_ImageOp *handle, IM_Img *image)
    : myOp(op), myHandle(handle), myImage(image)
{
}

imPluginContext::~imPluginContext() = default;

int
imPluginContext::compute(int)
{
    if (!myImage || !myOp)
        return 0;
    return myOp->computeLines() ? 1 : 0;
}

bool
imPluginContext::intersectRegions(CPI_ImageDesc a, CPI_ImageDesc b, CPI_ImageDesc &result)
{
    IM_Region ra;
    IM_Region rb;
    if (!readWindow(a, ra) || !readWindow(b, rb))
        return false;
    if (!ra.intersect(rb))
        return false;
    defaultDesc(ra, result);
    return true;
}

bool
imPluginContext::mergeRegions(CPI_ImageDesc a, CPI_ImageDesc b, CPI_ImageDesc &result)
{
    IM_Region ra;
    IM_Region rb;
    if (!readWindow(a, ra) || !readWindow(b, rb))
        return false;
    ra.unionWith(rb);
    defaultDesc(ra, result);
    return true;
}

bool
imPluginContext::copyRegion(const int *region, CPI_Image &image)
{
    IM_Region r;
    IM_Img *wrapped = wrapInRegion(myImage, region, r, image);
    if (!wrapped)
        return false;

    // Only the part of the region that both images hold is copied.
    IM_Region clip = r;
    bool ok = clip.intersect(wrapped->getWindow()) && clip.intersect(myImage->getWindow());
    IM_Img *source = nullptr;
    if (ok)
    {
        if (wrapped->getBitDepth() != myImage->getBitDepth())
            source = convert(*wrapped, clip, myImage->getBitDepth());
        else
            source = wrapped->getSubImage(clip);
        IM_Img *target = source ? myImage->getSubImage(clip) : nullptr;
        ok = false;
        if (target)
        {
            IM_Copy *copy = new IM_Copy;
            ok = copy->execute(target, source);
            IM_Op::decRef(copy);
        }
        delete target;
    }
    delete source;
    delete wrapped;
    return ok;
}

bool
imPluginContext::copyOutsideRegion(const int *region, CPI_Image &image)
{
    IM_Region r;
    IM_Img *wrapped = wrapInRegion(myImage, region, r, image);
    if (!wrapped)
        return false;

    IM_Img *source = wrapped;
    IM_Img *converted = nullptr;
    if (wrapped->getBitDepth() != myImage->getBitDepth())
    {
        // Only the part of the plug-in's image that the result holds.
        IM_Region part = wrapped->getWindow();
        if (!part.intersect(myImage->getWindow()))
            part = IM_Region();
        converted = convert(*wrapped, part, myImage->getBitDepth());
        source = converted;
    }
    bool ok = false;
    if (source)
    {
        IM_Region inner = r;
        if (!inner.intersect(myImage->getWindow()))
            inner = IM_Region();
        IM_CopyOutside *copy = new IM_CopyOutside;
        copy->setRegion(inner);
        ok = copy->execute(myImage, source);
        IM_Op::decRef(copy);
    }
    delete converted;
    delete wrapped;
    return ok;
}

bool
imPluginContext::setColorOutsideRegion(const int *region, float red, float green, float blue,
                                       float alpha)
{
    IM_Region r;
    if (!myImage || !readRegion(region, r))
        return false;
    IM_SetOutside *fill = new IM_SetOutside;
    const float values[4] = {red, green, blue, alpha};
    fill->setValues(values, 4);
    bool ok = fill->execute(myImage, r);
    IM_Op::decRef(fill);
    return ok;
}

bool
imPluginContext::setColorInsideRegion(const int *region, float red, float green, float blue,
                                      float alpha)
{
    IM_Region r;
    if (!myImage || !readRegion(region, r))
        return false;
    if (!r.intersect(myImage->getWindow()))
        return false;
    IM_Img *sub = myImage->getSubImage(r);
    if (!sub)
        return false;
    IM_Set *fill = new IM_Set;
    const float values[4] = {red, green, blue, alpha};
    fill->setValues(values, 4);
    bool ok = fill->execute(sub);
    IM_Op::decRef(fill);
    delete sub;
    return ok;
}
