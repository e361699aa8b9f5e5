// The application's shell in the test's own process: the whole start-up of
// the program object, the shell manager and the main window, then the
// About window, project loading and the close of the last window.

#include <gtest/gtest.h>

#include "CAP_About.h"
#include "CAP_Dock.h"
#include "CAP_DockStripMainMenu.h"
#include "DOCK_Child.h"
#include "LO_Text.h"
#include "RE_TestSupport.h"
#include "SI_Button.h"
#include "SI_MenuBar.h"
#include "UI_MenuButton.h"
#include "UI_MenuStrip.h"
#include "UI_Settings.h"
#include "CAP_Manager.h"
#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "COPUI_Environment.h"
#include "COP_Network.h"
#include "MSG_Queue.h"
#include "OS_Signal.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "SI_Confirm.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_FileSaveLoad.h"
#include "UI_Action.h"
#include "UI_TopLevelWindow.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowCreator.h"
#include "UI_WindowManager.h"
#include "UT_StrStream.h"
#include "VONK_GUI.h"
#include "si_ErrorDialogWindow.h"


#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
const char theProject[] = "version 2.2 \"01-May-2002\";\n\n"
                          "bright = brightness(  )\n{\n  brightness: 1.5;\n}\n\n"
                          "soft = blur( bright )\n{\n  kernel_size: 0.25;\n}\n";

void
writeFile(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string
readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the X server has of a window: mapped, and its size.
struct Shown
{
    bool mapped = false;
    int width = 0, height = 0;
};

Shown
shownOf(UI_TopLevelWindow *window)
{
    Shown s;
    RE_Server *server = RE_Server::get();
    RE_Window *own = window ? window->getOwnWindow() : nullptr;
    if (!server || !own)
        return s;
    Display *d = server->getDisplay();
    XSync(d, False);
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, Window(own->getXWindow()), &a))
        return s;
    s.mapped = a.map_state == IsViewable;
    s.width = a.width;
    s.height = a.height;
    return s;
}
} // namespace

class GuiShell : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests need an X server";
        char pattern[] = "/tmp/vonk_shell_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        for (const char *sub : {"/tmp", "/prefs", "/home"})
            ASSERT_EQ(mkdir((myDir + sub).c_str(), 0700), 0);
        setenv("HOME", (myDir + "/home").c_str(), 1);
        setenv("VONK_TMPDIR", (myDir + "/tmp").c_str(), 1);
        setenv("VONK_PREFERENCES_PATH", (myDir + "/prefs").c_str(), 1);
    }

    // The program's start as its entry runs it, with the arguments after
    // the program name.
    void startProgram(const std::vector<std::string> &args = {})
    {
        myWords = {VONK_BINARY_DIR "/gbin/bin/vonk_gui"};
        myWords.insert(myWords.end(), args.begin(), args.end());
        myArgv.clear();
        for (std::string &w : myWords)
            myArgv.push_back(&w[0]);
        myArgv.push_back(nullptr);
        ASSERT_TRUE(VONK_GUI::create());
        testing::internal::CaptureStdout();
        const bool started = VONK_GUI::get()->start(int(myWords.size()), myArgv.data()) &&
                             CAP_Manager::start() && VONK_GUI::get()->postStart() &&
                             VONK_GUI::get()->openWindows();
        myStartOutput = testing::internal::GetCapturedStdout();
        myStarted = true;
        ASSERT_TRUE(started) << myStartOutput;
        dispatch();
    }

    void TearDown() override
    {
        if (myStarted)
        {
            CAP_Manager::stop();
            VONK_GUI::get()->stop();
            MCP::deleteProgram();
        }
        unsetenv("VONK_PLUGIN_PATH");
        std::string command = "rm -rf '" + myDir + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    // Delivers what is queued and what the X server sent, a few rounds.
    static void dispatch()
    {
        for (int i = 0; i < 5; ++i)
        {
            if (RE_Server *server = RE_Server::get())
            {
                server->flush();
                server->processEvents();
            }
            if (MSG_Queue *queue = MSG_Queue::get())
                queue->dispatch(0);
        }
    }

    static std::vector<UI_TopLevelWindow *> windowsOf(const char *type)
    {
        std::vector<UI_TopLevelWindow *> found;
        UI_WindowManager *manager = UI_WindowManager::get();
        for (int i = 0; manager && i < manager->getNumWindows(); ++i)
        {
            UI_TopLevelWindow *w = manager->getWindow(i);
            if (w->getCreator() && std::string(w->getCreator()->getTypeName()) == type)
                found.push_back(w);
        }
        return found;
    }

    static void runAboutCommand()
    {
        CMD_Manager *commands = CMD_Manager::get();
        CMD_Command *about = commands->findCommand("Window", "About VONK");
        ASSERT_NE(about, nullptr);
        commands->runCommand(about, UI_WindowManager::get()->getAddress(), 0);
        dispatch();
    }

    static std::string dialogText()
    {
        si_ErrorDialogWindow *dialog = SI_ErrorDialogMgr::get()->getDialog();
        return dialog && dialog->getMessageText() ? dialog->getMessageText() : "";
    }

    // OK on the open message dialog.
    static void answerDialog()
    {
        si_ErrorDialogWindow *dialog = SI_ErrorDialogMgr::get()->getDialog();
        ASSERT_NE(dialog, nullptr);
        UI_Action ok(dialog->getAddress(), UI_Action::CONFIRM_YES);
        SI_ErrorDialogMgr::get()->handleMessage(&ok);
        dispatch();
        ASSERT_EQ(SI_ErrorDialogMgr::get()->getDialog(), nullptr);
    }

    static PJ_Project *project()
    {
        COPUI_Environment *env = CAP_Manager::get()->getEnvironment();
        return env ? env->getProject() : nullptr;
    }

    // The project's text as it would be saved, without the lines that
    // name where and when.
    static std::string projectText()
    {
        UT_StrStream out;
        if (!project() || !project()->write(0, &out))
            return "";
        std::string text = out.getString() ? out.getString() : "";
        std::string kept;
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (line.compare(0, 2, "//") != 0 && line.find("vonk") == std::string::npos)
                kept += line + "\n";
            start = end + 1;
        }
        return kept;
    }

    std::string myDir;
    std::vector<std::string> myWords;
    std::vector<char *> myArgv;
    std::string myStartOutput;
    bool myStarted = false;
};

