#ifndef UT_ThreadPool_h
#define UT_ThreadPool_h

#include "OS_Barrier.h"
#include "OS_Mutex.h"
#include "OS_Thread.h"
#include "UT_MultiThreaded.h"

#include <atomic>
#include <vector>

// A fixed set of worker threads that runs one job at a time on all of them.
// Workers are released by a start barrier and collected by a finish
// barrier: no queue, no per-task cost, and a job always occupies every
// worker for exactly one call of UT_MultiThreaded::doWork. A pool started
// with no workers runs each job on the caller's thread as thread 0.
//
// run() may be called from several threads (they are served one after the
// other), but never from one of the pool's own workers.
class UT_ThreadPool
{
public:
    UT_ThreadPool() = default;
    virtual ~UT_ThreadPool();

    UT_ThreadPool(const UT_ThreadPool &) = delete;
    UT_ThreadPool &operator=(const UT_ThreadPool &) = delete;

    // Creates n workers (none for n <= 0). False when the pool is already
    // started, or when a worker thread could not be created (the pool is
    // then left unstarted, with no workers).
    bool start(int n);
    // Runs the job on every worker; true only when every worker's doWork
    // returned true. A null job runs nothing and gives false.
    bool run(UT_MultiThreaded *job);
    // Ends and joins the workers; the pool can then be started again.
    void stop();

    // The number of workers, 1 for a pool started without workers, 0 for a
    // pool that is not started.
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
    static void workerLoop(void *pool);
    // Band of items [0, count) for one thread: false when it gets nothing.
    bool band(int threadIndex, long long count, long long &start, long long &n) const;
    void deleteWorkers();

    OS_Barrier *myStartBarrier = nullptr;
    OS_Barrier *myFinishBarrier = nullptr;
    OS_Mutex myRunLock;
    // Held by start() while it creates the workers; each worker passes it
    // before anything else, so a failed start can send them home.
    OS_Mutex myStartLock;
    std::vector<OS_Thread *> myThreads;
    std::vector<unsigned char> myResults;
    std::atomic<bool> myStopped{false};
    bool myStarted = false;
    int myNumThreads = 0;
    UT_MultiThreaded *myJob = nullptr;
};

#endif
