#ifndef IM_ColorMaskOp_h
#define IM_ColorMaskOp_h

#include "IM_UnaryMaskOp.h"
#include "OS_Mutex.h"

#include <vector>

// The shared part of masked colour operations that change channels 0 to 2
// of a source of at least three channels (hue adjust, monochrome): the
// checks before a run, the run under the operation's lock (a run keeps its
// part in the fields), and the result descriptor, whose backing colour is
// the effect on the source's backing colour under the mask's backing
// value. An operation supplies its line workers, that effect, and the
// checks of its own settings.
class IM_ColorMaskOp : public IM_UnaryMaskOp
{
public:
    IM_ColorMaskOp() = default;
    ~IM_ColorMaskOp() override;

    // Inputs: the source, then the mask (may be null). False, nothing
    // written, for a missing result or source (IM error 2), different bit
    // depths (6) or channel counts (8), a source under three channels
    // (10), a mask without the mask channel (10), a mask type outside the
    // codes (15) or settings checkSettings refuses.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The source's descriptor with its backing colour as a pixel of that
    // colour comes out under the mask's backing value; false when the
    // count of descriptors is wrong, the mask type is outside the codes or
    // the settings are refused.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;

protected:
    // A source of the result's depth and channel count, of three channels
    // at least.
    void getMaskRules(IM_UnaryLines::Rules &rules) const override;
    // The mask type, then the operation's settings.
    bool checkMaskRun(const IM_Img &result, const IM_Img &source, const IM_Img *mask) override;
    // True when the operation's own settings can run; otherwise false, and
    // with report set the error is added. True by default.
    virtual bool checkSettings(bool report) const;
    // Replaces backing (the source's backing colour, at sourceDepth) by the
    // effect of the operation on it, as the line workers compute it under
    // the mask's backing value (empty, depth UNKNOWN, without a mask). It
    // may change the mask value and depth to the ones the lines use, and
    // answers false for an unknown depth.
    virtual bool backingEffect(int sourceDepth, std::vector<float> &maskBacking, int &maskDepth,
                               std::vector<float> &backing) const = 0;

private:
    OS_Mutex myRunLock;
};

#endif