// The command opens one About window however often it runs, 300 by 120;
// OK and the cancel answer both close it.
TEST_F(GuiShell, AboutWindow)
{
    startProgram();
    runAboutCommand();
    runAboutCommand();
    std::vector<UI_TopLevelWindow *> about = windowsOf("aboutvonk");
    ASSERT_EQ(about.size(), 1u);
    EXPECT_STREQ(about[0]->getTitle(), "About VONK");
    Shown shown = shownOf(about[0]);
    EXPECT_TRUE(shown.mapped);
    EXPECT_EQ(shown.width, CAP_About::theWidth);
    EXPECT_EQ(shown.height, CAP_About::theHeight);

    for (int answer : {UI_Action::CONFIRM_YES, UI_Action::CONFIRM_CANCEL})
    {
        SCOPED_TRACE(answer);
        runAboutCommand();
        about = windowsOf("aboutvonk");
        ASSERT_EQ(about.size(), 1u);
        ASSERT_TRUE(shownOf(about[0]).mapped);
        UI_Action reply(answer);
        about[0]->handleMessage(&reply);
        dispatch();
        EXPECT_FALSE(shownOf(about[0]).mapped);
        EXPECT_FALSE(about[0]->isOpen());
    }
    // The main window is still there, untouched.
    ASSERT_EQ(windowsOf("mainwindow").size(), 1u);
    // The shell's start brought up the compositing viewer's commands too.
    EXPECT_NE(CMD_Manager::get()->findCommand(nullptr, "Toggle Node Overlays Mode"), nullptr);
    EXPECT_STREQ(windowsOf("mainwindow")[0]->getTitle(), "VONK : Untitled");
}

