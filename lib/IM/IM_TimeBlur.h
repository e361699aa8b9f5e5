#ifndef IM_TimeBlur_h
#define IM_TimeBlur_h

#include "IM_Binary.h"
#include "IM_ChannelMask.h"
#include "IM_CopyOutside.h"

#include <cstdint>
#include <memory>
#include <vector>

// One step of a weighted average of an image over a range of frames: adds
// this frame's source, times its weight, to the accumulator of the step
// before, in the channels the mask selects. Inputs: 0 the source (any
// depth), 1 the previous accumulator (float, absent for the first frame).
//
// An accumulator is a float image on the source's own sample scale (raw
// levels 0 to 255 or 0 to 65535 for integer sources). Intermediate steps
// write an accumulator; the final step writes an image of the source's
// depth, rounded half up and clamped to the levels.
//
// Per selected channel, s the source sample, q the accumulator's, w the
// weight:  first frame w * s; later frames q + w * s; final step of a
// single frame clamp(w * s) (truncated); final step clamp(q + w * s)
// (rounded). A channel not selected takes s when the current-frame flag
// is set (or on the first frame), else carries q.
class IM_TimeBlur : public IM_Binary
{
public:
    IM_TimeBlur() = default;
    ~IM_TimeBlur() override;

    void setWeight(float weight) { myWeight = weight; }
    float getWeight() const { return myWeight; }
    void setChannelMask(int mask) { myChannelMask = mask; }
    int getChannelMask() const { return myChannelMask; }
    // Set on the range's last frame: the result is the finished image.
    void setFinal(bool final) { myFinal = final; }
    bool getFinal() const { return myFinal; }
    // Set on the frame being evaluated: unselected channels take its values.
    void setCurrentFrame(bool current) { myCurrentFrame = current; }
    bool getCurrentFrame() const { return myCurrentFrame; }

    // The source's descriptor window united with the accumulator's, the
    // source's channels and pixel aspect, float depth unless final; the
    // rest of the result descriptor stays as given. False without a
    // source descriptor.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int getNumInputs() const override;
    // Every sample is computed from the samples at its own place.
    bool canRunInPlace(int inputIndex) const override;
    // A missing result or source fails without a message. IM error 8
    // ("Result", "Source") for other channel counts; 6 ("Result",
    // "Source") for a final result of another depth, 9 ("Accumulator",
    // "Float") for an intermediate result that is not float; 8 ("Source",
    // "Prev Accumulator") and 9 ("Prev Accumulator", "Float") for an
    // accumulator that does not fit. Nothing is written on those failures.
    //
    // Outside the source's window the first frame writes the source's
    // backing colour (on the source's scale in an accumulator), later
    // frames the previous accumulator (converted to the result's depth).
    // Inside the source's window but outside the previous accumulator's,
    // the accumulator counts as 0. False when a fill, copy or band fails.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool processLines(int lastLine, int firstLine) override;

private:
    // Runs the bands over one box of the result, inside the source's
    // window; prev null (with an accumulator given) reads 0s.
    bool runBox(IM_Img *result, IM_Img *source, IM_Img *prev, const IM_Region &box);

    float myWeight = 0.0f;
    int myChannelMask = IM_ChannelMask::ALL;
    bool myFinal = false;
    bool myCurrentFrame = false;

    // The run in progress: whether an accumulator was given, the selected
    // channels (one flag per channel) and a line of 0s standing in for the
    // accumulator where it has no data.
    bool myHasPrev = false;
    bool myAllSelected = true;
    std::vector<uint8_t> mySelected;
    std::unique_ptr<float[]> myZeroLine;
};

// Copies a float accumulator into a result of any depth outside an inner
// region, rounding half up and clamping to the result's levels (a float
// result gets the values unchanged).
class TimeBlurCopyOutside : public IM_CopyOutside
{
public:
    TimeBlurCopyOutside() = default;
    ~TimeBlurCopyOutside() override;

    bool processLines(int lastLine, int firstLine) override;

protected:
    // The result may have any determined depth (IM error 15 otherwise);
    // the source must be float (IM error 9, "source", "Float").
    void getCopyRules(Rules &rules) const override;

private:
    // The band's accumulator lines rounded into result lines of T.
    template <typename T>
    bool convertLines(int lastLine, int firstLine);
};

#endif
