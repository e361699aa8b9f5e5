// The mouse wheel as a user turns it over the worksheet of the real
// vonk_gui: a five-node chain is open in the default layout; one step down
// moves every tile up or down by the same amount and not sideways, one
// step up moves them back where they were, and two steps up move them as
// far the other way. The tiles are found in the canvas's pixels read back
// from the X server (the tile body's grey in blobs of a tile's size).

#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

using namespace E2E_Util;

namespace
{
using E2E_Tiles::Box;

// The tiles in reading order of their top-left corners.
std::vector<Box>
tilesIn(const std::vector<unsigned long> &px, int w, int h)
{
    std::vector<Box> boxes = E2E_Tiles::tilesIn(px, w, h);
    std::sort(boxes.begin(), boxes.end(), [](const Box &a, const Box &b) {
        return a.y0 != b.y0 ? a.y0 < b.y0 : a.x0 < b.x0;
    });
    return boxes;
}

class Wheel
{
public:
    explicit Wheel(E2E_Scene &scene) : myScene(scene), myX(scene.x()) {}
    int run();

private:
    bool findCanvas()
    {
        myCanvas = E2E_Tiles::findCanvas(myX, myMain, myW, myH);
        return myCanvas != 0;
    }
    std::vector<Box> tiles()
    {
        int w = 0, h = 0;
        const std::vector<unsigned long> px = myX.readPixels(myCanvas, w, h);
        return px.empty() ? std::vector<Box>() : tilesIn(px, w, h);
    }
    // The vertical move common to every tile from the boxes given to the
    // boxes now, waited for; false when the tiles do not come to be the
    // same ones moved by one amount straight up or down.
    bool movedBy(const std::vector<Box> &from, int &dy, double seconds)
    {
        return waitFor(seconds, [&] {
            const std::vector<Box> now = tiles();
            if (now.size() != from.size() || now.empty())
                return false;
            dy = now[0].y0 - from[0].y0;
            if (dy == 0)
                return false;
            for (size_t i = 0; i < now.size(); ++i)
                if (now[i].x0 != from[i].x0 || now[i].y0 - from[i].y0 != dy ||
                    now[i].y1 - from[i].y1 != dy)
                    return false;
            return true;
        });
    }
    // One wheel step (button 4 up, 5 down) near the canvas's upper right
    // corner, right of the chain: a help tag that shows there while the
    // pointer rests covers no tile. The pointer moves first, so that the
    // tag's wait starts again. The move it makes is waited for (movedBy).
    void turn(unsigned button)
    {
        myX.movePointer(myCanvas, myW - 91, 30);
        myX.click(myCanvas, myW - 90, 30, button);
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    E2E_Child myGui;
    Window myMain = 0, myCanvas = 0;
    int myW = 0, myH = 0;
};

int
Wheel::run()
{
    myMain = myScene.startGui(myGui, {"wheel.vonk"});
    if (!myMain)
        return myScene.fail("no main window within 60 s");
    if (!waitFor(20, [&] { return findCanvas(); }))
        return myScene.fail("no worksheet canvas found in the default layout");
    std::vector<Box> start;
    if (!waitFor(15, [&] {
            start = tiles();
            return start.size() == 5;
        }))
        return myScene.fail("the chain shows " + std::to_string(start.size()) +
                            " tiles (want 5)");
    // Clear of every tile, so that the steps go to the canvas.
    myX.movePointer(myCanvas, myW - 90, 30);
    // The tiles where they rest: once the canvas is still.
    std::vector<unsigned long> still;
    if (!waitSteady(WAIT_SECONDS, 0.3,
                    [&] {
                        int w = 0, h = 0;
                        return myX.readPixels(myCanvas, w, h);
                    },
                    still))
        return myScene.fail("the worksheet's canvas never stopped changing");
    start = tiles();
    for (const Box &b : start)
        if (b.x1 >= myW - 100)
            return myScene.fail("a tile reaches the corner where the wheel turns");

    int down = 0;
    turn(5);
    if (!movedBy(start, down, 10))
        return myScene.fail("one wheel step down did not move the five tiles straight up or "
                            "down by one amount");
    myScene.say("a step down moves the tiles by " + std::to_string(down) + " pixels");

    std::vector<Box> after = tiles();
    int up = 0;
    turn(4);
    if (!movedBy(after, up, 10) || up != -down)
        return myScene.fail("one wheel step up moved the tiles by " + std::to_string(up) +
                            " pixels, not back by " + std::to_string(-down));
    turn(4);
    int twice = 0;
    if (!movedBy(start, twice, 10) || twice != -down)
        return myScene.fail("a second step up moved the tiles " + std::to_string(twice) +
                            " pixels from the start, not " + std::to_string(-down));
    myScene.say("steps up move them back and as far the other way");

    myGui.signal(SIGHUP);
    const int status = myGui.wait(60);
    if (status != 0)
        return myScene.fail("after SIGHUP vonk_gui " + endOf(status));
    return myScene.pass();
}
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_wheel", argc, argv);
    if (int status = scene.setUp({"wheel.vonk"}))
        return status;
    Wheel test(scene);
    return test.run();
}
