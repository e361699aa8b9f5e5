// The node-UI message texts as commands bring them, and the command table
// registered at start.

#include "CMD_Manager.h"
#include "COPUI_Action.h"
#include "COPUI_ActionProject.h"
#include "COPUI_Commands.h"
#include "COPUI_Notify.h"
#include "COPUI_NotifyIOBrowser.h"
#include "MSG_MessageFactory.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_TestSupport.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>
#include <string>

namespace {

// Feeds message texts through the factory and compares what the resulting messages write back,
// then does the same for the texts in the command table. The base fixture registers the two COPUI
// message types that the factory must know before it can read their texts. A derived fixture adds
// the command manager for the table test. The death test needs neither, since it constructs its
// messages directly.
std::string
textOf(const MSG_Message &msg)
{
    return OPmessageText(msg);
}

class COPUIMessages : public ::testing::Test
{
protected:
    // The message types are registered last, once errors, names and the queue are running.
    // TearDown unregisters them before it stops the queue.
    void SetUp() override
    {
        ASSERT_TRUE(UT_ErrorMgr::start());
        ASSERT_TRUE(MSG_Name::start());
        ASSERT_TRUE(MSG_Queue::start());
        ASSERT_TRUE(COPUI_Action::registerType());
        ASSERT_TRUE(COPUI_Notify::registerType());
    }
    void TearDown() override
    {
        COPUI_Notify::unregisterType();
        COPUI_Action::unregisterType();
        MSG_Queue::stop();
    }
    // A text that can't be read gives a null pointer. The reason, if there is one, arrives in
    // reports.
    static std::unique_ptr<MSG_Message> read(const std::string &text, std::string &reports)
    {
        return OPbuild(text.c_str(), reports);
    }
};

TEST_F(COPUIMessages, ActionTextsRoundTrip)
{
    // The second column is the normal form. set_project takes one word or one braced group and
    // writes it in braces, so "plain more words" comes back as {plain}. Sub types without an
    // argument drop whatever follows them.
    struct Case
    {
        const char *text;
        const char *written;
    } cases[] = {
        {"copui_action set_project {shot 12}", "copui_action set_project {shot 12}"},
        {"copui_action set_project plain more words", "copui_action set_project {plain}"},
        {"copui_action add_key", "copui_action add_key"},
        {"copui_action add_key anything after", "copui_action add_key"},
        {"copui_action declone", "copui_action declone"},
        {"copui_action retime_footage", "copui_action retime_footage"},
    };
    for (const Case &c : cases)
    {
        std::string reports;
        auto msg = read(c.text, reports);
        ASSERT_TRUE(msg) << c.text << ": " << reports;
        EXPECT_EQ(reports, "") << c.text;
        EXPECT_TRUE(msg->isRequest());
        EXPECT_EQ(textOf(*msg), c.written);
        // Reading the written form again must give the same text, which shows that the normal form
        // is stable.
        auto again = read(textOf(*msg), reports);
        ASSERT_TRUE(again);
        EXPECT_EQ(textOf(*again), c.written);
    }
    std::string reports;
    auto msg = read("copui_action set_project {shot 12}", reports);
    // The cast shows that the factory built the project subclass and not a plain COPUI_Action. The
    // braces are syntax only, so the stored name is "shot 12" without them.
    auto *project = dynamic_cast<COPUI_ActionProject *>(msg.get());
    ASSERT_TRUE(project);
    EXPECT_STREQ(project->getProjectName().buffer(), "shot 12");
    EXPECT_EQ(project->getType(), COPUI_Action::SET_PROJECT);
}

TEST_F(COPUIMessages, BadTextsReportTheFactoryErrors)
{
    // Sub types are matched with case, so ADD_KEY is unknown. The count in "needs 2 arguments"
    // includes the sub type itself: "copui_action set_project" supplies one and lacks the name.
    struct Case
    {
        const char *text;
        const char *reports;
    } cases[] = {
        {"copui_action", "copui_action message: Missing sub type"},
        {"copui_action undo", "copui_action message: Unknown sub type undo"},
        {"copui_action ADD_KEY", "copui_action message: Unknown sub type ADD_KEY"},
        {"copui_action set_project", "copui_action message: set_project needs 2 arguments"},
        {"copui_notify", "copui_notify message: Missing sub type"},
        {"copui_notify closing", "copui_notify message: Unknown sub type closing"},
        // Notifications are never read; the known ones fail silently.
        {"copui_notify environment_change", ""},
        {"copui_notify environment_close", ""},
        {"copui_notify parm_browser_change", ""},
    };
    for (const Case &c : cases)
    {
        std::string reports;
        EXPECT_FALSE(read(c.text, reports)) << c.text;
        // Trailing newlines are cut so that the table can hold the bare report, and a silent
        // failure still compares equal to the empty string.
        while (!reports.empty() && reports.back() == '\n')
            reports.pop_back();
        EXPECT_EQ(reports, c.reports) << c.text;
    }
}

TEST_F(COPUIMessages, NotificationsWriteTheirKeywordOnly)
{
    EXPECT_EQ(textOf(COPUI_Notify(COPUI_Notify::ENVIRONMENT_CHANGE)),
              "copui_notify environment_change");
    EXPECT_EQ(textOf(COPUI_Notify(COPUI_Notify::ENVIRONMENT_CLOSE)),
              "copui_notify environment_close");
    EXPECT_FALSE(COPUI_Notify(COPUI_Notify::ENVIRONMENT_CHANGE).isRequest());
    COPUI_NotifyIOBrowser io(MSG_Address(), nullptr, true, 2);
    // This notification has an empty keyword, so its text is the message name and the separating
    // space with nothing after it.
    EXPECT_EQ(textOf(io), "copui_notify ");
    EXPECT_STREQ(io.getTypeKeyword(), "");
}

// Writing a message that was never given a type stops the program with
// the report on standard output (shown here on the error stream).
TEST(COPUIMessagesDeath, UninitialisedMessagesStop)
{
    // Each row tests one class, and -1 marks the column that is not used. The branch below picks
    // the action whenever actionType is 0 or more, so the first row relies on
    // COPUI_Action::NO_TYPE not being negative.
    struct Case
    {
        int actionType;
        int notifyType;
        const char *report;
    } cases[] = {
        {COPUI_Action::NO_TYPE, -1, "Attempting to save uninitialized COPUI Action"},
        {-1, COPUI_Notify::NO_TYPE, "Attempting to save uninitialized COPUI Notify"},
        {99, -1, "Don't have 99 in type table"},
    };
    for (const Case &c : cases)
    {
        EXPECT_DEATH(
            {
                dup2(2, 1);
                UT_CharString text;
                if (c.actionType >= 0)
                    COPUI_Action(c.actionType).saveToString(text);
                else
                    COPUI_Notify(c.notifyType).saveToString(text);
            },
            c.report);
    }
}

class COPUICommands : public COPUIMessages
{
protected:
    void SetUp() override
    {
        COPUIMessages::SetUp();
        ASSERT_TRUE(CMD_Manager::start());
    }
    void TearDown() override
    {
        CMD_Manager::stop();
        COPUIMessages::TearDown();
    }
};

TEST_F(COPUICommands, TheTableRegistersOnceAndItsTextsRead)
{
    ASSERT_EQ(COPUI_Commands::getNumRows(), 30);
    ASSERT_TRUE(COPUI_Commands::registerCommands());
    CMD_Manager *manager = CMD_Manager::get();
    EXPECT_EQ(manager->getNumCommands(), 30);
    for (int i = 0; i < COPUI_Commands::getNumRows(); ++i)
    {
        const COPUI_Commands::Row &row = COPUI_Commands::getRow(i);
        CMD_Command *command = manager->findCommand("", row.label);
        ASSERT_TRUE(command) << row.label;
        EXPECT_STREQ(command->getCommandText(), row.text);
        // Null slots in a row's categories are skipped and the command's context items are packed.
        // A row holding X, null, Y would be expected as items 0 and 1, with a count of 2.
        int categories = 0;
        for (const char *category : row.categories)
        {
            if (category)
            {
                EXPECT_STREQ(command->getContextItem(categories++), category) << row.label;
            }
        }
        EXPECT_EQ(command->getNumContextItems(), categories) << row.label;
        // Every copui_action text is one the factory reads.
        if (std::string(row.text).rfind("copui_action", 0) == 0)
        {
            std::string reports;
            auto msg = read(row.text, reports);
            ASSERT_TRUE(msg) << row.text << reports;
            EXPECT_EQ(textOf(*msg), row.text);
        }
    }
    // Two labels may carry the same command text, because commands are looked up by label and not
    // by text.
    EXPECT_STREQ(manager->findCommand("", "Export Parameter")->getCommandText(),
                 manager->findCommand("", "Export Connection")->getCommandText());

    // A second start fails at the first row.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(COPUI_Commands::registerCommands());
    // The name in the report is the empty category, a slash and the label. A single line of output
    // and an unchanged count show that registration stopped at the first clash.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "A command '/Toggle Follow Selection Mode' already exists...\n");
    EXPECT_EQ(manager->getNumCommands(), 30);
}

} // namespace
