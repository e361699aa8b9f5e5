#include "UT_ThreadPool.h"

#include "OS_Thread.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <new>
#include <numeric>
#include <pthread.h>
#include <unistd.h>
#include <vector>

namespace {

// How long a test waits for the pool to get where it must: long enough
// that only a pool that never gets there (a hang) runs out of it, however
// busy the machine or slow the sanitizer.
const auto theDeadline = std::chrono::seconds(60);

// Polls until the condition holds; false when the deadline passed first.
template <class Condition>
bool
eventually(Condition condition)
{
    const auto until = std::chrono::steady_clock::now() + theDeadline;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        usleep(100);
    }
    return true;
}

// Waits for the number of sleeping workers to become n.
bool
sleepersBecome(const UT_ThreadPool &pool, int n)
{
    return eventually([&] { return pool.getNumSleeping() == n; });
}

TEST(ThreadPool, BandSplitTables)
{
    UT_ThreadPool pool;
    ASSERT_TRUE(pool.start(4));

    struct Range { int first, last; };
    struct RangeCase { Range in; Range want[4]; };
    const RangeCase ranges[] = {
        {{0, 9}, {{0, 2}, {3, 5}, {6, 7}, {8, 9}}},
        {{5, 6}, {{5, 5}, {6, 6}, {0, -1}, {0, -1}}},
        {{-3, 4}, {{-3, -2}, {-1, 0}, {1, 2}, {3, 4}}},
        {{7, 7}, {{7, 7}, {0, -1}, {0, -1}, {0, -1}}},
        {{3, 2}, {{0, -1}, {0, -1}, {0, -1}, {0, -1}}},
    };
    for (const RangeCase &c : ranges)
        for (int i = 0; i < 4; ++i)
        {
            int first = c.in.first, last = c.in.last;
            pool.divideRange(i, first, last);
            EXPECT_EQ(first, c.want[i].first) << c.in.first << ".." << c.in.last << " thread " << i;
            EXPECT_EQ(last, c.want[i].last) << c.in.first << ".." << c.in.last << " thread " << i;
        }

    struct Band { int start, count; };
    struct CountCase { int total; Band want[4]; };
    const CountCase counts[] = {
        {2, {{0, 1}, {1, 1}, {0, 0}, {0, 0}}},
        {10, {{0, 3}, {3, 3}, {6, 2}, {8, 2}}},
        {4, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    for (const CountCase &c : counts)
        for (int i = 0; i < 4; ++i)
        {
            int start = -7, count = -7;
            pool.divideCount(i, c.total, start, count);
            EXPECT_EQ(start, c.want[i].start) << c.total << " thread " << i;
            EXPECT_EQ(count, c.want[i].count) << c.total << " thread " << i;
        }

    // An index outside the pool gets nothing, never a band beyond the range.
    for (int i : {-1, 4, 100})
    {
        int first = 0, last = 99, start = -7, count = -7;
        pool.divideRange(i, first, last);
        pool.divideCount(i, 100, start, count);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, -1);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(count, 0);
    }
}

// Every split of a count covers it exactly once, in thread order, and the
// bands differ in length by at most one.
TEST(ThreadPool, BandsCoverEveryItemOnce)
{
    for (int threads : {1, 3, 7})
    {
        UT_ThreadPool pool;
        ASSERT_TRUE(pool.start(threads));
        for (int total : {0, 1, 2, 6, 7, 8, 100, 1001})
        {
            int next = 0, shortest = total, longest = 0;
            for (int i = 0; i < threads; ++i)
            {
                int start, count;
                pool.divideCount(i, total, start, count);
                if (count == 0)
                {
                    shortest = 0;
                    continue;
                }
                EXPECT_EQ(start, next) << total << "/" << threads << " thread " << i;
                next = start + count;
                shortest = std::min(shortest, count);
                longest = std::max(longest, count);
            }
            EXPECT_EQ(next, total) << total << "/" << threads;
            EXPECT_LE(longest - shortest, 1) << total << "/" << threads;
        }
    }
}

// Sums the squares of its data in bands and writes one byte per item;
// fails on purpose on one thread.
struct SumJob : UT_MultiThreaded
{
    UT_ThreadPool &pool;
    std::vector<uint32_t> data;
    std::vector<uint8_t> out;
    std::vector<uint64_t> partial;
    std::vector<std::atomic<int>> calls;
    int failOn = -1;

    SumJob(UT_ThreadPool &p, int n) : pool(p), data(n), out(n), partial(64), calls(64)
    {
        for (int i = 0; i < n; ++i)
            data[i] = uint32_t(i * 2654435761u);
    }
    bool doWork(int threadIndex) override
    {
        ++calls[threadIndex];
        int first = 0, last = int(data.size()) - 1;
        pool.divideRange(threadIndex, first, last);
        uint64_t sum = 0;
        for (int i = first; i <= last; ++i)
        {
            sum += uint64_t(data[i] % 1000) * (data[i] % 1000);
            out[i] = uint8_t(data[i] >> 24);
        }
        partial[threadIndex] = sum;
        return threadIndex != failOn;
    }
    uint64_t total() const { return std::accumulate(partial.begin(), partial.end(), uint64_t(0)); }
};

TEST(ThreadPool, SameResultOnAnyNumberOfWorkers)
{
    uint64_t expected = 0;
    std::vector<uint8_t> expectedBytes;
    {
        UT_ThreadPool single;
        ASSERT_TRUE(single.start(0));
        EXPECT_EQ(single.getNumThreads(), 1);
        SumJob job(single, 100003);
        EXPECT_TRUE(single.run(&job));
        EXPECT_EQ(job.calls[0].load(), 1);
        expected = job.total();
        expectedBytes = job.out;
    }
    for (int workers : {1, 3, 8})
    {
        UT_ThreadPool pool;
        ASSERT_TRUE(pool.start(workers));
        EXPECT_EQ(pool.getNumThreads(), workers);
        SumJob job(pool, 100003);
        for (int round = 1; round <= 3; ++round)
        {
            std::fill(job.partial.begin(), job.partial.end(), 0);
            std::fill(job.out.begin(), job.out.end(), 0);
            EXPECT_TRUE(pool.run(&job)) << workers;
            EXPECT_EQ(job.total(), expected) << workers;
            EXPECT_TRUE(job.out == expectedBytes) << workers;
            for (int i = 0; i < 64; ++i)
                EXPECT_EQ(job.calls[i].load(), i < workers ? round : 0) << workers << " thread " << i;
        }
        // One failing share makes the whole run fail, and only that run.
        job.failOn = workers - 1;
        EXPECT_FALSE(pool.run(&job));
        job.failOn = -1;
        EXPECT_TRUE(pool.run(&job));
        EXPECT_FALSE(pool.run(nullptr));
    }
}

struct ThreadRecorder : UT_MultiThreaded
{
    std::vector<char> onCaller = std::vector<char>(16);
    OS_Thread caller;
    bool doWork(int threadIndex) override
    {
        onCaller[threadIndex] = caller.isCurrent();
        return true;
    }
};

TEST(ThreadPool, StopThenStartAnotherCount)
{
    UT_ThreadPool pool;
    EXPECT_EQ(pool.getNumThreads(), 0);
    ASSERT_TRUE(pool.start(2));
    EXPECT_FALSE(pool.start(5));  // already started: nothing changes
    EXPECT_EQ(pool.getNumThreads(), 2);

    // The caller does share 0 itself.
    ThreadRecorder rec;
    EXPECT_TRUE(pool.run(&rec));
    EXPECT_TRUE(rec.onCaller[0]);

    pool.stop();
    EXPECT_EQ(pool.getNumThreads(), 0);
    ASSERT_TRUE(pool.start(5));
    SumJob job(pool, 1000);
    EXPECT_TRUE(pool.run(&job));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(job.calls[i].load(), 1);

    pool.stop();
    ASSERT_TRUE(pool.start(0));
    EXPECT_EQ(pool.getNumThreads(), 1);
    EXPECT_TRUE(pool.run(&rec));
    EXPECT_TRUE(rec.onCaller[0]);
    pool.stop();
    ASSERT_TRUE(pool.start(3));
    EXPECT_TRUE(pool.run(&job));
    // The destructor stops the workers of a running pool.
}

// Counts the calls of every share and where they ran.
struct CountingJob : UT_MultiThreaded
{
    std::vector<std::atomic<int>> calls = std::vector<std::atomic<int>>(64);
    std::vector<char> onCaller = std::vector<char>(64);
    OS_Thread caller;
    int failOn = -1;
    bool doWork(int threadIndex) override
    {
        ++calls[threadIndex];
        onCaller[threadIndex] = caller.isCurrent();
        return threadIndex != failOn;
    }
    int total() const
    {
        int n = 0;
        for (const auto &c : calls)
            n += c.load();
        return n;
    }
};

// A job of fewer items than threads calls only the shares that have an
// item: one line on 15 threads runs once, on the caller.
TEST(ThreadPool, FewItemsCallOnlyTheirShares)
{
    UT_ThreadPool pool;
    ASSERT_TRUE(pool.start(15));
    struct Case { int items; int shares; };
    for (const Case &c : {Case{1, 1}, Case{0, 1}, Case{-5, 1}, Case{3, 3}, Case{15, 15}, Case{1000, 15}})
    {
        CountingJob job;
        job.failOn = 5;     // fails only when share 5 runs
        EXPECT_EQ(pool.run(&job, c.items), c.shares <= 5) << c.items;
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(job.calls[i].load(), i < c.shares ? 1 : 0) << c.items << " share " << i;
        EXPECT_TRUE(job.onCaller[0]) << c.items;
    }
    // The same pool still runs full jobs afterwards.
    CountingJob all;
    EXPECT_TRUE(pool.run(&all));
    EXPECT_EQ(all.total(), 15);
}

// While the caller is busy with share 0, the workers run the other shares
// at the same time, each on a thread of its own.
struct MeetingJob : UT_MultiThreaded
{
    int others = 0;
    std::atomic<int> arrived{0};
    bool allMet = false;
    std::vector<char> onCaller = std::vector<char>(64);
    std::vector<pthread_t> threads = std::vector<pthread_t>(64);
    OS_Thread caller;
    bool doWork(int threadIndex) override
    {
        onCaller[threadIndex] = caller.isCurrent();
        OS_Thread::getCurrentId(threads[threadIndex]);
        if (threadIndex != 0)
        {
            ++arrived;
            return true;
        }
        // Bounded, so that a pool that never runs the workers fails
        // instead of hanging.
        allMet = eventually([this] { return arrived.load() == others; });
        return true;
    }
};

TEST(ThreadPool, WorkersRunTheirSharesWhileTheCallerRunsItsOwn)
{
    UT_ThreadPool pool;
    ASSERT_TRUE(pool.start(6));
    MeetingJob job;
    job.others = 5;
    EXPECT_TRUE(pool.run(&job));
    EXPECT_TRUE(job.allMet);
    EXPECT_TRUE(job.onCaller[0]);
    for (int i = 1; i < 6; ++i)
    {
        EXPECT_FALSE(job.onCaller[i]) << i;
        for (int j = 1; j < i; ++j)
            EXPECT_FALSE(pthread_equal(job.threads[i], job.threads[j])) << i << " " << j;
    }
}

// Once every worker has fallen asleep, a job still gets each share onto a
// thread of its own while the caller is busy with share 0: the caller
// wakes one worker and the woken ones wake the rest.
TEST(ThreadPool, SleepingWorkersAreWokenForAJobThatNeedsThem)
{
    UT_ThreadPool pool;
    ASSERT_TRUE(pool.start(8));
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE(sleepersBecome(pool, 7)) << round;
        MeetingJob job;
        job.others = 7;
        EXPECT_TRUE(pool.run(&job)) << round;
        EXPECT_TRUE(job.allMet) << round;
        for (int i = 1; i < 8; ++i)
            for (int j = 1; j < i; ++j)
                EXPECT_FALSE(pthread_equal(job.threads[i], job.threads[j])) << round << ": " << i << " " << j;
    }
}

