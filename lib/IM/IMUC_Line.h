#ifndef IMUC_Line_h
#define IMUC_Line_h

#include "IMUC_PELLine.h"
#include "IM_UtilPixel.h"

// The masked line window over pixel type Tin and mask type Tmask. Each run
// is computed as without a mask; then, pixel by pixel, a zero mask value
// (IMmaskIsZero) puts the whole source pixel back, and the mix blends
// every filtered channel from the source towards the computed value by the
// mask value (IMmaskMix: exact rounded integer mixes, float masks on
// integer pixels limited to the pixel range).
template <typename Tin, typename Tmask>
class IMUC_Line : public IMUC_PELLine<Tin>
{
    using Base = IMUC_PELLine<Tin>;

public:
    IMUC_Line(int kernelWidth, int kernelHeight, IM_ConvolveBlastLine *worker)
        : Base(kernelWidth, kernelHeight, worker)
    {
    }

    void convolveLineOnOff(void *dst, const void *mask, const void **lines, const void **leftLines,
                           const void **rightLines, int nLeft, int nRight, int width, int channels,
                           int maskStride, const std::vector<uint8_t> &flags) override
    {
        masked<false>(dst, mask, lines, leftLines, rightLines, nLeft, nRight, width, channels,
                      maskStride, flags);
    }

    void convolveLineMix(void *dst, const void *mask, const void **lines, const void **leftLines,
                         const void **rightLines, int nLeft, int nRight, int width, int channels,
                         int maskStride, const std::vector<uint8_t> &flags) override
    {
        masked<true>(dst, mask, lines, leftLines, rightLines, nLeft, nRight, width, channels,
                     maskStride, flags);
    }

private:
    template <bool MIX>
    void masked(void *dst, const void *mask, const void **lines, const void **leftLines,
                const void **rightLines, int nLeft, int nRight, int width, int channels,
                int maskStride, const std::vector<uint8_t> &flags)
    {
        Tin *out = static_cast<Tin *>(dst);
        const Tmask *m = static_cast<const Tmask *>(mask);
        int middle = width - nLeft - nRight;
        const struct
        {
            const void **lines;
            int n;
        } runs[] = {{leftLines, nLeft}, {lines, middle}, {rightLines, nRight}};
        for (const auto &run : runs)
        {
            if (run.n <= 0)
                continue;
            if (run.lines)
            {
                this->runOf(out, run.lines, run.n, channels, flags);
                applyMask<MIX>(out, this->centre(run.lines, channels), m, run.n, channels,
                               maskStride, flags);
            }
            out += ptrdiff_t(run.n) * channels;
            m += ptrdiff_t(run.n) * maskStride;
        }
        if (middle > 0)
            this->advance(lines, middle, channels);
    }

    template <bool MIX>
    static void applyMask(Tin *out, const Tin *src, const Tmask *m, int n, int channels,
                          int maskStride, const std::vector<uint8_t> &flags)
    {
        for (int i = 0; i < n; ++i, out += channels, src += channels, m += maskStride)
        {
            Tmask w = *m;
            if (IMmaskIsZero(w))
            {
                for (int c = 0; c < channels; ++c)
                    out[c] = src[c];
                continue;
            }
            if (!MIX)
                continue;
            for (int c = 0; c < channels; ++c)
                if (flags.empty() || flags[size_t(c)])
                    out[c] = IMmaskMix(src[c], out[c], w);
        }
    }
};

#endif
