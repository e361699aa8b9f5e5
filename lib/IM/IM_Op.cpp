#include "IM_Op.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_ImgMem.h"
#include "IM_OpRun.h"
#include "PI_Util.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_LockedLimitedPool.h"
#include "UT_ThreadPool.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <new>
#include <utility>

std::atomic<bool> IM_Op::theAbort{false};

namespace {

const char *const theErrors[IM_Op::NUM_ERRORS] = {
    "%s",
    "Out of memory",
    "Image %s is NULL",
    "Images %s and %s are not the same size",
    "Images %s and %s don't have the same offset",
    "Image %s is not inside of image %s",
    "Images %s and %s don't have the same bit depth",
    "Images %s and %s are not the same full size",
    "Images %s and %s don't have the same number of channels",
    "Image %s needs to be %s",
    "Image %s needs %d channels",
    "Image %s needs %d or %d channels",
    "Image %s needs %d or at least %d channels",
    "%d input images are needed",
    "Between %d and %d images are needed",
    "%s is invalid",
    "%s does not support operation '%s'",
    "%s must contain %s",
    "Cannot determine file format: %s",
    "Unknown file format for file: %s",
    "in file: %s",
    "File is not of requested size: %s",
    "Cannot open file with the attributes: %s",
    "Disk cache can't %s file %s because %s.",
    "Unable to write to VONK temp disk cache file '%s'.\n"
    "This means the disk cache file system is full, you can:\n"
    "1) Set the environment variable VONK_TMPDIR to point to a\n"
    "   disk with more space.\n"
    "2) Make more space by removing some files on that file system.",
    "Plugin Error: Invalid %s in %s op",
};

UT_LockedLimitedPool &
theOpPool()
{
    static UT_LockedLimitedPool pool(1536, "IM_Op_MemPool");
    return pool;
}

const bool theOpPoolMade = (theOpPool(), true);

std::atomic<UT_ThreadPool *> theThreadPool{nullptr};

// The serial scopes open on the calling thread.
thread_local int theSerialScopes = 0;

// Runs the job over the pool, or, inside a serial scope, its shares one
// after the other on the calling thread: as many as the pool would run.
bool
runJob(UT_ThreadPool &pool, UT_MultiThreaded &job, int numItems)
{
    if (theSerialScopes == 0)
        return pool.run(&job, numItems);
    const int threads = std::max(pool.getNumThreads(), 1);
    const int shares = std::max(1, std::min(threads, numItems));
    bool ok = true;
    for (int share = 0; share < shares; ++share)
        ok = job.doWork(share) && ok;
    return ok;
}

// The first item of every piece of first to last, and last + 1 at the end:
// each piece a sixteenth of the items left, rounded up to a whole number of
// units (the last piece takes what is left). The cut depends on the range
// only, so the pieces are the same whatever the number of threads that
// take them.
std::vector<int>
cutPieces(int first, int last, int unit)
{
    std::vector<int> starts;
    const long long end = (long long)last + 1;
    const long long step = unit > 1 ? unit : 1;
    for (long long at = first; at < end;)
    {
        starts.push_back(int(at));
        const long long left = end - at;
        const long long size = ((left + 15) / 16 + step - 1) / step * step;
        at += std::min(size, left);
    }
    starts.push_back(int(end));
    return starts;
}

// The job handed to the pool for one run: each band (or piece) runs with
// its own error list on whatever thread serves it, so that its errors can
// be handed to the caller's list afterwards.
class IM_BandRun : public UT_MultiThreaded
{
public:
    // Runs of several windows at once (together) are always cut by thread.
    IM_BandRun(IM_Op *op, int bands, bool together = false) : myOp(op)
    {
        int first = 0, last = -1, unit = 1;
        // One thread has nothing to balance: it keeps the operation's own
        // bands, the widest it can take.
        if (!together && bands > 1 && op->getPieceRange(first, last, unit) &&
            last >= first)
            myPieceStarts = cutPieces(first, last, unit);
        myErrors.resize(myPieceStarts.empty() ? size_t(bands) : myPieceStarts.size() - 1);
    }

    bool doWork(int threadIndex) override
    {
        if (!myPieceStarts.empty())
        {
            bool ok = true;
            const int pieces = int(myPieceStarts.size()) - 1;
            for (int p = myNextPiece.fetch_add(1, std::memory_order_relaxed); p < pieces && ok;
                 p = myNextPiece.fetch_add(1, std::memory_order_relaxed))
                ok = withErrorList(p, [this, p] {
                    return piece(myPieceStarts[size_t(p)], myPieceStarts[size_t(p) + 1] - 1);
                });
            return ok;
        }
        if (threadIndex < 0 || size_t(threadIndex) >= myErrors.size())
            return share(threadIndex);
        return withErrorList(threadIndex, [this, threadIndex] { return share(threadIndex); });
    }