// A worker done with its share sleeps even while the job goes on: the
// caller's share here holds the job until every worker is asleep (bounded,
// so that workers that watch for as long as the job runs fail it instead
// of hanging). Then the next job still runs every share once.
struct SleepersJob : CountingJob
{
    UT_ThreadPool *pool = nullptr;
    int workers = 0;
    bool allAsleep = false;
    bool doWork(int threadIndex) override
    {
        if (threadIndex == 0)
            allAsleep = eventually([this] { return pool->getNumSleeping() == workers; });
        return CountingJob::doWork(threadIndex);
    }
};

TEST(ThreadPool, WorkersDoneWithTheirSharesSleepWhileTheJobRuns)
{
    UT_ThreadPool pool;
    ASSERT_TRUE(pool.start(8));
    for (int round = 0; round < 3; ++round)
    {
        SleepersJob job;
        job.pool = &pool;
        job.workers = 7;
        EXPECT_TRUE(pool.run(&job)) << round;
        EXPECT_TRUE(job.allAsleep) << round;
        EXPECT_EQ(job.total(), 8) << round;
    }
}

// A job whose shares run another job on the same pool: the inner run
// happens inline on the thread of the share (worker or caller) instead of
// waiting for the busy pool, and still covers every band.
struct NestedJob : UT_MultiThreaded
{
    UT_ThreadPool &pool;
    std::vector<SumJob> inner;
    std::vector<char> ok = std::vector<char>(64);

