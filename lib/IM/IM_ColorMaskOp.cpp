/*
 * Guards and describes a masked colour operation. execute serialises runs on one object, while
 * computeResultDesc passes the source's backing colour through the derived class's backingEffect
 * and then maskBackingColor. Both paths apply the same mask type range and checkSettings, which is
 * asked to report only on a run.
 */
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

void
IM_ColorMaskOp::getMaskRules(IM_UnaryLines::Rules &rules) const
{
    IM_UnaryMaskOp::getMaskRules(rules);
    rules.anyDepth = false;
    rules.channelsNamedSourceFirst = true;
    rules.minChannels = 3;
}

bool
IM_ColorMaskOp::checkMaskRun(const IM_Img &, const IM_Img &, const IM_Img *)
{
    if (myMaskMode < MASK_ONOFF || myMaskMode > MASK_NONE)
    {
        error(ERR_INVALID, "Mask type");
        return false;
    }
    return checkSettings(true);
}

bool
IM_ColorMaskOp::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    std::lock_guard<OS_Mutex> hold(myRunLock);
    return IM_UnaryMaskOp::execute(result, inputs);
}

bool
IM_ColorMaskOp::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (!IM_UnaryMask::computeResultDesc(inputDescs, result))
        return false;
    if (myMaskMode < MASK_ONOFF || myMaskMode > MASK_NONE || !checkSettings(false))
        return false;
    const IM_ImgDesc &source = inputDescs[0];
    // The effect works on entries 0 to 2 of the backing colour, so a narrower source keeps the
    // inherited descriptor and still counts as success here; execute is what refuses it.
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
    // Must come before maskBackingColor, which takes the mask value and depth that this call may
    // have replaced.
    if (!backingEffect(source.getBitDepth(), maskBacking, maskDepth, backing))
        OSnotReachedPlain(__FILE__, __LINE__, "%s: Unknown bit depth %d.\n",
                          className(this).c_str(), source.getBitDepth());
    maskBackingColor(result.getBitDepth(), maskDepth, source.getBackingColor(), maskBacking,
                     backing);
    IM_BitDepth::quantizeValues(result.getBitDepth(), backing);
    result.setBackingColor(backing);
    return true;
}
