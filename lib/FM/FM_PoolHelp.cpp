/*
 * Runs job shares on helping threads, each share reporting into its own list that is then merged
 * under a lock; the destructor passes the merged errors on.
 */
#include "FM_PoolHelp.h"

#include "IM_Op.h"
#include "OS_AutoLock.h"
#include "UT_ErrorMgr.h"
#include "UT_MultiThreaded.h"

#include <new>

FM_PoolHelp::FM_PoolHelp(UT_ThreadPool &pool)
{
    myHelp.emplace(pool, &runShare, this);
}

FM_PoolHelp::~FM_PoolHelp()
{
    // The pool is done with the helpers once the help is closed.
    myHelp.reset();
    // Read without myLock, as no helper can still be appending.
    if (myErrors.getNumErrors() > 0)
        UT_ErrorMgr::get()->addErrors(myErrors);
}

bool
FM_PoolHelp::runShare(void *context, UT_MultiThreaded *job, int share)
{
    UT_ErrorList errors;
    UT_ErrorMgr *manager = UT_ErrorMgr::get();
    manager->pushErrorList(&errors);
    bool ok = false;
    try
    {
        ok = job->doWork(share);
    }
    catch (const std::bad_alloc &)
    {
        // Raised before the pop, so it lands in the local list; ok stays false.
        IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
    }
    manager->popErrorList();
    if (errors.getNumErrors() > 0)
    {
        auto &help = *static_cast<FM_PoolHelp *>(context);
        OS_AutoLock hold(help.myLock);
        help.myErrors.append(errors);
    }
    return ok;
}
