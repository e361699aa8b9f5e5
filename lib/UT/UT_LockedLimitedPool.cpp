#include "UT_LockedLimitedPool.h"

UT_LockedLimitedPool::~UT_LockedLimitedPool() = default;

void *UT_LockedLimitedPool::allocate(size_t size)
{
    myLock.lock();
    void *block = myPool.allocate(size);
    myLock.unlock();
    return block;
}

void UT_LockedLimitedPool::deallocate(void *block, size_t size)
{
    if (!block)
        return;
    myLock.lock();
    myPool.deallocate(block, size);
    myLock.unlock();
}
