/*
 * Checks the queue that lets other threads post messages to the main loop. A post is held in the
 * locked queue and signalled by a byte in a socket pair; processEvents() then moves what is held
 * to the main queue, which delivers it. Some tests let run() drive that path, others call
 * processEvents() and dispatch() by hand to look at each stage.
 */
#include "MSG_LockedQueue.h"
#include "MSG_TestSupport.h"

#include <sys/ioctl.h>
#include <thread>

namespace {

class LockedQueue : public MSG_Fixture
{
protected:
    void SetUp() override
    {
        MSG_Fixture::SetUp();
        ASSERT_TRUE(MSG_LockedQueue::start());
        locked = MSG_LockedQueue::get();
    }
    void TearDown() override
    {
        // Stopped before the base fixture tears down, the reverse of SetUp(), since the locked
        // queue is among the main queue's generators.
        MSG_LockedQueue::stop();
        MSG_Fixture::TearDown();
    }
    // Bytes waiting in the event's socket pair.
    int wakeBytes()
    {
        // Stays -1 if ioctl() fails, so a failed call cannot pass for an empty socket pair.
        int n = -1;
        ioctl(locked->getWaitable().getHandle(), FIONREAD, &n);
        return n;
    }
    TEST_Message *to(const TEST_Receiver &r, int value)
    {
        auto *msg = new TEST_Message(TEST_Message::SET, value);
        msg->addTarget(r.address());
        return msg;
    }

    MSG_LockedQueue *locked = nullptr;
};

TEST_F(LockedQueue, TwoThreadsKeepTheirOwnOrder)
{
    const int perThread = 5000;
    TEST_Receiver r;
    std::vector<int> seen[2];
    r.myHook = [&](MSG_Message *msg) -> MSG_Message * {
        // The value carries both the thread and its running number: 1000007 is message 7 of thread
        // 1 and goes to seen[1] as 7.
        int v = static_cast<TEST_Message *>(msg)->myValue;
        seen[v / 1000000].push_back(v % 1000000);
        EXPECT_EQ(msg->getSender(), locked->getAddress());
        // The handler ends the loop itself once all 10000 messages have come in, so run() returns
        // with nothing outstanding.
        if (seen[0].size() + seen[1].size() == size_t(2 * perThread))
            MSG_Queue::get()->quit(0);
        return nullptr;
    };

    auto poster = [&](int thread) {
        for (int i = 0; i < perThread; ++i)
            locked->postMessage(to(r, thread * 1000000 + i));
    };
    std::thread t0(poster, 0), t1(poster, 1);
    EXPECT_EQ(queue()->run(), 0);
    t0.join();
    t1.join();

    for (auto &list : seen)
    {
        ASSERT_EQ(list.size(), size_t(perThread));
        for (int i = 0; i < perThread; ++i)
            ASSERT_EQ(list[size_t(i)], i);
    }
    EXPECT_EQ(TEST_Message::theLive, 0);
}

TEST_F(LockedQueue, OneWakeUpByteForManyPosts)
{
    TEST_Receiver r;
    EXPECT_EQ(wakeBytes(), 0);
    EXPECT_TRUE(locked->postMessage(to(r, 1)));
    EXPECT_TRUE(locked->postMessage(to(r, 2)));
    EXPECT_TRUE(locked->postMessage(nullptr));
    EXPECT_EQ(wakeBytes(), 1);
    // Two posts are held although three returned true: the null one is accepted without adding
    // anything.
    EXPECT_EQ(locked->getNumHeld(), 2);
    EXPECT_EQ(wakeBytes(), 1);

    // Empties the socket pair and hands both messages to the main queue, where they wait as
    // pending until dispatch().
    locked->processEvents();
    EXPECT_EQ(wakeBytes(), 0);
    EXPECT_EQ(queue()->getNumPending(), 2);
    queue()->dispatch(0);
    EXPECT_EQ(r.myReceived, (std::vector<std::string>{"test_msg set 1", "test_msg set 2"}));

    testing::internal::CaptureStdout();
    locked->print(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "  0 messages in locked queue\n");
}

TEST_F(LockedQueue, APostAfterTheLastTurnArrivesThroughTheDrain)
{
    TEST_Receiver r;
    r.myHook = [&](MSG_Message *msg) -> MSG_Message * {
        if (static_cast<TEST_Message *>(msg)->myValue == 1)
        {
            // Quitting first means the second message is posted when no further turn will collect
            // it, leaving its delivery to the drain at the end of run().
            MSG_Queue::get()->quit(0);
            locked->postMessage(to(r, 2));
        }
        return nullptr;
    };
    r.iface().postMessage(new TEST_Message(TEST_Message::SET, 1), r.address());
    EXPECT_EQ(queue()->run(), 0);
    EXPECT_EQ(r.myReceived, (std::vector<std::string>{"test_msg set 1", "test_msg set 2"}));
}

TEST_F(LockedQueue, HeldMessagesAreDeletedNotDelivered)
{
    TEST_Receiver r;
    locked->postMessage(to(r, 1));
    // Stopped while one message is still held, so theLive dropping to 0 shows that stop() deletes
    // it.
    MSG_LockedQueue::stop();
    EXPECT_EQ(TEST_Message::theLive, 0);
    EXPECT_TRUE(queue()->getGenerators().empty());
    queue()->dispatch(0);
    EXPECT_TRUE(r.myReceived.empty());
    // Started again because TearDown() stops it once more, and the old pointer must be replaced.
    ASSERT_TRUE(MSG_LockedQueue::start());
    locked = MSG_LockedQueue::get();
}

} // namespace
