#ifndef IM_Border_h
#define IM_Border_h

class IM_Img;

// The root of the border strategies with which neighbourhood filters read
// beyond an image's data window: one member per pixel type derives from it.
// The mode says what lies outside the window: nothing (NONE), the image's
// backing colour (CONSTANT), the nearest edge pixel (REPEAT) or the pixel
// mirrored about the edge, the edge not repeated (MIRROR; the backing
// colour where one reflection is not enough). Any other mode writes
// nothing. An object is immutable after construction.
class IM_Border
{
public:
    enum
    {
        NONE = 0,
        CONSTANT = 1,
        REPEAT = 2,
        MIRROR = 3
    };

    explicit IM_Border(int mode) : myMode(mode) {}
    IM_Border(const IM_Border &) = delete;
    IM_Border &operator=(const IM_Border &) = delete;
    virtual ~IM_Border();

    // Fills lineCount caller-owned line buffers, each width pixels of the
    // source's pixel type and channel count: buffer j receives row
    // centreRow + lineCount / 2 - j over columns x to x + width - 1,
    // extended beyond the source's window as the mode says.
    virtual void makeLine(void *const *lines, const IM_Img *source, int centreRow, int x,
                          int width, int lineCount) const = 0;
    // Fills count row addresses: entry i the address of pixel (x, y) of
    // row y = centreRow + count / 2 - i, rows outside the source's window
    // taken as the mode says (constantLine, filled by the caller with the
    // backing colour, where the mode gives the backing colour).
    virtual void getRows(const void **rowAddrs, const IM_Img *source, const void *constantLine,
                         int centreRow, int x, int count) const = 0;

    int getMode() const { return myMode; }
    // The extra lines or columns a window of that size needs on each side.
    int getMargin(int size) const { return getMargin(myMode, size); }
    static int getMargin(int mode, int size) { return mode == CONSTANT ? size >> 1 : 0; }

private:
    int myMode;
};

#endif
