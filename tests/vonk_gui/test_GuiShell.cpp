// The application's shell in the test's own process: the whole start-up of
// the program object, the shell manager and the main window, then the
// About window, project loading and the close of the last window.

#include <chrono>
#include <gtest/gtest.h>

#include "CAP_About.h"
#include "CAP_Dock.h"
#include "CAP_DockStripMainMenu.h"
#include "CAP_Manager.h"
#include "CAP_RenderingDialog.h"
#include "OP_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "MSG_Timer.h"
#include "PJ_ActionSample.h"
#include "PJ_NotifyRender.h"
#include "OP_NotifyTarget.h"
#include "OP_ActionParmSet.h"
#include "PRM_Base.h"
#include "CE_Dock.h"
#include "CE_State.h"
#include "SI_FileBrowserPrefs.h"
#include "DOCK_LayoutsMenuList.h"
#include "UI_WindowActionTarget.h"
#include "PI_PluginFileImporter.h"
#include "PI_PluginMgr.h"
#include "SI_FileBrowser.h"
#include "cap_ImportingExtensionList.h"
#include "WS_Dock.h"
#include "cap_WSState.h"
#include "RC_Dock.h"
#include "OP_Selection.h"
#include "PRM_Parm.h"
#include "SI_UserTimeSlider.h"
#include "UT_Value.h"
#include "cap_UserTimeScooter.h"
#include "OP_Connections.h"
#include "CAP_DockStripTimeScooter.h"
#include "UT_FrameRange.h"
#include "DOCK_Child.h"
#include "DOCK_ChildBar.h"
#include "CIV_Dock.h"
#include "CIV_State.h"
#include "NP_Dock.h"
#include "NP_State.h"
#include "OP_Node.h"
#include "LO_Text.h"
#include "RE_TestSupport.h"
#include "SI_Button.h"
#include "SI_MenuBar.h"
#include "UI_MenuButton.h"
#include "UI_MenuStrip.h"
#include "UI_Settings.h"
#include "UT_ErrorMgr.h"
#include "UT_ErrorList.h"
#include "OP_Error.h"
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
#include "SI_FileAction.h"
#include "SI_FileActionPath.h"
#include "UI_Value.h"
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

#include <algorithm>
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
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             shownOf(about[0]).mapped && std::chrono::steady_clock::now() < until;)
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

    // A project gzipped by hand is no project text: one line says so, as
    // the batch renderer prints it.
    const std::string gzipped = myDir + "/gzipped.vonk";
    writeFile(gzipped, std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x2b\x4b", 12));
    CAP_Manager::get()->loadProject(gzipped.c_str(), false);
    EXPECT_EQ(dialogText(), gzipped + " is not a Vonk project file: it begins with gzip-compressed data");
    answerDialog();

    CAP_Manager::get()->loadProject(older.c_str(), false);
    si_ErrorDialogWindow *dialog = SI_ErrorDialogMgr::get()->getDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getKind(), si_ErrorDialogWindow::INFORMATION);
    EXPECT_EQ(dialogText(),
              "Project file '" + older + "':\nconverted from an older version of Vonk\n");
    EXPECT_NE(project()->getNetwork()->findChild("d"), nullptr);
    answerDialog();

    // The same line twice is told once, in the order first told.
    UT_ErrorList repeated;
    UT_ErrorMgr::get()->pushErrorList(&repeated);
    for (const char *name : {"odd", "odd", "even", "odd"})
        UT_ErrorMgr::get()->addAbort(OP_Error::getTypeName(), OP_Error::UNKNOWN_NODE_TYPE, name);
    UT_ErrorMgr::get()->popErrorList();
    EXPECT_EQ(CAP_Manager::loadReport(repeated),
              "Unknown node type 'odd'\nUnknown node type 'even'");
}

// A name that cannot be found opens untitled with the message.
TEST_F(GuiShell, MissingProjectFile)
{
    startProgram({"nothere.vonk"});
    EXPECT_NE(dialogText().find("Unable to find Vonk file 'nothere.vonk'"), std::string::npos)
        << dialogText();
    ASSERT_EQ(windowsOf("mainwindow").size(), 1u);
    EXPECT_STREQ(windowsOf("mainwindow")[0]->getTitle(), "VONK : Untitled");
    // Nor is it a recent file.
    SI_FileBrowserPrefs *prefs = SI_FileBrowserPrefs::get();
    ASSERT_NE(prefs, nullptr);
    for (int i = 0; i < prefs->getNumRecentFiles(); ++i)
        EXPECT_EQ(std::string(prefs->getRecentFile(i)).find("nothere"), std::string::npos);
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

// A plug-in cut short is named with the reason in the same report, and
// the start goes on with the plug-ins that load.
TEST_F(GuiShell, CutShortPluginReported)
{
    const std::string plugins = myDir + "/plugins";
    ASSERT_EQ(mkdir(plugins.c_str(), 0700), 0);
    const std::string png = readFile(VONK_BINARY_DIR "/gbin/plugIns/png.so");
    ASSERT_GT(png.size(), 4096u);
    writeFile(plugins + "/png.so", png.substr(0, 4096));
    setenv("VONK_PLUGIN_PATH", (plugins + ":" VONK_BINARY_DIR "/gbin/plugIns").c_str(), 1);
    startProgram();
    const std::string text = dialogText();
    EXPECT_EQ(text, "Error Loading Preferences:\nUnable to load so file '" + plugins +
                        "/png.so': it is not a complete plug-in: it is cut short at 4096 bytes "
                        "(its parts reach " +
                        std::to_string(png.size()) + " bytes)")
        << text;
    EXPECT_EQ(windowsOf("mainwindow").size(), 1u);
    PI_PluginMgr *plugs = PI_PluginMgr::get();
    ASSERT_NE(plugs, nullptr);
    EXPECT_NE(plugs->findImageReader("png"), nullptr);
    EXPECT_NE(plugs->findImageReader("tiff"), nullptr);
}

// What a shutdown signal does on the main thread: every window closes
// (the environment with the last main window), the loop ends with 0 and
// the preferences stay as they were. Hang-up, interrupt, terminate and
// quit are all routed here; the route of the kind that came is dropped,
// so that a second one of it ends the program at once.
TEST_F(GuiShell, SignalClosesEverything)
{
    startProgram({"--multihead"});
    runAboutCommand();
    ASSERT_GE(windowsOf("mainwindow").size(), 1u);
    ASSERT_NE(CAP_Manager::get()->getEnvironment(), nullptr);
    const int kinds[] = {OS_Signal::HANGUP, OS_Signal::INTERRUPT, OS_Signal::TERMINATE,
                         OS_Signal::QUIT};
    for (int kind : kinds)
        EXPECT_EQ(OS_Signal::get()->getHandlerCount(kind), 1) << kind;
    CAP_Manager::signalHandler(OS_Signal::QUIT);
    for (int kind : kinds)
        EXPECT_EQ(OS_Signal::get()->getHandlerCount(kind), kind == OS_Signal::QUIT ? 0 : 1)
            << kind;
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
    // Each view stretches both ways, and its editor fills it across.
    for (const char *tag : {"imageviewer", "nodepanel", "worksheet"})
    {
        SCOPED_TRACE(tag);
        DOCK_Child *view = views[tag];
        EXPECT_TRUE(view->isStretchHorizontal());
        EXPECT_TRUE(view->isStretchVertical());
        ASSERT_NE(view->getChild(), nullptr);
        EXPECT_GE(view->getChild()->getPlacedWidth(), view->getPlacedWidth() - 8);
    }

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
    // "Add New Window...", then one item per screen only with more than
    // one, then the separator.
    std::vector<std::string> views_ = itemsOf(openedMenu(strip, 2));
    std::vector<std::string> windowItems = {"Add New Window..."};
    const int screens = RE_Server::get()->getNumScreens();
    for (int i = 1; screens > 1 && i <= screens; ++i)
        windowItems.push_back("Add New Window on Screen " + std::to_string(i) + "...");
    windowItems.push_back("-");
    ASSERT_GE(views_.size(), windowItems.size());
    EXPECT_EQ(std::vector<std::string>(views_.begin(), views_.begin() + long(windowItems.size())),
              windowItems);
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

namespace
{
// The project text without the header lines that name the date and the
// user.
std::string
withoutHeader(const std::string &text)
{
    std::string kept;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.compare(0, 2, "//") != 0 && line.compare(0, 1, "#") != 0)
            kept += line + "\n";
        start = end + 1;
    }
    return kept;
}

size_t
countOf(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}
} // namespace

