#ifndef RE_DisplayImg_h
#define RE_DisplayImg_h

#include "RE_XTypes.h"

#include <cstddef>

// Client-side pixel memory in the layout of an X visual, wrapped in an
// XImage: rows top to bottom, 4 bytes per pixel (a 32-bit ZPixmap). With the
// shared-memory extension the memory is a System V segment the X server
// attaches too, so puts move no pixels over the connection; otherwise it is
// heap memory. The byte offsets of red, green, blue and the spare byte are
// read from the visual's masks. Made on the main thread.
class RE_BaseDisplayImg
{
public:
    // A display image of that size for an X screen (-1 the default one; a
    // number past the last X screen is the last one); null when no pixel
    // memory could be had.
    static RE_BaseDisplayImg *create(int width, int height, int screen);
    // The same for the screen of another image; null when like is null.
    static RE_BaseDisplayImg *create(int width, int height, const RE_BaseDisplayImg *like);
    // A display image in heap memory whatever the server offers: for small
    // images sent once with XPutImage, where a shared segment would cost
    // more (its attach is a round trip to the server) than the pixels it
    // saves.
    static RE_BaseDisplayImg *createUnshared(int width, int height, int screen);

    // Shared memory is tried only when shared is true and the server has
    // the extension.
    RE_BaseDisplayImg(int width, int height, int screen, bool shared = true);
    virtual ~RE_BaseDisplayImg();

    RE_BaseDisplayImg(const RE_BaseDisplayImg &) = delete;
    RE_BaseDisplayImg &operator=(const RE_BaseDisplayImg &) = delete;

    int getScreen() const { return myScreen; }
    XImage *getXImage() const { return myImage; }
    int getWidth() const { return myWidth; }
    int getHeight() const { return myHeight; }
    int getBytesPerPixel() const { return myBytesPerPixel; }
    bool isShared() const { return myShared; }
    int getShmId() const;
    size_t getDataSize() const
    {
        return size_t(myBytesPerPixel) * size_t(myWidth) * size_t(myHeight);
    }
    // Red, green, blue, spare.
    const int *getChannelOffsets() const { return myOffsets; }
    int getRedOffset() const { return myOffsets[0]; }
    int getGreenOffset() const { return myOffsets[1]; }
    int getBlueOffset() const { return myOffsets[2]; }
    int getAlphaOffset() const { return myOffsets[3]; }

    // Pixel (x, y) in memory rows (y down); null without pixel data. The
    // coordinates are not checked.
    unsigned char *getPixel(int x, int y)
    {
        return myData ? myData + (size_t(x) + size_t(y) * size_t(myWidth)) * size_t(myBytesPerPixel)
                      : nullptr;
    }
    const unsigned char *getPixel(int x, int y) const
    {
        return const_cast<RE_BaseDisplayImg *>(this)->getPixel(x, y);
    }
    unsigned char *getData() { return myData; }

    // The byte offsets (red, green, blue, spare) that 32-bit pixels with
    // these masks and byte order have; false (and a message per bad mask)
    // when a mask is not 8 bits on a byte boundary.
    static bool computeOffsets(unsigned long red, unsigned long green, unsigned long blue,
                               int byteOrder, int offsets[4]);

    // Test hook: replaces XShmAttach of the segment of that kernel id
    // (null restores it); false when the server did not attach it.
    typedef bool (*AttachHook)(Display *display, int shmid);
    static void setAttachHook(AttachHook hook);

protected:
    // Heap memory of that size and layout, with no X image (for tests of
    // the code that fills display images without a server). The memory is
    // zeroed; null data when the size overflows.
    RE_BaseDisplayImg(int width, int height, int bytesPerPixel, const int offsets[4]);

    // For images whose pixels another party lays out (and tests of other
    // layouts): replaces the four byte offsets.
    void setChannelOffsets(int red, int green, int blue, int alpha)
    {
        myOffsets[0] = red;
        myOffsets[1] = green;
        myOffsets[2] = blue;
        myOffsets[3] = alpha;
    }

    unsigned char *myData = nullptr;

private:
    struct Segment;
    void createShared(Display *display, int xscreen);

    int myBytesPerPixel = 0;
    int myOffsets[4] = { 0, 0, 0, 0 };
    int myWidth;
    int myHeight;
    int myScreen;
    bool myShared = false;
    XImage *myImage = nullptr;
    // The shared segment's record, which the X image refers to while it
    // lives; null without a segment.
    Segment *mySegment = nullptr;
};

// A display image holding part of a larger picture, addressed in image
// coordinates: columns x offset .. x offset + width - 1, rows y offset ..
// y offset + height - 1 with y growing upward, so memory row 0 is image row
// y offset + height - 1.
class RE_DisplayImg : public RE_BaseDisplayImg
{
public:
    RE_DisplayImg(int width, int height, int screen) : RE_BaseDisplayImg(width, height, screen) {}

protected:
    // See the memory constructor of the base.
    RE_DisplayImg(int width, int height, int bytesPerPixel, const int offsets[4])
        : RE_BaseDisplayImg(width, height, bytesPerPixel, offsets)
    {
    }

public:

    void setOffset(int x, int y)
    {
        myXOffset = x;
        myYOffset = y;
    }
    int getXOffset() const { return myXOffset; }
    int getYOffset() const { return myYOffset; }
    int getRight() const { return getWidth() + myXOffset - 1; }
    int getTop() const { return getHeight() + myYOffset - 1; }

    unsigned char *getImageRow(int y)
    {
        return myData ? myData + size_t(getTop() - y) * size_t(getWidth()) * size_t(getBytesPerPixel())
                      : nullptr;
    }
    const unsigned char *getImageRow(int y) const
    {
        return const_cast<RE_DisplayImg *>(this)->getImageRow(y);
    }
    unsigned char *getImagePixel(int x, int y)
    {
        unsigned char *row = getImageRow(y);
        return row ? row + size_t(x - myXOffset) * size_t(getBytesPerPixel()) : nullptr;
    }
    const unsigned char *getImagePixel(int x, int y) const
    {
        return const_cast<RE_DisplayImg *>(this)->getImagePixel(x, y);
    }

private:
    int myXOffset = 0;
    int myYOffset = 0;
};

#endif
