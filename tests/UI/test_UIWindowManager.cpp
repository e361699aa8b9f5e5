#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The window manager and its windows on a real X server without a window manager (screens
// 1280x1024 and 1024x768), so that top-level windows map at once where they
// were asked to go: opening by type name, names, reuse, open flags, screen
// and geometry, the window list, moving and closing, and layout files.

#include "CMD_Manager.h"
#include "MSG_MessageFactory.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "MSG_Timer.h"
#include "OS_Time.h"
#include "OS_File.h"
#include "RE_FullWindow.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "RE_XLib.h"
#include "UI_Error.h"
#include "UI_HelpWindow.h"
#include "UI_Layout.h"
#include "UI_Value.h"
#include "UI_TestWindows.h"
#include "UI_WindowActionMove.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowActionTarget.h"
#include "UI_WindowManager.h"
#include "UI_WindowQuery.h"
#include "UI_WindowReturn.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class UIWindowManager : public RE_Fixture
{
protected:
    void SetUp() override
    {
        RE_Fixture::SetUp();
        startServer();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(UT_ErrorMgr::start());
        ASSERT_TRUE(RE_Render::start());
        ASSERT_TRUE(CMD_Manager::start());
        ASSERT_TRUE(UT_PopupHelpMgr::start());
        ASSERT_TRUE(UI_WindowManager::start());
        manager = UI_WindowManager::get();
        ASSERT_NE(manager, nullptr);
        types_.registerAll();
        UT_ErrorMgr::get()->pushErrorList(&errors);
    }
    void TearDown() override
    {
        UT_ErrorMgr::get()->popErrorList();
        if (manager)
        {
            manager->closeWindow(MSG_Address());
            types_.unregisterAll();
        }
        UI_WindowManager::stop();
        UT_PopupHelpMgr::stop();
        CMD_Manager::stop();
        RE_Render::stop();
        RE_Fixture::TearDown();
    }

    // The request of a text ("ui_window_action " is put in front).
    template <class T>
    std::unique_ptr<T> request(const std::string &text)
    {
        std::string whole = "ui_window_action " + text;
        std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(whole.c_str()));
        T *typed = dynamic_cast<T *>(msg.get());
        EXPECT_NE(typed, nullptr) << whole;
        if (typed)
            msg.release();
        return std::unique_ptr<T>(typed);
    }
    TEST_Window *open(const std::string &options)
    {
        auto action = request<UI_WindowActionOpen>("window_open_internal " + options);
        UI_TopLevelWindow *window = action ? manager->openWindow(*action) : nullptr;
        pump();
        return dynamic_cast<TEST_Window *>(window);
    }
    static std::string name(UI_Feel *feel)
    {
        UT_CharString out;
        return feel && feel->getName(out) && out.buffer() ? out.buffer() : "";
    }
    // Where the X server has the window.
    static RE_Rect geometry(UI_TopLevelWindow *window)
    {
        RE_Rect r{-1, -1, -1, -1};
        if (window && window->getOwnWindow())
            window->getOwnWindow()->getGeometry(r.x, r.y, r.width, r.height);
        return r;
    }
    std::string messages()
    {
        UT_CharString text;
        errors.getMessages(text);
        errors.clear();
        return text.buffer() ? text.buffer() : "";
    }

    UI_WindowManager *manager = nullptr;
    TEST_WindowTypes types_;
    UT_ErrorList errors;
};

