// The node module's start and stop, and the underlay record.

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "MSG_Message.h"
#include "MSG_MessageFactory.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_Start.h"
#include "OP_Underlay.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class OPStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UT_ErrorMgr::start());
        ASSERT_TRUE(MSG_Name::start());
        ASSERT_TRUE(MSG_Queue::start());
        ASSERT_TRUE(CMD_Manager::start());
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
    }
    void TearDown() override
    {
        UT_ErrorMgr::get()->popErrorList();
        CMD_Manager::stop();
        MSG_Queue::stop();
        MSG_Name::stop();
    }
    static bool makes(const char *text)
    {
        std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(text));
        return msg != nullptr;
    }

    UT_ErrorList myErrors;
};

} // namespace

TEST_F(OPStart, StartRegistersAndStopRemoves)
{
    ASSERT_TRUE(OP_Start::start());
    EXPECT_TRUE(makes("op_action clonenode"));
    CMD_Command *clone = CMD_Manager::get()->findCommand("Node Creation", "Clone Node");
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(UT_ErrorMgr::getErrorFormat("OP", 21), nullptr);
    // A second start finds its types taken.
    EXPECT_FALSE(OP_Start::start());

    OP_Start::stop();
    myErrors.clear();
    EXPECT_FALSE(makes("op_action clonenode"));
    EXPECT_FALSE(makes("op_notify deleted 0"));
    EXPECT_EQ(CMD_Manager::get()->findCommand("Node Creation", "Clone Node"), nullptr);
    // The error table stays.
    EXPECT_NE(UT_ErrorMgr::getErrorFormat("OP", 1), nullptr);
    myErrors.clear();
}

TEST_F(OPStart, UnderlaysAnswerToTheirAddress)
{
    OP_Underlay note("note");
    note.setText("fix the edge");
    note.setXY(1, 2);
    note.setSize(30, 40);
    note.setColorIndex(3);
    EXPECT_EQ(OP_Underlay::lookup(note.getAddress()), &note);
    EXPECT_EQ(OP_Underlay::lookup(MSG_Address()), nullptr);
    EXPECT_STREQ(note.getName().buffer(), "note");
    EXPECT_FLOAT_EQ(note.getHeight(), 40.0f);
    EXPECT_EQ(note.getColorIndex(), 3);
}
