#ifndef OS_Barrier_h
#define OS_Barrier_h

#include <atomic>

// A meeting point for a fixed number of threads, usable cycle after cycle:
// each wait() returns once the parties-th thread of the cycle has arrived.
// The generation counter moves on at the end of every cycle, so threads
// still waking from one cycle are not confused by the next. Destroying a
// barrier while a thread is inside wait() is not allowed.
//
// A waiting thread first watches the generation for a few tens of
// microseconds, now and then yielding its processor (the worker pool's jobs
// often end that fast), and only then sleeps on it with a futex, which the
// last party wakes all at once. A short cycle thus puts no thread to sleep,
// and waking does not pass every sleeper through one mutex.
class OS_Barrier
{
public:
    explicit OS_Barrier(int parties);
    virtual ~OS_Barrier();

    OS_Barrier(const OS_Barrier &) = delete;
    OS_Barrier &operator=(const OS_Barrier &) = delete;

    void wait();

private:
    const int myParties;
    std::atomic<int> myRemaining;
    // The futex word: counts completed cycles.
    std::atomic<int> myGeneration{0};
    // Threads asleep (or about to sleep) on the generation.
    std::atomic<int> mySleepers{0};
};

#endif
