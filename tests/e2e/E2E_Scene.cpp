/*
 * Prepares a private directory tree under /tmp, starts vonk_gui in it and offers the waits and
 * clicks that scenarios share. The constructor only reads the options; setUp must succeed before
 * anything that uses the display or the directories. A scenario ends in pass or fail, whose return
 * values are its exit status, and both remove the tree. Waits for windows report a timeout as
 * window 0, or false, and leave it to the caller to call fail.
 */
#include "E2E_Scene.h"

#include "E2E_Util.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace E2E_Util;

E2E_Scene::E2E_Scene(const std::string &name, int argc, char **argv) : myName(name)
{
    myOptionsOk = true;
    // Flags and values come in pairs. With "--gui a --render", i is 3 and argc is 4, so the last
    // flag has no value and the options are refused. The refusal is only noted here; setUp reports
    // it.
    for (int i = 1; i < argc; i += 2)
    {
        const std::string flag = argv[i];
        if (i + 1 >= argc)
        {
            myOptionsOk = false;
            break;
        }
        const std::string value = argv[i + 1];
        if (flag == "--gui")
            myGui = value;
        else if (flag == "--render")
            myRender = value;
        else if (flag == "--plugin")
            myPlugins.push_back(value);
        else if (flag == "--data")
            myData = value;
        else if (flag == "--keep")
            myKeep = value;
        else
            myOptionsOk = false;
    }
    // Plug-ins may be left out, the other four options may not.
    if (myGui.empty() || myRender.empty() || myData.empty() || myKeep.empty())
        myOptionsOk = false;
}

E2E_Scene::~E2E_Scene()
{
    // Catches a scenario that returns without pass or fail; after either of them there is nothing
    // left to do.
    removeRoot();
}

int
E2E_Scene::setUp(const std::vector<std::string> &files, const std::vector<std::string> &prefs)
{
    if (!myOptionsOk)
    {
        std::fprintf(stderr, "usage: %s --gui <vonk_gui> --render <vonk_render> "
                             "--plugin <file>... --data <dir> --keep <dir>\n",
                     myName.c_str());
        return 2;
    }
    // The test's own variable goes before DISPLAY, and an empty value counts as unset for both.
    const char *display = std::getenv("VONK_TEST_DISPLAY_INPUT");
    if (!display || !*display)
        display = std::getenv("DISPLAY");
    if (!display || !*display)
        return fail("no X server: set DISPLAY");
    // Kept as text as well, because settings hands the same display to the program.
    myDisplay = display;
    myX.reset(new E2E_X11(display));
    if (!myX->isOpen())
        return fail("cannot open " + myDisplay + " with the XTEST extension");
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/vonk_e2e_XXXXXX";
    if (!mkdtemp(pattern))
        return fail("cannot make a temporary directory in /tmp");
    myRoot = pattern;
    myHome = myRoot + "/home";
    myDir = myRoot + "/work";
    myLog = myRoot + "/vonk_gui.log";
    // All folders must exist before the links and copies below go into them.
    for (const std::string &d : {myRoot + "/tmp", myRoot + "/plugins", myDir,
                                 myHome + "/.vonk/2.2/Preferences"})
        if (!makeDirs(d))
            return fail("cannot make " + d);
    for (const std::string &plugin : myPlugins)
    {
        // "/a/b/x.so" is linked as "x.so", and a name without a slash as it stands. Two plug-ins
        // with the same base name make the second symlink fail.
        const size_t slash = plugin.rfind('/');
        const std::string base = slash == std::string::npos ? plugin : plugin.substr(slash + 1);
        if (symlink(plugin.c_str(), (myRoot + "/plugins/" + base).c_str()) != 0)
            return fail("cannot link the plug-in " + plugin);
    }
    for (const std::string &file : files)
    {
        const std::string text = readFile(myData + "/" + file);
        // An unreadable file and an empty one look alike here, so a fixture must have some
        // content.
        if (text.empty() || !writeFile(myDir + "/" + file, text))
            return fail("cannot copy the fixture " + myData + "/" + file);
    }
    for (const std::string &file : prefs)
    {
        const std::string text = readFile(myData + "/" + file);
        if (text.empty() || !writeFile(myHome + "/.vonk/2.2/Preferences/" + file, text))
            return fail("cannot copy the preference file " + myData + "/" + file);
    }
    return 0;
}

std::vector<std::string>
E2E_Scene::settings(const std::string &home) const
{
    // start drops the inherited HOME, DISPLAY and VONK variables, so these entries do not meet a
    // second value of the same name.
    return {"HOME=" + home, "VONK_TMPDIR=" + myRoot + "/tmp",
            "VONK_PLUGIN_PATH=" + myRoot + "/plugins", "DISPLAY=" + myDisplay};
}

Window
E2E_Scene::findWindowPrefix(const std::string &prefix) const
{
    return myX->findWindowPrefix(prefix);
}

Window
E2E_Scene::startGui(E2E_Child &gui, const std::vector<std::string> &args, double seconds)
{
    std::vector<std::string> all = {myGui};
    all.insert(all.end(), args.begin(), args.end());
    if (!gui.start(all, myDir, settings(myHome), myLog))
        return 0;
    Window main = 0;
    // The result of the wait is not needed: main stays 0 on a timeout. The program may still be
    // running then and belongs to gui, which ends it when destroyed.
    waitFor(seconds, [&] { return (main = findWindowPrefix("VONK : ")) != 0; });
    if (main)
        myX->focus(main);
    return main;
}

