// The layouts of a dock kind: the default layout from the layout search
// path or the built-in text, factory and named layouts, and the errors of a
// read shown in the error dialog.

#include "DOCK_DockCreator.h"
#include "DOCK_LayoutRecorder.h"
#include "DOCK_TestSupport.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_PathCache.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "SI_ErrorDialogMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

int
removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return std::remove(path);
}

std::vector<std::string> theShown;

void
keepShown(const char *text, int, int)
{
    theShown.emplace_back(text ? text : "");
}

// A scratch home and layout search path, the file layer and an error
// dialog that only keeps what it is asked to show.
class DOCKLayouts : public DOCK_ViewFixture
{
protected:
    void SetUp() override
    {
        DOCK_ViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        char pattern[] = "/tmp/vonk_dock_layouts.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        const char *home = std::getenv("HOME");
        myHome = home ? home : "";
        setenv("HOME", myDir.c_str(), 1);
        mkdir((myDir + "/search").c_str(), 0700);
        setenv("VONK_LAYOUT_PATH", (myDir + "/search").c_str(), 1);
        ASSERT_TRUE(PREF_Manager::start());
        ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
        ASSERT_TRUE(PI_BuiltIns::start());
        ASSERT_TRUE(PI_PathCache::start());
        theShown.clear();
        ASSERT_TRUE(SI_ErrorDialogMgr::start(&keepShown));
    }
    void TearDown() override
    {
        SI_ErrorDialogMgr::stop();
        PI_PathCache::stop();
        PI_BuiltIns::stop();
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
        PREF_Manager::stop();
        unsetenv("VONK_LAYOUT_PATH");
        if (!myHome.empty())
            setenv("HOME", myHome.c_str(), 1);
        if (!myDir.empty())
            nftw(myDir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
        DOCK_ViewFixture::TearDown();
    }

    // Writes a file below the layout search path, making its directory.
    void writeLayout(const std::string &relative, const std::string &text)
    {
        const std::string path = myDir + "/search/" + relative;
        mkdir(path.substr(0, path.rfind('/')).c_str(), 0700);
        std::ofstream(path) << text;
    }

    std::string myDir, myHome;
};

TEST_F(DOCKLayouts, DefaultLayoutFromTheSearchPathElseTheBuiltInText)
{
    DOCK_DockCreator kind("Test Bed", "testbed", nullptr,
                          "a = testtools( left, 120, 0, open );\n");
    {
        DOCK_LayoutLog log;
        DOCK_LayoutRecordingDock dock(log, "dock", &kind);
        EXPECT_TRUE(dock.restoreDefaultLayout());
        EXPECT_EQ(log.lines, (std::vector<std::string>{"dock: window_close_all_children",
                                                       "dock: open testtools ds left la 0 si "
                                                       "120 120"}));
    }
    // A saved default of the kind wins; the window head of the file stands
    // for this dock.
    writeLayout("testbed/Default.layout",
                "version 2.2 \"01-May-2002\";\n\nTestBed1 = testbed( 0, 0, 640, 480 )\n{\n"
                "  b = testtools( right, 90, 0, open );\n}\n");
    {
        DOCK_LayoutLog log;
        DOCK_LayoutRecordingDock dock(log, "dock", &kind);
        EXPECT_TRUE(dock.restoreDefaultLayout());
        EXPECT_EQ(log.lines, (std::vector<std::string>{"dock: window_close_all_children",
                                                       "dock: open testtools ds right la 0 si "
                                                       "90 90"}));
    }
    EXPECT_EQ(theShown, std::vector<std::string>());
}

TEST_F(DOCKLayouts, KindWithoutTextOrFileStaysAsItIs)
{
    DOCK_DockCreator kind("Bare", "bare");
    DOCK_LayoutLog log;
    DOCK_LayoutRecordingDock dock(log, "dock", &kind);
    EXPECT_FALSE(dock.restoreDefaultLayout());
    EXPECT_FALSE(dock.loadFactoryLayout());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(DOCKLayouts, ReadErrorsAreShownAndWhatWasReadStays)
{
    DOCK_DockCreator kind("Test Bed", "testbed", nullptr,
                          "a = testtools( middle, 120, 0, open );\n"
                          "b = testtools( top, 30, 0, open );\n");
    DOCK_LayoutLog log;
    DOCK_LayoutRecordingDock dock(log, "dock", &kind);
    EXPECT_TRUE(dock.loadFactoryLayout());
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(theShown, (std::vector<std::string>{"Error on line 1 (col 36): Unknown side"}));
}

} // namespace
