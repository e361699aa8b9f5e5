// The preset manager on a running X server: the presets of a type by name
// (the user default left out), a swap of two names through the dialog, and
// a refused name that shows the error and changes no file.

#include "COPUI_WidgetTestSupport.h"
#include "NP_PresetsNameEditor.h"
#include "PI_PathCache.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_ScrollFinite.h"
#include "UI_Action.h"
#include "UI_ScrollFinite.h"
#include "UI_Value.h"
#include "copui_NLEName.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> theShown;

void
record(const char *text, int, int)
{
    theShown.push_back(text);
}

class NPPresetsManager : public COPUI_WidgetFixture
{
protected:
    void SetUp() override
    {
        COPUI_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        theShown.clear();
        char pattern[] = "/tmp/np_presets_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        ASSERT_EQ(mkdir((myDir + "/T").c_str(), 0700), 0);
        const char *old = std::getenv("VONK_PRESET_PATH");
        myHadPath = old != nullptr;
        myOldPath = old ? old : "";
        setenv("VONK_PRESET_PATH", myDir.c_str(), 1);
        ASSERT_TRUE(PI_PathCache::start());
        ASSERT_TRUE(SI_ErrorDialogMgr::start(&record));
        for (const char *name : {"A", "B", "Default"})
            std::ofstream(myDir + "/T/" + name + ".preset") << name;
    }
    void TearDown() override
    {
        SI_ErrorDialogMgr::stop();
        PI_PathCache::stop();
        if (myHadPath)
            setenv("VONK_PRESET_PATH", myOldPath.c_str(), 1);
        else
            unsetenv("VONK_PRESET_PATH");
        for (const std::string &f : files())
            unlink((myDir + "/T/" + f).c_str());
        rmdir((myDir + "/T").c_str());
        rmdir(myDir.c_str());
        COPUI_WidgetFixture::TearDown();
    }
    std::vector<std::string> files() const
    {
        std::vector<std::string> out;
        if (DIR *d = opendir((myDir + "/T").c_str()))
        {
            while (dirent *e = readdir(d))
                if (e->d_name[0] != '.')
                {
                    std::ifstream in(myDir + "/T/" + e->d_name);
                    std::stringstream s;
                    s << in.rdbuf();
                    out.push_back(std::string(e->d_name) + "=" + s.str());
                }
            closedir(d);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static copui_NLEName *row(NP_PresetsNameEditor &dialog, int i)
    {
        return dynamic_cast<copui_NLEName *>(dialog.getScrollList()->getScrollArea()->getChild(i));
    }
    static void rename(NP_PresetsNameEditor &dialog, int i, const char *text)
    {
        row(dialog, i)->getValue()->setString(text);
        row(dialog, i)->getValue()->changed(nullptr, 1);
        SIdispatch();
        SIdispatch();
    }
    static void confirm(NP_PresetsNameEditor &dialog)
    {
        dialog.open();
        UI_Action action(dialog.getAddress(), UI_Action::CONFIRM_YES);
        action.addTarget(dialog.getAddress());
        delete dialog.handleMessage(&action);
        SIdispatch();
    }

    std::string myDir;
    std::string myOldPath;
    bool myHadPath = false;
};

TEST_F(NPPresetsManager, SwapsNamesThroughTheDialog)
{
    NP_PresetsNameEditor dialog("T");
    ASSERT_EQ(dialog.getScrollList()->getScrollArea()->getNumChildren(), 2);
    EXPECT_STREQ(row(dialog, 0)->getValue()->getString(), "A");
    EXPECT_STREQ(row(dialog, 1)->getValue()->getString(), "B");
    // The rows stay distinct, so the swap goes by way of a third name.
    rename(dialog, 1, "C");
    rename(dialog, 0, "B");
    rename(dialog, 1, "A");
    confirm(dialog);
    EXPECT_TRUE(theShown.empty());
    EXPECT_EQ(files(), (std::vector<std::string>{"A.preset=B", "B.preset=A",
                                                 "Default.preset=Default"}));
}

TEST_F(NPPresetsManager, ARefusedNameChangesNoFile)
{
    NP_PresetsNameEditor dialog("T");
    rename(dialog, 0, "../x");
    confirm(dialog);
    ASSERT_EQ(theShown.size(), 1u);
    EXPECT_EQ(theShown[0].rfind("An error occurred while changing presets", 0), 0u) << theShown[0];
    EXPECT_EQ(files(), (std::vector<std::string>{"A.preset=A", "B.preset=B",
                                                 "Default.preset=Default"}));
}

TEST_F(NPPresetsManager, ATypeThatIsNoFolderNameListsNothing)
{
    NP_PresetsNameEditor dialog("../T");
    EXPECT_EQ(dialog.getScrollList()->getScrollArea()->getNumChildren(), 0);
}

} // namespace
