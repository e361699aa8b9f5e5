#ifndef IM_Unary_h
#define IM_Unary_h

#include "IM_Op.h"

class IM_Region;

// The base of operations with one input and one result. execute stores the
// images of the call (or sub-images showing the part being computed) in
// the fields, calls runThreaded on itself and clears the fields before it
// returns; every worker then gets its band of result lines through
// processLines. The images are borrowed, never owned, and null outside a
// run.
class IM_Unary : public IM_Op
{
public:
    IM_Unary() = default;
    ~IM_Unary() override;

    // The band of the result window that falls to this thread, from its
    // highest line to its lowest; true without a call when it is empty.
    bool threadedExecute(int threadIndex) override;
    // Computes result lines lastLine down to firstLine (inclusive); false
    // when a line fails.
    virtual bool processLines(int lastLine, int firstLine) = 0;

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

    IM_Img *myResult = nullptr;
    IM_Img *myInput = nullptr;
};

#endif
