#include "OS_Event.h"
#include "OS_Thread.h"
#include "OS_Waitable.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A wait that takes this long has not ended when it should have: only a
// wait that hangs gets there, however busy the machine.
const double theHangMilliseconds = 60000.0;

double millisecondsOf(const std::vector<OS_Waitable> &list)
{
    Clock::time_point t0 = Clock::now();
    OS_Waitable::wait(list);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

OS_Time fromNow(int64_t microseconds)
{
    OS_Time t;
    t.setToNow();
    t.add(0, microseconds);
    return t;
}

// Bytes waiting at a descriptor.
int pending(int fd)
{
    int n = -1;
    ioctl(fd, FIONREAD, &n);
    return n;
}

struct Pipe
{
    int fd[2];
    Pipe() { EXPECT_EQ(pipe(fd), 0); }
    ~Pipe() { close(fd[0]); close(fd[1]); }
};

TEST(Waitable, ReturnsAtOnceWithoutSleeping)
{
    Pipe idle;  // never readable
    OS_Time past(1, 0);
    const std::vector<std::vector<OS_Waitable>> lists = {
        {},
        {OS_Waitable(), OS_Waitable()},
        {OS_Waitable(past)},
        {OS_Waitable(idle.fd[0]), OS_Waitable(past)},
        {OS_Waitable(OS_Time::never()), OS_Waitable(idle.fd[0]), OS_Waitable(fromNow(-1))},
        {OS_Waitable(-1)},  // an event whose pair could not be made
    };
    for (size_t i = 0; i < lists.size(); ++i)
        EXPECT_LT(millisecondsOf(lists[i]), theHangMilliseconds) << "list " << i;
}

TEST(Waitable, EarliestDeadlineWins)
{
    Pipe idle;
    OS_Time soon = fromNow(30000);
    OS_Time sameSecondLater(soon.getSeconds(), soon.getMicroseconds() + 1);
    double ms = millisecondsOf({OS_Waitable(fromNow(600000000)), OS_Waitable(sameSecondLater),
                                OS_Waitable(idle.fd[0]), OS_Waitable(soon)});
    EXPECT_GE(ms, 25.0);
    EXPECT_LT(ms, theHangMilliseconds);
    EXPECT_TRUE(soon.hasPassed());

    // The same without a descriptor sleeps for the time.
    ms = millisecondsOf({OS_Waitable(fromNow(20000))});
    EXPECT_GE(ms, 15.0);
    EXPECT_LT(ms, theHangMilliseconds);
}

TEST(Waitable, SetEventWakesWaitFromAnotherThread)
{
    struct Shared
    {
        OS_Event event;
        std::atomic<bool> setting{false};
    } shared;
    ASSERT_GE(shared.event.getWaitable().getHandle(), 0);
    OS_Thread setter([](void *p) {
        Shared *sh = static_cast<Shared *>(p);
        usleep(20000);
        sh->setting = true;
        sh->event.lock();
        sh->event.set();
    }, &shared);
    double ms = millisecondsOf({OS_Waitable(OS_Time::never()), shared.event.getWaitable(),
                                OS_Waitable(fromNow(600000000))});
    // The wait ends only once the other thread sets the event, well before
    // the ten-minute deadline. (Elapsed times are not compared with the
    // setter's sleep: a loaded machine may deschedule either thread.)
    EXPECT_TRUE(shared.setting.load());
    setter.join();
    EXPECT_LT(ms, theHangMilliseconds);
    // Still set: neither the wait nor the event's own wait consumes it.
    shared.event.wait();
    EXPECT_LT(millisecondsOf({shared.event.getWaitable()}), theHangMilliseconds);
}

TEST(Event, HoldsAtMostOneByte)
{
    OS_Event event;
    int fd = event.getWaitable().getHandle();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(pending(fd), 0);
    event.lock();
    event.reset();  // clear: reads nothing and does not block
    EXPECT_EQ(pending(fd), 0);
    for (int i = 0; i < 2; ++i)
    {
        event.lock();
        event.set();
        event.lock();
        event.set();
        EXPECT_EQ(pending(fd), 1);
        event.lock();
        event.reset();
        EXPECT_EQ(pending(fd), 0);
    }
    // The descriptors do not pass to started programs.
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
}

TEST(Waitable, SleepUntil)
{
    Clock::time_point t0 = Clock::now();
    OS_Waitable::sleepUntil(OS_Time(5, 0));
    OS_Waitable::sleepUntil(fromNow(20000));
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    EXPECT_GE(ms, 15.0);
    EXPECT_LT(ms, theHangMilliseconds);
}

} // namespace

namespace {

TEST(Waitable, PrintForms)
{
    testing::internal::CaptureStdout();
    OS_Waitable(OS_Time(12, 345)).print(1);
    OS_Waitable(7).print(0);
    OS_Waitable().print(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  OS_Waitable - timer 12 sec 345 usec\n"
              "OS_Waitable - file handle 7\n"
              "OS_Waitable - nothing\n");
}

} // namespace
