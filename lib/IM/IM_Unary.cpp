#include "IM_Unary.h"

#include "IM_Img.h"

IM_Unary::~IM_Unary() = default;

bool
IM_Unary::threadedExecute(int threadIndex)
{
    if (!myResult)
        return false;
    int first = myResult->getY();
    int last = first + myResult->getHeight() - 1;
    if (!getThreadLines(threadIndex, last, first))
        return true;
    return processLines(last, first);
}