// Saving writes the project, then "%% Windows" with one entry per main
// window; "cvonk" is compressed, "CVONK" is not; the title and the status
// bar name the file; a save that cannot be written keeps the old file and
// the project's own path.
TEST_F(GuiShell, SaveWritesWindows)
{
    writeFile(myDir + "/p.vonk", theProject);
    startProgram({myDir + "/p.vonk"});
    CAP_Dock *dock = dynamic_cast<CAP_Dock *>(windowsOf("mainwindow")[0]->getChild(0));
    ASSERT_NE(dock, nullptr);
    auto save = [&](const std::string &path, const char *manager) {
        SI_FileActionPath action(MSG_Address(), SI_FileAction::SAVE_TO, path.c_str(), "",
                                 manager, false);
        dock->handleMessage(&action);
        dispatch();
    };

    save(myDir + "/a.vonk", "filemanager");
    const std::string plain = readFile(myDir + "/a.vonk");
    EXPECT_NE(plain.find("kernel_size: 0.25;"), std::string::npos) << plain;
    const size_t windows = plain.find("\n\n%% Windows\n\n");
    ASSERT_NE(windows, std::string::npos) << plain;
    EXPECT_LT(plain.find("soft = blur"), windows);
    const std::string section = plain.substr(windows);
    EXPECT_EQ(countOf(section, "= mainwindow("), 1u) << section;
    EXPECT_NE(section.find("imageviewer"), std::string::npos) << section;
    // The views' own strips and state lines are inside their entries.
    EXPECT_NE(section.find("main1 = main("), std::string::npos) << section;
    EXPECT_NE(section.find("nodemenu1 = nodemenu("), std::string::npos) << section;
    EXPECT_STREQ(windowsOf("mainwindow")[0]->getTitle(), ("VONK : " + myDir + "/a.vonk").c_str());
    ASSERT_NE(UI_Feel::getHelpTextValue(), nullptr);
    EXPECT_EQ(std::string(UI_Feel::getHelpTextValue()->getString()), "Saved " + myDir + "/a.vonk");
    EXPECT_FALSE(project()->isModified());

    save(myDir + "/b.cvonk", "filemanager");
    EXPECT_EQ(system(("bzip2 -t '" + myDir + "/b.cvonk'").c_str()), 0);
    ASSERT_EQ(system(("bzcat '" + myDir + "/b.cvonk' > '" + myDir + "/b.txt'").c_str()), 0);
    EXPECT_EQ(withoutHeader(readFile(myDir + "/b.txt")), withoutHeader(plain));
    save(myDir + "/c.CVONK", "filemanager");
    EXPECT_EQ(withoutHeader(readFile(myDir + "/c.CVONK")), withoutHeader(plain));

    // Two main windows, two entries.
    CMD_Manager *commands = CMD_Manager::get();
    commands->runCommand(commands->findCommand("Window", "Add New Window"),
                         UI_WindowManager::get()->getAddress(), 0);
    dispatch();
    ASSERT_EQ(windowsOf("mainwindow").size(), 2u);
    save(myDir + "/two.vonk", "filemanager");
    const std::string two = readFile(myDir + "/two.vonk");
    EXPECT_EQ(countOf(two.substr(two.find("%% Windows")), "= mainwindow("), 2u) << two;

    // A save that cannot be written: a directory in the way stays, the
    // project keeps its file and the error is shown.
    ASSERT_EQ(mkdir((myDir + "/dir.vonk").c_str(), 0700), 0);
    save(myDir + "/dir.vonk", "filemanager");
    struct stat st;
    ASSERT_EQ(stat((myDir + "/dir.vonk").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(project()->getFilePath().buffer(), myDir + "/two.vonk");
    EXPECT_NE(SI_ErrorDialogMgr::get()->getDialog(), nullptr);
    EXPECT_STREQ(windowsOf("mainwindow")[0]->getTitle(),
                 ("VONK : " + myDir + "/two.vonk").c_str());
}

namespace
{
std::string
titleOf(DOCK_Child *view)
{
    DOCK_ChildBar *bar = view ? view->getChildBar() : nullptr;
    auto *text = bar && bar->getMover() ? dynamic_cast<LO_Text *>(bar->getMover()->getLook())
                                        : nullptr;
    return text && text->getText() ? text->getText() : "";
}
} // namespace

// The views' titles tell what their editors show and whether they are
// pinned; a view follows the selection after start-up.
TEST_F(GuiShell, ViewTitles)
{
    writeFile(myDir + "/p.vonk", theProject);
    startProgram({myDir + "/p.vonk"});
    std::map<std::string, DOCK_Child *> views;
    collectViews(windowsOf("mainwindow")[0], views);
    auto *viewer = dynamic_cast<CIV_Dock *>(views["imageviewer"]->getChild());
    auto *panel = dynamic_cast<NP_Dock *>(views["nodepanel"]->getChild());
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(panel, nullptr);
    CIV_State *state = viewer->getCivState();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->getFollowSelection());
    EXPECT_TRUE(panel->getState()->getFollowSelection());
    EXPECT_FALSE(views["imageviewer"]->isPinned());

    OP_Node *bright = project()->getNetwork()->findChild("bright");
    OP_Node *soft = project()->getNetwork()->findChild("soft");
    ASSERT_NE(bright, nullptr);
    ASSERT_NE(soft, nullptr);
    state->setBufferNode(bright, 0);
    state->setBufferNode(soft, 1);
    views["imageviewer"]->updateTitle();
    EXPECT_EQ(titleOf(views["imageviewer"]), "imageviewer1  F: bright R: pinned to soft");
    views["imageviewer"]->setPinned(true);
    EXPECT_FALSE(state->getFollowSelection());
    EXPECT_EQ(titleOf(views["imageviewer"]), "imageviewer1  F: pinned to bright R: pinned to soft");

    // The node panel's pin turns following off.
    panel->getState()->setNode(soft);
    views["nodepanel"]->updateTitle();
    EXPECT_EQ(titleOf(views["nodepanel"]), "nodepanel1: soft");
    views["nodepanel"]->setPinned(true);
    EXPECT_FALSE(panel->getState()->getFollowSelection());
    EXPECT_EQ(titleOf(views["nodepanel"]), "nodepanel1: pinned to soft");

    UT_CharString path;
    project()->getNetwork()->getFullPath(path);
    EXPECT_EQ(titleOf(views["worksheet"]), std::string("worksheet1: ") + path.buffer());
    // A new project's network is the one the worksheet shows next.
    SI_FileAction newProject(MSG_Address(), SI_FileAction::NEW);
    delete windowsOf("mainwindow")[0]->getChild(0)->handleMessage(&newProject);
    dispatch();
    UT_CharString next;
    project()->getNetwork()->getFullPath(next);
    ASSERT_NE(std::string(next.buffer()), std::string(path.buffer()));
    EXPECT_EQ(titleOf(views["worksheet"]), std::string("worksheet1: ") + next.buffer());
}

// The time scooter moves the project's current frame within its range and
// follows changes made elsewhere.
TEST_F(GuiShell, TimeScooter)
{
    startProgram();
    std::map<std::string, DOCK_Child *> views;
    collectViews(windowsOf("mainwindow")[0], views);
    auto *scooter = dynamic_cast<CAP_DockStripTimeScooter *>(views["timescooter"]);
    ASSERT_NE(scooter, nullptr);
    ASSERT_NE(project(), nullptr);
    const float start = float(project()->getSampleRange().getStart());
    const float last = start + project()->getSampleRange().getLength() - 1.0f;
    EXPECT_EQ(scooter->getRangeValue().getElement(0)->getFloat(), start);
    EXPECT_EQ(scooter->getRangeValue().getElement(1)->getFloat(), last);

    struct Step
    {
        const char *what;
        void (CAP_DockStripTimeScooter::*step)();
        float expected;
    } steps[] = {
        {"step back at the first frame", &CAP_DockStripTimeScooter::stepBack, start},
        {"step forward", &CAP_DockStripTimeScooter::stepForward, start + 1},
        {"last frame", &CAP_DockStripTimeScooter::lastFrame, last},
        {"step forward at the last frame", &CAP_DockStripTimeScooter::stepForward, last},
        {"first frame", &CAP_DockStripTimeScooter::firstFrame, start},
    };
    for (const Step &s : steps)
    {
        SCOPED_TRACE(s.what);
        (scooter->*s.step)();
        dispatch();
        EXPECT_EQ(float(project()->getCurrentSample()), s.expected);
    }

    // A drag to 12.6 lands on frame 13.
    scooter->getFrameValue().setFloat(12.6f);
    scooter->getFrameValue().changed(nullptr, 1);
    dispatch();
    EXPECT_EQ(float(project()->getCurrentSample()), 13.0f);

    // Changes made elsewhere move the scooter.
    project()->setCurrentSample(UT_Frame(40.0f));
    dispatch();
    EXPECT_EQ(scooter->getFrameValue().getFloat(), 40.0f);
    project()->setSampleRange(UT_FrameRange(UT_Frame(5.0f), UT_Frame(60.0f)));
    dispatch();
    EXPECT_EQ(scooter->getRangeValue().getElement(0)->getFloat(), 5.0f);
    EXPECT_EQ(scooter->getRangeValue().getElement(1)->getFloat(), 60.0f);
}

// A saved project opens again with its window as saved, without errors;
// "New" from the window gives an untitled project.
TEST_F(GuiShell, ReloadAndNew)
{
    writeFile(myDir + "/p.vonk", theProject);
    startProgram({myDir + "/p.vonk"});
    CAP_Dock *dock = dynamic_cast<CAP_Dock *>(windowsOf("mainwindow")[0]->getChild(0));
    ASSERT_NE(dock, nullptr);
    SI_FileActionPath save(MSG_Address(), SI_FileAction::SAVE_TO, (myDir + "/s.vonk").c_str(), "",
                           "filemanager", false);
    dock->handleMessage(&save);
    dispatch();
    ASSERT_NE(readFile(myDir + "/s.vonk").find("%% Windows"), std::string::npos);

    SI_FileActionPath open(MSG_Address(), SI_FileAction::OPEN_FROM, (myDir + "/s.vonk").c_str(),
                           "", "filemanager", false);
    dock->handleMessage(&open);
    dispatch();
    EXPECT_EQ(SI_ErrorDialogMgr::get()->getDialog(), nullptr) << dialogText();
    ASSERT_EQ(windowsOf("mainwindow").size(), 1u);
    EXPECT_STREQ(windowsOf("mainwindow")[0]->getTitle(), ("VONK : " + myDir + "/s.vonk").c_str());
    ASSERT_NE(project(), nullptr);
    EXPECT_NE(project()->getNetwork()->findChild("soft"), nullptr);
    std::map<std::string, DOCK_Child *> views;
    collectViews(windowsOf("mainwindow")[0], views);
    for (const char *tag : {"mainmenu", "timescooter", "imageviewer", "nodepanel", "worksheet"})
        EXPECT_EQ(views.count(tag), 1u) << tag;

    UI_Action startNew(MSG_Address(), UI_Action::NEW);
    windowsOf("mainwindow")[0]->getChild(0)->handleMessage(&startNew);
    dispatch();
    ASSERT_NE(project(), nullptr);
    EXPECT_EQ(project()->getNetwork()->findChild("soft"), nullptr);
    EXPECT_STREQ(windowsOf("mainwindow")[0]->getTitle(), "VONK : Untitled");
}

// "Rendering": durations, a render that runs, ticks and completes, a
// second render, and Cancel.
TEST_F(GuiShell, RenderingDialog)
{
    const struct
    {
        double seconds;
        const char *text;
    } durations[] = {{45, "45.0 secs"}, {60, "60.0 secs"}, {125, "02:05"}, {12.5, "12.5 secs"},
                     {3725, "1 hours 2 mins"}};
    for (const auto &d : durations)
        EXPECT_EQ(CAP_RenderingDialog::durationText(d.seconds), d.text) << d.seconds;

    writeFile(myDir + "/p.vonk", theProject);
    startProgram({myDir + "/p.vonk"});
    CAP_RenderingDialog *dialog = CAP_RenderingDialog::get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isOpen());
    OP_Node *soft = project()->getNetwork()->findChild("soft");
    ASSERT_NE(soft, nullptr);
    MSG_Timer *timer = MSG_Timer::get();
    timer->setTestTime(OS_Time(1000, 0));
    COPUI_Environment *env = CAP_Manager::get()->getEnvironment();
    auto notify = [&](int code, float seconds, float first, float last, float current,
                      const char *error) {
        PJ_NotifyRender note(project()->getAddress(), code, seconds, false, UT_Frame(first),
                             UT_Frame(last), UT_Frame(current), error ? error : "",
                             std::vector<MSG_Address>{soft->getAddress()});
        dialog->handleMessage(&note);
        dispatch();
    };
    (void)env;

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        const int64_t base = 1000 + 100 * round;
        timer->setTestTime(OS_Time(base, 0));
        notify(PJ_Notify::RENDER_PROGRESS, 2.0f, 1, 10, 1, nullptr);
        ASSERT_TRUE(dialog->isOpen());
        EXPECT_EQ(dialog->getButtonText(), "Cancel");
        EXPECT_EQ(dialog->getRowText(CAP_RenderingDialog::STATUS), "Rendering");
        EXPECT_EQ(dialog->getRowText(CAP_RenderingDialog::NODES), "'" +
                  std::string(soft->getFullPath().buffer()) + "'");
        EXPECT_EQ(dialog->getRowText(CAP_RenderingDialog::LAST_FRAME_TIME), "2.0 secs");
        notify(PJ_Notify::RENDER_PROGRESS, 3.0f, 1, 10, 2, nullptr);
        // Two and a half seconds later the ticks show the times and the
        // estimate: 2.5 seconds of render for one ended frame, 8 frames
        // left.
        timer->setTestTime(OS_Time(base + 2, 500000));
        timer->processEvents();
        dispatch();
        EXPECT_EQ(dialog->getRowText(CAP_RenderingDialog::TOTAL_TIME), "2.5 secs");
        EXPECT_EQ(dialog->getRowText(CAP_RenderingDialog::ESTIMATE), "20.0 secs");
        notify(PJ_Notify::RENDER_FINISHED, 1.0f, 1, 10, 10, nullptr);
        EXPECT_EQ(dialog->getRowText(CAP_RenderingDialog::STATUS), "Completed");
        EXPECT_EQ(dialog->getRowText(CAP_RenderingDialog::ESTIMATE), "done");
        EXPECT_EQ(dialog->getButtonText(), "Close");
        UI_Action close(MSG_Address(), UI_Action::CONFIRM_CANCEL);
        dialog->handleMessage(&close);
        dispatch();
        EXPECT_FALSE(dialog->isOpen());
    }

    // Cancel stops the render: the window stays, says "Stopping" and
    // ignores the last frames' notices; the stopped end shows "Stopped" at
    // the frame reached, and "Close" closes it.
    notify(PJ_Notify::RENDER_PROGRESS, 1.0f, 1, 10, 1, nullptr);
    ASSERT_TRUE(dialog->isOpen());
    UI_Action cancel(MSG_Address(), UI_Action::CONFIRM_CANCEL);
    dialog->handleMessage(&cancel);
    dispatch();
    ASSERT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->getRowText(CAP_RenderingDialog::STATUS), "Stopping");
    EXPECT_EQ(dialog->getButtonText(), "Cancel");
    notify(PJ_Notify::RENDER_PROGRESS, 1.0f, 1, 10, 2, nullptr);
    EXPECT_EQ(dialog->getRowText(CAP_RenderingDialog::STATUS), "Stopping");
    {
        PJ_NotifyRender end(project()->getAddress(), PJ_Notify::RENDER_FINISHED, 1.0f, false,
                            UT_Frame(1), UT_Frame(10), UT_Frame(3), "",
                            std::vector<MSG_Address>{soft->getAddress()});
        end.setStopped(true);
        dialog->handleMessage(&end);
        dispatch();
    }
    ASSERT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->getRowText(CAP_RenderingDialog::STATUS), "Stopped");
    EXPECT_EQ(dialog->getRowText(CAP_RenderingDialog::CURRENT), "3");
    EXPECT_EQ(dialog->getButtonText(), "Close");
    dialog->handleMessage(&cancel);
    dispatch();
    EXPECT_FALSE(dialog->isOpen());

    // A frame that starts says how long it has computed beside the frames
    // before it: "Time Elapsed" counts from then; only ended frames count
    // towards the estimate.
    timer->setTestTime(OS_Time(2000, 0));
    notify(PJ_Notify::RENDER_PROGRESS, 4.0f, 1, 10, 1, nullptr);
    {
        PJ_NotifyRender started(project()->getAddress(), PJ_Notify::RENDER_PROGRESS, 1.5f, true,
                                UT_Frame(1), UT_Frame(10), UT_Frame(2), "",
                                std::vector<MSG_Address>{soft->getAddress()});
        dialog->handleMessage(&started);
        dispatch();
    }
    timer->setTestTime(OS_Time(2002, 0));
    timer->processEvents();
    dispatch();
    EXPECT_EQ(dialog->getRowText(CAP_RenderingDialog::TIME_ELAPSED), "3.5 secs");
    EXPECT_EQ(dialog->getRowText(CAP_RenderingDialog::LAST_FRAME_TIME), "4.0 secs");
    notify(PJ_Notify::RENDER_PROGRESS, 3.0f, 1, 10, 2, nullptr);
    timer->setTestTime(OS_Time(2003, 500000));
    timer->processEvents();
    dispatch();
    // 3.5 seconds of render for one ended frame (started frames do not
    // count), 8 frames left.
    EXPECT_EQ(dialog->getRowText(CAP_RenderingDialog::ESTIMATE), "28.0 secs");
    notify(PJ_Notify::RENDER_FINISHED, 1.0f, 1, 10, 10, nullptr);
    dialog->handleMessage(&cancel);
    dispatch();
    EXPECT_FALSE(dialog->isOpen());

    // A failed frame is reported with its number.
    notify(PJ_Notify::RENDER_FINISHED, 1.0f, 1, 10, 4, "disk full");
    EXPECT_EQ(dialogText(), "Rendering failed at frame 4\n\ndisk full");
    timer->clearTestTime();
}

