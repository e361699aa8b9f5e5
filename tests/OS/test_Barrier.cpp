#include "OS_Barrier.h"
#include "OS_Thread.h"

#include <gtest/gtest.h>
#include <atomic>
#include <unistd.h>

namespace {

struct Meeting
{
    OS_Barrier barrier{3};
    std::atomic<int> arrived{0};
    std::atomic<int> passed{0};
    static constexpr int CYCLES = 200;
    // After each cycle every party checks that all three arrived first.
    std::atomic<bool> early{false};
};

void party(void *data)
{
    Meeting *m = static_cast<Meeting *>(data);
    for (int cycle = 1; cycle <= Meeting::CYCLES; ++cycle)
    {
        ++m->arrived;
        m->barrier.wait();
        if (m->arrived.load() < 3 * cycle)
            m->early = true;
        ++m->passed;
        // A second meeting keeps the next cycle's arrivals apart from the
        // check above.
        m->barrier.wait();
    }
}

TEST(Barrier, ReleasesOnlyWhenLastArrivesAndIsReusable)
{
    Meeting m;
    OS_Thread a(party, &m), b(party, &m);

    // The first cycle by hand: two waiters stay blocked until the third.
    while (m.arrived.load() < 2)
        usleep(1000);
    usleep(20000);
    EXPECT_EQ(m.passed.load(), 0);
    ++m.arrived;
    m.barrier.wait();
    ++m.passed;
    m.barrier.wait();

    for (int cycle = 2; cycle <= Meeting::CYCLES; ++cycle)
    {
        ++m.arrived;
        m.barrier.wait();
        if (m.arrived.load() < 3 * cycle)
            m.early = true;
        ++m.passed;
        m.barrier.wait();
    }
    a.join();
    b.join();
    EXPECT_FALSE(m.early.load());
    EXPECT_EQ(m.passed.load(), 3 * Meeting::CYCLES);
}

} // namespace
