// Independent serial tasks run at once on the worker pool: each task's
// outcome, the calling thread for task 0, and the errors of every task
// reaching the caller only when handed on, in the order handed on.

#include "FM_Tasks.h"
#include "IM_Op.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <string>
#include <thread>

namespace
{
class FMTasks : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        UT_ErrorMgr::start();
        IM_Op::stop();
        ASSERT_TRUE(IM_Op::start(GetParam()));
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
    }
    void TearDown() override
    {
        UT_ErrorMgr::get()->popErrorList();
        IM_Op::stop();
    }
    std::string messages() const
    {
        UT_CharString out;
        myErrors.getMessages(out);
        return out.buffer() ? out.buffer() : "";
    }
    UT_ErrorList myErrors;
};
} // namespace

TEST_P(FMTasks, ErrorsReachTheCallerInTheOrderHandedOn)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id first;
    FM_Tasks tasks;
    const int a = tasks.add([&] {
        first = std::this_thread::get_id();
        IM_Op::error(IM_Op::ERR_TEXT, "first");
        return true;
    });
    const int b = tasks.add([] {
        IM_Op::error(IM_Op::ERR_TEXT, "second");
        return false;
    });
    const int c = tasks.add([]() -> bool { throw std::bad_alloc(); });
    const int d = tasks.add([] { return true; });
    EXPECT_FALSE(tasks.run());
    EXPECT_EQ(first, caller);
    EXPECT_TRUE(tasks.succeeded(a));
    EXPECT_FALSE(tasks.succeeded(b));
    EXPECT_FALSE(tasks.succeeded(c));
    EXPECT_TRUE(tasks.succeeded(d));
    // Nothing reaches the caller until handed on.
    EXPECT_EQ(myErrors.getNumErrors(), 0);
    tasks.forward(b);
    tasks.forward(d);
    tasks.forward(a);
    EXPECT_EQ(messages(), "second\nfirst");
    tasks.forward(c);
    EXPECT_EQ(myErrors.getNumErrors(), 3);
}

// With more than one thread the tasks overlap: each waits until all have
// started, which one after the other they never would. On one thread they
// run one after the other, in the order added, on the caller.
TEST_P(FMTasks, TasksRunAtOnceOnSeveralThreads)
{
    if (GetParam() == 1)
    {
        std::string order;
        const std::thread::id caller = std::this_thread::get_id();
        FM_Tasks tasks;
        for (char name : {'a', 'b', 'c'})
            tasks.add([&order, name, caller] {
                order += name;
                return std::this_thread::get_id() == caller;
            });
        EXPECT_TRUE(tasks.run());
        EXPECT_EQ(order, "abc");
        return;
    }
    std::atomic<int> started{0};
    FM_Tasks tasks;
    for (int i = 0; i < 3; ++i)
        tasks.add([&] {
            ++started;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (started.load() < 3 && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            return started.load() == 3;
        });
    EXPECT_TRUE(tasks.run());
}

INSTANTIATE_TEST_SUITE_P(Threads, FMTasks, ::testing::Values(1, 4));