// The keys a user answers the dialog with: Return for OK, Escape for the
// cancel hot key; either closes it.
TEST_F(GuiShell, AboutWindowKeys)
{
    startProgram();
    Display *d = RE_Server::get()->getDisplay();
    for (KeySym key : {XK_Return, XK_Escape})
    {
        SCOPED_TRACE(XKeysymToString(key));
        runAboutCommand();
        std::vector<UI_TopLevelWindow *> about = windowsOf("aboutvonk");
        ASSERT_EQ(about.size(), 1u);
        ASSERT_TRUE(shownOf(about[0]).mapped);
        // The pointer over the dialog and the focus in it.
        const Window window = Window(about[0]->getOwnWindow()->getXWindow());
        XWindowAttributes a;
        ASSERT_TRUE(XGetWindowAttributes(d, window, &a));
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(d, window, a.root, a.width / 2, 10, &x, &y, &child);
        XTestFakeMotionEvent(d, XScreenNumberOfScreen(a.screen), x, y, 0);
        XSetInputFocus(d, window, RevertToPointerRoot, CurrentTime);
        dispatch();
        const KeyCode code = XKeysymToKeycode(d, key);
        XTestFakeKeyEvent(d, code, True, 0);
        XTestFakeKeyEvent(d, code, False, 0);
        XSync(d, False);
        for (int i = 0; i < 200 && shownOf(about[0]).mapped; ++i)
        {
            dispatch();
            usleep(5000);
        }
        EXPECT_FALSE(shownOf(about[0]).mapped);
    }
}

// A compressed project gives the same project as its plain text; the
// title names the file.
TEST_F(GuiShell, CompressedAndPlainProjects)
{
    writeFile(myDir + "/p.vonk", theProject);
    writeFile(myDir + "/q.vonk", theProject);
    ASSERT_EQ(system(("bzip2 -c '" + myDir + "/q.vonk' > '" + myDir + "/q.cvonk'").c_str()), 0);

    startProgram({myDir + "/p.vonk"});
    ASSERT_NE(project(), nullptr);
    ASSERT_NE(project()->getNetwork()->findChild("soft"), nullptr);
    const std::string plain = projectText();
    EXPECT_NE(plain.find("kernel_size"), std::string::npos) << plain;
    EXPECT_STREQ(windowsOf("mainwindow")[0]->getTitle(), ("VONK : " + myDir + "/p.vonk").c_str());

    CAP_Manager::get()->loadProject((myDir + "/q.cvonk").c_str(), false);
    dispatch();
    ASSERT_NE(project(), nullptr);
    EXPECT_EQ(project()->getFilePath().buffer(), myDir + "/q.cvonk");
    EXPECT_EQ(projectText(), plain);
    EXPECT_EQ(SI_ErrorDialogMgr::get()->getDialog(), nullptr) << dialogText();
}

// Problems of a load are shown, naming the file and what went wrong; an
// older file is converted and says so.
TEST_F(GuiShell, LoadReports)
{
    const std::string unknown = myDir + "/unknown.vonk";
    writeFile(unknown, std::string(theProject) + "odd = nosuchtype(  )\n{\n}\n");
    const std::string older = myDir + "/older.vonk";
    writeFile(older, "version 1.1 \"01-Jan-2001\";\nd = diff() {}\n");
    const std::string garbage = myDir + "/garbage.vonk";
    writeFile(garbage, "this is { not a project\n");

    startProgram({unknown});
    std::string text = dialogText();
    EXPECT_EQ(text.find("Error loading Vonk project file '" + unknown + "':\n"), 0u) << text;
    EXPECT_NE(text.find("nosuchtype"), std::string::npos) << text;
    // What could be read is there.
    ASSERT_NE(project(), nullptr);
    EXPECT_NE(project()->getNetwork()->findChild("soft"), nullptr);
    answerDialog();

    CAP_Manager::get()->loadProject(garbage.c_str(), false);
    text = dialogText();
    EXPECT_EQ(text.find("Error loading Vonk project file '" + garbage + "':\n"), 0u) << text;
    EXPECT_GT(text.size(), ("Error loading Vonk project file '" + garbage + "':\n").size());
    answerDialog();

    CAP_Manager::get()->loadProject(older.c_str(), false);
    si_ErrorDialogWindow *dialog = SI_ErrorDialogMgr::get()->getDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getKind(), si_ErrorDialogWindow::INFORMATION);
    EXPECT_EQ(dialogText(),
              "Project file '" + older + "':\nconverted from an older version of Vonk\n");
    EXPECT_NE(project()->getNetwork()->findChild("d"), nullptr);
}

