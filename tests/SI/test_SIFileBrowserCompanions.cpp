// The file browser's companions: the default extension list, the chooser
// query over the browser's name lists (rows, texts, the current row and the
// value it fills on a release), and the directory, extension and
// file-manager menus over the built-in file manager, and the default
// information panel.

#include "MSG_Queue.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "PI_FileTestSupport.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "LO_Text.h"
#include "RE_Event.h"
#include "SI_FileBrowserPrefs.h"
#include "SI_Looks.h"
#include "SI_TestSupport.h"
#include "SI_TextDisplay.h"
#include "UI_TextDisplay.h"
#include "UI_Event.h"
#include "UI_Object.h"
#include "UI_Value.h"
#include "UT_CharString.h"
#include "si_FB_ChooserQuery.h"
#include "si_FBDir_DynMenuList.h"
#include "si_FBExt_DynMenuList.h"
#include "si_FBFMgr_DynMenuList.h"
#include "si_FB_DefaultExtList.h"
#include "si_FB_DefaultInfoPanel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The reasons and sources of the notices a value announces.
class Heard : public UI_Object
{
public:
    explicit Heard(UI_Value &value)
    {
        value.addInterest(this, static_cast<UI_EventMethod>(&Heard::onChange));
    }
    std::vector<int> reasons;
    std::vector<UI_Object *> sources;

private:
    void onChange(UI_Event *event)
    {
        reasons.push_back(event->getReason());
        sources.push_back(event->getSource());
    }
};

class SIFBCompanions : public PI_FileFixture
{
protected:
    void SetUp() override
    {
        PI_FileFixture::SetUp();
        const char *home = getenv("HOME");
        myHome = home ? home : "";
        myHadHome = home != nullptr;
    }
    void TearDown() override
    {
        if (myHadHome)
            setenv("HOME", myHome.c_str(), 1);
        unsetenv("JOB");
        PI_FileFixture::TearDown();
    }
    static std::string orNull(const char *text) { return text ? text : "<null>"; }

private:
    std::string myHome;
    bool myHadHome = false;
};

// The chooser query measures with the shared looks: an X server.
class SIFBChooser : public SI_WidgetFixture
{
protected:
    static void pump() { MSG_Queue::get()->dispatch(0); }
};

// The default information panel with the plug-in manager's built-in file
// manager.
class SIFBInfoPanel : public SI_WidgetFixture
{
protected:
    void SetUp() override
    {
        SI_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(OS_Env::start());
        ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
        ASSERT_TRUE(PI_BuiltIns::start());
    }
    void TearDown() override
    {
        PI_BuiltIns::stop();
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
        SI_WidgetFixture::TearDown();
    }
    static void pump() { MSG_Queue::get()->dispatch(0); }
};

std::vector<UT_CharString>
names(std::initializer_list<const char *> list)
{
    std::vector<UT_CharString> out;
    for (const char *n : list)
        out.emplace_back(n);
    return out;
}

int
textWidth(int kind, const char *text)
{
    auto *look = dynamic_cast<LO_Text *>(SI_Looks::get()->getLook(kind));
    int width = 0, height = 0;
    if (look)
        look->measureText(width, height, text);
    return width;
}

} // namespace

// One entry, "All Files", without patterns or format, taking every file.
TEST_F(SIFBCompanions, DefaultExtensionList)
{
    si_FB_DefaultExtList list;
    EXPECT_EQ(list.getNumExtensions(), 1);
    EXPECT_STREQ(list.getLabel(0), "All Files");
    EXPECT_EQ(list.getExtensionPatterns(0), nullptr);
    EXPECT_EQ(list.getFormatName(0), nullptr);
    for (const char *name : {"a.vonk", "noext", ".hidden", "b.tif"})
        EXPECT_TRUE(list.accepts(0, name, nullptr)) << name;
    EXPECT_TRUE(list.accepts(0, "b.tif", "tif"));
}

