#ifndef UT_ThreadPool_h
#define UT_ThreadPool_h

#include "OS_Mutex.h"
#include "OS_Thread.h"
#include "UT_MultiThreaded.h"

#include <atomic>
#include <memory>
#include <vector>

// A fixed set of threads that runs one job at a time: every share (thread
// index) 0 to n - 1 of the job gets exactly one call of
// UT_MultiThreaded::doWork. A pool of n threads makes n - 1 worker threads
// and the thread that calls run() works too, so a pool sized to the
// processors never has more runnable threads than processors. There is no
// queue and no per-task cost: the caller does share 0 itself and offers
// shares 1 to n - 1 through one counter, from which every worker that is
// awake takes one share while the caller runs its own; once that is done,
// the caller and every worker done with its share and still watching take
// the ones that are left; the caller then waits until the last share taken
// has counted itself out. A worker not yet scheduled (or still waking) on a
// busy machine thus never holds up a job: its share runs on a thread that
// is running, and not necessarily after all the others on the caller.
//
// No thread waits by spinning: an idle worker (one done with its share
// too, while the job goes on) and the caller waiting for the last shares
// look at their word a few hundred times (a few microseconds, long enough
// for a hand-off between two running threads) and then sleep on it (a
// futex) until it changes. The caller wakes at most one sleeping worker
// itself, and each worker that wakes up to find shares still on offer
// wakes up to two more, so that the caller never pays for waking the whole
// pool one thread after the other, a job that is over before a worker
// wakes wakes no more, and a job with fewer items than threads wakes no
// more workers than it needs. A job's doWork must not throw.
//
// run() may be called from several threads: they are served one after the
// other. A run() called from inside a share of a job of the same pool (on a
// worker, or on the caller during its own share) runs the whole job at once
// on that thread, one share after the other, instead of waiting for the
// pool it is part of, unless the thread has a Help open on the pool (see
// below).
class UT_ThreadPool
{
public:
    // Runs share of job on a thread helping another with it; false when the
    // share failed.
    using ShareRunner = bool (*)(void *context, UT_MultiThreaded *job, int share);

    // While a Help is open on a thread, a run() of the same pool from inside
    // a share of the pool's job on that thread offers shares 1 to n - 1 of
    // the nested job to the pool's threads that hold no share: idle workers,
    // and the workers and the caller done with their shares of the job. The
    // thread runs share 0 and every share no helper took, and returns once
    // all of them are done, as from an inline run. A helper runs its share
    // through the runner with the context (which may give it an error list
    // of its own); nested jobs inside a helped share run inline. Without a
    // free thread every share runs on the thread itself. Helps nest; each
    // must be closed on the thread that opened it, in reverse order.
    class Help
    {
    public:
        Help(UT_ThreadPool &pool, ShareRunner runner, void *context);
        ~Help();
        Help(const Help &) = delete;
        Help &operator=(const Help &) = delete;

    private:
        friend class UT_ThreadPool;
        UT_ThreadPool &myPool;
        ShareRunner myRunner;
        void *myContext;
        const Help *myOuter;
    };

    UT_ThreadPool();
    virtual ~UT_ThreadPool();

    UT_ThreadPool(const UT_ThreadPool &) = delete;
    UT_ThreadPool &operator=(const UT_ThreadPool &) = delete;

    // Prepares n threads (one for n <= 0): the caller's own and n - 1
    // workers. False when the pool is already started, or when a worker
    // thread could not be created (the pool is then left unstarted, with no
    // workers).
    bool start(int n);
    // Runs the job on every thread; true only when every share's doWork
    // returned true. A null job runs nothing and gives false.
    bool run(UT_MultiThreaded *job);
    // The same for a job whose work is numItems items (lines) split by
    // divideRange or divideCount: only the threads whose band is not empty
    // are called (at least share 0), so a job with fewer items than threads
    // wakes only as many workers as it needs.
    bool run(UT_MultiThreaded *job, int numItems);
    // Announces jobs that the caller is about to run after work of its own
    // (such as planning a render): the sleeping workers are woken now (the
    // caller wakes one, that one the others), look for a job as any idle
    // worker does and sleep again, so that the slow first wake-up after a
    // long sleep overlaps the caller's work instead of holding up the
    // first job. The caller pays for one wake-up at most. Any thread may
    // call it, at any time; it does nothing from inside one of the pool's
    // own jobs.
    void warmUp();
    // Ends and joins the workers; the pool can then be started again. Must
    // not be called from inside one of the pool's own jobs.
    void stop();

