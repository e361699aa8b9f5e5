#ifndef IM_Img_h
#define IM_Img_h

#include "IM_ImgDesc.h"
#include "IM_ImgMem.h"

#include <cstddef>
#include <cstdint>

// An image: a descriptor plus a share of a pixel-memory block. Channels are
// interleaved; rows are stored from the top row of the window down to the
// bottom row, each stored row (width + padding) pixels long. The byte
// address of pixel (px, py) is
//
//   data + offset + bytesPerPixel * ((px - x) + (top - py) * (width + padding))
//
// with top = y + height - 1. A fresh image has offset 0 and padding 0; a
// sub-image shares its parent's block with an offset and padding that
// address a window inside the parent's rows. Images without memory (empty
// window, failed allocation) answer null addresses. No address function
// checks bounds. Objects come from "img_MemPool".
class IM_Img : public IM_ImgDesc
{
public:
    // Allocates the pixels of a non-empty window; when that fails the image
    // has no memory (create() reports it). The name is not kept. The pixels
    // are zero unless the caller says it writes every one of them itself
    // (zeroed false): a reused block is then handed over as it is.
    IM_Img(const IM_ImgDesc &desc, const char *name, bool zeroed = true);
    // Shares the other image's pixels.
    IM_Img(const IM_Img &other, const char *name);
    // Wraps the pixels of a plug-in record without copying or owning them.
    IM_Img(const CPI_Image &record, const char *name);
    virtual ~IM_Img();

    IM_Img(const IM_Img &) = delete;
    IM_Img &operator=(const IM_Img &) = delete;

    // Null when the pool has no memory (the constructor then does not run).
    static void *operator new(size_t size) noexcept;
    static void operator delete(void *block, size_t size);

    // The checked ways to make an image: null, with an abort error on the
    // calling thread's list, for a negative size or channel count ("Invalid
    // size to create image"), for a channel count above
    // IM_ImgDesc::MAX_CHANNELS (IM error 15), when no object can be had, and when a
    // non-empty window gets no pixels ("Could not allocate memory for
    // image"). A plug-in record must carry pixels even for an empty window,
    // and its row padding must not be negative.
    static IM_Img *create(const IM_ImgDesc &desc, const char *name, bool zeroed = true);
    static IM_Img *create(const CPI_Image *record, const char *name);

    // A new image sharing this one's pixels; null when no object can be had.
    IM_Img *clone(const char *name) const;
    // A new image showing the window r of this one, sharing its pixels; r
    // must lie inside this image's window (not checked). An empty r gives
    // an image without memory; a non-empty r of an empty image gives null.
    IM_Img *getSubImage(const IM_Region &r) const;

    // Drops this image's share of the block: true when that freed it (or
    // there was none), false when other images still hold it.
    bool releaseMemory();
    // Replaces the descriptor part only; offset, padding, bytes per channel
    // and block stay as they are.
    void setImgDesc(const IM_ImgDesc &desc) { IM_ImgDesc::operator=(desc); }

    // Writes the description words, the row padding and the address of the
    // first stored byte. True for a null record (nothing written).
    bool toPluginImage(CPI_Image *record) const;

    // Addresses; null without memory.
    void *getData() { return dataStart(); }
    const void *getData() const { return dataStart(); }
    void *getPixelAddr(int px, int py)
    {
        char *data = dataStart();
        return data ? data + getPixelOffset(px, py) : nullptr;
    }
    const void *getPixelAddr(int px, int py) const
    {
        const char *data = dataStart();
        return data ? data + getPixelOffset(px, py) : nullptr;
    }
    // The address of (px, py) with px and py first held inside the data
    // window, so that reads near the edges repeat the edge pixels; null
    // without memory.
    const void *getPixelAddrClamped(int px, int py) const
    {
        const IM_Region &w = getWindow();
        int lastX = w.getX() + w.getWidth() - 1;
        int topY = w.getY() + w.getHeight() - 1;
        px = px < w.getX() ? w.getX() : (px > lastX ? lastX : px);
        py = py < w.getY() ? w.getY() : (py > topY ? topY : py);
        return getPixelAddr(px, py);
    }
    // The first pixel (x) of row py.
    void *getLineAddr(int py) { return getPixelAddr(getX(), py); }
    const void *getLineAddr(int py) const { return getPixelAddr(getX(), py); }
    // The byte offset of pixel (px, py) from getData().
    int64_t getPixelOffset(int px, int py) const
    {
        const IM_Region &w = getWindow();
        return int64_t(getBytesPerPixel()) *
               ((int64_t(px) - w.getX()) +
                (int64_t(w.getY()) + w.getHeight() - 1 - py) * (int64_t(w.getWidth()) + myPadding));
    }

    int getBytesPerChannel() const { return myBytesPerChannel; }
    int getBytesPerPixel() const { return myBytesPerChannel * getChannels(); }
    // Bytes of the window's pixels in one row, padding excluded.
    int64_t getBytesPerRow() const { return int64_t(getBytesPerPixel()) * getWidth(); }
    int getPadding() const { return myPadding; }
    int64_t getOffset() const { return myOffset; }
    // The size of the whole block; 0 without memory or for wrapped pixels.
    uint64_t getMemorySize() const;
    // Both images use the same block (or both have none).
    bool sameMemory(const IM_Img &other) const { return myMem == other.myMem; }
    bool hasMemory() const { return myMem != nullptr; }

    int getX() const { return getWindow().getX(); }
    int getY() const { return getWindow().getY(); }
    int getWidth() const { return getWindow().getWidth(); }
    int getHeight() const { return getWindow().getHeight(); }
    int getLastX() const { return getWindow().getLastX(); }
    int getTopY() const { return getWindow().getTopY(); }
    // Move the window; the pixels stay where they are.
    void setX(int x);
    void setY(int y);

private:
    // The window's first stored byte, null without memory.
    char *dataStart() const
    {
        char *data = myMem ? static_cast<char *>(myMem->getData()) : nullptr;
        return data ? data + myOffset : nullptr;
    }

    int myBytesPerChannel;
    int64_t myOffset;
    int myPadding;
    IM_ImgMem *myMem;
};

#endif
