#ifndef IMUC_PELLine_h
#define IMUC_PELLine_h

#include "IM_ConvolveBlastLine.h"
#include "IM_ConvolveLine.h"

#include <cstring>

// The unmasked line window over pixel type T. Every run is computed by one
// worker call on a private copy of its line pointers (one blastRun, or one
// blastChannel per filtered channel), so that no call is made per pixel;
// a worker computes the same sample by each of its blast calls. Channels
// that are not filtered are copied from the source pixel, the window's
// centre.
template <typename T>
class IMUC_PELLine : public IM_ConvolveLine
{
public:
    IMUC_PELLine(int kernelWidth, int kernelHeight, IM_ConvolveBlastLine *worker)
        : IM_ConvolveLine(kernelWidth, kernelHeight, worker), myScratch(size_t(kernelHeight))
    {
    }

    void convolveLine(void *dst, const void **lines, const void **leftLines,
                      const void **rightLines, int nLeft, int nRight, int width, int channels,
                      const std::vector<uint8_t> &flags) override
    {
        T *out = static_cast<T *>(dst);
        int middle = width - nLeft - nRight;
        runOf(out, leftLines, nLeft, channels, flags);
        out += ptrdiff_t(nLeft > 0 ? nLeft : 0) * channels;
        runOf(out, lines, middle, channels, flags);
        if (middle > 0)
        {
            out += ptrdiff_t(middle) * channels;
            advance(lines, middle, channels);
        }
        runOf(out, rightLines, nRight, channels, flags);
    }

protected:
    // The source pixel of the run's first output pixel.
    const T *centre(const void **lines, int channels) const
    {
        return static_cast<const T *>(lines[myHalfHeight]) + ptrdiff_t(myHalfWidth) * channels;
    }

    void advance(const void **lines, int count, int channels) const
    {
        for (int k = 0; k < myKernelHeight; ++k)
            lines[k] = static_cast<const T *>(lines[k]) + ptrdiff_t(count) * channels;
    }

    // Computes n pixels from dst on through a copy of lines, which stay as
    // they are.
    void runOf(T *dst, const void **lines, int n, int channels, const std::vector<uint8_t> &flags)
    {
        if (n <= 0 || !lines)
            return;
        const void **scratch = myScratch.data();
        if (flags.empty())
        {
            memcpy(scratch, lines, sizeof(*scratch) * size_t(myKernelHeight));
            myBlastLine->blastRun(dst, scratch, n, channels);
            return;
        }
        const T *src = centre(lines, channels);
        for (int c = 0; c < channels; ++c)
        {
            if (flags[size_t(c)])
            {
                for (int k = 0; k < myKernelHeight; ++k)
                    scratch[k] = static_cast<const T *>(lines[k]) + c;
                myBlastLine->blastChannel(dst + c, scratch, n, channels, c);
            }
            else
            {
                for (int i = 0; i < n; ++i)
                    dst[ptrdiff_t(i) * channels + c] = src[ptrdiff_t(i) * channels + c];
            }
        }
    }

private:
    std::vector<const void *> myScratch;
};

#endif