// A name that cannot be found opens untitled with the message.
TEST_F(GuiShell, MissingProjectFile)
{
    startProgram({"nothere.vonk"});
    EXPECT_NE(dialogText().find("Unable to find Vonk file 'nothere.vonk'"), std::string::npos)
        << dialogText();
    ASSERT_EQ(windowsOf("mainwindow").size(), 1u);
    EXPECT_STREQ(windowsOf("mainwindow")[0]->getTitle(), "VONK : Untitled");
}

// Closing the last main window of an unmodified project lets the
// environment go: the preferences are saved and the loop ends with 0.
TEST_F(GuiShell, LastWindowCloses)
{
    startProgram();
    std::vector<UI_TopLevelWindow *> main = windowsOf("mainwindow");
    ASSERT_EQ(main.size(), 1u);
    auto *dock = dynamic_cast<CAP_Dock *>(main[0]->getChild(0));
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->getDockType(), 8);
    EXPECT_EQ(dock->getFlags(), 5u);
    ASSERT_NE(dock->getEnvironment(), nullptr);
    EXPECT_EQ(dock->getEnvironment()->getRefCount(), 1);

    main[0]->requestClose(nullptr);
    for (int i = 0; i < 20 && CAP_Manager::get()->getEnvironment(); ++i)
        dispatch();
    EXPECT_EQ(CAP_Manager::get()->getEnvironment(), nullptr);
    EXPECT_TRUE(windowsOf("mainwindow").empty());
    EXPECT_TRUE(MSG_Queue::get()->isQuitting());
    EXPECT_EQ(MSG_Queue::get()->run(), 0);
    const std::string prefs = readFile(myDir + "/home/.vonk/2.2/Preferences/Defaults.pref");
    EXPECT_NE(prefs.find("User Interface Preferences for Vonk"), std::string::npos);
}

// A second main window, from the window command, is a further one on its
// screen; closing one of two closes it at once and keeps the environment.
TEST_F(GuiShell, SecondMainWindow)
{
    startProgram();
    CMD_Manager *commands = CMD_Manager::get();
    CMD_Command *add = commands->findCommand("Window", "Add New Window");
    ASSERT_NE(add, nullptr);
    EXPECT_STREQ(add->getCommandText(),
                 ("ui_window_action window_open_internal {mainwindow} sc " +
                  std::to_string(RE_Server::get()->getDefaultScreen()) +
                  " lo 0.5% 0.5% si 98% 96%")
                     .c_str());
    const int screens = RE_Server::get()->getNumScreens();
    for (int i = 1; i <= screens; ++i)
    {
        SCOPED_TRACE(i);
        CMD_Command *onScreen =
            commands->findCommand("Window", ("Add New Window Screen " + std::to_string(i)).c_str());
        EXPECT_EQ(onScreen != nullptr, screens > 1);
    }
    EXPECT_EQ(commands->findCommand("Window", "Add New Window Screen 0"), nullptr);
    commands->runCommand(add, UI_WindowManager::get()->getAddress(), 0);
    dispatch();
    std::vector<UI_TopLevelWindow *> main = windowsOf("mainwindow");
    ASSERT_EQ(main.size(), 2u);
    auto *second = dynamic_cast<CAP_Dock *>(main[1]->getChild(0));
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(main[1]->getTitle(), "VONK : Untitled");
    const Shown shown = shownOf(main[1]);
    EXPECT_TRUE(shown.mapped);
    EXPECT_EQ(shown.width, int(0.98f * RE_Server::get()->getScreenWidth(-1) + 0.5f));
    EXPECT_EQ(second->getFlags(), 13u);
    EXPECT_EQ(second->getEnvironment()->getRefCount(), 2);
    main[1]->requestClose(nullptr);
    dispatch();
    ASSERT_EQ(windowsOf("mainwindow").size(), 1u);
    ASSERT_NE(CAP_Manager::get()->getEnvironment(), nullptr);
    EXPECT_EQ(CAP_Manager::get()->getEnvironment()->getRefCount(), 1);
    EXPECT_FALSE(MSG_Queue::get()->isQuitting());
}

