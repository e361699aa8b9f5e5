/*
 * Places code, read-only data and writable data in one anonymous mapping and changes the page
 * protections once the bytes are in. allocate() comes first, then the filling, then sealCode(),
 * after which the code and read-only pages refuse writes.
 */
#include "OS_ExecMemory.h"

#include <atomic>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::atomic<int> theForcedFailure{OS_ExecMemory::FAIL_NONE};

size_t
pageRound(size_t bytes)
{
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // With 4096-byte pages, 1 and 4096 give 4096, and 4097 gives 8192. mprotect works on whole
    // pages, so no two parts may share one.
    return (bytes + page - 1) / page * page;
}

} // namespace

OS_ExecMemory::~OS_ExecMemory()
{
    release();
}

void
OS_ExecMemory::setForcedFailure(Failure failure)
{
    theForcedFailure.store(failure);
}

bool
OS_ExecMemory::allocate(size_t codeBytes, size_t dataBytes, size_t readOnlyBytes)
{
    release();
    if (theForcedFailure.load() == FAIL_MAP)
        return false;
    // Code and data get at least one page, while the read-only part may be empty;
    // getReadOnlyData() and getData() then return the same address.
    size_t code = pageRound(codeBytes ? codeBytes : 1);
    size_t readOnly = readOnlyBytes ? pageRound(readOnlyBytes) : 0;
    size_t data = pageRound(dataBytes ? dataBytes : 1);
    void *p = mmap(nullptr, code + readOnly + data, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return false;
    myBase = static_cast<unsigned char *>(p);
    myCodeSize = code;
    myReadOnlySize = readOnly;
    myDataSize = data;
    return true;
}

bool
OS_ExecMemory::sealCode()
{
    // A repeated call succeeds without touching the pages; without a mapping the result is false.
    if (!myBase || mySealed)
        return mySealed;
    if (theForcedFailure.load() == FAIL_PROTECT)
        return false;
    if (mprotect(myBase, myCodeSize, PROT_READ | PROT_EXEC) != 0)
        return false;
    if (myReadOnlySize && mprotect(myBase + myCodeSize, myReadOnlySize, PROT_READ) != 0)
    {
        // Never run code whose call table could still be changed.
        mprotect(myBase, myCodeSize, PROT_READ | PROT_WRITE);
        return false;
    }
    mySealed = true;
    return true;
}

void
OS_ExecMemory::release()
{
    if (myBase)
        munmap(myBase, myCodeSize + myReadOnlySize + myDataSize);
    myBase = nullptr;
    myCodeSize = myReadOnlySize = myDataSize = 0;
    mySealed = false;
}
