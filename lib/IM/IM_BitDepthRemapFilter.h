#ifndef IM_BitDepthRemapFilter_h
#define IM_BitDepthRemapFilter_h

#include "IM_ApplyLUTFilter.h"

// Maps black in to black out and white in to white out linearly, per slot;
// no clamping, and no guard against equal black and white in (the results
// are then infinite or NaN). A remap that maps 0 to 0 and 1 to 1 in every
// slot is an identity: it disappears into any filter next to it in a
// chain, while alone it stays (the operation still changes the depth).
class IM_BitDepthRemapFilter : public IM_ApplyLUTFilter
{
public:
    IM_BitDepthRemapFilter();
    IM_BitDepthRemapFilter(const IM_BitDepthRemapFilter &other);
    ~IM_BitDepthRemapFilter() override;

    // Slots outside 0 to 4 are ignored.
    void setBlack(int slot, float in, float out);
    void setWhite(int slot, float in, float out);
    float getBlackIn(int slot) const;
    float getBlackOut(int slot) const;
    float getWhiteIn(int slot) const;
    float getWhiteOut(int slot) const;

    // Every slot's black in and out within 0.00001 of 0, white in and out
    // within 0.00001 of 1, whatever the mask.
    bool isIdentity() const;

    void apply(float *destination, const float *source, int count, int channels) const override;
    // A clone of other when this remap is an identity; else null.
    IM_ApplyLUTFilter *merge(const IM_ApplyLUTFilter *other) const override;
    IM_ApplyLUTFilter *clone() const override;

private:
    float myBlackIn[IM_LUT_SLOTS];
    float myBlackOut[IM_LUT_SLOTS];
    float myWhiteIn[IM_LUT_SLOTS];
    float myWhiteOut[IM_LUT_SLOTS];
};

#endif
