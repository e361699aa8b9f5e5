// The editors and menus with the mouse, as a user works them in vonk_gui on
// a project of one red colour source feeding an image output (the layout
// of tests/e2e/data/editors.vonk, on a 1280 x 1024 screen):
//   - a click opens a menu and leaves it up; the worksheet's view menu
//     cascades "All Node Display" beside itself, and a click on its "Node
//     Only" takes the thumbnail off the node; a click away closes the main
//     bar's "Views" menu.
// Positions are screen positions of that layout. Every wait is bounded; a
// failed run keeps a screenshot and the program's output.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

struct Rect
{
    int x = 0, y = 0, width = 0, height = 0;
};

// The open menu strips: the mapped override-redirect windows that save
// what they cover, in stacking order.
std::vector<Rect>
openMenus(Display *d)
{
    std::vector<Rect> menus;
    Window root = RootWindow(d, 0), parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &n))
        return menus;
    for (unsigned i = 0; i < n; ++i)
    {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.override_redirect &&
            a.map_state == IsViewable && a.save_under)
            menus.push_back({a.x, a.y, a.width, a.height});
    }
    if (children)
        XFree(children);
    return menus;
}

class Editors
{
public:
    Editors(E2E_Scene &scene) : myScene(scene), myX(scene.x()), myRoot(DefaultRootWindow(myX.display())) {}

    int menus();

private:
    size_t menuCount() { return openMenus(myX.display()).size(); }
    bool waitMenus(size_t count, double seconds = 5)
    {
        return waitFor(seconds, [&] { return menuCount() == count; });
    }
    // The pixel at the screen position.
    unsigned long pixel(int x, int y)
    {
        std::vector<unsigned long> p = myX.readArea(myRoot, x, y, 1, 1);
        return p.empty() ? 0xffffffffUL : p[0];
    }
    void click(int x, int y)
    {
        myX.click(myRoot, x, y);
        XSync(myX.display(), False);
    }
    void moveTo(int x, int y) { myX.movePointer(myRoot, x, y); }
    void pause(double seconds)
    {
        waitFor(seconds, [] { return false; });
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    Window myRoot;
};

// The worksheet's view menu is the first button of its tool bar; the node
// "imageout1" shows its red thumbnail below the menu bar of the worksheet.
constexpr int theViewButtonX = 401, theViewButtonY = 700;
constexpr int theThumbX = 440, theThumbY = 715;

int
Editors::menus()
{
    myScene.say("menus");
    if (!waitFor(10, [&] { return pixel(theThumbX, theThumbY) == 0xff0000; }))
        return myScene.fail("the node imageout1 shows no red thumbnail at (440, 715)");

    // A click on the main bar's "Views" leaves its menu up; a click away
    // closes it.
    click(89, 16);
    if (!waitMenus(1))
        return myScene.fail("a click on \"Views\" left no menu up");
    pause(0.5);
    if (menuCount() != 1)
        return myScene.fail("the \"Views\" menu closed by itself after the click");
    click(600, 300);
    if (!waitMenus(0))
        return myScene.fail("a click away did not close the \"Views\" menu");

    // The worksheet's view menu: clicked open, its sub-menu beside its
    // item, the item chosen with a click.
    click(theViewButtonX, theViewButtonY);
    if (!waitMenus(1))
        return myScene.fail("a click on the worksheet's view button left no menu up");
    pause(0.5);
    if (menuCount() != 1)
        return myScene.fail("the worksheet's view menu closed by itself after the click");
    const Rect menu = openMenus(myX.display())[0];
    // "All Node Display" is the fourth item.
    moveTo(menu.x + 30, menu.y + 20);
    moveTo(menu.x + 30, menu.y + 55);
    moveTo(menu.x + 30, menu.y + 58);
    if (!waitMenus(2))
        return myScene.fail("moving onto \"All Node Display\" opened no sub-menu");
    std::vector<Rect> both = openMenus(myX.display());
    const Rect sub = both[0].x == menu.x && both[0].y == menu.y ? both[1] : both[0];
    if (sub.x < menu.x + menu.width - 8 || sub.x > menu.x + menu.width + 8 || sub.y < menu.y ||
        sub.y > menu.y + menu.height)
        return myScene.fail("the sub-menu of \"All Node Display\" opened at (" +
                            std::to_string(sub.x) + ", " + std::to_string(sub.y) +
                            "), not beside its item (menu at " + std::to_string(menu.x) + ", " +
                            std::to_string(menu.y) + ", " + std::to_string(menu.width) + " wide)");
    // Straight across into the sub-menu, down onto its third item, "Node
    // Only".
    moveTo(sub.x + 20, sub.y + 8);
    moveTo(sub.x + 30, sub.y + sub.height - 8);
    pause(0.3);
    if (menuCount() != 2)
        return myScene.fail("crossing into the sub-menu changed the open menus");
    click(sub.x + 30, sub.y + sub.height - 8);
    if (!waitMenus(0))
        return myScene.fail("a click on \"Node Only\" left menus up");
    if (!waitFor(5, [&] { return pixel(theThumbX, theThumbY) != 0xff0000; }))
        return myScene.fail("\"Node Only\" did not take the thumbnail off imageout1");
    return 0;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_editors", argc, argv);
    if (int status = scene.setUp({"editors.vonk"}))
        return status;
    E2E_Child gui;
    if (!scene.startGui(gui, {"editors.vonk"}))
        return scene.fail("vonk_gui showed no main window");
    Editors run(scene);
    if (int status = run.menus())
        return status;
    return scene.pass();
}
