/*
 * Picks the post loop that turns blurred columns into sharpened pixels. Two nested dispatches fix
 * its types: the result depth gives T, then the mask depth gives M. With source 100, blurred 90
 * and amount 1 it stores 110, or 105 under a mix mask of 0.5.
 */
#include "IM_UnsharpMask.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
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
    // A missing mask wins over the mask mode, so every pixel is then sharpened in full.
    if (!mask || maskMode == IM_UnaryMask::MASK_NONE)
        return new (std::nothrow) IM_UnsharpPostCopy<T>(source, amount);
    // Null for an unsupported mode; a failed allocation gives null too.
    if (maskMode != IM_UnaryMask::MASK_ONOFF && maskMode != IM_UnaryMask::MASK_MIX)
        return nullptr;
    const bool onOff = maskMode == IM_UnaryMask::MASK_ONOFF;
    return IMwithPixelType(
        maskDepth,
        [&](auto maskPixel) -> IM_SepConvolveVPostLoop * {
            using M = decltype(maskPixel);
            if (onOff)
                return new (std::nothrow)
                    IM_UnsharpPostOnOff<T, M>(source, mask, maskChannel, amount);
            return new (std::nothrow) IM_UnsharpPostMix<T, M>(source, mask, maskChannel, amount);
        },
        []() -> IM_SepConvolveVPostLoop * {
            OSnotReached(__FILE__, __LINE__, "Can't handle pel type");
        });
}

} // namespace

IM_UnsharpMask::~IM_UnsharpMask() = default;

IM_SepConvolveVPostLoop *
IM_UnsharpMask::createPostLoop()
{
    // UNKNOWN never reaches the mask dispatch, since makePost returns earlier without a mask.
    int maskDepth = myMask ? myMask->getBitDepth() : IM_BitDepth::UNKNOWN;
    return IMwithPixelType(
        myResult->getBitDepth(),
        [&](auto pixel) {
            return makePost<decltype(pixel)>(myMaskMode, maskDepth, myInput, myMask, myMaskChannel,
                                             myAmount);
        },
        []() -> IM_SepConvolveVPostLoop * {
            OSnotReached(__FILE__, __LINE__, "Unknown pel type");
        });
}
