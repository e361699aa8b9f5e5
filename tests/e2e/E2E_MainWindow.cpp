/*
 * Drives the main window by X requests and clicks at root window coordinates, then polls until the
 * effect shows. start comes first and yields the window that the constructor takes. findWorksheet
 * must have succeeded before canvas is asked, since canvas searches the dock found there.
 */
#include "E2E_MainWindow.h"

#include "E2E_Scene.h"

namespace
{
// The main bar's "Views", on the screen; its menu's items are 16 pixels
// apart, the last one's middle 9 pixels above the menu's foot.
constexpr int theViewsX = 89, theViewsY = 16;
// With aboveLast 2, a menu at y 30 that is 200 high is clicked at 30 + 200 - 9 - 2 * 16 = 189.
constexpr int theItemStep = 16, theLastItemAboveFoot = 9;
} // namespace

E2E_MainWindow::E2E_MainWindow(E2E_Scene &scene, Window main)
    : myScene(scene), myMain(main), myRoot(DefaultRootWindow(scene.x().display())),
      myTree(scene.x())
{
}

int
E2E_MainWindow::start(E2E_Scene &scene, E2E_Child &gui, const std::string &project, Window &main)
{
    if (int status = scene.setUp({project}))
        return status;
    main = scene.startGui(gui, {project});
    if (!main)
        return scene.fail("vonk_gui showed no main window");
    return 0;
}

bool
E2E_MainWindow::is(int width, int height) const
{
    int w = 0, h = 0;
    // A window whose size cannot be read counts as not having the size, so resize goes on polling.
    return myScene.x().getSize(myMain, w, h) && w == width && h == height;
}

bool
E2E_MainWindow::resize(int width, int height, double seconds)
{
    XResizeWindow(myScene.x().display(), myMain, unsigned(width), unsigned(height));
    XSync(myScene.x().display(), False);
    return E2E_Util::waitFor(seconds, [&] { return is(width, height); });
}

void
E2E_MainWindow::click(int x, int y)
{
    myScene.x().click(myRoot, x, y);
    XSync(myScene.x().display(), False);
}

int
E2E_MainWindow::addView(const std::string &item, int aboveLast)
{
    click(theViewsX, theViewsY);
    if (!myScene.waitMenus(1))
        return myScene.fail("a click on \"Views\" left no menu up");
    // Index 0 exists because waitMenus(1) has just seen exactly one open menu; a menu left open
    // from before would make that wait fail.
    const E2E_X11::Area views = myScene.x().openMenus()[0];
    click(views.x + 40, views.y + views.height - theLastItemAboveFoot - aboveLast * theItemStep);
    if (!myScene.waitMenus(0))
        return myScene.fail("a click on \"" + item + "\" left the menu up");
    return 0;
}

bool
E2E_MainWindow::findWorksheet()
{
    // Stores the ids as they are now; the accessors and canvas go on using them until the next
    // call.
    myNavigator = myTree.findSized(myMain, 100, 100);
    myDock = myTree.parentOf(myNavigator);
    return myNavigator && myDock;
}

bool
E2E_MainWindow::canvas(E2E_Tree::Box &out) const
{
    out = myTree.largestChild(myDock, myNavigator);
    return out.id != 0;
}
