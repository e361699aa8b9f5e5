#ifndef UT_MemPool_h
#define UT_MemPool_h

#include "UT_FixedPool.h"
#include "UT_LimitedPool.h"
#include "UT_LockedLimitedPool.h"

#include <cstddef>

// The named pools of the system. Each is made on its first use (so that it
// exists before any object that needs it, whatever the order of static
// initialisation) and destroyed at exit, when every chunk goes back to the
// system at once.
//
//   pool                 kind                    limit / block size
//   "msg_MemPool"        UT_LockedLimitedPool    256
//   "pref_MemPool"       UT_LimitedPool          400
//   "prm_MemPool"        UT_LimitedPool          192
//   "fc_MemPool"         UT_LimitedPool          128
//   "UI_MemPool"         UT_LimitedPool          2560, aligned for max_align_t
//   "LO_MemPool"         UT_LimitedPool          256
//   "IM_Op_MemPool"      UT_LockedLimitedPool    1536
//   "execinstr_MemPool"  UT_LockedLimitedPool    104
//   "img_MemPool"        UT_FixedPool            the size of an image object
//   "imgMem_MemPool"     UT_FixedPool            the size of a pixel-memory header
UT_LockedLimitedPool &UTgetMsgPool();
UT_LimitedPool &UTgetPrefPool();
UT_LimitedPool &UTgetPrmPool();
UT_LimitedPool &UTgetFcPool();
UT_LimitedPool &UTgetUIPool();
UT_LimitedPool &UTgetLOPool();
UT_LockedLimitedPool &UTgetIMOpPool();
UT_LockedLimitedPool &UTgetExecInstrPool();

// The two one-size pools take their block size from the class they serve:
// the image module uses UTgetImgPool<IM_Img>() and the pixel-memory code
// UTgetImgMemPool<its header>(), each with one class only.
template <class T>
UT_FixedPool &UTgetImgPool()
{
    static UT_FixedPool pool(sizeof(T), "img_MemPool");
    return pool;
}

template <class T>
UT_FixedPool &UTgetImgMemPool()
{
    static UT_FixedPool pool(sizeof(T), "imgMem_MemPool");
    return pool;
}

// Class allocation and release operators that bind a class, and every class
// derived from it, to a pool. Put one in the public part of the class:
//
//     class MSG_Message {
//     public:
//         UT_POOL_ALLOCATION(UTgetMsgPool())
//         ...
//
// The release operator is given the object's size (the dynamic type's
// size, when the destructor is virtual), so sizes above the pool's limit go
// back to the heap they came from. The operators do not throw: when no
// memory can be had, new gives null and constructs nothing.
#define UT_POOL_ALLOCATION(POOL)                                              \
    static void *operator new(std::size_t size) noexcept                      \
    { return (POOL).allocate(size); }                                         \
    static void operator delete(void *block, std::size_t size) noexcept       \
    { (POOL).deallocate(block, size); }

#endif
