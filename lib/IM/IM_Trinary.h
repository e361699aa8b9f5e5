#ifndef IM_Trinary_h
#define IM_Trinary_h

#include "IM_BandOp.h"
#include "IM_UnaryLines.h"

// The base of operations with three inputs and one result, written as the
// two-input base (IM_Binary): each input checked against the result by
// rules of its own (checkInput), and runBands storing the images of the
// call (or sub-images showing the part being computed) in the fields,
// running the worker bands and clearing the fields before it returns (see
// IM_BandOp). The images are borrowed, never owned, and null outside a run.
// The input count stays 1 unless the operation overrides getNumInputs.
class IM_Trinary : public IM_BandOp
{
public:
    using Rules = IM_UnaryLines::Rules;

    IM_Trinary() = default;
    ~IM_Trinary() override;

protected:
    // As IM_Binary::checkInput.
    static bool checkInput(IM_Img *result, IM_Img *input, const Rules &rules);
    static Rules inputRules(const char *name, bool required = true)
    {
        return IM_UnaryLines::inputRules(name, required);
    }
    // The error of a run whose depths no kernel of the operation serves
    // (IM error 15, "Bit depth").
    static void unservedDepths();
    // As IM_Binary::runBands, with a third input.
    bool runBands(IM_Img *result, IM_Img *a, IM_Img *b, IM_Img *c);

    IM_Img *myInputA = nullptr;
    IM_Img *myInputB = nullptr;
    IM_Img *myInputC = nullptr;
};

#endif
