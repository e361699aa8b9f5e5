// Home over the worksheet frames every tile, through the real vonk_gui on
// projects without tile positions (on a 1280 x 1024 screen): viewer.vonk
// (bars, blue and turned) and the same with a chain of eight blurs after
// bars, laid out wider than the canvas. The view is first dragged away
// with the middle button until a tile leaves it; Home then brings every
// tile back whole, none cut by the canvas's edges nor under the navigator
// in its lower right corner, with no tile selected and with one selected
// (Home frames them all, not the selection).

#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>

#include <sstream>
#include <string>
#include <vector>

using namespace E2E_Util;
using E2E_Tiles::Box;

namespace
{
struct Variant
{
    const char *project;
    size_t tiles;
    bool selectOne;
};

const Variant theVariants[] = {
    {"viewer.vonk", 3, false},
    {"viewer.vonk", 3, true},
    {"chain.vonk", 11, false},
};

// The navigator's corner: 100 x 100 at the canvas's lower right.
constexpr int theNavigator = 100;

// viewer.vonk with eight blurs in a chain after bars.
bool
writeChain(E2E_Scene &scene)
{
    std::string text = readFile(scene.dir() + "/viewer.vonk");
    const size_t at = text.find("%% Windows");
    if (at == std::string::npos)
        return false;
    std::string chain;
    for (int i = 1; i <= 8; ++i)
        chain += "b" + std::to_string(i) + " = blur( " + (i == 1 ? std::string("bars") :
                 "b" + std::to_string(i - 1)) + " )\n{\n}\n\n";
    text.insert(at, chain);
    return writeFile(scene.dir() + "/chain.vonk", text);
}

// One project, one selection: 0 when Home framed every tile.
int
run(E2E_Scene &scene, const Variant &v)
{
    scene.say(std::string("Home frames every tile of ") + v.project +
              (v.selectOne ? " with one tile selected" : " with no tile selected"));
    E2E_Child gui;
    const Window main = scene.startGui(gui, {v.project});
    if (!main)
        return scene.fail("no main window within 60 s");
    E2E_X11 &x = scene.x();
    Window canvas = 0;
    int w = 0, h = 0;
    if (!waitFor(20, [&] { return (canvas = E2E_Tiles::findCanvas(x, main, w, h)); }))
        return scene.fail(std::string("no worksheet canvas for ") + v.project);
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
        if (tiles().size() != v.tiles)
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
    if (!waitFor(15, [&] { return tiles().size() >= 3; }))
        return scene.fail(std::string(v.project) + " opens with " + describe());
    if (v.selectOne)
    {
        // The first tile in reading order; a click on its body selects it.
        const Box b = boxes[0];
        x.click(root, cx + (b.x0 + b.x1) / 2, cy + (b.y0 + b.y1) / 2);
    }
    // Dragged with the middle button a quarter of the canvas left and up,
    // from a point clear of the tiles, until a tile leaves the view.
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
    // A selected tile is drawn in another colour: a click on the canvas's
    // empty left edge takes the selection away to count it.
    if (v.selectOne)
        waitFor(15, [&] {
            x.click(root, cx + 3, cy + h / 2);
            return waitFor(2, [&] { return tiles().size() == v.tiles; });
        });
    if (!waitFor(15, whole))
        return scene.fail("after Home, " + describe());
    gui.signal(SIGHUP);
    gui.wait(60);
    return 0;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_ws_home", argc, argv);
    if (int status = scene.setUp({"viewer.vonk"}))
        return status;
    if (!writeChain(scene))
        return scene.fail("cannot write chain.vonk");
    for (const Variant &v : theVariants)
        if (int status = run(scene, v))
            return status;
    return scene.pass();
}
