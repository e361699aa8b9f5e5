// The node panel of a small main window, through the real vonk_gui on the
// project of tests/e2e/data/e2e.vonk (a viewer over a node panel and a
// worksheet) on a 1280 x 1024 screen with no window manager: color1's
// tile is clicked, which shows its rows (a colour editor wider than the
// panel's pane at 800 x 600) in the node panel, and the window is made
// 800 x 600. The panel's rows scroll inside its pane: the pane ends where
// the worksheet beside it begins, and its title bar keeps its close button
// drawn at its right end as it is without a node (the same pixels), where
// rows wider than the pane would push it under the worksheet.
// Every wait is bounded; a failed run keeps a screenshot and the program's
// output.

#include "E2E_Child.h"
#include "E2E_MainWindow.h"
#include "E2E_Scene.h"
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

class SmallPanel
{
public:
    SmallPanel(E2E_Scene &scene, Window main)
        : myScene(scene), myX(scene.x()), myWindow(scene, main),
          myRoot(DefaultRootWindow(myX.display()))
    {
    }
    int run();

private:
    // The node panel's pane (the outermost window of the lower left, below
    // the viewer) and the worksheet's (the outermost window right of it
    // at its height, more than 300 wide).
    bool panes(Box &panel, Box &sheet)
    {
        const std::vector<Box> boxes = myWindow.tree().below(myWindow.id());
        panel = sheet = Box();
        for (const Box &b : boxes)
            if (b.x < 20 && b.y > 300 && b.width < 500 && b.height > 150 &&
                (panel.width == 0 || b.y < panel.y || (b.y == panel.y && b.width > panel.width)))
                panel = b;
        for (const Box &b : boxes)
            if (panel.width > 0 && b.y == panel.y && b.x > panel.x && b.width > 300 &&
                (sheet.width == 0 || b.x < sheet.x))
                sheet = b;
        return panel.width > 0 && sheet.width > 0;
    }
    // The right end of the panel's title bar, drawn just above its window.
    std::vector<unsigned long> closeButton(const Box &panel)
    {
        return myX.readArea(myWindow.id(), panel.x + panel.width - 16, panel.y - 16, 16, 14);
    }
    bool resize(int width, int height, Box &panel, Box &sheet)
    {
        std::vector<unsigned long> last;
        return myWindow.resize(width, height) && waitFor(30, [&] { return panes(panel, sheet); }) &&
               waitSteady(30, 1.0,
                          [&] {
                              panes(panel, sheet);
                              std::vector<unsigned long> v = closeButton(panel);
                              v.push_back((unsigned long)panel.width);
                              return v;
                          },
                          last);
    }
    static std::string where(const Box &b)
    {
        return std::to_string(b.width) + " wide at x " + std::to_string(b.x);
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    E2E_MainWindow myWindow;
    Window myRoot;
};

int
SmallPanel::run()
{
    Box panel, sheet;
    std::vector<E2E_Tiles::Box> tiles;
    // The pointer away from the canvas, where a tip would cover the tiles.
    myX.movePointer(myRoot, 1000, 1010);
    if (!waitFor(30, [&] {
            return (tiles = E2E_Tiles::tilesOnScreen(myX, myWindow.id())).size() == 2;
        }))
        return myScene.fail("no two tiles (imageout1, color1) on the worksheet's canvas");
    if (!resize(800, 600, panel, sheet))
        return myScene.fail("at 800 x 600 no node panel beside the worksheet");
    const std::vector<unsigned long> empty = closeButton(panel);
    myScene.say("without a node the panel is " + where(panel) + ", the worksheet " + where(sheet));
    if (!resize(1280, 1000, panel, sheet))
        return myScene.fail("at 1280 x 1000 no node panel beside the worksheet");

    // color1 is the right-hand tile.
    const E2E_Tiles::Box &color = tiles[1].x0 > tiles[0].x0 ? tiles[1] : tiles[0];
    myWindow.click(color.midX(), color.midY());
    if (!waitFor(30, [&] {
            std::vector<E2E_Tiles::Box> now = E2E_Tiles::tilesOnScreen(myX, myWindow.id());
            return now.size() < 2;
        }))
        return myScene.fail("a click on color1's tile did not select it");
    myScene.say("color1 selected");

    if (!resize(800, 600, panel, sheet))
        return myScene.fail("at 800 x 600 with color1 no node panel beside the worksheet");
    myScene.say("with color1 the panel is " + where(panel) + ", the worksheet " + where(sheet));
    if (panel.x + panel.width > sheet.x)
        return myScene.fail("at 800 x 600 color1's rows push the node panel (" + where(panel) +
                            ") under the worksheet (" + where(sheet) + ")");
    if (closeButton(panel) != empty)
        return myScene.fail("at 800 x 600 with color1 the node panel's title bar shows no close "
                            "button at its right end as it does without a node");
    return 0;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_small_panel", argc, argv);
    E2E_Child gui;
    Window main = 0;
    if (int status = E2E_MainWindow::start(scene, gui, "e2e.vonk", main))
        return status;
    SmallPanel panel(scene, main);
    if (int status = panel.run())
        return status;
    return scene.pass();
}
