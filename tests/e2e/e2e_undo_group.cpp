// Grouping is one undo step in vonk_gui (expr.vonk: colour bars softened
// by a blur, on a 1280 x 1024 screen): the blur's tile is moved, then
// grouped with Ctrl+G; each Ctrl+Z, with a save after it, gives back the
// saved nodes of the step before (the group gone, then the tile back where
// it was), and each Ctrl+R the step after.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

using namespace E2E_Util;

namespace
{
// A free place of the worksheet, below its tiles: the keys are the
// worksheet's there.
const int theFreeX = 760, theFreeY = 880;

// Ctrl and the key with the pointer on the worksheet.
void
ctrlKey(E2E_X11 &x, KeySym key)
{
    x.movePointer(DefaultRootWindow(x.display()), theFreeX, theFreeY);
    x.pressKeyWith(XK_Control_L, key);
}

// Saves with Ctrl+S into the removed project file; the nodes and their
// places of the saved text (from its "version" line to its window layout,
// without the selection), empty when nothing was saved.
std::string
saveNodes(E2E_X11 &x, const std::string &project)
{
    std::remove(project.c_str());
    ctrlKey(x, XK_s);
    std::string saved;
    waitFor(WAIT_SECONDS,
            [&] { return (saved = readFile(project)).find("%% Windows") != std::string::npos; });
    const size_t at = saved.find("version ");
    const size_t end = saved.find("%% Windows");
    if (at == std::string::npos || end == std::string::npos)
        return std::string();
    // Which tiles are picked is no edit (a redone group is not picked
    // again): its lines go, and the empty lines with them.
    std::string nodes;
    const std::string text = saved.substr(at, end - at);
    for (size_t from = 0; from < text.size();)
    {
        size_t to = text.find('\n', from);
        to = to == std::string::npos ? text.size() : to + 1;
        const std::string line = text.substr(from, to - from);
        if (line != "\n" && line.rfind("selection ", 0) != 0 &&
            line.rfind("// Nodes currently selected", 0) != 0)
            nodes += line;
        from = to;
    }
    return nodes;
}
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_undo_group", argc, argv);
    if (int status = scene.setUp({"expr.vonk"}))
        return status;
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"expr.vonk"});
    if (!main || !scene.waitDrawn(main))
        return scene.fail("no main window within 60 s");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    const std::string project = scene.dir() + "/expr.vonk";
    x.focus(main);

    // The blur's tile: the rightmost of the canvas's two, pressed left of
    // its middle, clear of its output's box at its right end.
    int tileX = 0, tileY = 0;
    if (!waitFor(WAIT_SECONDS, [&] {
            const std::vector<E2E_Tiles::Box> tiles = E2E_Tiles::tilesOnScreen(x, main);
            if (tiles.size() != 2)
                return false;
            const E2E_Tiles::Box &soft = tiles[0].midX() > tiles[1].midX() ? tiles[0] : tiles[1];
            tileX = soft.midX() - 10;
            tileY = soft.midY();
            return true;
        }))
        return scene.fail("the worksheet of expr.vonk does not show its two tiles");

    scene.say("the blur's tile moved, then grouped with Ctrl+G, a save after each");
    std::vector<std::string> states{saveNodes(x, project)};
    x.drag(root, tileX, tileY, tileX, tileY + 40, 1, 10);
    if (!waitFor(WAIT_SECONDS, [&] {
            const std::string now = saveNodes(x, project);
            if (!now.empty() && now != states[0])
                states.push_back(now);
            return states.size() == 2;
        }))
        return scene.fail("moving the blur's tile saved no change");
    // A click picks the moved tile; Ctrl+G groups it.
    x.click(root, tileX, tileY + 40);
    ctrlKey(x, XK_g);
    if (!waitFor(WAIT_SECONDS, [&] {
            const std::string now = saveNodes(x, project);
            if (now.find("= group(") != std::string::npos)
                states.push_back(now);
            return states.size() == 3;
        }))
        return scene.fail("Ctrl+G on the selected tile saved no group:\n" + states.back());

    for (size_t i = states.size() - 1; i > 0; --i)
    {
        ctrlKey(x, XK_z);
        std::string now;
        if (!waitFor(WAIT_SECONDS, [&] { return (now = saveNodes(x, project)) == states[i - 1]; }))
            return scene.fail("Ctrl+Z number " + std::to_string(states.size() - i) +
                              " saved\n" + now + "\nnot the state before that step:\n" +
                              states[i - 1]);
    }
    scene.say("each Ctrl+Z gives back the step before: the group, then the move");
    for (size_t i = 1; i < states.size(); ++i)
    {
        ctrlKey(x, XK_r);
        std::string now;
        if (!waitFor(WAIT_SECONDS, [&] { return (now = saveNodes(x, project)) == states[i]; }))
            return scene.fail("Ctrl+R number " + std::to_string(i) + " saved\n" + now +
                              "\nnot the state after that step:\n" + states[i]);
    }
    scene.say("each Ctrl+R gives back the step after");
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return scene.fail("after SIGHUP vonk_gui " + endOf(status));
    return scene.pass();
}
