// The interactive application end to end, as a user runs it: vonk_gui on a
// project whose viewer shows a pure red colour source, driven through the
// X server with the hot keys of a preference file (F7 the 1.85:1 frame
// bars, F9 the render, F10 quit). The frames it renders must be the bytes
// vonk_render writes from a copy of the project; quitting saves the
// interface preferences, a hang-up does not. Every wait is bounded; a
// failed run keeps a screenshot and the program's output.
//
//     vonk_e2e --gui <vonk_gui> --render <vonk_render> --plugin <file>...
//              --data <fixture directory> --keep <directory for failures>
//
// The X server is $VONK_TEST_DISPLAY_INPUT when set (the test script's
// server for tests that type), else $DISPLAY.

#include "E2E_Child.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
using namespace E2E_Util;

struct Options
{
    std::string gui, render, data, keep;
    std::vector<std::string> plugins;
};

// The largest solid rectangle of pure red pixels of a window: the longest
// red run of any row, grown up and down while the rows hold it all.
struct Red
{
    int left = 0, top = 0, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

Red
redOf(const std::vector<unsigned long> &pixels, int width, int height)
{
    auto red = [&](int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)] == 0xff0000; };
    Red r;
    int row = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width;)
        {
            if (!red(x, y))
            {
                ++x;
                continue;
            }
            int end = x;
            while (end + 1 < width && red(end + 1, y))
                ++end;
            if (end - x > r.right - r.left)
            {
                r.left = x;
                r.right = end;
                row = y;
            }
            x = end + 1;
        }
    if (row < 0)
        return r;
    auto full = [&](int y) {
        for (int x = r.left; x <= r.right; ++x)
            if (!red(x, y))
                return false;
        return true;
    };
    r.top = r.bottom = row;
    while (r.top > 0 && full(r.top - 1))
        --r.top;
    while (r.bottom + 1 < height && full(r.bottom + 1))
        ++r.bottom;
    return r;
}

class Run
{
public:
    explicit Run(const Options &options) : myOptions(options) {}

    int main();

private:
    // Reports the failure, keeps the screenshot and the program's output,
    // and gives the failing status.
    int fail(const std::string &what);
    bool prepare();
    std::vector<std::string> settings(const std::string &home) const;
    int secondRun();
    void removeRoot();

    const Options &myOptions;
    std::string myRoot, myHome, myGuiDir, myBatchDir, myGuiLog;
    std::unique_ptr<E2E_X11> myX;
    std::string myDisplay;
};

int
Run::fail(const std::string &what)
{
    std::fprintf(stderr, "vonk_e2e: FAILED: %s\n", what.c_str());
    if (makeDirs(myOptions.keep))
    {
        const std::string shot = myOptions.keep + "/screen.ppm";
        if (myX && myX->screenshot(shot))
            std::fprintf(stderr, "vonk_e2e: screenshot kept in %s\n", shot.c_str());
        const std::string log = myOptions.keep + "/vonk_gui.log";
        if (!myGuiLog.empty() && writeFile(log, readFile(myGuiLog)))
            std::fprintf(stderr, "vonk_e2e: program output kept in %s\n", log.c_str());
    }
    if (!myGuiLog.empty())
        std::fprintf(stderr, "--- vonk_gui output\n%s--- end\n", readFile(myGuiLog).c_str());
    removeRoot();
    return 1;
}

void
Run::removeRoot()
{
    if (myRoot.empty())
        return;
    const std::string command = "rm -rf '" + myRoot + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "vonk_e2e: could not remove %s\n", myRoot.c_str());
    myRoot.clear();
}

std::vector<std::string>
Run::settings(const std::string &home) const
{
    return {"HOME=" + home, "VONK_TMPDIR=" + myRoot + "/tmp",
            "VONK_PLUGIN_PATH=" + myRoot + "/plugins", "DISPLAY=" + myDisplay};
}

bool
Run::prepare()
{
    char pattern[] = "/tmp/vonk_e2e_XXXXXX";
    if (!mkdtemp(pattern))
        return false;
    myRoot = pattern;
    myHome = myRoot + "/home";
    myGuiDir = myRoot + "/gui";
    myBatchDir = myRoot + "/batch";
    myGuiLog = myRoot + "/vonk_gui.log";
    const std::string project = readFile(myOptions.data + "/e2e.vonk");
    const std::string prefs = readFile(myOptions.data + "/e2e.pref");
    if (project.empty() || prefs.empty())
        return false;
    for (const std::string &dir : {myRoot + "/tmp", myRoot + "/plugins", myGuiDir, myBatchDir,
                                   myHome + "/.vonk/2.2/Preferences"})
        if (!makeDirs(dir))
            return false;
    for (const std::string &plugin : myOptions.plugins)
    {
        const size_t slash = plugin.rfind('/');
        const std::string name = slash == std::string::npos ? plugin : plugin.substr(slash + 1);
        if (symlink(plugin.c_str(), (myRoot + "/plugins/" + name).c_str()) != 0)
            return false;
    }
    return writeFile(myGuiDir + "/e2e.vonk", project) &&
           writeFile(myBatchDir + "/e2e.vonk", project) &&
           writeFile(myHome + "/.vonk/2.2/Preferences/e2e.pref", prefs);
}

