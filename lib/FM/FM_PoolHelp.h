#ifndef FM_PoolHelp_h
#define FM_PoolHelp_h

// While one is open on a thread that runs a share of a job of the worker
// pool, the jobs that thread gives the pool are offered to the pool's
// threads that have nothing to do (idle workers, and those done with their
// shares), instead of running one share after the other on that thread.
// The shares are the same either way, so are the results. What the helping
// threads report goes to the opening thread's error list when it closes.
// Must be closed on the thread that opened it; scopes nest.

#include "OS_Mutex.h"
#include "UT_ErrorList.h"
#include "UT_ThreadPool.h"

#include <optional>

class UT_MultiThreaded;

class FM_PoolHelp
{
public:
    explicit FM_PoolHelp(UT_ThreadPool &pool);
    ~FM_PoolHelp();
    FM_PoolHelp(const FM_PoolHelp &) = delete;
    FM_PoolHelp &operator=(const FM_PoolHelp &) = delete;

private:
    // Runs a share on a helping thread, its errors kept for the opener.
    static bool runShare(void *context, UT_MultiThreaded *job, int share);

    OS_Mutex myLock;
    UT_ErrorList myErrors;
    std::optional<UT_ThreadPool::Help> myHelp;
};

#endif
