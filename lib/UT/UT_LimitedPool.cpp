/*
 * Routes each request by its size alone, to a block list or to the general heap. deallocate()
 * repeats the same calculation, so a size from another class would send the block to the wrong
 * owner.
 */
#include "UT_LimitedPool.h"

#include <new>

UT_LimitedPool::UT_LimitedPool(size_t limit, const char *name, size_t alignment)
    : myName(name), myAlignment(alignment < 8 ? 8 : alignment)
{
    // The largest block a chunk holds once the first one is aligned.
    size_t largest = (UT_BlockList::CHUNK_SIZE - myAlignment) & ~(myAlignment - 1);
    if (largest > UT_BlockList::MAX_BLOCK_SIZE)
        largest = UT_BlockList::MAX_BLOCK_SIZE;
    if (limit > largest)
        limit = largest;
    // One entry more than the highest class, as class 0 is never requested. A limit of 100 gives
    // 14 entries, the last serving up to 104 bytes.
    myLists.assign((limit + 7) / 8 + 1, nullptr);
}

UT_LimitedPool::~UT_LimitedPool()
{
    for (size_t k = myLists.size(); k-- > 0;)
        delete myLists[k];
}

UT_BlockList *UT_LimitedPool::makeList(size_t k)
{
    // On failure the entry stays null, so a later request tries again.
    myLists[k] = new (std::nothrow) UT_BlockList(k * 8, myName, myAlignment);
    return myLists[k];
}

void *UT_LimitedPool::allocate(size_t size)
{
    size_t k = sizeClass(size);
    if (k >= myLists.size())
        return ::operator new(size, std::nothrow);
    UT_BlockList *list = listFor(k);
    return list ? list->allocate() : nullptr;
}

void UT_LimitedPool::deallocate(void *block, size_t size)
{
    if (!block)
        return;
    size_t k = sizeClass(size);
    if (k >= myLists.size())
    {
        ::operator delete(block);
        return;
    }
    if (UT_BlockList *list = listFor(k))
        list->deallocate(block);
}
