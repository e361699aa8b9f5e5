// The worksheet tile's actions menu, through the real vonk_gui on the
// project of tests/e2e/data/e2e.vonk (a red colour source "color1" shown
// with its thumbnail in the worksheet, on a 1280 x 1024 screen with no
// window manager). The menu pops up on the right button, and its two
// cascades open their sub-menus as the worksheet's view menu does:
//   - a right click on color1 leaves the menu up; moving onto "Create New
//     Window" opens its sub-menu beside the item, and a click on "Create
//     Image Viewer Window" opens a new top-level window that shows
//     color1's red;
//   - "Node Display" opens the same way, and a click on "Node Only" takes
//     the thumbnail off the tile;
//   - from the keyboard, with the main window given the keys: Down moves
//     through the items and opens the sub-menu of "Node Display" on
//     reaching it, Right goes into it and Return chooses "Show Thumbnail",
//     which brings the thumbnail back.
// The menus are the mapped override-redirect windows read from the X
// server; every wait is bounded, and a failed run keeps a screenshot and
// the program's output.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

using Rect = E2E_X11::Area;

// A pixel of color1's thumbnail, and one of its name line, which stays
// where it is without the thumbnail.
constexpr int theThumbX = 570, theThumbY = 716;
constexpr int theNameX = 560, theNameY = 690;
const unsigned long theRed = 0xff0000;
// The menus' items are 16 pixels apart below a border of 3; "Create New
// Window" is the tile menu's third item and "Node Display" its sixth (two
// "Pin to" items come first).
constexpr int theRow = 16, theBorder = 3;
constexpr int theNewWindowRow = 2, theDisplayRow = 5;

class TileMenu
{
public:
    TileMenu(E2E_Scene &scene, Window main)
        : myScene(scene), myX(scene.x()), myRoot(DefaultRootWindow(myX.display())), myMain(main)
    {
    }

