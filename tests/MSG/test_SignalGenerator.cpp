#include "MSG_SignalGenerator.h"
#include "MSG_TestSupport.h"
#include "OS_Signal.h"
#include "OS_Thread.h"

#include <csignal>
#include <unistd.h>

namespace {

class SignalGenerator : public MSG_Fixture
{
protected:
    void SetUp() override
    {
        MSG_Fixture::SetUp();
        theCalls = 0;
        theOnMain = false;
    }
    void TearDown() override
    {
        MSG_SignalGenerator::stop();
        OS_Signal::stop();
        MSG_Fixture::TearDown();
    }

    static OS_Thread theMain;
    static int theCalls;
    static bool theOnMain;

    // The interrupt callback: notes where it ran and ends the loop.
    static void onInterrupt(int kind)
    {
        ++theCalls;
        theOnMain = theMain.isCurrent() && kind == OS_Signal::INTERRUPT;
        MSG_Queue::get()->quit(42);
    }
    static void raiseLater(void *)
    {
        usleep(20000);
        raise(SIGINT);
    }
};

OS_Thread SignalGenerator::theMain;
int SignalGenerator::theCalls = 0;
bool SignalGenerator::theOnMain = false;

// SIGINT raised on another thread while the main loop sleeps in its
// select(): the loop wakes, the callback runs on the main thread and can
// stop the loop.
TEST_F(SignalGenerator, InterruptDuringRunReachesTheCallbackOnTheMainThread)
{
    // Without the signal layer there is nothing to watch.
    EXPECT_FALSE(MSG_SignalGenerator::start());
    ASSERT_TRUE(OS_Signal::start());
    ASSERT_TRUE(MSG_SignalGenerator::start());
    EXPECT_EQ(queue()->getGenerators().size(), 1u);
    OS_Signal::addHandler(OS_Signal::INTERRUPT, onInterrupt);

    theMain = OS_Thread();
    OS_Thread raiser(raiseLater, nullptr);
    ASSERT_TRUE(raiser.isValid());
    EXPECT_EQ(queue()->run(), 42);
    raiser.join();
    EXPECT_EQ(theCalls, 1);
    EXPECT_TRUE(theOnMain);

    // Stopping the generator takes it off the main queue.
    MSG_SignalGenerator::stop();
    EXPECT_TRUE(queue()->getGenerators().empty());
}

} // namespace
