/*
 * Turns run-time depths and a mask mode into one compiled text worker by nesting two pixel-type
 * dispatches, the result's outside and the mask's inside.
 */
#include "IM_TextRender.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"

#include <new>

// The worker keeps the glyphs pointer but copies the colour, so the list must outlive it. Null can
// also mean a failed allocation.
IM_MaskOpLine *
IMcreateTextRender(int resultDepth, int maskDepth, int maskMode,
                   const std::vector<IM_TextGlyph> *glyphs, const std::vector<float> &color,
                   float opacity, int startX)
{
    // Decided before the mask dispatch, where an unknown depth would end in none and give null
    // instead of an unmasked worker.
    const bool unmasked = maskMode == 2 || maskDepth == IM_BitDepth::UNKNOWN;
    auto none = []() -> IM_MaskOpLine * { return nullptr; };
    return IMwithPixelType(
        resultDepth,
        [&](auto resultPixel) -> IM_MaskOpLine * {
            using T = decltype(resultPixel);
            if (unmasked)
                return new (std::nothrow) IM_TextRenderNone<T>(glyphs, color, opacity, startX);
            return IMwithPixelType(
                maskDepth,
                [&](auto maskPixel) -> IM_MaskOpLine * {
                    using M = decltype(maskPixel);
                    if (maskMode == 0)
                        return new (std::nothrow)
                            IM_TextRenderOnOff<T, M>(glyphs, color, opacity, startX);
                    if (maskMode == 1)
                        return new (std::nothrow)
                            IM_TextRenderMix<T, M>(glyphs, color, opacity, startX);
                    return nullptr;
                },
                none);
        },
        none);
}
