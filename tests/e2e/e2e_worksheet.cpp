// The worksheet as a user builds a graph in it, through the real vonk_gui
// in its default layout:
//  1. an empty project: a node made from the node-menu strip ("Sources",
//     first item) and one from the Space menu ("Color") each show a tile
//     inside the canvas; Ctrl+S saves positions inside the view;
//     a tile dragged away comes back with Ctrl+Z (a move is one undo step);
//  2. after panning the view away, File > Open of a five-node chain saved
//     without positions shows all five tiles, whole, in the canvas;
//  3. after a pan and a delete, the navigator shows what a freshly made
//     navigator shows (no trails of old outlines or deleted tiles);
//  4. a project saved with an unconnected node in the viewer opens without
//     an error dialog (the viewer shows the node's error itself);
//  5. "Push In" on a group tile's menu shows the group's three nodes, and
//     "Pull Out" on the canvas's menu the two top-level ones again.
// Tiles are found in the canvas's pixels read back from the X server: the
// tile body's grey in blobs of at least a tile's label size.

#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace E2E_Util;

namespace
{
using E2E_Tiles::Box;
using E2E_Tiles::otherTopLevels;
using E2E_Tiles::positionOf;
using E2E_Tiles::rootOrigin;
using E2E_Tiles::tilesIn;
using E2E_Tiles::windowAt;
const int theNodeW = E2E_Tiles::NODE_W, theNodeH = E2E_Tiles::NODE_H;

void
key(Display *d, KeySym sym, bool down)
{
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), down ? True : False, CurrentTime);
    XSync(d, False);
}

