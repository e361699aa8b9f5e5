// The layout reader: texts read into a recording dock, and what requests,
// value actions and errors they give; whole-window layouts read against
// the window manager (reuse of the windows on screen, bounds of the numbers
// of a window entry).

#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_DockingArea.h"
#include "DOCK_LayoutRecorder.h"
#include "DOCK_Reader.h"
#include "DOCK_TestSupport.h"
#include "FRD_Reader.h"
#include "UI_TopLevelWindow.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowCreator.h"
#include "UI_WindowManager.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each text is read into a fresh recording dock, and the outcome is handed back as plain values. A
// test can then compare the full order of requests and the full error text after the dock and the
// reader are gone.
class DOCKReader : public DOCK_ViewFixture
{
protected:
    // ok is the result of the read itself, errors the messages joined by newlines, and layouts how
    // often the dock was laid out.
    struct Read
    {
        bool ok;
        std::vector<std::string> lines;
        std::string errors;
        int layouts;
    };

    // Reads the text with a reader made for a recording dock.
    static Read readInto(const std::string &text)
    {
        // The log is declared outside the block because the dock writes to it and must go first.
        DOCK_LayoutLog log;
        Read r;
        {
            DOCK_LayoutRecordingDock dock(log);
            UT_ErrorList list;
            // Errors of the read are collected in the local list. It must be popped before it goes
            // out of scope, or the manager would keep a pointer to a dead list.
            UT_ErrorMgr::get()->pushErrorList(&list);
            UT_StrStream stream;
            stream.setString(text.c_str());
            {
                // The block ends the reader before the errors and the layout count are taken, so
                // work done in its destructor is counted too.
                DOCK_Reader reader(dock.getAddress());
                r.ok = FRD_Reader::readSection(stream, nullptr, nullptr, &reader);
            }
            UT_ErrorMgr::get()->popErrorList();
            UT_CharString messages;
            list.getMessages(messages);
            // With no messages the buffer may be null, which is turned into an empty string.
            r.errors = messages.buffer() ? messages.buffer() : "";
            r.layouts = dock.layouts;
        }
        r.lines = log.lines;
        return r;
    }
};

// A reported error does not by itself make ok false: an unknown side or even a syntax error leaves
// it true, while a version that is too new breaks off the read and makes it false.
struct ReaderCase
{
    const char *what;
    const char *text;
    bool ok;
    std::vector<std::string> lines; // after the dock's children are closed
    // The whole text is compared, so positions matter. Lines count from 1 and columns from 0: in
    // "k: 1;" the error at column 4 is at the semicolon.
    const char *errors;
};

