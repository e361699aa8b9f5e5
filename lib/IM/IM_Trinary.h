#ifndef IM_Trinary_h
#define IM_Trinary_h

#include "IM_BandOp.h"

// The base of operations with three inputs and one result. execute stores the
// images of the call (or sub-images showing the part being computed) in
// the fields, calls runThreaded on itself and clears the fields before it
// returns (see IM_BandOp). The images are borrowed, never owned, and null
// outside a run.
// The input count stays 1 unless the operation overrides getNumInputs.
class IM_Trinary : public IM_BandOp
{
public:
    IM_Trinary() = default;
    ~IM_Trinary() override;

protected:
    IM_Img *myInputA = nullptr;
    IM_Img *myInputB = nullptr;
    IM_Img *myInputC = nullptr;
};

#endif
