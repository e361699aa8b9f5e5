/*
 * Shares one descriptor among several uses by counting them.
 */
#include "EXEC_DescRef.h"

EXEC_DescRef *
EXEC_DescRef::create(const IM_ImgDesc &desc)
{
    return new EXEC_DescRef(desc);
}

void
EXEC_DescRef::addRef(EXEC_DescRef *record)
{
    if (record)
        ++record->myCount;
}

uint64_t
EXEC_DescRef::release(EXEC_DescRef *record)
{
    if (!record || --record->myCount > 0)
        return 0;
    // Read before the delete. Of two users, the first to release gets 0.
    uint64_t size = record->myDesc.getDataSize();
    delete record;
    return size;
}
