#ifndef IM_Unary_h
#define IM_Unary_h

#include "IM_BandOp.h"

#include <cstdint>

class IM_Region;

// The base of operations with one input and one result. execute stores the
// images of the call (or sub-images showing the part being computed) in
// the fields, calls runThreaded on itself and clears the fields before it
// returns (see IM_BandOp). The images are borrowed, never owned, and null
// outside a run.
class IM_Unary : public IM_BandOp
{
public:
    IM_Unary() = default;
    ~IM_Unary() override;

protected:
    // Stores result and input in the fields, runs the bands and clears the
    // fields again; the result of runThreaded.
    bool runBands(IM_Img *result, IM_Img *input);
    // Runs the bands over the part of source under the result window; adds
    // ERR_OUT_OF_MEMORY and fails when the sub-image cannot be made.
    bool runOverResultWindow(IM_Img *result, IM_Img *source);
    // Runs the bands over the parts of result and source inside box; adds
    // ERR_OUT_OF_MEMORY and fails when a sub-image cannot be made.
    bool runOverBox(IM_Img *result, IM_Img *source, const IM_Region &box);
    // The band's rows of myInput copied byte for byte into myResult (same
    // depth and channels): result row y from input row rowBase + rowStep * y
    // (by default the same row); false when aborted or an image has no
    // pixels.
    bool copyRows(int lastLine, int firstLine, int64_t rowBase = 0, int rowStep = 1);

    IM_Img *myInput = nullptr;
};

#endif
