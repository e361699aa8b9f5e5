#include "RE_ImageOp.h"

#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_ThreadPool.h"

#include <atomic>
#include <cstdarg>
#include <mutex>
#include <vector>

namespace {

std::atomic<UT_ThreadPool *> thePool{nullptr};
std::mutex theLifeLock;  // start and stop
std::mutex theMergeLock; // hands band errors to a caller's list

// One run: each share runs with its own error list, on whatever thread
// serves it, so that its errors can go to the caller's list afterwards.
class RE_BandRun : public UT_MultiThreaded
{
public:
    RE_BandRun(RE_ImageOp *job, int bands) : myJob(job), myErrors(size_t(bands > 0 ? bands : 1)) {}

    bool doWork(int threadIndex) override
    {
        if (threadIndex < 0 || size_t(threadIndex) >= myErrors.size())
            return myJob->doWork(threadIndex);
        UT_ErrorMgr *errors = UT_ErrorMgr::get();
        errors->pushErrorList(&myErrors[size_t(threadIndex)]);
        bool ok = myJob->doWork(threadIndex);
        errors->popErrorList();
        return ok;
    }

    // Appends the bands' errors to the calling thread's list in band order;
    // false when one of them is an abort or worse.
    bool mergeErrors()
    {
        bool ok = true;
        std::lock_guard<std::mutex> hold(theMergeLock);
        for (const UT_ErrorList &list : myErrors)
        {
            if (list.getNumErrors() == 0)
                continue;
            if (list.getSeverity() >= UT_Error::ABORT)
                ok = false;
            UT_ErrorMgr::get()->addErrors(list);
        }
        return ok;
    }

private:
    RE_ImageOp *myJob;
    std::vector<UT_ErrorList> myErrors;
};

} // namespace

RE_ImageOp::RE_ImageOp() = default;
RE_ImageOp::~RE_ImageOp() = default;

bool
RE_ImageOp::start(int processors)
{
    std::lock_guard<std::mutex> hold(theLifeLock);
    if (thePool.load())
        return false;
    UT_ThreadPool *pool = new UT_ThreadPool;
    if (!pool->start(processors))
    {
        delete pool;
        return false;
    }
    thePool.store(pool);
    return true;
}

void
RE_ImageOp::stop()
{
    std::lock_guard<std::mutex> hold(theLifeLock);
    UT_ThreadPool *pool = thePool.exchange(nullptr);
    if (!pool)
        return;
    pool->stop();
    delete pool;
}

int
RE_ImageOp::getNumThreads()
{
    UT_ThreadPool *pool = thePool.load();
    return pool ? pool->getNumThreads() : 0;
}

bool
RE_ImageOp::run(RE_ImageOp *job)
{
    UT_ThreadPool *pool = thePool.load();
    if (!pool || !job)
        return false;
    RE_BandRun bands(job, pool->getNumThreads());
    bool ok = pool->run(&bands);
    if (!bands.mergeErrors())
        ok = false;
    return ok;
}

bool
RE_ImageOp::divideRows(int threadIndex, int &last, int &first) const
{
    UT_ThreadPool *pool = thePool.load();
    if (pool)
    {
        pool->divideRange(threadIndex, first, last);
    }
    else if (threadIndex != 0)
    {
        // Without a pool the caller is the only thread.
        first = 0;
        last = -1;
    }
    return first <= last;
}

void
RE_ImageOp::addError(int code, ...)
{
    va_list args;
    va_start(args, code);
    UT_ErrorMgr::get()->addAbortV("IM", code, args);
    va_end(args);
}

void
RE_ImageOp::addSystemError(const char *detail)
{
    UT_ErrorMgr::get()->addSystemError("%s", detail ? detail : "");
}