// Closing the last window of a modified project asks first: No closes
// without saving, Yes saves into the project's file, then closes.
TEST_F(GuiShell, ModifiedProjectAsksBeforeClosing)
{
    const std::string path = myDir + "/p.vonk";
    for (int answer : {UI_Action::CONFIRM_NO, UI_Action::CONFIRM_YES})
    {
        SCOPED_TRACE(answer);
        writeFile(path, theProject);
        startProgram({path});
        ASSERT_NE(project(), nullptr);
        project()->setModified(true);
        std::vector<UI_TopLevelWindow *> main = windowsOf("mainwindow");
        ASSERT_EQ(main.size(), 1u);
        auto *dock = dynamic_cast<CAP_Dock *>(main[0]->getChild(0));
        ASSERT_NE(dock, nullptr);

        main[0]->requestClose(nullptr);
        dispatch();
        // Still there, with the question up.
        ASSERT_EQ(windowsOf("mainwindow").size(), 1u);
        ASSERT_NE(dock->getFileController(), nullptr);
        SI_Confirm *question = dock->getFileController()->getConfirm();
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(question->isOpen());

        UI_Action reply(question->getAddress(), answer);
        dock->getFileController()->handleMessage(&reply);
        for (int i = 0; i < 20 && CAP_Manager::get()->getEnvironment(); ++i)
            dispatch();
        EXPECT_TRUE(windowsOf("mainwindow").empty());
        EXPECT_EQ(CAP_Manager::get()->getEnvironment(), nullptr);
        const std::string saved = readFile(path);
        if (answer == UI_Action::CONFIRM_NO)
            EXPECT_EQ(saved, theProject);
        else
        {
            EXPECT_NE(saved, theProject);
            EXPECT_NE(saved.find("soft = blur"), std::string::npos) << saved;
        }

        CAP_Manager::stop();
        VONK_GUI::get()->stop();
        MCP::deleteProgram();
        myStarted = false;
    }
}

// A plug-in that does not load is reported with the preference errors and
// never ends the start.
TEST_F(GuiShell, BrokenPluginReported)
{
    const std::string plugins = myDir + "/plugins";
    ASSERT_EQ(mkdir(plugins.c_str(), 0700), 0);
    writeFile(plugins + "/broken.so", "this is no shared object\n");
    setenv("VONK_PLUGIN_PATH", plugins.c_str(), 1);
    startProgram();
    const std::string text = dialogText();
    EXPECT_EQ(text.find("Error Loading Preferences:\n"), 0u) << text;
    EXPECT_NE(text.find("broken.so"), std::string::npos) << text;
    EXPECT_EQ(windowsOf("mainwindow").size(), 1u);
}

// What a hang-up or quit does on the main thread: every window closes
// (the environment with the last main window), the loop ends with 0 and
// the preferences stay as they were.
TEST_F(GuiShell, SignalClosesEverything)
{
    startProgram({"--multihead"});
    runAboutCommand();
    ASSERT_GE(windowsOf("mainwindow").size(), 1u);
    ASSERT_NE(CAP_Manager::get()->getEnvironment(), nullptr);
    CAP_Manager::signalHandler(OS_Signal::QUIT);
    EXPECT_EQ(UI_WindowManager::get()->getNumWindows(), 0);
    EXPECT_EQ(CAP_Manager::get()->getEnvironment(), nullptr);
    EXPECT_TRUE(CAP_Manager::get()->wasSignalled());
    EXPECT_TRUE(MSG_Queue::get()->isQuitting());
    EXPECT_EQ(MSG_Queue::get()->run(), 0);
    struct stat st;
    EXPECT_NE(stat((myDir + "/home/.vonk/2.2/Preferences/Defaults.pref").c_str(), &st), 0);
}

// The window system's quit request of any main window ends the whole
// application: every window closes, the preferences are saved.
TEST_F(GuiShell, QuitRequestClosesAllWindows)
{
    startProgram();
    CMD_Manager *commands = CMD_Manager::get();
    commands->runCommand(commands->findCommand("Window", "Add New Window"),
                         UI_WindowManager::get()->getAddress(), 0);
    dispatch();
    std::vector<UI_TopLevelWindow *> main = windowsOf("mainwindow");
    ASSERT_EQ(main.size(), 2u);
    RE_Event quit(MSG_Address(), RE_Event::QUIT, main[1]->getOwnWindow(), 0, 0, 0);
    main[1]->requestClose(&quit);
    for (int i = 0; i < 20 && CAP_Manager::get()->getEnvironment(); ++i)
        dispatch();
    EXPECT_TRUE(windowsOf("mainwindow").empty());
    EXPECT_EQ(CAP_Manager::get()->getEnvironment(), nullptr);
    EXPECT_EQ(MSG_Queue::get()->run(), 0);
    EXPECT_FALSE(readFile(myDir + "/home/.vonk/2.2/Preferences/Defaults.pref").empty());
}

