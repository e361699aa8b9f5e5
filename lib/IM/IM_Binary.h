#ifndef IM_Binary_h
#define IM_Binary_h

#include "IM_BandOp.h"
#include "IM_UnaryLines.h"

// The base of operations with two inputs and one result. An operation
// checks each input against the result by rules of its own (checkInput,
// the checks of IM_UnaryLines), and runBands stores the images of the call
// (or sub-images showing the part being computed) in the fields, runs the
// worker bands and clears the fields before it returns (see IM_BandOp).
// The images are borrowed, never owned, and null outside a run.
// The input count stays 1 unless the operation overrides getNumInputs.
class IM_Binary : public IM_BandOp
{
public:
    using Rules = IM_UnaryLines::Rules;

    IM_Binary() = default;
    ~IM_Binary() override;

protected:
    // The rules' checks of the result and one input (IM_UnaryLines::
    // checkImages), the input named by the rules' source name; an absent
    // input passes when the rules do not require it. done is set when the
    // rules find nothing to do.
    static bool checkInput(IM_Img *result, IM_Img *input, const Rules &rules, bool &done);
    static bool checkInput(IM_Img *result, IM_Img *input, const Rules &rules);
    // The rules of an input named so that must be there (or, not required,
    // may be absent), with the result, of a determined depth; its depth
    // and channels otherwise free, and its window anywhere.
    static Rules inputRules(const char *name, bool required = true)
    {
        return IM_UnaryLines::inputRules(name, required);
    }
    // Stores the images in the fields, runs the bands (processLines) and
    // clears the fields again; false when a band failed or the run was
    // aborted.
    bool runBands(IM_Img *result, IM_Img *a, IM_Img *b);

    IM_Img *myInputA = nullptr;
    IM_Img *myInputB = nullptr;
};

#endif
