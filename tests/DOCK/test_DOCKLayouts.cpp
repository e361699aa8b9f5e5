// The layouts of a dock kind: the default layout from the layout search
// path or the built-in text, factory and named layouts, and the errors of a
// read shown in the error dialog.

#include "DOCK_ChildCreator.h"
#include "DOCK_DockCreator.h"
#include "DOCK_LayoutRecorder.h"
#include "DOCK_TestSupport.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_PathCache.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "DOCK_CornerChild.h"
#include "DOCK_Child.h"
#include "DOCK_LayoutsMenuList.h"
#include "LO_Text.h"
#include "SI_Button.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_MenuStrip.h"
#include "SI_PromptUser.h"
#include "UI_WindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

typedef DOCK_ChildCreator C;

// This callback lets nftw empty the scratch tree. std::remove deletes a file or an empty
// directory, so the walk must hand over a directory after its contents. A non-zero result ends the
// walk, which leaves the rest of the tree in place.
int
removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return std::remove(path);
}

// The texts live outside the fixture because keepShown is handed over as a plain function and has
// no fixture to reach. SetUp clears them, so each test counts its own messages alone.
std::vector<std::string> theShown;

// A null text is kept as an empty string, since a std::string must not be built from null. The
// call therefore still counts in theShown.
void
keepShown(const char *text, int, int)
{
    theShown.emplace_back(text ? text : "");
}

