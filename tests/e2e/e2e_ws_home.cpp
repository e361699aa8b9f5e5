// Home over the worksheet frames every tile, through the real vonk_gui on
// a project without tile positions (viewer.vonk: bars, blue and turned, on
// a 1280 x 1024 screen). The view is first dragged away with the middle
// button until a tile leaves it; Home then brings the three back whole,
// none cut by the canvas's edges nor under the navigator in its corner,
// with no tile selected and with one selected (Home frames them all, not
// the selection).

#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <sstream>
#include <string>
#include <vector>

using namespace E2E_Util;
using E2E_Tiles::Box;

namespace
{
struct Variant
{
    const char *name;
    bool selectOne;
};

const Variant theVariants[] = {
    {"with no tile selected", false},
    {"with one tile selected", true},
};

// The navigator's corner: 100 x 100 at the canvas's lower right.
constexpr int theNavigator = 100;

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_ws_home", argc, argv);
    if (int status = scene.setUp({"viewer.vonk"}))
        return status;
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"viewer.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    E2E_X11 &x = scene.x();
    Window canvas = 0;
    int w = 0, h = 0;
    if (!waitFor(20, [&] { return (canvas = E2E_Tiles::findCanvas(x, main, w, h)); }))
        return scene.fail("no worksheet canvas for viewer.vonk");
    int cx = 0, cy = 0;
    E2E_Tiles::rootOrigin(x.display(), canvas, cx, cy);
    const Window root = DefaultRootWindow(x.display());
    std::vector<Box> boxes;
    auto tiles = [&] {
        int pw = 0, ph = 0;
        const std::vector<unsigned long> px = x.readPixels(canvas, pw, ph);
        boxes = px.empty() ? std::vector<Box>() : E2E_Tiles::tilesIn(px, pw, ph);
        return boxes;
    };
    auto whole = [&] {
        if (tiles().size() != 3)
            return false;
        for (const Box &b : boxes)
            if (b.x0 <= 0 || b.y0 <= 0 || b.x1 >= w - 1 || b.y1 >= h - 1 ||
                (b.x1 >= w - theNavigator && b.y1 >= h - theNavigator))
                return false;
        return true;
    };
    auto describe = [&] {
        std::ostringstream out;
        out << boxes.size() << " whole tiles on a canvas of " << w << " x " << h << ":";
        for (const Box &b : boxes)
            out << " (" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
        return out.str();
    };
    if (!waitFor(15, whole))
        return scene.fail("viewer.vonk opens with " + describe());
    for (const Variant &v : theVariants)
    {
        scene.say(std::string("Home frames every tile ") + v.name);
        if (v.selectOne)
        {
            // The first tile in reading order; a click on its body selects it.
            const Box b = boxes[0];
            x.click(root, cx + (b.x0 + b.x1) / 2, cy + (b.y0 + b.y1) / 2);
        }
        // Dragged with the middle button a quarter of the canvas left and
        // up, from a point clear of the tiles, until one leaves the view.
        if (!waitFor(20, [&] {
                if (!whole())
                    return true;
                x.drag(root, cx + 20, cy + h - 20, cx + 20 - w / 4, cy + h - 20 - h / 4, 2);
                return waitFor(2, [&] { return !whole(); });
            }))
            return scene.fail("a middle drag over the canvas left " + describe());
        x.movePointer(root, cx + w / 2, cy + h - 10);
        x.focus(main);
        x.pressKey(XK_Home);
        // A selected tile is drawn in another colour: a click on the
        // canvas's empty left edge takes the selection away to count it.
        if (v.selectOne)
            waitFor(15, [&] {
                x.click(root, cx + 3, cy + h / 2);
                return waitFor(2, [&] { return tiles().size() == 3; });
            });
        if (!waitFor(15, whole))
            return scene.fail(std::string("after Home ") + v.name + ", " + describe());
    }
    return scene.pass();
}
