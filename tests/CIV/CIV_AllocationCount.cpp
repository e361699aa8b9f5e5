// The test program's one replacement of operator new and delete: every
// allocation goes through malloc, and those of a thread are counted while
// it holds a CIV_AllocationCount.

#include "CIV_AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {

// Constants initialise both, so an allocation made before main or early in a thread already finds
// them usable.
thread_local bool theCounting = false;
thread_local long theAllocations = 0;

void *
allocate(size_t size)
{
    if (theCounting)
        ++theAllocations;
    // A size of 0 asks for one byte: malloc(0) may return null, which would be taken for a failure
    // below.
    void *block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    return block;
}

} // namespace

CIV_AllocationCount::CIV_AllocationCount()
{
    // The state belongs to the thread and not to the object, so a second count made on the same
    // thread would restart the first, and its end would stop both.
    theAllocations = 0;
    theCounting = true;
}

CIV_AllocationCount::~CIV_AllocationCount()
{
    theCounting = false;
}

long
CIV_AllocationCount::get() const
{
    // Reads the calling thread's number, so ask on the thread that made the object.
    return theAllocations;
}

void *operator new(size_t size) { return allocate(size); }
void *operator new[](size_t size) { return allocate(size); }
void *
operator new(size_t size, const std::nothrow_t &) noexcept
{
    // Counted here and not through allocate, which throws when malloc fails; this form has to
    // return null.
    if (theCounting)
        ++theAllocations;
    return std::malloc(size ? size : 1);
}
void *
operator new[](size_t size, const std::nothrow_t &) noexcept
{
    if (theCounting)
        ++theAllocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void *block) noexcept { std::free(block); }
void operator delete[](void *block) noexcept { std::free(block); }
void operator delete(void *block, size_t) noexcept { std::free(block); }
void operator delete[](void *block, size_t) noexcept { std::free(block); }
void operator delete(void *block, const std::nothrow_t &) noexcept { std::free(block); }
void operator delete[](void *block, const std::nothrow_t &) noexcept { std::free(block); }