    // The number of threads a job is split over (the workers and the
    // caller), 0 for a pool that is not started.
    int getNumThreads() const { return myNumThreads; }
    // The number of workers asleep (or about to sleep) until the next job.
    int getNumSleeping() const { return mySleepers.load(std::memory_order_relaxed); }

    // Replaces the inclusive range [first, last] by the band of the given
    // thread. The bands are contiguous, in thread order, cover the range
    // exactly once, and the first (count mod n) threads carry one item
    // more. A thread with nothing to do gets first = 0 and last = -1, as
    // does an index outside 0 to n - 1.
    void divideRange(int threadIndex, int &first, int &last) const;
    // The same rule for the items 0 to total - 1: a start and a count
    // (start 0 and count 0 for a thread with nothing to do).
    void divideCount(int threadIndex, int total, int &start, int &count) const;

private:
    struct HelpSlot;

    static void workerLoop(void *pool);
    // Runs a nested job with its shares offered to helpers.
    bool runHelped(UT_MultiThreaded *job, int numItems, const Help &help);
    // Takes and runs shares of helped nested jobs while any is on offer.
    void runHelpShares();
    // The shares a job of that many items is run in: one per thread, at
    // most one per item, at least one.
    int activeShares(int numItems) const;
    // The caller's wait for the last shares of its job, helping with
    // nested jobs offered meanwhile.
    void waitForLastShares();
    // Takes and runs up to most shares of the current job, fewer when no
    // more are on offer; false when there was none to take.
    bool runOfferedShares(int most);
    // Runs shares 0 to count - 1 on the calling thread, one after the other.
    bool runInline(UT_MultiThreaded *job, int count);
    // Band of items [0, count) for one thread: false when it gets nothing.
    bool band(int threadIndex, long long count, long long &start, long long &n) const;
    // Wakes up to count sleeping workers.
    void wakeWorkers(int count);
    // Tells the workers to end and joins them; with the run lock held.
    void endWorkers();

    // The shares still on offer: the next one taken is the value itself,
    // counting down to 1; zero or less when none is left.
    alignas(64) std::atomic<int> myOffered{0};
    // Shares taken or on offer that have not finished yet (share 0 aside);
    // the caller sleeps on it.
    alignas(64) std::atomic<int> myBusy{0};
    std::atomic<int> myCallerSleeping{0};
    // Set once the caller has run its own share (and while no job runs):
    // from then on a worker runs every share still on offer, not just one.
    std::atomic<bool> myCallerDone{true};
    // Moved on once per job that has shares for the workers (and once to
    // end them); the idle workers watch and sleep on it.
    alignas(64) std::atomic<int> myWake{0};
    // The number of workers asleep (or about to sleep) on myWake.
    std::atomic<int> mySleepers{0};
    // Until when (monotonic nanoseconds) a worker woken by a warm-up wakes
    // the others.
    std::atomic<long long> myWarmUntil{0};
    // Cleared by a share whose doWork fails.
    std::atomic<bool> myOk{true};
    alignas(64) OS_Mutex myRunLock;
    std::vector<std::unique_ptr<OS_Thread>> myThreads;
    std::atomic<bool> myStopping{false};
    // The wake-up word when the workers were created.
    int myStartWake = 0;
    bool myStarted = false;
    int myNumThreads = 0;
    UT_MultiThreaded *myJob = nullptr;
    // One place per thread for a nested job on offer, and how many of
    // them have shares left to take.
    std::unique_ptr<HelpSlot[]> myHelpSlots;
    int myHelpSlotCount = 0;
    alignas(64) std::atomic<int> myHelpOffered{0};
};

#endif
