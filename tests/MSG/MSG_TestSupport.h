#ifndef MSG_TestSupport_h
#define MSG_TestSupport_h

// A small message class with sub types and arguments, built the way every
// module builds its own, a receiver that records what reaches it, and a
// fixture that brings the message system up and down around each test.

#include "MSG_Interface.h"
#include "MSG_Message.h"
#include "MSG_MessageFactory.h"
#include "MSG_Name.h"
#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "UT_CharString.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// "test_msg ping", "test_msg set <int>", "test_msg pair <int> <bool>".
class TEST_Message : public MSG_Message
{
public:
    enum Kind { PING, SET, PAIR, NUM_KINDS };

    explicit TEST_Message(int kind = NUM_KINDS, int value = 0, bool flag = false)
        : myKind(kind), myValue(value), myFlag(flag) { ++theLive; }
    TEST_Message(const TEST_Message &o) : MSG_Message(o), myKind(o.myKind),
        myValue(o.myValue), myFlag(o.myFlag) { ++theLive; }
    TEST_Message &operator=(const TEST_Message &o) = default;
    ~TEST_Message() override { --theLive; }

    const char *getTypeName() const override { return "test_msg"; }
    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    static MSG_Message *create(const MSG_WordList &words);
    static int findKind(const char *word);

    int myKind;
    int myValue;
    bool myFlag;

    // Objects alive, to check who deletes what.
    static std::atomic<int> theLive;
};

// Records the text of every message delivered to it; an optional hook runs
// inside the delivery.
class TEST_Receiver
{
public:
    TEST_Receiver() : myInterface(this) {}

    MSG_Message *handleMessage(MSG_Message *msg);

    const MSG_Address &address() const { return myInterface.getAddress(); }
    MSG_Interface &iface() { return myInterface; }

    std::vector<std::string> myReceived;
    std::function<MSG_Message *(MSG_Message *)> myHook;

private:
    MSG_OwnedInterface<TEST_Receiver> myInterface;
};

// The text form of a message, type word included.
std::string TESTmessageText(const MSG_Message *msg);

class MSG_Fixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    MSG_Queue *queue() { return MSG_Queue::get(); }
};

#endif
