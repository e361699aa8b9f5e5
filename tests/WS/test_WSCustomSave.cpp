// Saving the selection as a custom node: the names refused before
// anything is written, the file inside the user's "Custom" folder, and the
// requests a good name sends (recorded).
#include "COPUI_RequestRecorder.h"
#include "COPUI_TestSupport.h"
#include "OS_File.h"
#include "WS_CustomSave.h"
#include "WS_TestSupport.h"

#include <string>

namespace {

TEST(WSCustomSave, RefusedNames)
{
    UT_CharString why;
    // Refused here are the empty name, the two directory entries, names with a slash, and names
    // with a control character such as a tab or a bell.
    for (const char *bad : {"", ".", "..", "../grp", "a/b", "tab\there", "bell\a"})
    {
        // The reason is emptied for each name, so a message left by the one before cannot satisfy
        // the check below.
        why = "";
        EXPECT_FALSE(WS_CustomSave::checkName(bad, why)) << bad;
        EXPECT_FALSE(why.isEmpty()) << bad;
    }
    EXPECT_FALSE(WS_CustomSave::checkName(nullptr, why));
    // Leading dots alone do not refuse a name: "..grp" passes, while ".." by itself does not.
    for (const char *good : {"grp", "my grp", "..grp", "a.b"})
        EXPECT_TRUE(WS_CustomSave::checkName(good, why)) << good;
}

class WSCustomSaveProject : public COPUI_Fixture, public WS_TestView
{
protected:
    using WS_TestView::project;
    void SetUp() override
    {
        COPUI_Fixture::SetUp();
        // A fatal failure in the base set-up only returns from that call, so it is tested for
        // before a project is started.
        if (HasFatalFailure())
            return;
        start(newProject());
        COPUI_Request::setRecorder(&recorder);
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture, so it is unregistered before it is destroyed
        // with the fixture.
        COPUI_Request::setRecorder(nullptr);
        stop();
        COPUI_Fixture::TearDown();
    }
    COPUI_RequestRecorder recorder;
};

TEST_F(WSCustomSaveProject, GoodNameWritesIntoTheCustomFolder)
{
    UT_CharString path, why, dir;
    ASSERT_TRUE(WS_CustomSave::customPath("grp", path, why)) << why.buffer();
    ASSERT_TRUE(OSgetUserDirectory(dir, "Custom"));
    EXPECT_EQ(std::string(path.buffer()), std::string(dir.buffer()) + "/grp.custom");
    EXPECT_NE(std::string(path.buffer()).find("/.vonk/2.2/Custom/grp.custom"), std::string::npos);

    WS_CustomSave save(MSG_Address(9100));
    for (const char *bad : {"../grp", "a/b", ""})
    {
        EXPECT_FALSE(save.save(project, bad, why)) << bad;
        // Still empty after each refusal, so the first entry read further down comes from the good
        // name.
        EXPECT_TRUE(recorder.getEntries().empty()) << bad;
    }
    ASSERT_TRUE(save.save(project, "grp", why));
    ASSERT_GE(recorder.getEntries().size(), 1u);
    const auto &first = recorder.getEntries()[0];
    EXPECT_NE(first.text.find("save_selection"), std::string::npos) << first.text;
    EXPECT_NE(first.text.find("Custom/grp.custom"), std::string::npos) << first.text;
    EXPECT_EQ(first.target, project->getAddress());
    EXPECT_FALSE(save.save(nullptr, "grp", why));
}

} // namespace
