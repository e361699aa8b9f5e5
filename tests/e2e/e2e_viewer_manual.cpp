// A layout saved with the viewer's front buffer in Manual update mode
// (viewer_manual.vonk: colour bars in the front buffer, pure blue in the
// reference buffer, the main window where the project puts it), opened
// through vonk_gui and judged on the screen's pixels:
//
//  - the front buffer is not brought up to date by itself: the viewer
//    shows the box over the image, and the box says why under its heading
//    line, not the heading alone;
//  - "y" over the image (Update Foreground Buffer) shows the colour bars,
//    also where the box stood.
//
//     e2e_viewer_manual --gui <vonk_gui> --render <vonk_render> --plugin <file>...
//                       --data <fixture directory> --keep <directory for failures>

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

// ViewerScreen places of the layout (main window at 6, 5): a bar of the colour
// bars and the inside of the box the viewer draws over the canvas, split
// into the band of its heading line and the rest below it.
// The green bar's place lies inside the box.
const int theGreyBarX = 248, theGreenBarX = 555, theBarY = 261;
const int theBoxLeft = 296, theBoxWidth = 520;
const int theHeadingTop = 193, theHeadingHeight = 14;
const int theReasonTop = 208, theReasonHeight = 205;

int
channel(unsigned long p, int shift)
{
    return int((p >> shift) & 0xff);
}

bool
near(unsigned long a, unsigned long b)
{
    for (int shift : {16, 8, 0})
        if (std::abs(channel(a, shift) - channel(b, shift)) > 3)
            return false;
    return true;
}

struct ViewerScreen
{
    E2E_Scene &scene;
    Window root;

    std::vector<unsigned long> area(int x, int y, int width, int height) const
    {
        return scene.x().readArea(root, x, y, width, height);
    }
    unsigned long pixel(int x, int y) const
    {
        const std::vector<unsigned long> one = area(x, y, 1, 1);
        return one.empty() ? 0xffffffffUL : one[0];
    }
    int heading() const
    {
        return litPixels(area(theBoxLeft, theHeadingTop, theBoxWidth, theHeadingHeight));
    }
    int reason() const
    {
        return litPixels(area(theBoxLeft, theReasonTop, theBoxWidth, theReasonHeight));
    }
    bool bars() const
    {
        return near(pixel(theGreyBarX, theBarY), 0xbebebe) &&
               near(pixel(theGreenBarX, theBarY), 0x00be00);
    }
};

int
manualBuffer(E2E_Scene &scene, ViewerScreen &s)
{
    scene.say("the front buffer in Manual update mode, not yet updated");
    if (!waitFor(60, [&] { return s.heading() > 20; }))
        return scene.fail("the viewer shows no box over the image for the front buffer that "
                          "waits for an update");
    if (s.bars())
        return scene.fail("the front buffer in Manual update mode was updated by itself");
    // The reason is drawn with the heading, in the same redraw.
    if (!waitFor(10, [&] { return s.reason() > 20; }))
        return scene.fail("the box over the image gives its heading only (" +
                          std::to_string(s.heading()) + " lit pixels), no reason (" +
                          std::to_string(s.reason()) + ")");
    return 0;
}

int
update(E2E_Scene &scene, ViewerScreen &s)
{
    scene.say("\"y\" over the image updates the front buffer");
    // A key sent before the viewer took the pointer's entry may go
    // elsewhere: "y" is pressed again until the bars show (a second update
    // of an up-to-date buffer does nothing).
    if (!waitFor(WAIT_SECONDS, [&] {
            s.scene.x().movePointer(s.root, 555, 330);
            s.scene.x().pressKey(XK_y);
            return waitFor(10, [&] { return s.bars(); });
        }))
        return scene.fail("\"y\" over the image does not show the colour bars");
    return 0;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_viewer_manual", argc, argv);
    if (int status = scene.setUp({"viewer_manual.vonk"}))
        return status;
    E2E_Child gui;
    if (!scene.startGui(gui, {"viewer_manual.vonk"}))
        return scene.fail("no main window for viewer_manual.vonk");
    ViewerScreen s{scene, DefaultRootWindow(scene.x().display())};
    int status = 0;
    for (int (*phase)(E2E_Scene &, ViewerScreen &) : {manualBuffer, update})
        if (status == 0)
            status = phase(scene, s);
    gui.signal(SIGHUP);
    if (gui.wait(20) == -2)
    {
        gui.signal(SIGKILL);
        gui.wait(5);
        if (status == 0)
            return scene.fail("vonk_gui did not end on a hang-up");
    }
    return status == 0 ? scene.pass() : status;
}
