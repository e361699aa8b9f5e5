#include "IM_Trinary.h"

#include "IM_Img.h"

IM_Trinary::~IM_Trinary() = default;

bool
IM_Trinary::threadedExecute(int threadIndex)
{
    if (!myResult)
        return false;
    int first = myResult->getY();
    int last = first + myResult->getHeight() - 1;
    if (!getThreadLines(threadIndex, last, first))
        return true;
    return processLines(last, first);
}
