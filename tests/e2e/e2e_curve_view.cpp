// The curve editor's view, moved as a user moves it in vonk_gui on the
// project of tests/e2e/data/editors.vonk (a transform whose rotation is
// keyed at frames 13 (0) and 50 (90)) on a 1280 x 1024 screen:
//   - added from "Views", the transform's "Rotate" ticked and fitted, the
//     curve is drawn with its key at frame 13 in the bottom left;
//   - a middle-button pan moves the curve, the grid and the key with the
//     pointer, and panned back the canvas shows what it showed before;
//   - the key is picked where it is drawn after the pan and dragged up;
//   - a Ctrl+middle zoom about the key redraws the canvas: the curve
//     steepens while the key stays under the pointer;
//   - on tests/e2e/data/curve_key.vonk (the same project at frame 13,
//     so that the time line stands on the key), the key dragged right and
//     up moves, and Ctrl+S saves it at its new frame and value.
// Every wait is bounded; a failed run keeps a screenshot and the program's
// output.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

// After Fit: the key at frame 13, value 0 and the point of frame 31.5,
// value 45 on the curve; the part of the canvas compared before and after
// the pan (between the axes, clear of the curve's label).
constexpr int theKeyX = 844, theKeyY = 859;
constexpr int theMidX = 975, theMidY = 491;
constexpr int theAreaX = 800, theAreaY = 80, theAreaW = 300, theAreaH = 760;
// The pan: the pointer's step right and down.
constexpr int thePanX = 50, thePanY = 30;

class CurveView
{
public:
    explicit CurveView(E2E_Scene &scene)
        : myScene(scene), myX(scene.x()), myRoot(DefaultRootWindow(myX.display()))
    {
    }

    int open();
    int pan();
    int pickAfterPan();
    int zoom();
    // The key under the time line dragged; the project saved at the path.
    int dragUnderTimeLine(const std::string &project);

private:
    // The open menu strips: mapped override-redirect windows that save
    // what they cover.
    bool firstMenu(int &x, int &y, int &width, int &height)
    {
        Display *d = myX.display();
        Window root = RootWindow(d, 0), parent = 0, *children = nullptr;
        unsigned n = 0;
        bool found = false;
        if (!XQueryTree(d, root, &root, &parent, &children, &n))
            return false;
        for (unsigned i = 0; i < n && !found; ++i)
        {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[i], &a) && a.override_redirect &&
                a.map_state == IsViewable && a.save_under)
            {
                x = a.x, y = a.y, width = a.width, height = a.height;
                found = true;
            }
        }
        if (children)
            XFree(children);
        return found;
    }
    void click(int x, int y)
    {
        myX.click(myRoot, x, y);
        XSync(myX.display(), False);
    }
    void moveTo(int x, int y) { myX.movePointer(myRoot, x, y); }
    std::vector<unsigned long> area()
    {
        return myX.readArea(myRoot, theAreaX, theAreaY, theAreaW, theAreaH);
    }
    // Whether a pixel of the square of the half size around the point is
    // the curve's yellow.
    bool yellowNear(int x, int y, int half)
    {
        std::vector<unsigned long> p =
            myX.readArea(myRoot, x - half, y - half, 2 * half + 1, 2 * half + 1);
        for (unsigned long c : p)
            if (((c >> 16) & 0xff) > 180 && ((c >> 8) & 0xff) > 180 && (c & 0xff) < 100)
                return true;
        return false;
    }
    // The pixels of the two areas that differ.
    static size_t differing(const std::vector<unsigned long> &a,
                            const std::vector<unsigned long> &b)
    {
        if (a.size() != b.size())
            return std::max(a.size(), b.size());
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i] != b[i];
        return n;
    }
    // A middle-button drag in steps, with Control held when asked.
    void middleDrag(int x0, int y0, int x1, int y1, bool control)
    {
        Display *d = myX.display();
        const KeyCode ctrl = XKeysymToKeycode(d, XK_Control_L);
        moveTo(x0, y0);
        if (control)
        {
            XTestFakeKeyEvent(d, ctrl, True, CurrentTime);
            XSync(d, False);
            pause(0.1);
        }
        myX.pressButton(2);
        pause(0.1);
        const int steps = 10;
        for (int i = 1; i <= steps; ++i)
        {
            moveTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
            pause(0.05);
        }
        myX.releaseButton(2);
        if (control)
        {
            pause(0.1);
            XTestFakeKeyEvent(d, ctrl, False, CurrentTime);
        }
        XSync(d, False);
    }
    void pause(double seconds)
    {
        waitFor(seconds, [] { return false; });
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    Window myRoot;
    std::vector<unsigned long> myFitted;
};