std::string
readFile(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines after the file header (two comments, a blank line, the version
// statement and a blank line).
std::string
entries(const std::string &file)
{
    size_t at = 0;
    for (int line = 0; line < 5 && at != std::string::npos; ++line)
        at = file.find('\n', at) + 1;
    return at == std::string::npos || at == 0 ? std::string() : file.substr(at);
}

class TempDir
{
public:
    TempDir()
    {
        char pattern[] = "/tmp/ui_layout_XXXXXX";
        myPath = mkdtemp(pattern) ? pattern : "";
    }
    ~TempDir()
    {
        std::string command = "rm -rf '" + myPath + "'";
        if (!myPath.empty() && std::system(command.c_str()) != 0)
            std::fprintf(stderr, "could not remove %s\n", myPath.c_str());
    }
    std::string file(const char *name) const { return myPath + "/" + name; }
    const std::string &path() const { return myPath; }

private:
    std::string myPath;
};

} // namespace

// What the start makes known and the stop takes back: the message types,
// the 59 commands (no group given as none), the help-text value and the
// instance by its name; the pop-up help entry and the error table stay.
TEST_F(UIWindowManager, StartAndStop)
{
    const char *const types[] = {"ui_event",         "ui_action",        "lo_icon",
                                 "ui_window_action", "ui_window_query", "ui_window_return"};
    CMD_Manager *commands = CMD_Manager::get();
    EXPECT_EQ(commands->getNumCommands(), 59);
    const struct
    {
        const char *group, *name, *text;
        bool hidden;
    } spots[] = {
        {"", "Close", "ui_action close", false},
        {"", "Toggle", "ui_action toggle", true},
        {"Movement", "Go Centroid", "ui_action go_centroid", true},
        {"Display", "Reset Handle Size", "ui_action set_value handle_size 8", false},
        {"Window", "Minimize Window", "ui_window_action window_minimize", true},
        {"Window", "Restore Default Layout", "ui_window_action window_restore_default_layout",
         false},
    };
    for (const auto &spot : spots)
    {
        CMD_Command *c = commands->findCommand(spot.group, spot.name);
        ASSERT_NE(c, nullptr) << spot.name;
        EXPECT_STREQ(c->getCommandText(), spot.text);
        EXPECT_EQ(c->isHidden(), spot.hidden) << spot.name;
        EXPECT_EQ(c->getInterpreter(), 0);
    }
    for (const char *type : types)
        EXPECT_TRUE(MSG_MessageFactory::hasType(type)) << type;
    EXPECT_NE(UI_Feel::getHelpTextValue(), nullptr);
    EXPECT_STREQ(UT_PopupHelpMgr::get()->getPopupText("slider"),
                 "<Left> change value\n<Left><Shift> fine tune value");
    EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("UI", UI_Error::CANT_FIND_WINDOW),
                 "Can't find window %s");

    types_.unregisterAll();
    UI_WindowManager::stop();
    EXPECT_EQ(UI_WindowManager::get(), nullptr);
    EXPECT_EQ(commands->getNumCommands(), 0);
    for (const char *type : types)
        EXPECT_FALSE(MSG_MessageFactory::hasType(type)) << type;
    EXPECT_EQ(UI_Feel::getHelpTextValue(), nullptr);
    MSG_Address none;
    EXPECT_FALSE(MSG_Name::resolvePath(MSG_WordList{"windowmanager"}, none));
    EXPECT_NE(UT_PopupHelpMgr::get()->find("slider"), nullptr);

    ASSERT_TRUE(UI_WindowManager::start());
    manager = UI_WindowManager::get();
    types_.registerAll();
}

// Screen, size and place of a new window from the request's options, as the
// X server then has them: defaults of 98% x 97% at 1% 2% of the screen,
// percentages of the screen, pixels, the last screen for one past it, and
// values held to what an X window takes.
TEST_F(UIWindowManager, OpenGeometry)
{
    const struct
    {
        const char *options;
        int screen;
        RE_Rect want;
    } cases[] = {
        {"TestWin", 0, {13, 20, 1254, 993}},
        {"TestWin lo 10% 20%", 0, {128, 205, 1254, 993}},
        {"TestWin lo 30 40 si 200 100", 0, {30, 40, 200, 100}},
        {"TestWin si 50% 25%", 0, {13, 20, 640, 256}},
        {"TestWin sc 1", 1, {10, 15, 1004, 745}},
        {"TestWin sc 5", 1, {10, 15, 1004, 745}},
        {"TestWin lo -1e9 1e9 si 0 -5", 0, {-32768, 32767, 1, 1}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.options);
        TEST_Window *window = open(c.options);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getScreen(), c.screen);
        EXPECT_EQ(window->getRequestedX(), c.want.x);
        EXPECT_EQ(window->getRequestedY(), c.want.y);
        EXPECT_EQ(window->getRequestedWidth(), c.want.width);
        EXPECT_EQ(window->getRequestedHeight(), c.want.height);
        RE_Rect at = geometry(window);
        if (c.want.x >= 0 && c.want.y < 1024)
        {
            EXPECT_EQ(at.x, c.want.x);
            EXPECT_EQ(at.y, c.want.y);
            EXPECT_EQ(at.width, c.want.width);
            EXPECT_EQ(at.height, c.want.height);
        }
        EXPECT_TRUE(window->isOpen());
        EXPECT_TRUE(window->getOwnWindow()->isViewable());
        EXPECT_EQ(window->myDefaultLayouts, 1);
        manager->closeWindow(window->getAddress());
    }
    EXPECT_EQ(manager->getNumWindows(), 0);
}

