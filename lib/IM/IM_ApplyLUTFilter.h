#ifndef IM_ApplyLUTFilter_h
#define IM_ApplyLUTFilter_h

#include "IM_ChannelMask.h"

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
    // True when the filter leaves every value unchanged: by default when
    // its channel mask selects nothing.
    virtual bool isNoOp() const;
    // True when applying previous and then this filter changes nothing.
    virtual bool cancels(const IM_ApplyLUTFilter *previous) const;
    // A new filter doing the work of other followed by this one, or null.
    virtual IM_ApplyLUTFilter *merge(const IM_ApplyLUTFilter *other) const;
    // A new independent copy.
    virtual IM_ApplyLUTFilter *clone() const = 0;
    // Updates what the result's data means; nothing by default.
    virtual void updateImgDesc(IM_ImgDesc &result) const;

    int getChannelMask() const { return myChannelMask; }
    void setChannelMask(int mask) { myChannelMask = mask; }

private:
    int myChannelMask = IM_ChannelMask::ALL;
};

#endif
