// The node panel of vonk_gui's default layout shows an image output's rows
// whole: on tests/e2e/data/e2e.vonk with the imageout's range ending at 47
// (on a 1280 x 1024 screen), a click on imageout1's tile shows its panel,
// and the Range row's end field, "47", is drawn inside the panel, not
// beyond its right edge where only the row's scroll bar would reach it.
// Texts are found by their shapes in the font the program draws them in.

#include "E2E_Child.h"
#include "E2E_MainWindow.h"
#include "E2E_Scene.h"
#include "E2E_Text.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;
using Box = E2E_Tree::Box;

// The node panel's pane: the outermost window of the lower left, below the
// viewer.
bool
panelPane(const E2E_MainWindow &window, Box &panel)
{
    panel = Box();
    for (const Box &b : window.tree().below(window.id()))
        if (b.x < 20 && b.y > 300 && b.width < 500 && b.height > 150 &&
            (panel.width == 0 || b.y < panel.y || (b.y == panel.y && b.width > panel.width)))
            panel = b;
    return panel.width > 0;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_panel_whole", argc, argv);
    if (int status = scene.setUp({"e2e.vonk"}))
        return status;
    std::string text = readFile(scene.dir() + "/e2e.vonk");
    const std::string end = "range.end: 3;";
    const size_t at = text.find(end);
    if (at == std::string::npos)
        return scene.fail("e2e.vonk has no \"" + end + "\"");
    text.replace(at, end.size(), "range.end: 47;");
    if (!writeFile(scene.dir() + "/range.vonk", text))
        return scene.fail("cannot write range.vonk");
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"range.vonk"});
    if (!main)
        return scene.fail("vonk_gui showed no main window");
    E2E_X11 &x = scene.x();
    E2E_MainWindow window(scene, main);
    const Window root = DefaultRootWindow(x.display());
    // The pointer away from the canvas, where a tip would cover the tiles.
    x.movePointer(root, 1000, 1010);
    std::vector<E2E_Tiles::Box> tiles;
    if (!waitFor(30, [&] { return (tiles = E2E_Tiles::tilesOnScreen(x, main)).size() == 2; }))
        return scene.fail("no two tiles (imageout1, color1) on the worksheet's canvas");
    // imageout1 is the left-hand tile.
    const E2E_Tiles::Box &out = tiles[1].x0 < tiles[0].x0 ? tiles[1] : tiles[0];
    window.click(out.midX(), out.midY());
    Box panel;
    std::vector<unsigned long> pixels;
    auto shows = [&](const std::string &what) {
        if (!panelPane(window, panel))
            return false;
        pixels = x.readArea(main, panel.x, panel.y, panel.width, panel.height);
        return !E2E_Text::findAll(x, pixels, panel.width, panel.height, what).empty();
    };
    if (!waitFor(30, [&] { return shows("Range"); }))
        return scene.fail("a click on imageout1's tile showed no \"Range\" row in the node panel");
    scene.say("imageout1's panel is " + std::to_string(panel.width) + " wide");
    if (!waitFor(10, [&] { return shows("47"); }))
        return scene.fail("the node panel (" + std::to_string(panel.width) +
                          " wide) does not show the Range row's end field, \"47\", whole");
    return scene.pass();
}
