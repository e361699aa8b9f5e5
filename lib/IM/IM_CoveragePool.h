#ifndef IM_CoveragePool_h
#define IM_CoveragePool_h

#include "IM_CoverageRun.h"

#include <memory>
#include <vector>

// Hands out coverage runs from blocks of a fixed number of runs. Runs are
// never freed one by one; every block goes when the pool does. A pool (and
// the trees drawing from it) belongs to one thread.
class IM_CoveragePool
{
public:
    explicit IM_CoveragePool(int blockSize);
    ~IM_CoveragePool();
    IM_CoveragePool(const IM_CoveragePool &) = delete;
    IM_CoveragePool &operator=(const IM_CoveragePool &) = delete;

    // The next free run, uninitialised; a new block when the current one is
    // used up. Throws std::bad_alloc like new when no memory is left.
    IM_CoverageRun *allocate();

private:
    std::vector<std::unique_ptr<IM_CoverageRun[]>> myBlocks;
    int myBlockSize;
    int myUsed;
};

#endif
