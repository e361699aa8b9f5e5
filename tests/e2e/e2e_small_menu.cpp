// The worksheet's node menu in a small main window, through the real
// vonk_gui on the project of tests/e2e/data/e2e.vonk on a 1280 x 1024
// screen with no window manager. At 800 x 600 the menu's group buttons
// take three rows, and the strip above the worksheet's canvas has room
// for two of them (the canvas keeps its smallest height):
//   - the strip shows whole rows only: its foot is drawn as at full size,
//     not across the tops of a row cut off there;
//   - the wheel over the strip scrolls its rows: the third row's "Plugins"
//     and "Custom" come into sight whole, and a click on each opens its
//     menu; the wheel back brings "Import" back.
// The group names are found on the screen by comparing with the names
// drawn alone by icongen. Every wait is bounded; a failed run keeps a
// screenshot and the program's output.

#include "E2E_Child.h"
#include "E2E_Labels.h"
#include "E2E_MainWindow.h"
#include "E2E_Scene.h"
#include "E2E_Tree.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;
using namespace E2E_Labels;

const Drawer theDrawer{ICONGEN_PATH, ICON_SYMBOL_FONT, ICON_TEXT_FONT};
// The size of a group button's icon, which carries the group's name.
constexpr int theIconWidth = 59, theIconHeight = 24;
// How many pixel lines at the strip's foot must look as at full size.
constexpr int theFootLines = 3;
// More wheel steps than the menu has rows.
constexpr int theMostSteps = 6;

using Box = E2E_Tree::Box;

class SmallMenu
{
public:
    SmallMenu(E2E_Scene &scene, Window main)
        : myScene(scene), myX(scene.x()), myWindow(scene, main)
    {
    }