int
Run::main()
{
    const char *display = std::getenv("VONK_TEST_DISPLAY_INPUT");
    if (!display || !*display)
        display = std::getenv("DISPLAY");
    if (!display || !*display)
        return fail("no X server: set DISPLAY");
    myDisplay = display;
    myX.reset(new E2E_X11(display));
    if (!myX->isOpen())
        return fail("cannot open " + myDisplay + " with the XTEST extension");
    if (!prepare())
        return fail("cannot set up the temporary directories in /tmp");

    // The window appears with the project's path and gets the focus.
    E2E_Child gui;
    if (!gui.start({myOptions.gui, "e2e.vonk"}, myGuiDir, settings(myHome), myGuiLog))
        return fail("cannot start " + myOptions.gui);
    const std::string title = "VONK : " + myGuiDir + "/e2e.vonk";
    Window main = 0;
    if (!waitFor(60, [&] { return (main = myX->findWindow(title)) != 0; }))
        return fail("no window \"" + title + "\" within 60 s");
    myX->focus(main);

    // The viewer shows the colour source: a large solid red rectangle.
    int w = 0, h = 0;
    Red red;
    std::vector<unsigned long> pixels;
    if (!waitFor(30, [&] {
            pixels = myX->readPixels(main, w, h);
            red = redOf(pixels, w, h);
            return red.width() >= 200 && red.height() >= 150;
        }))
        return fail("the viewer shows no solid red region of at least 200 x 150 (the largest is " +
                    std::to_string(std::max(red.width(), 0)) + " x " +
                    std::to_string(std::max(red.height(), 0)) + ")");
    std::printf("vonk_e2e: red image of %d x %d at (%d, %d)\n", red.width(), red.height(),
                red.left, red.top);

    // F7 over the viewer: the frame bars black out the bottom 27.0 % and
    // the top 18.9 % of the image.
    const int cx = (red.left + red.right) / 2, cy = (red.top + red.bottom) / 2;
    myX->movePointer(main, cx, cy);
    myX->pressKey(XK_F7);
    const int lowBars = int(red.height() / 3.7 + 0.5);
    const int highBars = red.height() - int(red.height() * 3 / 3.7 + 0.5);
    int lowSeen = 0, highSeen = 0;
    auto barsShown = [&] {
        pixels = myX->readPixels(main, w, h);
        if (pixels.empty())
            return false;
        auto at = [&](int x, int y) { return pixels[size_t(y) * size_t(w) + size_t(x)]; };
        lowSeen = highSeen = 0;
        while (lowSeen < red.height() && at(cx, red.bottom - lowSeen) == 0)
            ++lowSeen;
        while (highSeen < red.height() && at(cx, red.top + highSeen) == 0)
            ++highSeen;
        if (std::abs(lowSeen - lowBars) > 1 || std::abs(highSeen - highBars) > 1)
            return false;
        // Every column of the image: black bars, the red band between.
        for (int x = red.left; x <= red.right; ++x)
        {
            if (at(x, red.bottom - lowSeen + 1) != 0 || at(x, red.top + highSeen - 1) != 0 ||
                at(x, red.bottom - lowSeen - 1) != 0xff0000 ||
                at(x, red.top + highSeen + 1) != 0xff0000 || at(x, cy) != 0xff0000)
                return false;
        }
        return true;
    };
    if (!waitFor(20, barsShown))
        return fail("F7 did not show the frame bars: " + std::to_string(lowSeen) +
                    " black rows at the bottom (want " + std::to_string(lowBars) + "), " +
                    std::to_string(highSeen) + " at the top (want " +
                    std::to_string(highBars) + ")");
    std::printf("vonk_e2e: frame bars of %d and %d rows over %d\n", lowSeen, highSeen,
                red.height());

    // F9 renders: "Rendering" opens, the three frames are written, and
    // the dialog's button, "Close" once the render is done, closes it.
    const auto renderStart = Clock::now();
    myX->pressKey(XK_F9);
    Window rendering = 0;
    if (!waitFor(30, [&] { return (rendering = myX->findWindow("Rendering")) != 0; }))
        return fail("F9 opened no \"Rendering\" window within 30 s");
    std::vector<std::string> frames;
    for (int f = 1; f <= 3; ++f)
        frames.push_back("out/f.000" + std::to_string(f) + ".tif");
    if (!waitFor(120, [&] {
            for (const std::string &frame : frames)
                if (!exists(myGuiDir + "/" + frame))
                    return false;
            return true;
        }))
        return fail("the render did not write out/f.0001.tif to out/f.0003.tif within 120 s");
    const double guiSeconds = secondsSince(renderStart);
    // While the render still runs the button cancels it, and the dialog
    // stays: only "Close" takes it down. The render has ended once the
    // dialog's one button is "Close", framed in the default button's colour.
    if (!waitFor(WAIT_SECONDS, [&] {
            int w = 0, h = 0;
            return showsColour(myX->readPixels(rendering, w, h), 0xffcc33);
        }))
        return fail("the \"Rendering\" dialog never showed its render ended");
    bool closed = false;
    waitFor(20, [&] {
        if (!myX->isMapped(rendering))
            return closed = true;
        myX->sendDelete(rendering);
        return waitFor(1, [&] { return closed = !myX->isMapped(rendering); });
    });
    if (!closed)
        return fail("the \"Rendering\" dialog did not close on its button after the render");

    // The same frames from vonk_render on a copy of the project.
    E2E_Child batch;
    const std::string batchLog = myRoot + "/vonk_render.log";
    const auto batchStart = Clock::now();
    if (!batch.start({myOptions.render, "e2e.vonk"}, myBatchDir, settings(myRoot + "/batchhome"),
                     batchLog))
        return fail("cannot start " + myOptions.render);
    const int batchStatus = batch.wait(120);
    // The log goes with the temporary directory: its text is taken first.
    const std::string batchOutput = readFile(batchLog);
    const double batchSeconds = secondsSince(batchStart);
    if (batchStatus != 0)
        return fail("vonk_render " + endOf(batchStatus) + ":\n" +
                    batchOutput);
    for (const std::string &frame : frames)
    {
        const std::string mine = readFile(myGuiDir + "/" + frame);
        const std::string theirs = readFile(myBatchDir + "/" + frame);
        if (mine.empty() || mine != theirs)
            return fail(frame + " differs from vonk_render's (" + std::to_string(mine.size()) +
                        " and " + std::to_string(theirs.size()) + " bytes)");
    }
    std::printf("vonk_e2e: render time: vonk_gui %.3f s, vonk_render %.3f s, ratio %.2f "
                "(goal: within 1.5)\n",
                guiSeconds, batchSeconds, batchSeconds > 0 ? guiSeconds / batchSeconds : 0.0);

    // F10 quits: no save question (the project is unmodified), status 0,
    // and the interface preferences are saved.
    myX->focus(main);
    myX->movePointer(main, cx, cy);
    myX->pressKey(XK_F10);
    const int status = gui.wait(60);
    if (status != 0)
        return fail("after F10 vonk_gui " + endOf(status) + " (want status 0)");
    const std::string saved = myHome + "/.vonk/2.2/Preferences/Defaults.pref";
    if (readFile(saved).empty())
        return fail("quitting wrote no " + saved);
    return secondRun();
}

