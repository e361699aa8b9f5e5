#ifndef IM_ImgMem_h
#define IM_ImgMem_h

#include <atomic>
#include <cstddef>
#include <cstdint>

// A reference-counted block of pixel memory shared by the images that show
// it. A block made by allocation owns its data; one wrapping a plug-in's
// pixels does not and never frees them. The count is 1 after construction;
// incRef and decRef never delete: whoever lowers the count to 0 deletes the
// block. Blocks of LARGE_BLOCK bytes and more come from the system's page
// allocator, smaller ones from the heap; both are zeroed (unless the maker
// says it writes every byte) and start on a 64-byte boundary. Freed image-sized blocks go to the bounded reuse list
// (IM_BlockReuse) for later blocks of the same size, else back to the
// system. Records come from "imgMem_MemPool".
class IM_ImgMem
{
public:
    static constexpr uint64_t LARGE_BLOCK = 65536;

    // Allocates size bytes; the data stays null for size 0 and when the
    // memory cannot be had. With zeroed false the caller writes every byte
    // itself: a block taken from the reuse list is then not cleared.
    explicit IM_ImgMem(uint64_t size, bool zeroed = true);
    // Wraps pixels that someone else owns.
    explicit IM_ImgMem(void *data);
    ~IM_ImgMem();

    IM_ImgMem(const IM_ImgMem &) = delete;
    IM_ImgMem &operator=(const IM_ImgMem &) = delete;

    // Null when the pool has no memory (the constructor then does not run).
    static void *operator new(size_t size) noexcept;
    static void operator delete(void *block, size_t size);

    int incRef() { return myRefCount.fetch_add(1, std::memory_order_relaxed) + 1; }
    int decRef() { return myRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1; }
    int getRefCount() const { return myRefCount.load(std::memory_order_relaxed); }

    uint64_t getSize() const { return mySize; }
    void *getData() const { return myData; }
    bool ownsData() const { return myOwnsData; }

    // Hooks of the operation module's start and stop; stop frees the
    // blocks kept for reuse.
    static bool start();
    static void stop();

private:
    void allocate(bool zeroed);
    void freeData();

    uint64_t mySize;
    std::atomic<int> myRefCount;
    void *myData;
    bool myOwnsData;
};

#endif
