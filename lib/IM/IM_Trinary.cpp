/*
 * Checks one input at a time against the result and lends a call's images to the worker bands
 * through fields.
 */
#include "IM_Trinary.h"

IM_Trinary::~IM_Trinary() = default;

bool
IM_Trinary::checkInput(IM_Img *result, IM_Img *input, const Rules &rules)
{
    // The flag is required by checkImages but not passed on to the caller.
    bool done = false;
    return IM_UnaryLines::checkImages(result, input, rules, done);
}

void
IM_Trinary::unservedDepths()
{
    error(ERR_INVALID, "Bit depth");
}

bool
IM_Trinary::runBands(IM_Img *result, IM_Img *a, IM_Img *b, IM_Img *c)
{
    myResult = result;
    myInputA = a;
    myInputB = b;
    myInputC = c;
    const bool ok = runThreaded(this);
    myResult = myInputA = myInputB = myInputC = nullptr;
    return ok;
}
