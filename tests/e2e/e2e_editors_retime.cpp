// The retiming dialog's curve and key rows with the mouse and keys, as a
// user works them in vonk_gui on tests/e2e/data/editors.vonk (frames 1 to
// 100, a 1280 x 1024 screen): "File > Retime Footage..." shows the retime
// curve as the identity over frames 1 to 100 with its key rows open; key 1
// set to frame 19, value 10 in its fields and "Fit" pressed, the plotted
// curve runs from key 0 through the point of frame 14.5, value 7.75, to the
// key; "Save" with the name typed in the file browser's File field and
// Return writes that curve into the settings file.

#include "E2E_Child.h"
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

// Whether a pixel of the square of the half size around the point of the
// window is the curve's yellow.
bool
yellowNear(E2E_X11 &x, Window window, int cx, int cy, int half)
{
    for (unsigned long c : x.readArea(window, cx - half, cy - half, 2 * half + 1, 2 * half + 1))
        if (((c >> 16) & 0xff) > 180 && ((c >> 8) & 0xff) > 180 && (c & 0xff) < 100)
            return true;
    return false;
}

// The part of the "Retime Input" window where the curve is drawn.
constexpr E2E_X11::Area theCanvas{480, 90, 300, 290};

std::vector<unsigned long>
canvasOf(E2E_X11 &x, Window window)
{
    return x.readArea(window, theCanvas.x, theCanvas.y, theCanvas.width, theCanvas.height);
}

// Clicks into a text field of the window, clears it and types the text of a
// key, ended with Return; waits until the curve is drawn anew with the key
// changed. False when it is not.
bool
typeInto(E2E_X11 &x, Window window, int fx, int fy, const std::string &text)
{
    const std::vector<unsigned long> before = canvasOf(x, window);
    x.click(window, fx, fy);
    x.pressKey(XK_End);
    for (int i = 0; i < 12; ++i)
        x.pressKey(XK_BackSpace);
    x.typeText(text);
    x.pressKey(XK_Return);
    return waitFor(WAIT_SECONDS, [&] { return canvasOf(x, window) != before; });
}

// Positions in the "Retime Input" window (950 pixels wide): the frame and
// value fields of the row of key 1, the "Fit" and "Save" buttons; after
// the fit of keys 1@1 and 10@19, the curve's point of frame 14.5.
constexpr int theFrameX = 805, theFrameY = 55;
constexpr int theValueX = 868, theValueY = 55;
constexpr int theFitX = 493, theFitY = 416;
constexpr int theSaveX = 687, theSaveY = 452;
constexpr int theCurveX = 677, theCurveY = 118;
// The File field of the "Choose A File..." browser.
constexpr int theFileX = 308, theFileY = 385;

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_editors_retime", argc, argv);
    if (int status = scene.setUp({"editors.vonk"}))
        return status;
    E2E_Child gui;
    if (!scene.startGui(gui, {"editors.vonk"}))
        return scene.fail("vonk_gui showed no main window");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());

    scene.say("retiming dialog");
    x.click(root, 30, 16);
    if (!scene.waitMenus(1))
        return scene.fail("a click on \"File\" left no menu up");
    // "Retime Footage..." is the fifth item of "File".
    x.click(root, 70, 106);
    Window dialog = scene.waitWindow("Retime Input", WAIT_SECONDS);
    if (!dialog)
        return scene.fail("\"File > Retime Footage...\" opened no \"Retime Input\" window");
    if (!scene.waitDrawn(dialog))
        return scene.fail("the \"Retime Input\" window was never drawn");
    int width = 0, height = 0;
    if (!x.getSize(dialog, width, height) || width != 950)
        return scene.fail("the retiming dialog is " + std::to_string(width) +
                          " wide, not 950: the positions of this scenario do not hold");
    // The identity over frames 1 to 100 crosses the middle of the canvas.
    if (!waitFor(WAIT_SECONDS, [&] { return yellowNear(x, dialog, 628, 203, 4); }))
        return scene.fail("the retime curve does not run through frame 50, value 50");

    x.focus(dialog);
    if (!typeInto(x, dialog, theFrameX, theFrameY, "19") ||
        !typeInto(x, dialog, theValueX, theValueY, "10"))
        return scene.fail("a key's frame or value typed in did not change the curve drawn");
    x.click(dialog, theFitX, theFitY);
    if (!waitFor(WAIT_SECONDS, [&] { return yellowNear(x, dialog, theCurveX, theCurveY, 5); }))
        return scene.fail("after key 1 was set to frame 19, value 10 and Fit, the curve does "
                          "not pass through frame 14.5, value 7.75 on its way to the key");

    x.click(dialog, theSaveX, theSaveY);
    Window browser = scene.waitWindow("Choose A File...", WAIT_SECONDS);
    if (!browser)
        return scene.fail("\"Save\" opened no file browser");
    if (!scene.waitDrawn(browser))
        return scene.fail("the file browser was never drawn");
    x.focus(browser);
    x.click(browser, theFileX, theFileY);
    x.typeText("kept.retime");
    x.pressKey(XK_Return);
    const std::string path = scene.dir() + "/kept.retime";
    std::string saved;
    if (!waitFor(WAIT_SECONDS,
                 [&] { return (saved = readFile(path)).find("retime:") != std::string::npos; }))
        return scene.fail("\"Save\" wrote no settings file " + path);
    if (saved.find("retime: constant 1@1 linear 10@19 constant;") == std::string::npos)
        return scene.fail("the saved retime curve is not keys 1@1 and 10@19: " + saved);
    return scene.pass();
}