    NestedJob(UT_ThreadPool &p) : pool(p)
    {
        inner.reserve(64);
        for (int i = 0; i < p.getNumThreads(); ++i)
            inner.emplace_back(p, 1001 + i);
    }
    bool doWork(int threadIndex) override
    {
        SumJob &job = inner[threadIndex];
        ok[threadIndex] = pool.run(&job) && pool.run(&job, 2);
        return ok[threadIndex];
    }
};

TEST(ThreadPool, NestedRunFromAShareRunsInline)
{
    for (int threads : {1, 4})
    {
        UT_ThreadPool pool;
        ASSERT_TRUE(pool.start(threads));
        NestedJob job(pool);
        for (int round = 0; round < 3; ++round)
            EXPECT_TRUE(pool.run(&job)) << threads;
        for (int i = 0; i < threads; ++i)
        {
            SumJob &inner = job.inner[i];
            SumJob check(pool, int(inner.data.size()));
            uint64_t expected = 0;
            for (uint32_t v : check.data)
                expected += uint64_t(v % 1000) * (v % 1000);
            EXPECT_EQ(inner.total(), expected) << threads << " share " << i;
            // Every band once per full run, the first two once more per
            // run of two items.
            for (int t = 0; t < threads; ++t)
                EXPECT_EQ(inner.calls[t].load(), 3 * (t < 2 ? 2 : 1)) << threads << " share " << i;
        }
    }
}