    int start();
    int small();
    int scrollDown();
    int pressGroups();
    int scrollBack();

private:
    Display *display() { return myX.display(); }
    // The worksheet's canvas and its node-menu strip, the wide child of
    // the dock right above the canvas.
    bool canvasAndStrip(Box &canvas, Box &strip)
    {
        strip = Box();
        if (!myWindow.canvas(canvas))
            return false;
        for (const Box &b : myWindow.tree().children(myWindow.dock()))
            if (b.id != canvas.id && b.width > 300 && b.y + b.height <= canvas.y &&
                (strip.id == 0 || b.y > strip.y))
                strip = b;
        return strip.id != 0;
    }
    // The colours of the strip's lowest pixel lines.
    std::set<unsigned long> footColours(const Box &strip)
    {
        std::set<unsigned long> out;
        const int lines = std::min(theFootLines, strip.height);
        for (unsigned long p : myX.readArea(strip.id, 0, strip.height - lines, strip.width, lines))
            out.insert(p & 0xffffff);
        return out;
    }
    // Whether the main window shows the group's name whole; where.
    bool shows(const std::string &name, int &x, int &y)
    {
        Picture label, screen;
        if (!drawLabel(theDrawer, myScene.root(), name, theIconWidth, theIconHeight, label))
            return false;
        screen.rgb = myX.readPixels(myWindow.id(), screen.width, screen.height);
        return !screen.rgb.empty() && findLabel(screen, label, x, y);
    }
    bool shows(const std::string &name)
    {
        int x = 0, y = 0;
        return shows(name, x, y);
    }
    // The pointer at the strip's right end, past its buttons, where no
    // button's help shows over the others.
    void pointAtStrip()
    {
        Box canvas, strip;
        canvasAndStrip(canvas, strip);
        myX.movePointer(strip.id, strip.width - 4, strip.height / 2);
    }
    // One wheel step (4 up, 5 down) over the strip.
    void wheel(unsigned button)
    {
        pointAtStrip();
        myX.pressButton(button);
        myX.releaseButton(button);
        XSync(display(), False);
    }
    // The strip's foot is drawn as a foot: the strip's ground and the
    // lower edges of whole buttons, a handful of colours as at full size,
    // where a row cut off there shows its icons and names (over a hundred
    // colours): at most twice as many colours as at full size.
    int checkFoot(const std::string &when)
    {
        Box canvas, strip;
        size_t colours = 0;
        const bool whole = waitFor(10, [&] {
            if (!canvasAndStrip(canvas, strip))
                return false;
            colours = footColours(strip).size();
            return colours > 0 && colours <= 2 * myStartFoot;
        });
        if (whole)
            return 0;
        return myScene.fail(when + ", the node-menu strip (" + std::to_string(strip.width) + "x" +
                            std::to_string(strip.height) + ") shows " + std::to_string(colours) +
                            " colours along its foot, where it shows " +
                            std::to_string(myStartFoot) +
                            " at full size: a row of buttons is cut off there");
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    E2E_MainWindow myWindow;
    size_t myStartFoot = 0;
};

int
SmallMenu::start()
{
    myScene.say("the worksheet's node menu at full size");
    Box canvas, strip;
    const bool shown = waitFor(WAIT_SECONDS, [&] {
        return myWindow.findWorksheet() && canvasAndStrip(canvas, strip) && canvas.width > 600 &&
               shows("Custom");
    });
    if (!shown)
        return myScene.fail("no worksheet canvas under a node menu showing \"Custom\" at the "
                            "start");
    myStartFoot = footColours(strip).size();
    if (myStartFoot == 0)
        return myScene.fail("no pixels of the node-menu strip at the start");
    return 0;
}

int
SmallMenu::small()
{
    myScene.say("800 x 600");
    Box canvas, strip;
    if (!myWindow.resize(800, 600) || !waitFor(WAIT_SECONDS, [&] {
            return canvasAndStrip(canvas, strip) && canvas.width < 600 && shows("Import");
        }))
        return myScene.fail("at 800 x 600 the worksheet shows no node menu with \"Import\"");
    if (shows("Custom"))
        return myScene.fail("at 800 x 600 the node menu shows all of its rows: nothing to "
                            "scroll (the scenario needs a strip too low for its rows)");
    return checkFoot("at 800 x 600");
}

int
SmallMenu::scrollDown()
{
    myScene.say("the wheel over the strip scrolls its rows down");
    for (int step = 0; step < theMostSteps; ++step)
    {
        wheel(5);
        if (waitFor(5, [&] { return shows("Plugins") && shows("Custom"); }))
            return checkFoot("scrolled down");
    }
    return myScene.fail("at 800 x 600 the wheel over the node menu never brings its row with "
                        "\"Plugins\" and \"Custom\" into sight whole");
}

int
SmallMenu::pressGroups()
{
    for (const char *name : {"Plugins", "Custom"})
    {
        myScene.say(std::string("a click on \"") + name + "\" opens its menu");
        int x = 0, y = 0;
        pointAtStrip();
        if (!waitFor(10, [&] { return shows(name, x, y); }))
            return myScene.fail(std::string("\"") + name + "\" went out of sight");
        myX.click(myWindow.id(), x + theIconWidth / 2, y + theIconHeight / 2);
        if (!myScene.waitMenus(1))
            return myScene.fail(std::string("a click on \"") + name + "\" opens no menu");
        myX.pressKey(XK_Escape);
        if (!myScene.waitMenus(0))
            return myScene.fail(std::string("Escape leaves the menu of \"") + name + "\" open");
    }
    return 0;
}

int
SmallMenu::scrollBack()
{
    myScene.say("the wheel back brings the first row back");
    for (int step = 0; step < theMostSteps; ++step)
    {
        wheel(4);
        if (waitFor(5, [&] { return shows("Import"); }))
            return checkFoot("scrolled back");
    }
    return myScene.fail("the wheel up over the node menu never brings \"Import\" back");
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_small_menu", argc, argv);
    E2E_Child gui;
    Window main = 0;
    if (int status = E2E_MainWindow::start(scene, gui, "e2e.vonk", main))
        return status;
    SmallMenu run(scene, main);
    for (int (SmallMenu::*step)() : {&SmallMenu::start, &SmallMenu::small, &SmallMenu::scrollDown,
                                      &SmallMenu::pressGroups, &SmallMenu::scrollBack})
        if (int status = (run.*step)())
            return status;
    return scene.pass();
}
