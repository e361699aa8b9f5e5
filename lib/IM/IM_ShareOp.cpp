#include "IM_ShareOp.h"

#include "UT_ThreadPool.h"

#include <algorithm>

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
    UT_ThreadPool *pool = getThreadPool();
    if (!pool)
        return false;
    // The shares are the thread indices, which the operations divide their
    // work by: the runner's units, one to a thread.
    const int shares = threads > 0 ? threads : std::max(pool->getNumThreads(), 1);
    return runUnitBands(shares - 1, 0, UnitCut::SHARES,
                        [this](int index, int) { return processShare(index); });
}