TEST_F(DOCKReader, TextsBecomeRequestsAndErrors)
{
    // Sizes beside another view are recorded as fractions, so 40 becomes 0.4%. Sizes of docked
    // views are held to the 1280 by 1024 screen and layers to 0 to 64: 100000 becomes 1280, -5
    // becomes 0, and layer 1000000000 becomes 64. Entries read before an error stay.
    const std::vector<ReaderCase> cases = {
        {"no version: node stays", "tb = node( top, 0 );\n", true,
         {"dock: open node ds top la 0"}, ""},
        {"undated 1.0: node becomes main", "version 1.0;\ntb = node( top, 0 );\n", true,
         {"dock: open main ds top la 0"}, ""},
        {"dated 1.2 of 2001 keeps node", "version 1.2 \"01-Jan-2001\";\ntb = node( top, 0 );\n",
         true, {"dock: open node ds top la 0"}, ""},
        {"newer version ends the read",
         "a = testtools( left, 120, 1, open );\nversion 2.3 \"01-Jan-2003\";\n"
         "b = testtools( right, 50, 0, open );\n",
         false, {"dock: open testtools ds left la 1 si 120 120"},
         "Error on line 2 (col 25): version is newer"},
        {"unknown side", "a = testtools( middle, 120, 0, open );\n", true,
         {"dock: open testtools"}, "Error on line 1 (col 36): Unknown side"},
        {"VR beside a known and an unknown view",
         "v = testview\n{\n}\nw = testview( right of v, 40 )\n{\n}\n"
         "x = testview( bottom of nosuch, 50 )\n{\n}\n",
         true,
         {"dock: open testview ndl", "dock: open testview si 0.4% 0.4% rt view1 rs right ndl",
          "dock: open testview ndl"},
         "Error on line 7 (col 35): Unknown view"},
        {"values of a view and of the dock",
         "auto_key_mode: true;\nghost: false;\nv = testview\n{\n  size: 50 50;\n"
         "  position: 0 \"a b\";\n  mode: fast;\n}\n",
         true,
         {"dock: toggle_value auto_key_mode on", "dock: toggle_value ghost off",
          "dock: open testview ndl", "view1: set_value size 50 50",
          "view1: set_value position 0 a b", "view1: set_value mode fast"},
         ""},
        {"another dock's entry fills this dock",
         "Other1 = worksheet( 0, 0, 800, 600 )\n{\n  a = testtools( left, 120, 0, open );\n}\n",
         true, {"dock: open testtools ds left la 0 si 120 120"}, ""},
        {"syntax error skips to the next window",
         "oops oops {\n  x: 1;\n}\nb = testtools( right, 100, 0, open );\n", true,
         {"dock: open testtools ds right la 0 si 100 100"},
         "Error on line 1 (col 5): parse error\nError on line 3 (col 0): Skipping to next "
         "window"},
        {"sizes and layers held to the screen",
         "a = testtools( left, 100000, 1000000000, open );\n"
         "b = testtools( top, -5, -1, open );\n"
         "c = testcorner( topleft, 5000, 5000, open );\n"
         "t = testbar( bottom, 1000000000 );\n",
         true,
         {"dock: open testtools ds left la 64 si 1280 1280",
          "dock: open testtools ds top la 0 si 0 0",
          "dock: open testcorner ds topleft si 1280 1024",
          "dock: open testbar ds bottom la 64"},
         ""},
        {"a shut corner is shuttered by its view",
         "c = testcorner( bottomright, 200, 150, shutter );\n", true,
         {"dock: open testcorner ds bottomright si 200 150", "view1: dock_action child_shutter"},
         ""},
        {"nothing under a failed creation",
         "f = fail( left, 10, 0, open )\n{\n  y = testtools( left, 10, 0, open );\n  k: 1;\n"
         "  v = testview;\n}\nz = testtools( right, 10, 0, open );\n",
         true,
         {"dock: open fail ds left la 0 si 10 10", "dock: open testtools ds right la 0 si 10 10"},
         "Error on line 1 (col 28): Couldn't create tool area"},
        // The terminator of the refused entry still ends an element: here
        // the dock's, so that the value after it has no view to go to.
        {"VR needs of", "v = testview;\nw = testview( right at v, 50 );\nk: 1;\n", true,
         {"dock: open testview ndl"},
         "Error on line 2 (col 29): expecting \"<side> of <view>\"\n"
         "Error on line 3 (col 4): Can't set value outside of a view"},
    };
    for (const ReaderCase &c : cases)
    {
        SCOPED_TRACE(c.what);
        Read r = readInto(c.text);
        EXPECT_EQ(r.ok, c.ok);
        // front() and erase() below need at least one line.
        ASSERT_FALSE(r.lines.empty());
        EXPECT_EQ(r.lines.front(), "dock: window_close_all_children");
        // The closing of the children starts every read, so the table leaves it out.
        r.lines.erase(r.lines.begin());
        EXPECT_EQ(r.lines, c.lines);
        EXPECT_EQ(r.errors, c.errors);
        // The dock is laid out once, when the read is over.
        EXPECT_EQ(r.layouts, 1);
    }
}

