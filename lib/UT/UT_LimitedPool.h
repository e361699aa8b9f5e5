#ifndef UT_LimitedPool_h
#define UT_LimitedPool_h

#include "UT_BlockList.h"

#include <cstddef>
#include <vector>

// A named pool of small blocks: one block list per 8-byte size class up to
// the limit, each made on the first request of its class; larger requests
// go to the general heap. A block is released with the size it was
// allocated with. No lock: one thread at a time.
//
// Blocks are aligned to 8 bytes, or to the larger power of two given at
// construction; a size class then keeps its 8-byte step, and its blocks
// are spaced at the alignment.
class UT_LimitedPool
{
public:
    // The name is not copied. A limit above UT_BlockList::MAX_BLOCK_SIZE
    // serves the sizes up to that and sends the rest to the heap.
    UT_LimitedPool(size_t limit, const char *name, size_t alignment = 8);
    virtual ~UT_LimitedPool();

    UT_LimitedPool(const UT_LimitedPool &) = delete;
    UT_LimitedPool &operator=(const UT_LimitedPool &) = delete;

    // A block of at least size bytes (a request of 0 bytes is served as 1),
    // or null when no memory could be had.
    void *allocate(size_t size);
    // Releases a block obtained with the same size; null is ignored.
    void deallocate(void *block, size_t size);

    const char *getName() const { return myName; }
    size_t getAlignment() const { return myAlignment; }
    // Size classes served: class k holds blocks of k * 8 bytes.
    size_t getNumClasses() const { return myLists.size(); }
    // The list of a size class, null when the class was never requested.
    const UT_BlockList *getList(size_t sizeClass) const
    { return sizeClass < myLists.size() ? myLists[sizeClass] : nullptr; }

private:
    static size_t sizeClass(size_t size) { return ((size ? size : 1) + 7) / 8; }
    // The list of a class, made on first use.
    UT_BlockList *listFor(size_t k)
    {
        UT_BlockList *list = myLists[k];
        return list ? list : makeList(k);
    }
    UT_BlockList *makeList(size_t k);

    std::vector<UT_BlockList *> myLists;
    const char *myName;
    size_t myAlignment;
};

#endif