// A hang-up ends the program at once: status 0 and no preferences saved.
int
Run::secondRun()
{
    const std::string home = myRoot + "/home2";
    if (!makeDirs(home + "/.vonk/2.2/Preferences") ||
        !writeFile(home + "/.vonk/2.2/Preferences/e2e.pref",
                   readFile(myOptions.data + "/e2e.pref")))
        return fail("cannot set up the second run's home");
    myGuiLog = myRoot + "/vonk_gui2.log";
    E2E_Child gui;
    if (!gui.start({myOptions.gui, "e2e.vonk"}, myGuiDir, settings(home), myGuiLog))
        return fail("cannot start " + myOptions.gui + " again");
    const std::string title = "VONK : " + myGuiDir + "/e2e.vonk";
    if (!waitFor(60, [&] { return myX->findWindow(title) != 0; }))
        return fail("no window \"" + title + "\" within 60 s in the second run");
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return fail("after SIGHUP vonk_gui " + endOf(status) + " (want status 0)");
    if (exists(home + "/.vonk/2.2/Preferences/Defaults.pref"))
        return fail("a hang-up saved the preferences");
    removeRoot();
    std::printf("vonk_e2e: passed\n");
    return 0;
}
} // namespace

int
main(int argc, char **argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--gui")
            options.gui = value;
        else if (flag == "--render")
            options.render = value;
        else if (flag == "--plugin")
            options.plugins.push_back(value);
        else if (flag == "--data")
            options.data = value;
        else if (flag == "--keep")
            options.keep = value;
        else
        {
            std::fprintf(stderr, "vonk_e2e: unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    if (options.gui.empty() || options.render.empty() || options.data.empty() ||
        options.keep.empty())
    {
        std::fprintf(stderr, "usage: vonk_e2e --gui <vonk_gui> --render <vonk_render> "
                             "--plugin <file>... --data <dir> --keep <dir>\n");
        return 2;
    }
    Run run(options);
    return run.main();
}
