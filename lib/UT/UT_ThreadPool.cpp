#include "UT_ThreadPool.h"

#include "OS_AutoLock.h"
#include "OS_Thread.h"
#include "UT_Assert.h"

#include <climits>
#include <new>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

static_assert(sizeof(std::atomic<int>) == sizeof(int), "a futex word is a plain int");

// How many times a waiting thread looks at its word before it sleeps on
// it: a few microseconds, enough for a hand-off between two threads that
// are both running (the last share of a job ending while the caller is on
// its way to wait, a worker done with one band when the next is offered),
// and short enough that a thread that waits longer costs next to no
// processor time.
const int SPIN_LOOKS = 256;
// How long after a warm-up a worker that it woke wakes the others too.
const long long WARM_NANOSECONDS = 2000000;
// How many sleeping workers a worker wakes when it wakes to find more
// shares on offer than it takes. The caller wakes one only: a wake-up is a
// system call that would hold up its own share, and the workers spread
// the rest between them.
const int WAKE_FAN_OUT = 2;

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

// Wakes up to count threads sleeping on the word, if any announced itself.
// The word was changed (sequentially consistent) before this look at the
// count, and a sleeper counts itself in before its last look at the word:
// either the sleeper sees the change or this sees the sleeper.
void
wakeSleepers(std::atomic<int> &word, std::atomic<int> &sleepers, int count)
{
    if (count > 0 && sleepers.load(std::memory_order_seq_cst) > 0)
        syscall(SYS_futex, futexWord(word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}

// Waits until ready(word) holds and returns the word's value then. Looks
// at the word SPIN_LOOKS times, then sleeps on it until a change wakes it.
template <class Ready>
int
waitFor(std::atomic<int> &word, std::atomic<int> &sleepers, Ready ready)
{
    for (int spin = 0; spin < SPIN_LOOKS; ++spin)
    {
        const int value = word.load(std::memory_order_acquire);
        if (ready(value))
            return value;
        cpuRelax();
    }

    sleepers.fetch_add(1, std::memory_order_seq_cst);
    int value;
    // The futex call sleeps only while the word still holds the value seen.
    while (!ready(value = word.load(std::memory_order_seq_cst)))
        syscall(SYS_futex, futexWord(word), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
    sleepers.fetch_sub(1, std::memory_order_relaxed);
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

// The innermost Help open on the calling thread.
thread_local const UT_ThreadPool::Help *theHelp = nullptr;

} // namespace

// A nested job on offer to helpers: its shares are taken from offered down
// to 1 as the pool's are; busy counts those not finished yet, and the thread
// that offered the job sleeps on it.
struct UT_ThreadPool::HelpSlot
{
    alignas(64) std::atomic<int> offered{0};
    std::atomic<int> busy{0};
    std::atomic<int> busySleeping{0};
    std::atomic<bool> claimed{false};
    std::atomic<bool> ok{true};
    UT_MultiThreaded *job = nullptr;
    ShareRunner runner = nullptr;
    void *context = nullptr;
};

UT_ThreadPool::Help::Help(UT_ThreadPool &pool, ShareRunner runner, void *context)
    : myPool(pool), myRunner(runner), myContext(context), myOuter(theHelp)
{
    theHelp = this;
}

UT_ThreadPool::Help::~Help()
{
    theHelp = myOuter;
}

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
    myOffered.store(0, std::memory_order_relaxed);
    myBusy.store(0, std::memory_order_relaxed);
    myCallerDone.store(true, std::memory_order_relaxed);
    myStartWake = myWake.load(std::memory_order_relaxed);
    myThreads.reserve(size_t(n - 1));
    for (int i = 1; i < n; ++i)
    {
        myThreads.push_back(std::make_unique<OS_Thread>(workerLoop, this));
        if (!myThreads.back()->isValid())
        {
            myThreads.pop_back();
            endWorkers();
            return false;
        }
    }
    myHelpSlots.reset(new HelpSlot[size_t(n)]);
    myHelpSlotCount = n;
    myHelpOffered.store(0, std::memory_order_relaxed);
    myNumThreads = n;
    myStarted = true;
    return true;
}

void
UT_ThreadPool::workerLoop(void *data)
{
    UT_ThreadPool *pool = static_cast<UT_ThreadPool *>(data);
    ServingScope serving(pool);
    // The word as it was before any worker started, so that a worker that
    // starts late still sees the jobs run since.
    int seen = pool->myStartWake;
    for (;;)
    {
        auto woken = [seen, pool](int value) {
            return value != seen || pool->myStopping.load(std::memory_order_seq_cst) ||
                   pool->myHelpOffered.load(std::memory_order_acquire) > 0;
        };
        seen = waitFor(pool->myWake, pool->mySleepers, woken);
        if (pool->myStopping.load(std::memory_order_acquire))
            return;
        // More shares on offer than this worker takes: more sleeping
        // workers are worth waking.
        const int offered = pool->myOffered.load(std::memory_order_relaxed);
        if (offered > 1)
            pool->wakeWorkers(offered - 1 < WAKE_FAN_OUT ? offered - 1 : WAKE_FAN_OUT);
        // Woken by a warm-up: the caller woke this worker only, and the
        // rest are woken from here, all at once.
        else if (offered <= 0 &&
                 nanoseconds() < pool->myWarmUntil.load(std::memory_order_relaxed))
            pool->wakeWorkers(INT_MAX);
        // One share each while the caller is busy with its own; once it
        // is done, a worker that is done too helps with whatever is left.
        while (pool->runOfferedShares(1) && pool->myCallerDone.load(std::memory_order_acquire))
        {
        }
        // Done with the job's shares: nested jobs offered by the threads
        // still on theirs.
        pool->runHelpShares();
    }
}

namespace {

// A share whose memory ran out fails like any other failing share: the
// exception must not reach the worker's loop (it would end the program)
// nor the caller from a share that is not its own.
bool
doShare(UT_MultiThreaded *job, int share)
{
    try
    {
        return job->doWork(share);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

} // namespace

void
UT_ThreadPool::wakeWorkers(int count)
{
    wakeSleepers(myWake, mySleepers, count);
}

bool
UT_ThreadPool::runOfferedShares(int most)
{
    bool took = false;
    for (int taken = 0; taken < most; ++taken)
    {
        // The shares are taken from the highest down. A worker late from
        // an earlier job that takes a share here takes one of the job whose
        // offer it sees, and the acquire makes that job's fields visible.
        const int share = myOffered.fetch_sub(1, std::memory_order_acq_rel);
        if (share <= 0)
            return took;
        took = true;
        UT_ASSERT(myJob && share < myNumThreads);
        if (!doShare(myJob, share))
            myOk.store(false, std::memory_order_relaxed);
        // The last one out wakes the caller, if it went to sleep.
        if (myBusy.fetch_sub(1, std::memory_order_seq_cst) == 1)
            wakeSleepers(myBusy, myCallerSleeping, 1);
    }
    return took;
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
    {
        for (const Help *help = theHelp; help; help = help->myOuter)
            if (&help->myPool == this)
                return runHelped(job, numItems, *help);
        return runInline(job, numItems);
    }

    OS_AutoLock lock(myRunLock);
    const int active = activeShares(numItems);
    UT_ASSERT(active - 1 <= int(myThreads.size()));
    UT_ASSERT(myBusy.load(std::memory_order_relaxed) == 0);

    ServingScope serving(this);
    if (active == 1)
        return doShare(job, 0);

    myJob = job;
    myOk.store(true, std::memory_order_relaxed);
    myBusy.store(active - 1, std::memory_order_relaxed);
    myCallerDone.store(false, std::memory_order_relaxed);
    // Publishes the job with the offer.
    myOffered.store(active - 1, std::memory_order_release);
    myWake.fetch_add(1, std::memory_order_seq_cst);
    wakeWorkers(1);

    bool ok = doShare(job, 0);
    // Whatever no worker has taken by now runs here: a worker that is not
    // scheduled (a busy machine) or still waking holds nothing up. The
    // workers that are done and still watching are called back to help.
    myCallerDone.store(true, std::memory_order_release);
    if (myOffered.load(std::memory_order_relaxed) > 0)
        myWake.fetch_add(1, std::memory_order_seq_cst);
    runOfferedShares(INT_MAX);
    waitForLastShares();
    return myOk.load(std::memory_order_relaxed) && ok;
}

void
UT_ThreadPool::waitForLastShares()
{
    // The job runs until the last share is done. A nested job offered
    // meanwhile counts as busy too and changes the word as it is offered,
    // so that a caller asleep on it wakes to help.
    for (;;)
    {
        const int busy = waitFor(myBusy, myCallerSleeping, [this](int value) {
            return value == 0 || myHelpOffered.load(std::memory_order_acquire) > 0;
        });
        if (busy == 0)
            return;
        runHelpShares();
    }
}

namespace {

bool
runHelperShare(UT_ThreadPool::ShareRunner runner, void *context, UT_MultiThreaded *job,
               int share)
{
    try
    {
        return runner ? runner(context, job, share) : job->doWork(share);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

} // namespace

bool
UT_ThreadPool::runHelped(UT_MultiThreaded *job, int numItems, const Help &help)
{
    const int active = activeShares(numItems);
    if (active == 1)
        return doShare(job, 0);
    HelpSlot *slot = nullptr;
    for (int i = 0; i < myHelpSlotCount && !slot; ++i)
    {
        bool expected = false;
        if (myHelpSlots[size_t(i)].claimed.compare_exchange_strong(expected, true,
                                                                    std::memory_order_acquire))
            slot = &myHelpSlots[size_t(i)];
    }
    if (!slot)
        return runInline(job, numItems);

    slot->job = job;
    slot->runner = help.myRunner;
    slot->context = help.myContext;
    slot->ok.store(true, std::memory_order_relaxed);
    slot->busy.store(active - 1, std::memory_order_relaxed);
    // Publishes the job with the offer, then tells the idle workers (whose
    // word changes) and the caller waiting for its last shares (whose word
    // counts the offer as busy work).
    slot->offered.store(active - 1, std::memory_order_release);
    myHelpOffered.fetch_add(1, std::memory_order_seq_cst);
    myBusy.fetch_add(1, std::memory_order_seq_cst);
    wakeSleepers(myBusy, myCallerSleeping, 1);
    myWake.fetch_add(1, std::memory_order_seq_cst);
    wakeWorkers(active - 1);

    bool ok = doShare(job, 0);
    for (;;)
    {
        const int share = slot->offered.fetch_sub(1, std::memory_order_acq_rel);
        if (share <= 0)
            break;
        // Whoever takes share 1 takes the last one on offer.
        if (share == 1)
            myHelpOffered.fetch_sub(1, std::memory_order_seq_cst);
        ok = doShare(job, share) && ok;
        slot->busy.fetch_sub(1, std::memory_order_seq_cst);
    }
    waitFor(slot->busy, slot->busySleeping, [](int value) { return value == 0; });
    ok = slot->ok.load(std::memory_order_relaxed) && ok;
    slot->claimed.store(false, std::memory_order_release);
    if (myBusy.fetch_sub(1, std::memory_order_seq_cst) == 1)
        wakeSleepers(myBusy, myCallerSleeping, 1);
    return ok;
}

void
UT_ThreadPool::runHelpShares()
{
    while (myHelpOffered.load(std::memory_order_acquire) > 0)
    {
        bool found = false;
        for (int i = 0; i < myHelpSlotCount; ++i)
        {
            HelpSlot &slot = myHelpSlots[size_t(i)];
            if (slot.offered.load(std::memory_order_relaxed) <= 0)
                continue;
            const int share = slot.offered.fetch_sub(1, std::memory_order_acq_rel);
            if (share <= 0)
                continue;
            found = true;
            if (share == 1)
                myHelpOffered.fetch_sub(1, std::memory_order_seq_cst);
            if (!runHelperShare(slot.runner, slot.context, slot.job, share))
                slot.ok.store(false, std::memory_order_relaxed);
            // The last one out wakes the thread that offered the job.
            if (slot.busy.fetch_sub(1, std::memory_order_seq_cst) == 1)
                wakeSleepers(slot.busy, slot.busySleeping, 1);
        }
        if (!found)
            cpuRelax();
    }
}

int
UT_ThreadPool::activeShares(int numItems) const
{
    const int threads = myNumThreads > 1 ? myNumThreads : 1;
    return numItems >= threads ? threads : numItems > 1 ? numItems : 1;
}

bool
UT_ThreadPool::runInline(UT_MultiThreaded *job, int numItems)
{
    const int active = activeShares(numItems);
    bool ok = true;
    for (int i = 0; i < active; ++i)
        ok = doShare(job, i) && ok;
    return ok;
}

void
UT_ThreadPool::warmUp()
{
    // A share of the pool's own job has the workers awake already.
    if (isServing(this))
        return;
    myWarmUntil.store(nanoseconds() + WARM_NANOSECONDS, std::memory_order_relaxed);
    if (mySleepers.load(std::memory_order_seq_cst) == 0)
        return;
    // The changed word makes the woken worker look for shares; finding
    // none, it wakes the others, and each looks for a job a while before
    // it sleeps again.
    myWake.fetch_add(1, std::memory_order_seq_cst);
    wakeWorkers(1);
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
    myWake.fetch_add(1, std::memory_order_seq_cst);
    wakeWorkers(INT_MAX);
    for (const std::unique_ptr<OS_Thread> &thread : myThreads)
        thread->join();
    myThreads.clear();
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