// Names with numbers counted up from 1, a freed number used again; one
// window of a single-instance type, re-placed without its creator; the
// open flags as the create function gets them.
TEST_F(UIWindowManager, NamesReuseAndFlags)
{
    TEST_Window *a = open("TestWin");
    TEST_Window *b = open("TestWin ndl");
    TEST_Window *c = open("TestWin");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(name(a), "TestWin1");
    EXPECT_EQ(name(b), "TestWin2");
    EXPECT_EQ(name(c), "TestWin3");
    EXPECT_EQ(b->myDefaultLayouts, 0);
    EXPECT_TRUE(manager->closeWindow(b->getChild(0)->getAddress()));
    TEST_Window *again = open("TestWin");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(name(again), "TestWin2");
    EXPECT_EQ(manager->getNumWindows(), 3);

    TEST_Window *one = open("TestOne ndl");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(name(one), "TestOne");
    TEST_Window *same = open("TestOne lo 40 50");
    EXPECT_EQ(same, one);
    EXPECT_EQ(one->getRequestedX(), 40);
    EXPECT_EQ(one->getRequestedY(), 50);
    // Shown again without a placement, it stays where and as large as it is.
    const int width = one->getRequestedWidth(), height = one->getRequestedHeight();
    one->setSize(width / 2, height / 2);
    EXPECT_EQ(open("TestOne"), one);
    EXPECT_EQ(one->getRequestedX(), 40);
    EXPECT_EQ(one->getRequestedY(), 50);
    EXPECT_EQ(one->getRequestedWidth(), width / 2);
    EXPECT_EQ(one->getRequestedHeight(), height / 2);
    EXPECT_EQ(manager->getNumWindows(), 4);
    // Bit 1 only while no window of the creator is managed; bit 0 with ndl.
    EXPECT_EQ(types_.myCalls, (std::vector<int>{2, 1, 0, 0, 3}));

    // Closing everything leaves a creator's next window the first again.
    EXPECT_TRUE(manager->closeWindow(MSG_Address()));
    EXPECT_EQ(manager->getNumWindows(), 0);
    ASSERT_NE(open("TestWin"), nullptr);
    EXPECT_EQ(types_.myCalls.back(), 2);
}

// Requests through handleMessage: window_open answers with the window's
// first child, window_open_internal with nothing; the list query names
// every window's first child in opening order; close, minimise and restore
// by any feel inside the window.
TEST_F(UIWindowManager, Requests)
{
    auto openRequest = request<UI_WindowActionOpen>("window_open TestWin");
    std::unique_ptr<MSG_Message> reply(manager->handleMessage(openRequest.get()));
    auto *list = dynamic_cast<UI_WindowReturn *>(reply.get());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(manager->getNumWindows(), 1);
    UI_TopLevelWindow *first = manager->getWindow(0);
    ASSERT_EQ(list->getNumWindows(), 1);
    EXPECT_EQ(list->getWindow(0), first->getChild(0)->getAddress());
    EXPECT_EQ(list->getSender(), manager->getAddress());

    auto internal = request<UI_WindowActionOpen>("window_open_internal TestOne");
    EXPECT_EQ(manager->handleMessage(internal.get()), nullptr);
    ASSERT_EQ(manager->getNumWindows(), 2);
    UI_TopLevelWindow *second = manager->getWindow(1);

    UI_WindowQuery query(UI_WindowQuery::WINDOW_LIST);
    reply.reset(manager->handleMessage(&query));
    list = dynamic_cast<UI_WindowReturn *>(reply.get());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getNumWindows(), 2);
    EXPECT_EQ(list->getWindow(0), first->getChild(0)->getAddress());
    EXPECT_EQ(list->getWindow(1), second->getChild(0)->getAddress());

    // The interface answers by its name.
    MSG_Address named;
    ASSERT_TRUE(MSG_Name::resolvePath(MSG_WordList{"windowmanager"}, named));
    EXPECT_EQ(named, manager->getAddress());

    // Without a window manager iconifying shows nothing; the answers tell
    // that the window was found by any feel inside it.
    EXPECT_TRUE(manager->minimizeWindow(second->getChild(0)->getAddress()));
    EXPECT_TRUE(manager->maximizeWindow(second->getAddress()));
    EXPECT_TRUE(manager->restoreWindow(second->getAddress()));
    pump();
    EXPECT_TRUE(second->getOwnWindow()->isViewable());

    UI_WindowActionTarget close(MSG_Address(), UI_WindowAction::WINDOW_CLOSE,
                                first->getChild(0)->getAddress());
    manager->handleMessage(&close);
    ASSERT_EQ(manager->getNumWindows(), 1);
    EXPECT_EQ(manager->getWindow(0), second);
}

