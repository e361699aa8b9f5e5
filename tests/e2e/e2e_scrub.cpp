// Scrubbing worked as a user works it, in vonk_gui on a sequence of ten
// greys (darkest at frame 1) shown in the viewer at frame 10: the time
// slider is pressed at its end and dragged back while the button stays
// down. Held still over an earlier frame, the viewer shows that frame (its
// grey is the one it shows after the button is let go there); dragged on
// and held again, it shows the new frame, still before the release.
//
// The places are those of the project's window layout (a main window of
// 1254 x 983 at (6, 5) on a 1280 x 1024 screen).

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <csignal>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

// On the screen: the slider's row and the x of its last frame, two places
// further back, and a pixel of the image in the viewer.
constexpr int theSliderY = 976;
constexpr int theEndX = 690, theFirstHoldX = 400, theSecondHoldX = 250;
constexpr int theImageX = 573, theImageY = 249;

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_scrub", argc, argv);
    if (int status = scene.setUp({"scrub.vonk", "scrub_source.vonk"}))
        return status;
    if (!makeDirs(scene.dir() + "/footage"))
        return scene.fail("cannot make the footage folder");
    E2E_Child batch;
    if (!batch.start({scene.render(), "scrub_source.vonk"}, scene.dir(),
                     scene.settings(scene.home()), scene.root() + "/render.log"))
        return scene.fail("cannot start " + scene.render());
    if (batch.wait(120) != 0 || !exists(scene.dir() + "/footage/seq.0010.tif"))
        return scene.fail("vonk_render wrote no footage:\n" +
                          readFile(scene.root() + "/render.log"));

    E2E_Child gui;
    if (!scene.startGui(gui, {"scrub.vonk"}))
        return scene.fail("no main window within 60 s");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    auto shown = [&] {
        const std::vector<unsigned long> p = x.readArea(root, theImageX, theImageY, 1, 1);
        return p.empty() ? 0ul : p[0];
    };
    // Frame 10's grey (0.9) once the viewer has drawn it.
    unsigned long last = 0;
    if (!waitFor(30, [&] { return ((last = shown()) & 0xff) > 0xd0; }))
        return scene.fail("the viewer does not show frame 10 of the sequence");
    pause(1);

    auto dragTo = [&](int from, int to) {
        for (int step = 1; step <= 10; ++step)
        {
            x.movePointer(root, from + (to - from) * step / 10, theSliderY);
            pause(0.05);
        }
    };

    scene.say("the slider pressed at frame 10, dragged back and held");
    x.movePointer(root, theEndX, theSliderY);
    pause(0.3);
    x.pressButton(1);
    dragTo(theEndX, theFirstHoldX);
    unsigned long held = last;
    const bool changed = waitFor(5, [&] { return (held = shown()) != last; });
    pause(0.5);
    held = shown();
    if (!changed)
    {
        x.releaseButton(1);
        return scene.fail("held over an earlier frame, the viewer still shows frame 10");
    }

    scene.say("dragged on and held again");
    dragTo(theFirstHoldX, theSecondHoldX);
    unsigned long again = held;
    const bool followed = waitFor(5, [&] { return (again = shown()) != held; });
    pause(0.5);
    again = shown();
    x.releaseButton(1);
    if (!followed)
        return scene.fail("dragged on and held, the viewer kept the frame it showed before");

    // Let go where it was held: the frame shown is the one seen while held.
    pause(2);
    const unsigned long released = shown();
    gui.signal(SIGHUP);
    gui.wait(20);
    if (released != again)
        return scene.fail("the frame shown while held is not the one shown after the release");
    if ((again & 0xff) >= (held & 0xff))
        return scene.fail("the frame shown further back is not darker than the one before");
    return scene.pass();
}
