#ifndef IM_Unary_h
#define IM_Unary_h

#include "IM_Op.h"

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
    IM_Img *myResult = nullptr;
    IM_Img *myInput = nullptr;
};

#endif