// Moving by pixels and percentages of the window's screen, only the place,
// only the size.
TEST_F(UIWindowManager, Move)
{
    TEST_Window *window = open("TestWin sc 1 lo 10 10 si 100 100");
    ASSERT_NE(window, nullptr);
    const MSG_Address target = window->getChild(0)->getAddress();
    const struct
    {
        const char *options;
        RE_Rect want;
    } cases[] = {
        {"lo 50% 50%", {512, 384, 100, 100}},
        {"si 300 200", {512, 384, 300, 200}},
        {"lo 20 30 si 10% 10%", {20, 30, 102, 77}},
        {"si 1e9 -1e9", {20, 30, 32767, 1}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.options);
        auto parsed = request<UI_WindowActionMove>(std::string("window_move 1 ") + c.options);
        ASSERT_NE(parsed, nullptr);
        parsed->setTarget(target);
        EXPECT_TRUE(manager->moveWindow(*parsed));
        EXPECT_EQ(window->getRequestedX(), c.want.x);
        EXPECT_EQ(window->getRequestedY(), c.want.y);
        EXPECT_EQ(window->getRequestedWidth(), c.want.width);
        EXPECT_EQ(window->getRequestedHeight(), c.want.height);
    }
    pump();
    EXPECT_EQ(messages(), "");
}

// What does not name a managed window or a window type.
TEST_F(UIWindowManager, BadRequests)
{
    testing::internal::CaptureStdout();
    TEST_Window *none = open("NoSuchType");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "No creator found for window type 'NoSuchType', returning...\n");
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(manager->getNumWindows(), 0);

    // A feel that no managed window holds.
    UI_Feel loose(nullptr, 10, 10);
    const MSG_Address nowhere = loose.getAddress();
    UI_WindowActionMove move(MSG_Address(), UI_WindowAction::WINDOW_MOVE, nowhere);
    move.setLocation(1, false, 1, false);
    EXPECT_FALSE(manager->moveWindow(move));
    char number[32];
    std::snprintf(number, sizeof number, "%u", nowhere.getValue());
    EXPECT_NE(messages().find(std::string("Can't find window ") + number), std::string::npos);
    EXPECT_FALSE(manager->closeWindow(nowhere));
    EXPECT_FALSE(manager->minimizeWindow(nowhere));
    EXPECT_FALSE(manager->maximizeWindow(nowhere));
    EXPECT_FALSE(manager->restoreWindow(nowhere));
    EXPECT_FALSE(manager->saveLayoutFile(MSG_Address(999999), "/tmp/never.layout", false));
    EXPECT_NE(messages().find("Can't find window"), std::string::npos);
    EXPECT_EQ(access("/tmp/never.layout", F_OK), -1);
}

