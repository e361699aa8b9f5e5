// The main window's commands in vonk_gui work wherever the pointer is
// (keyboard.vonk, a main window of 1254 x 983 at (6, 5) on a 1280 x 1024
// screen), and a pane's own keys work over that pane:
//
// - Ctrl+I opens "Import Footage..." over the worksheet's canvas, and so
//   does the worksheet's own "Import" button;
// - "3" over a node tile opens a curve view window of the node;
// - Ctrl+S over a node tile saves the project, and Ctrl+Q over the
//   worksheet's canvas ends the program.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace E2E_Util;

namespace
{
struct Place
{
    const char *what;
    int x, y;
};
const Place theCanvas = {"the worksheet's canvas", 1000, 850};
const Place theBarsTile = {"the \"bars\" tile", 745, 604};
const Place theSoftTile = {"the \"soft\" tile", 862, 714};
const Place theImportButton = {"the worksheet's \"Import\" button", 711, 490};
// A quiet place of the worksheet's canvas left free by the curve window.
const Place theFreeCanvas = {"the worksheet's canvas", 1000, 620};
// Where a node's curve view window opens: the right two thirds of the
// screen's bottom third.
const int theCurveX = 440, theCurveY = 700, theCurveWidth = 400, theCurveHeight = 60;

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_pane_commands", argc, argv);
    if (int status = scene.setUp({"keyboard.vonk"}))
        return status;
    const std::string project = scene.dir() + "/keyboard.vonk";
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"keyboard.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    if (!scene.waitDrawn(main))
        return scene.fail("the main window was never drawn");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());

    // The importer opened by what the step does, then closed again. The
    // first key may come before the main window takes keys and is given
    // again; later ones are given once, since a second Ctrl+I over an open
    // importer would be the importer's.
    bool first = true;
    auto opensImporter = [&](const std::string &how, const std::function<void()> &step) {
        Window importer = 0;
        if (first)
            waitFor(WAIT_SECONDS, [&] {
                step();
                return (importer = scene.waitWindow("Import Footage...", 5)) != 0;
            });
        else
        {
            step();
            importer = scene.waitWindow("Import Footage...", WAIT_SECONDS);
        }
        first = false;
        if (!importer)
            return scene.fail(how + " opened no \"Import Footage...\" window");
        x.sendDelete(importer);
        if (!waitFor(WAIT_SECONDS, [&] { return !x.isMapped(importer); }))
            return scene.fail("the \"Import Footage...\" window did not close");
        return 0;
    };
    // Two openings: after the third, the importer reports "no file is
    // picked" as it closes, a fault of its own.
    auto ctrlI = [&](const Place &place) {
        return opensImporter(std::string("Ctrl+I over ") + place.what, [&] {
            x.focus(main);
            x.movePointer(root, place.x, place.y);
            x.pressKeyWith(XK_Control_L, XK_i);
        });
    };
    scene.say("Ctrl+I opens the importer over the worksheet's canvas");
    if (int status = ctrlI(theCanvas))
        return status;
    scene.say("the worksheet's own Import button opens the importer");
    if (int status = opensImporter(std::string("a click on ") + theImportButton.what,
                                   [&] { x.click(root, theImportButton.x, theImportButton.y); }))
        return status;

    scene.say("Ctrl+S over a node tile saves the project");
    ::unlink(project.c_str());
    x.focus(main);
    x.movePointer(root, theBarsTile.x, theBarsTile.y);
    x.pressKeyWith(XK_Control_L, XK_s);
    if (!waitFor(WAIT_SECONDS,
                 [&] { return readFile(project).find("%% Node GUI") != std::string::npos; }))
        return scene.fail(std::string("Ctrl+S over ") + theBarsTile.what + " saved nothing");

    scene.say("\"3\" over a node tile opens its curve view window");
    const std::vector<unsigned long> before =
        x.readArea(root, theCurveX, theCurveY, theCurveWidth, theCurveHeight);
    x.movePointer(root, theSoftTile.x, theSoftTile.y);
    x.pressKey(XK_3);
    if (!waitFor(WAIT_SECONDS, [&] {
            return x.readArea(root, theCurveX, theCurveY, theCurveWidth, theCurveHeight) !=
                   before;
        }))
        return scene.fail(std::string("\"3\" over ") + theSoftTile.what +
                          " opened no window in the screen's bottom third");

    scene.say("Ctrl+Q over the worksheet's canvas ends the program");
    x.focus(main);
    x.movePointer(root, theFreeCanvas.x, theFreeCanvas.y);
    x.pressKeyWith(XK_Control_L, XK_q);
    const int status = gui.wait(WAIT_SECONDS);
    if (status != 0)
        return scene.fail(std::string("Ctrl+Q over ") + theFreeCanvas.what +
                          " did not end the program (" + endOf(status) + ")");
    return scene.pass();
}
