#ifndef IM_GetLine_h
#define IM_GetLine_h

// Hands out the lines of one input of a line engine, so that a line loop
// reads an image with pixels and an image that only contributes its backing
// colour in the same way. Fetchers are made on the calling thread before a
// threaded run and only read by the workers: getLine has no side effects.
class IM_GetLine
{
public:
    IM_GetLine() = default;
    IM_GetLine(const IM_GetLine &) = delete;
    IM_GetLine &operator=(const IM_GetLine &) = delete;
    virtual ~IM_GetLine() = default;

    // The first pixel of line y; null when there are no pixels.
    virtual const void *getLine(int y) const = 0;
    // Pixel (x, y); null when there are no pixels.
    virtual const void *getPixel(int x, int y) const = 0;
    // Samples from one pixel to the next.
    virtual int getPixelStride() const = 0;
};

#endif