// A custom node file merges into the project through the window, from the
// command text a custom group's command runs; a file that cannot be read
// is shown with its path. Other project requests reach the project.
TEST_F(GuiShell, MergeCustomAndProjectRequests)
{
    writeFile(myDir + "/p.vonk", theProject);
    const std::string custom = myDir + "/extra.custom";
    writeFile(custom, "version 2.2 \"01-May-2002\";\n\nextra = brightness(  )\n{\n  brightness: 2;\n}\n");
    startProgram({myDir + "/p.vonk"});
    CAP_Dock *dock = dynamic_cast<CAP_Dock *>(windowsOf("mainwindow")[0]->getChild(0));
    ASSERT_NE(dock, nullptr);
    CMD_Manager *commands = CMD_Manager::get();
    auto run = [&](const std::string &name, const std::string &text) {
        ASSERT_TRUE(commands->registerCommand(name.c_str(), "Window", 0, text.c_str(), false));
        commands->runCommand(commands->findCommand("Window", name.c_str()), dock->getAddress(), 0);
        dispatch();
        commands->unregisterCommand("Window", name.c_str());
    };

    run("merge test", "pj_action merge_custom current {" + custom + "}");
    EXPECT_EQ(SI_ErrorDialogMgr::get()->getDialog(), nullptr) << dialogText();
    ASSERT_NE(project()->getNetwork()->findChild("extra"), nullptr);
    EXPECT_NE(project()->getNetwork()->findChild("soft"), nullptr);
    EXPECT_TRUE(project()->isNetworkChanged() || project()->isModified());

    const std::string missing = myDir + "/none.custom";
    run("merge missing", "pj_action merge_custom current {" + missing + "}");
    EXPECT_EQ(dialogText().find("Error merging custom node '" + missing + "':\n"), 0u)
        << dialogText();
    answerDialog();

    // A project request the window passes on: the current sample.
    PJ_ActionSample sample(MSG_Address(), PJ_Action::SET_CURRENT_SAMPLE,
                           project()->getName().buffer(), UT_Frame(17.0f));
    delete dock->handleMessage(&sample);
    dispatch();
    EXPECT_EQ(float(project()->getCurrentSample()), 17.0f);
}