    int newViewerWindow();
    int nodeOnly();
    int keyboard();

private:
    unsigned long pixel(int x, int y)
    {
        std::vector<unsigned long> p = myX.readArea(myRoot, x, y, 1, 1);
        return p.empty() ? 0xffffffffUL : p[0];
    }
    bool thumbnailShown() { return pixel(theThumbX, theThumbY) == theRed; }
    // A right click on the tile at the point: the menu stays up after it.
    bool openMenu(int x, int y, Rect &menu)
    {
        myX.movePointer(myRoot, x, y);
        myX.pressButton(3);
        myX.releaseButton(3);
        XSync(myX.display(), False);
        if (!myScene.waitMenus(1))
            return false;
        // Nothing to wait for: the menu must stay up.
        pause(0.5);
        std::vector<Rect> open = myX.openMenus();
        if (open.size() != 1)
            return false;
        menu = open[0];
        return true;
    }
    // The centre of the item of the row of an open strip.
    static int rowY(const Rect &strip, int row)
    {
        return strip.y + theBorder + theRow * row + theRow / 2;
    }
    // Moves onto the cascade item of the row; its sub-menu, which must open
    // beside the item; false (after the report) when it does not.
    bool openCascade(const Rect &menu, int row, const std::string &label, Rect &sub)
    {
        myX.movePointer(myRoot, menu.x + 30, rowY(menu, row) - 3);
        myX.movePointer(myRoot, menu.x + 30, rowY(menu, row));
        if (!myScene.waitMenus(2))
        {
            myScene.fail("moving onto \"" + label + "\" opened no sub-menu");
            return false;
        }
        std::vector<Rect> both = myX.openMenus();
        sub = both[0].x == menu.x && both[0].y == menu.y ? both[1] : both[0];
        if (sub.x < menu.x + menu.width - 8 || sub.x > menu.x + menu.width + 8 ||
            sub.y > rowY(menu, row) || sub.y + sub.height < rowY(menu, row))
        {
            myScene.fail("the sub-menu of \"" + label + "\" opened at (" + std::to_string(sub.x) +
                         ", " + std::to_string(sub.y) + "), not beside its item (menu at " +
                         std::to_string(menu.x) + ", " + std::to_string(menu.y) + ", " +
                         std::to_string(menu.width) + " wide)");
            return false;
        }
        return true;
    }
    // Straight across into the open sub-menu, onto the item of the row,
    // and a click there; false (after the report) when menus stay up.
    bool clickInSub(const Rect &sub, int row, const std::string &label)
    {
        const int y = rowY(sub, row);
        myX.movePointer(myRoot, sub.x + 10, sub.y + theRow / 2);
        myX.movePointer(myRoot, sub.x + 30, y);
        myX.click(myRoot, sub.x + 30, y);
        XSync(myX.display(), False);
        if (myScene.waitMenus(0))
            return true;
        myScene.fail("a click on \"" + label + "\" left menus up");
        return false;
    }
    // The mapped top-level windows of the program's title besides the main
    // one.
    std::vector<Window> otherMainWindows()
    {
        std::vector<Window> found;
        for (Window w : E2E_Tiles::otherTopLevels(myX, myMain))
        {
            char *title = nullptr;
            if (XFetchName(myX.display(), w, &title) && title)
            {
                if (std::string(title).rfind("VONK : ", 0) == 0)
                    found.push_back(w);
                XFree(title);
            }
        }
        return found;
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    Window myRoot, myMain;
};

int
TileMenu::newViewerWindow()
{
    myScene.say("Create New Window > Create Image Viewer Window");
    if (!waitFor(WAIT_SECONDS, [&] { return thumbnailShown(); }))
        return myScene.fail("color1 shows no red thumbnail at (570, 716)");
    Rect menu, sub;
    if (!openMenu(theThumbX, theThumbY, menu))
        return myScene.fail("a right click on color1 left no menu up");
    if (!openCascade(menu, theNewWindowRow, "Create New Window", sub))
        return 1;
    if (!clickInSub(sub, 0, "Create Image Viewer Window"))
        return 1;
    Window viewer = 0;
    if (!waitFor(WAIT_SECONDS, [&] {
            std::vector<Window> others = otherMainWindows();
            viewer = others.empty() ? 0 : others[0];
            return viewer != 0;
        }))
        return myScene.fail("\"Create Image Viewer Window\" opened no window");
    int w = 0, h = 0;
    if (!waitFor(WAIT_SECONDS, [&] { return showsColour(myX.readPixels(viewer, w, h), theRed); }))
        return myScene.fail("the new viewer window (" + std::to_string(w) + "x" +
                            std::to_string(h) + ") does not show color1's red");
    // The new window goes, so that it covers nothing of the worksheet.
    myX.sendDelete(viewer);
    if (!waitFor(WAIT_SECONDS, [&] { return !myX.isMapped(viewer); }))
        return myScene.fail("the new viewer window did not close when asked to");
    myX.focus(myMain);
    return 0;
}

int
TileMenu::nodeOnly()
{
    myScene.say("Node Display > Node Only");
    Rect menu, sub;
    if (!openMenu(theThumbX, theThumbY, menu))
        return myScene.fail("a right click on color1 left no menu up");
    if (!openCascade(menu, theDisplayRow, "Node Display", sub))
        return 1;
    if (!clickInSub(sub, 2, "Node Only"))
        return 1;
    if (!waitFor(WAIT_SECONDS, [&] { return !thumbnailShown(); }))
        return myScene.fail("\"Node Only\" did not take the thumbnail off color1");
    return 0;
}

int
TileMenu::keyboard()
{
    myScene.say("the tile menu from the keyboard");
    Rect menu;
    if (!openMenu(theNameX, theNameY, menu))
        return myScene.fail("a right click on color1's name left no menu up");
    // Down steps over the disabled "Pass Thru": the fifth reaches "Node
    // Display", whose sub-menu opens as the pointer would open it.
    for (int i = 0; i < 5; ++i)
        myX.pressKey(XK_Down);
    if (!myScene.waitMenus(2))
        return myScene.fail("five presses of Down did not reach \"Node Display\" and open its "
                            "sub-menu");
    // Right goes into it, on "Show Thumbnail"; Return chooses that.
    myX.pressKey(XK_Right);
    myX.pressKey(XK_Return);
    if (!myScene.waitMenus(0))
        return myScene.fail("Right and Return in the sub-menu of \"Node Display\" left menus up");
    if (!waitFor(WAIT_SECONDS, [&] { return thumbnailShown(); }))
        return myScene.fail("\"Show Thumbnail\" chosen from the keyboard did not bring color1's "
                            "thumbnail back");
    return 0;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_tile_menu", argc, argv);
    if (int status = scene.setUp({"e2e.vonk"}))
        return status;
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"e2e.vonk"});
    if (!main)
        return scene.fail("vonk_gui showed no main window");
    TileMenu run(scene, main);
    if (int status = run.newViewerWindow())
        return status;
    if (int status = run.nodeOnly())
        return status;
    if (int status = run.keyboard())
        return status;
    return scene.pass();
}
