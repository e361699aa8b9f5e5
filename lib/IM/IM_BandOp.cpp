#include "IM_BandOp.h"

#include "IM_Img.h"

IM_BandOp::~IM_BandOp() = default;

bool
IM_BandOp::threadedExecute(int threadIndex)
{
    if (!myResult)
        return false;
    int first = myResult->getY();
    int last = first + myResult->getHeight() - 1;
    if (!getThreadLines(threadIndex, last, first))
        return true;
    return processLines(last, first);
}
