#ifndef IM_Set_h
#define IM_Set_h

#include "IM_ChannelMask.h"
#include "IM_UnaryLines.h"

#include <vector>

// Fills the window of an image with constants: one value per channel, or
// one value for every channel (0 until set). Values are on the normalised
// scale (0 to 1 is the lowest to the highest integer level); float images
// get them unclamped. The channel mask limits the channels written. The
// image handed to execute decides the window, depth and channel count.
class IM_Set : public IM_UnaryLines
{
public:
    IM_Set() = default;
    ~IM_Set() override;

    // One value for every channel; drops the value list.
    void setValue(float value);
    // One value per channel (copied); extra values are ignored.
    void setValues(const std::vector<float> &values);
    void setValues(const float *values, int count);
    // The value list; empty while one value serves every channel.
    const std::vector<float> &getValues() const { return myValues; }
    float getValue() const { return myValue; }
    void setChannelMask(int mask) { myChannelMask = mask; }
    int getChannelMask() const { return myChannelMask; }

    // Fills the result's window. False for a missing result (IM error 2),
    // a value list shorter than the result's channels (IM error 15,
    // "Number of values") or an undetermined depth (IM error 15, "Bit
    // depth"), all with nothing written.
    bool execute(IM_Img *result);
    // Pastes the first input (when there is one that does not share the
    // result's pixels) into the result, then fills it; only the fill
    // decides the outcome.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The fills of several windows run together; a share called on its
    // own has no run and fails.
    bool threadedExecute(int threadIndex) override;
    bool canRunTogether() const override;
    // The paste of execute(result, inputs), then the base's start of the
    // fill.
    bool startRun(IM_OpRun &run) override;

protected:
    // The fill's rules, the result named "output".
    bool getRunRules(Rules &rules) const override;
    const BandKernel *getRunBands() const override;
    // A value list long enough for the result's channels.
    bool checkRun(const IM_Img &result, const IM_Img &source) override;

private:
    struct Filled;

    std::vector<float> myValues;
    bool myHasValues = false;
    float myValue = 0.0f;
    int myChannelMask = IM_ChannelMask::ALL;
};

#endif