// A scratch home, user layouts directory and layout search path, the file layer and an error
// dialog that only keeps what it is asked to show.
class DOCKLayouts : public DOCK_ViewFixture
{
protected:
    // A failed ASSERT leaves only SetUp; the test body is then skipped but TearDown still runs, so
    // TearDown has to cope with a start that stopped halfway.
    void SetUp() override
    {
        DOCK_ViewFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before going on.
        if (HasFatalFailure())
            return;
        // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/vonk_dock_layouts.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        // The value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        const char *home = std::getenv("HOME");
        myHome = home ? home : "";
        // HOME changes before the managers start, so a start that looks it up finds the scratch
        // directory and not the home of whoever runs the tests.
        setenv("HOME", myDir.c_str(), 1);
        // Only the search directory is made here. The directories of myUser are not, so the save
        // tests also depend on them being made along the way.
        mkdir((myDir + "/search").c_str(), 0700);
        // The user's own layouts are searched after the others.
        myUser = myDir + "/.vonk/2.2/Layouts";
        setenv("VONK_LAYOUT_PATH", (myDir + "/search:" + myUser).c_str(), 1);
        ASSERT_TRUE(PREF_Manager::start());
        ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
        ASSERT_TRUE(PI_BuiltIns::start());
        ASSERT_TRUE(PI_PathCache::start());
        ASSERT_TRUE(UI_WindowManager::start());
        // This setting is static and outlives the test's docks, which is why TearDown sets it back
        // to null.
        DOCK_Dock::setUserLayoutsDirectory(myUser.c_str());
        theShown.clear();
        ASSERT_TRUE(SI_ErrorDialogMgr::start(&keepShown));
    }
    // The stops run in the reverse order of the starts in SetUp, so a service goes away before
    // those that were started ahead of it.
    void TearDown() override
    {
        SI_ErrorDialogMgr::stop();
        DOCK_Dock::setUserLayoutsDirectory(nullptr);
        UI_WindowManager::stop();
        PI_PathCache::stop();
        PI_BuiltIns::stop();
        // What the plugin manager prints while it stops is captured and dropped, to keep it out of
        // the test output. The capture has to be ended before another can begin, so the two calls
        // belong together.
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
        PREF_Manager::stop();
        unsetenv("VONK_LAYOUT_PATH");
        if (!myHome.empty())
            setenv("HOME", myHome.c_str(), 1);
        // FTW_DEPTH visits the contents before their directory, which removeEntry needs, and
        // FTW_PHYS does not follow symbolic links, so nothing outside the scratch tree is reached.
        // The 16 limits the directories held open at once, not the depth. An empty myDir means
        // that no scratch directory was made.
        if (!myDir.empty())
            nftw(myDir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
        DOCK_ViewFixture::TearDown();
    }

    // Writes a file below the layout search path, making its directory.
    void writeLayout(const std::string &relative, const std::string &text)
    {
        const std::string path = myDir + "/search/" + relative;
        // For "testbed/a.layout" the path is cut at its last slash to ".../search/testbed". Only
        // that one level is made, so relative may name a single folder. The result is ignored
        // because the folder already exists from the second file on.
        mkdir(path.substr(0, path.rfind('/')).c_str(), 0700);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the test goes on. A file already there is replaced.
        std::ofstream(path) << text;
    }

    // A file that is missing or cannot be opened gives an empty string, not a failure, so callers
    // that need the file must check for that.
    static std::string readFile(const std::string &path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Blank lines are kept as empty strings, but the newline at the end adds none: "{\n}\n" gives
    // "{" and "}", so back() is the last written line.
    static std::vector<std::string> lines(const std::string &text)
    {
        std::vector<std::string> out;
        std::string line;
        std::istringstream in(text);
        while (std::getline(in, line))
            out.push_back(line);
        return out;
    }
    // An item with a null label, such as a separator, is shown as "-", which lets a test compare
    // the whole menu as one list.
    static std::vector<std::string> labels(DOCK_LayoutsMenuList &menu)
    {
        std::vector<std::string> out;
        for (int i = 0; i < menu.getNumItems(); ++i)
            out.emplace_back(menu.getItemLabel(i) ? menu.getItemLabel(i) : "-");
        return out;
    }

    // myHome holds the HOME to put back. myUser lies below myDir, so saved layouts are removed
    // with the scratch tree.
    std::string myDir, myHome, myUser;
};

TEST_F(DOCKLayouts, DefaultLayoutFromTheSearchPathElseTheBuiltInText)
{
    DOCK_DockCreator kind("Test Bed", "testbed", nullptr,
                          "a = testtools( left, 120, 0, open );\n");
    {
        // Each restore gets a log and a dock of its own, so the lines of the first cannot show up
        // in the second. The log is declared first and so outlives the dock that writes to it.
        DOCK_LayoutLog log;
        DOCK_LayoutRecordingDock dock(log, "dock", &kind);
        EXPECT_TRUE(dock.restoreDefaultLayout());
        // The close comes first, so a restore replaces what the dock holds and does not add to it.
        // The single size 120 of the entry is recorded for both width and height.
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
        // The kind was made and restored once before the file existed, so the file has to be
        // looked for at each restore. The side right and the size 90 tell its entry from the
        // built-in one.
        DOCK_LayoutLog log;
        DOCK_LayoutRecordingDock dock(log, "dock", &kind);
        EXPECT_TRUE(dock.restoreDefaultLayout());
        EXPECT_EQ(log.lines, (std::vector<std::string>{"dock: window_close_all_children",
                                                       "dock: open testtools ds right la 0 si "
                                                       "90 90"}));
    }
    // The list was not cleared in between, so this covers both restores.
    EXPECT_EQ(theShown, std::vector<std::string>());
}

TEST_F(DOCKLayouts, KindWithoutTextOrFileStaysAsItIs)
{
    DOCK_DockCreator kind("Bare", "bare");
    DOCK_LayoutLog log;
    DOCK_LayoutRecordingDock dock(log, "dock", &kind);
    EXPECT_FALSE(dock.restoreDefaultLayout());
    EXPECT_FALSE(dock.loadFactoryLayout());
    // Not even the closing of the children is logged: with nothing to read, the dock must keep its
    // contents.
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
    // One line is the closing and two are requests, so the entry with the bad side is still opened
    // and the entry after it is still read.
    EXPECT_EQ(log.lines.size(), 3u);
    // Columns count from 0, and column 36 is the closing parenthesis of the first entry. The side
    // is judged when the argument list ends, not at the word "middle" in column 15.
    EXPECT_EQ(theShown, (std::vector<std::string>{"Error on line 1 (col 36): Unknown side"}));
}

// A corner view whose entry cannot be written.
class FailingCorner : public DOCK_CornerChild
{
public:
    FailingCorner(DOCK_ChildCreator *creator, DOCK_Dock *dock)
        : DOCK_CornerChild(creator, "broken1", dock, nullptr)
    {
        setName("broken1");
    }
    // The refusal touches neither the text nor the dock, so a save that fails with this child
    // fails through the returned false alone.
    bool writeLayout(int, UT_CharString &) override { return false; }
};

TEST_F(DOCKLayouts, SaveAsWritesTheKindsFolderOfTheUsersLayouts)
{
    DOCK_DockCreator kind("Test Bed", "testbed");
    DOCK_LayoutLog log;
    DOCK_LayoutRecordingDock dock(log, "dock", &kind);
    dock.setName("TestBed1");
    // The name, the kind's tag and this geometry together make the head of the saved entry,
    // "TestBed1 = testbed( 0, 0, 600, 400 )".
    dock.setGeometry(0, 0, 600, 400);
    EXPECT_TRUE(dock.saveLayoutAs("abc"));
    const std::string path = myUser + "/testbed/abc.layout";
    const std::vector<std::string> got = lines(readFile(path));
    ASSERT_GE(got.size(), 8u);
    EXPECT_EQ(got[0], "// User Interface Layout for Vonk 2.2 01-May-2002(Linux 2.4.5-pre3) by "
                      "Tarnwick");
    // "// Saved <date> by <full name> (<login>)"
    EXPECT_EQ(got[1].rfind("// Saved ", 0), 0u) << got[1];
    // Only the shape of this line is checked, since the date and the user differ from run to run.
    EXPECT_NE(got[1].find(" by "), std::string::npos) << got[1];
    EXPECT_EQ(got[1].back(), ')') << got[1];
    EXPECT_EQ(got[2], "");
    EXPECT_EQ(got[3], "version 2.2 \"01-May-2002\";");
    EXPECT_EQ(got[4], "");
    EXPECT_EQ(got[5], "TestBed1 = testbed( 0, 0, 600, 400 )");
    EXPECT_EQ(got[6], "{");
    EXPECT_EQ(got.back(), "}");
    EXPECT_EQ(theShown, std::vector<std::string>());

    // Names that could leave the folder, or name none, write nothing.
    for (const char *bad : {"../x", "a/b", "..", ".", "", "tab\there"})
    {
        SCOPED_TRACE(bad);
        // Clearing for each name makes every refusal show its own single message; otherwise one
        // name's message could stand in for another's.
        theShown.clear();
        EXPECT_FALSE(dock.saveLayoutAs(bad));
        EXPECT_EQ(theShown.size(), 1u);
    }
    // Seen from the kind's folder, "../x" would land here. readFile gives no text for a missing
    // file, so no lines means nothing was written.
    EXPECT_EQ(lines(readFile(myUser + "/x.layout")).size(), 0u);
    struct stat info;
    // "a/b" would need a folder "a" inside the kind's folder, and the check after this one looks a
    // level above the user's layouts.
    EXPECT_NE(stat((myUser + "/testbed/a").c_str(), &info), 0);
    EXPECT_NE(stat((myUser + "/../x.layout").c_str(), &info), 0);
}

TEST_F(DOCKLayouts, FailedSavesLeaveTheOldLayout)
{
    DOCK_DockCreator kind("Test Bed", "testbed");
    C corner("Corner", "testcorner", DOCK_ChildId(9, 1, 4), C::NO_TITLE_BAR, nullptr);
    DOCK_LayoutLog log;
    DOCK_LayoutRecordingDock dock(log, "dock", &kind);
    dock.setName("TestBed1");
    ASSERT_TRUE(dock.saveLayoutAs("Default"));
    const std::string path = myUser + "/testbed/Default.layout";
    const std::string before = readFile(path);
    // An empty text would make the comparison below worthless, because readFile also gives one for
    // a file that is gone.
    ASSERT_FALSE(before.empty());

    // An entry that cannot be written leaves the user default as it was.
    auto *broken = new FailingCorner(&corner, &dock);
    dock.addChild(broken);
    EXPECT_FALSE(dock.saveLayoutAs("Default"));
    // The same text as before shows that the failed save neither emptied the old file nor left
    // half of a new one in its place.
    EXPECT_EQ(readFile(path), before);
    ASSERT_EQ(theShown.size(), 1u);
    EXPECT_NE(theShown[0].find("Could not create file '" + path + "'"), std::string::npos);

    // A kind folder that cannot be made: nothing is written.
    DOCK_DockCreator other("Other", "other");
    DOCK_LayoutRecordingDock second(log, "second", &other);
    second.setName("Other1");
    // A plain file where the folder should go makes the creation fail whatever rights the test
    // runs with. It can be written because the earlier save already made myUser.
    std::ofstream(myUser + "/other") << "a file in the way\n";
    theShown.clear();
    EXPECT_FALSE(second.saveLayoutAs("abc"));
    ASSERT_EQ(theShown.size(), 1u);
    // The match stops at the quote that opens the reason, as the system's wording of it may vary.
    EXPECT_NE(theShown[0].find("Could not create directory '" + myUser + "/other' because: '"),
              std::string::npos)
        << theShown[0];
}

TEST_F(DOCKLayouts, MenuListsTheKindsSavedLayouts)
{
    DOCK_DockCreator kind("Test Bed", "testbed", nullptr, "");
    DOCK_LayoutLog log;
    DOCK_LayoutRecordingDock dock(log, "dock", &kind);
    dock.setName("TestBed1");
    DOCK_LayoutsMenuList *menu = dock.getLayoutsMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(labels(*menu), (std::vector<std::string>{"Factory Default", "-",
                                                       "Save As User Default", "Save As..."}));

    // Empty files will do, because the menu lists names and reads no layout here. notes.txt lacks
    // the .layout ending and must stay out of the list.
    writeLayout("testbed/a.layout", "");
    writeLayout("testbed/b.layout", "");
    writeLayout("testbed/Default.Rest.layout", "");
    writeLayout("testbed/notes.txt", "");
    // Seen only after the lists are dropped.
    EXPECT_EQ(menu->getNumItems(), 4);
    menu->dropLists();
    std::vector<std::string> got = labels(*menu);
    // Only the three file names are sorted, since a directory is read in no fixed order; the order
    // of the fixed items after them stays under test. Capitals sort first, hence "Default.Rest"
    // before "a".
    std::sort(got.begin(), got.begin() + 3);
    EXPECT_EQ(got, (std::vector<std::string>{"Default.Rest", "a", "b", "-", "Factory Default",
                                             "-", "Save As User Default", "Save As..."}));

    writeLayout("testbed/Default.layout", "");
    menu->dropLists();
    // Default.layout does not join the named layouts but adds one item, "User Default": 0 to 2 are
    // the names, 3 a separator, 4 and 5 the two defaults, 6 a separator, 7 and 8 the saves.
    EXPECT_EQ(menu->getNumItems(), 9);
    EXPECT_STREQ(menu->getItemLabel(4), "User Default");
    EXPECT_EQ(menu->getUserDefaultPath(), myDir + "/search/testbed/Default.layout");
    // Item 3 is a separator and has no path. The labels asked for next lie just outside the valid
    // range of 0 to 8.
    EXPECT_EQ(menu->getLayoutPath(3), nullptr);
    EXPECT_EQ(menu->getItemLabel(9), nullptr);
    EXPECT_EQ(menu->getItemLabel(-1), nullptr);

    // A save under a name shows on the next opening.
    ASSERT_TRUE(dock.saveLayoutAs("c"));
    // No dropLists is called here, so the save itself has to make the menu look again. The new
    // file lies below myUser and the others in the search directory, and the menu shows both.
    EXPECT_EQ(menu->getNumItems(), 10);
    // The place of "c" among the four named layouts is left open, for the same reason as the
    // sorting above.
    bool listed = false;
    for (int i = 0; i < 4; ++i)
        listed = listed || std::string(menu->getItemLabel(i)) == "c";
    EXPECT_TRUE(listed);
}

TEST_F(DOCKLayouts, MenuChoicesLoadSaveAndAskForAName)
{
    DOCK_DockCreator kind("Test Bed", "testbed", nullptr,
                          "f = testtools( left, 10, 0, open );\n");
    DOCK_LayoutLog log;
    DOCK_LayoutRecordingDock dock(log, "dock", &kind);
    dock.setName("TestBed1");
    // The two files and the built-in text differ in side and size, so the logged line tells which
    // of the three was read.
    writeLayout("testbed/a.layout", "a = testtools( top, 20, 0, open );\n");
    writeLayout("testbed/Default.layout", "d = testtools( right, 30, 0, open );\n");
    DOCK_LayoutsMenuList *menu = dock.getLayoutsMenu();
    // The indexes used below follow from these seven items: 0 is "a", 1 a separator, 2 the user
    // default, 3 the factory default, 4 a separator, 5 saves the user default and 6 asks for a
    // name.
    ASSERT_EQ(menu->getNumItems(), 7);

    // This acts as a pick in the menu: the value is set, the change is signalled, and the queue is
    // run so that a choice carried out through a message has taken effect before the checks.
    auto choose = [&](int index) {
        log.lines.clear();
        menu->setInt(index);
        menu->changed(nullptr, UI_VALUE_CHANGED);
        MSG_Queue::get()->dispatch(0);
    };
    const std::string closed = "dock: window_close_all_children";
    choose(0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{closed, "dock: open testtools ds top la 0 si "
                                                           "20 20"}));
    choose(2);
    EXPECT_EQ(log.lines, (std::vector<std::string>{closed, "dock: open testtools ds right la 0 "
                                                           "si 30 30"}));
    choose(3);
    EXPECT_EQ(log.lines, (std::vector<std::string>{closed, "dock: open testtools ds left la 0 "
                                                           "si 10 10"}));
    // Separators do nothing.
    choose(1);
    choose(4);
    EXPECT_TRUE(log.lines.empty());
    choose(5);
    struct stat info;
    // The user default was loaded from the search directory, but the save must go below myUser.
    EXPECT_EQ(stat((myUser + "/testbed/Default.layout").c_str(), &info), 0);

    // "Save As..." asks for the name, and the name typed saves.
    choose(6);
    SI_PromptUser *prompt = dock.getLayoutPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_STREQ(prompt->getTitle(), "Name for Layout?");
    ASSERT_NE(prompt->getValue(), nullptr);
    // Setting the text alone tells nobody; the change signal stands for the end of typing, and the
    // queue is run before the file is looked for.
    prompt->getValue()->setString("typed");
    prompt->getValue()->changed(nullptr, UI_VALUE_CHANGED);
    MSG_Queue::get()->dispatch(0);
    EXPECT_EQ(stat((myUser + "/testbed/typed.layout").c_str(), &info), 0);
    EXPECT_EQ(theShown, std::vector<std::string>());
}

TEST_F(DOCKLayouts, SecondaryMainWindowsUseTheRestLayouts)
{
    // The fifth argument is the text for secondary main windows. The kind without one has to fall
    // back to its ordinary text, as the second case shows.
    DOCK_DockCreator both("Main", "testmain", nullptr, "a = testtools( left, 10, 0, open );\n",
                          "r = testtools( right, 20, 0, open );\n");
    DOCK_DockCreator plain("Main", "testmain", nullptr, "a = testtools( left, 10, 0, open );\n");
    struct Case
    {
        DOCK_DockCreator *kind;
        uint32_t flags;
        const char *line;
    };
    const Case cases[] = {
        {&both, DOCK_Dock::FLAG_SECONDARY_MAIN, "dock: open testtools ds right la 0 si 20 20"},
        {&plain, DOCK_Dock::FLAG_SECONDARY_MAIN, "dock: open testtools ds left la 0 si 10 10"},
        {&both, 0, "dock: open testtools ds left la 0 si 10 10"},
    };
    for (const Case &c : cases)
    {
        DOCK_LayoutLog log;
        DOCK_LayoutRecordingDock dock(log, "dock", c.kind, c.flags);
        EXPECT_TRUE(dock.restoreDefaultLayout());
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[1], c.line);
    }
    // A Rest file wins for a secondary main window, and only for it.
    writeLayout("testmain/Default.Rest.layout", "f = testtools( top, 30, 0, open );\n");
    DOCK_LayoutLog log;
    DOCK_LayoutRecordingDock rest(log, "dock", &both, DOCK_Dock::FLAG_SECONDARY_MAIN);
    EXPECT_TRUE(rest.restoreDefaultLayout());
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1], "dock: open testtools ds top la 0 si 30 30");
    // Its user default is saved as the Rest one.
    rest.setName("Main1");
    // The saves are the last two items however many layouts are listed, so the count less 2 is
    // "Save As User Default".
    rest.chooseLayout(rest.getLayoutsMenu()->getNumItems() - 2);
    struct stat info;
    EXPECT_EQ(stat((myUser + "/testmain/Default.Rest.layout").c_str(), &info), 0);
    EXPECT_NE(stat((myUser + "/testmain/Default.layout").c_str(), &info), 0);
}

