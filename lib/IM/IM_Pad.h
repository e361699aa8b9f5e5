#ifndef IM_Pad_h
#define IM_Pad_h

#include "IM_Paste.h"

// Gives an image a new data window, the pad region: the part of the input
// inside the region is kept and the rest of the region gets the result's
// backing colour.
class IM_Pad : public IM_Paste
{
public:
    IM_Pad() = default;
    ~IM_Pad() override;

    // The region becomes the result's window.
    void setRegion(const IM_Region &region) { myRegion = region; }
    const IM_Region &getRegion() const { return myRegion; }

    // The first input's descriptor with the pad region as its window; false
    // without an input descriptor.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The pad region, whatever is wanted.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    int getNumInputs() const override;
    bool canRunInPlace(int inputIndex) const override;
    // Fills the result outside the input's window with the result's backing
    // colour, then pastes the input over the overlap. A missing result or
    // input is IM error 2 ("result", "input"); a failed fill ends the call
    // before the paste. True at once when both share pixel memory.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    using IM_Paste::execute;

private:
    IM_Region myRegion;
};

#endif
