#include "IM_ImgMem.h"

#include "IM_BlockReuse.h"
#include "OS_BigAlloc.h"
#include "UT_FixedPool.h"

#include <cstdlib>
#include <cstring>

namespace {

UT_FixedPool &
thePool()
{
    static UT_FixedPool pool(sizeof(IM_ImgMem), "imgMem_MemPool");
    return pool;
}

// Made before main so that the pool outlives every static that holds a
// block.
const bool thePoolMade = (thePool(), true);

} // namespace

IM_ImgMem::IM_ImgMem(uint64_t size, bool zeroed)
    : mySize(size), myRefCount(1), myData(nullptr), myOwnsData(true)
{
    allocate(zeroed);
}

IM_ImgMem::IM_ImgMem(void *data) : mySize(0), myRefCount(1), myData(data), myOwnsData(false)
{
}

IM_ImgMem::~IM_ImgMem()
{
    if (myOwnsData)
        freeData();
    myData = nullptr;
}

void *
IM_ImgMem::operator new(size_t size) noexcept
{
    return thePool().allocate(size);
}

void
IM_ImgMem::operator delete(void *block, size_t size)
{
    thePool().deallocate(block, size);
}

void
IM_ImgMem::allocate(bool zeroed)
{
    if (mySize == 0)
        myData = nullptr;
    else if (mySize >= LARGE_BLOCK)
    {
        // A freed block of the same size is faulted in already.
        myData = mySize >= IM_BlockReuse::SMALLEST ? IM_BlockReuse::take(mySize, zeroed)
                                                 : nullptr;
        if (!myData)
            myData = OS_BigAlloc(mySize);
    }
    else
    {
        // Heap blocks start on the same 64-byte boundary as large ones, so
        // that the first row of every fresh image is aligned alike.
        size_t bytes = (size_t(mySize) + 63) & ~size_t(63);
        myData = std::aligned_alloc(64, bytes);
        if (myData)
            memset(myData, 0, bytes);
    }
}

void
IM_ImgMem::freeData()
{
    if (!myData)
        return;
    if (mySize >= LARGE_BLOCK)
    {
        if (!IM_BlockReuse::give(myData, mySize))
            OS_BigFree(myData);
    }
    else
        std::free(myData);
    myData = nullptr;
}

bool
IM_ImgMem::start()
{
    (void)thePoolMade;
    return true;
}

void
IM_ImgMem::stop()
{
    IM_BlockReuse::releaseAll();
}