namespace
{
bool
keyAt(OP_Node *node, const char *parm, float value, float frame)
{
    auto *p = node ? dynamic_cast<PRM_Parm *>(node->findParm(parm)) : nullptr;
    return p && p->setKey(UT_Value(value), UT_Frame(frame), true);
}

// The runs of columns of the slider, as drawn on the screen, that hold a
// pixel of the marks' green.
size_t
markColumns(SI_UserTimeSlider *slider)
{
    // The slider draws in the window of its nearest ancestor that has one.
    RE_Window *own = nullptr;
    for (UI_Feel *f = slider; f && !own; f = f->getParent())
        own = f->getOwnWindow();
    if (!own)
        return size_t(-1);
    Display *d = RE_Server::get()->getDisplay();
    const Window w = Window(own->getXWindow());
    XSync(d, False);
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a))
        return size_t(-1);
    const std::vector<unsigned long> pixels = readBack(d, w, a.width, a.height);
    const int x0 = slider->getRawPlacedX(), y0 = slider->getRawPlacedY();
    const int x1 = std::min(x0 + slider->getRawPlacedWidth(), a.width);
    const int y1 = std::min(y0 + slider->getRawPlacedHeight(), a.height);
    size_t runs = 0;
    bool inRun = false;
    for (int x = std::max(x0, 0); x < x1; ++x)
    {
        bool green = false;
        for (int y = std::max(y0, 0); y < y1 && !green; ++y)
            green = (pixels[size_t(y) * size_t(a.width) + size_t(x)] & 0xffffff) == 0x00ff00;
        if (green && !inRun)
            ++runs;
        inRun = green;
    }
    return runs;
}
} // namespace

