#ifndef IM_DegrainCore_h
#define IM_DegrainCore_h

#include "IM_ConvolveBase.h"

// Degrain: every value becomes the weighted mean of its 3x3 or 5x5
// neighbourhood in its channel plus only the part of its detail (the value
// minus that mean) that exceeds a noise threshold proportional to the
// value itself, scaled by a gain and by a power curve of the detail's size
// (the reciprocal of the exponent). Strong edges survive, grain of small
// amplitude is smoothed away.
//
// Noise levels are percentages of the value. With per-channel levels
// channels 0 to 3 have their own and every further channel shares one;
// otherwise one level serves every channel. The levels in force are
// resolved at the start of every run, before any band starts.
class IM_DegrainCore : public IM_ConvolveBase
{
public:
    IM_DegrainCore() = default;
    ~IM_DegrainCore() override;

    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The worker for the source's depth and the window; null for an
    // unknown depth, which fails the band.
    IM_ConvolveBlastLine *createBlastLine(int bitDepth) override;

    // 0: the 3x3 window; any other value: 5x5. Until it is called the
    // kernel size is unset and a run fails with the base's size message.
    void setKernelSize(int selector);
    int getKernelSize() const { return myKernelSize; }
    void setPerChannel(bool perChannel) { myPerChannel = perChannel; }
    bool isPerChannel() const { return myPerChannel; }
    // In percent: the single level, channels 0 to 3, channels 4 and on.
    void setNoiseLevels(float single, float level0, float level1, float level2, float level3,
                        float other);
    // An exponent within 0.00001 of 0 acts as 1.
    void setExponentAndGain(float exponent, float gain)
    {
        myExponent = exponent;
        myGain = gain;
    }
    float getNoiseLevel() const { return myNoiseLevel; }
    // Channel 0 to 3; any other index the level of channels 4 and on.
    float getChannelLevel(int channel) const
    {
        return channel >= 0 && channel < 4 ? myChannelLevels[channel] : myOtherChannelsLevel;
    }
    float getExponent() const { return myExponent; }
    float getGain() const { return myGain; }

private:
    int myKernelSize = 0;
    bool myPerChannel = true;
    float myNoiseLevel = 0.0f;
    float myChannelLevels[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float myOtherChannelsLevel = 0.0f;
    // Resolved by execute on the running thread, read by the workers.
    float myUsedLevels[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float myUsedOtherLevel = 0.0f;
    float myExponent = 1.0f;
    float myGain = 1.0f;
};

#endif
