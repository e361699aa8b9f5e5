/*
 * Keeps a table of the blocks handed out to plug-ins, keyed by address, and offers it to them
 * through the fpi functions at the end. Allocating adds a record, resizing moves it to the new
 * address and freeing removes it, so an address without a record is refused before it reaches
 * realloc or free. One mutex guards the table, and the order of table and heap operations matters
 * because another thread may be given an address as soon as it is released.
 */
#include "PI_MemoryTracker.h"

#include "OS_Printf.h"
#include "PI_HostFunctions.h"

#include <cstdlib>
#include <utility>

PI_MemoryTracker &
PI_MemoryTracker::get()
{
    static PI_MemoryTracker theTracker;
    return theTracker;
}

PI_MemoryTracker::~PI_MemoryTracker() = default;

// Every block is recorded whether tracking is on or not: a block allocated
// while it was off can then be resized and freed after it was switched on,
// and a block freed twice is caught either way. The switch governs only
// whether the outstanding blocks are reported.
void *
PI_MemoryTracker::allocate(size_t size, const char *file, int line)
{
    Record record;
    record.file = file;
    record.line = line;
    record.size = size;
    void *block = malloc(size);
    if (!block)
        return nullptr;
    // The lock is needed only for the table; malloc does its own locking.
    myLock.lock();
    myRecords[reinterpret_cast<uintptr_t>(block)] = std::move(record);
    myLock.unlock();
    return block;
}

void *
PI_MemoryTracker::reallocate(void *block, size_t size, const char *file, int line)
{
    if (!block)
        return nullptr;
    Record record;
    record.file = file;
    record.line = line;
    record.size = size;

    // Held across look-up, realloc and re-recording. When realloc moves the block, another thread
    // may get the old address from malloc, but it cannot record it until the stale record is gone.
    myLock.lock();
    auto it = myRecords.find(reinterpret_cast<uintptr_t>(block));
    if (it == myRecords.end())
    {
        OSprintf("Error: Trying to cpiReAlloc memory that hasn't been cpiAllocated, or has "
                 "already been freed!\n ");
        myLock.unlock();
        return nullptr;
    }
    // Never a size of 0: that would free the block behind the record.
    void *resized = realloc(block, size ? size : 1);
    if (resized)
    {
        // Erased before the insert: realloc often returns the same address, and erasing afterwards
        // would remove the new record.
        myRecords.erase(it);
        myRecords[reinterpret_cast<uintptr_t>(resized)] = std::move(record);
    }
    myLock.unlock();
    return resized;
}

void
PI_MemoryTracker::release(void *block)
{
    if (!block)
        return;
    myLock.lock();
    auto it = myRecords.find(reinterpret_cast<uintptr_t>(block));
    if (it == myRecords.end())
    {
        OSprintf("Error: Trying to cpiFree memory that hasn't been cpiAllocated, or has already "
                 "been freed!\n ");
        myLock.unlock();
        return;
    }
    // The record goes before the block. Freed first, the address could be reused and recorded by
    // another thread, and that new record would be erased here.
    myRecords.erase(it);
    myLock.unlock();
    free(block);
}

void
PI_MemoryTracker::report()
{
    myLock.lock();
    if (isTracking() && !myRecords.empty())
    {
        size_t total = 0;
        OSprintf("Memory that was NOT freed : \n");
        OSprintf("===================================================================\n");
        for (const auto &entry : myRecords)
        {
            const Record &record = entry.second;
            OSprintf("0x%p - Size: %8zu\tLine: %4d\tFile:%s\n",
                     reinterpret_cast<void *>(entry.first), record.size, record.line,
                     record.file.buffer() ? record.file.buffer() : "");
            total += record.size;
        }
        OSprintf("====================================================================\n");
        OSprintf("Total %zu bytes NOT freed\n", total);
    }
    myLock.unlock();
}

int
PI_MemoryTracker::countRecords() const
{
    myLock.lock();
    int count = int(myRecords.size());
    myLock.unlock();
    return count;
}

// Sums the sizes asked for, not the heap's real use: a block resized to 0 counts as 0 although one
// byte is kept for it.
size_t
PI_MemoryTracker::getRecordedBytes() const
{
    myLock.lock();
    size_t total = 0;
    for (const auto &entry : myRecords)
        total += entry.second.size;
    myLock.unlock();
    return total;
}

//---------------------------------------------------------------------------
// Host functions.

void *
fpiInternalAlloc(size_t size, const char *file, int line)
{
    return PI_MemoryTracker::get().allocate(size, file, line);
}

void *
fpiInternalReAlloc(void *block, size_t size, const char *file, int line)
{
    return PI_MemoryTracker::get().reallocate(block, size, file, line);
}

// Returns 0 even when the block had no record; that case shows only in the printed message.
int
fpiFree(void *block)
{
    PI_MemoryTracker::get().release(block);
    return 0;
}

void
fpiDoMemoryTracking(int on)
{
    PI_MemoryTracker::get().setTracking(on);
}

void
fpiMemoryReport()
{
    PI_MemoryTracker::get().report();
}
