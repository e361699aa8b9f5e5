#include "IM_UnsharpMask.h"

#include "IM_BitDepth.h"
#include "IM_UnsharpMaskLoops.h"
#include "OS_Printf.h"

#include <cstdint>
#include <new>

namespace {

template <typename T>
IM_SepConvolveVPostLoop *
makePost(int maskMode, int maskDepth, const IM_Img *source, const IM_Img *mask, int maskChannel,
         float amount)
{
    if (!mask || maskMode == IM_UnaryMask::MASK_NONE)
        return new (std::nothrow) IM_UnsharpPostCopy<T>(source, amount);
    if (maskMode != IM_UnaryMask::MASK_ONOFF && maskMode != IM_UnaryMask::MASK_MIX)
        return nullptr;
    const bool onOff = maskMode == IM_UnaryMask::MASK_ONOFF;
    switch (maskDepth)
    {
    case IM_BitDepth::UINT8:
        if (onOff)
            return new (std::nothrow) IM_UnsharpPostOnOff<T, uint8_t>(source, mask, maskChannel, amount);
        return new (std::nothrow) IM_UnsharpPostMix<T, uint8_t>(source, mask, maskChannel, amount);
    case IM_BitDepth::UINT16:
        if (onOff)
            return new (std::nothrow) IM_UnsharpPostOnOff<T, uint16_t>(source, mask, maskChannel, amount);
        return new (std::nothrow) IM_UnsharpPostMix<T, uint16_t>(source, mask, maskChannel, amount);
    case IM_BitDepth::FLOAT32:
        if (onOff)
            return new (std::nothrow) IM_UnsharpPostOnOff<T, float>(source, mask, maskChannel, amount);
        return new (std::nothrow) IM_UnsharpPostMix<T, float>(source, mask, maskChannel, amount);
    default:
        OSnotReached(__FILE__, __LINE__, "Can't handle pel type");
    }
}

} // namespace

IM_UnsharpMask::~IM_UnsharpMask() = default;

IM_SepConvolveVPostLoop *
IM_UnsharpMask::createPostLoop()
{
    int maskDepth = myMask ? myMask->getBitDepth() : IM_BitDepth::UNKNOWN;
    switch (myResult->getBitDepth())
    {
    case IM_BitDepth::UINT8:
        return makePost<uint8_t>(myMaskMode, maskDepth, myInput, myMask, myMaskChannel, myAmount);
    case IM_BitDepth::UINT16:
        return makePost<uint16_t>(myMaskMode, maskDepth, myInput, myMask, myMaskChannel, myAmount);
    case IM_BitDepth::FLOAT32:
        return makePost<float>(myMaskMode, maskDepth, myInput, myMask, myMaskChannel, myAmount);
    default:
        OSnotReached(__FILE__, __LINE__, "Unknown pel type");
    }
}
