// The custom network manager on a running X server: files by name ("my"
// for "my.custom.custom"), a swap through the dialog, and a refused delete
// that shows the error and leaves the renames of the same use undone.

#include "COPUI_NameListTestSupport.h"
#include "WS_CustomNameEditor.h"

#include <string>
#include <vector>

namespace {

class WSCustomNames : public COPUI_NameListFixture
{
protected:
    WSCustomNames() : COPUI_NameListFixture("VONK_CUSTOMNODE_PATH", false) {}
    void SetUp() override
    {
        COPUI_NameListFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const char *name : {"A", "B", "my.custom"})
            put(std::string(name) + ".custom", name);
    }
};

TEST_F(WSCustomNames, SwapsNamesThroughTheDialog)
{
    WS_CustomNameEditor dialog;
    EXPECT_STREQ(dialog.getTitle(), "Manage Custom");
    ASSERT_EQ(rows(dialog), 3);
    EXPECT_GE(rowOf(dialog, "my"), 0);
    const int a = rowOf(dialog, "A");
    const int b = rowOf(dialog, "B");
    ASSERT_TRUE(a >= 0 && b >= 0);
    rename(dialog, b, "C");
    rename(dialog, a, "B");
    rename(dialog, b, "A");
    confirm(dialog);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(files(), (std::vector<std::string>{"A.custom=B", "B.custom=A",
                                                 "my.custom.custom=my.custom"}));
}

TEST_F(WSCustomNames, ARefusedDeleteShowsTheErrorAndRenamesNothing)
{
    WS_CustomNameEditor dialog;
    // The file goes before the dialog's delete gets to it.
    row(dialog, rowOf(dialog, "my"))->getSelectionValue()->setInt(1);
    ASSERT_EQ(unlink((myDir + "/T/my.custom.custom").c_str()), 0);
    UI_Action del(dialog.getAddress(), UI_Action::DELETE);
    del.addTarget(dialog.getAddress());
    delete dialog.handleMessage(&del);
    SIdispatch();
    rename(dialog, rowOf(dialog, "A"), "Z");
    confirm(dialog);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].rfind("An error occurred while changing customs", 0), 0u) << shown()[0];
    EXPECT_EQ(files(), (std::vector<std::string>{"A.custom=A", "B.custom=B"}));
}

} // namespace
