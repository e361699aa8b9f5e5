#ifndef OS_ExecMemory_h
#define OS_ExecMemory_h

#include <cstddef>

// One mapping of generated machine code followed by its data: code pages
// first, then data pages. The whole mapping starts readable and writable
// so that both can be filled in; sealCode() then makes the code pages
// readable and executable. No page is ever writable and executable at
// once, and the data pages are never executable. The mapping is removed
// with the object.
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

    // Maps room for codeBytes then dataBytes, each rounded up to whole
    // pages, readable and writable and zeroed; false when the system
    // refuses. An earlier mapping is removed first.
    bool allocate(size_t codeBytes, size_t dataBytes);
    // Turns the code pages into read and execute; false when the system
    // refuses (the pages then stay readable and writable, never executed).
    bool sealCode();
    void release();

    unsigned char *getCode() const { return myBase; }
    unsigned char *getData() const { return myBase ? myBase + myCodeSize : nullptr; }
    size_t getCodeSize() const { return myCodeSize; }
    size_t getDataSize() const { return myDataSize; }
    bool isSealed() const { return mySealed; }

    // Process-wide: the failure to force on every later call (tests only).
    static void setForcedFailure(Failure failure);

private:
    unsigned char *myBase = nullptr;
    size_t myCodeSize = 0;
    size_t myDataSize = 0;
    bool mySealed = false;
};

#endif
