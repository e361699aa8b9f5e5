// Custom groups: the "*.custom" files of the custom group search path, one
// merge command per name, rescans.

#include "CMD_Manager.h"
#include "COPUI_CustomGroups.h"
#include "COPUI_TestSupport.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace {

class COPUICustomGroups : public COPUI_Fixture
{
protected:
    void SetUp() override
    {
        COPUI_Fixture::SetUp();
        ASSERT_TRUE(COPUI_CustomGroups::start());
        groups = COPUI_CustomGroups::get();
    }
    void TearDown() override
    {
        COPUI_CustomGroups::stop();
        COPUI_Fixture::TearDown();
    }
    // The scan with what it printed.
    std::string scan()
    {
        testing::internal::CaptureStdout();
        groups->scan();
        return testing::internal::GetCapturedStdout();
    }
    std::string names() const
    {
        std::string out;
        for (int i = 0; i < groups->getNumEntries(); ++i)
            out += std::string(groups->getEntryName(i)) + ";";
        return out;
    }
    static CMD_Command *command(const std::string &name)
    {
        return CMD_Manager::get()->findCommand("Custom Groups",
                                               ("Merge In Custom Group " + name).c_str());
    }

    COPUI_CustomGroups *groups = nullptr;
};

TEST_F(COPUICustomGroups, ScanNamesAndCommands)
{
    EXPECT_EQ(scan(), "");
    EXPECT_EQ(groups->getNumEntries(), 0);
    EXPECT_EQ(groups->getEntryName(0), nullptr);
    EXPECT_EQ(groups->getEntryCommand(-1), nullptr);

    writeFile(myCustomA + "/a.custom", "");
    writeFile(myCustomA + "/Beta.custom.custom", "");
    writeFile(myCustomA + "/notes.txt", "");
    EXPECT_EQ(scan(), "");
    groups->sort();
    EXPECT_EQ(names(), "a;Beta;");
    CMD_Command *a = command("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(groups->getEntryCommand(0), a);
    EXPECT_STREQ(a->getCommandText(),
                 ("pj_action merge_custom current {" + myCustomA + "/a.custom}").c_str());
    EXPECT_EQ(a->getNumContextItems(), 1);
    EXPECT_STREQ(a->getContextItem(0), "Worksheet");
    ASSERT_TRUE(command("Beta"));

    // The same name in the second directory: the command exists already,
    // and every rescan tries again.
    writeFile(myCustomB + "/a.custom", "");
    const std::string twice = "A command 'Custom Groups/Merge In Custom Group a' already exists...\n";
    EXPECT_EQ(scan(), twice);
    EXPECT_EQ(scan(), twice);
    EXPECT_EQ(groups->getNumEntries(), 2);

    // A file gone: its entry and command go with it; a new one is added.
    ASSERT_EQ(std::remove((myCustomA + "/Beta.custom.custom").c_str()), 0);
    writeFile(myCustomB + "/c.custom", "");
    scan();
    groups->sort();
    EXPECT_EQ(names(), "a;c;");
    EXPECT_EQ(command("Beta"), nullptr);
    ASSERT_TRUE(command("c"));

    // Stopping unregisters what is left.
    COPUI_CustomGroups::stop();
    EXPECT_EQ(command("a"), nullptr);
    EXPECT_EQ(command("c"), nullptr);
    ASSERT_TRUE(COPUI_CustomGroups::start());
    groups = COPUI_CustomGroups::get();
}

// A brace that does not pair up would end the braced path of the merge
// command early: such a file gets no command.
TEST_F(COPUICustomGroups, AnUnbalancedBraceGetsNoCommand)
{
    writeFile(myCustomA + "/x}y.custom", "");
    writeFile(myCustomA + "/ok{1}.custom", "");
    const std::string printed = scan();
    EXPECT_EQ(printed, "Custom group '" + myCustomA +
                           "/x}y.custom' gets no command: its path has an unbalanced brace\n");
    EXPECT_EQ(names(), "ok{1};");
    EXPECT_EQ(command("x}y"), nullptr);
}

} // namespace