// Layout files: the header, then one entry per window in opening order with
// four numbers on screen 0 and five elsewhere; only the header without
// windows; a single window's entry by any feel inside it.
TEST_F(UIWindowManager, LayoutFiles)
{
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string empty = dir.file("empty.layout");
    ASSERT_TRUE(manager->saveLayoutFile(MSG_Address(), empty.c_str(), false));
    std::string text = readFile(empty);
    EXPECT_EQ(text.rfind("// User Interface Layout for Vonk", 0), 0u) << text;
    EXPECT_NE(text.find("\nversion 2.2 \"01-May-2002\";\n\n"), std::string::npos) << text;
    EXPECT_EQ(entries(text), "");

    TEST_Window *a = open("TestWin");
    TEST_Window *b = open("TestWin sc 1");
    ASSERT_TRUE(a && b);
    const std::string all = dir.file("all.layout");
    ASSERT_TRUE(manager->saveLayoutFile(MSG_Address(), all.c_str(), false));
    EXPECT_EQ(entries(readFile(all)), "TestWin1 = TestWin( 13, 20, 1254, 993 )\n{\n}\n"
                                      "TestWin2 = TestWin( 10, 15, 1004, 745, 1 )\n{\n}\n");

    const std::string one = dir.file("one.layout");
    ASSERT_TRUE(manager->saveLayoutFile(b->getChild(0)->getAddress(), one.c_str(), false));
    EXPECT_EQ(entries(readFile(one)), "TestWin2 = TestWin( 10, 15, 1004, 745, 1 )\n{\n}\n");

    // Names that are no identifiers are quoted.
    a->setName("My \"Win\"");
    ASSERT_TRUE(manager->saveLayoutFile(a->getAddress(), one.c_str(), false));
    EXPECT_EQ(entries(readFile(one)), "\"My \\\"Win\\\"\" = TestWin( 13, 20, 1254, 993 )\n{\n}\n");
    EXPECT_EQ(messages(), "");
}

// A save that fails leaves the old file as it was and reports why: an entry
// that cannot be written, a directory that cannot be written to.
TEST_F(UIWindowManager, FailedSavesKeepTheOldFile)
{
    TempDir dir;
    const std::string path = dir.file("kept.layout");
    {
        std::ofstream old(path);
        old << "old layout\n";
    }
    TEST_Window *a = open("TestWin");
    TEST_Window *b = open("TestWin");
    ASSERT_TRUE(a && b);
    b->myFailLayout = true;
    EXPECT_FALSE(manager->saveLayoutFile(MSG_Address(), path.c_str(), false));
    EXPECT_EQ(readFile(path), "old layout\n");
    std::string reported = messages();
    EXPECT_NE(reported.find("Could not create file '" + path + "'"), std::string::npos)
        << reported;

    const std::string missing = dir.file("no/such/dir.layout");
    b->myFailLayout = false;
    EXPECT_FALSE(manager->saveLayoutFile(MSG_Address(), missing.c_str(), false));
    EXPECT_NE(messages().find("Could not create file '" + missing + "' because: '"),
              std::string::npos);

    // A window made without a creator has no type to name: nothing written.
    UI_TopLevelWindow plain("Plain", "Plain", nullptr, 0, nullptr, false);
    plain.setName("Plain");
    UT_CharString out;
    EXPECT_FALSE(plain.writeLayoutHeader(0, out));
    EXPECT_EQ(out.length(), 0);
    // Every file left in the directory is the one written first.
    EXPECT_EQ(std::system(("test $(ls -A '" + dir.path() + "' | wc -l) -eq 1").c_str()), 0);
}

// ---------------------------------------------------------------------------
// Windows

namespace {

// Counts the arrangements of its container.
class CountingLayout : public UI_Layout
{
public:
    explicit CountingLayout(int &count) : myCount(count) {}
    void arrange(UI_Container &) override { ++myCount; }
    void getNaturalSize(UI_Container &, int &width, int &height) override
    {
        width = 10;
        height = 10;
    }

private:
    int &myCount;
};

class UIWindows : public UIWindowManager
{
protected:
    // A top-level window made without a creator, open at the rectangle.
    std::unique_ptr<UI_TopLevelWindow> makeOpen(int x, int y, int width, int height)
    {
        std::unique_ptr<UI_TopLevelWindow> w(new UI_TopLevelWindow(
            "Window Title", "Icon", nullptr, 0, new CountingLayout(arranged), false));
        w->setGeometry(x, y, width, height);
        w->setOpen(true);
        pump();
        return w;
    }
    static bool mapped(RE_XID id)
    {
        XWindowAttributes a;
        return XGetWindowAttributes(RE_Server::get()->getDisplay(), id, &a)
               && a.map_state == IsViewable;
    }
    // The help windows the X server shows.
    static std::vector<UI_HelpWindow *> helpWindows()
    {
        std::vector<UI_HelpWindow *> found;
        Display *d = RE_Server::get()->getDisplay();
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        for (int s = 0; s < ScreenCount(d); ++s)
            if (XQueryTree(d, RootWindow(d, s), &root, &parent, &children, &count))
            {
                for (unsigned i = 0; i < count; ++i)
                    if (RE_Window *w = RE_Server::get()->findWindow(children[i]))
                        if (auto *help = dynamic_cast<UI_HelpWindow *>(
                                UI_Object::lookup(w->getOwner())))
                            if (mapped(children[i]))
                                found.push_back(help);
                XFree(children);
            }
        return found;
    }