// The slider marks the union of the key frames of the selected nodes; a
// change of the watched top network refreshes them. A deleted network is
// no longer watched; a new project's network is.
TEST_F(GuiShell, TimeScooterKeyMarks)
{
    writeFile(myDir + "/p.vonk", theProject);
    startProgram({myDir + "/p.vonk"});
    std::map<std::string, DOCK_Child *> views;
    collectViews(windowsOf("mainwindow")[0], views);
    auto *scooter = dynamic_cast<CAP_DockStripTimeScooter *>(views["timescooter"]);
    ASSERT_NE(scooter, nullptr);
    SI_UserTimeSlider *slider = scooter->getScooter()->getSlider();
    ASSERT_NE(slider, nullptr);
    COP_Network *network = project()->getNetwork();
    EXPECT_EQ(scooter->getWatchedNetwork(), network->getAddress());
    EXPECT_TRUE(network->hasListener(scooter->getAddress()));
    OP_Node *bright = network->findChild("bright");
    OP_Node *soft = network->findChild("soft");
    ASSERT_TRUE(keyAt(bright, "brightness", 1.0f, 3.0f));
    ASSERT_TRUE(keyAt(bright, "brightness", 2.0f, 10.0f));
    ASSERT_TRUE(keyAt(soft, "kernel_size", 0.5f, 10.0f));
    ASSERT_TRUE(keyAt(soft, "kernel_size", 0.7f, 20.0f));

    const struct
    {
        std::vector<OP_Node *> selected;
        std::set<float> marks;
    } selections[] = {
        {{bright, soft}, {3.0f, 10.0f, 20.0f}},
        {{soft}, {10.0f, 20.0f}},
        {{}, {}},
        {{bright}, {3.0f, 10.0f}},
    };
    for (const auto &s : selections)
    {
        SCOPED_TRACE(s.selected.size());
        project()->getSelection()->clear();
        for (OP_Node *node : s.selected)
            project()->getSelection()->add(node->getAddress());
        project()->notifySelectionChanged();
        dispatch();
        EXPECT_EQ(slider->getMarks(), s.marks);
        // On screen: one tick of the mark colour per key frame, in order.
        EXPECT_EQ(markColumns(slider), s.marks.size());
    }

    // A key added as an editor adds it: the node's change reaches the
    // watched network, whose news refresh the marks.
    OP_ActionParmSet addKey(MSG_Address(), OP_ACTION_ADD_KEY_PARM,
                            bright->findParm("brightness")->getId(), UT_Frame(7.0f),
                            UT_Value(4.0f), true);
    delete bright->handleMessage(&addKey);
    dispatch();
    EXPECT_EQ(slider->getMarks(), (std::set<float>{3.0f, 7.0f, 10.0f}));
    EXPECT_EQ(markColumns(slider), 3u);
    // A change the network announces itself does so too.
    ASSERT_TRUE(keyAt(bright, "brightness", 5.0f, 8.0f));
    network->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    dispatch();
    EXPECT_EQ(slider->getMarks(), (std::set<float>{3.0f, 7.0f, 8.0f, 10.0f}));

    // The network's going ends the watch; the next project's is watched.
    const MSG_Address old = network->getAddress();
    OP_NotifyTarget gone(old, OP_NOTIFY_DELETED, old);
    delete scooter->handleMessage(&gone);
    EXPECT_TRUE(scooter->getWatchedNetwork().isNull());
    // What the file controller asks for once the question is answered.
    SI_FileAction newProject(MSG_Address(), SI_FileAction::NEW);
    delete windowsOf("mainwindow")[0]->getChild(0)->handleMessage(&newProject);
    dispatch();
    ASSERT_NE(project(), nullptr);
    ASSERT_NE(project()->getNetwork()->getAddress(), old);
    EXPECT_EQ(scooter->getWatchedNetwork(), project()->getNetwork()->getAddress());
    EXPECT_TRUE(project()->getNetwork()->hasListener(scooter->getAddress()));
    EXPECT_TRUE(slider->getMarks().empty());
}

