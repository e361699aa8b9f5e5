#ifndef UT_FixedPool_h
#define UT_FixedPool_h

#include "OS_Mutex.h"
#include "UT_BlockList.h"

// A locked pool of blocks of one size, for objects of one class that
// several threads create and destroy.
class UT_FixedPool
{
public:
    // The size is rounded up to a multiple of 8. The name is not copied.
    UT_FixedPool(size_t size, const char *name) : myBlocks(size, name) {}
    ~UT_FixedPool();

    UT_FixedPool(const UT_FixedPool &) = delete;
    UT_FixedPool &operator=(const UT_FixedPool &) = delete;

    // A block, or null when no memory could be had.
    void *allocate();
    // Releases a block of this pool; null is ignored.
    void deallocate(void *block);
    // Adds one chunk's blocks.
    void grow();

    // For class allocation operators, which may be asked for a derived
    // class: a size above the block size goes to the heap, both ways.
    void *allocate(size_t size);
    void deallocate(void *block, size_t size);

    size_t getBlockSize() const { return myBlocks.getBlockSize(); }
    const char *getName() const { return myBlocks.getName(); }
    // Not locked: for tests and accounting.
    size_t getBlocksPerChunk() const { return myBlocks.getBlocksPerChunk(); }
    size_t getNumChunks() const { return myBlocks.getNumChunks(); }

private:
    bool fromHeap(size_t size) const
    { return size > myBlocks.getBlockSize() || myBlocks.getBlockSize() > UT_BlockList::MAX_BLOCK_SIZE; }

    OS_Mutex myLock;
    UT_BlockList myBlocks;
};

#endif