    int arranged = 0;
};

} // namespace

// A help window goes 16 pixels below the pointer at its x, or to the left
// of it near the right edge and above it near the bottom edge.
TEST_F(UIWindows, HelpWindowPlacement)
{
    const struct
    {
        int x, y, wantX, wantY;
    } cases[] = {
        {500, 500, 500, 516},       // inside
        {1164, 988, 1164, 1004},    // touching both edges, still inside
        {1165, 500, 1049, 516},     // past the right edge
        {500, 989, 500, 953},       // past the bottom edge
        {1270, 1020, 1154, 984},    // the corner
    };
    for (const auto &c : cases)
    {
        int x, y;
        UI_HelpWindow::placeNear(c.x, c.y, 100, 20, 1280, 1024, x, y);
        EXPECT_EQ(x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.wantY) << c.x << "," << c.y;
    }

    // A real one near the corner, as the server shows it.
    UI_HelpWindow help("Some help", 1270, 1020, 0);
    help.setOpen(true);
    pump();
    RE_Rect at = geometry(nullptr);
    help.getOwnWindow()->getGeometry(at.x, at.y, at.width, at.height);
    EXPECT_GT(at.width, 1);
    EXPECT_GT(at.height, 1);
    EXPECT_EQ(at.x, 1270 - at.width - 16);
    EXPECT_EQ(at.y, 1020 - at.height - 16);
    EXPECT_TRUE(mapped(help.getOwnWindow()->getXWindow()));
}

// The help tag of a feel in a window shows in a help window at the pointer
// once the timer has run, and goes when the pointer moves on.
TEST_F(UIWindows, HelpTagsShowAHelpWindow)
{
    ASSERT_TRUE(MSG_Timer::start());
    auto window = makeOpen(300, 200, 100, 60);
    auto *tagged = new UI_Feel(nullptr, 100, 60);
    tagged->setGeometry(0, 0, 100, 60);
    UT_PopupHelpMgr::get()->addHelp("tagged", "", "Tagged feel");
    tagged->setHelpTag("tagged");
    window->addChild(tagged);
    tagged->setOpen(true);
    pump();
    RE_Window *own = window->getOwnWindow();
    auto post = [&](int type, int x, int y) {
        auto *event = new RE_Event(MSG_Address(), type, own, 0, x, y);
        window->getInterface().postMessage(event, window->getAddress());
        MSG_Queue::get()->dispatch(0);
    };
    post(RE_Event::MOTION, 40, 30);
    post(RE_Event::MOTION, 41, 30);
    ASSERT_TRUE(UI_Feel::isHelpTimerRunning());
    OS_Time later;
    later.setToNow();
    later.add(5, 0);
    MSG_Timer::get()->setTestTime(later);
    MSG_Timer::get()->processEvents();
    MSG_Queue::get()->dispatch(0);
    pump();
    std::vector<UI_HelpWindow *> shown = helpWindows();
    ASSERT_EQ(shown.size(), 1u);
    int x, y, w, h;
    shown[0]->getOwnWindow()->getGeometry(x, y, w, h);
    EXPECT_EQ(x, 341);
    EXPECT_EQ(y, 246);
    post(RE_Event::MOTION, 42, 30);
    pump();
    EXPECT_TRUE(helpWindows().empty());
    MSG_Timer::get()->clearTestTime();
    window.reset();
    MSG_Timer::stop();
}

