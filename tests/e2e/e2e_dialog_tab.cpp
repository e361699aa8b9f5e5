// Tab in the dialogs of vonk_gui (keyboard.vonk on a 1280 x 1024 screen):
// the preferences (Edit > "Preferences...") open with the keyboard focus on
// OK; Tab moves it through the dialog's buttons with a mark drawn on the
// one that has it, Shift+Tab moves it back, and Space presses the marked
// button ("Cancel" closes the dialog).

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>
#include <string>
#include <vector>

using namespace E2E_Util;

namespace
{
// The Edit menu's title.
const int theEditX = 57, theEditY = 15;
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_dialog_tab", argc, argv);
    if (int status = scene.setUp({"keyboard.vonk"}))
        return status;
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"keyboard.vonk"});
    if (!main || !scene.waitDrawn(main))
        return scene.fail("no main window within 60 s");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());

    scene.say("Edit > Preferences... opens the preferences");
    Window prefs = 0;
    waitFor(WAIT_SECONDS, [&] {
        if (x.openMenus().empty())
            x.click(root, theEditX, theEditY);
        if (!waitFor(5, [&] { return x.openMenus().size() == 1; }))
            return false;
        // Undo and Redo are greyed: Down highlights "Preferences...".
        x.pressKey(XK_Down);
        x.pressKey(XK_Return);
        return (prefs = scene.waitWindow("Edit General Preferences", 5)) != 0;
    });
    if (!prefs || !scene.waitDrawn(prefs))
        return scene.fail("Edit > Preferences... opened no \"Edit General Preferences\" window");
    int width = 0, height = 0;
    x.getSize(prefs, width, height);
    x.movePointer(prefs, width / 2, height / 3);
    x.focus(prefs);
    auto pixels = [&] {
        int w = 0, h = 0;
        return x.readPixels(prefs, w, h);
    };
    std::vector<unsigned long> shown;
    waitSteady(WAIT_SECONDS, 1, pixels, shown);

    scene.say("Tab moves the marked focus through the dialog's buttons, Shift+Tab back");
    // OK is marked; each Tab marks another button: Apply, Cancel.
    std::vector<std::vector<unsigned long>> marks = {shown};
    for (int i = 1; i <= 2; ++i)
    {
        x.pressKey(XK_Tab);
        std::vector<unsigned long> now;
        if (!waitFor(20, [&] {
                now = pixels();
                for (const auto &earlier : marks)
                    if (now == earlier)
                        return false;
                return !now.empty();
            }))
            return scene.fail("Tab " + std::to_string(i) +
                              " in the preferences changed no pixel, or showed a mark seen "
                              "before");
        waitSteady(20, 0.5, pixels, now);
        marks.push_back(now);
    }
    x.pressKeyWith(XK_Shift_L, XK_Tab);
    if (!waitFor(20, [&] { return pixels() == marks[1]; }))
        return scene.fail("Shift+Tab did not mark the button the first Tab marked");
    x.pressKey(XK_Tab);
    if (!waitFor(20, [&] { return pixels() == marks[2]; }))
        return scene.fail("Tab after Shift+Tab did not mark the third button again");

    scene.say("Space presses the marked button: Cancel closes the preferences");
    x.pressKey(XK_space);
    if (!waitFor(20, [&] { return !x.isMapped(prefs); }))
        return scene.fail("Space on the marked \"Cancel\" left the preferences open");

    gui.signal(SIGHUP);
    gui.wait(20);
    return scene.pass();
}
