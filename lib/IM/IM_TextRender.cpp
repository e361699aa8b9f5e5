#include "IM_TextRender.h"

#include "IM_BitDepth.h"

#include <new>

namespace {

using Maker = IM_MaskOpLine *(*)(const std::vector<IM_TextGlyph> *, const std::vector<float> &,
                                 float, int);

template <typename W>
IM_MaskOpLine *
make(const std::vector<IM_TextGlyph> *glyphs, const std::vector<float> &color, float opacity,
     int startX)
{
    return new (std::nothrow) W(glyphs, color, opacity, startX);
}

// By result depth: no mask; then on/off and mix by mask depth.
const Maker theNone[3] = {
    make<IM_TextRenderNone<uint8_t>>,
    make<IM_TextRenderNone<uint16_t>>,
    make<IM_TextRenderNone<float>>,
};
const Maker theOnOff[3][3] = {
    {make<IM_TextRenderOnOff<uint8_t, uint8_t>>, make<IM_TextRenderOnOff<uint8_t, uint16_t>>,
     make<IM_TextRenderOnOff<uint8_t, float>>},
    {make<IM_TextRenderOnOff<uint16_t, uint8_t>>, make<IM_TextRenderOnOff<uint16_t, uint16_t>>,
     make<IM_TextRenderOnOff<uint16_t, float>>},
    {make<IM_TextRenderOnOff<float, uint8_t>>, make<IM_TextRenderOnOff<float, uint16_t>>,
     make<IM_TextRenderOnOff<float, float>>},
};
const Maker theMix[3][3] = {
    {make<IM_TextRenderMix<uint8_t, uint8_t>>, make<IM_TextRenderMix<uint8_t, uint16_t>>,
     make<IM_TextRenderMix<uint8_t, float>>},
    {make<IM_TextRenderMix<uint16_t, uint8_t>>, make<IM_TextRenderMix<uint16_t, uint16_t>>,
     make<IM_TextRenderMix<uint16_t, float>>},
    {make<IM_TextRenderMix<float, uint8_t>>, make<IM_TextRenderMix<float, uint16_t>>,
     make<IM_TextRenderMix<float, float>>},
};

bool
known(int depth)
{
    return depth == IM_BitDepth::UINT8 || depth == IM_BitDepth::UINT16 ||
           depth == IM_BitDepth::FLOAT32;
}

} // namespace

IM_MaskOpLine *
IMcreateTextRender(int resultDepth, int maskDepth, int maskMode,
                   const std::vector<IM_TextGlyph> *glyphs, const std::vector<float> &color,
                   float opacity, int startX)
{
    if (!known(resultDepth))
        return nullptr;
    if (maskMode == 2 || maskDepth == IM_BitDepth::UNKNOWN)
        return theNone[resultDepth](glyphs, color, opacity, startX);
    if (!known(maskDepth))
        return nullptr;
    if (maskMode == 0)
        return theOnOff[resultDepth][maskDepth](glyphs, color, opacity, startX);
    if (maskMode == 1)
        return theMix[resultDepth][maskDepth](glyphs, color, opacity, startX);
    return nullptr;
}
