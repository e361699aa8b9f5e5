/*
 * Sets up relief lighting on top of the masked unary operation, with the direction image in the
 * mask's place. The rule functions constrain both inputs before a run, and createLine builds the
 * worker that lights the pixels. The descriptor step uses the same lighting formula on the backing
 * colours, so areas without data agree with lit pixels.
 */
#include "IM_Emboss.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_EmbossLine.h"
#include "IM_Img.h"
#include "OS_Printf.h"
#include "UT_ClassName.h"

#include <new>

IM_Emboss::IM_Emboss() = default;

IM_Emboss::~IM_Emboss() = default;

void
IM_Emboss::getMaskRules(IM_UnaryLines::Rules &rules) const
{
    // The base goes first, since it could otherwise overwrite the two settings below.
    IM_UnaryMaskOp::getMaskRules(rules);
    rules.anyDepth = false;
    rules.channelsNamedSourceFirst = true;
}

bool
IM_Emboss::checkMaskRun(const IM_Img &result, const IM_Img &, const IM_Img *direction)
{
    // The lighting always reads the two slopes of a direction image.
    IM_UnaryLines::Rules rules = IM_UnaryLines::inputRules("direction", true);
    // A missing direction image is named as missing, not as short of
    // channels.
    rules.sourceCheckedFirst = true;
    // The worker reads elements 0 and 1 of each direction pixel.
    rules.sourceChannels = 2;
    bool done = false;
    return IM_UnaryLines::checkRules(&result, direction, rules, done);
}

bool
IM_Emboss::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (!IM_UnaryMask::computeResultDesc(inputDescs, result))
        return false;
    const std::vector<float> &slopes = inputDescs[1].getBackingColor();
    EmbossPixel<float> pixel(myLightDir, myAmbient, myDiffuse, mySpecular, myShiny, myMagnitude);
    // With the default parameters and zero slopes L is 1, so a source value of 0.5 becomes 0.5 x
    // 1.7 + 0.5 x 0.03 + 0.8 = 1.665.
    pixel.setSlope(slopes.size() > 0 ? slopes[0] : 0.0f, slopes.size() > 1 ? slopes[1] : 0.0f);
    const std::vector<float> &source = inputDescs[0].getBackingColor();
    std::vector<float> backing = result.getBackingColor();
    for (size_t i = 0; i < backing.size() && i < source.size(); ++i)
    {
        // Channels 0 to 3 have bits 1, 2, 4 and 8; all later channels share bit 16.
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
    // The outer dispatch fixes the source and result type, the inner one the slope type; an
    // undetermined direction depth or a failed allocation gives null.
    return IMwithPixelType(
        resultDepth,
        [&](auto resultPixel) {
            return IMwithPixelType(
                directionDepth,
                [&](auto directionPixel) -> IM_MaskOpLine * {
                    return new (std::nothrow)
                        IM_EmbossLine<decltype(resultPixel), decltype(directionPixel)>(
                            myLightDir, myAmbient, myDiffuse, mySpecular, myShiny, myMagnitude);
                },
                []() -> IM_MaskOpLine * { return nullptr; });
        },
        [&]() -> IM_MaskOpLine * {
            OSnotReachedPlain(__FILE__, __LINE__, "%s: Unknown bit depth %d.\n",
                              className(this).c_str(), resultDepth);
        });
}
