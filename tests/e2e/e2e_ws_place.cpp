// Where a node picked in the worksheet's node menu strip lands, through the
// real vonk_gui in its default layout: with nothing selected, Filter and
// then Blur make blur1 near the canvas's left side, half-way down. There
// thirteen wires run across the view, one a row (rows 0 to 12, between
// tiles outside it): blur1 must land off them and in view (its selected
// tile drawn whole on the canvas), and one Ctrl+Z must take it away again.
// Then, with dst6 selected (a tile at the view's right edge), Blur is made
// right of it, beyond the edge: the view scrolls to show it whole.

#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <string>
#include <vector>

using namespace E2E_Util;
using E2E_Tiles::Box;

namespace
{
// The node menu strip's Filter button and its Blur item (root window).
const int theFilterX = 478, theFilterY = 660;
const int theBlurX = 437, theBlurY = 705;
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_ws_place", argc, argv);
    if (int status = scene.setUp({"ws_place.vonk"}))
        return status;
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"ws_place.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    int cw = 0, ch = 0;
    Window canvas = 0;
    if (!waitFor(20, [&] { return (canvas = E2E_Tiles::findCanvas(x, main, cw, ch)); }))
        return scene.fail("no worksheet canvas");
    const std::string path = scene.dir() + "/ws_place.vonk";
    auto save = [&] {
        const std::string before = readFile(path);
        x.focus(main);
        x.movePointer(canvas, cw - 40, ch - 40);
        x.pressKeyWith(XK_Control_L, XK_s);
        std::string saved;
        waitFor(20, [&] { return (saved = readFile(path)) != before; });
        return saved;
    };
    pause(1);
    x.click(root, theFilterX, theFilterY);
    if (!scene.waitMenus(1))
        return scene.fail("the Filter button of the node menu strip opened no menu");
    pause(0.5);
    x.click(root, theBlurX, theBlurY);
    pause(1);
    std::string saved = save();
    float bx = 0, by = 0;
    if (!E2E_Tiles::positionOf(saved, "blur1", bx, by))
        return scene.fail("Blur picked in the node menu strip made no blur1:\n" + saved);
    // The wires of rows 0 to 12 run at 11 to 275 pixels down: the tile (22
    // pixels high, and its bands) must stay clear of them.
    if (by > -0.6f && by < 12.6f)
    {
        std::ostringstream why;
        why << "blur1 was placed at (" << bx << ", " << by << "), on the wires of rows 0 to 12";
        return scene.fail(why.str());
    }
    // Selected, its tile shows the selected grey, whole on the canvas (the
    // view frames the tiles when it opens: at its zoom a tile is smaller).
    auto seenWhole = [&] {
        bool seen = false;
        waitFor(10, [&] {
            int w = 0, h = 0;
            const std::vector<unsigned long> px = x.readPixels(canvas, w, h);
            for (const Box &b : E2E_Tiles::tilesIn(px, w, h))
            {
                int lit = 0;
                for (int y = b.y0; y <= b.y1; ++y)
                    for (int x0 = b.x0; x0 <= b.x1; ++x0)
                        lit += px[size_t(y * w + x0)] == E2E_Tiles::SELECTED_BODY;
                if (lit * 2 > b.pixels && b.x1 - b.x0 >= 20 && b.x0 > 0 && b.y0 > 0 &&
                    b.x1 < w - 1 && b.y1 < h - 1)
                    seen = true;
            }
            return seen;
        });
        return seen;
    };
    if (!seenWhole())
        return scene.fail("blur1's selected tile is not drawn whole on the canvas");
    scene.say("a node from the strip lands off the wires, in view");
    x.pressKeyWith(XK_Control_L, XK_z);
    pause(1);
    saved = save();
    if (saved.find("blur1") != std::string::npos)
        return scene.fail("one Ctrl+Z did not take blur1 away:\n" + saved);

    // dst6: the middle one of the tiles furthest right.
    std::vector<Box> right;
    {
        int w = 0, h = 0;
        const std::vector<unsigned long> px = x.readPixels(canvas, w, h);
        for (const Box &b : E2E_Tiles::tilesIn(px, w, h))
            if (b.x1 > w * 3 / 4)
                right.push_back(b);
    }
    if (right.size() < 7)
        return scene.fail("the view shows " + std::to_string(right.size()) +
                          " tiles at its right edge, not the thirteen dst tiles");
    std::sort(right.begin(), right.end(), [](const Box &a, const Box &b) { return a.y0 < b.y0; });
    const Box dst = right[6];
    x.click(canvas, dst.x0 + 8, dst.midY());
    pause(0.5);
    x.click(root, theFilterX, theFilterY);
    if (!scene.waitMenus(1))
        return scene.fail("the Filter button of the node menu strip opened no menu");
    pause(0.5);
    x.click(root, theBlurX, theBlurY);
    pause(1);
    saved = save();
    if (!E2E_Tiles::positionOf(saved, "blur1", bx, by) ||
        saved.find("blur1 = blur( dst6 )") == std::string::npos)
        return scene.fail("Blur picked with dst6 selected made no blur1 fed by dst6:\n" + saved);
    if (!seenWhole())
        return scene.fail("blur1, made right of dst6 at the view's edge, is not drawn whole on "
                          "the canvas");
    scene.say("a node made beyond the view's edge: the view scrolls to it");
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return scene.fail("after SIGHUP vonk_gui " + endOf(status));
    return scene.pass();
}
