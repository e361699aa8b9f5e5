// The custom network manager on a running X server: files by name ("my"
// for "my.custom.custom"), a swap through the dialog, and a refused delete
// that shows the error and leaves the renames of the same use undone.

#include "COPUI_WidgetTestSupport.h"
#include "WS_CustomNameEditor.h"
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

class WSCustomNames : public COPUI_WidgetFixture
{
protected:
    void SetUp() override
    {
        COPUI_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        theShown.clear();
        char pattern[] = "/tmp/ws_customs_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        ASSERT_EQ(mkdir((myDir + "/T").c_str(), 0700), 0);
        const char *old = std::getenv("VONK_CUSTOMNODE_PATH");
        myHadPath = old != nullptr;
        myOldPath = old ? old : "";
        setenv("VONK_CUSTOMNODE_PATH", (myDir + "/T").c_str(), 1);
        ASSERT_TRUE(PI_PathCache::start());
        ASSERT_TRUE(SI_ErrorDialogMgr::start(&record));
        for (const char *name : {"A", "B", "my.custom"})
            std::ofstream(myDir + "/T/" + name + ".custom") << name;
    }
    void TearDown() override
    {
        SI_ErrorDialogMgr::stop();
        PI_PathCache::stop();
        if (myHadPath)
            setenv("VONK_CUSTOMNODE_PATH", myOldPath.c_str(), 1);
        else
            unsetenv("VONK_CUSTOMNODE_PATH");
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
    static copui_NLEName *row(WS_CustomNameEditor &dialog, int i)
    {
        return dynamic_cast<copui_NLEName *>(dialog.getScrollList()->getScrollArea()->getChild(i));
    }
    static void rename(WS_CustomNameEditor &dialog, int i, const char *text)
    {
        row(dialog, i)->getValue()->setString(text);
        row(dialog, i)->getValue()->changed(nullptr, 1);
        SIdispatch();
        SIdispatch();
    }
    static void confirm(WS_CustomNameEditor &dialog)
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

TEST_F(WSCustomNames, SwapsNamesThroughTheDialog)
{
    WS_CustomNameEditor dialog;
    EXPECT_STREQ(dialog.getTitle(), "Manage Custom");
    ASSERT_EQ(dialog.getScrollList()->getScrollArea()->getNumChildren(), 3);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i)
        names.push_back(row(dialog, i)->getValue()->getString());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "my"}));
    const int a = std::string(row(dialog, 0)->getValue()->getString()) == "A"   ? 0
                  : std::string(row(dialog, 1)->getValue()->getString()) == "A" ? 1
                                                                                : 2;
    const int b = std::string(row(dialog, 0)->getValue()->getString()) == "B"   ? 0
                  : std::string(row(dialog, 1)->getValue()->getString()) == "B" ? 1
                                                                                : 2;
    rename(dialog, b, "C");
    rename(dialog, a, "B");
    rename(dialog, b, "A");
    confirm(dialog);
    EXPECT_TRUE(theShown.empty());
    EXPECT_EQ(files(), (std::vector<std::string>{"A.custom=B", "B.custom=A",
                                                 "my.custom.custom=my.custom"}));
}

TEST_F(WSCustomNames, ARefusedDeleteShowsTheErrorAndRenamesNothing)
{
    WS_CustomNameEditor dialog;
    // The file goes before the dialog's delete gets to it.
    for (int i = 0; i < 3; ++i)
        if (std::string(row(dialog, i)->getValue()->getString()) == "my")
        {
            row(dialog, i)->getSelectionValue()->setInt(1);
            ASSERT_EQ(unlink((myDir + "/T/my.custom.custom").c_str()), 0);
        }
    UI_Action del(dialog.getAddress(), UI_Action::DELETE);
    del.addTarget(dialog.getAddress());
    delete dialog.handleMessage(&del);
    SIdispatch();
    for (int i = 0; i < dialog.getScrollList()->getScrollArea()->getNumChildren(); ++i)
        if (std::string(row(dialog, i)->getValue()->getString()) == "A")
            rename(dialog, i, "Z");
    confirm(dialog);
    ASSERT_EQ(theShown.size(), 1u);
    EXPECT_EQ(theShown[0].rfind("An error occurred while changing customs", 0), 0u) << theShown[0];
    EXPECT_EQ(files(), (std::vector<std::string>{"A.custom=A", "B.custom=B"}));
}

} // namespace
