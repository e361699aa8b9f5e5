#ifndef IM_ConvolveBlastLine_h
#define IM_ConvolveBlastLine_h

// The kernel worker of a neighbourhood filter: computes output samples from
// a window of input lines. A filter makes one worker per band, on the
// band's thread, for the source's pixel type; the worker never frees the
// kernel arrays it was handed.
//
// Every blast call gets dst, the first output sample, and lines, one
// pointer per kernel row (row 0 the highest input line), each pointing at
// the window's leftmost column for the first output pixel. Samples of a
// pixel are interleaved, nch per pixel; pointers are of the source's pixel
// type.
class IM_ConvolveBlastLine
{
public:
    IM_ConvolveBlastLine() = default;
    IM_ConvolveBlastLine(const IM_ConvolveBlastLine &) = delete;
    IM_ConvolveBlastLine &operator=(const IM_ConvolveBlastLine &) = delete;
    virtual ~IM_ConvolveBlastLine() = default;

    // Once before the band, with the result's width and channel count; a
    // worker that cannot get its scratch memory answers false and must not
    // be blasted.
    virtual bool beginLines(int /*width*/, int /*nch*/) { return true; }
    // Once after the band.
    virtual void endLines() {}
    // count pixels with all nch channels; the line pointers are left
    // anywhere.
    virtual void blastRun(void *dst, const void **lines, int count, int nch) = 0;
    // One channel of count pixels: dst and the lines already point at the
    // channel, pixels are nch samples apart. Leaves every line pointer
    // count * nch samples further on.
    virtual void blastChannel(void *dst, const void **lines, int count, int nch, int channel) = 0;
    // One pixel with all channels; leaves every line pointer nch samples on.
    virtual void blastPixel(void *dst, const void **lines, int nch) = 0;
};

#endif