int
CurveView::open()
{
    myScene.say("curve editor");
    click(89, 16);
    int x = 0, y = 0, width = 0, height = 0;
    if (!waitFor(WAIT_SECONDS, [&] { return firstMenu(x, y, width, height); }))
        return myScene.fail("a click on \"Views\" left no menu up");
    // "Add Curve Editor" is the sixth item from the bottom, items 16
    // pixels apart.
    click(x + 40, y + height - 9 - 5 * 16);
    // The transform's tile lists "Rotate" in the browser; the row is ticked
    // once the browser has stopped drawing its rows.
    auto row = [&] { return myX.readArea(myRoot, 655, 88, 60, 12); };
    std::vector<unsigned long> before;
    waitSteady(WAIT_SECONDS, 0.5, row, before);
    click(255, 752);
    if (!waitFor(WAIT_SECONDS, [&] { return row() != before; }))
        return myScene.fail("picking the transform's tile listed nothing in the curve browser");
    std::vector<unsigned long> unticked;
    waitSteady(WAIT_SECONDS, 0.5, row, unticked);
    // A busy program may draw the browser's rows anew after the click and
    // show the row unticked again: the row is read with the pointer away
    // from it, ticked again while it reads unticked, and Fit pressed until
    // the curve shows (a second Fit changes nothing).
    auto fitted = [&] { return yellowNear(theMidX, theMidY, 4) && yellowNear(theKeyX, theKeyY, 3); };
    for (int tries = 0; tries < 5 && !fitted(); ++tries)
    {
        moveTo(200, 300);
        if (row() == unticked)
        {
            click(661, 94);
            moveTo(200, 300);
            waitFor(WAIT_SECONDS / 5, [&] { return row() != unticked; });
        }
        click(786, 948);
        waitFor(WAIT_SECONDS / 5, fitted);
    }
    if (!fitted())
        return myScene.fail("after ticking \"Rotate\" and Fit, the curve is not drawn through "
                            "its key at frame 13 and frame 31.5, value 45");
    waitSteady(WAIT_SECONDS, 0.5, [&] { return area(); }, myFitted);
    return 0;
}

int
CurveView::pan()
{
    myScene.say("pan");
    // Pressed on the canvas away from the curve, moved right and down.
    const int x0 = 1050, y0 = 700;
    middleDrag(x0, y0, x0 + thePanX, y0 + thePanY, false);
    if (!waitFor(WAIT_SECONDS, [&] { return yellowNear(theKeyX + thePanX, theKeyY + thePanY, 3); }))
        return myScene.fail("after a pan of (" + std::to_string(thePanX) + ", " +
                            std::to_string(thePanY) +
                            ") the key is not drawn where the pan moved it");
    if (yellowNear(theMidX, theMidY, 2) && !yellowNear(theMidX + thePanX, theMidY + thePanY, 4))
        return myScene.fail("after the pan the curve is still drawn where it was");
    if (differing(area(), myFitted) < 100)
        return myScene.fail("the canvas was not redrawn after the pan");
    // Back by the same step: the canvas shows the fitted view again.
    middleDrag(x0 + thePanX, y0 + thePanY, x0, y0, false);
    size_t left = 0;
    if (!waitFor(WAIT_SECONDS, [&] { return (left = differing(area(), myFitted)) < 50; }))
        return myScene.fail("panned back, the canvas differs from its fitted view in " +
                            std::to_string(left) + " pixels");
    // And on again, for the pick.
    middleDrag(x0, y0, x0 + thePanX, y0 + thePanY, false);
    if (!waitFor(WAIT_SECONDS, [&] { return yellowNear(theKeyX + thePanX, theKeyY + thePanY, 3); }))
        return myScene.fail("a second pan did not move the key with it");
    return 0;
}

