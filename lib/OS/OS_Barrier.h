#ifndef OS_Barrier_h
#define OS_Barrier_h

#include <pthread.h>

// A meeting point for a fixed number of threads, usable cycle after cycle:
// each wait() returns once the parties-th thread of the cycle has arrived.
// The generation flag flips at the end of every cycle, so threads still
// waking from one cycle are not confused by the next. Destroying a barrier
// while a thread is inside wait() is not allowed.
class OS_Barrier
{
public:
    explicit OS_Barrier(int parties);
    virtual ~OS_Barrier();

    OS_Barrier(const OS_Barrier &) = delete;
    OS_Barrier &operator=(const OS_Barrier &) = delete;

    void wait();

private:
    pthread_mutex_t myMutex;
    pthread_cond_t myCondition;
    int myParties;
    int myRemaining;
    bool myGeneration = false;
};

#endif
