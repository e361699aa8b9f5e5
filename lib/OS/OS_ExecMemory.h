#ifndef OS_ExecMemory_h
#define OS_ExecMemory_h

#include <cstddef>

// One mapping of generated machine code followed by its data: code pages
// first, then the pages of the data that the code only reads (constants
// and the addresses it calls through), then the writable data pages. The
// whole mapping starts readable and writable so that all can be filled
// in; sealCode() then makes the code pages readable and executable and the
// read-only data pages readable only. No page is ever writable and
// executable at once, and the data pages are never executable. The mapping
// is removed with the object.
class OS_ExecMemory
{
public:
    // Failures that tests can force, as a hardened host would give them.
    enum Failure
    {
        FAIL_NONE,
        FAIL_MAP,    // the mapping is refused
        FAIL_PROTECT // the code pages cannot become executable
    };

    OS_ExecMemory() = default;
    ~OS_ExecMemory();
    OS_ExecMemory(const OS_ExecMemory &) = delete;
    OS_ExecMemory &operator=(const OS_ExecMemory &) = delete;

    // Maps room for codeBytes, then readOnlyBytes, then dataBytes, each
    // rounded up to whole pages, readable and writable and zeroed; false
    // when the system refuses. An earlier mapping is removed first.
    bool allocate(size_t codeBytes, size_t dataBytes, size_t readOnlyBytes = 0);
    // Turns the code pages into read and execute and the read-only data
    // pages into read only; false when the system refuses (the pages then
    // are never executed).
    bool sealCode();
    void release();

    unsigned char *getCode() const { return myBase; }
    // The read-only data pages (none unless asked for), then the writable.
    unsigned char *getReadOnlyData() const { return myBase ? myBase + myCodeSize : nullptr; }
    unsigned char *getData() const
    {
        return myBase ? myBase + myCodeSize + myReadOnlySize : nullptr;
    }
    size_t getCodeSize() const { return myCodeSize; }
    size_t getReadOnlySize() const { return myReadOnlySize; }
    size_t getDataSize() const { return myDataSize; }
    bool isSealed() const { return mySealed; }

    // Process-wide: the failure to force on every later call (tests only).
    static void setForcedFailure(Failure failure);

private:
    unsigned char *myBase = nullptr;
    size_t myCodeSize = 0;
    size_t myReadOnlySize = 0;
    size_t myDataSize = 0;
    bool mySealed = false;
};

#endif
