// The main window of vonk_gui made small and large again, on the project
// of tests/e2e/data/e2e.vonk on a 1280 x 1024 screen with no window
// manager (the size hints are only advice there, so the program has to
// cope with any size it is given):
//   - the window tells the window manager a smallest size that is not
//     above the size it starts at;
//   - at 800 x 600 the worksheet's canvas keeps its smallest height (120
//     pixels) under the node-menu buttons: the buttons give way, not the
//     canvas; and the toolbar left of the canvas, shorter than its seven
//     buttons, puts them in further columns: every icon is still drawn;
//   - made 640 x 480 and large again, the worksheet's navigator comes
//     back at the size it had at the start.
// Sizes are read from the window tree: the navigator is the worksheet's
// 100 by 100 corner window, the canvas the largest other window beside it
// in the worksheet's dock. Every wait is bounded; a failed run keeps a
// screenshot and the program's output.

#include "E2E_Child.h"
#include "E2E_MainWindow.h"
#include "E2E_Scene.h"
#include "E2E_Tree.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace E2E_Util;

// The worksheet's smallest canvas.
constexpr int theMinimumCanvas = 120;

using Box = E2E_Tree::Box;

class SmallWindow
{
public:
    SmallWindow(E2E_Scene &scene, Window main)
        : myScene(scene), myX(scene.x()), myWindow(scene, main), myTree(myWindow.tree())
    {
    }

    int start();
    int hints();
    int small();
    int backWhole();

private:
    // The worksheet's toolbar: the strip left of the canvas, level with it.
    bool toolbar(Box &out)
    {
        Box c;
        out = Box();
        if (!myWindow.canvas(c))
            return false;
        for (const Box &b : myTree.children(myWindow.dock()))
            if (b.id != c.id && b.x + b.width <= c.x && b.y == c.y)
                out = b;
        return out.id != 0;
    }
    // The pixels of the toolbar's icons: those of neither of the two
    // colours most of the strip has (its ground and the buttons' face).
    int iconPixels()
    {
        Box t;
        if (!toolbar(t))
            return -1;
        int w = 0, h = 0;
        const std::vector<unsigned long> px = myX.readPixels(t.id, w, h);
        std::map<unsigned long, int> counts;
        for (unsigned long p : px)
            ++counts[p & 0xffffff];
        std::vector<std::pair<int, unsigned long>> byCount;
        for (const auto &c : counts)
            byCount.emplace_back(c.second, c.first);
        std::sort(byCount.rbegin(), byCount.rend());
        int n = 0;
        for (size_t i = 2; i < byCount.size(); ++i)
            n += byCount[i].first;
        return n;
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    E2E_MainWindow myWindow;
    const E2E_Tree &myTree;
    Box myStartNavigator;
    int myStartIcons = 0;
};

int
SmallWindow::start()
{
    myScene.say("the worksheet's navigator");
    // The navigator is made at its size before its dock is laid out: the
    // start is over once the canvas beside it has its full size.
    Box c;
    const bool shown = waitFor(30, [&] {
        return myWindow.findWorksheet() && myWindow.canvas(c) && c.width > 600 &&
               c.height > 200;
    });
    if (!shown)
        return myScene.fail("no 100 x 100 navigator beside a worksheet canvas at the start");
    myTree.geometry(myWindow.navigator(), myStartNavigator);
    // The toolbar's icons as drawn whole, once they have been drawn.
    std::vector<unsigned long> unused;
    waitSteady(30, 0.5, [&] { return std::vector<unsigned long>{(unsigned long)iconPixels()}; },
               unused);
    myStartIcons = iconPixels();
    if (myStartIcons <= 0)
        return myScene.fail("no worksheet toolbar with icons left of the canvas at the start");
    return 0;
}

int
SmallWindow::hints()
{
    myScene.say("size hints");
    Box main;
    myTree.geometry(myWindow.id(), main);
    XSizeHints size{};
    long supplied = 0;
    bool set = false;
    waitFor(10, [&] {
        set = XGetWMNormalHints(myX.display(), myWindow.id(), &size, &supplied) &&
              (size.flags & PMinSize) && size.min_width > 0 && size.min_height > 0;
        return set;
    });
    if (!set)
        return myScene.fail("the main window tells the window manager no smallest size");
    if (size.min_width > main.width || size.min_height > main.height)
        return myScene.fail("the smallest size told, " + std::to_string(size.min_width) + "x" +
                            std::to_string(size.min_height) + ", is above the start size " +
                            E2E_Tree::sizeOf(main));
    return 0;
}

int
SmallWindow::small()
{
    myScene.say("800 x 600");
    Box c;
    // The layout has followed once the canvas is no longer as wide as at
    // the start.
    const bool settled = myWindow.resize(800, 600) && waitFor(30, [&] {
        return myWindow.canvas(c) && c.width < 600 && c.height >= theMinimumCanvas;
    });
    if (!settled)
    {
        myWindow.canvas(c);
        return myScene.fail("at 800 x 600 the worksheet's canvas is " + E2E_Tree::sizeOf(c) +
                            ": below its smallest height of " +
                            std::to_string(theMinimumCanvas) + " under the node-menu buttons");
    }
    // Every toolbar button is still there to press: a strip shorter than
    // its buttons puts them in further columns rather than cutting them off.
    int icons = 0;
    if (!waitFor(30, [&] { return (icons = iconPixels()) * 20 >= myStartIcons * 19; }))
    {
        Box t;
        toolbar(t);
        return myScene.fail("at 800 x 600 the worksheet's toolbar (" + E2E_Tree::sizeOf(t) +
                            ") shows " + std::to_string(icons) + " pixels of its icons, of " +
                            std::to_string(myStartIcons) + " at the start: buttons are cut off");
    }
    myScene.say("at 800 x 600 every toolbar button shows (" + std::to_string(icons) + " of " +
                std::to_string(myStartIcons) + " icon pixels)");
    return 0;
}

int
SmallWindow::backWhole()
{
    myScene.say("640 x 480, then large");
    Box c;
    if (!myWindow.resize(640, 480) ||
        !waitFor(30, [&] { return myWindow.canvas(c) && c.width < 450; }))
        return myScene.fail("at 640 x 480 the worksheet's canvas is still " +
                            E2E_Tree::sizeOf(c));
    Box nav;
    const bool whole = myWindow.resize(1280, 1000) && waitFor(30, [&] {
        return myTree.geometry(myWindow.navigator(), nav) &&
               nav.width == myStartNavigator.width && nav.height == myStartNavigator.height;
    });
    if (!whole)
        return myScene.fail("made large again, the navigator is " + E2E_Tree::sizeOf(nav) +
                            "; it was " + E2E_Tree::sizeOf(myStartNavigator) + " at the start");
    return 0;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_small_window", argc, argv);
    E2E_Child gui;
    Window main = 0;
    if (int status = E2E_MainWindow::start(scene, gui, "e2e.vonk", main))
        return status;
    SmallWindow run(scene, main);
    if (int status = run.start())
        return status;
    if (int status = run.hints())
        return status;
    if (int status = run.small())
        return status;
    if (int status = run.backWhole())
        return status;
    return scene.pass();
}
