/*
 * Turns test messages into text and back, and records what a receiver is handed. The factory calls
 * the creator that the fixture registers, which checks the keyword, then lets the new message
 * parse its own arguments. Reading and writing share two tables indexed by kind, so both follow
 * the order of the enum.
 */
#include "MSG_TestSupport.h"

#include "UT_String.h"

#include <cstring>
#include <functional>

std::atomic<int> TEST_Message::theLive{0};

static const char *const theKindNames[] = {"ping", "set", "pair"};
// Arguments after the keyword, in the same order as the names above.
static const int theKindArgs[] = {0, 1, 2};

int
TEST_Message::findKind(const char *word)
{
    for (int i = 0; i < NUM_KINDS; ++i)
        if (std::strcmp(theKindNames[i], word) == 0)
            return i;
    return -1;
}

void
TEST_Message::saveToString(UT_CharString &out) const
{
    out.append(theKindNames[myKind]);
    // Relies on the enum order: every kind from SET on carries a value, and PAIR adds the flag
    // after it.
    if (myKind >= SET)
    {
        out.append(' ');
        out.append(UTintToText(myValue));
    }
    if (myKind == PAIR)
    {
        out.append(' ');
        out.append(UTboolToText(myFlag));
    }
}

bool
TEST_Message::loadFromString(const MSG_WordList &words)
{
    int kind = findKind(words[0]);
    const char *sub = theKindNames[kind];
    // The keyword counts as a word, so "pair 3 1" has to arrive as 2 + 1 = 3 words.
    if (int(words.size()) != theKindArgs[kind] + 1)
    {
        addError(0, "test_msg", sub, theKindArgs[kind]);
        return false;
    }
    // Fields change as they are read, so a failure further down leaves the message half filled;
    // create deletes it then.
    myKind = kind;
    if (kind >= SET && !UTparseInt(words[1], &myValue))
    {
        addError(3, "test_msg", sub, "value", words[1], "an integer");
        return false;
    }
    if (kind == PAIR && !UTparseBool(words[2], &myFlag))
    {
        addError(3, "test_msg", sub, "flag", words[2], "a boolean");
        return false;
    }
    return true;
}

MSG_Message *
TEST_Message::create(const MSG_WordList &words)
{
    if (words.empty())
    {
        addError(1, "test_msg");
        return nullptr;
    }
    if (findKind(words[0]) < 0)
    {
        addError(2, "test_msg", words[0]);
        return nullptr;
    }
    TEST_Message *msg = new TEST_Message;
    if (!msg->loadFromString(words))
    {
        delete msg;
        return nullptr;
    }
    return msg;
}

MSG_Message *
TEST_Receiver::handleMessage(MSG_Message *msg)
{
    // Recorded before the hook runs, so the entry shows the message as it arrived.
    myReceived.push_back(TESTmessageText(msg));
    return myHook ? myHook(msg) : nullptr;
}

std::string
TESTmessageText(const MSG_Message *msg)
{
    UT_CharString text(msg->getTypeName());
    text.append(' ');
    msg->saveToString(text);
    return text.buffer();
}

void
MSG_Fixture::SetUp()
{
    ASSERT_TRUE(MSG_Name::start());
    ASSERT_TRUE(MSG_Queue::start());
    ASSERT_TRUE(MSG_MessageFactory::addType("test_msg", &TEST_Message::create));
    // Each test counts live messages from zero.
    TEST_Message::theLive = 0;
}

void
MSG_Fixture::TearDown()
{
    MSG_Queue::stop();
}
