/*
 * Serves runs by moving an index through the newest block; myUsed starts at the block size, so the
 * first allocate() creates a block.
 */
#include "IM_CoveragePool.h"

IM_CoveragePool::IM_CoveragePool(int blockSize)
    : myBlockSize(blockSize < 1 ? 1 : blockSize), myUsed(blockSize < 1 ? 1 : blockSize)
{
}

IM_CoveragePool::~IM_CoveragePool() = default;

IM_CoverageRun *
IM_CoveragePool::allocate()
{
    if (myUsed == myBlockSize)
    {
        myBlocks.emplace_back(new IM_CoverageRun[size_t(myBlockSize)]);
        myUsed = 0;
    }
    return &myBlocks.back()[size_t(myUsed++)];
}
