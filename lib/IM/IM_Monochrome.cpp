#include "IM_Monochrome.h"

#include "IM_ColorOpLine.h"
#include "IM_Img.h"
#include "IM_UtilLuminance.h"
#include "OS_Printf.h"
#include "UT_ClassName.h"

#include <mutex>

namespace {

struct MonoArgs
{
    float amount;
    int luminanceType;
};

inline const uint8_t *weights(const uint8_t *, unsigned t) { return IM_UtilLuminance::getUInt8Weights(t); }
inline const uint16_t *weights(const uint16_t *, unsigned t) { return IM_UtilLuminance::getUInt16Weights(t); }
inline const float *weights(const float *, unsigned t) { return IM_UtilLuminance::getFloatWeights(t); }

inline double luminance(const uint8_t *s, const uint8_t *w)
{
    return double(IMdiv255(uint32_t(s[0]) * w[0]) + IMdiv255(uint32_t(s[1]) * w[1]) +
                  IMdiv255(uint32_t(s[2]) * w[2]));
}
inline double luminance(const uint16_t *s, const uint16_t *w)
{
    return double(IMdiv65535(uint32_t(s[0]) * w[0]) + IMdiv65535(uint32_t(s[1]) * w[1]) +
                  IMdiv65535(uint32_t(s[2]) * w[2]));
}
inline double luminance(const float *s, const float *w)
{
    return double(w[0]) * s[0] + double(w[1]) * s[1] + double(w[2]) * s[2];
}

// A channel value c moved toward the luminance L by f.
inline uint8_t move(uint8_t c, double l, double f)
{
    return IM_ColorOpLineDetail::clampLevel<uint8_t>(f * (l - c) + c + 0.5);
}
inline uint16_t move(uint16_t c, double l, double f)
{
    return IM_ColorOpLineDetail::clampLevel<uint16_t>(f * (l - c) + c + 0.5);
}
inline float move(float c, double l, double f) { return float(c + f * (l - c)); }

template <typename T>
class MonoPixel
{
public:
    explicit MonoPixel(const MonoArgs &a)
        : myAmount(a.amount), myWeights(weights(static_cast<const T *>(nullptr), unsigned(a.luminanceType)))
    {
    }

    template <int MODE, typename M>
    bool apply(const T *s, M m, T e[3]) const
    {
        double f = myAmount;
        if (MODE == IM_COLOR_ONOFF && IMmaskIsZero(m))
            return false;
        if (MODE == IM_COLOR_MIX)
            f = double(IMmaskWeight(m)) * myAmount;
        double l = luminance(s, myWeights);
        e[0] = move(s[0], l, f);
        e[1] = move(s[1], l, f);
        e[2] = move(s[2], l, f);
        return true;
    }

private:
    float myAmount;
    const T *myWeights;
};

typedef IM_ColorOpLineTable<MonoPixel, MonoArgs> Lines;

} // namespace

IM_Monochrome::~IM_Monochrome() = default;

bool
IM_Monochrome::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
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
    if (myLuminanceType < 0 || myLuminanceType >= IM_UtilLuminance::NUM_TYPES)
    {
        error(ERR_INVALID, "Luminance type");
        return false;
    }
    // The run keeps its part in the operation's fields.
    std::lock_guard<OS_Mutex> hold(myRunLock);
    return run(result, source, mask);
}

bool
IM_Monochrome::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (!IM_UnaryMask::computeResultDesc(inputDescs, result))
        return false;
    if (myMaskMode < MASK_ONOFF || myMaskMode > MASK_NONE || myLuminanceType < 0 ||
        myLuminanceType >= IM_UtilLuminance::NUM_TYPES)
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
    bool hasMask = myMaskChannel >= 0 && size_t(myMaskChannel) < maskBacking.size();
    MonoArgs args{myAmount, myLuminanceType};
    // A mix folds the mask's backing value into the amount.
    if (myMaskMode == MASK_MIX && hasMask)
    {
        args.amount = myAmount * maskBacking[size_t(myMaskChannel)];
        maskBacking.clear();
    }
    std::vector<float> backing = result.getBackingColor();
    if (!IMcolorBackingEffect<MonoPixel>(source.getBitDepth(), args, backing))
        OSnotReachedPlain(__FILE__, __LINE__, "%s: Unknown bit depth %d.\n",
                          className(this).c_str(), source.getBitDepth());
    maskBackingColor(result.getBitDepth(), maskDepth, source.getBackingColor(), maskBacking,
                     backing);
    IM_BitDepth::quantizeValues(result.getBitDepth(), backing);
    result.setBackingColor(backing);
    return true;
}

IM_MaskOpLine *
IM_Monochrome::createLine(int resultDepth, int, int maskDepth, int maskMode, int, int)
{
    if (myLuminanceType < 0 || myLuminanceType >= IM_UtilLuminance::NUM_TYPES)
        return nullptr;
    return Lines::create(resultDepth, maskDepth, maskMode, MonoArgs{myAmount, myLuminanceType});
}