int
CurveView::pickAfterPan()
{
    myScene.say("pick after the pan");
    const int kx = theKeyX + thePanX, ky = theKeyY + thePanY;
    myX.drag(myRoot, kx, ky, kx, ky - 120);
    if (!waitFor(WAIT_SECONDS, [&] { return yellowNear(kx, ky - 120, 3); }))
        return myScene.fail("the key picked where it is drawn after the pan was not dragged "
                            "up (the pick missed it)");
    // Undone, so the zoom starts on the key where it was.
    myX.drag(myRoot, kx, ky - 120, kx, ky);
    if (!waitFor(WAIT_SECONDS, [&] { return yellowNear(kx, ky, 3); }))
        return myScene.fail("the key dragged back is not drawn where it was dropped");
    return 0;
}

int
CurveView::zoom()
{
    myScene.say("zoom");
    const int kx = theKeyX + thePanX, ky = theKeyY + thePanY;
    const std::vector<unsigned long> before = area();
    // Pressed below the key, off the curve; right of the press zooms in
    // along the time about the key's frame, so the key stays where it is.
    middleDrag(kx, ky + 25, kx + 100, ky + 25, true);
    pause(0.5);
    if (!waitFor(WAIT_SECONDS, [&] { return differing(area(), before) > 100; }))
        return myScene.fail("the canvas was not redrawn after a Ctrl+middle zoom");
    if (!yellowNear(kx, ky, 4))
        return myScene.fail("after a zoom about the key the key is not drawn under the point "
                            "the zoom was pressed at");
    return 0;
}

int
CurveView::dragUnderTimeLine(const std::string &project)
{
    myScene.say("a key under the time line");
    // The time line stands at frame 13, on the key: drawn over its box.
    // Dragged 3 frames right (about 7 pixels a frame) and 120 pixels up
    // (about 8 pixels a degree).
    myX.drag(myRoot, theKeyX, theKeyY, theKeyX + 21, theKeyY - 120, 1, 16);
    if (!waitFor(WAIT_SECONDS, [&] { return yellowNear(theKeyX + 21, theKeyY - 120, 3); }))
        return myScene.fail("the key under the time line was not dragged (the press on it did "
                            "not pick it)");
    const std::string before = readFile(project);
    moveTo(640, 300);
    myX.pressKeyWith(XK_Control_L, XK_s);
    std::string saved;
    waitFor(WAIT_SECONDS, [&] { return (saved = readFile(project)) != before; });
    // "rotate ( curves ): constant <value>@<frame> linear 90@50 constant;"
    const size_t at = saved.find("\n  rotate ");
    const size_t field = saved.find(": constant ", at);
    if (at == std::string::npos || field == std::string::npos)
        return myScene.fail("Ctrl+S after the drag saved no rotation curve:\n" + saved);
    const std::string line = saved.substr(at + 1, saved.find('\n', at + 1) - at - 1);
    const float value = std::strtof(saved.c_str() + field + 11, nullptr);
    const size_t sign = line.find('@');
    const float frame =
        sign == std::string::npos ? 0.0f : std::strtof(line.c_str() + sign + 1, nullptr);
    if (!(value > 8.0f && value < 22.0f) || !(frame > 14.5f && frame < 17.5f) ||
        line.find("90@50") == std::string::npos)
        return myScene.fail("the key dragged from under the time line (frame 13, value 0) 3 "
                            "frames right and up was saved as \"" + line + "\"");
    // The press went to the key, not to the time line: the frame is kept.
    if (saved.find("currenttime 13;") == std::string::npos)
        return myScene.fail("the drag of the key under the time line moved the current frame:\n" +
                            saved);
    return 0;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_curve_view", argc, argv);
    if (int status = scene.setUp({"editors.vonk", "curve_key.vonk"}))
        return status;
    E2E_Child gui;
    if (!scene.startGui(gui, {"editors.vonk"}))
        return scene.fail("vonk_gui showed no main window");
    CurveView run(scene);
    if (int status = run.open())
        return status;
    if (int status = run.pan())
        return status;
    if (int status = run.pickAfterPan())
        return status;
    if (int status = run.zoom())
        return status;
    gui.signal(SIGHUP);
    if (int status = gui.wait(60); status != 0)
        return scene.fail("after SIGHUP vonk_gui " + endOf(status));
    E2E_Child second;
    if (!scene.startGui(second, {"curve_key.vonk"}))
        return scene.fail("vonk_gui showed no main window for curve_key.vonk");
    if (int status = run.open())
        return status;
    if (int status = run.dragUnderTimeLine(scene.dir() + "/curve_key.vonk"))
        return status;
    return scene.pass();
}
