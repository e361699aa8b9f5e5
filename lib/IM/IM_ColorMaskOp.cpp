#include "IM_ColorMaskOp.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "OS_Printf.h"
#include "UT_ClassName.h"

#include <mutex>

IM_ColorMaskOp::~IM_ColorMaskOp() = default;

bool
IM_ColorMaskOp::checkSettings(bool) const
{
    return true;
}

bool
IM_ColorMaskOp::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    IM_Img *mask = inputs.size() > 1 ? inputs[1] : nullptr;
    if (!result || !source)
    {
        error(ERR_NULL_IMAGE, result ? "source" : "result");
        return false;
    }
    if (result->getBitDepth() != source->getBitDepth())
    {
        error(ERR_NOT_SAME_DEPTH, "result", "source");
        return false;
    }
    if (result->getChannels() != source->getChannels())
    {
        error(ERR_NOT_SAME_CHANNELS, "source", "result");
        return false;
    }
    if (source->getChannels() < 3)
    {
        error(ERR_NEEDS_CHANNELS, "source", 3);
        return false;
    }
    if (mask && (myMaskChannel < 0 || myMaskChannel >= mask->getChannels()))
    {
        error(ERR_NEEDS_CHANNELS, "mask", myMaskChannel < 0 ? 1 : myMaskChannel + 1);
        return false;
    }
    if (myMaskMode < MASK_ONOFF || myMaskMode > MASK_NONE)
    {
        error(ERR_INVALID, "Mask type");
        return false;
    }
    if (!checkSettings(true))
        return false;
    std::lock_guard<OS_Mutex> hold(myRunLock);
    return run(result, source, mask);
}

bool
IM_ColorMaskOp::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (!IM_UnaryMask::computeResultDesc(inputDescs, result))
        return false;
    if (myMaskMode < MASK_ONOFF || myMaskMode > MASK_NONE || !checkSettings(false))
        return false;
    const IM_ImgDesc &source = inputDescs[0];
    if (source.getChannels() < 3)
        return true;
    std::vector<float> maskBacking;
    int maskDepth = IM_BitDepth::UNKNOWN;
    if (inputDescs[1].getBitDepth() != IM_BitDepth::UNKNOWN)
    {
        maskBacking = inputDescs[1].getBackingColor();
        maskDepth = inputDescs[1].getBitDepth();
    }
    std::vector<float> backing = result.getBackingColor();
    if (!backingEffect(source.getBitDepth(), maskBacking, maskDepth, backing))
        OSnotReachedPlain(__FILE__, __LINE__, "%s: Unknown bit depth %d.\n",
                          className(this).c_str(), source.getBitDepth());
    maskBackingColor(result.getBitDepth(), maskDepth, source.getBackingColor(), maskBacking,
                     backing);
    IM_BitDepth::quantizeValues(result.getBitDepth(), backing);
    result.setBackingColor(backing);
    return true;
}
