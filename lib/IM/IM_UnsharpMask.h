#ifndef IM_UnsharpMask_h
#define IM_UnsharpMask_h

#include "IM_SepConvolve.h"

// Sharpens by the unsharp-mask rule v = s + amount * (s - blurred): the
// separable blur whose column pass stores that value instead of the
// blurred one, optionally under a mask. The amount enters only the post
// loops, so changing it keeps the built kernels and appliers.
class IM_UnsharpMask : public IM_SepConvolve
{
public:
    IM_UnsharpMask() = default;
    ~IM_UnsharpMask() override;

    void setAmount(float amount) { myAmount = amount; }
    float getAmount() const { return myAmount; }

    IM_SepConvolveVPostLoop *createPostLoop() override;

private:
    float myAmount = 1.0f;
};

#endif