// The worksheet view's state is the window's own: the views a node can be
// pinned to are the window's open views that take the node.
TEST_F(GuiShell, WorksheetFollowingViews)
{
    writeFile(myDir + "/p.vonk", theProject);
    startProgram({myDir + "/p.vonk"});
    std::map<std::string, DOCK_Child *> views;
    collectViews(windowsOf("mainwindow")[0], views);
    auto *sheet = dynamic_cast<WS_Dock *>(views["worksheet"]->getChild());
    ASSERT_NE(sheet, nullptr);
    auto *state = dynamic_cast<cap_WSState *>(sheet->getState());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getMainWindow(), windowsOf("mainwindow")[0]->getChild(0)->getAddress());
    OP_Node *soft = project()->getNetwork()->findChild("soft");
    ASSERT_NE(soft, nullptr);
    std::vector<MSG_Address> following;
    state->getFollowingViews(soft->getAddress(), following);
    std::set<std::string> names;
    for (const MSG_Address &view : following)
    {
        UT_CharString name;
        auto *feel = dynamic_cast<UI_Feel *>(UI_Object::lookup(view));
        ASSERT_NE(feel, nullptr);
        feel->getName(name);
        names.insert(name.buffer() ? name.buffer() : "");
    }
    EXPECT_EQ(names, (std::set<std::string>{"imageviewer1", "nodepanel1"}));

    // A render control takes nodes too, yet a node is never pinned to it.
    UI_WindowActionOpen open(MSG_Address(), UI_WindowAction::WINDOW_OPEN_INTERNAL,
                             "rendercontrol", nullptr);
    delete windowsOf("mainwindow")[0]->getChild(0)->handleMessage(&open);
    dispatch();
    views.clear();
    collectViews(windowsOf("mainwindow")[0], views);
    ASSERT_EQ(views.count("rendercontrol"), 1u);
    auto *control = dynamic_cast<RC_Dock *>(views["rendercontrol"]->getChild());
    ASSERT_NE(control, nullptr);
    std::vector<MSG_Address> takers;
    static_cast<DOCK_Dock *>(windowsOf("mainwindow")[0]->getChild(0))
        ->collectDropTargets(soft->getAddress(), takers);
    ASSERT_NE(std::find(takers.begin(), takers.end(), control->getAddress()), takers.end());
    following.clear();
    state->getFollowingViews(soft->getAddress(), following);
    EXPECT_EQ(following.size(), 2u);
    EXPECT_EQ(std::find(following.begin(), following.end(), control->getAddress()),
              following.end());
}

namespace
{
int importerOk() { return 1; }
int importerCan(void *, PI_OpenFile *) { return 0; }

CPI_FileImporterInfo
importerInfo(const char *name, const char *label, const char *extensions)
{
    CPI_FileImporterInfo info = {};
    info.name = name;
    info.label = label;
    info.initialize = importerOk;
    info.canImport = importerCan;
    info.import = importerCan;
    info.extensions = extensions;
    return info;
}
} // namespace

