#ifndef IM_ConvolveLine_h
#define IM_ConvolveLine_h

#include <cstdint>
#include <vector>

class IM_ConvolveBlastLine;

// Walks one output line of a neighbourhood filter: the left margin, the
// interior and the right margin, each read through its own array of line
// pointers (kernel height entries), the margins from border strips. It
// decides per pixel and channel what is stored: the worker's value, the
// source's, or their blend by a mask. One line window serves one band;
// the worker is borrowed.
//
// Channel flags are empty (every channel filtered) or hold one byte per
// channel, non-zero for a filtered channel. The mask pointer addresses the
// mask value of the first pixel written, in the mask's pixel type, and
// moves by maskStride samples per pixel.
class IM_ConvolveLine
{
public:
    IM_ConvolveLine(int kernelWidth, int kernelHeight, IM_ConvolveBlastLine *worker)
        : myKernelWidth(kernelWidth), myKernelHeight(kernelHeight), myHalfWidth(kernelWidth / 2),
          myHalfHeight(kernelHeight / 2), myBlastLine(worker)
    {
    }
    IM_ConvolveLine(const IM_ConvolveLine &) = delete;
    IM_ConvolveLine &operator=(const IM_ConvolveLine &) = delete;
    virtual ~IM_ConvolveLine() = default;

    // Writes width pixels from dst on: nLeft from leftLines, then the
    // interior from lines, then nRight from rightLines (a null array or a
    // count of 0 skips its run). On return the margin arrays hold their
    // entry values and the interior pointers have moved on by the interior
    // run.
    virtual void convolveLine(void *dst, const void **lines, const void **leftLines,
                              const void **rightLines, int nLeft, int nRight, int width,
                              int channels, const std::vector<uint8_t> &flags) = 0;
    // The same under a mask: a zero mask value keeps the source pixel,
    // any other stores the filtered one.
    virtual void convolveLineOnOff(void *dst, const void *mask, const void **lines,
                                   const void **leftLines, const void **rightLines, int nLeft,
                                   int nRight, int width, int channels, int maskStride,
                                   const std::vector<uint8_t> &flags) = 0;
    // The same, blending source and filtered value by the mask value.
    virtual void convolveLineMix(void *dst, const void *mask, const void **lines,
                                 const void **leftLines, const void **rightLines, int nLeft,
                                 int nRight, int width, int channels, int maskStride,
                                 const std::vector<uint8_t> &flags) = 0;

protected:
    int myKernelWidth;
    int myKernelHeight;
    int myHalfWidth;
    int myHalfHeight;
    IM_ConvolveBlastLine *myBlastLine;
};

#endif
