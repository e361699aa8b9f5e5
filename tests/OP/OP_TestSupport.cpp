/*
 * Brings the message system up and down around a test and turns texts into messages and back.
 * OPexpectRoundTrips runs OPbuild and OPmessageText over a table of cases; the op_ types they read
 * are known only between SetUp and TearDown.
 */
#include "OP_TestSupport.h"

#include "MSG_Message.h"
#include "MSG_MessageFactory.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_Action.h"
#include "OP_Error.h"
#include "OP_Notify.h"
#include "OP_Query.h"
#include "OP_Return.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_String.h"

std::string
OPmessageText(const MSG_Message &msg)
{
    UT_CharString text(msg.getTypeName());
    text.append(' ');
    msg.saveToString(text);
    return text.buffer();
}

void
OPexpectRoundTrips(const std::vector<OP_TextCase> &cases)
{
    for (const OP_TextCase &c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string errors;
        auto first = OPbuild(c.text.c_str(), errors);
        // A failed ASSERT returns from this function, so the remaining cases are not run, while
        // the calling test goes on.
        ASSERT_NE(first, nullptr) << errors;
        EXPECT_EQ(errors, "");
        EXPECT_EQ(OPmessageText(*first), c.written);
        auto again = OPbuild(c.written.c_str(), errors);
        ASSERT_NE(again, nullptr) << errors;
        EXPECT_EQ(errors, "");
        EXPECT_EQ(OPmessageText(*again), c.written);
        if (c.check)
        {
            c.check(*first);
            c.check(*again);
        }
    }
}

std::unique_ptr<MSG_Message>
OPbuild(const char *text, std::string &errors)
{
    UT_ErrorList list;
    // The list is a local, so it must be popped before this function returns.
    UT_ErrorMgr::get()->pushErrorList(&list);
    MSG_Message *msg = MSG_MessageFactory::createMessage(text);
    UT_ErrorMgr::get()->popErrorList();
    UT_CharString messages;
    list.getMessages(messages);
    // A std::string cannot be made from a null pointer, hence the test of buffer().
    errors = messages.buffer() ? messages.buffer() : "";
    return std::unique_ptr<MSG_Message>(msg);
}

MSG_WordList
OPsplit(std::string &text)
{
    std::vector<char *> split;
    UTsplitWords(&text[0], split);
    return MSG_WordList(split.begin(), split.end());
}

void
OP_Fixture::SetUp()
{
    // A failed ASSERT here skips the test body, but TearDown still runs.
    ASSERT_TRUE(UT_ErrorMgr::start());
    ASSERT_TRUE(MSG_Name::start());
    ASSERT_TRUE(MSG_Queue::start());
    UT_ErrorMgr::registerErrorTable(OP_Error::getTypeName(), OP_Error::getFormats(),
                                    OP_Error::NUM_ERRORS);
    ASSERT_TRUE(MSG_MessageFactory::addType("op_action", &OP_Action::create));
    ASSERT_TRUE(MSG_MessageFactory::addType("op_notify", &OP_Notify::create));
    ASSERT_TRUE(MSG_MessageFactory::addType("op_query", &OP_Query::create));
    ASSERT_TRUE(MSG_MessageFactory::addType("op_return", &OP_Return::create));
}

void
OP_Fixture::TearDown()
{
    MSG_MessageFactory::removeType("op_action");
    MSG_MessageFactory::removeType("op_notify");
    MSG_MessageFactory::removeType("op_query");
    MSG_MessageFactory::removeType("op_return");
    // The queue and the names stop in the reverse of the order in which SetUp starts them.
    MSG_Queue::stop();
    MSG_Name::stop();
}