// Two threads running jobs on one pool are served one after the other: no
// share of one job runs while a share of the other does.
std::atomic<int> inside[2];

struct ExclusiveJob : UT_MultiThreaded
{
    int id = 0;
    std::atomic<bool> overlap{false};
    bool doWork(int) override
    {
        ++inside[id];
        for (int spin = 0; spin < 200; ++spin)
            if (inside[1 - id].load() != 0)
                overlap = true;
        --inside[id];
        return true;
    }
};

struct Caller
{
    UT_ThreadPool *pool;
    ExclusiveJob job;
    int failures = 0;
};

void callMany(void *data)
{
    Caller *c = static_cast<Caller *>(data);
    for (int i = 0; i < 300; ++i)
        if (!c->pool->run(&c->job))
            ++c->failures;
}

TEST(ThreadPool, ConcurrentCallersDoNotOverlap)
{
    UT_ThreadPool pool;
    ASSERT_TRUE(pool.start(3));
    Caller a, b;
    a.pool = b.pool = &pool;
    b.job.id = 1;
    OS_Thread ta(callMany, &a), tb(callMany, &b);
    ta.join();
    tb.join();
    EXPECT_FALSE(a.job.overlap.load());
    EXPECT_FALSE(b.job.overlap.load());
    EXPECT_EQ(a.failures + b.failures, 0);
}

} // namespace

