#ifndef UT_MultiThreaded_h
#define UT_MultiThreaded_h

// The base of every job a UT_ThreadPool runs: each thread of the pool (the
// caller of run() for index 0, the workers for the others) calls doWork
// with its own thread index, and the job decides what that thread's share
// is (usually one band from UT_ThreadPool::divideRange or divideCount). A
// job writes only its own share, or locks what it shares.
class UT_MultiThreaded
{
public:
    // Runs the share of the given thread; true on success.
    virtual bool doWork(int threadIndex) = 0;
    virtual ~UT_MultiThreaded();
};

#endif
