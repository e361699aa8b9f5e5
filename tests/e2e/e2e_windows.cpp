// Menus and windows that show what they hold, worked with the mouse in
// vonk_gui on the project of tests/e2e/data/editors.vonk (1280 x 1024):
//   - the "Tools" menu's toggles show a check mark beside each open strip
//     ("Process Strip", "Status Bar", "Time Scooter"); "Status Bar" chosen
//     closes the bar and its mark goes, chosen again both come back;
//   - a right click on the viewer's title opens its replace menu and leaves
//     it up, choosing nothing; a click away closes it;
//   - "Render > Open New Render Panel" opens a second window; closing its
//     only pane with the pane's close button closes the window;
//   - "Views > Add New Window..." opens a second window with a viewer;
//     closing the viewer closes the window.
// The check marks are read back as pixels of the open menu; the windows as
// the mapped top-level windows of the program's title. Every wait is
// bounded; a failed run keeps a screenshot and the program's output.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

struct Rect
{
    int x = 0, y = 0, width = 0, height = 0;
};

class Windows
{
public:
    explicit Windows(E2E_Scene &scene)
        : myScene(scene), myX(scene.x()), myRoot(DefaultRootWindow(myX.display()))
    {
    }

    int toolsChecks();
    int replaceMenuOnClick();
    int renderPanelCloses();
    int newWindowCloses();
    // Opens a second window with the steps, closes its top pane with the
    // pane's close button and checks that the window went with it.
    int closesWithItsPane(const std::string &opened, const std::string &pane,
                          const std::function<void()> &open);

private:
    // The open menu strips: mapped override-redirect windows that save
    // what they cover.
    std::vector<Rect> menus()
    {
        std::vector<Rect> found;
        Display *d = myX.display();
        Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d, myRoot, &root, &parent, &children, &n))
            return found;
        for (unsigned i = 0; i < n; ++i)
        {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[i], &a) && a.override_redirect &&
                a.map_state == IsViewable && a.save_under)
                found.push_back({a.x, a.y, a.width, a.height});
        }
        if (children)
            XFree(children);
        return found;
    }
    // The mapped top-level windows of the program's title.
    std::vector<Window> mainWindows()
    {
        std::vector<Window> found;
        Display *d = myX.display();
        Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d, myRoot, &root, &parent, &children, &n))
            return found;
        for (unsigned i = 0; i < n; ++i)
        {
            char *title = nullptr;
            if (myX.isMapped(children[i]) && XFetchName(d, children[i], &title) && title)
            {
                if (std::string(title).rfind("VONK : ", 0) == 0)
                    found.push_back(children[i]);
                XFree(title);
            }
        }
        if (children)
            XFree(children);
        return found;
    }
    // Opens the main bar's "Tools" menu; its rectangle, empty when none.
    Rect openTools()
    {
        myX.click(myRoot, 128, 16);
        XSync(myX.display(), False);
        Rect menu;
        waitFor(5, [&] {
            std::vector<Rect> open = menus();
            if (open.size() != 1)
                return false;
            menu = open[0];
            return true;
        });
        return menu;
    }
    // Whether the menu's item of the index (16 pixels a row) shows a check
    // mark: light pixels in the column left of its label.
    bool checked(const Rect &menu, int index)
    {
        const int rowY = menu.y + 3 + 16 * index;
        int light = 0;
        for (unsigned long c : myX.readArea(myRoot, menu.x + 2, rowY, 12, 14))
            light += ((c >> 16) & 0xff) > 170 && ((c >> 8) & 0xff) > 170 && (c & 0xff) > 170;
        return light >= 4;
    }
    std::string marks(const Rect &menu)
    {
        std::string text;
        for (int i = 0; i < 3; ++i)
            text += checked(menu, i) ? "x" : "-";
        return text;
    }
    void closeMenu()
    {
        myX.click(myRoot, 640, 300);
        waitFor(5, [&] { return menus().empty(); });
    }
    // Waits for a window of the program's title besides the main one.
    Window waitSecond(Window main)
    {
        Window second = 0;
        waitFor(10, [&] {
            for (Window w : mainWindows())
                if (w != main)
                    second = w;
            return second != 0;
        });
        return second;
    }
    // Clicks the close button at the right end of the title of the window's
    // top pane, below its menu bar.
    void closeTopPane(Window window)
    {
        int width = 0, height = 0;
        myX.getSize(window, width, height);
        myX.click(window, width - 12, 32);
        XSync(myX.display(), False);
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    Window myRoot;
};