// A tag with blanks, quotes, braces, ";" and UTF-8 is written quoted by
// every writer and read back as it was.
TEST_F(DOCKReader, WordsThatAreNotPlainNamesSurviveWritingAndReading)
{
    const char *tag = "my \"tools\"; {x} \xc3\xa9t\xc3\xa9";
    DOCK_ChildCreator tools("Tools", tag, DOCK_ChildId(9, 0, 7), DOCK_ChildCreator::DOCKABLE,
                            nullptr);
    DOCK_Dock dock(nullptr, 9);
    DOCK_DockingArea area(&dock, 4, 0);
    auto *view = new DOCK_Child(&tools, "v", &dock, nullptr);
    // The view's name is the tag with a 1 added, so the name needs the same quoting as the tag.
    const std::string name = std::string(tag) + "1";
    view->setName(name.c_str());
    area.insertView(view, nullptr);
    UT_CharString out;
    ASSERT_TRUE(area.writeLayout(0, out));
    // The final 1 of the name is written \x31 because a hex escape takes in all hex digits after
    // it: "\xa91" would be one escape and not a byte followed by a 1.
    EXPECT_STREQ(out.buffer(), "\"my \\\"tools\\\"; {x} \xc3\xa9t\xc3\xa9\x31\" = \"my "
                               "\\\"tools\\\"; {x} \xc3\xa9t\xc3\xa9\"( left, 140, 0, open );\n");
    // The written text is read back as it is, followed by quoted names with blanks. The last entry
    // refers to "a b1", which is the second view opened and therefore recorded as view2.
    Read r = readInto(std::string(out.buffer())
                      + "\"a b1\" = \"a b\"\n{\n}\nc = \"c d\"( right of \"a b1\", 50 )\n{\n}\n");
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "dock: window_close_all_children",
                           std::string("dock: open ") + tag + " ds left la 0 si 140 140",
                           "dock: open a b ndl",
                           "dock: open c d si 0.5% 0.5% rt view2 rs right ndl"}));
}

TEST_F(DOCKReader, ValueOutsideEveryEntryWithoutWindow)
{
    UT_ErrorList list;
    UT_ErrorMgr::get()->pushErrorList(&list);
    UT_StrStream stream;
    stream.setString("k: 1;\nv = testview;\n");
    {
        // This reader gets no dock address, so the first value has neither a window nor a view to
        // go to. That is reported, yet the read goes on to the end and succeeds.
        DOCK_Reader reader;
        EXPECT_TRUE(FRD_Reader::readSection(stream, nullptr, nullptr, &reader));
    }
    UT_ErrorMgr::get()->popErrorList();
    UT_CharString messages;
    list.getMessages(messages);
    EXPECT_STREQ(messages.buffer(), "Error on line 1 (col 4): Can't set value outside of a view");
}

// Whole windows read against the window manager: windows of the type
// "testwin" hold a recording dock named after the window.
class DOCKReaderWindows : public DOCKReader
{
protected:
    void SetUp() override
    {
        DOCKReader::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(UI_WindowManager::start());
        // create() reaches the log through this pointer, so it is set before the creator is
        // registered and a window can be made.
        theLog = &log;
        UI_WindowManager::get()->registerCreator(&creator);
    }
    void TearDown() override
    {
        // Windows are closed before the creator is unregistered and theLog is cleared, since their
        // docks write to that log.
        UI_WindowManager::get()->closeWindow(MSG_Address());
        UI_WindowManager::get()->unregisterCreator(&creator);
        UI_WindowManager::stop();
        theLog = nullptr;
        DOCKReader::TearDown();
    }

    // It is static so that it can serve as the creator's function, and takes the log from theLog
    // for that reason. Window and dock get the same name, so each logged line tells its window.
    static UI_TopLevelWindow *create(UI_WindowCreator *creator, const char *name, int screen,
                                     int)
    {
        auto *window = new UI_TopLevelWindow(name, name, creator, screen, nullptr, false);
        window->setName(name);
        window->addChild(new DOCK_LayoutRecordingDock(*theLog, name));
        return window;
    }
    // The dock is the first child that create() adds; a first child of another type gives null.
    static DOCK_LayoutRecordingDock *dockOf(UI_TopLevelWindow *window)
    {
        return dynamic_cast<DOCK_LayoutRecordingDock *>(window->getChild(0));
    }
    // The values are x, y, width, height and screen, in that order. The place and size are those
    // requested, not those a window system granted.
    static std::vector<int> geometry(UI_TopLevelWindow *window)
    {
        return {window->getRequestedX(), window->getRequestedY(), window->getRequestedWidth(),
                window->getRequestedHeight(), window->getScreen()};
    }

