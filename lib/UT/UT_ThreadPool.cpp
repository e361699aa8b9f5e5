#include "UT_ThreadPool.h"

#include "OS_AutoLock.h"
#include "OS_Thread.h"
#include "UT_Assert.h"

#include <climits>
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

// One worker thread and what it shares with the caller, on a cache line of
// its own: the caller releases the worker by moving its wake-up word on.
struct UT_ThreadPool::Worker
{
    // Moved on once per job the worker is to run (and once to end it).
    alignas(64) std::atomic<int> myWake{0};
    // Set while the worker sleeps (or is about to sleep) on myWake.
    std::atomic<int> mySleeping{0};
    // 0 while the worker's share of the current job waits for a thread;
    // whoever swaps in the 1 runs it (the worker, or the caller when the
    // worker has not got to it by the time the caller's own share is done).
    std::atomic<int> myTaken{1};
    // The result of the share's doWork; read by the caller once the share
    // has counted itself out of the job.
    bool myResult = false;
    int myIndex = 0;
    UT_ThreadPool *myPool = nullptr;
    std::unique_ptr<OS_Thread> myThread;
};

namespace {

static_assert(sizeof(std::atomic<int>) == sizeof(int), "a futex word is a plain int");

// How long a waiting thread watches its word before it sleeps.
const long long SPIN_NANOSECONDS = 30000;

inline void
cpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

long long
nanoseconds()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

int *
futexWord(std::atomic<int> &word)
{
    return reinterpret_cast<int *>(&word);
}

// Wakes the thread sleeping on the word, if one announced itself. The word
// was changed (sequentially consistent) before this look at the flag, and
// a sleeper sets its flag before its last look at the word: either the
// sleeper sees the change or this sees the sleeper.
void
wakeSleeper(std::atomic<int> &word, std::atomic<int> &sleeping)
{
    if (sleeping.load(std::memory_order_seq_cst))
        syscall(SYS_futex, futexWord(word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

// Waits until ready(word) holds and returns the word's value then. Watches
// the word for a while, now and then giving the processor away (when the
// machine has more runnable threads than processors, the thread that will
// change the word may be waiting for this one's), then sleeps on it.
template <class Ready>
int
waitFor(std::atomic<int> &word, std::atomic<int> &sleeping, Ready ready)
{
    long long deadline = 0;
    for (int spin = 0;; ++spin)
    {
        int value = word.load(std::memory_order_acquire);
        if (ready(value))
            return value;
        cpuRelax();
        if ((spin & 15) == 15)
        {
            long long now = nanoseconds();
            if (deadline == 0)
                deadline = now + SPIN_NANOSECONDS;
            else if (now >= deadline)
                break;
            sched_yield();
        }
    }

    sleeping.store(1, std::memory_order_seq_cst);
    int value;
    // The futex call sleeps only while the word still holds the value seen.
    while (!ready(value = word.load(std::memory_order_seq_cst)))
        syscall(SYS_futex, futexWord(word), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
    sleeping.store(0, std::memory_order_relaxed);
    return value;
}

// The pools whose jobs the calling thread is running a share of, innermost
// first: a worker belongs to its pool for life, a caller while it runs its
// own share. A run() on one of them from this thread runs inline.
struct ServingFrame
{
    const UT_ThreadPool *pool;
    const ServingFrame *outer;
};

thread_local const ServingFrame *theServing = nullptr;

class ServingScope
{
public:
    explicit ServingScope(const UT_ThreadPool *pool) : myFrame{pool, theServing}
    {
        theServing = &myFrame;
    }
    ~ServingScope() { theServing = myFrame.outer; }

    ServingScope(const ServingScope &) = delete;
    ServingScope &operator=(const ServingScope &) = delete;

private:
    ServingFrame myFrame;
};

bool
isServing(const UT_ThreadPool *pool)
{
    for (const ServingFrame *f = theServing; f; f = f->outer)
        if (f->pool == pool)
            return true;
    return false;
}

} // namespace

UT_ThreadPool::UT_ThreadPool() = default;

UT_ThreadPool::~UT_ThreadPool()
{
    stop();
}

bool
UT_ThreadPool::start(int n)
{
    // Inside one of its own jobs the pool is started already; taking the
    // run lock here would never return.
    if (isServing(this))
        return false;
    OS_AutoLock lock(myRunLock);
    if (myStarted)
        return false;
    if (n < 1)
        n = 1;

    myStopping.store(false, std::memory_order_relaxed);
    myWorkers.reserve(size_t(n - 1));
    for (int i = 1; i < n; ++i)
    {
        myWorkers.push_back(std::make_unique<Worker>());
        Worker &worker = *myWorkers.back();
        worker.myPool = this;
        worker.myIndex = i;
        worker.myThread = std::make_unique<OS_Thread>(workerLoop, &worker);
        if (!worker.myThread->isValid())
        {
            myWorkers.pop_back();
            endWorkers();
            return false;
        }
    }
    myNumThreads = n;
    myStarted = true;
    return true;
}

void
UT_ThreadPool::workerLoop(void *data)
{
    Worker *worker = static_cast<Worker *>(data);
    UT_ThreadPool *pool = worker->myPool;
    ServingScope serving(pool);
    int seen = 0;
    for (;;)
    {
        seen = waitFor(worker->myWake, worker->mySleeping,
                       [seen](int value) { return value != seen; });
        if (pool->myStopping.load(std::memory_order_acquire))
            return;
        // The caller may have run the share already (and may even have
        // started the next job, whose share this then is).
        if (worker->myTaken.exchange(1, std::memory_order_acq_rel) == 0)
            pool->runShare(*worker);
    }
}

void
UT_ThreadPool::runShare(Worker &worker)
{
    UT_ASSERT(myJob && worker.myIndex < myNumThreads);
    worker.myResult = myJob->doWork(worker.myIndex);
    // The last one out wakes the caller, if it went to sleep.
    if (myBusy.fetch_sub(1, std::memory_order_seq_cst) == 1)
        wakeSleeper(myBusy, myCallerSleeping);
}

bool
UT_ThreadPool::run(UT_MultiThreaded *job)
{
    return run(job, INT_MAX);
}

bool
UT_ThreadPool::run(UT_MultiThreaded *job, int numItems)
{
    if (!job)
        return false;
    // Called from inside a share of this pool's own job: the pool is busy
    // with that job, and waiting for it would never end.
    if (isServing(this))
        return runInline(job, numItems);

    OS_AutoLock lock(myRunLock);
    const int threads = myNumThreads > 1 ? myNumThreads : 1;
    const int active = numItems >= threads ? threads : numItems > 1 ? numItems : 1;
    UT_ASSERT(active - 1 <= int(myWorkers.size()));
    UT_ASSERT(myBusy.load(std::memory_order_relaxed) == 0);

    myJob = job;
    // Published with the job by the release of each share's taken flag.
    myBusy.store(active - 1, std::memory_order_relaxed);
    for (int i = 1; i < active; ++i)
    {
        Worker &worker = *myWorkers[size_t(i - 1)];
        // Publishes the job to whoever takes the share (the release of the
        // wake-up word may be seen later than this by a worker still
        // waking from an earlier job).
        worker.myTaken.store(0, std::memory_order_release);
        worker.myWake.fetch_add(1, std::memory_order_seq_cst);
        wakeSleeper(worker.myWake, worker.mySleeping);
    }

    bool ok;
    {
        ServingScope serving(this);
        ok = job->doWork(0);
        // A worker that has not begun its share by now (not yet scheduled,
        // on a busy machine) would keep the whole job waiting: its share
        // runs here instead, still exactly once.
        for (int i = active - 1; i >= 1; --i)
        {
            Worker &worker = *myWorkers[size_t(i - 1)];
            if (worker.myTaken.load(std::memory_order_relaxed) == 0 &&
                worker.myTaken.exchange(1, std::memory_order_acq_rel) == 0)
                runShare(worker);
        }
    }
    waitFor(myBusy, myCallerSleeping, [](int value) { return value == 0; });
    for (int i = 1; i < active; ++i)
        ok = myWorkers[size_t(i - 1)]->myResult && ok;
    return ok;
}

bool
UT_ThreadPool::runInline(UT_MultiThreaded *job, int numItems)
{
    const int threads = myNumThreads > 1 ? myNumThreads : 1;
    const int active = numItems >= threads ? threads : numItems > 1 ? numItems : 1;
    bool ok = true;
    for (int i = 0; i < active; ++i)
        ok = job->doWork(i) && ok;
    return ok;
}

void
UT_ThreadPool::stop()
{
    // From inside its own job the pool would wait for itself forever.
    UT_ASSERT_MSG(!isServing(this), "A thread pool cannot be stopped from one of its own jobs");
    if (isServing(this))
        return;
    OS_AutoLock lock(myRunLock);
    endWorkers();
    myJob = nullptr;
    myNumThreads = 0;
    myStarted = false;
}

void
UT_ThreadPool::endWorkers()
{
    myStopping.store(true, std::memory_order_seq_cst);
    for (const std::unique_ptr<Worker> &worker : myWorkers)
    {
        worker->myWake.fetch_add(1, std::memory_order_seq_cst);
        wakeSleeper(worker->myWake, worker->mySleeping);
    }
    for (const std::unique_ptr<Worker> &worker : myWorkers)
        worker->myThread->join();
    myWorkers.clear();
}

bool
UT_ThreadPool::band(int threadIndex, long long count, long long &start, long long &n) const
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

void
UT_ThreadPool::divideRange(int threadIndex, int &first, int &last) const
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

void
UT_ThreadPool::divideCount(int threadIndex, int total, int &start, int &count) const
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
