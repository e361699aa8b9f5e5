#ifndef IM_Set_h
#define IM_Set_h

#include "IM_ChannelMask.h"
#include "IM_Op.h"

#include <vector>

// Fills the window of an image with constants: one value per channel, or
// one value for every channel (0 until set). Values are on the normalised
// scale (0 to 1 is the lowest to the highest integer level); float images
// get them unclamped. The channel mask limits the channels written. The
// image handed to execute decides the window, depth and channel count.
class IM_Set : public IM_Op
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
    bool threadedExecute(int threadIndex) override;

protected:
    // Fills lines last down to first of the run's result.
    bool fillLines(int lastLine, int firstLine);

private:
    std::vector<float> myValues;
    bool myHasValues = false;
    float myValue = 0.0f;
    int myChannelMask = IM_ChannelMask::ALL;

    // The run in progress.
    IM_Img *myResult = nullptr;
};

#endif
