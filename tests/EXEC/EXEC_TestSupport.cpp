/*
 * Runs the message system around each test and turns delivered messages into text that a test can
 * compare. Errors collect in the fixture's own list, which is taken off the manager before the
 * fixture goes. deliver() empties the locked queue first, so that one call also dispatches what
 * was posted there.
 */
#include "EXEC_TestSupport.h"

#include "EXEC_Notify.h"
#include "MSG_LockedQueue.h"
#include "MSG_Message.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"

MSG_Message *
EXEC_Receiver::handleMessage(MSG_Message *msg)
{
    myReceived.push_back(EXECmessageText(msg));
    return nullptr;
}

std::string
EXECmessageText(const MSG_Message *msg)
{
    UT_CharString text(msg->getTypeName());
    text.append(' ');
    msg->saveToString(text);
    return text.buffer();
}

void
EXEC_Fixture::SetUp()
{
    UT_ErrorMgr::start();
    UT_ErrorMgr::get()->pushErrorList(&myErrors);
    ASSERT_TRUE(MSG_Name::start());
    ASSERT_TRUE(MSG_Queue::start());
    ASSERT_TRUE(MSG_LockedQueue::start());
    ASSERT_TRUE(EXEC_Notify::start());
}

void
EXEC_Fixture::TearDown()
{
    EXEC_Notify::stop();
    MSG_LockedQueue::stop();
    MSG_Queue::stop();
    UT_ErrorMgr::get()->popErrorList();
}

void
EXEC_Fixture::deliver()
{
    MSG_LockedQueue::get()->processEvents();
    MSG_Queue::get()->dispatch(0);
}

std::string
EXEC_Fixture::errors()
{
    UT_CharString text;
    myErrors.getMessages(text);
    myErrors.clear();
    // The buffer may be null, and a std::string can't be built from a null pointer.
    return text.buffer() ? text.buffer() : "";
}
