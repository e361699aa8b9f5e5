// The interactive application as a user starts it: its command line, its
// main windows on the X server, closing them, signals, and the project
// named on the command line.

#include "OSUnusableFolders.h"
#include "VGProgram.h"

#include <chrono>
#include <thread>

namespace
{
const char theUsage[] =
    " [--help] [--processors <number>] [--multihead] [--display displayname] "
    "[--geometry <X geom>] [--untitled] file\n";

const char theDetails[] =
    "  --help                        - Print this help screen\n"
    "  --processors <number>         - Number of processors to use\n"
    "  --multihead                   - Starts with multiple screens\n"
    "  --display <name>              - Starts on the specified X display\n"
    "     --geometry <X geom>      - Use the X geometry for the location\n"
    "     --untitled               - Load file, but still start up as untitled\n";

const char theProject[] = "version 2.2 \"01-May-2002\";\n"
                          "bright = brightness(  )\n{\n  brightness: 1.5;\n}\n";
} // namespace

using GuiCommandLine = VGProgramTest;

// None of these opens a display: the usage comes first.
TEST_F(GuiCommandLine, OptionsAndHelp)
{
    const std::string usage = "Usage: " + program() + " " + theUsage;
    const std::string cores = std::to_string(std::thread::hardware_concurrency());
    struct Case
    {
        std::vector<std::string> args;
        std::string output;
    } cases[] = {
        {{"--help"}, usage + "\n" + theDetails},
        {{"--help", "--processors", "0"},
         "WARNING: Number of processors specified (0) is less than 1, using 1.\n" + usage + "\n" +
             theDetails},
        {{"--help", "--processors", "abc"},
         "Processors argument 'abc' isn't an integer\n"
         "WARNING: Number of processors specified (0) is less than 1, using 1.\n" +
             usage + "\n" + theDetails},
        {{"--help", "--processors", "4096"},
         "WARNING: Number of processors specified (4096) is more than in system, using " + cores +
             ".\n" + usage + "\n" + theDetails},
        {{"--processors=2", "--help"}, usage + "\n" + theDetails},
        // A bad option is named, then the summary alone.
        {{"--bogus"}, "No such option 'bogus'\n" + usage},
        {{"--geometry"}, "Option 'geometry' needs an argument\n" + usage},
        {{"--untitled=yes"}, "Option 'untitled' cannot have an argument\n" + usage},
    };
    for (const Case &c : cases)
    {
        std::string line;
        for (const std::string &a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(run(c.args, {"DISPLAY=:99999"}), 255);
        EXPECT_EQ(output(), c.output);
    }
}

TEST_F(GuiCommandLine, DisplayThatCannotBeOpened)
{
    EXPECT_EQ(run({"--display", ":99999"}), 255);
    EXPECT_EQ(output(), "Unable to open X Display ':99999'\n"
                        "Couldn't start RE_Server::start( myDisplay.c_str() )\n");
}

using GuiWindows = VGProgramTest;

// The main window fills 0.98 x 0.96 of the default screen, 0.005 of it from
// the top left corner; closing it as a window manager does ends the program
// with 0 and writes the user-interface preferences.
TEST_F(GuiWindows, MainWindowOpensAndCloses)
{
    launch({});
    std::vector<VGWindow> shown = waitForWindows("VONK : ", 1);
    ASSERT_EQ(shown.size(), 1u) << output();
    const VGWindow &w = shown[0];
    EXPECT_EQ(w.title, "VONK : Untitled");
    ASSERT_EQ(DefaultScreen(display()), 0);
    const int sw = DisplayWidth(display(), 0), sh = DisplayHeight(display(), 0);
    EXPECT_EQ(w.screen, 0);
    EXPECT_EQ(w.width, int(0.98 * sw + 0.5));
    EXPECT_EQ(w.height, int(0.96 * sh + 0.5));
    EXPECT_EQ(w.x, int(0.005 * sw + 0.5));
    EXPECT_EQ(w.y, int(0.005 * sh + 0.5));
    if (sw == 1280 && sh == 1024)
    {
        EXPECT_EQ(w.width, 1254);
        EXPECT_EQ(w.height, 983);
        EXPECT_EQ(w.x, 6);
        EXPECT_EQ(w.y, 5);
    }

    requestClose(w.id);
    EXPECT_EQ(waitExit(), 0) << output();
    const std::string prefs = readFile(preferenceFile());
    EXPECT_NE(prefs.find("User Interface Preferences for Vonk"), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("User Interface Preferences for Vonk"), prefs.find_first_not_of("/# "))
        << "the title heads the file";
    EXPECT_NE(prefs.find("version 2.2"), std::string::npos);
    EXPECT_NE(prefs.find("User Interface"), std::string::npos);
}

TEST_F(GuiWindows, GeometryOption)
{
    struct Case
    {
        const char *geometry;
        int x, y, width, height;
    } cases[] = {
        {"800x600+10+20", 10, 20, 800, 600},
        // Negative offsets count from the right and bottom edges.
        {"400x300-10-20", -10, -20, 400, 300},
        // No usable size: the usual place.
        {"0x600+10+20", -999, -999, 0, 0},
        {"junk", -999, -999, 0, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.geometry);
        launch({"--geometry", c.geometry});
        std::vector<VGWindow> shown = waitForWindows("VONK : ", 1);
        ASSERT_EQ(shown.size(), 1u) << output();
        const int sw = DisplayWidth(display(), 0), sh = DisplayHeight(display(), 0);
        const VGWindow &w = shown[0];
        if (c.x == -999)
        {
            EXPECT_EQ(w.width, int(0.98 * sw + 0.5));
            EXPECT_EQ(w.height, int(0.96 * sh + 0.5));
            EXPECT_EQ(w.x, int(0.005 * sw + 0.5));
            EXPECT_EQ(w.y, int(0.005 * sh + 0.5));
        }
        else
        {
            EXPECT_EQ(w.width, c.width);
            EXPECT_EQ(w.height, c.height);
            EXPECT_EQ(w.x, c.x < 0 ? sw - c.width + c.x : c.x);
            EXPECT_EQ(w.y, c.y < 0 ? sh - c.height + c.y : c.y);
        }
        sendSignal(SIGHUP);
        EXPECT_EQ(waitExit(), 0) << output();
    }
}

// One main window on each screen of the display.
TEST_F(GuiWindows, Multihead)
{
    if (ScreenCount(display()) < 2)
        GTEST_SKIP() << "the display has one screen";
    launch({"--multihead"});
    std::vector<VGWindow> shown = waitForWindows("VONK : ", size_t(ScreenCount(display())));
    ASSERT_EQ(shown.size(), size_t(ScreenCount(display()))) << output();
    for (int s = 0; s < ScreenCount(display()); ++s)
    {
        SCOPED_TRACE(s);
        EXPECT_EQ(shown[size_t(s)].screen, s);
        EXPECT_EQ(shown[size_t(s)].title, "VONK : Untitled");
        EXPECT_EQ(shown[size_t(s)].width, int(0.98 * DisplayWidth(display(), s) + 0.5));
        EXPECT_EQ(shown[size_t(s)].height, int(0.96 * DisplayHeight(display(), s) + 0.5));
    }
    // The first close leaves the other window; the program goes on.
    requestClose(shown[0].id);
    std::vector<VGWindow> left;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         std::chrono::steady_clock::now() < until;)
    {
        left = windows("VONK : ");
        if (left.size() == shown.size() - 1)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_EQ(left.size(), shown.size() - 1);
    EXPECT_EQ(left[0].id, shown[1].id);
    requestClose(left[0].id);
    EXPECT_EQ(waitExit(), 0) << output();
    EXPECT_FALSE(readFile(preferenceFile()).empty());
}

using GuiSignals = VGProgramTest;

// A hang-up, quit, interrupt or terminate signal closes every window and
// ends the program with 0, keeping the preferences as they were.
TEST_F(GuiSignals, HangUpQuitInterruptAndTerminate)
{
    for (int sig : {SIGHUP, SIGQUIT, SIGINT, SIGTERM})
    {
        SCOPED_TRACE(strsignal(sig));
        launch({});
        ASSERT_EQ(waitForWindows("VONK : ", 1).size(), 1u) << output();
        sendSignal(sig);
        EXPECT_EQ(waitExit(), 0) << output();
        EXPECT_TRUE(windows("VONK : ").empty());
        struct stat st;
        EXPECT_NE(stat(preferenceFile().c_str(), &st), 0) << "no preferences on a signal";
    }
}

using GuiStart = VGProgramTest;

// Without a home where the per-user directory can be made the preferences
// cannot be kept: one line says so at the end, and nothing is written.
TEST_F(GuiStart, UnusableHome)
{
    // A file as the home: no directory can be made below it, whoever runs.
    const std::string home = myDir + "/home.txt";
    writeFile(home, "not a directory\n");
    launch({}, {"HOME=" + home});
    std::vector<VGWindow> shown = waitForWindows("VONK : ", 1);
    ASSERT_EQ(shown.size(), 1u) << output();
    requestClose(shown[0].id);
    EXPECT_EQ(waitExit(), 0);
    EXPECT_NE(output().find("Couldn't get or create user save dir for Preferences\n"),
              std::string::npos)
        << output();
    EXPECT_EQ(readFile(home), "not a directory\n");
}

// A temporary folder that cannot be used does not stop the start: TMPDIR's
// folder takes its place while the program runs, with a warning on standard
// error naming the variable and both folders.
TEST_F(GuiStart, UnusableTemporaryFolderIsPassedOver)
{
    OSUnusableFolders unusable(myDir);
    const std::string fallback = myDir + "/fallback";
    ASSERT_EQ(mkdir(fallback.c_str(), 0700), 0);
    const std::string tagDirectory = fallback + "/VONK.4244";
    mySeparateErrors = true;
    for (const OSUnusableFolder &f : unusable.folders())
    {
        SCOPED_TRACE(f.what);
        launch({"--tag", "4244"}, {"VONK_TMPDIR=" + f.path, "TMPDIR=" + fallback});
        std::vector<VGWindow> shown = waitForWindows("VONK : ", 1);
        ASSERT_EQ(shown.size(), 1u) << output() << errors();
        const std::string warning =
            OSunusableFolderWarning("VONK_TMPDIR", f.path, f.why, fallback);
        EXPECT_NE(errors().find(warning), std::string::npos) << errors();
        EXPECT_EQ(output().find("Unable to create temporary directory"), std::string::npos)
            << output();
        struct stat st;
        EXPECT_TRUE(lstat(tagDirectory.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
        sendSignal(SIGTERM);
        EXPECT_EQ(waitExit(), 0) << output() << errors();
        EXPECT_NE(lstat(tagDirectory.c_str(), &st), 0) << "the directory goes at the end";
    }
}

// A plug-in that cannot be loaded is reported, and the program starts.
TEST_F(GuiStart, BrokenPlugin)
{
    ASSERT_EQ(mkdir((myDir + "/plugins").c_str(), 0755), 0);
    writeFile(myDir + "/plugins/broken.so", "this is no shared object\n");
    myPluginPath = myDir + "/plugins";
    launch({});
    std::vector<VGWindow> shown = waitForWindows("VONK : ", 1);
    ASSERT_EQ(shown.size(), 1u) << output();
    // The report is in the preference-error dialog.
    EXPECT_EQ(waitForWindows("Error", 1, 10).size(), 1u);
    sendSignal(SIGHUP);
    EXPECT_EQ(waitExit(), 0) << output();
}

// A plug-in copy cut short (a copy to a shared folder not finished yet)
// once killed the program with a bus error before any window: it is passed
// over with the other preference errors, the main window and the error
// dialog are mapped, and the good plug-ins of the path still load.
TEST_F(GuiStart, CutShortPluginIsPassedOver)
{
    ASSERT_EQ(mkdir((myDir + "/plugins").c_str(), 0755), 0);
    const std::string png = readFile(VONK_BINARY_DIR "/gbin/plugIns/png.so");
    ASSERT_GT(png.size(), 4096u);
    writeFile(myDir + "/plugins/png.so", png.substr(0, 4096));
    myPluginPath = myDir + "/plugins:" VONK_BINARY_DIR "/gbin/plugIns";
    launch({});
    std::vector<VGWindow> shown = waitForWindows("VONK : ", 1);
    ASSERT_EQ(shown.size(), 1u) << output();
    EXPECT_GT(shown[0].width, 0);
    EXPECT_EQ(waitForWindows("Error", 1, 10).size(), 1u);
    sendSignal(SIGHUP);
    EXPECT_EQ(waitExit(), 0) << output();
}

using GuiProject = VGProgramTest;

// A relative name is found in the working directory; the title names the
// joined path. An untitled load keeps the project without a name.
TEST_F(GuiProject, LoadedFromTheCommandLine)
{
    writeFile(myDir + "/p.vonk", theProject);
    struct Case
    {
        std::vector<std::string> args;
        std::string title;
    } cases[] = {
        {{"p.vonk"}, "VONK : " + myDir + "/p.vonk"},
        {{myDir + "/p.vonk"}, "VONK : " + myDir + "/p.vonk"},
        {{"--untitled", "p.vonk"}, "VONK : Untitled"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.args.back());
        launch(c.args);
        std::vector<VGWindow> shown = waitForWindows("VONK : ", 1);
        ASSERT_EQ(shown.size(), 1u) << output();
        EXPECT_EQ(shown[0].title, c.title);
        sendSignal(SIGHUP);
        EXPECT_EQ(waitExit(), 0) << output();
    }
}

// A name that is not there opens the program untitled, and says so.
TEST_F(GuiProject, MissingFile)
{
    launch({"nothere.vonk"});
    std::vector<VGWindow> shown = waitForWindows("VONK : ", 1);
    ASSERT_EQ(shown.size(), 1u) << output();
    EXPECT_EQ(shown[0].title, "VONK : Untitled");
    EXPECT_EQ(waitForWindows("Error", 1, 10).size(), 1u);
    sendSignal(SIGHUP);
    EXPECT_EQ(waitExit(), 0) << output();
}
