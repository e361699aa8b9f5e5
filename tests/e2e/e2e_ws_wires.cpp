// Wiring tiles in the worksheet as in a node editor, through the real
// vonk_gui in its default layout, checked on the canvas's pixels and the
// saved project text:
//  1. the first drag after the program started, from color1's output,
//     draws a wire from the output to the pointer while the button is
//     held, and dropped on blur1's free input it connects the two;
//  2. a wire dragged from blur1's output and dropped on gamma1's input,
//     which color1 already feeds, replaces that wire: blur1 feeds gamma1;
//  3. one Ctrl+Z gives gamma1 back its wire from color1.

#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace E2E_Util;
using E2E_Tiles::Box;

namespace
{
class WorksheetWires
{
public:
    explicit WorksheetWires(E2E_Scene &scene) : myScene(scene), myX(scene.x()) {}
    int run();

private:
    int firstDrag();
    int replaceWire();
    int undoReplace();

    // The pixels of the canvas that are not its grey inside the box.
    int marksIn(int x0, int y0, int x1, int y1) const
    {
        int w = 0, h = 0;
        const std::vector<unsigned long> px = myX.readPixels(myCanvas, w, h);
        int count = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
                if (px[size_t(y) * size_t(w) + size_t(x)] != E2E_Tiles::CANVAS)
                    ++count;
        return count;
    }
    // Moves the pointer with the button held in steps to the point.
    void moveHeld(int x0, int y0, int x1, int y1, int steps = 8)
    {
        for (int i = 1; i <= steps; ++i)
            myX.movePointer(myCanvas, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    }
    // Ctrl+S over the canvas; the saved text once it differs from the one
    // before (empty when it did not change in time).
    std::string save()
    {
        const std::string path = myScene.dir() + "/ws_wires.vonk";
        const std::string before = readFile(path);
        myX.focus(myMain);
        myX.movePointer(myCanvas, myW - 40, myH - 40);
        myX.pressKeyWith(XK_Control_L, XK_s);
        std::string saved;
        waitFor(WAIT_SECONDS, [&] { return (saved = readFile(path)) != before; });
        return saved == before ? std::string() : saved;
    }
    static bool holds(const std::string &text, const std::string &line)
    {
        return text.find(line) != std::string::npos;
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    E2E_Child myGui;
    Window myMain = 0, myCanvas = 0;
    int myW = 0, myH = 0;
    Box myColor{}, myGamma{}, myBlur{};
};

int
WorksheetWires::firstDrag()
{
    myMain = myScene.startGui(myGui, {"ws_wires.vonk"});
    if (!myMain)
        return myScene.fail("no main window for ws_wires.vonk within 60 s");
    if (!waitFor(20, [&] { return (myCanvas = E2E_Tiles::findCanvas(myX, myMain, myW, myH)); }))
        return myScene.fail("no worksheet canvas for ws_wires.vonk");
    std::vector<Box> boxes;
    auto tiles = [&] {
        int w = 0, h = 0;
        const std::vector<unsigned long> px = myX.readPixels(myCanvas, w, h);
        boxes = px.empty() ? std::vector<Box>() : E2E_Tiles::tilesIn(px, w, h);
        return boxes.size() == 3;
    };
    if (!waitFor(WAIT_SECONDS, tiles))
        return myScene.fail("ws_wires.vonk shows " + std::to_string(boxes.size()) + " tiles");
    // color1 (left) feeds gamma1 (upper right); blur1 (lower right) has a
    // free input, whose stub stands left of its top corner.
    std::sort(boxes.begin(), boxes.end(), [](const Box &a, const Box &b) { return a.x0 < b.x0; });
    myColor = boxes[0];
    myGamma = boxes[1];
    myBlur = boxes[2];
    if (myBlur.y0 < myGamma.y0)
        std::swap(myBlur, myGamma);

    // Below color1 the canvas is empty; the wire to a pointer further down
    // crosses that band.
    const int bx0 = myColor.x0 - 30, bx1 = myColor.x1 + 30;
    const int by0 = myColor.y1 + 10, by1 = myColor.y1 + 70;
    if (int marks = marksIn(bx0, by0, bx1, by1))
        return myScene.fail("the canvas below color1 is not empty before the drag (" +
                            std::to_string(marks) + " pixels)");
    const int ox = myColor.x1 - 4, oy = myColor.midY();
    const int px = myColor.midX(), py = myColor.y1 + 80;
    myX.movePointer(myCanvas, ox, oy);
    myX.pressButton(1);
    moveHeld(ox, oy, px, py);
    int marks = 0;
    const bool drawn = waitFor(20, [&] { return (marks = marksIn(bx0, by0, bx1, by1)) >= 20; });
    if (!drawn)
    {
        myScene.say("no wire while dragging: " + std::to_string(marks) + " pixels drawn");
        myX.releaseButton(1);
        return myScene.fail("while a wire is dragged from color1's output no line follows the "
                            "pointer");
    }
    myScene.say("a line follows the pointer from the output while the wire is dragged");
    moveHeld(px, py, myBlur.x0 - 18, myBlur.y0);
    myX.releaseButton(1);
    const std::string saved = save();
    if (saved.empty())
        return myScene.fail("Ctrl+S did not save ws_wires.vonk");
    if (!holds(saved, "blur1 = blur( color1 )") || !holds(saved, "gamma1 = gamma( color1 )"))
        return myScene.fail("the first drag after the start, from color1's output onto blur1's "
                            "free input, did not connect them:\n" + saved);
    myScene.say("the first drag after the start connects");
    return 0;
}

int
WorksheetWires::replaceWire()
{
    // gamma1's first input comes in at the tile's left edge, a quarter of
    // the way down (its second, the mask, below it).
    myX.drag(myCanvas, myBlur.x1 - 4, myBlur.midY(), myGamma.x0 - 6,
             myGamma.y0 + (myGamma.y1 - myGamma.y0) / 4, 1, 16);
    const std::string saved = save();
    if (saved.empty())
        return myScene.fail("Ctrl+S after the drop on gamma1's input did not save");
    if (!holds(saved, "gamma1 = gamma( blur1 )") || !holds(saved, "blur1 = blur( color1 )"))
        return myScene.fail("a wire from blur1 dropped on gamma1's connected input did not "
                            "replace the wire from color1:\n" + saved);
    myScene.say("a drop on a connected input replaces its wire");
    return 0;
}

int
WorksheetWires::undoReplace()
{
    myX.focus(myMain);
    myX.movePointer(myCanvas, myW - 40, myH - 40);
    myX.pressKeyWith(XK_Control_L, XK_z);
    const std::string saved = save();
    if (saved.empty())
        return myScene.fail("Ctrl+S after Ctrl+Z did not save");
    if (!holds(saved, "gamma1 = gamma( color1 )") || !holds(saved, "blur1 = blur( color1 )"))
        return myScene.fail("one Ctrl+Z after the replacing drop did not give gamma1 back its "
                            "wire from color1 (and only that):\n" + saved);
    myScene.say("one Ctrl+Z puts the replaced wire back");
    myGui.signal(SIGHUP);
    const int status = myGui.wait(60);
    return status == 0 ? 0 : myScene.fail("after SIGHUP vonk_gui " + endOf(status));
}

int
WorksheetWires::run()
{
    for (int (WorksheetWires::*step)() :
         {&WorksheetWires::firstDrag, &WorksheetWires::replaceWire, &WorksheetWires::undoReplace})
        if (int failed = (this->*step)())
            return failed;
    return myScene.pass();
}
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_ws_wires", argc, argv);
    if (int status = scene.setUp({"ws_wires.vonk"}))
        return status;
    WorksheetWires test(scene);
    return test.run();
}
