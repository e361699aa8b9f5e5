/*
 * Starts the command, popup-help, dependency and parameter managers on top of the base fixture for
 * each test and stops them in reverse, with myErrors on the error stack in between to collect
 * messages until errors() takes them.
 */
#include "OP_NodeFixture.h"

#include "CMD_Manager.h"
#include "MSG_Queue.h"
#include "PRM_Creator.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"

void
OP_NodeFixture::SetUp()
{
    OP_Fixture::SetUp();
    ASSERT_TRUE(CMD_Manager::start());
    ASSERT_TRUE(UT_PopupHelpMgr::start());
    ASSERT_TRUE(UT_DependencyMgr::start());
    ASSERT_TRUE(PRM_Creator::start());
    UT_ErrorMgr::get()->pushErrorList(&myErrors);
}

void
OP_NodeFixture::TearDown()
{
    UT_ErrorMgr::get()->popErrorList();
    PRM_Creator::stop();
    UT_DependencyMgr::stop();
    UT_PopupHelpMgr::stop();
    CMD_Manager::stop();
    OP_Fixture::TearDown();
}

std::string
OP_NodeFixture::errors()
{
    UT_CharString text;
    myErrors.getMessages(text);
    myErrors.clear();
    // A std::string cannot be built from a null pointer, so a null buffer becomes empty text.
    return text.buffer() ? text.buffer() : "";
}

void
OP_NodeFixture::dispatch()
{
    MSG_Queue::get()->dispatch(0);
}
