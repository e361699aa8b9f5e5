#include "OS_BigAlloc.h"

#include "OS_Printf.h"

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <sys/mman.h>
#include <sys/sysinfo.h>

namespace {
std::atomic<OS_BigAllocHook> theHook{nullptr};

// The size of a huge page on x86-64. A mapping smaller than this cannot
// hold one, so it is not worth the advice call.
constexpr uint64_t HUGE_PAGE = uint64_t(2) << 20;

// The bytes of memory and swap of the machine, read once; the largest
// value when the system does not say.
uint64_t
machineMemory()
{
    static const uint64_t bytes = [] {
        struct sysinfo info = {};
        if (sysinfo(&info) != 0 || info.totalram == 0)
            return UINT64_MAX;
        const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
        return (uint64_t(info.totalram) + uint64_t(info.totalswap)) * unit;
    }();
    return bytes;
}
}

void
OSsetBigAllocHook(OS_BigAllocHook hook)
{
    theHook.store(hook);
}

void *
OS_BigAlloc(uint64_t size)
{
    // A size so large that the header would not fit in 64 bits fails
    // rather than wrapping around to a small mapping.
    if (size > SIZE_MAX - OS_BIG_ALLOC_HEADER)
    {
        OSprintf("OS_BigAlloc: mmap failed to map size %" PRIu64 ": %s\n",
                 size, strerror(ENOMEM));
        return nullptr;
    }
    uint64_t total = size + OS_BIG_ALLOC_HEADER;
    // A block larger than the machine's memory and swap together could be
    // mapped (the kernel promises pages it does not have) but never filled:
    // the kernel would kill the program, with its user's work, as the pages
    // are touched. It is refused here, as a failed mapping is.
    if (total > machineMemory())
    {
        OSprintf("OS_BigAlloc: mmap failed to map size %" PRIu64 ": %s\n", total,
                 strerror(ENOMEM));
        return nullptr;
    }
    if (OS_BigAllocHook hook = theHook.load())
        hook(total);

    // Anonymous private mappings read as zero, like a private map of
    // /dev/zero, without keeping a descriptor open.
    void *block = mmap(nullptr, size_t(total), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
    {
        int err = errno;
        OSprintf("OS_BigAlloc: mmap failed to map size %" PRIu64 ": %s\n",
                 total, strerror(err));
        return nullptr;
    }
    // Image blocks are written whole soon after they are mapped; faulting
    // them in by huge pages instead of 4 KiB pages takes a small fraction
    // of the page faults, and unmapping still returns the memory at once.
    // This is advice only: where the system has no huge pages it changes
    // nothing, so its result is ignored.
    if (total >= HUGE_PAGE)
        (void)madvise(block, size_t(total), MADV_HUGEPAGE);
    memcpy(block, &total, sizeof(total));
    return static_cast<char *>(block) + OS_BIG_ALLOC_HEADER;
}

void
OS_BigFree(void *address)
{
    if (!address)
        return;
    char *block = static_cast<char *>(address) - OS_BIG_ALLOC_HEADER;
    uint64_t total;
    memcpy(&total, block, sizeof(total));
    munmap(block, size_t(total));
}
