/*
 * Passes input checks on to IM_UnaryLines and wraps a threaded run, lending the images to the
 * workers through fields set before runThreaded and nulled after it, whether or not it succeeded.
 */
#include "IM_Binary.h"

IM_Binary::~IM_Binary() = default;

bool
IM_Binary::checkInput(IM_Img *result, IM_Img *input, const Rules &rules, bool &done)
{
    return IM_UnaryLines::checkImages(result, input, rules, done);
}

bool
IM_Binary::checkInput(IM_Img *result, IM_Img *input, const Rules &rules)
{
    bool done = false;
    return checkInput(result, input, rules, done);
}

bool
IM_Binary::runBands(IM_Img *result, IM_Img *a, IM_Img *b)
{
    myResult = result;
    myInputA = a;
    myInputB = b;
    const bool ok = runThreaded(this);
    myResult = myInputA = myInputB = nullptr;
    return ok;
}
