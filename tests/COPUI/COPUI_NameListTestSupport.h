#ifndef COPUI_NameListTestSupport_h
#define COPUI_NameListTestSupport_h

// The fixture of the name list managers over real files (presets, custom
// networks): the X server and looks, a scratch folder "T" named by a search
// path variable for the path cache, the error dialog recording what it
// would show, and the dialog's rows driven as a user would.

#include "COPUI_NameListEditor.h"
#include "COPUI_WidgetTestSupport.h"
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

class COPUI_NameListFixture : public COPUI_WidgetFixture
{
protected:
    // The variable names the search path; it holds the folder itself, or
    // its parent (for folders per node type) when parentOnPath is set.
    COPUI_NameListFixture(const char *variable, bool parentOnPath)
        : myVariable(variable), myParentOnPath(parentOnPath)
    {
    }
    void SetUp() override
    {
        COPUI_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        shown().clear();
        char pattern[] = "/tmp/copui_namelist_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        ASSERT_EQ(mkdir((myDir + "/T").c_str(), 0700), 0);
        const char *old = std::getenv(myVariable);
        myHadPath = old != nullptr;
        myOldPath = old ? old : "";
        setenv(myVariable, myParentOnPath ? myDir.c_str() : (myDir + "/T").c_str(), 1);
        ASSERT_TRUE(PI_PathCache::start());
        ASSERT_TRUE(SI_ErrorDialogMgr::start(&record));
    }
    void TearDown() override
    {
        SI_ErrorDialogMgr::stop();
        PI_PathCache::stop();
        if (myHadPath)
            setenv(myVariable, myOldPath.c_str(), 1);
        else
            unsetenv(myVariable);
        for (const std::string &f : names())
            unlink((myDir + "/T/" + f).c_str());
        rmdir((myDir + "/T").c_str());
        rmdir(myDir.c_str());
        COPUI_WidgetFixture::TearDown();
    }
    void put(const std::string &file, const std::string &text)
    {
        std::ofstream(myDir + "/T/" + file) << text;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        if (DIR *d = opendir((myDir + "/T").c_str()))
        {
            while (dirent *e = readdir(d))
                if (e->d_name[0] != '.')
                    out.push_back(e->d_name);
            closedir(d);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // "file=contents" of every file of the folder, sorted.
    std::vector<std::string> files() const
    {
        std::vector<std::string> out;
        for (const std::string &f : names())
        {
            std::ifstream in(myDir + "/T/" + f);
            std::stringstream s;
            s << in.rdbuf();
            out.push_back(f + "=" + s.str());
        }
        return out;
    }
    static copui_NLEName *row(COPUI_NameListEditor &dialog, int i)
    {
        return dynamic_cast<copui_NLEName *>(dialog.getScrollList()->getScrollArea()->getChild(i));
    }
    static int rows(COPUI_NameListEditor &dialog)
    {
        return dialog.getScrollList()->getScrollArea()->getNumChildren();
    }
    // The row showing the name; -1 when none does.
    static int rowOf(COPUI_NameListEditor &dialog, const char *name)
    {
        for (int i = 0; i < rows(dialog); ++i)
            if (std::string(row(dialog, i)->getValue()->getString()) == name)
                return i;
        return -1;
    }
    static void rename(COPUI_NameListEditor &dialog, int i, const char *text)
    {
        row(dialog, i)->getValue()->setString(text);
        row(dialog, i)->getValue()->changed(nullptr, 1);
        SIdispatch();
        SIdispatch();
    }
    static void confirm(COPUI_NameListEditor &dialog)
    {
        dialog.open();
        UI_Action action(dialog.getAddress(), UI_Action::CONFIRM_YES);
        action.addTarget(dialog.getAddress());
        delete dialog.handleMessage(&action);
        SIdispatch();
    }
    // What the error dialog was asked to show.
    static std::vector<std::string> &shown()
    {
        static std::vector<std::string> texts;
        return texts;
    }

    std::string myDir;

private:
    static void record(const char *text, int, int) { shown().push_back(text); }

    const char *myVariable;
    bool myParentOnPath;
    std::string myOldPath;
    bool myHadPath = false;
};

#endif