// Without a list the query has no rows and null texts; a release with no
// current row leaves the value alone; a release over a row puts its text
// into the value and announces it to everyone with reason 1.
TEST_F(SIFBChooser, RowsAndRelease)
{
    UI_Value value("start.vonk");
    Heard heard(value);
    si_FB_ChooserQuery files(false, &value);
    si_FB_ChooserQuery dirs(true, &value);
    EXPECT_STREQ(files.getColumnLabel(0), "File");
    EXPECT_STREQ(dirs.getColumnLabel(0), "Directory");
    EXPECT_EQ(files.getNumColumns(300), 1);
    EXPECT_EQ(files.getNumRows(), 0);
    EXPECT_EQ(files.getItemLabel(0, 0), nullptr);
    RE_Event event{MSG_Address()};
    EXPECT_EQ(files.itemReleased(0, event), -1);
    pump();
    EXPECT_STREQ(value.getString(), "start.vonk");
    EXPECT_TRUE(heard.reasons.empty());

    // The file list finds the value's name (the last equal one); the
    // directory list does not follow the value.
    std::vector<UT_CharString> list =
        names({"a.vonk", "start.vonk", "a_much_longer_name_than_the_others.vonk", "start.vonk"});
    files.setList(&list);
    dirs.setList(&list);
    int widest = textWidth(SI_Looks::CHOOSER_ROW, list[2].buffer());
    ASSERT_GT(widest, textWidth(SI_Looks::CHOOSER_ROW, "a.vonk"));
    EXPECT_EQ(files.getColumnWidth(0, 300), widest);
    EXPECT_EQ(files.getHeaderLook(0), SI_Looks::get()->getLook(SI_Looks::CHOOSER_CELL));
    EXPECT_EQ(files.getItemLook(0, 0), SI_Looks::get()->getLook(SI_Looks::CHOOSER_ROW));
    EXPECT_GT(files.getRowHeight(0, 0), 0);
    EXPECT_EQ(files.getNumRows(), 4);
    EXPECT_EQ(files.getCurrent(), 3);
    EXPECT_TRUE(files.isItemSelected(0, 3));
    EXPECT_FALSE(files.isItemSelected(0, 1));
    EXPECT_EQ(dirs.getCurrent(), -1);
    EXPECT_STREQ(files.getItemLabel(0, 1), "start.vonk");
    EXPECT_EQ(files.getItemLabel(0, 4), nullptr);
    EXPECT_EQ(files.getItemLabel(0, -1), nullptr);

    files.setCurrentItem(0, 0);
    EXPECT_EQ(files.itemReleased(0, event), -1);
    pump();
    EXPECT_STREQ(value.getString(), "a.vonk");
    EXPECT_EQ(heard.reasons, std::vector<int>{1});
    EXPECT_EQ(heard.sources, std::vector<UI_Object *>{nullptr});

    // Following a typed name, then one that is not listed.
    value.setString("start.vonk");
    files.syncCurrent();
    EXPECT_EQ(files.getCurrent(), 3);
    value.setString("typed.vonk");
    files.syncCurrent();
    EXPECT_EQ(files.getCurrent(), -1);

    // Compressed, the rows are the sequence entries.
    std::vector<PI_FileIDSeqList::Element> sequences(2);
    sequences[0].name = "shot.$F4.tif";
    sequences[1].name = "typed.vonk";
    files.setCompressed(true);
    files.setSequences(&sequences);
    EXPECT_EQ(files.getNumRows(), 2);
    EXPECT_STREQ(files.getItemLabel(0, 0), "shot.$F4.tif");
    EXPECT_EQ(files.getCurrent(), 1);
    EXPECT_EQ(files.getColumnWidth(0, 300),
              std::max({textWidth(SI_Looks::CHOOSER_ROW, "shot.$F4.tif"),
                        textWidth(SI_Looks::CHOOSER_ROW, "typed.vonk"),
                        textWidth(SI_Looks::CHOOSER_CELL, "File")}));
    files.setSequences(nullptr);
    EXPECT_EQ(files.getNumRows(), 0);

    // An empty list measures only the title.
    std::vector<UT_CharString> none;
    dirs.setList(&none);
    EXPECT_EQ(dirs.getColumnWidth(0, 300), textWidth(SI_Looks::CHOOSER_CELL, "Directory"));

    si_FB_ChooserQuery unbound(false, nullptr);
    unbound.setList(&list);
    unbound.setCurrentItem(0, 1);
    EXPECT_EQ(unbound.itemReleased(0, event), -1);
    unbound.syncCurrent();
    EXPECT_EQ(unbound.getCurrent(), -1);
}

// The directory menu: ancestors nearest first, a separator, the variables
// that are defined, then the recent directories of the browser kind with
// a gap shown as a separator; the directory after the gap is still listed.
TEST_F(SIFBCompanions, DirectoryMenu)
{
    ASSERT_TRUE(SI_FileBrowserPrefs::start());
    SI_FileBrowserPrefs *prefs = SI_FileBrowserPrefs::get();
    PREF_Group *browser = PREF_Manager::get()->findGroup("User Interface/File Browser");
    ASSERT_NE(browser, nullptr);
    browser->beginBloc();
    browser->setString("Last Directory 1", "/first");
    browser->setString("Last Directory 3", "/third");
    browser->setString("Last Image Directory 1", "/images");
    browser->endBloc();
    MSG_Queue::get()->dispatch(0);
    ASSERT_EQ(prefs->getNumRecentDirectories(0), 2);

    std::string home = path("home/user");
    makeDirs("home/user");
    setenv("HOME", home.c_str(), 1);
    unsetenv("JOB");
    PI_FileMgr fm("filemanager");

    struct Case
    {
        const char *directory;
        int kind;
        bool job;
        std::vector<std::string> items;
    } cases[] = {
        {"/", 0, false, {"$HOME", "/first", "<null>", "/third"}},
        {"/", 1, true, {"$JOB", "$HOME", "/images"}},
        {"/a/b/c", 0, true, {"/a/b", "/a", "/", "<null>", "$JOB", "$HOME", "/first", "<null>",
                             "/third"}},
        {"$HOME/shots", 1, false, {"$HOME", path("home"), dir(), "/tmp", "/", "<null>", "$HOME",
                                   "/images"}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.directory);
        if (c.job)
            setenv("JOB", "/jobs/j1", 1);
        else
            unsetenv("JOB");
        si_FBDir_DynMenuList menu(c.kind);
        menu.rebuild(c.directory, fm);
        std::vector<std::string> items;
        for (int i = 0; i < menu.getNumItems(); ++i)
            items.push_back(orNull(menu.getItemLabel(i)));
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(menu.getInt(), 0);
    }

    // The project's globals define a variable before the environment.
    unsetenv("JOB");
    EXPECT_FALSE(si_FBDir_DynMenuList::hasVariable("JOB"));
    PREF_Group *globals = PREF_Manager::get()->createGroup("project/Globals");
    ASSERT_NE(globals, nullptr);
    ASSERT_NE(globals->createValue("JOB"), nullptr);
    globals->setString("JOB", "/jobs/j2");
    EXPECT_TRUE(si_FBDir_DynMenuList::hasVariable("JOB"));
    SI_FileBrowserPrefs::stop();
}