int
Windows::toolsChecks()
{
    myScene.say("tools menu");
    Rect menu = openTools();
    if (menu.width == 0)
        return myScene.fail("a click on \"Tools\" left no menu up");
    waitFor(0.5, [] { return false; });
    if (marks(menu) != "xxx")
        return myScene.fail("the \"Tools\" menu does not check its three open strips (" +
                            marks(menu) + ")");
    // "Status Bar", the second item.
    myX.click(myRoot, menu.x + 40, menu.y + 3 + 16 + 8);
    if (!waitFor(5, [&] { return menus().empty(); }))
        return myScene.fail("choosing \"Status Bar\" left the menu up");
    menu = openTools();
    if (menu.width == 0)
        return myScene.fail("the \"Tools\" menu did not open again");
    std::string shown;
    if (!waitFor(5, [&] { return (shown = marks(menu)) == "x-x"; }))
        return myScene.fail("after \"Status Bar\" was chosen the \"Tools\" menu shows " + shown +
                            ", not its mark taken off");
    myX.click(myRoot, menu.x + 40, menu.y + 3 + 16 + 8);
    waitFor(5, [&] { return menus().empty(); });
    menu = openTools();
    if (!waitFor(5, [&] { return (shown = marks(menu)) == "xxx"; }))
        return myScene.fail("\"Status Bar\" chosen again shows " + shown +
                            " in the \"Tools\" menu");
    closeMenu();
    return 0;
}

int
Windows::replaceMenuOnClick()
{
    myScene.say("replace menu");
    // The viewer's title, right of its buttons: a click of a user's
    // length.
    myX.movePointer(myRoot, 640, 37);
    myX.pressButton(3);
    waitFor(0.1, [] { return false; });
    myX.releaseButton(3);
    XSync(myX.display(), False);
    Rect menu;
    if (!waitFor(5, [&] {
            std::vector<Rect> open = menus();
            if (open.empty())
                return false;
            menu = open[0];
            return true;
        }))
        return myScene.fail("a right click on the viewer's title opened no replace menu");
    // The title's help tag may come up beside it: the menu is looked for
    // by its rectangle.
    auto menuUp = [&] {
        for (const Rect &r : menus())
            if (r.x == menu.x && r.y == menu.y && r.width == menu.width)
                return true;
        return false;
    };
    waitFor(1, [] { return false; });
    if (!menuUp())
        return myScene.fail("the replace menu of the viewer's title closed by itself after "
                            "the click");
    myX.click(myRoot, 640, 300);
    if (!waitFor(5, [&] { return !menuUp(); }))
        return myScene.fail("a click away did not close the replace menu");
    // The viewer is still there: its black canvas left of the image.
    std::vector<unsigned long> canvas = myX.readArea(myRoot, 100, 300, 1, 1);
    if (canvas.empty() || canvas[0] != 0)
        return myScene.fail("the click that opened the replace menu replaced the viewer");
    return 0;
}

int
Windows::closesWithItsPane(const std::string &opened, const std::string &pane,
                           const std::function<void()> &open)
{
    const Window main = myScene.findWindowPrefix("VONK : ");
    open();
    const Window second = waitSecond(main);
    if (!second)
        return myScene.fail("\"" + opened + "\" opened no window");
    waitFor(2, [] { return false; });
    closeTopPane(second);
    if (!waitFor(10, [&] { return !myX.isMapped(second); }))
        return myScene.fail("closing " + pane + " left its window up, empty");
    if (!myX.isMapped(main))
        return myScene.fail("closing " + pane + " closed the main window");
    return 0;
}

int
Windows::renderPanelCloses()
{
    myScene.say("render panel");
    return closesWithItsPane("Open New Render Panel", "the render control's pane", [&] {
        myX.click(myRoot, 216, 16);
        waitFor(1, [] { return false; });
        // "Open New Render Panel" is the second item of the "Render" menu.
        myX.click(myRoot, 250, 51);
    });
}

int
Windows::newWindowCloses()
{
    myScene.say("new window");
    return closesWithItsPane("Add New Window...", "the only view of the new window", [&] {
        myX.click(myRoot, 89, 16);
        Rect views;
        waitFor(5, [&] {
            std::vector<Rect> open = menus();
            if (open.size() != 1)
                return false;
            views = open[0];
            return true;
        });
        // "Add New Window..." is the first item.
        myX.click(myRoot, views.x + 40, views.y + 3 + 8);
    });
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_windows", argc, argv);
    if (int status = scene.setUp({"editors.vonk"}))
        return status;
    E2E_Child gui;
    if (!scene.startGui(gui, {"editors.vonk"}))
        return scene.fail("vonk_gui showed no main window");
    Windows run(scene);
    if (int status = run.toolsChecks())
        return status;
    if (int status = run.replaceMenuOnClick())
        return status;
    if (int status = run.renderPanelCloses())
        return status;
    if (int status = run.newWindowCloses())
        return status;
    return scene.pass();
}
