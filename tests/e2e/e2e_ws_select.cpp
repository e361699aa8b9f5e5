// Selecting in the worksheet with the keyboard, through the real vonk_gui
// in its default layout: with one tile of a chain of five selected, Ctrl+A
// over the canvas selects every tile (each shows the selected grey), and
// Delete then removes all five nodes from the saved project.

#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <csignal>
#include <string>
#include <vector>

using namespace E2E_Util;
using E2E_Tiles::Box;

namespace
{
// The tiles whose body is mostly the selected grey.
int
selectedTiles(const std::vector<unsigned long> &px, int w, const std::vector<Box> &boxes)
{
    int count = 0;
    for (const Box &b : boxes)
    {
        int lit = 0;
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x)
                lit += px[size_t(y * w + x)] == E2E_Tiles::SELECTED_BODY;
        count += lit * 2 > b.pixels;
    }
    return count;
}
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_ws_select", argc, argv);
    if (int status = scene.setUp({"ws_chain.vonk"}))
        return status;
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"ws_chain.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    E2E_X11 &x = scene.x();
    int cw = 0, ch = 0;
    Window canvas = 0;
    if (!waitFor(20, [&] { return (canvas = E2E_Tiles::findCanvas(x, main, cw, ch)); }))
        return scene.fail("no worksheet canvas");
    std::vector<Box> boxes;
    int selected = 0;
    auto look = [&] {
        int w = 0, h = 0;
        const std::vector<unsigned long> px = x.readPixels(canvas, w, h);
        boxes = px.empty() ? std::vector<Box>() : E2E_Tiles::tilesIn(px, w, h);
        selected = px.empty() ? 0 : selectedTiles(px, w, boxes);
    };
    if (!waitFor(15, [&] { look(); return boxes.size() == 5; }))
        return scene.fail("ws_chain.vonk shows " + std::to_string(boxes.size()) +
                          " tiles (want 5)");
    // One tile picked first: Ctrl+A adds the others.
    x.click(canvas, boxes[0].midX() - 10, boxes[0].midY());
    x.focus(main);
    x.movePointer(canvas, cw - 40, ch - 40);
    if (!waitFor(10, [&] { look(); return selected == 1; }))
        return scene.fail("a click on a tile selected " + std::to_string(selected) + " tiles");
    x.pressKeyWith(XK_Control_L, XK_a);
    if (!waitFor(10, [&] { look(); return boxes.size() == 5 && selected == 5; }))
        return scene.fail("Ctrl+A over the canvas selected " + std::to_string(selected) +
                          " of " + std::to_string(boxes.size()) + " tiles");
    scene.say("Ctrl+A selects every tile");
    x.pressKey(XK_Delete);
    if (!waitFor(10, [&] { look(); return boxes.empty(); }))
        return scene.fail("Delete after Ctrl+A left " + std::to_string(boxes.size()) + " tiles");
    const std::string path = scene.dir() + "/ws_chain.vonk";
    const std::string before = readFile(path);
    x.pressKeyWith(XK_Control_L, XK_s);
    std::string saved;
    waitFor(20, [&] { return (saved = readFile(path)) != before; });
    for (const char *name : {"color1 =", "bright1 =", "bright4 ="})
        if (saved.find(name) != std::string::npos)
            return scene.fail(std::string("after Ctrl+A and Delete the saved project still has ") +
                              name + "\n" + saved);
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return scene.fail("after SIGHUP vonk_gui " + endOf(status));
    return scene.pass();
}