// The extension menu follows its list; the file-manager menu lists the
// registered file managers by label and finds them by name.
TEST_F(SIFBCompanions, ExtensionAndFileManagerMenus)
{
    si_FB_DefaultExtList extensions;
    si_FBExt_DynMenuList menu(&extensions);
    EXPECT_EQ(menu.getNumItems(), 1);
    EXPECT_STREQ(menu.getItemLabel(0), "All Files");
    EXPECT_EQ(menu.getInt(), 0);
    si_FBExt_DynMenuList none(nullptr);
    EXPECT_EQ(none.getNumItems(), 0);
    EXPECT_EQ(none.getItemLabel(0), nullptr);

    for (bool builtInOnly : {true, false})
    {
        SCOPED_TRACE(builtInOnly);
        si_FBFMgr_DynMenuList managers(builtInOnly);
        ASSERT_GE(managers.getNumItems(), 1);
        EXPECT_TRUE(!builtInOnly || managers.getNumItems() == 1);
        int index = -1;
        ASSERT_TRUE(managers.findItem("filemanager", index));
        EXPECT_STREQ(managers.getItemLabel(index), "Unix File Manager");
        EXPECT_STREQ(managers.getItemName(index), "filemanager");
        EXPECT_EQ(managers.getItemName(managers.getNumItems()), nullptr);
        EXPECT_EQ(managers.getItemLabel(-1), nullptr);
        EXPECT_FALSE(managers.findItem("nosuchmanager", index));
    }
}

// The default information panel: name, date and size lines from the
// built-in file manager's metadata; no size line when the size is unknown;
// "File Does Not Exist" without metadata. Its text display fills the panel.
TEST_F(SIFBInfoPanel, DefaultPanelTexts)
{
    char pattern[] = "/tmp/vonk_si_info.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string file = std::string(pattern) + "/shot a.vonk";
    {
        std::ofstream out(file, std::ios::binary);
        out << std::string(1234, 'x');
    }
    PI_FileMgr fm("filemanager");
    std::unique_ptr<PI_Metadata> info(fm.getFileInfo(file.c_str()));
    ASSERT_NE(info, nullptr);
    char date[1024];
    ASSERT_TRUE(fpiGetFileLastMod(info.get(), date, int(sizeof(date))));

    si_FB_DefaultInfoPanel panel(false, 0);
    panel.buildContents();
    ASSERT_EQ(panel.getNumChildren(), 1);
    auto *display = dynamic_cast<SI_TextDisplay *>(panel.getChild(0));
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->isStretchHorizontal());
    EXPECT_TRUE(display->isStretchVertical());

    struct Case
    {
        const char *name;
        PI_Metadata *metadata;
        bool dropSize;
        std::string text;
    } cases[] = {
        {"shot a.vonk", info.get(), false,
         "Filename: shot a.vonk\nLast modified: " + std::string(date) + "\nFile size: 1234"},
        {"shot a.vonk", info.get(), true,
         "Filename: shot a.vonk\nLast modified: " + std::string(date) + "\n"},
        {"gone.vonk", nullptr, false, "File Does Not Exist"},
        {nullptr, info.get(), false, "File Does Not Exist"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        if (c.dropSize)
            info->unset("FILESIZE");
        panel.showFile(c.name, file.c_str(), c.metadata, &fm);
        pump();
        EXPECT_EQ(std::string(panel.getText()), c.text);
        UT_CharString shown;
        display->getTextDisplay()->getText(shown);
        EXPECT_EQ(std::string(shown.buffer() ? shown.buffer() : ""), c.text);
    }

    // Without a layout object the display covers the inner area.
    panel.setSize(300, 200);
    panel.layout();
    int left = 0, bottom = 0, right = 0, top = 0;
    panel.getLookBorders(left, bottom, right, top);
    EXPECT_EQ(display->getRequestedX(), left);
    EXPECT_EQ(display->getRequestedY(), top);
    EXPECT_EQ(display->getRequestedWidth(), 300 - left - right);
    EXPECT_EQ(display->getRequestedHeight(), 200 - top - bottom);
    remove(file.c_str());
    rmdir(pattern);
}
