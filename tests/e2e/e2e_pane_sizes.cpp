// The sizes of the curve editor's side panes, read from the window tree of
// vonk_gui on the project of tests/e2e/data/editors.vonk on a 1280 x 1024
// screen:
//   - added from "Views", the clip editor's list fills the strip on its
//     left;
//   - added from "Views", the curve editor shows its curve browser on the
//     left and its keypoint viewer on the right; each fills the strip of
//     its side under its title bar, not a box of its natural size at the
//     bottom of an empty strip;
//   - the browser lists the transform's "Rotate" at the top of the pane,
//     where a click ticks it;
//   - the left strip's grip dragged outwards widens the browser with it;
//   - the worksheet's title dragged onto the curve editor's right edge
//     splits the editor only where both keep their minimum size: the
//     editor's graph stays at least 100 pixels wide.
// Every wait is bounded; a failed run keeps a screenshot and the program's
// output.

#include "E2E_Child.h"
#include "E2E_MainWindow.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

// A window of the tree with its rectangle on the screen.
struct Box
{
    Window id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<size_t> children;
};

class PaneSizes
{
public:
    PaneSizes(E2E_Scene &scene, Window main)
        : myScene(scene), myX(scene.x()), myWindow(scene, main),
          myRoot(DefaultRootWindow(myX.display()))
    {
    }

    int clipEditor();
    int open();
    int fill();
    int grip();
    int split();

private:
    // Every mapped window under the root, with its place on the screen.
    std::vector<Box> tree()
    {
        std::vector<Box> boxes;
        collect(myRoot, 0, 0, boxes);
        return boxes;
    }
    size_t collect(Window w, int x0, int y0, std::vector<Box> &boxes)
    {
        Display *d = myX.display();
        XWindowAttributes a;
        const size_t index = boxes.size();
        boxes.push_back(Box());
        if (w != myRoot && XGetWindowAttributes(d, w, &a))
            boxes[index] = Box{w, x0 + a.x, y0 + a.y, a.width, a.height, {}};
        else
            boxes[index].id = w;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &n))
            return index;
        for (unsigned i = 0; i < n; ++i)
        {
            XWindowAttributes c;
            if (!XGetWindowAttributes(d, children[i], &c) || c.map_state != IsViewable)
                continue;
            const size_t child = collect(children[i], boxes[index].x, boxes[index].y, boxes);
            boxes[index].children.push_back(child);
        }
        if (children)
            XFree(children);
        return index;
    }
    // The strip of a side of the curve editor: the tallest window between
    // the two x positions that is at most 200 pixels wide; the pane's
    // contents are its tallest child window.
    bool strip(int left, int right, Box &side, Box &contents)
    {
        const std::vector<Box> boxes = tree();
        const Box *best = nullptr;
        for (const Box &b : boxes)
            if (b.x >= left && b.x < right && b.width > 60 && b.width <= 200 && b.height > 300 &&
                (!best || b.height > best->height) && !b.children.empty())
                best = &b;
        if (!best)
            return false;
        side = *best;
        const Box *tallest = nullptr;
        for (size_t c : best->children)
            if (!tallest || boxes[c].height > tallest->height)
                tallest = &boxes[c];
        contents = tallest ? *tallest : Box();
        return tallest != nullptr;
    }
    static std::string sizeOf(const Box &b)
    {
        return std::to_string(b.width) + "x" + std::to_string(b.height) + " at " +
               std::to_string(b.x) + "," + std::to_string(b.y);
    }
    void click(int x, int y) { myWindow.click(x, y); }
    bool yellowNear(int x, int y, int half)
    {
        std::vector<unsigned long> p =
            myX.readArea(myRoot, x - half, y - half, 2 * half + 1, 2 * half + 1);
        for (unsigned long c : p)
            if (((c >> 16) & 0xff) > 180 && ((c >> 8) & 0xff) > 180 && (c & 0xff) < 100)
                return true;
        return false;
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    E2E_MainWindow myWindow;
    Window myRoot;
};

// The curve editor's strips in the default layout: the browser's left of
// its canvas, the keypoint viewer's right of it.
constexpr int theLeftFrom = 620, theLeftTo = 660;
constexpr int theRightFrom = 1100, theRightTo = 1160;

int
PaneSizes::clipEditor()
{
    myScene.say("clip editor");
    // "Add Clip Editor" is the third item from the bottom.
    if (int status = myWindow.addView("Add Clip Editor", 2))
        return status;
    Box side, contents;
    if (!waitFor(30, [&] { return strip(theLeftFrom, theLeftTo, side, contents); }))
        return myScene.fail("\"Add Clip Editor\" showed no list strip");
    if (contents.height < side.height - 60 || contents.width < side.width - 12)
        return myScene.fail("the clip editor's list is " + sizeOf(contents) +
                            " in a strip of " + sizeOf(side) + ": it does not fill it");
    // Closed by its title's close button, which gives the room back.
    click(1248, 38);
    if (!waitFor(30, [&] { return !strip(theLeftFrom, theLeftTo, side, contents); }))
        return myScene.fail("the clip editor's close button left its list strip");
    return 0;
}

int
PaneSizes::open()
{
    myScene.say("curve editor");
    // "Add Curve Editor" is the sixth item from the bottom.
    if (int status = myWindow.addView("Add Curve Editor", 5))
        return status;
    Box side, contents;
    if (!waitFor(30, [&] { return strip(theLeftFrom, theLeftTo, side, contents) &&
                                  strip(theRightFrom, theRightTo, side, contents); }))
        return myScene.fail("\"Add Curve Editor\" showed no strips on both sides");
    return 0;
}

