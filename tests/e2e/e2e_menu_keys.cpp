// The main menu bar of vonk_gui from the keyboard (keyboard.vonk, a main
// window of 1254 x 983 at (6, 5) on a 1280 x 1024 screen), however a menu
// was opened: a click on its title, Alt alone, or the pointer moving onto
// another title while a menu is open.
//
// - Down highlights an item; Left and Right move to the menu beside, as
//   often as pressed, wrapping at the ends of the bar; Escape closes the
//   menu, and the first click after that opens the menu clicked;
// - Return chooses the highlighted item of a menu reached with Right:
//   "Preferences..." of the Edit menu opens the preferences.
//
// Which menu is open is read from the X server: the menu strips are the
// mapped override-redirect windows, each below its title.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>
#include <string>
#include <vector>

using namespace E2E_Util;

namespace
{
// The titles of the main menu bar, left to right.
struct Title
{
    const char *name;
    int x;
};
const Title theTitles[] = {{"File", 30},    {"Edit", 57},    {"Views", 90}, {"Tools", 126},
                           {"Layouts", 168}, {"Render", 215}, {"Help", 254}};
const int theTitleCount = int(sizeof(theTitles) / sizeof(theTitles[0]));
const int theTitleY = 15;
const int FILE_MENU = 0, EDIT_MENU = 1, VIEWS_MENU = 2, TOOLS_MENU = 3, LAYOUTS_MENU = 4,
          HELP_MENU = 6;
// A quiet place of the viewer.
const int theViewerX = 640, theViewerY = 300;

class Run
{
public:
    explicit Run(E2E_Scene &scene)
        : myScene(scene), myX(scene.x()), myRoot(DefaultRootWindow(scene.x().display()))
    {
    }

    // The left edges of the open menu strips.
    std::vector<int> openLefts() const
    {
        std::vector<int> lefts;
        for (const E2E_X11::Area &a : myX.openMenus())
            lefts.push_back(a.x);
        return lefts;
    }
    // The title whose menu is the only one open; -1 for none or several.
    int openTitle() const
    {
        const std::vector<int> lefts = openLefts();
        if (lefts.size() != 1)
            return -1;
        for (int i = 0; i < theTitleCount; ++i)
            if (myLefts[size_t(i)] == lefts[0])
                return i;
        return -1;
    }
    bool waitOpen(int title) { return waitFor(20, [&] { return openTitle() == title; }); }
    bool waitClosed() { return waitFor(20, [&] { return myX.openMenus().empty(); }); }
    void clickTitle(int title) { myX.click(myRoot, theTitles[title].x, theTitleY); }

    // Learns where each title's menu opens: a click on the title opens
    // it, a second click closes it. False when a menu did not open.
    bool learnMenus()
    {
        myLefts.assign(size_t(theTitleCount), -1);
        for (int i = 0; i < theTitleCount; ++i)
        {
            std::vector<int> lefts;
            if (!waitFor(30, [&] {
                    if (myX.openMenus().empty())
                        clickTitle(i);
                    return waitFor(5, [&] { return (lefts = openLefts()).size() == 1; });
                }))
                return false;
            myLefts[size_t(i)] = lefts[0];
            clickTitle(i);
            if (!waitClosed())
                return false;
        }
        return true;
    }

    // The pixels of the open menu strip.
    std::vector<unsigned long> menuPixels() const
    {
        const std::vector<E2E_X11::Area> menus = myX.openMenus();
        if (menus.size() != 1)
            return {};
        return myX.readArea(myRoot, menus[0].x, menus[0].y, menus[0].width, menus[0].height);
    }

    // Presses the key and waits for the title's menu; a failure names
    // the key and what is open.
    bool keyOpens(KeySym key, const char *keyName, int title, std::string &why)
    {
        myX.pressKey(key);
        if (waitOpen(title))
            return true;
        why = std::string(keyName) + " did not open the " + theTitles[title].name +
              " menu (" + describe() + ")";
        return false;
    }
    std::string describe() const
    {
        const int open = openTitle();
        if (open >= 0)
            return std::string("the ") + theTitles[open].name + " menu is open";
        return std::to_string(myX.openMenus().size()) + " menu strips are open";
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    Window myRoot;
    std::vector<int> myLefts;
};

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_menu_keys", argc, argv);
    if (int status = scene.setUp({"keyboard.vonk"}))
        return status;
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"keyboard.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    if (!scene.waitDrawn(main))
        return scene.fail("the main window was never drawn");
    Run run(scene);
    E2E_X11 &x = scene.x();
    if (!run.learnMenus())
        return scene.fail("a click on a title of the menu bar opened no menu, or a second "
                          "click did not close it (" + run.describe() + ")");
    std::string why;