// Two pushes and a pop leave the first cursor; the last pop the default
// one; replacing the top keeps the depth; a deleted feel's entries go. A
// window without a name of its own answers with its first child's.
TEST_F(UIWindows, CursorStack)
{
    auto window = makeOpen(10, 10, 80, 60);
    auto *a = new UI_Feel(nullptr, 10, 10);
    auto *b = new UI_Feel(nullptr, 10, 10);
    window->addChild(a);
    window->addChild(b);
    RE_Window *own = window->getOwnWindow();
    UT_CharString text;
    EXPECT_FALSE(window->getName(text));
    auto *inner = new UI_Container(nullptr, nullptr, 10, 10);
    inner->setName("inner");
    window->insertChild(0, inner);
    EXPECT_EQ(name(window.get()), "inner");
    ASSERT_TRUE(window->getPath(text, true));
    EXPECT_STREQ(text.buffer(), "/inner");
    a->pushCursor(5, a->getAddress());
    b->pushCursor(7, b->getAddress());
    EXPECT_EQ(own->getCursor(), 7);
    window->popCursor();
    EXPECT_EQ(own->getCursor(), 5);
    window->setCursor(9, b->getAddress());
    EXPECT_EQ(window->getCursorDepth(), 1);
    EXPECT_EQ(own->getCursor(), 9);
    window->popCursor();
    EXPECT_EQ(own->getCursor(), -1);
    window->popCursor();
    EXPECT_EQ(window->getCursorDepth(), 0);

    window->pushCursor(5, a->getAddress());
    window->pushCursor(7, b->getAddress());
    window->pushCursor(8, a->getAddress());
    delete a;
    MSG_Queue::get()->dispatch(0);
    EXPECT_EQ(window->getCursorDepth(), 1);
    EXPECT_EQ(own->getCursor(), 7);
}

// The window system's close request hides the window and keeps its X
// window, which the next open maps again; a bound value follows the open
// state and opens the window when it is set; dependants open and close
// with the window; the title reaches the X window.
TEST_F(UIWindows, CloseOpenAndBoundValue)
{
    auto window = makeOpen(20, 30, 120, 90);
    Display *d = RE_Server::get()->getDisplay();
    const RE_XID id = window->getOwnWindow()->getXWindow();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(mapped(id));
    char *title = nullptr;
    ASSERT_TRUE(XFetchName(d, id, &title));
    EXPECT_STREQ(title, "Window Title");
    XFree(title);

    UI_Value value(0);
    window->setValue(&value);
    auto dependant = makeOpen(200, 30, 50, 50);
    dependant->setOpen(false);
    window->addDependant(dependant.get());

    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = id;
    close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(RE_Server::get()->getDeleteAtom());
    XSendEvent(d, id, False, NoEventMask, &close);
    XSync(d, False);
    pump();
    pump();
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(mapped(id));
    EXPECT_EQ(value.getInt(), 0);

    value.setInt(1);
    value.changed(nullptr, UI_VALUE_CHANGED);
    pump();
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getOwnWindow()->getXWindow(), id);
    EXPECT_TRUE(mapped(id));
    EXPECT_TRUE(dependant->isOpen());

    window->setOpen(false);
    EXPECT_EQ(value.getInt(), 0);
    EXPECT_FALSE(dependant->isOpen());
    window->setOpen(true);
    EXPECT_EQ(value.getInt(), 1);
    EXPECT_TRUE(dependant->isOpen());
    // A deleted dependant leaves the window's list before the next close.
    const UI_Feel *gone = dependant.get();
    EXPECT_TRUE(window->isDependant(gone));
    dependant.reset();
    EXPECT_FALSE(window->isDependant(gone));
    window->setOpen(false);
    window->setValue(nullptr);
}

// The window system moving the window keeps the layout; resizing it lays
// the window out again at the new size; a change of the interface
// preferences lays it out too.
TEST_F(UIWindows, ConfigureLaysOutOnlyOnResize)
{
    auto window = makeOpen(40, 50, 100, 80);
    Display *d = RE_Server::get()->getDisplay();
    const RE_XID id = window->getOwnWindow()->getXWindow();
    const int before = arranged;
    XMoveWindow(d, id, 60, 70);
    XSync(d, False);
    pump();
    EXPECT_EQ(window->getRequestedX(), 60);
    EXPECT_EQ(window->getRequestedY(), 70);
    EXPECT_EQ(arranged, before);
    EXPECT_TRUE(window->isLayoutValid());

    XResizeWindow(d, id, 150, 120);
    XSync(d, False);
    pump();
    EXPECT_EQ(window->getRequestedWidth(), 150);
    EXPECT_EQ(window->getRequestedHeight(), 120);
    EXPECT_EQ(arranged, before + 1);
    EXPECT_TRUE(window->isLayoutValid());

    RE_Event refresh(MSG_Address(), RE_Event::REFRESH, window->getOwnWindow(), 0, -1, -1);
    window->handleMessage(&refresh);
    EXPECT_EQ(arranged, before + 2);
}