int
PaneSizes::fill()
{
    myScene.say("panes fill their strips");
    for (int right = 0; right < 2; ++right)
    {
        const char *name = right ? "keypoint viewer" : "curve browser";
        Box side, contents;
        if (!strip(right ? theRightFrom : theLeftFrom, right ? theRightTo : theLeftTo, side,
                   contents))
            return myScene.fail(std::string("no strip of the ") + name);
        // Under a title bar of some 20 pixels the pane takes the rest.
        if (contents.height < side.height - 40 || contents.width < side.width - 12)
            return myScene.fail(std::string("the ") + name + " is " + sizeOf(contents) +
                                " in a strip of " + sizeOf(side) + ": it does not fill it");
    }
    // The transform's tile lists its parameters from the top of the
    // browser: "Rotate" is its second row, and a click there ticks it and
    // Fit draws its curve.
    Box side, contents;
    strip(theLeftFrom, theLeftTo, side, contents);
    const int rotateX = contents.x + 22, rotateY = contents.y + 26;
    const std::vector<unsigned long> before =
        myX.readArea(myRoot, rotateX - 6, rotateY - 6, 60, 12);
    click(255, 752);
    if (!waitFor(WAIT_SECONDS, [&] {
            return myX.readArea(myRoot, rotateX - 6, rotateY - 6, 60, 12) != before;
        }))
        return myScene.fail("picking the transform listed nothing at the top of the browser");
    // The row is ticked once the browser has stopped drawing its rows.
    auto row = [&] { return myX.readArea(myRoot, rotateX - 6, rotateY - 6, 60, 12); };
    std::vector<unsigned long> unticked;
    waitSteady(WAIT_SECONDS, 0.5, row, unticked);
    // A busy program may draw the browser's rows anew after the click and
    // show the row unticked again: the row is read with the pointer away
    // from it, ticked again while it reads unticked, and Fit pressed until
    // the curve shows (a second Fit changes nothing).
    for (int tries = 0; tries < 5 && !yellowNear(1106, 123, 6); ++tries)
    {
        myX.movePointer(myRoot, 200, 300);
        if (row() == unticked)
        {
            click(rotateX, rotateY);
            myX.movePointer(myRoot, 200, 300);
            waitFor(WAIT_SECONDS / 5, [&] { return row() != unticked; });
        }
        click(786, 948);
        waitFor(WAIT_SECONDS / 5, [&] { return yellowNear(1106, 123, 6); });
    }
    if (!yellowNear(1106, 123, 6))
        return myScene.fail("a click on \"Rotate\" at the top of the browser drew no curve "
                            "through its key at frame 50, value 90");
    return 0;
}

int
PaneSizes::grip()
{
    myScene.say("grip");
    Box side, contents;
    strip(theLeftFrom, theLeftTo, side, contents);
    const int before = contents.width;
    // The grip is the bar on the strip's inner edge (its shutter button
    // is in the middle).
    const int gx = side.x + side.width + 4, gy = side.y + side.height / 4;
    myX.drag(myRoot, gx, gy, gx + 60, gy);
    if (!waitFor(10, [&] {
            return strip(theLeftFrom, theLeftTo, side, contents) && contents.width >= before + 50;
        }))
        return myScene.fail("the browser's grip dragged 60 pixels outwards left the browser " +
                            sizeOf(contents) + " (it was " + std::to_string(before) + " wide)");
    if (contents.height < side.height - 40)
        return myScene.fail("after its grip moved, the browser is " + sizeOf(contents) +
                            " in a strip of " + sizeOf(side));
    return 0;
}

int
PaneSizes::split()
{
    myScene.say("split beside the curve editor");
    Box left, right, contents;
    if (!strip(theLeftFrom, theLeftTo, left, contents) ||
        !strip(theRightFrom, theRightTo, right, contents))
        return myScene.fail("no strips of the curve editor before the split");
    // The graph: the widest window between the two strips that holds no
    // other.
    Box graph;
    for (const Box &b : tree())
        if (b.children.empty() && b.x >= left.x + left.width && b.x + b.width <= right.x &&
            b.height > 300 && b.width > graph.width)
            graph = b;
    if (!graph.id)
        return myScene.fail("no graph window between the curve editor's strips");
    // The worksheet's title, dropped on the right end of the editor's
    // title: the right half of the editor.
    myX.drag(myRoot, 519, 602, 1232, 38, 1, 16);
    // A menu opened and closed after the drop: the drop has been taken
    // (or refused) by then. The first press after a drag may reach the
    // bar before the pointer's arrival does: it is tried again.
    bool opened = false;
    for (int i = 0; i < 3 && !opened; ++i)
    {
        click(89, 16);
        opened = waitFor(5, [&] { return myX.openMenus().size() == 1; });
    }
    if (!opened)
        return myScene.fail("after the drop a click on \"Views\" left no menu up");
    myX.pressKey(XK_Escape);
    if (!myScene.waitMenus(0))
        return myScene.fail("Escape left the \"Views\" menu up");
    int width = 0, height = 0;
    if (!myX.getSize(graph.id, width, height))
        return myScene.fail("the curve editor's graph window is gone after the drop");
    if (width < 100 || height < 100)
        return myScene.fail("after the worksheet was dropped beside the curve editor its graph "
                            "is " + std::to_string(width) + "x" + std::to_string(height) +
                            ": the split squeezed it below a usable size");
    return 0;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_pane_sizes", argc, argv);
    E2E_Child gui;
    Window main = 0;
    if (int status = E2E_MainWindow::start(scene, gui, "editors.vonk", main))
        return status;
    PaneSizes run(scene, main);
    if (int status = run.clipEditor())
        return status;
    if (int status = run.open())
        return status;
    if (int status = run.fill())
        return status;
    if (int status = run.grip())
        return status;
    if (int status = run.split())
        return status;
    return scene.pass();
}
