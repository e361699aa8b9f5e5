#ifndef IM_BlockReuse_h
#define IM_BlockReuse_h

#include <cstdint>

// The reuse list of freed image-sized pixel blocks. Mapping a fresh block
// costs a page fault per page on first touch, in which the kernel zeroes
// the page; a render that frees and allocates the same image sizes frame
// after frame spends most of its time there. Freed blocks of SMALLEST
// bytes and more (made by OS_BigAlloc) are kept instead, per size, and a
// later request for the same size takes the most recently kept one. It is
// zeroed again by the worker pool in bands (as fresh mappings are zero),
// unless its maker writes every byte anyway (the executioner's results, a
// file read whole, a cache copy).
//
// The kept bytes are bounded: while a job marks its frames (beginFrame),
// by two frames' worth of the image blocks the job requests (the largest
// number of bytes requested in one of its frames, twice); otherwise by two
// of the largest blocks requested. A block that does not fit pushes the
// oldest kept blocks out; one larger than the bound is not kept. Kept
// blocks are given back to the system under memory pressure (release,
// called by the image cache's hook), when a job ends and at stop.
//
// Every function may be called from any thread.
class IM_BlockReuse
{
public:
    // Blocks smaller than this are not kept: they come from the heap
    // (IM_ImgMem::LARGE_BLOCK). Every mapped block is kept, small frames'
    // too: threads that map and unmap blocks at once wait on each other for
    // the process's address space, so small frames rendered side by side
    // would otherwise take turns there.
    static constexpr uint64_t SMALLEST = uint64_t(1) << 16;

    // A kept block of exactly size bytes, or null when there is none; it is
    // zeroed unless the caller writes every byte itself. Counts the request
    // towards the frame's worth either way.
    static void *take(uint64_t size, bool zeroed = true);
    // Keeps a block of size bytes made by OS_BigAlloc; false when it is not
    // kept (too small, or larger than the bound): the caller frees it.
    static bool give(void *data, uint64_t size);

    // Frees kept blocks, oldest first, until at least the given number of
    // bytes is freed or none is left; the bytes freed.
    static uint64_t release(uint64_t bytes);
    // Frees every kept block.
    static void releaseAll();

    // A job (a batch render) starts its next frame.
    static void beginFrame();
    // The job has ended: its frame figures are forgotten and the kept
    // blocks are freed.
    static void endJob();

    static uint64_t getBound();
    static uint64_t getBytes();
    static int getNumBlocks();

private:
    IM_BlockReuse() = delete;
};

#endif
