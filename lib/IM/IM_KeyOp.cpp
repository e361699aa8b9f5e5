/*
 * Provides what the keyers share around their per-pixel key: settings and channel checks, a lock
 * around each run, and the result's descriptor. The descriptor pass treats the backing colour as
 * one more pixel, sending it through backingKey, the garbage matte and the inversion, so that it
 * agrees with the computed pixels.
 */
#include "IM_KeyOp.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"

#include <cmath>
#include <mutex>

IM_KeyOp::~IM_KeyOp() = default;

bool
IM_KeyOp::checkSettings(bool report) const
{
    if (myMaskMode != MASK_ONOFF && myMaskMode != MASK_NONE)
    {
        if (report)
            error(ERR_INVALID, "Mask type");
        return false;
    }
    return true;
}

void
IM_KeyOp::getMaskRules(IM_UnaryLines::Rules &rules) const
{
    IM_UnaryMaskOp::getMaskRules(rules);
    rules.anyDepth = false;
    // The key has a channel count of its own; checkMaskRun checks it.
    rules.sameChannels = false;
}

bool
IM_KeyOp::checkMaskRun(const IM_Img &result, const IM_Img &source, const IM_Img *)
{
    // The key reads red, green and blue of every source pixel.
    IM_UnaryLines::Rules rules = IM_UnaryLines::inputRules("source", true);
    rules.minChannels = 3;
    bool done = false;
    if (!IM_UnaryLines::checkRules(&result, &source, rules, done))
        return false;
    int channels = result.getChannels();
    // The key is written to channel 3 or stands alone, so a result of 2 or 3 channels has no place
    // for it.
    if (channels != 1 && channels <= 3)
    {
        error(ERR_NEEDS_MIN_CHANNELS, "result", 1, 4);
        return false;
    }
    // Channels from 4 on are read from the source's same channels.
    rules.sourceChannelsPast = 4;
    rules.channelsNamedSourceFirst = true;
    // This second check adds the wide-result rule: a result of 4 channels can come from a source
    // of 3, but one of 6 needs a source of 6.
    if (!IM_UnaryLines::checkRules(&result, &source, rules, done))
        return false;
    return checkSettings(true);
}

bool
IM_KeyOp::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    // The run keeps its part in the operation's fields.
    std::lock_guard<OS_Mutex> hold(myRunLock);
    return IM_UnaryMaskOp::execute(result, inputs);
}

unsigned
IM_KeyOp::refineMode(unsigned mode, const std::vector<float> &,
                     const std::vector<float> &maskBacking)
{
    // Both bits must be set: there is source data, and the mask contributes only its backing
    // value.
    if ((mode & (SOURCE_DATA | MASK_BACKING)) != (SOURCE_DATA | MASK_BACKING))
        return mode;
    if (myMaskChannel < 0 || size_t(myMaskChannel) >= maskBacking.size())
        return mode;
    // A mask value this close to 0 forces nothing, so the mask can be dropped. COMPUTE stays
    // because the key must still be worked out.
    if (std::fabs(maskBacking[size_t(myMaskChannel)]) < 0.00001f)
        return COMPUTE | SOURCE_DATA;
    return mode;
}

bool
IM_KeyOp::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (!IM_UnaryMask::computeResultDesc(inputDescs, result))
        return false;
    if (!checkSettings(false))
        return false;
    const std::vector<float> source = inputDescs[0].getBackingColor();
    if (myAlphaOnly)
        result.setChannels(1);
    else if (result.getChannels() <= 3)
        result.setChannels(4);

    // A mask descriptor without the mask channel counts as no mask.
    bool masked = false;
    if (myMaskMode == MASK_ONOFF && inputDescs[1].getBitDepth() != IM_BitDepth::UNKNOWN)
    {
        const std::vector<float> &mask = inputDescs[1].getBackingColor();
        masked = myMaskChannel >= 0 && size_t(myMaskChannel) < mask.size() &&
                 mask[size_t(myMaskChannel)] != 0.0f;
    }
    float rgb[3];
    for (int c = 0; c < 3; ++c)
        rgb[c] = size_t(c) < source.size() ? source[size_t(c)] : 0.0f;
    // The matte acts before the inversion: a masked colour gives 0, or 1 when inverted, while an
    // unmasked key of 0.3 inverts to 0.7.
    float k = masked ? 0.0f : backingKey(rgb);
    if (myInvert)
        k = 1.0f - k;

    int channels = result.getChannels();
    std::vector<float> backing(size_t(channels), 0.0f);
    if (channels == 1)
        backing[0] = k;
    else
    {
        for (int c = 0; c < channels; ++c)
            backing[size_t(c)] = size_t(c) < source.size() ? source[size_t(c)] : 0.0f;
        // Must follow the loop, which has just put the source's own channel 3 here.
        backing[3] = k;
    }
    // Rounds the backing to values the result's depth can hold.
    IM_BitDepth::quantizeValues(result.getBitDepth(), backing);
    result.setBackingColor(backing);
    return true;
}
