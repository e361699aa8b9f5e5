#ifndef UT_BlockList_h
#define UT_BlockList_h

#include <cstddef>

// The blocks of one size, carved from 8192-byte chunks of the heap. Freed
// blocks go back on a free list (last freed, first reused); chunks are only
// released all together, by purge() or the destructor. Blocks have no
// header and are aligned to 8 bytes, or to a larger power of two that the
// owner asks for (the block size is then rounded up to a multiple of it).
class UT_BlockList
{
public:
    static constexpr size_t CHUNK_SIZE = 8192;
    // The chunk's first word links the chunk list; blocks follow it.
    static constexpr size_t CHUNK_HEADER = 8;
    // The largest block a chunk can hold.
    static constexpr size_t MAX_BLOCK_SIZE = CHUNK_SIZE - CHUNK_HEADER;

    // The size is rounded up to a multiple of the alignment (at least 8, a
    // power of two). The name is the owning pool's and is not copied.
    UT_BlockList(size_t size, const char *name, size_t alignment = 8);
    ~UT_BlockList();

    UT_BlockList(const UT_BlockList &) = delete;
    UT_BlockList &operator=(const UT_BlockList &) = delete;

    // A free block, or null when no chunk could be obtained (or the block
    // size exceeds MAX_BLOCK_SIZE).
    void *allocate()
    {
        if (!myFree)
            grow();
        Link *block = myFree;
        if (block)
            myFree = block->next;
        return block;
    }
    // Puts the block on the free list; null is ignored.
    void deallocate(void *block)
    {
        if (!block)
            return;
        Link *link = static_cast<Link *>(block);
        link->next = myFree;
        myFree = link;
    }
    // Adds one chunk's blocks to the free list.
    void grow();
    // Releases every chunk and empties both lists; only valid when no block
    // of the list is in use.
    void purge();

    // True when allocate() would not need a new chunk.
    bool hasFreeBlocks() const { return myFree != nullptr; }
    size_t getBlockSize() const { return myBlockSize; }
    size_t getAlignment() const { return myAlignment; }
    const char *getName() const { return myName; }
    // Blocks one chunk holds.
    size_t getBlocksPerChunk() const;
    // Chunks obtained so far (for tests and memory accounting).
    size_t getNumChunks() const;

private:
    struct Link
    {
        Link *next;
    };

    // Where the first block of a chunk starts: after the chunk link, at the
    // alignment (chunks themselves come from malloc, aligned for any type).
    size_t firstOffset() const { return (CHUNK_HEADER + myAlignment - 1) & ~(myAlignment - 1); }

    size_t myBlockSize;
    size_t myAlignment;
    const char *myName;
    Link *myChunks = nullptr;
    Link *myFree = nullptr;
};

#endif
