/*
 * Turns a threaded run or a request for pieces into processLines calls over the result's window.
 * Ranges are worked out as first and last line, but processLines takes the highest line first,
 * hence the swapped arguments.
 */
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

bool
IM_BandOp::getPieceRange(int &first, int &last, int &unit) const
{
    if (!myResult || !cutsPieces())
        return false;
    first = myResult->getY();
    last = first + myResult->getHeight() - 1;
    unit = 4;
    return true;
}

bool
IM_BandOp::processPiece(int first, int last)
{
    return processLines(last, first);
}

bool
IM_BandOp::cutsPieces() const
{
    return false;
}
