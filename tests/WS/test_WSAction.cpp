// The worksheet request "ws_action" as command texts bring it, and the
// worksheet's command table.

#include "CMD_Manager.h"
#include "MSG_MessageFactory.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_TestSupport.h"
#include "UT_ErrorMgr.h"
#include "WS_Action.h"
#include "WS_ActionNode.h"
#include "WS_Commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The tests share these four services but start no command manager, so a test that needs one
// starts and stops it itself.
class WSAction : public ::testing::Test
{
protected:
    // The services start in this order and TearDown stops them in reverse. A failed assertion here
    // skips the test body, but TearDown still runs, so the stops are also called for services that
    // did not start.
    void SetUp() override
    {
        ASSERT_TRUE(UT_ErrorMgr::start());
        ASSERT_TRUE(MSG_Name::start());
        ASSERT_TRUE(MSG_Queue::start());
        ASSERT_TRUE(WS_Action::start());
    }
    void TearDown() override
    {
        WS_Action::stop();
        MSG_Queue::stop();
        MSG_Name::stop();
        UT_ErrorMgr::stop();
    }
};

// Each text that makes a message is checked twice: it must be written in the expected form, and
// that form, read again, must be written unchanged.
TEST_F(WSAction, TextsAndReports)
{
    struct Case
    {
        const char *text;
        const char *written;  // null: no message
        const char *reports;
    } cases[] = {
        {"ws_action", nullptr, "ws_action message: Missing sub type"},
        {"ws_action no_such_thing", nullptr, "ws_action message: Unknown sub type no_such_thing"},
        {"ws_action CREATE_UNDERLAY", nullptr,
         "ws_action message: Unknown sub type CREATE_UNDERLAY"},
        {"ws_action center_on_node", nullptr,
         "ws_action message: center_on_node needs 2 arguments"},
        {"ws_action center_on_node blur1", "ws_action center_on_node {blur1}", ""},
        {"ws_action center_on_node {blur 1} more", "ws_action center_on_node {blur 1}", ""},
        {"ws_action set_all_icon and more words", "ws_action set_all_icon", ""},
        {"ws_action create_underlay", "ws_action create_underlay", ""},
        {"ws_action select_all_outputs", "ws_action select_all_outputs", ""},
    };
    for (const Case &c : cases)
    {
        // Declared inside the loop, so a report found for one row cannot come from an earlier one.
        std::string reports;
        std::unique_ptr<MSG_Message> msg = OPbuild(c.text, reports);
        EXPECT_NE(reports.find(c.reports), std::string::npos) << c.text << ": " << reports;
        if (!c.written)
        {
            EXPECT_EQ(msg, nullptr) << c.text;
            EXPECT_NE(reports, "") << c.text;
            // The rows without a message end here, since the checks below dereference it.
            continue;
        }
        ASSERT_NE(msg, nullptr) << c.text << ": " << reports;
        EXPECT_TRUE(msg->isRequest());
        EXPECT_EQ(OPmessageText(*msg), c.written) << c.text;
        // For example "center_on_node blur1" is written with {blur1}; reading that must give
        // {blur1} again, not a second pair of braces. In "{blur 1} more" the braces keep the space
        // within one argument and the extra word is dropped.
        std::unique_ptr<MSG_Message> again = OPbuild(c.written, reports);
        ASSERT_NE(again, nullptr) << c.written;
        EXPECT_EQ(OPmessageText(*again), c.written);
    }
}

