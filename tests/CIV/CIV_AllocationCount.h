#ifndef CIV_AllocationCount_h
#define CIV_AllocationCount_h

// Counts the allocations through operator new that its own thread makes
// from its making to its end. The test program's operator new and delete
// are replaced once (CIV_AllocationCount.cpp) for every test that counts.
class CIV_AllocationCount
{
public:
    CIV_AllocationCount();
    ~CIV_AllocationCount();
    CIV_AllocationCount(const CIV_AllocationCount &) = delete;
    CIV_AllocationCount &operator=(const CIV_AllocationCount &) = delete;

    long get() const;
};

#endif
