// A project with a window layout but no tile positions (viewer.vonk: bars,
// blue and turned, which bars feeds, with no "%% Node GUI" section) opens,
// through the real vonk_gui, with every tile laid out and in view: the
// canvas read back shows three tiles, none cut by the canvas's edges.

#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

using namespace E2E_Util;
using E2E_Tiles::Box;

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_ws_unplaced", argc, argv);
    if (int status = scene.setUp({"viewer.vonk"}))
        return status;
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"viewer.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    Window canvas = 0;
    int w = 0, h = 0;
    if (!waitFor(20, [&] { return (canvas = E2E_Tiles::findCanvas(scene.x(), main, w, h)); }))
        return scene.fail("no worksheet canvas for viewer.vonk");
    std::vector<Box> boxes;
    auto tiles = [&] {
        int pw = 0, ph = 0;
        const std::vector<unsigned long> px = scene.x().readPixels(canvas, pw, ph);
        boxes = px.empty() ? std::vector<Box>() : E2E_Tiles::tilesIn(px, pw, ph);
        return boxes;
    };
    auto whole = [&] {
        if (tiles().size() != 3)
            return false;
        for (const Box &b : boxes)
            if (b.x0 <= 0 || b.y0 <= 0 || b.x1 >= w - 1 || b.y1 >= h - 1)
                return false;
        return true;
    };
    if (!waitFor(15, whole))
    {
        std::ostringstream why;
        why << "viewer.vonk, without tile positions, shows " << boxes.size()
            << " whole tiles on a canvas of " << w << " x " << h << " (want bars, blue and turned):";
        for (const Box &b : boxes)
            why << " (" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
        return scene.fail(why.str());
    }
    scene.say("every tile of a project without tile positions is in view");
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return scene.fail("after SIGHUP vonk_gui " + endOf(status));
    return scene.pass();
}
