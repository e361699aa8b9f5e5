/*
 * Defines the accessors of the named pools, each returning a reference to a function-local static.
 * The language guarantees that concurrent first calls construct a pool once; later use is guarded
 * only in the locked kind.
 */
#include "UT_MemPool.h"

#include <cstddef>

UT_LockedLimitedPool &UTgetMsgPool()
{
    static UT_LockedLimitedPool pool(256, "msg_MemPool");
    return pool;
}

UT_LimitedPool &UTgetPrefPool()
{
    static UT_LimitedPool pool(400, "pref_MemPool");
    return pool;
}

UT_LimitedPool &UTgetPrmPool()
{
    static UT_LimitedPool pool(192, "prm_MemPool");
    return pool;
}

UT_LimitedPool &UTgetFcPool()
{
    static UT_LimitedPool pool(128, "fc_MemPool");
    return pool;
}

UT_LimitedPool &UTgetUIPool()
{
    // Toolkit objects of any class come from here: aligned for any type.
    static UT_LimitedPool pool(2560, "UI_MemPool", alignof(std::max_align_t));
    return pool;
}

UT_LimitedPool &UTgetLOPool()
{
    static UT_LimitedPool pool(256, "LO_MemPool");
    return pool;
}

UT_LockedLimitedPool &UTgetIMOpPool()
{
    // The limit is inclusive: 1536 bytes still come from the pool, 1537 from the heap.
    static UT_LockedLimitedPool pool(1536, "IM_Op_MemPool");
    return pool;
}

UT_LockedLimitedPool &UTgetExecInstrPool()
{
    static UT_LockedLimitedPool pool(104, "execinstr_MemPool");
    return pool;
}