namespace {

// A job whose caller, once done with share 0, is held up in the first
// share left over to it until every other share is done: the shares
// still on offer then have to run on the workers. Records the calls of
// every share and whether it ran on the caller.
struct HeldCallerJob : UT_MultiThreaded
{
    explicit HeldCallerJob(int n) : shares(n) {}
    const int shares;
    OS_Thread caller;
    // Shares other than 0 that are over.
    std::atomic<int> over{0};
    std::atomic<bool> held{false}, heldInVain{false};
    std::vector<std::atomic<int>> calls = std::vector<std::atomic<int>>(64);
    std::vector<char> onCaller = std::vector<char>(64);
    bool doWork(int threadIndex) override
    {
        ++calls[threadIndex];
        onCaller[threadIndex] = caller.isCurrent();
        if (threadIndex == 0)
            return true;
        if (onCaller[threadIndex])
        {
            held = true;
            if (!eventually([this] { return over.load() == shares - 2; }))
                heldInVain = true;
            held = false;
        }
        ++over;
        return true;
    }
};

// Warms the pool up while the caller of the job is held, as the thread
// planning the next render does: the workers done with their shares watch
// for a while only and then sleep, and a warm-up wakes them to look again.
struct Warmer
{
    UT_ThreadPool *pool = nullptr;
    HeldCallerJob *job = nullptr;
    std::atomic<bool> stop{false};
    static void loop(void *data)
    {
        Warmer *w = static_cast<Warmer *>(data);
        while (!w->stop.load())
        {
            if (w->job->held.load())
                w->pool->warmUp();
            usleep(200);
        }
    }
};

} // namespace

// Once the caller is done with its own share it runs the shares still on
// offer, and so does every worker done with its share: a caller held up in
// one of them (as by a long band) holds up none of the others, which the
// workers run, and every share still runs once. Many rounds, so that the
// caller is held with shares left on offer in some of them and finds none
// left in others.
TEST(ThreadPool, WorkersDoneAfterTheCallerHelpWithWhatIsLeft)
{
    UT_ThreadPool pool;
    ASSERT_TRUE(pool.start(8));
    for (int round = 0; round < 200; ++round)
    {
        HeldCallerJob job(8);
        Warmer warmer;
        warmer.pool = &pool;
        warmer.job = &job;
        OS_Thread thread(Warmer::loop, &warmer);
        EXPECT_TRUE(pool.run(&job));
        warmer.stop = true;
        thread.join();
        EXPECT_FALSE(job.heldInVain) << round;
        int onCaller = 0;
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ(job.calls[i].load(), 1) << round << " share " << i;
            onCaller += job.onCaller[i];
        }
        // Share 0 and at most the one share it was held up in.
        EXPECT_TRUE(job.onCaller[0]) << round;
        EXPECT_LE(onCaller, 2) << round;
    }
}

// A share whose memory runs out fails the run like a share that returns
// false, on a worker, on the caller and inline; the other shares still run
// and the pool serves the next job.
struct ThrowingJob : UT_MultiThreaded
{
    explicit ThrowingJob(int thrower) : myThrower(thrower) {}
    bool doWork(int threadIndex) override
    {
        ++myCalls;
        if (threadIndex == myThrower)
            throw std::bad_alloc();
        return true;
    }
    int myThrower;
    std::atomic<int> myCalls{0};
};

