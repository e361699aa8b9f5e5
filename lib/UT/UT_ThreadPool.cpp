#include "UT_ThreadPool.h"

UT_ThreadPool::~UT_ThreadPool()
{
    if (!myStopped)
        stop();
}

bool UT_ThreadPool::start(int n)
{
    myRunLock.lock();
    if (myStarted)
    {
        myRunLock.unlock();
        return false;
    }
    myStopped = false;
    if (n <= 0)
    {
        // No workers: every job runs on the caller's thread.
        myStopped = true;
        myNumThreads = 1;
        myStarted = true;
        myRunLock.unlock();
        return true;
    }

    myNumThreads = n;
    myStartBarrier = new OS_Barrier(n + 1);
    myFinishBarrier = new OS_Barrier(n + 1);
    myStartLock.lock();
    bool failed = false;
    for (int i = 0; i < n && !failed; ++i)
    {
        OS_Thread *thread = new OS_Thread(workerLoop, this);
        if (thread->isValid())
        {
            myThreads.push_back(thread);
            myResults.push_back(0);
        }
        else
        {
            delete thread;
            failed = true;
        }
    }
    if (failed)
    {
        // The workers made so far see the flag once past the start lock and
        // end without meeting anyone.
        myStopped = true;
        myStartLock.unlock();
        for (OS_Thread *thread : myThreads)
            thread->join();
        deleteWorkers();
        myStopped = false;
        myRunLock.unlock();
        return false;
    }
    myStartLock.unlock();
    // Every worker has started and found its place once this returns.
    myFinishBarrier->wait();
    myStarted = true;
    myRunLock.unlock();
    return true;
}

void UT_ThreadPool::workerLoop(void *data)
{
    UT_ThreadPool *pool = static_cast<UT_ThreadPool *>(data);
    pool->myStartLock.lock();
    pool->myStartLock.unlock();
    if (pool->myStopped)
        return;
    OS_Barrier *startBarrier = pool->myStartBarrier;
    OS_Barrier *finishBarrier = pool->myFinishBarrier;
    finishBarrier->wait();

    int index = 0;
    while (index < int(pool->myThreads.size()) && !pool->myThreads[index]->isCurrent())
        ++index;

    while (!pool->myStopped)
    {
        startBarrier->wait();
        if (UT_MultiThreaded *job = pool->myJob)
            pool->myResults[index] = job->doWork(index) ? 1 : 0;
        finishBarrier->wait();
    }
}

bool UT_ThreadPool::run(UT_MultiThreaded *job)
{
    if (!job)
        return false;
    myRunLock.lock();
    if (!myStartBarrier)
    {
        myRunLock.unlock();
        return job->doWork(0);
    }
    myJob = job;
    myStartBarrier->wait();
    myFinishBarrier->wait();
    bool ok = true;
    for (unsigned char result : myResults)
        ok = ok && result;
    myRunLock.unlock();
    return ok;
}

void UT_ThreadPool::stop()
{
    myRunLock.lock();
    myJob = nullptr;
    if (myStartBarrier && myFinishBarrier)
    {
        // The workers wake, find no job, and see the flag after the finish
        // barrier.
        myStartBarrier->wait();
        myStopped = true;
        myFinishBarrier->wait();
        for (OS_Thread *thread : myThreads)
            thread->join();
    }
    deleteWorkers();
    myStarted = false;
    myRunLock.unlock();
}

void UT_ThreadPool::deleteWorkers()
{
    delete myStartBarrier;
    delete myFinishBarrier;
    myStartBarrier = myFinishBarrier = nullptr;
    for (OS_Thread *thread : myThreads)
        delete thread;
    myThreads.clear();
    myResults.clear();
    myNumThreads = 0;
}

bool UT_ThreadPool::band(int threadIndex, long long count, long long &start, long long &n) const
{
    const long long threads = myNumThreads > 0 ? myNumThreads : 1;
    if (threadIndex < 0 || threadIndex >= threads || count <= threadIndex)
        return false;
    if (count < threads)
    {
        start = threadIndex;
        n = 1;
        return true;
    }
    const long long q = count / threads, r = count % threads;
    if (threadIndex < r)
    {
        start = threadIndex * (q + 1);
        n = q + 1;
    }
    else
    {
        start = r * (q + 1) + (threadIndex - r) * q;
        n = q;
    }
    return true;
}

void UT_ThreadPool::divideRange(int threadIndex, int &first, int &last) const
{
    long long start, n;
    if (band(threadIndex, (long long)last - first + 1, start, n))
    {
        first = int(first + start);
        last = int(first + n - 1);
    }
    else
    {
        first = 0;
        last = -1;
    }
}

void UT_ThreadPool::divideCount(int threadIndex, int total, int &start, int &count) const
{
    long long s, n;
    if (band(threadIndex, total, s, n))
    {
        start = int(s);
        count = int(n);
    }
    else
    {
        start = 0;
        count = 0;
    }
}
