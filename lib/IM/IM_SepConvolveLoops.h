#ifndef IM_SepConvolveLoops_h
#define IM_SepConvolveLoops_h

// The loops that finish the separable convolution's passes channel by
// channel: copy loops for the channels the channel mask leaves out (the
// source's values, its backing colour where it has none), and post loops
// that store the column pass's filtered values into the result, as they
// are or chosen or mixed with the source by a mask. Each thread makes its
// own loops for its share of a pass; they hold no state that changes.

#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_UtilPixel.h"

#include <cstdint>
#include <cstring>

class IM_SepConvolveHCopyLoop
{
public:
    IM_SepConvolveHCopyLoop() = default;
    IM_SepConvolveHCopyLoop(const IM_SepConvolveHCopyLoop &) = delete;
    IM_SepConvolveHCopyLoop &operator=(const IM_SepConvolveHCopyLoop &) = delete;
    virtual ~IM_SepConvolveHCopyLoop();
    // One channel of one row: dst is the result row's first pixel (column
    // result x), src the source pixel at column max(result x, input x) of
    // the matching source row; both step by the channel count. Columns
    // outside the input's window get its backing colour.
    virtual void copyRow(void *dst, const void *src, const IM_ImgDesc &result, const IM_Img &input,
                         int channel) const = 0;
};

class IM_SepConvolveVCopyLoop
{
public:
    IM_SepConvolveVCopyLoop() = default;
    IM_SepConvolveVCopyLoop(const IM_SepConvolveVCopyLoop &) = delete;
    IM_SepConvolveVCopyLoop &operator=(const IM_SepConvolveVCopyLoop &) = delete;
    virtual ~IM_SepConvolveVCopyLoop();
    // One channel of the columns x0 ... x0 + n - 1 over every row of the
    // result, from the input at the same coordinates (its backing colour on
    // the rows it does not have). The columns lie inside the input's.
    virtual void copyColumns(IM_Img &result, const IM_Img &input, int x0, int n,
                             int channel) const = 0;
};

class IM_SepConvolveVPostLoop
{
public:
    IM_SepConvolveVPostLoop() = default;
    IM_SepConvolveVPostLoop(const IM_SepConvolveVPostLoop &) = delete;
    IM_SepConvolveVPostLoop &operator=(const IM_SepConvolveVPostLoop &) = delete;
    virtual ~IM_SepConvolveVPostLoop();
    // Writes one channel of columns x0 ... x0 + n - 1, rows yT down to yB,
    // from a column buffer whose element (yT - y) + k * bstride holds the
    // value of pixel (x0 + k, y); pstride is the channel count. Nothing is
    // written for n <= 0 or yT < yB.
    virtual void writeColumns(int n, int x0, int yT, int yB, IM_Img &result, const void *buffer,
                              int bstride, int channel, int pstride) const = 0;
    // Every channel of the strip in one sweep down its rows, channel c
    // from the buffer cstride elements after that of channel c - 1: the
    // same values as writeColumns for each channel.
    virtual void writeChannels(int n, int x0, int yT, int yB, IM_Img &result, const void *buffer,
                               int bstride, int cstride, int pstride) const = 0;
    // True when the loop stores the filtered values as they are, so that
    // the column pass may write them straight into the result rows.
    virtual bool storesFiltered() const { return false; }
};

namespace IM_SC {

// A backing value as a pixel value.
template <typename T> inline T backingValue(float v) { return IMfromFloat<T>(v); }

} // namespace IM_SC

template <typename T, typename S>
class IM_SCHorizontalChannelCopy : public IM_SepConvolveHCopyLoop
{
public:
    ~IM_SCHorizontalChannelCopy() override = default;
    void copyRow(void *dst, const void *src, const IM_ImgDesc &result, const IM_Img &input,
                 int channel) const override
    {
        const int stride = result.getChannels();
        T *out = static_cast<T *>(dst) + channel;
        const S *in = static_cast<const S *>(src) + channel;
        const T back = IM_SC::backingValue<T>(input.getBackingColor(channel));
        const IM_Region &r = result.getWindow();
        int x = r.getX(), end = r.getX() + r.getWidth();
        int inFirst = input.getX(), inEnd = input.getX() + input.getWidth();
        for (; x < end && x < inFirst; ++x, out += stride)
            *out = back;
        for (; x < end && x < inEnd; ++x, out += stride, in += stride)
            *out = T(*in);
        for (; x < end; ++x, out += stride)
            *out = back;
    }
};

template <typename T, typename S>
class IM_SCVerticalChannelCopy : public IM_SepConvolveVCopyLoop
{
public:
    ~IM_SCVerticalChannelCopy() override = default;
    void copyColumns(IM_Img &result, const IM_Img &input, int x0, int n, int channel) const override
    {
        if (n <= 0)
            return;
        const int stride = result.getChannels();
        const T back = IM_SC::backingValue<T>(input.getBackingColor(channel));
        for (int y = result.getTopY(); y >= result.getY(); --y)
        {
            T *out = static_cast<T *>(result.getPixelAddr(x0, y)) + channel;
            if (y > input.getTopY() || y < input.getY())
            {
                for (int k = 0; k < n; ++k)
                    out[k * stride] = back;
                continue;
            }
            const S *in = static_cast<const S *>(input.getPixelAddr(x0, y)) + channel;
            for (int k = 0; k < n; ++k)
                out[k * stride] = T(in[k * stride]);
        }
    }
};

