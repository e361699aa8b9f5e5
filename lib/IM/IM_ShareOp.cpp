#include "IM_ShareOp.h"

IM_ShareOp::~IM_ShareOp() = default;

bool
IM_ShareOp::threadedExecute(int threadIndex)
{
    return processShare(threadIndex);
}

bool
IM_ShareOp::prepareResult(const char *name, const IM_Img *result)
{
    return checkNotNull(name, result);
}

bool
IM_ShareOp::runShares(int threads)
{
    return threads > 0 ? runThreaded(this, threads) : runThreaded(this);
}