TEST(ThreadPool, ShareOutOfMemoryFailsTheRun)
{
    UT_ThreadPool pool;
    ASSERT_TRUE(pool.start(4));
    for (int thrower : {0, 3})
    {
        SCOPED_TRACE(thrower);
        ThrowingJob job(thrower);
        EXPECT_FALSE(pool.run(&job));
        EXPECT_EQ(job.myCalls.load(), 4);
    }
    ThrowingJob single(0);
    EXPECT_FALSE(pool.run(&single, 1));
    SumJob after(pool, 100);
    EXPECT_TRUE(pool.run(&after));
}

namespace {

// Whether warming up wakes the sleeping workers. A woken worker looks for
// the job announced for a few microseconds only and then sleeps again, so
// the caller keeps warming up, as a caller about to run a job does, until
// it sees fewer workers asleep than there are (or the deadline passed).
bool
warmUpWakesWorkers(UT_ThreadPool &pool)
{
    const int workers = pool.getNumThreads() - 1;
    const auto until = std::chrono::steady_clock::now() + theDeadline;
    while (std::chrono::steady_clock::now() < until)
    {
        pool.warmUp();
        const auto look = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
        while (std::chrono::steady_clock::now() < look)
            if (pool.getNumSleeping() < workers)
                return true;
    }
    return false;
}

} // namespace

// Idle workers fall asleep and stay so until a job or a warm-up: a warm-up
// wakes them (the caller waking one, that one the rest) ahead of the job
// the caller is about to run, and they fall asleep again when none comes.
// A job after the warm-up still runs every share once.
TEST(ThreadPool, WarmUpWakesTheSleepingWorkers)
{
    UT_ThreadPool pool;
    ASSERT_TRUE(pool.start(8));
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE(sleepersBecome(pool, 7)) << round;
        usleep(5000);
        EXPECT_EQ(pool.getNumSleeping(), 7) << round;
        EXPECT_TRUE(warmUpWakesWorkers(pool)) << round;
        if (round == 2)
        {
            CountingJob job;
            EXPECT_TRUE(pool.run(&job));
            EXPECT_EQ(job.total(), 8);
        }
    }
    EXPECT_TRUE(sleepersBecome(pool, 7));
}

// A warm-up is harmless at any time: on a pool not started or stopped,
// from inside one of the pool's own jobs, and from another thread while
// jobs run; every job still runs each share once.
namespace {

struct WarmingJob : CountingJob
{
    UT_ThreadPool *pool = nullptr;
    bool doWork(int threadIndex) override
    {
        pool->warmUp();
        return CountingJob::doWork(threadIndex);
    }
};

void
warmMany(void *data)
{
    UT_ThreadPool *pool = static_cast<UT_ThreadPool *>(data);
    for (int i = 0; i < 2000; ++i)
        pool->warmUp();
}

} // namespace

TEST(ThreadPool, WarmUpAtAnyTime)
{
    UT_ThreadPool pool;
    pool.warmUp();
    ASSERT_TRUE(pool.start(4));
    OS_Thread warmer(warmMany, &pool);
    for (int round = 0; round < 200; ++round)
    {
        WarmingJob job;
        job.pool = &pool;
        ASSERT_TRUE(pool.run(&job));
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(job.calls[i].load(), i < 4 ? 1 : 0) << round << " share " << i;
    }
    warmer.join();
    pool.stop();
    pool.warmUp();
    ASSERT_TRUE(pool.start(2));
    pool.warmUp();
    CountingJob after;
    EXPECT_TRUE(pool.run(&after));
    EXPECT_EQ(after.total(), 2);
}

