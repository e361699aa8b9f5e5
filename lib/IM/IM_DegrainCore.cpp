#include "IM_DegrainCore.h"

#include "IMUDC_3x3.h"
#include "IMUDC_5x5.h"
#include "IM_BitDepth.h"
#include "IM_ConvolveKernels.h"
#include "IM_DepthTable.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace {

// A worker of family W for T and its clamp policy, filled with the
// settings of one run.
template <template <typename, typename> class W, typename T, typename C>
IM_ConvolveBlastLine *
makeWorker(float power, float gain, float unit, const float levels[4], float other)
{
    auto *w = new (std::nothrow) W<T, C>;
    if (w)
        w->setSettings(power, gain, unit, levels, other);
    return w;
}

// The value of one step of a pixel type.
template <typename T>
constexpr float theStep = 1.0f;
template <>
constexpr float theStep<uint8_t> = 0.003921569f;
template <>
constexpr float theStep<uint16_t> = 0.000015259022f;

// The worker of family W for the pixel type of that depth code, chosen
// through the one dispatch by depth; null for an undetermined depth.
template <template <typename, typename> class W>
IM_ConvolveBlastLine *
makeForDepth(int depth, float power, float gain, const float levels[4], float other)
{
    return IMwithPixelType(
        depth,
        [&](auto pixel) {
            using T = decltype(pixel);
            return makeWorker<W, T, typename clampOf<T>::type>(power, gain, theStep<T>, levels,
                                                                other);
        },
        []() -> IM_ConvolveBlastLine * { return nullptr; });
}

} // namespace

IM_DegrainCore::~IM_DegrainCore() = default;

void
IM_DegrainCore::setKernelSize(int selector)
{
    myKernelSize = selector;
    myKernelWidth = myKernelHeight = selector == 0 ? 3 : 5;
}

void
IM_DegrainCore::setNoiseLevels(float single, float level0, float level1, float level2,
                               float level3, float other)
{
    myNoiseLevel = single;
    myChannelLevels[0] = level0;
    myChannelLevels[1] = level1;
    myChannelLevels[2] = level2;
    myChannelLevels[3] = level3;
    myOtherChannelsLevel = other;
}

bool
IM_DegrainCore::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    for (int c = 0; c < 4; ++c)
        myUsedLevels[c] = myPerChannel ? myChannelLevels[c] : myNoiseLevel;
    myUsedOtherLevel = myPerChannel ? myOtherChannelsLevel : myNoiseLevel;
    return IM_ConvolveBase::execute(result, inputs);
}

IM_ConvolveBlastLine *
IM_DegrainCore::createBlastLine(int bitDepth)
{
    const float power = std::fabs(myExponent) < 0.00001f ? 1.0f : 1.0f / myExponent;
    float levels[4];
    for (int c = 0; c < 4; ++c)
        levels[c] = myUsedLevels[c] * 0.01f;
    const float other = myUsedOtherLevel * 0.01f;
    if (myKernelSize == 0)
        return makeForDepth<IMUDC_3x3>(bitDepth, power, myGain, levels, other);
    return makeForDepth<IMUDC_5x5>(bitDepth, power, myGain, levels, other);
}