TEST_F(WSAction, NodeFormCarriesTheName)
{
    std::string reports;
    std::unique_ptr<MSG_Message> msg = OPbuild("ws_action center_on_node blur1", reports);
    // The cast only looks into the message, which msg still owns. If the build failed, the cast
    // gives null as well and the next line stops the test.
    auto *node = dynamic_cast<WS_ActionNode *>(msg.get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getSubType(), WS_Action::CENTER_ON_NODE);
    EXPECT_STREQ(node->getNodeName(), "blur1");

    // The name is written as it stands between the braces.
    WS_ActionNode made(MSG_Address(), WS_Action::CENTER_ON_NODE, "blur1");
    EXPECT_EQ(OPmessageText(made), "ws_action center_on_node {blur1}");

    std::unique_ptr<MSG_Message> plain = OPbuild("ws_action set_selected_icon", reports);
    ASSERT_NE(plain, nullptr);
    // This relies on the null check before it: casting a null pointer also gives null, so a failed
    // build would otherwise pass as a plain message.
    EXPECT_EQ(dynamic_cast<WS_ActionNode *>(plain.get()), nullptr);
    EXPECT_EQ(plain->getSubType(), WS_Action::SET_SELECTED_ICON);

    EXPECT_STREQ(WS_Action::getSubTypeName(9), "create_underlay");
    EXPECT_STREQ(WS_Action::getSubTypeName(10), "");
    EXPECT_STREQ(WS_Action::getSubTypeName(-1), "");
}

TEST_F(WSAction, StopRemovesTheType)
{
    EXPECT_TRUE(MSG_MessageFactory::hasType("ws_action"));
    WS_Action::stop();
    EXPECT_FALSE(MSG_MessageFactory::hasType("ws_action"));
    // Started again so that the fixture's TearDown finds the type registered, as after the other
    // tests.
    ASSERT_TRUE(WS_Action::start());
}

TEST_F(WSAction, CommandTable)
{
    EXPECT_FALSE(WS_Commands::registerWorksheetCommands());  // no command manager
    ASSERT_TRUE(CMD_Manager::start());
    CMD_Manager *manager = CMD_Manager::get();
    ASSERT_TRUE(WS_Commands::registerWorksheetCommands());
    // The number of rows is also written into the count after unregistering below; a row added to
    // the table changes both.
    ASSERT_EQ(WS_Commands::getNumRows(), 14);
    struct Case
    {
        const char *name;
        const char *text;
    } cases[] = {
        {"Toggle Underlay Color Autoincrement",
         "ui_action toggle_value underlay_color_autoincrement toggle"},
        {"Set all Thumbnail", "ws_action set_all_thumbnail"},
        {"Select all Outputs", "ws_action select_all_outputs"},
        {"Create Underlay", "ws_action create_underlay"},
        {"Toggle Show Channels", "ui_action toggle_value show_channels toggle"},
    };
    for (const Case &c : cases)
    {
        CMD_Command *command = manager->findCommand("", c.name);
        ASSERT_NE(command, nullptr) << c.name;
        EXPECT_STREQ(command->getCommandText(), c.text);
        EXPECT_STREQ(command->getContextItem(0), "Worksheet");
        EXPECT_EQ(command->getInterpreter(), 0);
    }
    // Every command's text makes a message.
    for (int i = 0; i < WS_Commands::getNumRows(); ++i)
    {
        const char *text = WS_Commands::getRow(i).text;
        // The prefix is nine characters long, so "ui_action toggle_value ..." compares unequal and
        // is passed over: only the ws_action rows are built here.
        if (std::string(text).compare(0, 9, "ws_action") != 0)
            continue;
        std::string reports;
        EXPECT_NE(OPbuild(text, reports), nullptr) << text << ": " << reports;
    }

    // A second registration is refused at the first command.
    EXPECT_FALSE(WS_Commands::registerWorksheetCommands());

    // Taken while the commands are registered, so the check is on the difference: with 20 commands
    // in the manager, 6 must remain.
    const int before = manager->getNumCommands();
    WS_Commands::unregisterWorksheetCommands();
    EXPECT_EQ(manager->getNumCommands(), before - 14);
    EXPECT_EQ(manager->findCommand("", "Create Underlay"), nullptr);
    CMD_Manager::stop();
    WS_Commands::unregisterWorksheetCommands();  // nothing without the manager
}

} // namespace
