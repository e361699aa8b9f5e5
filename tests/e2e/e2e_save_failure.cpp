// A save that cannot be written names its file (vonk_gui on a 1280 x 1024
// screen): every file of the program is limited to 32 KB, as a full disk
// would refuse it, and the project is larger (the limit's signal left as
// it is: the program itself treats the limit as a failed write, as it
// treats a full disk, and is not killed by it). Ctrl-S opens the error
// dialog, whose text names the project file on a line above the reason,
// and the file on disk is left as it was.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

using namespace E2E_Util;


int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_save_failure", argc, argv);
    if (int status = scene.setUp({}))
        return status;
    E2E_X11 &x = scene.x();
    // A long node name makes the project text larger than the limit.
    std::string project = readFile(scene.data() + "/robust_render.vonk");
    const std::string longName = "color" + std::string(40000, 'x');
    for (size_t at = project.find("color1"); at != std::string::npos;
         at = project.find("color1", at + longName.size()))
        project.replace(at, 6, longName);
    const std::string path = scene.dir() + "/save_big.vonk";
    if (!writeFile(path, project))
        return scene.fail("cannot write save_big.vonk");
    E2E_Child gui;
    if (!gui.start({"/bin/sh", "-c", "ulimit -f 64 && exec \"$@\"", "sh",
                    scene.gui(), "save_big.vonk"},
                   scene.dir(), scene.settings(scene.home()), scene.log()))
        return scene.fail("cannot start vonk_gui");
    Window main = 0;
    waitFor(60, [&] { return (main = scene.findWindowPrefix("VONK : ")) != 0; });
    if (!main || !scene.waitDrawn(main))
        return scene.fail("no main window within 60 s (files limited to 32 KB)");
    x.movePointer(main, 600, 700);
    x.focus(main);
    Window error = 0;
    waitFor(30, [&] {
        x.pressKeyWith(XK_Control_L, XK_s);
        return waitFor(5, [&] { return (error = x.findWindow("Error")) != 0; });
    });
    if (!error || !scene.waitDrawn(error))
        return scene.fail("a save larger than the file limit shows no error dialog");
    int width = 0, height = 0;
    if (!x.getSize(error, width, height))
        return scene.fail("the error dialog has no size");
    // The text's lines: the rows of light pixels right of the icon, above
    // the button row. The message names the file on a line of its own
    // above the reason ("File too large"): two lines, the first wide
    // enough for the path.
    std::vector<unsigned long> pixels;
    waitSteady(20, 1, [&] { return x.readPixels(error, width, height); }, pixels);
    if (pixels.size() != size_t(width) * size_t(height))
        return scene.fail("the error dialog's pixels do not read back");
    std::vector<int> widths;
    bool inLine = false;
    for (int y = 0; y + 40 < height; ++y)
    {
        int left = width, right = -1;
        for (int px = 64; px < width; ++px)
        {
            const unsigned long p = pixels[size_t(y) * size_t(width) + size_t(px)];
            if (((p >> 16) & 0xff) > 0xa0 && ((p >> 8) & 0xff) > 0xa0 && (p & 0xff) > 0xa0)
            {
                left = std::min(left, px);
                right = std::max(right, px);
            }
        }
        if (right >= 0 && !inLine)
            widths.push_back(0);
        if (right >= 0)
            widths.back() = std::max(widths.back(), right - left);
        inLine = right >= 0;
    }
    const int pathWidth = int(path.size()) * 5;
    if (widths.size() != 2 || widths[0] < pathWidth)
        return scene.fail("the failed save's dialog does not name " + path + ": " +
                          std::to_string(widths.size()) + " line(s) of text, the first " +
                          std::to_string(widths.empty() ? 0 : widths[0]) +
                          " pixels wide (want 2, the first at least " +
                          std::to_string(pathWidth) + ")");
    if (readFile(path) != project)
        return scene.fail("the failed save changed " + path);
    scene.say("the failed save's dialog names the file above the reason");
    gui.signal(SIGHUP);
    gui.wait(30);
    return scene.pass();
}
