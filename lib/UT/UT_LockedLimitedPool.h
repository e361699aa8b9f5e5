#ifndef UT_LockedLimitedPool_h
#define UT_LockedLimitedPool_h

#include "OS_Mutex.h"
#include "UT_LimitedPool.h"

// A limited pool for objects that several threads create and destroy: its
// mutex is held across every allocation and release, including a
// fall-through to the heap and the growth of a list.
class UT_LockedLimitedPool
{
public:
    UT_LockedLimitedPool(size_t limit, const char *name) : myPool(limit, name) {}
    virtual ~UT_LockedLimitedPool();

    UT_LockedLimitedPool(const UT_LockedLimitedPool &) = delete;
    UT_LockedLimitedPool &operator=(const UT_LockedLimitedPool &) = delete;

    void *allocate(size_t size);
    void deallocate(void *block, size_t size);

    const char *getName() const { return myPool.getName(); }
    size_t getNumClasses() const { return myPool.getNumClasses(); }
    // Not locked: for tests and accounting while no other thread uses it.
    const UT_BlockList *getList(size_t sizeClass) const { return myPool.getList(sizeClass); }

private:
    OS_Mutex myLock;
    UT_LimitedPool myPool;
};

#endif
