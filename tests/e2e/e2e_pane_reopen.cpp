// A pane closed and opened again in a small main window, through the real
// vonk_gui on the project of tests/e2e/data/e2e.vonk (a viewer over a node
// panel and a worksheet) on a 1280 x 1024 screen with no window manager:
// at 800 x 600 the node panel is closed with its title's close button and
// opened again with "Views" > "Add Node Panel". It comes back as a pane
// beside the others at about the width it had, not half of the window:
// the viewer keeps its image as tall as before (its toolbar does not wrap
// into more rows) and the reopened panel is at most a little wider than
// it was. The viewer's image is the tallest run of pure red on the screen
// (color1 is red; the worksheet's red thumbnails are far shorter).
// Every wait is bounded; a failed run keeps a screenshot and the
// program's output.

#include "E2E_Child.h"
#include "E2E_MainWindow.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

using Box = E2E_Tree::Box;

class PaneReopen
{
public:
    PaneReopen(E2E_Scene &scene, Window main)
        : myScene(scene), myX(scene.x()), myWindow(scene, main)
    {
    }
    int run();

private:
    // The height of the tallest column of pure red in the main window.
    int imageHeight()
    {
        int w = 0, h = 0;
        const std::vector<unsigned long> px = myX.readPixels(myWindow.id(), w, h);
        int tallest = 0;
        for (int x = 0; x < w; ++x)
            for (int y = 0, run = 0; y < h; ++y)
            {
                run = (px[size_t(y) * size_t(w) + size_t(x)] & 0xffffff) == 0xff0000 ? run + 1 : 0;
                tallest = std::max(tallest, run);
            }
        return tallest;
    }
    // The node panel's pane: the outermost window of the bottom-left
    // quarter below the viewer (before), or a pane right of the viewer's
    // image that is taller than the viewer (after).
    bool pane(bool right, Box &out)
    {
        const std::vector<Box> boxes = myWindow.tree().below(myWindow.id());
        out = Box();
        for (const Box &b : boxes)
        {
            const bool fits = right ? b.x > 400 && b.y < 60 && b.height > 400 && b.width > 60 &&
                                            b.width < 780
                                    : b.x < 20 && b.y > 340 && b.width < 400 && b.height > 150;
            // The pane is the outermost: highest, then widest.
            if (fits && (out.width == 0 || b.y < out.y || (b.y == out.y && b.width > out.width)))
                out = b;
        }
        return out.width > 0;
    }
    int steadyImage()
    {
        std::vector<unsigned long> last;
        waitSteady(30, 1.0, [&] { return std::vector<unsigned long>{(unsigned long)imageHeight()}; },
                   last);
        return imageHeight();
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    E2E_MainWindow myWindow;
};

int
PaneReopen::run()
{
    // The window is made small once the start's layout has been drawn.
    if (!waitFor(30, [&] { return imageHeight() > 200; }))
        return myScene.fail("no viewer image over 200 pixels tall at the start");
    myScene.say("800 x 600");
    Box panel;
    const bool small = myWindow.resize(800, 600) && waitFor(30, [&] { return pane(false, panel); });
    if (!small)
        return myScene.fail("at 800 x 600 no node panel pane below the viewer, left of the worksheet");
    const int before = steadyImage();
    pane(false, panel);
    if (before < 100)
        return myScene.fail("at 800 x 600 the viewer's image is " + std::to_string(before) +
                            " pixels tall at the start");
    myScene.say("the viewer's image is " + std::to_string(before) + " tall, the node panel " +
                std::to_string(panel.width) + " wide at " + std::to_string(panel.x) + "," + std::to_string(panel.y));

    // The close button is the right end of the panel's title bar, drawn
    // just above the panel's window.
    myWindow.click(panel.x + panel.width - 6, panel.y - 7);
    Box gone;
    if (!waitFor(30, [&] { return !pane(false, gone); }))
        return myScene.fail("the node panel's close button left its pane");

    // "Add Node Panel" is the fourth item from the bottom.
    if (int status = myWindow.addView("Add Node Panel", 3))
        return status;
    Box again;
    if (!waitFor(30, [&] { return pane(true, again); }))
        return myScene.fail("\"Add Node Panel\" showed no pane beside the viewer");
    const int after = steadyImage();
    pane(true, again);
    myScene.say("reopened: the node panel is " + std::to_string(again.width) +
                " wide, the viewer's image " + std::to_string(after) + " tall");
    if (after < before)
        return myScene.fail("the node panel opened again " + std::to_string(again.width) +
                            " pixels wide squeezes the viewer's image from " +
                            std::to_string(before) + " to " + std::to_string(after) +
                            " pixels tall");
    if (again.width > panel.width + 40 || again.width < panel.width - 40)
        return myScene.fail("the node panel opened again is " + std::to_string(again.width) +
                            " pixels wide; it was " + std::to_string(panel.width));
    return 0;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_pane_reopen", argc, argv);
    E2E_Child gui;
    Window main = 0;
    if (int status = E2E_MainWindow::start(scene, gui, "e2e.vonk", main))
        return status;
    PaneReopen reopen(scene, main);
    if (int status = reopen.run())
        return status;
    return scene.pass();
}
