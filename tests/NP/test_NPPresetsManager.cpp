// The preset manager on a running X server: the presets of a type by name
// (the user default left out), a swap of two names through the dialog, and
// a refused name that shows the error and changes no file.

#include "COPUI_NameListTestSupport.h"
#include "NP_PresetsNameEditor.h"

#include <string>
#include <vector>

namespace {

class NPPresetsManager : public COPUI_NameListFixture
{
protected:
    NPPresetsManager() : COPUI_NameListFixture("VONK_PRESET_PATH", true) {}
    void SetUp() override
    {
        COPUI_NameListFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const char *name : {"A", "B", "Default"})
            put(std::string(name) + ".preset", name);
    }
};

TEST_F(NPPresetsManager, SwapsNamesThroughTheDialog)
{
    NP_PresetsNameEditor dialog("T");
    EXPECT_STREQ(dialog.getTitle(), "Manage Presets");
    ASSERT_EQ(rows(dialog), 2);
    const int a = rowOf(dialog, "A");
    const int b = rowOf(dialog, "B");
    ASSERT_TRUE(a >= 0 && b >= 0);
    // The rows stay distinct, so the swap goes by way of a third name.
    rename(dialog, b, "C");
    rename(dialog, a, "B");
    rename(dialog, b, "A");
    confirm(dialog);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(files(), (std::vector<std::string>{"A.preset=B", "B.preset=A",
                                                 "Default.preset=Default"}));
}

TEST_F(NPPresetsManager, ARefusedNameChangesNoFile)
{
    NP_PresetsNameEditor dialog("T");
    rename(dialog, rowOf(dialog, "A"), "../x");
    confirm(dialog);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].rfind("An error occurred while changing presets", 0), 0u) << shown()[0];
    EXPECT_EQ(files(), (std::vector<std::string>{"A.preset=A", "B.preset=B",
                                                 "Default.preset=Default"}));
}

TEST_F(NPPresetsManager, ATypeThatIsNoFolderNameListsNothing)
{
    NP_PresetsNameEditor dialog("../T");
    EXPECT_EQ(rows(dialog), 0);
}

} // namespace
