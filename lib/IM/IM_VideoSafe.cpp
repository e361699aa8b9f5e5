#include "IM_VideoSafe.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_UtilImagePair.h"
#include "IM_VideoSafeLoop.h"

#include <cstdint>

IM_VideoSafe::~IM_VideoSafe() = default;

bool
IM_VideoSafe::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    if (!checkNotNull("result", result) || !checkNotNull("source", source) ||
        !checkSameBitDepth("result", "source", result, source) ||
        !checkSameChannels("source", "result", source, result))
        return false;
    if (source->getChannels() < 3)
    {
        error(ERR_NEEDS_CHANNELS, "source", 3);
        return false;
    }
    if (!source->getWindow().contains(result->getWindow()))
    {
        error(ERR_NOT_INSIDE, "result", "source");
        return false;
    }
    if (IM_BitDepth::getBytesPerChannel(result->getBitDepth()) == 0)
    {
        error(ERR_INVALID, "Bit depth");
        return false;
    }
    if (myVideoType < 0 || myVideoType > 1)
    {
        error(ERR_INVALID, "Video type");
        return false;
    }
    IM_Img *input = nullptr;
    IM_Img *made = IM_UtilImagePair::matchRegion(result, source, input);
    if (!input)
        return false;
    myResult = result;
    myInput = input;
    const bool ok = runThreaded(this);
    myResult = nullptr;
    myInput = nullptr;
    IM_UtilImagePair::release(made);
    return ok;
}

bool
IM_VideoSafe::processLines(int lastLine, int firstLine)
{
    if (myResult->getWidth() <= 0)
        return true;
    if (!myResult->getData() || !myInput->getData() || isAborted())
        return false;
    switch (myResult->getBitDepth())
    {
    case IM_BitDepth::UINT8:
        return IM_VideoSafeLoop<uint8_t>().limitLines(myResult, myInput, myVideoType,
                                                      myReduceIntensity, lastLine, firstLine);
    case IM_BitDepth::UINT16:
        return IM_VideoSafeLoop<uint16_t>().limitLines(myResult, myInput, myVideoType,
                                                       myReduceIntensity, lastLine, firstLine);
    case IM_BitDepth::FLOAT32:
        return IM_VideoSafeLoop<float>().limitLines(myResult, myInput, myVideoType,
                                                    myReduceIntensity, lastLine, firstLine);
    default:
        return false;
    }
}

bool
IM_VideoSafe::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    IM_ImgDesc desc;
    if (!IM_Op::computeResultDesc(inputDescs, desc))
        return false;
    std::vector<float> color = desc.getBackingColor();
    IM_VideoSafeBase base;
    if (color.size() >= 3 && base.setVideoType(myVideoType))
    {
        UT_Color rgb(UT_Color::RGB, color[0], color[1], color[2]);
        const bool fixed =
            myReduceIntensity ? base.reduceIntensity(rgb) : base.reduceSaturation(rgb);
        if (fixed)
        {
            color[0] = rgb[0];
            color[1] = rgb[1];
            color[2] = rgb[2];
        }
    }
    IM_BitDepth::quantizeValues(desc.getBitDepth(), color);
    desc.setBackingColor(color);
    result = desc;
    return true;
}
