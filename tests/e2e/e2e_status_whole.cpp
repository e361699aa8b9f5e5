// A status message longer than the status bar is read whole in vonk_gui:
// the pointer resting on the bar shows the last message that did not fit,
// wrapped, in a tip over it, even once the pointer's way there has cleared
// the bar. The message is Help's on F1 when the help browser preference
// names a program that is not there (keyboard.vonk on a 1280 x 1024
// screen), in the default layout and in a main window of 800 x 600.
//
// The tip is found as the one pop-up open; its last line must show the
// message's last word, read from the program's output once it has ended.

#include "E2E_Child.h"
#include "E2E_MainWindow.h"
#include "E2E_Scene.h"
#include "E2E_Text.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>
#include <string>
#include <unistd.h>
#include <vector>

using namespace E2E_Util;

namespace
{
struct Variant
{
    const char *name;
    int width, height;  // 0: the layout's own size
};

const Variant theVariants[] = {
    {"the default layout", 0, 0},
    {"a main window of 800 x 600", 800, 600},
};

// The status text's row: this far above the main window's foot and left
// of its right edge.
constexpr int theStatusAboveFoot = 12, theStatusLeftOfRight = 60;

// One run; 0 when the tip showed the message's last word.
int
run(E2E_Scene &scene, const Variant &v)
{
    scene.say(std::string("a long Help message, whole over the status bar, in ") + v.name);
    ::unlink(scene.log().c_str());
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"keyboard.vonk"});
    if (!main || !scene.waitDrawn(main))
        return scene.fail("vonk_gui showed no main window");
    E2E_X11 &x = scene.x();
    E2E_MainWindow window(scene, main);
    if (v.width && !window.resize(v.width, v.height))
        return scene.fail("the main window did not take " + std::to_string(v.width) + " x " +
                          std::to_string(v.height));
    int w = 0, h = 0, mx = 0, my = 0;
    Window child = 0;
    const Window root = DefaultRootWindow(x.display());
    if (!x.getSize(main, w, h) ||
        !XTranslateCoordinates(x.display(), main, root, 0, 0, &mx, &my, &child))
        return scene.fail("the main window has no size");
    const int sx = mx + w - theStatusLeftOfRight, sy = my + h - theStatusAboveFoot;
    const int statusX = mx + w / 2, statusWidth = w / 2 - 8, statusY = sy - 8;
    std::vector<unsigned long> quiet;
    waitSteady(30, 1, [&] { return x.readArea(root, statusX, statusY, statusWidth, 16); },
               quiet);
    // F1 over the viewer; the pointer then goes to the status bar by way of
    // the worksheet and rests there.
    x.movePointer(root, mx + w / 2, my + h / 4);
    x.focus(main);
    x.pressKey(XK_F1);
    if (!waitFor(30, [&] {
            return x.readArea(root, statusX, statusY, statusWidth, 16) != quiet;
        }))
        return scene.fail("F1 left the status bar as it was");
    x.movePointer(root, mx + w * 3 / 4, my + h / 2);
    x.movePointer(root, sx, sy);
    x.movePointer(root, sx + 1, sy);
    std::vector<E2E_X11::Area> tips;
    waitFor(20, [&] { return (tips = x.openMenus()).size() == 1; });
    std::vector<unsigned long> tip;
    E2E_X11::Area at;
    if (tips.size() == 1)
    {
        at = tips[0];
        waitSteady(10, 0.5, [&] { return x.readArea(root, at.x, at.y, at.width, at.height); },
                   tip);
    }
    gui.signal(SIGHUP);
    gui.wait(20);
    const std::string output = readFile(scene.log());
    const size_t from = output.find("Help: ");
    if (from == std::string::npos)
        return scene.fail("F1 said nothing on the program's output:\n" + output);
    const std::string line = output.substr(from, output.find('\n', from) - from);
    const std::string last = line.substr(line.rfind(' ') + 1);
    if (tip.empty())
        return scene.fail("no tip over the status bar for \"" + line + "\"");
    if (E2E_Text::findAll(x, tip, at.width, at.height, last).empty())
        return scene.fail("the tip over the status bar does not end with \"" + last +
                          "\" of \"" + line + "\"");
    return 0;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_status_whole", argc, argv);
    if (int status = scene.setUp({"keyboard.vonk"}))
        return status;
    // A help browser that is not there: Help says so, with the manual's
    // address, on one long line.
    if (!writeFile(scene.home() + "/.vonk/2.2/Preferences/help.pref",
                   "\"User Interface/Settings/Help Browser\": \"" + scene.root() +
                       "/no-such-browser\";\n"))
        return scene.fail("cannot write the help browser's preference");
    for (const Variant &v : theVariants)
        if (int status = run(scene, v))
            return status;
    return scene.pass();
}
