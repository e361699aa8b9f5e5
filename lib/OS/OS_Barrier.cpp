#include "OS_Barrier.h"

#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

namespace {

static_assert(sizeof(std::atomic<int>) == sizeof(int), "the futex word is a plain int");

// How long a waiter watches the generation before it sleeps.
const long long SPIN_NANOSECONDS = 30000;

inline void cpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

long long nanoseconds()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

int *futexWord(std::atomic<int> &word)
{
    return reinterpret_cast<int *>(&word);
}

} // namespace

OS_Barrier::OS_Barrier(int parties)
    : myParties(parties), myRemaining(parties)
{
}

OS_Barrier::~OS_Barrier() = default;

void OS_Barrier::wait()
{
    // The generation cannot move on before this thread has arrived.
    const int generation = myGeneration.load(std::memory_order_acquire);
    if (myRemaining.fetch_sub(1, std::memory_order_acq_rel) <= 1)
    {
        // The last party: reset the count for the next cycle before anyone
        // can see this one end, then release everybody.
        myRemaining.store(myParties, std::memory_order_relaxed);
        myGeneration.store(int(unsigned(generation) + 1u), std::memory_order_seq_cst);
        if (mySleepers.load(std::memory_order_seq_cst) > 0)
            syscall(SYS_futex, futexWord(myGeneration), FUTEX_WAKE_PRIVATE, INT_MAX,
                    nullptr, nullptr, 0);
        return;
    }

    long long deadline = 0;
    for (int spin = 0;; ++spin)
    {
        if (myGeneration.load(std::memory_order_acquire) != generation)
            return;
        cpuRelax();
        // Now and then let another thread of this processor run: when there
        // are more threads than processors, the one still to arrive may be
        // waiting for this one's processor.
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

    // Announced before the last look at the generation: either this thread
    // sees the new generation, or the last party sees a sleeper and wakes
    // it (the futex call itself sleeps only while the word is unchanged).
    mySleepers.fetch_add(1, std::memory_order_seq_cst);
    while (myGeneration.load(std::memory_order_seq_cst) == generation)
        syscall(SYS_futex, futexWord(myGeneration), FUTEX_WAIT_PRIVATE, generation,
                nullptr, nullptr, 0);
    mySleepers.fetch_sub(1, std::memory_order_relaxed);
}