namespace {

// Shares that take a while, recording the thread each ran on.
// With awaitHelper, share 0 waits until another thread has begun one of
// the other shares, so that a helper is seen however loaded the machine
// is: the threads with nothing else to do are woken to help.
struct SlowSumJob : SumJob
{
    std::vector<pthread_t> ranOn = std::vector<pthread_t>(64);
    bool awaitHelper = false;
    std::atomic<bool> helperBegun{false};
    const pthread_t *owner = nullptr; // the thread that runs the job
    SlowSumJob(UT_ThreadPool &p, int n) : SumJob(p, n) {}
    bool doWork(int threadIndex) override
    {
        ranOn[threadIndex] = pthread_self();
        if (threadIndex == 0 && awaitHelper)
            eventually([this] { return helperBegun.load(); });
        else if (awaitHelper && !pthread_equal(pthread_self(), *owner))
            helperBegun = true;
        usleep(2000);
        return SumJob::doWork(threadIndex);
    }
};

// The shares a Help's runner ran.
struct HelpRecord
{
    std::atomic<int> ran{0};
};

bool
recordedShare(void *context, UT_MultiThreaded *job, int share)
{
    ++static_cast<HelpRecord *>(context)->ran;
    return job->doWork(share);
}

// Share `helped` of the job opens a Help and runs nested jobs; every other
// share returns at once, leaving its thread free to help.
struct HelpingJob : UT_MultiThreaded
{
    UT_ThreadPool &pool;
    int helped;
    HelpRecord record;
    std::vector<std::unique_ptr<SlowSumJob>> inner;
    std::vector<char> innerOk;
    pthread_t publisher{};

    HelpingJob(UT_ThreadPool &p, int share, int jobs) : pool(p), helped(share), innerOk(size_t(jobs))
    {
        for (int i = 0; i < jobs; ++i)
            inner.push_back(std::make_unique<SlowSumJob>(p, 997 + i));
        inner[0]->awaitHelper = true;
        inner[0]->owner = &publisher;
    }
    bool doWork(int threadIndex) override
    {
        if (threadIndex != helped)
            return true;
        publisher = pthread_self();
        UT_ThreadPool::Help help(pool, &recordedShare, &record);
        bool ok = true;
        for (size_t i = 0; i < inner.size(); ++i)
        {
            innerOk[i] = pool.run(inner[i].get());
            ok = innerOk[i] && ok;
        }
        return ok;
    }
};

} // namespace

// With a Help open, the nested jobs of a share are helped by the threads
// that have nothing else to do (workers and the caller alike): every share
// still runs once and the sums come out as inline, the helpers run theirs
// through the Help's runner, and a failing share fails its nested job.
TEST(ThreadPool, HelpedNestedJobsRunOnIdleThreads)
{
    UT_ThreadPool pool;
    ASSERT_TRUE(pool.start(4));
    for (int helped : {0, 2})
    {
        HelpingJob job(pool, helped, 6);
        ASSERT_TRUE(pool.run(&job)) << helped;
        int others = 0;
        for (size_t i = 0; i < job.inner.size(); ++i)
        {
            const SlowSumJob &inner = *job.inner[i];
            SumJob check(pool, int(inner.data.size()));
            uint64_t expected = 0;
            for (uint32_t v : check.data)
                expected += uint64_t(v % 1000) * (v % 1000);
            EXPECT_EQ(inner.total(), expected) << helped << " job " << i;
            for (int t = 0; t < 4; ++t)
            {
                EXPECT_EQ(inner.calls[t].load(), 1) << helped << " job " << i << " share " << t;
                others += !pthread_equal(inner.ranOn[t], job.publisher);
            }
            // Share 0 stays with the thread that ran the job.
            EXPECT_TRUE(pthread_equal(inner.ranOn[0], job.publisher)) << helped << " job " << i;
        }
        EXPECT_GT(others, 0) << helped;
        EXPECT_EQ(job.record.ran.load(), others) << helped;
    }

    // A nested share that fails, on a helper or on the thread itself,
    // fails its job and the share that ran it, and no other.
    HelpingJob failing(pool, 1, 3);
    failing.inner[1]->failOn = 3;
    EXPECT_FALSE(pool.run(&failing));
    EXPECT_EQ(std::vector<char>(failing.innerOk), std::vector<char>({1, 0, 1}));
}