// ---------------------------------------------------------------------------
// The main window's default layout, menus and strips

namespace
{
struct Placed
{
    int x = 0, y = 0, width = 0, height = 0;
};

// The rectangle of a feel in its top-level window.
Placed
placedIn(UI_Feel *feel)
{
    Placed p;
    p.width = feel->getPlacedWidth();
    p.height = feel->getPlacedHeight();
    for (UI_Feel *f = feel; f && !dynamic_cast<UI_TopLevelWindow *>(f); f = f->getParent())
    {
        p.x += f->getPlacedX();
        p.y += f->getPlacedY();
    }
    return p;
}

// Every dock child below the feel by its creator's tag (the first of each).
void
collectViews(UI_Feel *feel, std::map<std::string, DOCK_Child *> &out)
{
    if (auto *view = dynamic_cast<DOCK_Child *>(feel))
        if (view->getCreator() && view->getCreator()->getTag())
            out.emplace(view->getCreator()->getTag(), view);
    if (auto *container = dynamic_cast<UI_Container *>(feel))
        for (int i = 0; i < container->getNumChildren(); ++i)
            collectViews(container->getChild(i), out);
}

// The labels of a menu's items, "-" for a separator, " (off)" after a
// disabled one.
std::vector<std::string>
itemsOf(UI_MenuStrip *menu)
{
    std::vector<std::string> out;
    for (int i = 0; menu && i < menu->getNumChildren(); ++i)
    {
        auto *item = dynamic_cast<SI_Button *>(menu->getChild(i));
        auto *text = item ? dynamic_cast<LO_Text *>(item->getLook()) : nullptr;
        std::string label = text && text->getText() ? text->getText() : "-";
        if (!menu->getChild(i)->isEnabled())
            label += " (off)";
        out.push_back(label);
    }
    return out;
}

UI_MenuStrip *
openedMenu(CAP_DockStripMainMenu *strip, int index)
{
    SI_MenuBar *bar = strip ? strip->getMenuBar() : nullptr;
    UI_MenuButton *button = bar ? bar->getMenu(index) : nullptr;
    UI_MenuStrip *menu = button ? button->getMenu() : nullptr;
    if (menu)
        menu->updateColumns();
    return menu;
}
} // namespace

// The first main window opens with its full default layout: the menu and
// process strip at the top, the time scooter and status bar at the bottom,
// the viewer above the node panel and the worksheet beside the panel; the
// viewer's canvas is drawn.
TEST_F(GuiShell, DefaultLayout)
{
    startProgram();
    std::vector<UI_TopLevelWindow *> main = windowsOf("mainwindow");
    ASSERT_EQ(main.size(), 1u);
    std::map<std::string, DOCK_Child *> views;
    collectViews(main[0], views);
    for (const char *tag : {"mainmenu", "spinner", "timescooter", "statusbar", "imageviewer",
                            "nodepanel", "worksheet"})
        ASSERT_EQ(views.count(tag), 1u) << tag;
    EXPECT_EQ(views.count("curveeditor"), 0u);
    EXPECT_EQ(SI_ErrorDialogMgr::get()->getDialog(), nullptr) << dialogText();

    const Shown shown = shownOf(main[0]);
    const Placed menu = placedIn(views["mainmenu"]), spinner = placedIn(views["spinner"]),
                 scooter = placedIn(views["timescooter"]),
                 status = placedIn(views["statusbar"]), viewer = placedIn(views["imageviewer"]),
                 panel = placedIn(views["nodepanel"]), sheet = placedIn(views["worksheet"]);
    EXPECT_LT(menu.y, 10);
    EXPECT_LT(spinner.y, 10);
    EXPECT_GT(spinner.x, menu.x + menu.width - 1) << "the process strip sits right of the menu";
    EXPECT_GT(scooter.y, shown.height * 3 / 4);
    EXPECT_GT(status.y, shown.height * 3 / 4);
    EXPECT_GE(viewer.y, menu.y + menu.height);
    EXPECT_GT(viewer.width, shown.width * 9 / 10) << "the viewer spans the window";
    EXPECT_GE(panel.y, viewer.y + viewer.height);
    EXPECT_GE(sheet.x, panel.x + panel.width);
    EXPECT_EQ(sheet.y, panel.y);
    EXPECT_LE(sheet.y + sheet.height, scooter.y);
    // The panel takes about 40% of the lower row, the worksheet the rest.
    EXPECT_NEAR(double(panel.width) / (panel.width + sheet.width), 0.30, 0.12);

    // The viewer's canvas is drawn black in the middle of the view.
    Display *d = RE_Server::get()->getDisplay();
    const Window w = Window(main[0]->getOwnWindow()->getXWindow());
    std::vector<unsigned long> pixels = readBack(d, w, shown.width, shown.height);
    ASSERT_EQ(pixels.size(), size_t(shown.width) * size_t(shown.height));
    const int cx = viewer.x + viewer.width / 2, cy = viewer.y + viewer.height / 2;
    EXPECT_EQ(pixels[size_t(cy) * size_t(shown.width) + size_t(cx)] & 0xffffff, 0u);
    // The menu row is not one flat colour: its labels are drawn.
    std::set<unsigned long> colours;
    for (int x = menu.x; x < menu.x + menu.width; ++x)
        colours.insert(pixels[size_t(menu.y + menu.height / 2) * size_t(shown.width) + size_t(x)]);
    EXPECT_GT(colours.size(), 2u);
}