    scene.say("a click-opened menu: Down highlights, Left and Right move as often as pressed");
    run.clickTitle(FILE_MENU);
    if (!run.waitOpen(FILE_MENU))
        return scene.fail("a click on \"File\" opened no menu");
    const std::vector<unsigned long> plain = run.menuPixels();
    x.pressKey(XK_Down);
    if (!waitFor(20, [&] { return run.menuPixels() != plain; }))
        return scene.fail("Down in the File menu highlighted no item");
    const struct
    {
        KeySym key;
        const char *name;
        int title;
    } theSteps[] = {{XK_Right, "Right", EDIT_MENU},  {XK_Right, "a second Right", VIEWS_MENU},
                    {XK_Right, "a third Right", TOOLS_MENU}, {XK_Left, "Left", VIEWS_MENU},
                    {XK_Left, "a second Left", EDIT_MENU},   {XK_Left, "a third Left", FILE_MENU},
                    {XK_Left, "Left in the first menu", HELP_MENU},
                    {XK_Right, "Right in the last menu", FILE_MENU}};
    for (const auto &step : theSteps)
        if (!run.keyOpens(step.key, step.name, step.title, why))
            return scene.fail(why);
    run.myX.pressKey(XK_Right);
    if (!run.waitOpen(EDIT_MENU))
        return scene.fail("Right after the round of the bar did not open Edit (" +
                          run.describe() + ")");
    x.pressKey(XK_Escape);
    if (!run.waitClosed())
        return scene.fail("Escape left the menu reached with the arrows open (" +
                          run.describe() + ")");

    scene.say("after Escape the first click on \"Views\" opens it");
    run.clickTitle(VIEWS_MENU);
    if (!run.waitOpen(VIEWS_MENU))
        return scene.fail("the first click on \"Views\" after Escape did not open it (" +
                          run.describe() + ")");
    x.pressKey(XK_Escape);
    if (!run.waitClosed())
        return scene.fail("Escape left the Views menu open");

    scene.say("a menu opened by Alt alone: the arrows and Escape");
    x.movePointer(run.myRoot, theViewerX, theViewerY);
    x.pressKey(XK_Alt_L);
    if (!run.waitOpen(FILE_MENU))
        return scene.fail("Alt alone did not open the File menu (" + run.describe() + ")");
    for (int i = 0; i < 3; ++i)
        x.pressKey(XK_Left);
    if (!run.waitOpen(LAYOUTS_MENU))
        return scene.fail("Left three times from the File menu opened by Alt did not reach "
                          "Layouts (" + run.describe() + ")");
    x.pressKey(XK_Escape);
    if (!run.waitClosed())
        return scene.fail("Escape left the menu reached from Alt's menu open");

    scene.say("a menu the pointer moved onto: the arrows and Escape");
    run.clickTitle(FILE_MENU);
    if (!run.waitOpen(FILE_MENU))
        return scene.fail("a click on \"File\" opened no menu");
    x.movePointer(run.myRoot, theTitles[VIEWS_MENU].x, theTitleY);
    if (!run.waitOpen(VIEWS_MENU))
        return scene.fail("moving onto \"Views\" with the File menu open did not open Views");
    if (!run.keyOpens(XK_Right, "Right in the menu the pointer opened", TOOLS_MENU, why) ||
        !run.keyOpens(XK_Right, "a second Right there", LAYOUTS_MENU, why))
        return scene.fail(why);
    x.pressKey(XK_Escape);
    if (!run.waitClosed())
        return scene.fail("Escape left the menu reached from the pointer's menu open");
    run.clickTitle(TOOLS_MENU);
    if (!run.waitOpen(TOOLS_MENU))
        return scene.fail("the first click on \"Tools\" after Escape did not open it (" +
                          run.describe() + ")");
    run.clickTitle(TOOLS_MENU);
    if (!run.waitClosed())
        return scene.fail("a click on the open Tools menu's title left it open");

    scene.say("Return chooses in a menu reached with Right: Edit > Preferences...");
    run.clickTitle(FILE_MENU);
    if (!run.waitOpen(FILE_MENU))
        return scene.fail("a click on \"File\" opened no menu");
    if (!run.keyOpens(XK_Right, "Right from File", EDIT_MENU, why))
        return scene.fail(why);
    // A menu reached with the arrows shows its first item that can be
    // chosen highlighted: Undo and Redo are greyed, so "Preferences...".
    x.pressKey(XK_Return);
    if (!scene.waitWindow("Edit General Preferences", 30))
        return scene.fail("Return in the Edit menu reached with Right opened no "
                          "\"Edit General Preferences\" window (" + run.describe() + ")");
    if (!run.waitClosed())
        return scene.fail("the Edit menu stayed open after its item was chosen");

    gui.signal(SIGHUP);
    gui.wait(20);
    return scene.pass();
}
