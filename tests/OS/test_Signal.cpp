#include "OS_Signal.h"
#include "OSTestUtil.h"

#include <gtest/gtest.h>
#include <csignal>
#include <poll.h>
#include <string>

namespace {

std::string theCalls;

void cbA(int kind) { theCalls += "A" + std::to_string(kind); }
void cbB(int kind) { theCalls += "B" + std::to_string(kind); }
void cbOnce(int kind) { theCalls += "O" + std::to_string(kind); }
// Removes itself and the entry below it while the list is walked.
void cbRemover(int kind)
{
    theCalls += "R" + std::to_string(kind);
    OS_Signal::removeHandler(kind, cbRemover);
    OS_Signal::removeHandler(kind, cbB);
}

bool isCaught(int sig)
{
    struct sigaction sa;
    sigaction(sig, nullptr, &sa);
    return sa.sa_handler != SIG_DFL && sa.sa_handler != SIG_IGN;
}

bool wakeReadable()
{
    pollfd p = {OS_Signal::getWakeDescriptor(), POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

class SignalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        theCalls.clear();
        ASSERT_TRUE(OS_Signal::start());
    }
    void TearDown() override { OS_Signal::stop(); }
};

TEST_F(SignalTest, ListsPerKind)
{
    OS_Signal *s = OS_Signal::get();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(isCaught(SIGINT));     // nothing installed by start
    OS_Signal::addHandler(OS_Signal::ALL, cbA);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(s->getHandlerCount(k), 1) << k;
    OS_Signal::addHandler(7, cbB);      // a bad kind adds nothing
    for (int sig : {SIGHUP, SIGINT, SIGTERM, SIGSEGV, SIGFPE, SIGILL})
        EXPECT_TRUE(isCaught(sig)) << sig;

    OS_Signal::removeHandler(OS_Signal::INTERRUPT, cbA);
    EXPECT_EQ(s->getHandlerCount(1), 0);
    EXPECT_EQ(s->getHandlerCount(0) + s->getHandlerCount(2) + s->getHandlerCount(3), 3);
    EXPECT_FALSE(isCaught(SIGINT));     // the emptied list's signal is default again
    EXPECT_TRUE(isCaught(SIGHUP));

    OS_Signal::stop();
    for (int sig : {SIGHUP, SIGTERM, SIGSEGV})
        EXPECT_FALSE(isCaught(sig)) << sig;
}

TEST_F(SignalTest, DispatchNewestFirstAndOnce)
{
    OS_Signal::addHandler(OS_Signal::INTERRUPT, cbOnce, true);
    OS_Signal::addHandler(OS_Signal::INTERRUPT, cbA);
    OS_Signal::addHandler(OS_Signal::INTERRUPT, cbB);
    OS_Signal::addHandler(OS_Signal::TERMINATE, cbA);

    EXPECT_FALSE(OS_Signal::dispatchPending());
    raise(SIGINT);
    EXPECT_EQ(theCalls, "");            // the handler only marks the signal
    EXPECT_TRUE(wakeReadable());
    EXPECT_TRUE(OS_Signal::dispatchPending());
    EXPECT_EQ(theCalls, "B1A1O1");
    EXPECT_FALSE(wakeReadable());

    theCalls.clear();
    raise(SIGINT);
    raise(SIGTERM);
    EXPECT_TRUE(OS_Signal::dispatchPending());
    EXPECT_EQ(theCalls, "B1A1A3");     // the once-entry ran the first time only
    EXPECT_TRUE(isCaught(SIGINT));
}

TEST_F(SignalTest, CallbacksMayRemoveEntries)
{
    OS_Signal::addHandler(OS_Signal::HANGUP, cbA);
    OS_Signal::addHandler(OS_Signal::HANGUP, cbB);
    OS_Signal::addHandler(OS_Signal::HANGUP, cbRemover);
    raise(SIGHUP);
    OS_Signal::dispatchPending();
    EXPECT_EQ(theCalls, "R0A0");
    EXPECT_EQ(OS_Signal::get()->getHandlerCount(0), 1);
}

// The quit signal has a list of its own, which "all" leaves alone: a
// program catches SIGQUIT only when it asks for it by name.
TEST_F(SignalTest, QuitOnlyByName)
{
    OS_Signal *s = OS_Signal::get();
    OS_Signal::addHandler(OS_Signal::ALL, cbA);
    EXPECT_EQ(s->getHandlerCount(OS_Signal::QUIT), 0);
    EXPECT_EQ(s->getHandlerCount(OS_Signal::ALL), 0);
    EXPECT_FALSE(isCaught(SIGQUIT));

    OS_Signal::addHandler(OS_Signal::QUIT, cbB);
    EXPECT_EQ(s->getHandlerCount(OS_Signal::QUIT), 1);
    EXPECT_TRUE(isCaught(SIGQUIT));
    raise(SIGQUIT);
    EXPECT_EQ(theCalls, "");
    EXPECT_TRUE(OS_Signal::dispatchPending());
    EXPECT_EQ(theCalls, "B5");

    OS_Signal::removeHandler(OS_Signal::ALL, cbB);
    EXPECT_EQ(s->getHandlerCount(OS_Signal::QUIT), 1);
    OS_Signal::removeHandler(OS_Signal::QUIT, cbB);
    EXPECT_FALSE(isCaught(SIGQUIT));
    EXPECT_TRUE(isCaught(SIGHUP));
}

// A fault does not wait for the main loop: the process aborts.
TEST_F(SignalTest, FaultAborts)
{
    std::string out;
    int st = runInChild([] {
        OS_Signal::addHandler(OS_Signal::FAULT, cbA);
        raise(SIGSEGV);
    }, out);
    ASSERT_TRUE(WIFSIGNALED(st));
    EXPECT_EQ(WTERMSIG(st), SIGABRT);
}

} // namespace

// A signal is pending from its arrival to its dispatch; a second one of the
// same kind in that time (the main thread busy, a load running) ends the
// process at once with the signal's default action.
TEST_F(SignalTest, SecondSignalBeforeDispatchEndsAtOnce)
{
    OS_Signal::addHandler(OS_Signal::TERMINATE, cbA);
    EXPECT_FALSE(OS_Signal::isPending());
    raise(SIGTERM);
    EXPECT_TRUE(OS_Signal::isPending());
    EXPECT_TRUE(OS_Signal::dispatchPending());
    EXPECT_FALSE(OS_Signal::isPending());

    std::string out;
    int st = runInChild([] {
        OS_Signal::addHandler(OS_Signal::TERMINATE, cbA);
        raise(SIGTERM);
        raise(SIGTERM);
        _exit(3);
    }, out);
    ASSERT_TRUE(WIFSIGNALED(st));
    EXPECT_EQ(WTERMSIG(st), SIGTERM);
}