// The window menu of the test-bed kind: the toggle kinds first, one
// separator, then the kinds to add; with a view to replace no toggles, and
// its own kind disabled.
TEST_F(DOCKLayouts, WindowMenuListsTogglesThenKindsToAdd)
{
    // The dock below is made with 9, the first number of three of these ids. The id of elsewhere
    // differs from that of view only there, with 4, and its kind must not appear in the menu.
    C toggle("Toggle Tools", "toggletools", DOCK_ChildId(9, 0, 10), C::DOCKABLE | C::TOGGLE,
             &DOCKmakeTestView);
    C view("Test View", "testview", DOCK_ChildId(9, 3, 2), 0, &DOCKmakeTestView);
    C other("Other View", "otherview", DOCK_ChildId(9, 3, 3), 0, &DOCKmakeTestView);
    C elsewhere("Elsewhere", "elsewhere", DOCK_ChildId(4, 3, 2), 0, &DOCKmakeTestView);
    for (C *c : {&toggle, &view, &other, &elsewhere})
        DOCK_ChildCreator::registerCommands(c);
    {
        DOCK_Dock dock(9, "menus", nullptr, nullptr, DOCK_Dock::FLAG_LIST_NON_DOCKABLE);
        // The label is taken from the look of a button. An item that is no button, or has no text,
        // reads "-", and a disabled one gets " (off)", so the separator shows as "- (off)".
        auto items = [](SI_MenuStrip &menu) {
            std::vector<std::string> out;
            for (int i = 0; i < menu.getNumChildren(); ++i)
            {
                auto *item = dynamic_cast<SI_Button *>(menu.getChild(i));
                auto *text = item ? dynamic_cast<LO_Text *>(item->getLook()) : nullptr;
                std::string label = text && text->getText() ? text->getText() : "-";
                if (menu.getChild(i) && !menu.getChild(i)->isEnabled())
                    label += " (off)";
                out.push_back(label);
            }
            return out;
        };
        SI_MenuStrip menu(-1);
        dock.buildWindowMenu(&menu, true, true, nullptr);
        EXPECT_EQ(items(menu), (std::vector<std::string>{"Toggle Tools", "- (off)",
                                                         "Add Test View", "Add Other View"}));
        DOCK_Child *target = dock.findOrCreateChild(view.getId(), false);
        ASSERT_NE(target, nullptr);
        SI_MenuStrip replace(-1);
        dock.buildWindowMenu(&replace, true, true, target);
        EXPECT_EQ(items(replace), (std::vector<std::string>{"Replace with Test View (off)",
                                                            "Replace with Other View"}));
        // Without work-area views only the toggle is left.
        SI_MenuStrip docked(-1);
        dock.buildWindowMenu(&docked, true, false, nullptr);
        // The separator is gone too, since no kinds to add follow it.
        EXPECT_EQ(items(docked), (std::vector<std::string>{"Toggle Tools"}));
    }
    // The creators are locals of this test, so they must be unregistered before they go out of
    // scope. The block above has already ended the dock that used them.
    for (C *c : {&elsewhere, &other, &view, &toggle})
        DOCK_ChildCreator::unregisterCommands(c);
}

