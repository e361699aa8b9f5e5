// A pan of the worksheet by hand draws what a whole drawing of the same
// view draws, through the real vonk_gui: a chain of 48 tiles shown at a
// scale of 0.75 is panned with the middle button in small steps, down and
// then sideways (each step moves the drawn picture and draws only the
// strip it uncovers); the canvas's pixels are read, then every tile is
// selected (Ctrl+A) and the selection taken away by a click on the empty
// canvas, so that every tile and wire is drawn again at the same view: the
// pixels must be the same as the pan's.

#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

using namespace E2E_Util;

namespace
{
const char *const theProject = "ws_pan.vonk";

class WorksheetPan
{
public:
    explicit WorksheetPan(E2E_Scene &scene) : myScene(scene), myX(scene.x()) {}
    int run();

private:
    // Starts vonk_gui on the project and waits for its canvas to be drawn
    // and to stay the same; 0 or the failing status.
    int open(std::vector<unsigned long> &canvas);
    int quit();
    std::vector<unsigned long> read() const
    {
        int w = 0, h = 0;
        std::vector<unsigned long> px = myX.readPixels(myCanvas, w, h);
        return w == myW && h == myH ? px : std::vector<unsigned long>();
    }
    // The canvas once it has stopped drawing, with the pointer away from it
    // (no help tag over it).
    bool steady(std::vector<unsigned long> &canvas)
    {
        myX.movePointer(myMain, 40, 40);
        return waitSteady(WAIT_SECONDS, 1.0, [&] { return read(); }, canvas) && !canvas.empty();
    }
    // Middle-button steps of dx, dy pixels over the canvas, each waited for
    // until the canvas shows it moved.
    bool panSteps(int steps, int dx, int dy);

    E2E_Scene &myScene;
    E2E_X11 &myX;
    E2E_Child myGui;
    Window myMain = 0, myCanvas = 0;
    int myW = 0, myH = 0;
};

int
WorksheetPan::open(std::vector<unsigned long> &canvas)
{
    myMain = myScene.startGui(myGui, {theProject});
    if (!myMain)
        return myScene.fail(std::string("no main window for ") + theProject + " within 60 s");
    if (!waitFor(20, [&] { return (myCanvas = E2E_Tiles::findCanvas(myX, myMain, myW, myH)); }))
        return myScene.fail(std::string("no worksheet canvas for ") + theProject);
    if (!waitFor(WAIT_SECONDS, [&] {
            const std::vector<unsigned long> px = read();
            return !px.empty() && E2E_Tiles::tilesIn(px, myW, myH).size() >= 10;
        }))
        return myScene.fail("the canvas does not show the chain's tiles");
    if (!steady(canvas))
        return myScene.fail("the canvas did not stop drawing");
    return 0;
}

int
WorksheetPan::quit()
{
    myGui.signal(SIGHUP);
    const int status = myGui.wait(60);
    return status == 0 ? 0 : myScene.fail("after SIGHUP vonk_gui " + endOf(status));
}

bool
WorksheetPan::panSteps(int steps, int dx, int dy)
{
    int x = myW / 2, y = myH / 2;
    myX.movePointer(myCanvas, x, y);
    myX.pressButton(2);
    bool moved = true;
    for (int i = 0; i < steps && moved; ++i)
    {
        const std::vector<unsigned long> before = read();
        x += dx;
        y += dy;
        myX.movePointer(myCanvas, x, y);
        moved = waitFor(WAIT_SECONDS, [&] {
            const std::vector<unsigned long> now = read();
            return !now.empty() && now != before;
        });
    }
    myX.releaseButton(2);
    return moved;
}

int
WorksheetPan::run()
{
    std::vector<unsigned long> first;
    if (int failed = open(first))
        return failed;
    // Down in steps of 9 pixels, then right in steps of 13: each step
    // uncovers a strip along one edge.
    if (!panSteps(6, 0, 9) || !panSteps(5, 13, 0))
        return myScene.fail("a middle-button step over the canvas did not move the picture");
    std::vector<unsigned long> panned;
    if (!steady(panned))
        return myScene.fail("the panned canvas did not stop drawing");
    if (panned == first)
        return myScene.fail("the canvas shows the same picture after the pan");
    // Every tile selected and then none: each is drawn again, whole, at
    // the view the pan left.
    myX.focus(myMain);
    myX.movePointer(myCanvas, 20, 20);
    myX.pressKeyWith(XK_Control_L, XK_a);
    std::vector<unsigned long> selected;
    if (!waitFor(WAIT_SECONDS, [&] { return (selected = read()) != panned && !selected.empty(); }))
        return myScene.fail("Ctrl+A over the panned canvas did not select its tiles");
    myX.click(myCanvas, 20, 20);
    std::vector<unsigned long> whole;
    if (!waitFor(WAIT_SECONDS, [&] { return steady(whole) && whole != selected; }))
        return myScene.fail("a click on the empty canvas did not take the selection away");
    if (whole != panned)
    {
        size_t differ = 0, firstAt = 0;
        for (size_t i = 0; i < whole.size() && i < panned.size(); ++i)
            if (whole[i] != panned[i] && differ++ == 0)
                firstAt = i;
        std::ostringstream why;
        why << "the canvas drawn again at the same view differs from the panned one in "
            << differ << " of " << whole.size() << " pixels, the first at ("
            << firstAt % size_t(myW) << ", " << firstAt / size_t(myW) << ")";
        return myScene.fail(why.str());
    }
    myScene.say("the panned canvas is the canvas drawn again at the same view");
    if (int failed = quit())
        return failed;
    return myScene.pass();
}
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_ws_pan", argc, argv);
    if (int status = scene.setUp({theProject}))
        return status;
    WorksheetPan test(scene);
    return test.run();
}