void
pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class Worksheet
{
public:
    explicit Worksheet(E2E_Scene &scene) : myScene(scene), myX(scene.x()) {}
    int run();

private:
    int makeNodes();
    int openAfterPan();
    int moveUndo();
    int navigator();
    int unconnected();
    int groups();
    int commandLine();
    // The first other top-level window at least the size given, waited for.
    Window popupOf(Window main, int minW, int minH)
    {
        Window found = 0;
        waitFor(5, [&] {
            for (Window w : otherTopLevels(myX, main))
            {
                int pw = 0, ph = 0;
                if (myX.getSize(w, pw, ph) && pw >= minW && ph >= minH)
                    found = w;
            }
            return found != 0;
        });
        return found;
    }
    // Right-presses at the point of the canvas, releases on the menu's
    // item at (x, y) of the menu window.
    bool chooseFromMenu(Window main, int px, int py, int x, int y)
    {
        myX.movePointer(myCanvas, px, py);
        pause(100);
        myX.pressButton(3);
        const Window menu = popupOf(main, 100, 100);
        if (menu)
        {
            pause(300);
            myX.movePointer(menu, x + 10, y + 6);
            pause(100);
            myX.movePointer(menu, x, y);
            pause(300);
        }
        myX.releaseButton(3);
        return menu != 0;
    }
    // Finds the canvas (and its size) in the default layout.
    bool findCanvas();
    std::vector<Box> tiles(int minPixels = 150)
    {
        int w = 0, h = 0;
        const std::vector<unsigned long> px = myX.readPixels(myCanvas, w, h);
        return px.empty() ? std::vector<Box>() : tilesIn(px, w, h, minPixels);
    }
    // Every tile whole inside the canvas (not touching its edges).
    bool allInside(const std::vector<Box> &boxes) const
    {
        for (const Box &b : boxes)
            if (b.x0 <= 1 || b.y0 <= 1 || b.x1 >= myW - 2 || b.y1 >= myH - 2)
                return false;
        return true;
    }
    bool waitTiles(size_t count, double seconds)
    {
        std::vector<Box> boxes;
        const bool ok = waitFor(seconds, [&] {
            boxes = tiles();
            return boxes.size() == count && allInside(boxes);
        });
        mySeen = boxes.size();
        return ok;
    }
    void pan(int dx, int dy)
    {
        myX.movePointer(myCanvas, myW / 2, myH / 2);
        myX.pressButton(2);
        for (int i = 1; i <= 10; ++i)
        {
            myX.movePointer(myCanvas, myW / 2 + dx * i / 10, myH / 2 + dy * i / 10);
            pause(30);
        }
        myX.releaseButton(2);
        pause(300);
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    E2E_Child myGui;
    Window myMain = 0, myCanvas = 0;
    int myW = 0, myH = 0;
    size_t mySeen = 0;
};

bool
Worksheet::findCanvas()
{
    myCanvas = E2E_Tiles::findCanvas(myX, myMain, myW, myH);
    return myCanvas != 0;
}

int
Worksheet::makeNodes()
{
    myMain = myScene.startGui(myGui, {"ws_empty.vonk"});
    if (!myMain)
        return myScene.fail("no main window within 60 s");
    if (!waitFor(20, [&] { return findCanvas(); }))
        return myScene.fail("no worksheet canvas found in the default layout");
    myScene.say("canvas of " + std::to_string(myW) + " x " + std::to_string(myH));
    if (!tiles().empty())
        return myScene.fail("an empty project shows tiles");

    // The node-menu strip lies above the canvas: "Sources" is its second
    // button; its menu opens below it with the first node type leftmost.
    // Menus open while the button is held: press, move onto the item,
    // release there.
    myX.movePointer(myCanvas, 185, -48);
    myX.pressButton(1);
    pause(400);
    myX.movePointer(myCanvas, 160, -20);
    pause(100);
    myX.movePointer(myCanvas, 137, -4);
    pause(400);
    myX.releaseButton(1);
    if (!waitTiles(1, 15))
        return myScene.fail("a node made from the strip's Sources menu shows " +
                            std::to_string(mySeen) + " tiles whole in the canvas (want 1)");

    // The Space menu over the canvas, while Space is held: "Color" in its
    // first column of node types.
    const int px = myW * 3 / 5, py = myH / 3;
    myX.movePointer(myCanvas, px - 5, py - 5);
    pause(100);
    myX.movePointer(myCanvas, px, py);
    pause(200);
    Display *d = myX.display();
    key(d, XK_space, true);
    Window menu = 0;
    waitFor(5, [&] {
        const std::vector<Window> others = otherTopLevels(myX, myMain);
        for (Window w : others)
        {
            int mw = 0, mh = 0;
            if (myX.getSize(w, mw, mh) && mw > 300 && mh > 150)
                menu = w;
        }
        return menu != 0;
    });
    if (!menu)
    {
        key(d, XK_space, false);
        return myScene.fail("holding Space over the canvas showed no node menu");
    }
    pause(300);
    myX.click(menu, 70, 204);
    pause(200);
    key(d, XK_space, false);
    if (!waitTiles(2, 15))
        return myScene.fail("a node made from the Space menu leaves " + std::to_string(mySeen) +
                            " tiles whole in the canvas (want 2)");

    // Saved positions are inside the view (home: offset 0, zoom 1).
    const std::string path = myScene.dir() + "/ws_empty.vonk";
    const std::string before = readFile(path);
    myX.focus(myMain);
    myX.movePointer(myCanvas, 10, 10);
    myX.pressKeyWith(XK_Control_L, XK_s);
    std::string saved;
    if (!waitFor(20, [&] {
            saved = readFile(path);
            return saved != before && saved.find("%% Node GUI") != std::string::npos;
        }))
        return myScene.fail("Ctrl+S did not save " + path);
    int checked = 0;
    for (const char *name : {"color1", "color2", "colorbars1", "checker1", "gradient1"})
    {
        float x = 0, y = 0;
        if (!positionOf(saved, name, x, y))
            continue;
        ++checked;
        const float maxX = float(myW - theNodeW) / theNodeW, maxY = float(myH - theNodeH) / theNodeH;
        if (x < 0 || y < 0 || x > maxX || y > maxY)
        {
            std::ostringstream why;
            why << name << " was saved at (" << x << ", " << y << "), outside the view's 0 .. "
                << maxX << " x 0 .. " << maxY << " node units";
            return myScene.fail(why.str());
        }
    }
    if (checked != 2)
        return myScene.fail("the saved project holds " + std::to_string(checked) +
                            " known node positions (want 2):\n" + saved);
    myScene.say("two nodes made in view and saved inside it");
    return 0;
}

int
Worksheet::moveUndo()
{
    std::vector<Box> before = tiles();
    if (before.empty())
        return myScene.fail("no tile to move");
    const Box first = before.front();
    myX.drag(myCanvas, first.x0 + 8, first.y0 + 4, first.x0 + 128, first.y0 + 4, 1, 12);
    auto has = [&](const std::vector<Box> &boxes, int x0, int y0) {
        for (const Box &b : boxes)
            if (std::abs(b.x0 - x0) <= 2 && std::abs(b.y0 - y0) <= 2)
                return true;
        return false;
    };
    if (!waitFor(10, [&] { return !has(tiles(), first.x0, first.y0); }))
        return myScene.fail("dragging a tile by 120 pixels left it where it was");
    myX.focus(myMain);
    myX.movePointer(myCanvas, myW - 60, 10);
    myX.pressKeyWith(XK_Control_L, XK_z);
    if (!waitFor(10, [&] { return has(tiles(), first.x0, first.y0); }))
        return myScene.fail("Ctrl+Z after dragging a tile did not put it back");
    myScene.say("a dragged tile comes back with one undo");
    return 0;
}

int
Worksheet::openAfterPan()
{
    pan(-250, -200);
    myX.focus(myMain);
    myX.movePointer(myCanvas, 10, 10);
    myX.pressKeyWith(XK_Control_L, XK_o);
    Window dialog = 0;
    waitFor(10, [&] {
        for (Window w : otherTopLevels(myX, myMain))
        {
            int dw = 0, dh = 0;
            if (myX.getSize(w, dw, dh) && dw > 400 && dh > 300)
                dialog = w;
        }
        return dialog != 0;
    });
    if (!dialog)
        return myScene.fail("Ctrl+O opened no file browser");
    pause(500);
    // The file list (sorted) starts with ws_chain.vonk; then OK.
    myX.click(dialog, 244, 54);
    pause(300);
    myX.click(dialog, 481, 457);
    const std::string title = "VONK : " + myScene.dir() + "/ws_chain.vonk";
    if (!waitFor(20, [&] { return myX.findWindow(title) != 0; }))
        return myScene.fail("the main window's title did not become \"" + title + "\"");
    if (!waitTiles(5, 15))
        return myScene.fail("after panning and opening a five-node chain without positions " +
                            std::to_string(mySeen) + " tiles are whole in the canvas (want 5)");
    myScene.say("the opened chain shows five tiles");
    return 0;
}

int
Worksheet::navigator()
{
    // The navigator sits in the canvas's lower right corner.
    int cx = 0, cy = 0, mx = 0, my = 0;
    rootOrigin(myX.display(), myCanvas, cx, cy);
    rootOrigin(myX.display(), myMain, mx, my);
    Window nav = windowAt(myX.display(), myMain, cx - mx + myW - 30, cy - my + myH - 30);
    int nw = 0, nh = 0;
    if (!nav || nav == myCanvas || !myX.getSize(nav, nw, nh) || nw > 200 || nh > 200)
        return myScene.fail("no navigator in the worksheet's corner");
    pan(120, 60);
    // Select the rightmost tile and delete it.
    std::vector<Box> boxes = tiles();
    if (boxes.empty())
        return myScene.fail("no tile to delete after the pan");
    const Box right = *std::max_element(boxes.begin(), boxes.end(),
                                        [](const Box &a, const Box &b) { return a.x0 < b.x0; });
    myX.click(myCanvas, (right.x0 + right.x1) / 2, (right.y0 + right.y1) / 2);
    pause(300);
    myX.movePointer(myCanvas, 10, 10);
    myX.pressKey(XK_Delete);
    if (!waitFor(10, [&] { return tiles().size() == boxes.size() - 1; }))
        return myScene.fail("Delete did not remove the selected tile");
    pause(800);
    int w = 0, h = 0;
    const std::vector<unsigned long> shown = myX.readPixels(nav, w, h);
    // A fresh navigator: the toolbar's navigator button (second in the
    // column left of the canvas) closes it and opens it again.
    for (int i = 0; i < 2; ++i)
    {
        myX.click(myCanvas, -16, 51);
        pause(800);
    }
    nav = windowAt(myX.display(), myMain, cx - mx + myW - 30, cy - my + myH - 30);
    int fw = 0, fh = 0;
    std::vector<unsigned long> fresh;
    waitFor(5, [&] {
        fresh = myX.readPixels(nav, fw, fh);
        return !fresh.empty() && fresh == shown;
    });
    if (fw != w || fh != h)
        return myScene.fail("the navigator came back at another size");
    size_t differ = 0;
    for (size_t i = 0; i < fresh.size() && i < shown.size(); ++i)
        differ += fresh[i] != shown[i];
    if (differ)
        return myScene.fail("after a pan and a delete the navigator differs from a fresh one in " +
                            std::to_string(differ) + " of " + std::to_string(fresh.size()) +
                            " pixels");
    myScene.say("the navigator equals a fresh one after a pan and a delete");
    return 0;
}

int
Worksheet::unconnected()
{
    E2E_Child gui;
    const Window main = myScene.startGui(gui, {"ws_unconnected.vonk", "ws_group.vonk"});
    if (!main)
        return myScene.fail("no main window for ws_unconnected.vonk within 60 s");
    Window dialog = 0;
    waitFor(5, [&] {
        for (Window w : otherTopLevels(myX, main))
        {
            int dw = 0, dh = 0;
            if (myX.getSize(w, dw, dh) && dw > 200 && dh > 100)
                dialog = w;
        }
        return dialog != 0;
    });
    if (dialog)
        return myScene.fail("opening a project with an unconnected node in the viewer shows a "
                            "dialog (a load error?)");
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return myScene.fail("after SIGHUP vonk_gui " + endOf(status));
    myScene.say("a project with an unconnected node opens without a load error");
    return 0;
}

int
Worksheet::groups()
{
    E2E_Child gui;
    myMain = myScene.startGui(gui, {"ws_group.vonk"});
    if (!myMain)
        return myScene.fail("no main window for ws_group.vonk within 60 s");
    if (!waitFor(20, [&] { return findCanvas(); }))
        return myScene.fail("no worksheet canvas for ws_group.vonk");
    if (!waitTiles(2, 15))
        return myScene.fail("ws_group.vonk shows " + std::to_string(mySeen) + " tiles (want 2)");
    std::vector<Box> boxes = tiles();
    const Box group = *std::max_element(boxes.begin(), boxes.end(),
                                        [](const Box &a, const Box &b) { return a.x0 < b.x0; });
    // "Push In" is the tile menu's eighth row; "Pull Out" the canvas menu's
    // ninth, each 16 pixels high.
    if (!chooseFromMenu(myMain, (group.x0 + group.x1) / 2 - 10, (group.y0 + group.y1) / 2, 25,
                        123))
        return myScene.fail("a right press on the group tile showed no menu");
    if (!waitTiles(3, 15))
        return myScene.fail("after Push In the worksheet shows " + std::to_string(mySeen) +
                            " tiles whole (want the group's 3)");
    if (!chooseFromMenu(myMain, myW / 2, myH - 20, 22, 136))
        return myScene.fail("a right press on the canvas showed no menu");
    if (!waitTiles(2, 15))
        return myScene.fail("after Pull Out the worksheet shows " + std::to_string(mySeen) +
                            " tiles whole (want the top level's 2)");
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return myScene.fail("after SIGHUP vonk_gui " + endOf(status));
    myScene.say("Push In shows the group's nodes, Pull Out the top level again");
    return 0;
}

int
Worksheet::commandLine()
{
    // A project without positions given on the command line: its first
    // tile is placed left of the home view, and the view frames them all.
    E2E_Child gui;
    myMain = myScene.startGui(gui, {"ws_chain.vonk"});
    if (!myMain)
        return myScene.fail("no main window for ws_chain.vonk within 60 s");
    if (!waitFor(20, [&] { return findCanvas(); }))
        return myScene.fail("no worksheet canvas for ws_chain.vonk");
    if (!waitTiles(5, 15))
        return myScene.fail("ws_chain.vonk given on the command line shows " +
                            std::to_string(mySeen) + " tiles whole (want 5)");
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return myScene.fail("after SIGHUP vonk_gui " + endOf(status));
    myScene.say("a project given on the command line shows its five tiles");
    return 0;
}

int
Worksheet::run()
{
    if (int status = makeNodes())
        return status;
    if (int status = moveUndo())
        return status;
    if (int status = openAfterPan())
        return status;
    if (int status = navigator())
        return status;
    myGui.signal(SIGHUP);
    const int status = myGui.wait(60);
    if (status != 0)
        return myScene.fail("after SIGHUP vonk_gui " + endOf(status));
    if (int failed = unconnected())
        return failed;
    if (int failed = groups())
        return failed;
    if (int failed = commandLine())
        return failed;
    return myScene.pass();
}
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_worksheet", argc, argv);
    if (int status = scene.setUp({"ws_empty.vonk", "ws_chain.vonk", "ws_unconnected.vonk", "ws_group.vonk"}))
        return status;
    Worksheet test(scene);
    return test.run();
}
