/*
 * Cuts fixed-size blocks out of heap chunks and threads them onto a free list, which the inline
 * allocate and deallocate pop and push. The link sits in the free block's own first word, so a
 * block in use may overwrite it.
 */
#include "UT_BlockList.h"

#include <cstdlib>

UT_BlockList::UT_BlockList(size_t size, const char *name, size_t alignment)
    : myAlignment(alignment < 8 ? 8 : alignment), myName(name)
{
    // The mask rounds up because the alignment is a power of two: size 20 at 8 gives 27 & ~7 = 24.
    myBlockSize = size == 0 ? myAlignment : (size + myAlignment - 1) & ~(myAlignment - 1);
}

UT_BlockList::~UT_BlockList()
{
    purge();
}

size_t UT_BlockList::getBlocksPerChunk() const
{
    return (CHUNK_SIZE - firstOffset()) / myBlockSize;
}

void UT_BlockList::grow()
{
    size_t count = getBlocksPerChunk();
    if (count == 0)
        return;
    char *chunk = static_cast<char *>(std::malloc(CHUNK_SIZE));
    if (!chunk)
        return;
    Link *head = reinterpret_cast<Link *>(chunk);
    head->next = myChunks;
    myChunks = head;

    char *first = chunk + firstOffset();
    char *block = first;
    for (size_t i = 1; i < count; ++i, block += myBlockSize)
        reinterpret_cast<Link *>(block)->next = reinterpret_cast<Link *>(block + myBlockSize);
    // The last new block leads on to any blocks still free, so growing early loses none.
    reinterpret_cast<Link *>(block)->next = myFree;
    myFree = reinterpret_cast<Link *>(first);
}

void UT_BlockList::purge()
{
    while (myChunks)
    {
        Link *next = myChunks->next;
        std::free(myChunks);
        myChunks = next;
    }
    myFree = nullptr;
}

size_t UT_BlockList::getNumChunks() const
{
    size_t n = 0;
    for (const Link *c = myChunks; c; c = c->next)
        ++n;
    return n;
}
