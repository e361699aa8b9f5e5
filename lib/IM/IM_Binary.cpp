#include "IM_Binary.h"

#include "IM_Img.h"

IM_Binary::~IM_Binary() = default;

bool
IM_Binary::threadedExecute(int threadIndex)
{
    if (!myResult)
        return false;
    int first = myResult->getY();
    int last = first + myResult->getHeight() - 1;
    if (!getThreadLines(threadIndex, last, first))
        return true;
    return processLines(last, first);
}
