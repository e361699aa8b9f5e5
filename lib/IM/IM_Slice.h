#ifndef IM_Slice_h
#define IM_Slice_h

#include "IM_Paste.h"

// Computes one image as N horizontal bands: input i is asked for band i of
// the wanted window, and the run pastes every input into the result.
class IM_Slice : public IM_Paste
{
public:
    IM_Slice() = default;
    ~IM_Slice() override;

    // The number of bands and of inputs; 0 until the creator sets it, and
    // below 1 no descriptor step succeeds.
    void setSliceCount(int count) { mySliceCount = count; }
    int getSliceCount() const { return mySliceCount; }

    int getNumInputs() const override;
    // Empties the list and appends band i of the wanted window for input
    // i, from the lowest row up: the first (height mod N) bands one row
    // higher than the others. False, list empty, for a count below 1.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    // The first input's descriptor with the union of every input's window;
    // false, result untouched, for a count below 1 and unless there are
    // exactly N descriptors.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // Pastes band i of the result's window from input i, for every input
    // in order, and nothing else of the inputs; a missing input (IM error
    // 2, "source") or a failed paste ends the run with false, earlier
    // bands pasted.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    using IM_Paste::execute;

private:
    int mySliceCount = 0;
};

#endif
