// The retiming dialog's key rows follow its curve, as a user sees them in
// vonk_gui on tests/e2e/data/editors.vonk (frames 1 to 100, a 1280 x 1024
// screen): "File > Retime Footage..." shows the identity over frames 1 to
// 100 with its rows "1 1" and "100 100"; the End field set to 50 makes the
// curve the identity over 1 to 50 and the second row reads "50 50" at once;
// the key then dragged down in the curve changes that row while the drag
// goes on, and the row keeps what the drop left. The row is read back as
// the pixels of its two fields. Every wait is bounded; a failed run keeps a
// screenshot and the program's output.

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

// Positions in the "Retime Input" window (950 pixels wide): the End field,
// the two fields of the row of key 1, and after End 50 the key at frame 50,
// value 50 in the curve.
constexpr int theEndX = 125, theEndY = 419;
constexpr int theRowX = 790, theRowY = 47, theRowW = 110, theRowH = 16;
constexpr int theKeyX = 628, theKeyY = 205;

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_retime_rows", argc, argv);
    if (int status = scene.setUp({"editors.vonk"}))
        return status;
    E2E_Child gui;
    if (!scene.startGui(gui, {"editors.vonk"}))
        return scene.fail("vonk_gui showed no main window");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());

    scene.say("retiming dialog");
    x.click(root, 30, 16);
    pause(0.7);
    // "Retime Footage..." is the fifth item of "File".
    x.click(root, 70, 106);
    Window dialog = scene.waitWindow("Retime Input", 10);
    if (!dialog)
        return scene.fail("\"File > Retime Footage...\" opened no \"Retime Input\" window");
    pause(1.5);
    int width = 0, height = 0;
    if (!x.getSize(dialog, width, height) || width != 950)
        return scene.fail("the retiming dialog is " + std::to_string(width) +
                          " wide, not 950: the positions of this scenario do not hold");
    auto row = [&] { return x.readArea(dialog, theRowX, theRowY, theRowW, theRowH); };
    const std::vector<unsigned long> identity = row();

    scene.say("end");
    x.focus(dialog);
    x.click(dialog, theEndX, theEndY);
    x.pressKey(XK_End);
    for (int i = 0; i < 6; ++i)
        x.pressKey(XK_BackSpace);
    x.typeText("50");
    x.pressKey(XK_Return);
    std::vector<unsigned long> ended;
    if (!waitFor(5, [&] { return (ended = row()) != identity; }))
        return scene.fail("after End was set to 50 the row of key 1 still reads \"100 100\"");
    pause(0.5);
    ended = row();

    scene.say("drag");
    x.movePointer(dialog, theKeyX, theKeyY);
    x.pressButton(1);
    for (int i = 1; i <= 6; ++i)
    {
        x.movePointer(dialog, theKeyX, theKeyY + 8 * i);
        pause(0.05);
    }
    std::vector<unsigned long> dragging;
    const bool followed = waitFor(5, [&] { return (dragging = row()) != ended; });
    x.releaseButton(1);
    XSync(x.display(), False);
    if (!followed)
        return scene.fail("the row of key 1 did not follow the key while it was dragged");
    pause(1);
    if (row() == ended)
        return scene.fail("after the drop the row of key 1 shows the key where it was before "
                          "the drag");
    return scene.pass();
}