    // Appends every band's errors to the calling thread's list, in band
    // order; false when a band reported an abort or worse.
    bool mergeErrors()
    {
        bool ok = true;
        UT_ErrorMgr *errors = nullptr;
        for (const UT_ErrorList &list : myErrors)
        {
            if (list.getNumErrors() == 0)
                continue;
            if (list.getSeverity() >= UT_Error::ABORT)
                ok = false;
            if (!errors)
                errors = UT_ErrorMgr::get();
            errors->addErrors(list);
        }
        return ok;
    }

protected:
    // A job of no operation's, of these pieces (their first items and the
    // end, as cutPieces gives them) or, without any, of that many bands.
    IM_BandRun(std::vector<int> pieceStarts, int bands)
        : myOp(nullptr), myPieceStarts(std::move(pieceStarts))
    {
        myErrors.resize(myPieceStarts.empty() ? size_t(bands) : myPieceStarts.size() - 1);
    }

    virtual bool share(int threadIndex) { return myOp->threadedExecute(threadIndex); }
    virtual bool piece(int first, int last) { return myOp->processPiece(first, last); }

    IM_Op *myOp;

private:
    // Runs work with the error list of that band or piece.
    template <class Work>
    bool withErrorList(int index, Work work)
    {
        UT_ErrorMgr *errors = UT_ErrorMgr::get();
        errors->pushErrorList(&myErrors[size_t(index)]);
        bool ok;
        try
        {
            ok = work();
        }
        catch (const std::bad_alloc &)
        {
            IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
            ok = false;
        }
        errors->popErrorList();
        return ok;
    }

    std::vector<UT_ErrorList> myErrors;
    // The pieces' first items and the end, empty for one band per thread;
    // the next piece to take.
    std::vector<int> myPieceStarts;
    std::atomic<int> myNextPiece{0};
};

// The job of runs computed together: the lines of the runs' results, run
// after run, numbered from 0, are split over the threads as one image's.
class IM_TogetherRun : public IM_BandRun
{
public:
    IM_TogetherRun(IM_Op *op, int bands, const std::vector<IM_OpRun> &runs)
        : IM_BandRun(op, bands, true), myRuns(runs)
    {
        myStarts.reserve(runs.size() + 1);
        long long total = 0;
        for (const IM_OpRun &run : runs)
        {
            myStarts.push_back(total);
            if (!run.isDone() && run.getResult())
                total += run.getResult()->getHeight();
        }
        myStarts.push_back(total);
    }

    // The number of lines of all the runs; 0 when they exceed a line range.
    int getNumLines() const
    {
        const long long total = myStarts.back();
        return total <= 0x7fffffffLL ? int(total) : 0;
    }
    bool tooManyLines() const { return myStarts.back() > 0x7fffffffLL; }

protected:
    bool share(int threadIndex) override
    {
        int first = 0;
        int last = getNumLines() - 1;
        if (!IM_Op::getThreadLines(threadIndex, last, first))
            return true;
        for (size_t r = myRuns.size(); r-- > 0;)
        {
            const long long start = myStarts[r], end = myStarts[r + 1];
            if (end <= first || start > last || start == end)
                continue;
            const IM_Img *result = myRuns[r].getResult();
            const int y = result->getY();
            const int top = int(y + (std::min<long long>(last, end - 1) - start));
            const int bottom = int(y + (std::max<long long>(first, start) - start));
            if (!myOp->processRun(myRuns[r], top, bottom))
                return false;
        }
        return true;
    }

private:
    const std::vector<IM_OpRun> &myRuns;
    // The number of the first line of every run, and the total at the end.
    std::vector<long long> myStarts;
};

// The job of runUnitBands: each band's work (a piece of the units, a
// worker's band of them, or a share) after a look at the abort flag, but
// for shares.
class IM_UnitRun : public IM_BandRun
{
public:
    using Work = bool (*)(const void *context, int lastUnit, int firstUnit);

    IM_UnitRun(std::vector<int> pieceStarts, int bands, int lastUnit, int firstUnit, bool shares,
               Work work, const void *context)
        : IM_BandRun(std::move(pieceStarts), bands), myBands(bands), myLast(lastUnit),
          myFirst(firstUnit), myShares(shares), myWork(work), myContext(context)
    {
    }

protected:
    bool share(int threadIndex) override
    {
        if (myShares)
        {
            if (threadIndex < 0 || threadIndex >= myBands)
                return true;
            const int unit = myFirst + threadIndex;
            return myWork(myContext, unit, unit);
        }
        int last = myLast;
        int first = myFirst;
        if (!IM_Op::getThreadLines(threadIndex, last, first))
            return true;
        return !IM_Op::isAborted() && myWork(myContext, last, first);
    }