Window
E2E_Scene::waitWindow(const std::string &title, double seconds)
{
    Window w = 0;
    waitFor(seconds, [&] { return (w = myX->findWindow(title)) != 0; });
    return w;
}

bool
E2E_Scene::waitDrawn(Window window)
{
    return waitFor(WAIT_SECONDS, [&] { return myX->isDrawn(window); });
}

bool
E2E_Scene::waitMenus(size_t count)
{
    // Exactly this many, so 0 waits until all menus have closed.
    return waitFor(WAIT_SECONDS, [&] { return myX->openMenus().size() == count; });
}

int
E2E_Scene::startToRender(E2E_Child &gui, const std::string &project, Window &main)
{
    if (int status = setUp({project}))
        return status;
    // Comes after setUp, which creates myDir, and before the program starts, so that the folder is
    // there from its beginning.
    if (!makeDirs(myDir + "/out"))
        return fail("cannot make the output folder");
    main = startGui(gui, {project});
    if (!main)
        return fail("vonk_gui showed no main window for " + project);
    return 0;
}

Window
E2E_Scene::renderAll(double seconds)
{
    Window rendering = 0;
    const Window root = DefaultRootWindow(myX->display());
    // Opens a menu at a fixed place of the screen, gives it half a second and clicks an item in
    // it. If no mapped window shows within 3 seconds, both clicks are made again.
    waitFor(seconds, [&] {
        myX->click(root, 215, 16);
        pause(0.5);
        myX->click(root, 240, 34);
        return waitFor(3, [&] {
            return (rendering = myX->findWindow("Rendering")) != 0 && myX->isMapped(rendering);
        });
    });
    // After a timeout rendering can still hold a window that exists but is not mapped, so it is
    // checked once more.
    return rendering && myX->isMapped(rendering) ? rendering : 0;
}

bool
E2E_Scene::renderEnded(Window rendering)
{
    int width = 0, height = 0;
    // Looks once, without waiting; callers who want to wait for the end have to poll. The size is
    // filled in by readPixels and not used.
    return showsColour(myX->readPixels(rendering, width, height), 0xffcc33);
}

bool
E2E_Scene::clickRenderButton(Window rendering)
{
    int width = 0, height = 0;
    if (!myX->getSize(rendering, width, height))
        return false;
    // The button is found from the foot of the window, so its place holds at any height: in a
    // window of 400 by 120 the click goes to (200, 106).
    myX->click(rendering, width / 2, height - 14);
    return true;
}

Window
E2E_Scene::openImport(Window main)
{
    Window browser = 0;
    // The shortcut is sent again only after 5 seconds without the browser. Focus and pointer are
    // set anew each time, as either may have moved since.
    waitFor(WAIT_SECONDS, [&] {
        myX->focus(main);
        myX->movePointer(main, 600, 300);
        myX->pressKeyWith(XK_Control_L, XK_i);
        return (browser = waitWindow("Import Footage...", 5)) != 0;
    });
    // Handed out only once drawn, so that the caller does not click into an empty window.
    return browser && waitDrawn(browser) ? browser : 0;
}

void
E2E_Scene::enterText(Window window, int x, int y, const std::string &text)
{
    myX->focus(window);
    myX->click(window, x, y);
    // From the end of the text, 200 backspaces clear a field of up to 200 characters; on a shorter
    // one the rest have nothing left to delete. A longer text would keep its beginning.
    myX->pressKey(XK_End);
    for (int i = 0; i < 200; ++i)
        myX->pressKey(XK_BackSpace);
    myX->typeText(text);
    myX->pressKey(XK_Return);
    // Returns once the server has taken all the input, though the program may still be working
    // through it.
    XSync(myX->display(), False);
}

void
E2E_Scene::say(const std::string &what) const
{
    std::printf("%s: %s\n", myName.c_str(), what.c_str());
    // Flushed at once, so the line is not lost in the buffer if the scenario is killed later, and
    // keeps its order with stderr.
    std::fflush(stdout);
}

int
E2E_Scene::fail(const std::string &what)
{
    std::fprintf(stderr, "%s: FAILED: %s\n", myName.c_str(), what.c_str());
    // The screenshot and the log must be saved before removeRoot, as the log lies in the directory
    // it deletes.
    if (!myKeep.empty() && makeDirs(myKeep))
    {
        const std::string shot = myKeep + "/" + myName + ".ppm";
        // fail is also called before the display is open, when there is no picture to take.
        if (myX && myX->isOpen() && myX->screenshot(shot))
            std::fprintf(stderr, "%s: screenshot kept in %s\n", myName.c_str(), shot.c_str());
        const std::string log = myKeep + "/" + myName + ".log";
        if (!myLog.empty() && writeFile(log, readFile(myLog)))
            std::fprintf(stderr, "%s: program output kept in %s\n", myName.c_str(), log.c_str());
    }
    if (!myLog.empty())
        std::fprintf(stderr, "--- vonk_gui output\n%s--- end\n", readFile(myLog).c_str());
    removeRoot();
    // The constant 1 lets callers write "return fail(...)"; setUp keeps 2 for wrong options.
    return 1;
}

int
E2E_Scene::pass()
{
    removeRoot();
    say("passed");
    return 0;
}

void
E2E_Scene::removeRoot()
{
    // Empty means not made yet or already removed. Clearing the path at the end, even after a
    // failed removal, lets pass, fail and the destructor call this in turn with a single attempt.
    if (myRoot.empty())
        return;
    const std::string command = "rm -rf '" + myRoot + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "%s: could not remove %s\n", myName.c_str(), myRoot.c_str());
    myRoot.clear();
}