// The File and Edit menus are made when they open: "Revert" only for a
// project with a file, "<No Recent Files>" without recent files, "Undo"
// and "Redo" disabled without steps. "Help Tags" and the preference follow
// each other.
TEST_F(GuiShell, MainMenus)
{
    startProgram();
    std::map<std::string, DOCK_Child *> views;
    collectViews(windowsOf("mainwindow")[0], views);
    auto *strip = dynamic_cast<CAP_DockStripMainMenu *>(views["mainmenu"]);
    ASSERT_NE(strip, nullptr);
    const std::vector<std::string> file = {
        "New",  "Open...",      "Import File...",    "-",     "Import Footage...",
        "Retime Footage...",    "-",                 "Save",  "Save As...",
        "Revert (off)",         "-",                 "<No Recent Files>",
        "-",    "Close Window", "-",                 "Quit"};
    EXPECT_EQ(itemsOf(openedMenu(strip, 0)), file);
    const std::vector<std::string> edit = {"Undo (off)", "Redo (off)", "-", "Preferences...",
                                           "Project Settings..."};
    EXPECT_EQ(itemsOf(openedMenu(strip, 1)), edit);
    // One screen: only "Add New Window..." before the separator.
    std::vector<std::string> views_ = itemsOf(openedMenu(strip, 2));
    ASSERT_GE(views_.size(), 2u);
    EXPECT_EQ(views_[0], "Add New Window...");
    EXPECT_EQ(views_[1], "-");
    const std::vector<std::string> render = {"Render All", "Open New Render Panel"};
    EXPECT_EQ(itemsOf(openedMenu(strip, 5)), render);
    const std::vector<std::string> help = {"Help Tags", "About VONK...", "VONK Manual..."};
    EXPECT_EQ(itemsOf(openedMenu(strip, 6)), help);
    EXPECT_NE(CMD_Manager::get()->findCommand(nullptr, "Start Render"), nullptr);

    // A project with a file can be reverted.
    writeFile(myDir + "/p.vonk", theProject);
    CAP_Manager::get()->loadProject((myDir + "/p.vonk").c_str(), false);
    dispatch();
    std::vector<std::string> reopened = itemsOf(openedMenu(strip, 0));
    ASSERT_EQ(reopened.size(), file.size());
    EXPECT_EQ(reopened[9], "Revert");

    // Help tags, both ways.
    for (bool on : {false, true, false})
    {
        SCOPED_TRACE(on);
        strip->getHelpTagsValue().setInt(on ? 1 : 0);
        strip->getHelpTagsValue().changed(nullptr, 1);
        dispatch();
        EXPECT_EQ(UI_Settings::get()->getHelpTagEnable(), on);
    }
    UI_Settings::setHelpTagEnable(true);
    dispatch();
    EXPECT_EQ(strip->getHelpTagsValue().getInt(), 1);
}
