/*
 * Checks the timers from request to delivery. addTimer returns an id, processEvents posts a
 * notification for each deadline that has passed, and the queue's dispatch brings it to the
 * receiver, whose hook notes the id in a list shared by the tests. Deadlines are measured against
 * the wall clock or against a test time set by hand, which lets most of this run without waiting.
 */
#include "MSG_TestSupport.h"
#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"

#include <chrono>
#include <climits>
#include <memory>

namespace {

class Timer : public MSG_Fixture
{
protected:
    void SetUp() override
    {
        MSG_Fixture::SetUp();
        ASSERT_TRUE(MSG_Timer::start());
        timer = MSG_Timer::get();
        receiver = std::make_unique<TEST_Receiver>();
        receiver->myHook = [this](MSG_Message *msg) -> MSG_Message * {
            ids.push_back(static_cast<MSG_TimerNotify *>(msg)->getId());
            return nullptr;
        };
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the receiver goes while the timer and the queue are still
        // there.
        receiver.reset();
        MSG_Timer::stop();
        MSG_Fixture::TearDown();
    }
    static OS_Time fromNow(int64_t usec)
    {
        OS_Time t;
        t.setToNow();
        t.add(0, usec);
        return t;
    }

    MSG_Timer *timer = nullptr;
    std::unique_ptr<TEST_Receiver> receiver;
    std::vector<int> ids;
};

TEST_F(Timer, EqualDeadlinesFireInInsertionOrder)
{
    OS_Time past = fromNow(-1000000);
    OS_Time earlier = past;
    // One microsecond before the others, so d fires first although it was added last, while a, b
    // and c share a deadline and keep their order.
    earlier.add(0, -1);
    int a = timer->addTimer(receiver->address(), past);
    int b = timer->addTimer(receiver->address(), past);
    int later = timer->addTimer(receiver->address(), fromNow(3600 * 1000000LL));
    int c = timer->addTimer(receiver->address(), past);
    int d = timer->addTimer(receiver->address(), earlier);

    EXPECT_TRUE(timer->getWaitable().getDeadline().isBefore(past));
    timer->processEvents();
    EXPECT_EQ(queue()->getNumPending(), 4);
    queue()->dispatch(0);
    EXPECT_EQ(ids, (std::vector<int>{d, a, b, c}));
    EXPECT_EQ(timer->getNumPending(), 1);
    timer->removeTimer(later);
    // removeTimer takes the id by reference and sets it to 0.
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(timer->getWaitable().getDeadline().isNever());
}

TEST_F(Timer, TestClockFiresDueTimers)
{
    OS_Time t0(1000, 0);
    timer->setTestTime(t0);
    ASSERT_TRUE(timer->hasTestTime());
    OS_Time t1(1001, 0), t2(1002, 0);
    int a = timer->addTimer(receiver->address(), t1);
    int b = timer->addTimer(receiver->address(), t2);
    // Nothing is due: nothing to wait for, and nothing fires.
    EXPECT_EQ(timer->getWaitable().getHandle(), OS_Waitable::NOTHING);
    timer->processEvents();
    EXPECT_EQ(queue()->getNumPending(), 0);

    // 1001.5 seconds lies between t1 and t2, so a is due and b is not.
    timer->setTestTime(OS_Time(1001, 500000));
    OS_Waitable due = timer->getWaitable();
    EXPECT_EQ(due.getHandle(), OS_Waitable::TIMER);
    EXPECT_TRUE(due.getDeadline().hasPassed());
    // The loop does not block on a due timer of the test clock.
    queue()->waitForEvents();
    queue()->processGenerators();
    queue()->dispatch(0);
    EXPECT_EQ(ids, (std::vector<int>{a}));

    timer->setTestTime(OS_Time(1002, 1));
    timer->processEvents();
    queue()->dispatch(0);
    EXPECT_EQ(ids, (std::vector<int>{a, b}));

    // Back on the wall clock, the deadlines are real times again.
    timer->clearTestTime();
    EXPECT_FALSE(timer->hasTestTime());
    // Second 1000 is long past on the wall clock, so this timer is due at once.
    int c = timer->addTimer(receiver->address(), t0);
    timer->processEvents();
    queue()->dispatch(0);
    EXPECT_EQ(ids.back(), c);
}

TEST_F(Timer, RemovingAndTheIdsHandedOut)
{
    int a = timer->addTimer(receiver->address(), fromNow(-10));
    int b = timer->addTimer(receiver->address(), fromNow(-10));
    EXPECT_NE(a, 0);
    EXPECT_EQ(b, MSG_Timer::nextIdAfter(a));

    timer->removeTimer(b);
    EXPECT_EQ(b, 0);
    timer->processEvents();
    // Posted but not yet delivered: removing it no longer stops it.
    int kept = a;
    timer->removeTimer(kept);
    EXPECT_EQ(kept, 0);
    queue()->dispatch(0);
    EXPECT_EQ(ids, std::vector<int>{a});

    int never = 123456789;
    timer->removeTimer(never);
    // An id that no timer has is zeroed all the same.
    EXPECT_EQ(never, 0);

    EXPECT_EQ(MSG_Timer::nextIdAfter(1), 2);
    // Ids wrap from the largest int to the smallest and climb back through the negatives. The step
    // from -1 goes to 1, since 0 stands for no timer.
    EXPECT_EQ(MSG_Timer::nextIdAfter(INT_MAX), INT_MIN);
    EXPECT_EQ(MSG_Timer::nextIdAfter(-2), -1);
    EXPECT_EQ(MSG_Timer::nextIdAfter(-1), 1);
}

TEST_F(Timer, TheLoopWakesForTheDeadline)
{
    receiver->myHook = [this](MSG_Message *msg) -> MSG_Message * {
        ids.push_back(static_cast<MSG_TimerNotify *>(msg)->getId());
        MSG_Queue::get()->quit(0);
        return nullptr;
    };
    auto start = std::chrono::steady_clock::now();
    int id = timer->addTimer(receiver->address(), fromNow(20000));
    EXPECT_EQ(queue()->run(), 0);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(ids, std::vector<int>{id});
    // The start was read before the deadline was computed, so any delay only lengthens the elapsed
    // time. With no upper bound, a slow machine does not fail the test.
    EXPECT_GE(elapsed, std::chrono::milliseconds(20));
}

} // namespace