template <typename T>
class IM_SCVerticalPostCopy : public IM_SepConvolveVPostLoop
{
public:
    ~IM_SCVerticalPostCopy() override = default;
    bool storesFiltered() const override { return true; }
    void writeColumns(int n, int x0, int yT, int yB, IM_Img &result, const void *buffer,
                      int bstride, int channel, int pstride) const override
    {
        const T *buf = static_cast<const T *>(buffer);
        for (int y = yT; y >= yB && n > 0; --y)
        {
            T *out = static_cast<T *>(result.getPixelAddr(x0, y)) + channel;
            const T *b = buf + (yT - y);
            for (int k = 0; k < n; ++k)
                out[k * pstride] = b[k * bstride];
        }
    }
    void writeChannels(int n, int x0, int yT, int yB, IM_Img &result, const void *buffer,
                       int bstride, int cstride, int pstride) const override
    {
        const T *buf = static_cast<const T *>(buffer);
        // A buffer of whole pixels as the result holds them: one copy per
        // row.
        const bool pixels = cstride == 1 && bstride == pstride;
        for (int y = yT; y >= yB && n > 0; --y)
        {
            T *out = static_cast<T *>(result.getPixelAddr(x0, y));
            const T *b = buf + (yT - y);
            if (pixels)
            {
                memcpy(out, b, size_t(n) * size_t(pstride) * sizeof(T));
                continue;
            }
            for (int k = 0; k < n; ++k)
                for (int c = 0; c < pstride; ++c)
                    out[k * pstride + c] = b[k * bstride + c * cstride];
        }
    }
};

namespace IM_SC {

// The masked post loops: the filtered value f and the source value s of
// each pixel (the source's backing colour where the source has no data)
// are combined by the mask value through Combine(s, f, m).
// Channels first to last, channel c's values cstride elements after those
// of channel c - 1.
template <typename T, typename S, typename M, typename Combine>
inline void
writeMasked(int n, int x0, int yT, int yB, IM_Img &result, const T *buf, int bstride, int first,
            int last, int cstride, int pstride, const IM_Img &source, const IM_Img &mask,
            int maskChannel)
{
    if (n <= 0 || yT < yB)
        return;
    const int maskStride = mask.getChannels();
    // The columns of the strip that the source covers.
    int inFirst = source.getX() > x0 ? source.getX() : x0;
    int inLast = source.getLastX() < x0 + n - 1 ? source.getLastX() : x0 + n - 1;
    for (int y = yT; y >= yB; --y)
    {
        T *out = static_cast<T *>(result.getPixelAddr(x0, y));
        const M *m = static_cast<const M *>(mask.getPixelAddr(x0, y)) + maskChannel;
        const T *b = buf + (yT - y);
        bool rowInside = y >= source.getY() && y <= source.getTopY();
        const S *in = rowInside && inFirst <= inLast
                          ? static_cast<const S *>(source.getPixelAddr(inFirst, y))
                          : nullptr;
        for (int k = 0; k < n; ++k)
        {
            int x = x0 + k;
            bool inside = in && x >= inFirst && x <= inLast;
            for (int c = first; c <= last; ++c)
            {
                T s = inside ? T(in[(x - inFirst) * pstride + c])
                             : backingValue<T>(source.getBackingColor(c));
                out[k * pstride + c] = Combine()(s, b[k * bstride + (c - first) * cstride], m[k * maskStride]);
            }
        }
    }
}

struct OnOff
{
    template <typename T, typename M> T operator()(T s, T f, M m) const
    {
        return m == M(0) ? s : f;
    }
};

struct Mix
{
    template <typename T, typename M> T operator()(T s, T f, M m) const
    {
        return IMmaskMix(s, f, m);
    }
};

} // namespace IM_SC

// A masked post loop: each written value blends the source value with the
// filtered one by the mask value through BLEND (IM_SC::OnOff or IM_SC::Mix).
template <typename T, typename S, typename M, typename BLEND>
class IM_SCVerticalPostMasked : public IM_SepConvolveVPostLoop
{
public:
    IM_SCVerticalPostMasked(const IM_Img *source, const IM_Img *mask, int maskChannel)
        : mySource(source), myMask(mask), myMaskChannel(maskChannel)
    {
    }
    ~IM_SCVerticalPostMasked() override = default;
    void writeColumns(int n, int x0, int yT, int yB, IM_Img &result, const void *buffer,
                      int bstride, int channel, int pstride) const override
    {
        IM_SC::writeMasked<T, S, M, BLEND>(n, x0, yT, yB, result, static_cast<const T *>(buffer),
                                           bstride, channel, channel, 0, pstride, *mySource,
                                           *myMask, myMaskChannel);
    }
    void writeChannels(int n, int x0, int yT, int yB, IM_Img &result, const void *buffer,
                       int bstride, int cstride, int pstride) const override
    {
        IM_SC::writeMasked<T, S, M, BLEND>(n, x0, yT, yB, result, static_cast<const T *>(buffer),
                                           bstride, 0, pstride - 1, cstride, pstride, *mySource,
                                           *myMask, myMaskChannel);
    }

private:
    const IM_Img *mySource;
    const IM_Img *myMask;
    int myMaskChannel;
};

// Mask mode on/off: the source value where the mask is 0 (for float masks
// exactly 0.0, negative zero included), the filtered value elsewhere.
template <typename T, typename S, typename M>
using IM_SCVerticalPostOnOff = IM_SCVerticalPostMasked<T, S, M, IM_SC::OnOff>;

// Mask mode mix: the source value moved towards the filtered value by the
// mask weight (the engine's mask mix; integer pixels under a float mask
// outside 0 to 1 saturate at the level range).
template <typename T, typename S, typename M>
using IM_SCVerticalPostMix = IM_SCVerticalPostMasked<T, S, M, IM_SC::Mix>;

#endif
