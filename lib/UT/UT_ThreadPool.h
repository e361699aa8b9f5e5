#ifndef UT_ThreadPool_h
#define UT_ThreadPool_h

#include "OS_Mutex.h"
#include "UT_MultiThreaded.h"

#include <atomic>
#include <memory>
#include <vector>

// A fixed set of threads that runs one job at a time: every share (thread
// index) 0 to n - 1 of the job gets exactly one call of
// UT_MultiThreaded::doWork. A pool of n threads makes n - 1 worker threads:
// the thread that calls run() does share 0 itself while worker i does share
// i, so a pool sized to the processors never has more runnable threads than
// processors. There is no queue and no per-task cost: the caller releases
// each worker it needs through the worker's own wake-up word and waits
// until the last share has counted itself out. When its own share is done,
// the caller also runs any share whose worker has not begun it yet (a
// worker not yet scheduled on a busy machine would otherwise hold up the
// whole job); each share still runs once, on one thread.
//
// A waiting thread (worker or caller) first watches its word for a few tens
// of microseconds and then sleeps on it, so jobs that follow each other
// closely wake nobody from sleep, and a worker that a job does not need is
// not woken at all. A job's doWork must not throw.
//
// run() may be called from several threads: they are served one after the
// other. A run() called from inside a share of a job of the same pool (on a
// worker, or on the caller during its own share) runs the whole job at once
// on that thread, one share after the other, instead of waiting for the
// pool it is part of.
class UT_ThreadPool
{
public:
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
    // Ends and joins the workers; the pool can then be started again. Must
    // not be called from inside one of the pool's own jobs.
    void stop();

    // The number of threads a job is split over (the workers and the
    // caller), 0 for a pool that is not started.
    int getNumThreads() const { return myNumThreads; }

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
    struct Worker;

    static void workerLoop(void *worker);
    // Runs a worker's share on the calling thread and counts it out.
    void runShare(Worker &worker);
    // Runs shares 0 to count - 1 on the calling thread, one after the other.
    bool runInline(UT_MultiThreaded *job, int count);
    // Band of items [0, count) for one thread: false when it gets nothing.
    bool band(int threadIndex, long long count, long long &start, long long &n) const;
    // Tells the workers to end and joins them; with the run lock held.
    void endWorkers();

    // Workers still busy with the current job; the caller sleeps on it.
    alignas(64) std::atomic<int> myBusy{0};
    std::atomic<int> myCallerSleeping{0};
    alignas(64) OS_Mutex myRunLock;
    // Worker i runs share i + 1.
    std::vector<std::unique_ptr<Worker>> myWorkers;
    std::atomic<bool> myStopping{false};
    bool myStarted = false;
    int myNumThreads = 0;
    UT_MultiThreaded *myJob = nullptr;
};

#endif