// A view holding a dock of its own: made with its default contents, the
// inner dock reads its kind's built-in layout; made without, it does not.
DOCK_LayoutLog *theInnerLog = nullptr;
// Both pointers are global because makeHolder is registered as a plain function. They point at
// locals of the test, which sets them before it asks for a view and clears them at its end.
DOCK_DockCreator *theInnerKind = nullptr;

// The unnamed flag is ignored and no layout is read here, so whether the inner dock gets its
// contents is decided by the caller. theInnerLog must be set, as it is used unchecked.
DOCK_Child *
makeHolder(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    auto *inner = new DOCK_LayoutRecordingDock(*theInnerLog, "inner", theInnerKind);
    auto *view = new DOCK_Child(creator, name, dock, inner);
    return view;
}

TEST_F(DOCKLayouts, ViewsHoldingADockReadItsBuiltInLayout)
{
    DOCK_DockCreator innerKind("Inner", "inner", nullptr, "k = testtools( top, 12, 0, open );\n");
    DOCK_LayoutLog log;
    theInnerLog = &log;
    theInnerKind = &innerKind;
    C holder("Holder", "holder", DOCK_ChildId(9, 3, 6), 0, &makeHolder);
    DOCK_ChildCreator::registerCommands(&holder);
    {
        // The block ends the outer dock while the log, the inner kind and the registered creator
        // still exist.
        DOCK_Dock outer(9, "outer", nullptr);
        ASSERT_NE(outer.findOrCreateChild(holder.getId(), false), nullptr);
        EXPECT_EQ(log.lines, (std::vector<std::string>{
                                 "inner: window_close_all_children",
                                 "inner: open testtools ds top la 0 si 12 12"}));
        // Clearing here makes the empty log below speak for the second call alone, the one that
        // passes true.
        log.lines.clear();
        ASSERT_NE(outer.findOrCreateChild(holder.getId(), true), nullptr);
        EXPECT_TRUE(log.lines.empty());
    }
    DOCK_ChildCreator::unregisterCommands(&holder);
    theInnerLog = nullptr;
    theInnerKind = nullptr;
}

} // namespace
