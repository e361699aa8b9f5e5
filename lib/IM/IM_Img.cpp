/*
 * Makes, shares and frees images whose pixels sit in reference-counted blocks, while the image
 * objects themselves come from a fixed pool. The create functions check a description or plug-in
 * record before constructing, then check that pixels were obtained, and report a failure as an
 * abort error. Copies and non-empty sub-images point at the same block and add a reference.
 * releaseMemory, which the destructor also calls, drops that reference and deletes the block with
 * the last one.
 */
#include "IM_Img.h"

#include "IM_BitDepth.h"
#include "IM_ImgMem.h"
#include "UT_ErrorMgr.h"
#include "UT_FixedPool.h"

namespace {

UT_FixedPool &
thePool()
{
    static UT_FixedPool pool(sizeof(IM_Img), "img_MemPool");
    return pool;
}

// Makes the pool during static initialisation instead of on the first allocation.
const bool thePoolMade = (thePool(), true);

void
reportImageError(const char *text)
{
    UT_ErrorMgr::get()->addCommonAbort<UT_COMMON_TEXT>(text);
}

void
reportNoObject()
{
    UT_ErrorMgr::get()->addCommonAbort<UT_COMMON_OUT_OF_MEMORY_BYTES>(sizeof(IM_Img));
}

} // namespace

IM_Img::IM_Img(const IM_ImgDesc &desc, const char *, bool zeroed)
    : IM_ImgDesc(desc), myBytesPerChannel(IM_BitDepth::getBytesPerChannel(desc.getBitDepth())),
      myOffset(0), myPadding(0), myMem(nullptr)
{
    (void)thePoolMade;
    if (getWindow().isEmpty())
        return;
    myMem = new IM_ImgMem(getDataSize(), zeroed);
    // A block that got no bytes is dropped at once, so that hasMemory stays false for it. decRef
    // only counts; whoever drops the last reference must delete the block.
    if (myMem && !myMem->getData())
    {
        myMem->decRef();
        delete myMem;
        myMem = nullptr;
    }
}

IM_Img::IM_Img(const IM_Img &other, const char *)
    : IM_ImgDesc(other), myBytesPerChannel(other.myBytesPerChannel), myOffset(other.myOffset),
      myPadding(other.myPadding), myMem(other.myMem)
{
    if (myMem)
        myMem->incRef();
}

IM_Img::IM_Img(const CPI_Image &record, const char *)
    : IM_ImgDesc(record), myBytesPerChannel(IM_BitDepth::getBytesPerChannel(getBitDepth())),
      myOffset(0), myPadding(record.rowPadding), myMem(new IM_ImgMem(record.data))
{
}

IM_Img::~IM_Img()
{
    releaseMemory();
}

void *
IM_Img::operator new(size_t size) noexcept
{
    return thePool().allocate(size);
}

// The virtual destructor makes size that of the object's real class, so the pool gets back the
// size that operator new asked it for.
void
IM_Img::operator delete(void *block, size_t size)
{
    thePool().deallocate(block, size);
}

IM_Img *
IM_Img::create(const IM_ImgDesc &desc, const char *name, bool zeroed)
{
    const IM_Region &w = desc.getWindow();
    if (w.getWidth() < 0 || w.getHeight() < 0 || desc.getChannels() < 0)
    {
        reportImageError("Invalid size to create image");
        return nullptr;
    }
    if (!IM_ImgDesc::checkChannels(desc.getChannels(), "Channel count of image"))
        return nullptr;
    // A pixel type the engine does not know sizes no memory.
    if (!w.isEmpty() && desc.getDataSize() == 0)
    {
        // A channel count of 0 on a non-empty window ends here too, because it also makes the data
        // size 0.
        reportImageError("Invalid pixel type to create image");
        return nullptr;
    }
    IM_Img *image = new IM_Img(desc, name, zeroed);
    if (!image)
    {
        reportNoObject();
        return nullptr;
    }
    if (!w.isEmpty() && !image->getData())
    {
        reportImageError("Could not allocate memory for image");
        delete image;
        return nullptr;
    }
    return image;
}

IM_Img *
IM_Img::create(const CPI_Image *record, const char *name)
{
    if (!record)
    {
        reportImageError("Could not allocate memory for image");
        return nullptr;
    }
    if (record->width < 0 || record->height < 0 || record->channels < 0 || record->rowPadding < 0)
    {
        reportImageError("Invalid size to create image");
        return nullptr;
    }
    // The record's words size the wrapped pixels: a count beyond what the
    // engine holds would read far past the plug-in's buffer.
    if (!IM_ImgDesc::checkChannels(record->channels, "Channel count of image record"))
        return nullptr;
    IM_Img *image = new IM_Img(*record, name);
    if (!image)
    {
        reportNoObject();
        return nullptr;
    }
    if (!image->getData())
    {
        reportImageError("Could not allocate memory for image");
        delete image;
        return nullptr;
    }
    return image;
}

IM_Img *
IM_Img::clone(const char *name) const
{
    return new IM_Img(*this, name);
}

IM_Img *
IM_Img::getSubImage(const IM_Region &r) const
{
    const IM_Region &w = getWindow();
    if (w.isEmpty())
        return r.isEmpty() ? clone("subimage") : nullptr;
    if (r.isEmpty())
    {
        // Built from a description instead of a clone, so the empty sub-image holds no reference
        // that would keep the parent's block alive.
        IM_ImgDesc desc(*this);
        desc.setWindow(r);
        return new IM_Img(desc, "subimage");
    }
    IM_Img *sub = clone("subimage");
    if (!sub)
        return nullptr;
    // Skips the parent's rows above r and the pixels to its left. For a 100 x 50 parent at (0, 0)
    // without padding and r of 20 x 10 at (30, 5), that is 50 - 5 - 10 = 35 rows, so 30 + 35 * 100
    // = 3530 pixels. Starting from myOffset lets sub-images nest.
    if (myMem)
        sub->myOffset = myOffset + int64_t(getBytesPerPixel()) *
                                       ((int64_t(r.getX()) - w.getX()) +
                                        (int64_t(w.getY()) + w.getHeight() - r.getY() - r.getHeight()) *
                                            (int64_t(w.getWidth()) + myPadding));
    // Keeps the stored row length of the parent: in the same example 100 - 20 = 80, and 20 + 80 is
    // 100 again.
    sub->myPadding = w.getWidth() + myPadding - r.getWidth();
    sub->setWindow(r);
    return sub;
}

bool
IM_Img::releaseMemory()
{
    if (!myMem)
        return true;
    IM_ImgMem *mem = myMem;
    // Cleared first, so that a second call, or the destructor after a call, does not drop the
    // reference twice.
    myMem = nullptr;
    if (mem->decRef() > 0)
        return false;
    delete mem;
    return true;
}

bool
IM_Img::toPluginImage(CPI_Image *record) const
{
    if (!record)
        return true;
    bool ok = toPluginDesc(record);
    record->rowPadding = myPadding;
    // The record takes no reference, so the pixels must be kept by an image for as long as the
    // record is used.
    record->data = const_cast<void *>(getData());
    return ok;
}

uint64_t
IM_Img::getMemorySize() const
{
    return myMem ? myMem->getSize() : 0;
}

// Addresses are relative to the window: after a move from x 0 to x 10, pixel (10, y) has the
// address that (0, y) had.
void
IM_Img::setX(int x)
{
    IM_Region w = getWindow();
    w.setX(x);
    setWindow(w);
}

void
IM_Img::setY(int y)
{
    IM_Region w = getWindow();
    w.setY(y);
    setWindow(w);
}
