#include "IM_Emboss.h"

#include "IM_BitDepth.h"
#include "IM_EmbossLine.h"
#include "IM_Img.h"
#include "OS_Printf.h"
#include "UT_ClassName.h"

#include <new>

namespace {

template <typename T>
IM_MaskOpLine *
makeLine(int directionDepth, const float lightDir[3], float ambient, float diffuse,
         float specular, float shiny, float magnitude)
{
    switch (directionDepth)
    {
    case IM_BitDepth::UINT8:
        return new (std::nothrow) IM_EmbossLine<T, uint8_t>(lightDir, ambient, diffuse, specular,
                                                            shiny, magnitude);
    case IM_BitDepth::UINT16:
        return new (std::nothrow) IM_EmbossLine<T, uint16_t>(lightDir, ambient, diffuse, specular,
                                                             shiny, magnitude);
    case IM_BitDepth::FLOAT32:
        return new (std::nothrow) IM_EmbossLine<T, float>(lightDir, ambient, diffuse, specular,
                                                          shiny, magnitude);
    default:
        return nullptr;
    }
}

} // namespace

IM_Emboss::IM_Emboss() = default;

IM_Emboss::~IM_Emboss() = default;

bool
IM_Emboss::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    IM_Img *direction = inputs.size() > 1 ? inputs[1] : nullptr;
    if (!checkNotNull("result", result) || !checkNotNull("source", source) ||
        !checkNotNull("direction", direction))
        return false;
    if (!checkSameBitDepth("result", "source", result, source) ||
        !checkSameChannels("source", "result", source, result))
        return false;
    if (direction->getChannels() != 2)
    {
        error(ERR_NEEDS_CHANNELS, "direction", 2);
        return false;
    }
    return run(result, source, direction);
}

bool
IM_Emboss::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (!IM_UnaryMask::computeResultDesc(inputDescs, result))
        return false;
    const std::vector<float> &slopes = inputDescs[1].getBackingColor();
    EmbossPixel<float> pixel(myLightDir, myAmbient, myDiffuse, mySpecular, myShiny, myMagnitude);
    pixel.setSlope(slopes.size() > 0 ? slopes[0] : 0.0f, slopes.size() > 1 ? slopes[1] : 0.0f);
    const std::vector<float> &source = inputDescs[0].getBackingColor();
    std::vector<float> backing = result.getBackingColor();
    for (size_t i = 0; i < backing.size() && i < source.size(); ++i)
    {
        unsigned bit = i < 4 ? 1u << i : 1u << 4;
        if (unsigned(myChannelMask) & bit)
            backing[i] = pixel.shade(source[i]);
    }
    IM_BitDepth::quantizeValues(result.getBitDepth(), backing);
    result.setBackingColor(backing);
    return true;
}

unsigned
IM_Emboss::refineMode(unsigned mode, const std::vector<float> &, const std::vector<float> &)
{
    return mode;
}

IM_MaskOpLine *
IM_Emboss::createLine(int resultDepth, int, int directionDepth, int, int, int)
{
    switch (resultDepth)
    {
    case IM_BitDepth::UINT8:
        return makeLine<uint8_t>(directionDepth, myLightDir, myAmbient, myDiffuse, mySpecular,
                                 myShiny, myMagnitude);
    case IM_BitDepth::UINT16:
        return makeLine<uint16_t>(directionDepth, myLightDir, myAmbient, myDiffuse, mySpecular,
                                  myShiny, myMagnitude);
    case IM_BitDepth::FLOAT32:
        return makeLine<float>(directionDepth, myLightDir, myAmbient, myDiffuse, mySpecular,
                               myShiny, myMagnitude);
    default:
        OSnotReachedPlain(__FILE__, __LINE__, "%s: Unknown bit depth %d.\n",
                          className(this).c_str(), resultDepth);
    }
}