    DOCK_LayoutLog log;
    UI_WindowCreator creator{"Test Window", "testwin", &DOCKReaderWindows::create, 0};
    static DOCK_LayoutLog *theLog;
};

DOCK_LayoutLog *DOCKReaderWindows::theLog = nullptr;

TEST_F(DOCKReaderWindows, ReusesWindowsPerScreenAndHoldsNewOnesToTheScreen)
{
    UI_WindowManager *manager = UI_WindowManager::get();
    UI_WindowActionOpen open(MSG_Address(), UI_WindowAction::WINDOW_OPEN);
    open.setWindowType("testwin");
    open.setScreen(0);
    open.setLocation(10, false, 20, false);
    open.setSize(300, false, 200, false);
    ASSERT_NE(manager->openWindow(open), nullptr);
    UI_TopLevelWindow *first = manager->getWindow(0);
    // Geometry and layout count are noted before the read, so that the checks below can tell what
    // the read itself changed.
    const std::vector<int> before = geometry(first);
    const int layoutsBefore = dockOf(first)->layouts;

    UT_ErrorList list;
    UT_ErrorMgr::get()->pushErrorList(&list);
    UT_StrStream stream;
    // D comes first but asks for screen 1, so it must not take the open window on screen 0. A
    // takes it, which leaves none there for B and C to reuse.
    stream.setString("D = testwin( 0, 0, 2000, 2000, 1 )\n{\n  d: 1;\n}\n"
                     "A = testwin( 5, 5, 600, 400 )\n{\n  a: 1;\n}\n"
                     "B = testwin( 50000, -50000, 100000, 100000 )\n{\n  b: 2;\n}\n"
                     "C = testwin( )\n{\n}\n");
    {
        // Without a dock address, the heads of the entries are matched to windows of the window
        // manager.
        DOCK_Reader reader;
        EXPECT_TRUE(FRD_Reader::readSection(stream, nullptr, nullptr, &reader));
    }
    UT_ErrorMgr::get()->popErrorList();
    // Numbers far outside the screen are corrected silently and are not errors.
    EXPECT_EQ(list.getNumErrors(), 0);

    // The window on screen 0 stands for A: its children are closed, its
    // geometry stays. D on screen 1 and B and C are new.
    ASSERT_EQ(manager->getNumWindows(), 4);
    EXPECT_EQ(geometry(first), before);
    // New windows are numbered as they are made, so D is testwin2 and B testwin3, while A keeps
    // testwin1. Only the reused window has children to close.
    const std::vector<std::string> expected = {
        "testwin2: set_value d 1", "testwin1: window_close_all_children",
        "testwin1: set_value a 1", "testwin3: set_value b 2"};
    EXPECT_EQ(log.lines, expected);
    // Sizes are held to the screen; at least 16 pixels stay on it.
    EXPECT_EQ(geometry(manager->getWindow(1)), (std::vector<int>{0, 0, 1024, 768, 1}));
    // Width and height are held to 1280 and 1024 first. Then x 50000 becomes 1280 - 16 = 1264, and
    // y -50000 becomes 16 - 1024 = -1008.
    EXPECT_EQ(geometry(manager->getWindow(2)), (std::vector<int>{1264, -1008, 1280, 1024, 0}));
    // No numbers: the window manager's default place and size.
    EXPECT_EQ(geometry(manager->getWindow(3)), (std::vector<int>{13, 20, 1254, 993, 0}));
    // The reused window is laid out once for the whole read.
    EXPECT_EQ(dockOf(first)->layouts, layoutsBefore + 1);
}

} // namespace
