#ifndef PI_MemoryTracker_h
#define PI_MemoryTracker_h

#include "OS_Mutex.h"
#include "UT_CharString.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>

// The bookkeeping behind the allocation host functions: every block
// allocated for a plug-in is recorded with the source file, line and size
// that asked for it, so that the blocks never freed can be reported and a
// block is never freed twice. The tracking switch governs only the report.
// One object serves the whole program; every operation may be called from
// any thread.
class PI_MemoryTracker
{
public:
    static PI_MemoryTracker &get();

    PI_MemoryTracker(const PI_MemoryTracker &) = delete;
    PI_MemoryTracker &operator=(const PI_MemoryTracker &) = delete;

    // Keeps the low 8 bits of the value: 256 switches tracking off.
    void setTracking(int value) { myTracking = static_cast<unsigned char>(value); }
    bool isTracking() const { return myTracking != 0; }

    void *allocate(size_t size, const char *file, int line);
    // Resizes a recorded block (null for a block that has none); a failed
    // resize leaves the block and its record.
    void *reallocate(void *block, size_t size, const char *file, int line);
    // Frees a recorded block; a block without a record is reported and left
    // alone, so nothing is freed twice.
    void release(void *block);
    // The blocks still recorded, when tracking is on and there are any.
    void report();

    int countRecords() const;
    size_t getRecordedBytes() const;

private:
    PI_MemoryTracker() = default;
    ~PI_MemoryTracker();

    struct Record
    {
        UT_CharString file;
        int line = 0;
        size_t size = 0;
    };

    std::atomic<unsigned char> myTracking{0};
    mutable OS_Mutex myLock;
    std::map<uintptr_t, Record> myRecords;
};

#endif