// The import browser's file types come from the file-importer plug-ins:
// two fixed entries, then one per importer that names extensions. "All
// Project Files" lists the program's own project files too.
TEST_F(GuiShell, ImportingExtensionList)
{
    startProgram();
    PI_PluginMgr *plugins = PI_PluginMgr::get();
    ASSERT_NE(plugins, nullptr);
    ASSERT_EQ(plugins->countFileImporters(), 0);
    {
        cap_ImportingExtensionList none;
        EXPECT_EQ(none.getNumExtensions(), 2);
        EXPECT_STREQ(none.getLabel(0), "All Project Files");
        EXPECT_STREQ(none.getLabel(1), "All Files");
        EXPECT_EQ(none.getLabel(2), nullptr);
        EXPECT_FALSE(none.accepts(0, "a.shk", "shk"));
        EXPECT_TRUE(none.accepts(0, "a.vonk", "vonk"));
        EXPECT_TRUE(none.accepts(1, "a.shk", "shk"));
    }

    CPI_FileImporterInfo infos[] = {importerInfo("shake", "Shake", "shk;SHX"),
                                    importerInfo("blank", "Blank", ""),
                                    importerInfo("other", "Other", "abc")};
    for (const CPI_FileImporterInfo &info : infos)
        ASSERT_TRUE(plugins->addFileImporter(new PI_PluginFileImporter(info)));
    cap_ImportingExtensionList list;
    for (const CPI_FileImporterInfo &info : infos)
        plugins->removeFileImporter(info.name);

    ASSERT_EQ(list.getNumExtensions(), 4);
    EXPECT_STREQ(list.getLabel(2), "Shake Files (*.shk, *.SHX )");
    EXPECT_STREQ(list.getExtensionPatterns(2), "*.shk, *.SHX");
    EXPECT_STREQ(list.getFormatName(2), "shake");
    EXPECT_STREQ(list.getLabel(3), "Other Files (*.abc )");
    EXPECT_STREQ(list.getFormatName(3), "other");
    EXPECT_EQ(list.getLabel(4), nullptr);
    for (int fixed : {0, 1})
    {
        EXPECT_EQ(list.getExtensionPatterns(fixed), nullptr);
        EXPECT_EQ(list.getFormatName(fixed), nullptr);
    }
    const struct
    {
        int entry;
        const char *extension;
        bool accepted;
    } cases[] = {
        {0, "shk", true},  {0, "ABC", true},  {0, "vonk", true}, {0, "CVONK", true}, {0, nullptr, false},
        {1, "vonk", true}, {1, nullptr, true}, {2, "SHK", true},  {2, "shx", true},
        {2, "abc", false}, {3, "abc", true},  {4, "abc", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(list.accepts(c.entry, "file", c.extension), c.accepted)
            << c.entry << " " << (c.extension ? c.extension : "(none)");
}

// File > Import runs through its own controller: its browser is titled
// "Import Project File"; a modified project is saved first when the user
// says so, and the import then goes on.
TEST_F(GuiShell, ImportRequest)
{
    const std::string path = myDir + "/p.vonk";
    writeFile(path, theProject);
    startProgram({path});
    CAP_Dock *dock = dynamic_cast<CAP_Dock *>(windowsOf("mainwindow")[0]->getChild(0));
    ASSERT_NE(dock, nullptr);
    auto importBrowser = [&]() -> SI_FileBrowser * {
        return dock->getImportController() ? dock->getImportController()->getBrowser() : nullptr;
    };

    UI_Action import(MSG_Address(), UI_Action::IMPORT);
    delete dock->handleMessage(&import);
    dispatch();
    ASSERT_NE(importBrowser(), nullptr);
    EXPECT_TRUE(importBrowser()->isOpen());
    EXPECT_STREQ(importBrowser()->getTitle(), "Import Project File");
    EXPECT_EQ(dock->getFileController()->getBrowser(), nullptr);
    UI_Action cancel(importBrowser()->getAddress(), UI_Action::CONFIRM_CANCEL);
    dock->getImportController()->handleMessage(&cancel);
    importBrowser()->setOpen(false);
    dispatch();

    // Modified: the question first; Yes saves into the project's file and
    // then the import's browser opens.
    project()->setModified(true);
    delete dock->handleMessage(&import);
    dispatch();
    SI_Confirm *question = dock->getImportController()->getConfirm();
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(question->isOpen());
    EXPECT_FALSE(importBrowser()->isOpen());
    UI_Action yes(question->getAddress(), UI_Action::CONFIRM_YES);
    dock->getImportController()->handleMessage(&yes);
    dispatch();
    EXPECT_NE(readFile(path), theProject);
    EXPECT_NE(readFile(path).find("%% Windows"), std::string::npos);
    EXPECT_FALSE(project()->isModified());
    EXPECT_TRUE(importBrowser()->isOpen());
}

// The "Layouts" menu is the window's own list: "Save As User Default"
// writes the window's layout where the window finds it again; "Factory
// Default" brings back a view that was closed; "User Default" then shows.
TEST_F(GuiShell, LayoutsMenu)
{
    startProgram();
    UI_TopLevelWindow *window = windowsOf("mainwindow")[0];
    auto *dock = dynamic_cast<CAP_Dock *>(window->getChild(0));
    ASSERT_NE(dock, nullptr);
    std::map<std::string, DOCK_Child *> views;
    collectViews(window, views);
    auto *strip = dynamic_cast<CAP_DockStripMainMenu *>(views["mainmenu"]);
    ASSERT_NE(strip, nullptr);
    UI_MenuButton *button = strip->getMenuBar()->getMenu(4);
    ASSERT_NE(button, nullptr);
    DOCK_LayoutsMenuList *list = dock->getLayoutsMenu();
    ASSERT_EQ(button->getValue(), list);
    auto choose = [&](const char *label) {
        for (int i = 0; i < list->getNumItems(); ++i)
            if (list->getItemLabel(i) && std::string(list->getItemLabel(i)) == label)
            {
                list->setInt(i);
                list->changed(nullptr, UI_VALUE_CHANGED);
                dispatch();
                return true;
            }
        return false;
    };
    EXPECT_FALSE(choose("User Default"));

    ASSERT_TRUE(choose("Save As User Default"));
    const std::string saved =
        readFile(myDir + "/home/.vonk/2.2/Layouts/mainwindow/Default.layout");
    EXPECT_NE(saved.find("= mainwindow("), std::string::npos) << saved;
    EXPECT_NE(saved.find("worksheet1 = worksheet("), std::string::npos) << saved;

    UI_WindowActionTarget close(MSG_Address(), UI_WindowAction::WINDOW_CLOSE,
                                views["worksheet"]->getAddress());
    dock->closeChild(close);
    dispatch();
    views.clear();
    collectViews(window, views);
    ASSERT_EQ(views.count("worksheet"), 0u);

    ASSERT_TRUE(choose("Factory Default"));
    views.clear();
    collectViews(window, views);
    EXPECT_EQ(views.count("worksheet"), 1u);
    EXPECT_EQ(SI_ErrorDialogMgr::get()->getDialog(), nullptr) << dialogText();
    EXPECT_TRUE(choose("User Default"));
    views.clear();
    collectViews(window, views);
    EXPECT_EQ(views.count("worksheet"), 1u);
    EXPECT_EQ(views.count("nodepanel"), 1u);
}

// ---------------------------------------------------------------------------
// What a user sees of saving, quitting, recent files, undo and the views

namespace
{
CAP_Dock *
mainDock(UI_TopLevelWindow *window)
{
    return window ? dynamic_cast<CAP_Dock *>(window->getChild(0)) : nullptr;
}

float
floatOf(OP_Node *node, const char *parm)
{
    float value = -1.0f;
    if (node)
        node->evalFloat(parm, value, UT_Frame(1.0f));
    return value;
}
} // namespace

// A viewer pinned to a node writes which node its first buffer shows, and
// the window comes back pinned to it.
TEST_F(GuiShell, PinnedViewerSavedAndRestored)
{
    writeFile(myDir + "/p.vonk", theProject);
    startProgram({myDir + "/p.vonk"});
    std::map<std::string, DOCK_Child *> views;
    collectViews(windowsOf("mainwindow")[0], views);
    auto *viewer = dynamic_cast<CIV_Dock *>(views["imageviewer"]->getChild());
    ASSERT_NE(viewer, nullptr);
    viewer->getCivState()->setBufferNode(project()->getNetwork()->findChild("bright"), 0);
    views["imageviewer"]->setPinned(true);
    ASSERT_FALSE(viewer->getCivState()->getFollowSelection());

    const std::string path = myDir + "/pinned.vonk";
    SI_FileActionPath save(MSG_Address(), SI_FileAction::SAVE_TO, path.c_str(), "",
                           "filemanager", false);
    mainDock(windowsOf("mainwindow")[0])->handleMessage(&save);
    dispatch();
    const std::string text = readFile(path);
    const size_t windows = text.find("%% Windows");
    ASSERT_NE(windows, std::string::npos) << text;
    const std::string section = text.substr(windows);
    EXPECT_NE(section.find("buffer_a: \"bright\";"), std::string::npos) << section;
    EXPECT_NE(section.find("follow_selection_mode: false;"), std::string::npos) << section;

    SI_FileActionPath open(MSG_Address(), SI_FileAction::OPEN_FROM, path.c_str(), "",
                           "filemanager", false);
    mainDock(windowsOf("mainwindow")[0])->handleMessage(&open);
    dispatch();
    EXPECT_EQ(SI_ErrorDialogMgr::get()->getDialog(), nullptr) << dialogText();
    ASSERT_EQ(windowsOf("mainwindow").size(), 1u);
    views.clear();
    collectViews(windowsOf("mainwindow")[0], views);
    viewer = dynamic_cast<CIV_Dock *>(views["imageviewer"]->getChild());
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->getCivState()->getFollowSelection());
    ASSERT_NE(viewer->getCivState()->getBufferNode(0), nullptr);
    EXPECT_EQ(viewer->getCivState()->getBufferNode(0), project()->getNetwork()->findChild("bright"));
    EXPECT_EQ(titleOf(views["imageviewer"]), "imageviewer1  F: pinned to bright");
    EXPECT_TRUE(views["imageviewer"]->isPinned());
}

// File > Quit on a modified project asks first; Cancel keeps the window,
// the project and its changes, and nothing is written.
TEST_F(GuiShell, QuitModifiedThenCancel)
{
    const std::string path = myDir + "/p.vonk";
    writeFile(path, theProject);
    startProgram({path});
    project()->setModified(true);
    CAP_Dock *dock = mainDock(windowsOf("mainwindow")[0]);
    ASSERT_NE(dock, nullptr);
    PJ_Project *before = project();
    UI_Action quit(MSG_Address(), UI_Action::QUIT);
    delete dock->handleMessage(&quit);
    dispatch();
    SI_Confirm *question = dock->getFileController()->getConfirm();
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(question->isOpen());

    UI_Action cancel(question->getAddress(), UI_Action::CONFIRM_CANCEL);
    dock->getFileController()->handleMessage(&cancel);
    question->setOpen(false);
    for (int i = 0; i < 5; ++i)
        dispatch();
    ASSERT_EQ(windowsOf("mainwindow").size(), 1u);
    EXPECT_TRUE(shownOf(windowsOf("mainwindow")[0]).mapped);
    EXPECT_EQ(project(), before);
    EXPECT_TRUE(project()->isModified());
    EXPECT_FALSE(MSG_Queue::get()->isQuitting());
    EXPECT_EQ(readFile(path), theProject);
    EXPECT_TRUE(dock->getFileController()->isIdle());
}

// The File menu lists the recent files by path, most recent first;
// choosing one opens it and moves it to the front.
TEST_F(GuiShell, RecentFileItems)
{
    const std::string p = myDir + "/p.vonk", q = myDir + "/q.vonk";
    writeFile(p, theProject);
    writeFile(q, "version 2.2 \"01-May-2002\";\n\nonly = brightness(  )\n{\n}\n");
    startProgram();
    SI_FileBrowserPrefs *prefs = SI_FileBrowserPrefs::get();
    ASSERT_NE(prefs, nullptr);
    prefs->addRecentFile(p.c_str());
    prefs->addRecentFile(q.c_str());
    std::map<std::string, DOCK_Child *> views;
    collectViews(windowsOf("mainwindow")[0], views);
    auto *strip = dynamic_cast<CAP_DockStripMainMenu *>(views["mainmenu"]);
    ASSERT_NE(strip, nullptr);
    UI_MenuStrip *file = openedMenu(strip, 0);
    std::vector<std::string> items = itemsOf(file);
    ASSERT_EQ(items.size(), 17u);
    EXPECT_EQ(items[11], q);
    EXPECT_EQ(items[12], p);
    EXPECT_EQ(items[13], "-");

    // The second entry, as a press of it would.
    UI_Value *second = file->getChild(12)->getValue();
    ASSERT_NE(second, nullptr);
    second->changed(nullptr, UI_VALUE_CHANGED);
    for (int i = 0; i < 3; ++i)
        dispatch();
    EXPECT_EQ(SI_ErrorDialogMgr::get()->getDialog(), nullptr) << dialogText();
    ASSERT_NE(project(), nullptr);
    EXPECT_EQ(project()->getFilePath().buffer(), p);
    EXPECT_NE(project()->getNetwork()->findChild("soft"), nullptr);
    EXPECT_STREQ(windowsOf("mainwindow")[0]->getTitle(), ("VONK : " + p).c_str());
    items = itemsOf(openedMenu(strip, 0));
    ASSERT_EQ(items.size(), 17u);
    EXPECT_EQ(items[11], p);
    EXPECT_EQ(items[12], q);
}

// A project opened from the command line is the first recent file, by its
// whole path.
TEST_F(GuiShell, ProjectOpenedByNameIsARecentFile)
{
    const std::string p = myDir + "/p.vonk";
    writeFile(p, theProject);
    startProgram({p});
    SI_FileBrowserPrefs *prefs = SI_FileBrowserPrefs::get();
    ASSERT_NE(prefs, nullptr);
    ASSERT_GE(prefs->getNumRecentFiles(), 1);
    EXPECT_STREQ(prefs->getRecentFile(0), p.c_str());
}

// The Edit menu names the step an undo would take back; undoing it
// restores the value and names it for redo; with nothing left "Undo" is
// disabled.
TEST_F(GuiShell, EditMenuNamesUndoSteps)
{
    writeFile(myDir + "/p.vonk", theProject);
    startProgram({myDir + "/p.vonk"});
    std::map<std::string, DOCK_Child *> views;
    collectViews(windowsOf("mainwindow")[0], views);
    auto *strip = dynamic_cast<CAP_DockStripMainMenu *>(views["mainmenu"]);
    ASSERT_NE(strip, nullptr);
    CAP_Dock *dock = mainDock(windowsOf("mainwindow")[0]);
    OP_Node *soft = project()->getNetwork()->findChild("soft");
    ASSERT_NE(soft, nullptr);
    const float loaded = floatOf(soft, "kernel_size");
    ASSERT_FLOAT_EQ(loaded, 0.25f);
    auto firstTwo = [&] {
        std::vector<std::string> items = itemsOf(openedMenu(strip, 1));
        items.resize(2);
        return items;
    };
    auto run = [&](const char *name) {
        CMD_Manager *commands = CMD_Manager::get();
        commands->runCommand(commands->findCommand(nullptr, name), dock->getAddress(), 0);
        dispatch();
    };
    ASSERT_EQ(firstTwo(), (std::vector<std::string>{"Undo (off)", "Redo (off)"}));

    soft->revertToDefaults();
    dispatch();
    const float reverted = floatOf(soft, "kernel_size");
    ASSERT_NE(reverted, loaded);
    EXPECT_EQ(firstTwo(), (std::vector<std::string>{"Undo revert to default", "Redo (off)"}));

    run("Undo");
    EXPECT_FLOAT_EQ(floatOf(soft, "kernel_size"), loaded);
    EXPECT_EQ(firstTwo(), (std::vector<std::string>{"Undo (off)", "Redo revert to default"}));
    // Undo with nothing to undo changes nothing.
    run("Undo");
    EXPECT_FLOAT_EQ(floatOf(soft, "kernel_size"), loaded);

    run("Redo");
    EXPECT_FLOAT_EQ(floatOf(soft, "kernel_size"), reverted);
    EXPECT_EQ(firstTwo(), (std::vector<std::string>{"Undo revert to default", "Redo (off)"}));
}

// A curve editor view that follows the selection shows only its name;
// pinned, it lists the nodes it is assigned to.
TEST_F(GuiShell, CurveEditorPinnedTo)
{
    writeFile(myDir + "/p.vonk", theProject);
    startProgram({myDir + "/p.vonk"});
    CAP_Dock *dock = mainDock(windowsOf("mainwindow")[0]);
    UI_WindowActionOpen open(MSG_Address(), UI_WindowAction::WINDOW_OPEN_INTERNAL, "curveeditor",
                             nullptr);
    delete dock->handleMessage(&open);
    dispatch();
    std::map<std::string, DOCK_Child *> views;
    collectViews(windowsOf("mainwindow")[0], views);
    ASSERT_EQ(views.count("curveeditor"), 1u);
    DOCK_Child *view = views["curveeditor"];
    auto *editor = dynamic_cast<CE_Dock *>(view->getChild());
    ASSERT_NE(editor, nullptr);
    UT_CharString name;
    editor->getName(name);
    const std::string base = name.buffer() ? name.buffer() : "";
    ASSERT_FALSE(base.empty());

    OP_Node *bright = project()->getNetwork()->findChild("bright");
    OP_Node *soft = project()->getNetwork()->findChild("soft");
    project()->getSelection()->clear();
    project()->getSelection()->add(bright->getAddress());
    project()->getSelection()->add(soft->getAddress());
    project()->notifySelectionChanged();
    dispatch();
    EXPECT_TRUE(editor->getState()->isFollowingSelection());
    EXPECT_EQ(editor->getState()->getAssignedNodes().size(), 2u);
    EXPECT_EQ(titleOf(view), base);
    EXPECT_FALSE(view->isPinned());

    view->setPinned(true);
    EXPECT_FALSE(editor->getState()->isFollowingSelection());
    EXPECT_EQ(titleOf(view), base + " pinned to bright, soft");
    EXPECT_TRUE(view->isPinned());
    // Pinned, a new selection leaves it where it is.
    project()->getSelection()->clear();
    project()->notifySelectionChanged();
    dispatch();
    EXPECT_EQ(titleOf(view), base + " pinned to bright, soft");

    view->setPinned(false);
    EXPECT_TRUE(editor->getState()->isFollowingSelection());
    EXPECT_EQ(titleOf(view), base);
}
