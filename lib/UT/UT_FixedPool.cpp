/*
 * Wraps a UT_BlockList in a mutex and sends sizes the pool cannot serve to the heap. The plain
 * calls forward the block size to the sized ones, which choose the source.
 */
#include "UT_FixedPool.h"

#include <new>

UT_FixedPool::~UT_FixedPool() = default;

void *UT_FixedPool::allocate()
{
    return allocate(myBlocks.getBlockSize());
}

void UT_FixedPool::deallocate(void *block)
{
    deallocate(block, myBlocks.getBlockSize());
}

void UT_FixedPool::grow()
{
    myLock.lock();
    myBlocks.grow();
    myLock.unlock();
}

void *UT_FixedPool::allocate(size_t size)
{
    if (fromHeap(size))
        return ::operator new(size, std::nothrow);
    myLock.lock();
    void *block = myBlocks.allocate();
    myLock.unlock();
    return block;
}

void UT_FixedPool::deallocate(void *block, size_t size)
{
    if (!block)
        return;
    // The size must be the one given to allocate(), since it alone decides where the block is
    // returned.
    if (fromHeap(size))
    {
        ::operator delete(block);
        return;
    }
    myLock.lock();
    myBlocks.deallocate(block);
    myLock.unlock();
}
