#ifndef IM_ApplyLUT_h
#define IM_ApplyLUT_h

#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "IM_UnaryMaskOp.h"

#include <vector>

class IM_ApplyLUTFilter;

// Applies an ordered chain of look-up-table filters to a source, optionally
// limited by a mask (the masked line engine of IM_UnaryMaskOp), and can set
// the bit depth and data kind of the result. The operation owns its
// filters. An empty chain copies the source into the result unchanged
// (same depth only; an image changes depth through IM_ConvertBitDepth into
// a new image). Applying a non-empty chain needs the table and line
// workers, which are not built yet; until then it is refused.
class IM_ApplyLUT : public IM_UnaryMaskOp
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
    // channel counts (IM error 8), and for now IM error 16 after those
    // checks, with nothing written.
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
    // No line worker exists yet for any combination: null.
    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode,
                              int lastLine, int firstLine) override;

private:
    std::vector<IM_ApplyLUTFilter *> myFilters;
    int myBitDepth = IM_BitDepth::UNKNOWN;
    int myDataKind = IM_ImgDesc::UNKNOWN_KIND;
};

#endif