    bool piece(int first, int last) override
    {
        return !IM_Op::isAborted() && myWork(myContext, last, first);
    }

private:
    int myBands;
    int myLast;
    int myFirst;
    bool myShares;
    Work myWork;
    const void *myContext;
};

// The bands of a plug-in's fpiRunParallel: each share of the pool calls the
// plug-in once with its band of the items.
class PluginBands : public UT_MultiThreaded
{
public:
    PluginBands(const UT_ThreadPool &pool, int count, CPI_ParallelFunc func, void *data)
        : myPool(pool), myCount(count), myFunc(func), myData(data)
    {
    }
    bool doWork(int threadIndex) override
    {
        int start = 0, count = 0;
        myPool.divideCount(threadIndex, myCount, start, count);
        return count == 0 || myFunc(myData, start, count) == 1;
    }

private:
    const UT_ThreadPool &myPool;
    int myCount;
    CPI_ParallelFunc myFunc;
    void *myData;
};

bool
runPluginBands(int count, CPI_ParallelFunc func, void *data)
{
    UT_ThreadPool *pool = theThreadPool.load(std::memory_order_acquire);
    if (!pool)
        return func(data, 0, count) == 1;
    PluginBands job(*pool, count, func, data);
    return runJob(*pool, job, count);
}

} // namespace

IM_Op::IM_Op() : myRefCount(1)
{
}

IM_Op::~IM_Op() = default;

bool
IM_Op::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (int(inputDescs.size()) != getNumInputs() || inputDescs.empty())
        return false;
    result = inputDescs[0];
    for (size_t i = 1; i < inputDescs.size(); ++i)
    {
        const IM_ImgDesc &d = inputDescs[i];
        if (d.getBitDepth() == IM_BitDepth::UNKNOWN)
            continue;
        if (d.getBitDepth() > result.getBitDepth())
            result.setBitDepth(d.getBitDepth());
        if (d.getChannels() > result.getChannels())
            result.setChannels(d.getChannels());
        IM_Region window = result.getWindow();
        window.unionWith(d.getWindow());
        result.setWindow(window);
    }
    return true;
}

bool
IM_Op::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    for (int i = 0, n = getNumInputs(); i < n; ++i)
        needed.push_back(wanted);
    return true;
}

int
IM_Op::getNumInputs() const
{
    return 1;
}

IM_Op *
IM_Op::combine(IM_Op *)
{
    return nullptr;
}

bool
IM_Op::isNoOp() const
{
    return false;
}

bool
IM_Op::canCache() const
{
    return true;
}

bool
IM_Op::canRunInPlace(int) const
{
    return false;
}

bool
IM_Op::prepare()
{
    return true;
}

bool
IM_Op::finish(bool)
{
    return true;
}

