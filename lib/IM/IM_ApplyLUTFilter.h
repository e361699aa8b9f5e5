#ifndef IM_ApplyLUTFilter_h
#define IM_ApplyLUTFilter_h

#include "IM_ChannelMask.h"

#include <cstdint>

class IM_ImgDesc;

// The root of the look-up-table filters: one transfer function on float
// channel values (integer levels seen as 0 to 1, floats unclamped), held in
// the ordered chain of an IM_ApplyLUT, which owns it. A filter is
// configured before it is handed over and only read afterwards; apply runs
// on every worker at once and keeps no state in the filter.
class IM_ApplyLUTFilter
{
public:
    IM_ApplyLUTFilter() = default;
    IM_ApplyLUTFilter(const IM_ApplyLUTFilter &other) = default;
    IM_ApplyLUTFilter &operator=(const IM_ApplyLUTFilter &) = delete;
    virtual ~IM_ApplyLUTFilter();

    // Transforms count pixels of channels interleaved floats, writing every
    // destination element (unchanged channels copied from the source).
    // Destination and source are the same array or do not overlap.
    virtual void apply(float *destination, const float *source, int count, int channels) const = 0;
    // The same transfer for building the tables of integer images, where
    // every entry is computed once: a filter whose apply trades the last
    // bit of a float for speed computes the exact values here. By default
    // apply itself.
    virtual void applyExact(float *destination, const float *source, int count, int channels) const;
    // True when the filter leaves every value unchanged: by default when
    // its channel mask selects nothing.
    virtual bool isNoOp() const;
    // True when applying previous and then this filter changes nothing.
    virtual bool cancels(const IM_ApplyLUTFilter *previous) const;
    // A new filter doing the work of other followed by this one, or null.
    virtual IM_ApplyLUTFilter *merge(const IM_ApplyLUTFilter *other) const;
    // A new independent copy.
    virtual IM_ApplyLUTFilter *clone() const = 0;
    // True when one instance may serve several operations at once, which
    // a filter keeping no state can: by default true.
    virtual bool canShare() const;
    // Updates what the result's data means; nothing by default.
    virtual void updateImgDesc(IM_ImgDesc &result) const;

    int getChannelMask() const { return myChannelMask; }
    void setChannelMask(int mask) { myChannelMask = mask; }

private:
    int myChannelMask = IM_ChannelMask::ALL;
};

// Per-channel parameters of the built-in filters come in five slots: slot k
// serves channel k for k = 0 to 3, slot 4 every channel from 4 on, as the
// bits of a channel mask do.
enum
{
    IM_LUT_SLOTS = 5
};

namespace IM_ApplyLUTFilterDetail {

template <int N, typename Op>
inline void
applyAll(float *dst, const float *src, int count, const Op &op)
{
    for (int i = 0; i < count; ++i, dst += N, src += N)
        for (int c = 0; c < N; ++c)
            dst[c] = op(src[c], c);
}

} // namespace IM_ApplyLUTFilterDetail

// The channel selection of the built-in filters: op(v, slot) gives the
// filtered value of v in a channel served by that slot. When the mask
// selects every channel of the pixels each value is filtered (with code
// for 1 to 4 channels that keeps each slot's parameters for the whole
// line); otherwise the values of an unselected channel are copied from
// the source. Destination and source may be the same array.
template <typename Op>
void
IMapplyLUTChannels(float *dst, const float *src, int count, int channels, int mask, const Op &op)
{
    using namespace IM_ApplyLUTFilterDetail;
    if (count <= 0 || channels <= 0)
        return;
    if (IM_ChannelMask::isAllChannels(mask, channels))
    {
        switch (channels)
        {
        case 1:
            applyAll<1>(dst, src, count, op);
            return;
        case 2:
            applyAll<2>(dst, src, count, op);
            return;
        case 3:
            applyAll<3>(dst, src, count, op);
            return;
        case 4:
            applyAll<4>(dst, src, count, op);
            return;
        default:
            for (int i = 0; i < count; ++i, dst += channels, src += channels)
            {
                for (int c = 0; c < 4; ++c)
                    dst[c] = op(src[c], c);
                for (int c = 4; c < channels; ++c)
                    dst[c] = op(src[c], 4);
            }
            return;
        }
    }
    const int64_t total = int64_t(count) * channels;
    for (int c = 0; c < channels; ++c)
    {
        const int slot = c < 4 ? c : 4;
        if ((mask >> slot) & 1)
        {
            for (int64_t i = c; i < total; i += channels)
                dst[i] = op(src[i], slot);
        }
        else if (dst != src)
        {
            for (int64_t i = c; i < total; i += channels)
                dst[i] = src[i];
        }
    }
}

#endif
