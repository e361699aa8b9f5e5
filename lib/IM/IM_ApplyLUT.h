#ifndef IM_ApplyLUT_h
#define IM_ApplyLUT_h

#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "IM_Unary.h"

#include <vector>

class IM_ApplyLUTFilter;

// Applies an ordered chain of look-up-table filters to a source, optionally
// limited by a mask, and can set the bit depth and data kind of the result.
// The operation owns its filters. An empty chain copies the source into
// the result unchanged (same depth only; an image changes depth through
// IM_ConvertBitDepth into a new image). Applying a non-empty chain comes
// with the masked line engine; until then it is refused.
class IM_ApplyLUT : public IM_Unary
{
public:
    IM_ApplyLUT() = default;
    ~IM_ApplyLUT() override;

    // Appends a filter and takes it over; null changes nothing. When the
    // new filter cancels the last one both are dropped; when either merges
    // with the other the merged filter replaces the last one. Only the
    // last filter is examined.
    void addFilter(IM_ApplyLUTFilter *filter);
    const std::vector<IM_ApplyLUTFilter *> &getFilters() const { return myFilters; }

    // The result's bit depth and data kind; 3 keeps the source's.
    void setBitDepth(int depth) { myBitDepth = depth; }
    int getBitDepth() const { return myBitDepth; }
    void setDataKind(int kind) { myDataKind = kind; }
    int getDataKind() const { return myDataKind; }

    // The mask may be null. Empty chain: IM_Paste of the source into the
    // result, whatever the other settings. Otherwise false for a missing
    // result (IM error 2), a missing source (no report) or different
    // channel counts (IM error 8), with nothing written.
    bool execute(IM_Img *result, IM_Img *source, IM_Img *mask);
    // Inputs: the source, then the mask.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The source's descriptor with the set depth and kind, and its backing
    // colour run through the chain and snapped to the result's depth;
    // false, result untouched, without exactly two descriptors.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int getNumInputs() const override;
    // True when every filter changes nothing (an empty chain too).
    bool isNoOp() const override;
    bool canRunInPlace(int inputIndex) const override;
    bool processLines(int lastLine, int firstLine) override;

private:
    std::vector<IM_ApplyLUTFilter *> myFilters;
    int myBitDepth = IM_BitDepth::UNKNOWN;
    int myDataKind = IM_ImgDesc::UNKNOWN_KIND;
};

#endif