void *
IM_Op::operator new(size_t size)
{
    (void)theOpPoolMade;
    void *block = theOpPool().allocate(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void
IM_Op::operator delete(void *block, size_t size)
{
    theOpPool().deallocate(block, size);
}

int
IM_Op::incRef(IM_Op *op)
{
    return op ? op->myRefCount.fetch_add(1, std::memory_order_relaxed) + 1 : 0;
}

int
IM_Op::lowerRef(IM_Op *op)
{
    if (!op)
        return 0;
    int count = op->myRefCount.load(std::memory_order_relaxed);
    while (count > 0 &&
           !op->myRefCount.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel,
                                                 std::memory_order_relaxed))
    {
    }
    return count > 0 ? count - 1 : 0;
}

int
IM_Op::decRef(IM_Op *op)
{
    if (!op)
        return 0;
    int count = lowerRef(op);
    // The count was lowered with acquire-release ordering, so every earlier
    // holder's writes are visible to the deleting thread.
    if (count == 0)
        delete op;
    return count;
}

bool
IM_Op::start(int processors)
{
    if (!IM_ImgMem::start())
        return false;
    UT_ErrorMgr::registerErrorTable("IM", theErrors, NUM_ERRORS);
    if (theThreadPool.load(std::memory_order_acquire))
        return false;
    UT_ThreadPool *pool = new UT_ThreadPool;
    if (!pool->start(processors))
    {
        delete pool;
        return false;
    }
    theThreadPool.store(pool, std::memory_order_release);
    PIsetAbortCheckHook(&IM_Op::isAborted);
    PIsetParallelHook(&runPluginBands);
    return true;
}

void
IM_Op::stop()
{
    IM_ImgMem::stop();
    PIsetParallelHook(nullptr);
    UT_ThreadPool *pool = theThreadPool.exchange(nullptr, std::memory_order_acq_rel);
    if (pool)
    {
        pool->stop();
        delete pool;
    }
}

bool
IM_Op::runThreaded(IM_Op *op)
{
    UT_ThreadPool *pool = theThreadPool.load(std::memory_order_acquire);
    if (!pool || !op)
        return false;
    int bands = pool->getNumThreads();
    IM_BandRun run(op, bands > 0 ? bands : 1);
    bool ok = runJob(*pool, run, INT_MAX);
    return run.mergeErrors() && ok;
}

IM_Op::SerialScope::SerialScope()
{
    ++theSerialScopes;
}

IM_Op::SerialScope::~SerialScope()
{
    --theSerialScopes;
}

bool
IM_Op::runThreaded(IM_Op *op, int threads)
{
    UT_ThreadPool *pool = theThreadPool.load(std::memory_order_acquire);
    if (!pool || !op)
        return false;
    const int bands = std::max(1, std::min(threads, pool->getNumThreads()));
    IM_BandRun run(op, bands);
    bool ok = runJob(*pool, run, bands);
    return run.mergeErrors() && ok;
}

bool
IM_Op::runUnitBands(int lastUnit, int firstUnit, UnitCut cut, UnitWork work, const void *context)
{
    UT_ThreadPool *pool = theThreadPool.load(std::memory_order_acquire);
    if (!pool || !work)
        return false;
    if (lastUnit < firstUnit)
        return true;
    const long long units = (long long)lastUnit - firstUnit + 1;
    const int threads = std::max(pool->getNumThreads(), 1);
    std::vector<int> pieces;
    int bands = threads;
    // The pool wakes no more threads than there are bands with work.
    int items = int(std::min<long long>(units, INT_MAX));
    if (cut == UnitCut::PIECES)
    {
        pieces = cutPieces(firstUnit, lastUnit, 1);
        items = int(pieces.size()) - 1;
    }
    else if (cut == UnitCut::SHARES)
    {
        bands = int(std::min<long long>(units, threads));
        items = bands;
    }
    IM_UnitRun run(std::move(pieces), bands, lastUnit, firstUnit, cut == UnitCut::SHARES, work,
                   context);
    const bool ok = runJob(*pool, run, items);
    // Every band may have ended before it saw the flag: the run still
    // fails, as it would have a moment earlier.
    return run.mergeErrors() && ok && (cut == UnitCut::SHARES || !isAborted());
}

bool
IM_Op::getPieceRange(int &, int &, int &) const
{
    return false;
}

bool
IM_Op::processPiece(int, int)
{
    return false;
}

bool
IM_Op::canRunTogether() const
{
    return false;
}

bool
IM_Op::startRun(IM_OpRun &)
{
    return false;
}

bool
IM_Op::processRun(const IM_OpRun &, int, int)
{
    return false;
}

bool
IM_Op::runTogether(IM_Op *op, std::vector<IM_OpRun> &runs)
{
    if (!op)
        return false;
    if (!op->canRunTogether())
    {
        for (IM_OpRun &run : runs)
        {
            std::vector<IM_Img *> inputs;
            for (int i = 0; i < run.getNumInputs(); ++i)
                inputs.push_back(run.getInput(i));
            if (!op->execute(run.getResult(), inputs))
                return false;
        }
        return true;
    }
    for (IM_OpRun &run : runs)
        if (!op->startRun(run))
            return false;
    return runStarted(op, runs);
}

bool
IM_Op::runStarted(IM_Op *op, std::vector<IM_OpRun> &runs)
{
    UT_ThreadPool *pool = theThreadPool.load(std::memory_order_acquire);
    if (!pool || !op)
        return false;
    const int bands = pool->getNumThreads();
    IM_TogetherRun job(op, bands > 0 ? bands : 1, runs);
    if (job.tooManyLines())
    {
        error(ERR_INVALID, "Line count");
        return false;
    }
    if (job.getNumLines() == 0)
        return true;
    bool ok = runJob(*pool, job, job.getNumLines());
    return job.mergeErrors() && ok;
}

UT_ThreadPool *
IM_Op::getThreadPool()
{
    return theThreadPool.load(std::memory_order_acquire);
}

bool
IM_Op::getThreadLines(int threadIndex, int &lastLine, int &firstLine)
{
    UT_ThreadPool *pool = theThreadPool.load(std::memory_order_acquire);
    if (pool)
        pool->divideRange(threadIndex, firstLine, lastLine);
    else if (threadIndex != 0)
    {
        // Without a pool the caller is the only thread.
        firstLine = 0;
        lastLine = -1;
    }
    return lastLine >= firstLine;
}

bool
IM_Op::sameData(const IM_Img *a, const IM_Img *b)
{
    return a && b && a->hasMemory() && a->sameMemory(*b);
}

void
IM_Op::error(int code, ...)
{
    va_list args;
    va_start(args, code);
    UT_ErrorMgr::get()->addAbortV("IM", code, args);
    va_end(args);
}

void
IM_Op::systemError(const char *detail)
{
    UT_ErrorMgr::get()->addSystemError("%s", detail ? detail : "");
}
