// A hot key changed in the preference editor with the mouse and keys, as a
// user does it in vonk_gui (a 1280 x 1024 screen): "Edit > Preferences...",
// "Hot Keys" opened in the category tree, "Global" chosen, the row of
// "Copy" (Ctrl+C) picked; a click on the hot-key editor's key button and
// the K key make it Ctrl+K; a second click and Return make it Ctrl+Return
// without closing the window (Return is the key taken, not "Confirm
// Yes"); OK closes the window and Ctrl+Q quits, and the saved preference
// file binds "Copy" to "C-enter".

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

// Whether a pixel of the area of the window is light text.
bool
hasText(E2E_X11 &x, Window window, int ax, int ay, int width, int height)
{
    for (unsigned long c : x.readArea(window, ax, ay, width, height))
        if (((c >> 16) & 0xff) > 170 && ((c >> 8) & 0xff) > 170 && (c & 0xff) > 170)
            return true;
    return false;
}

// Positions in the 600 x 475 "Edit General Preferences" window: the
// "Hot Keys" folding arrow, "Global" below it once open, the row of
// "Copy" in the list, the key button of the hot-key editor, OK.
constexpr int theHotKeysX = 16, theHotKeysY = 117;
constexpr int theGlobalX = 62, theGlobalY = 154;
constexpr int theCopyX = 240, theCopyY = 79;
constexpr int theKeyX = 432, theKeyY = 268;
constexpr int theOkX = 405, theOkY = 458;

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_editors_hotkeys", argc, argv);
    if (int status = scene.setUp({"editors.vonk"}))
        return status;
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"editors.vonk"});
    if (!main)
        return scene.fail("vonk_gui showed no main window");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());

    scene.say("hot key");
    x.click(root, 48, 16);
    if (!scene.waitMenus(1))
        return scene.fail("a click on \"Edit\" left no menu up");
    // "Preferences..." is the third item of "Edit".
    x.click(root, 80, 74);
    const Window prefs = scene.waitWindow("Edit General Preferences", WAIT_SECONDS);
    if (!prefs)
        return scene.fail("\"Preferences...\" opened no \"Edit General Preferences\" window");
    if (!scene.waitDrawn(prefs))
        return scene.fail("the preference window was never drawn");
    // "Hot Keys" unfolded shows "Global" below it.
    const std::vector<unsigned long> folded =
        x.readArea(prefs, theGlobalX - 20, theGlobalY - 6, 80, 12);
    x.click(prefs, theHotKeysX, theHotKeysY);
    if (!waitFor(WAIT_SECONDS, [&] {
            return x.readArea(prefs, theGlobalX - 20, theGlobalY - 6, 80, 12) != folded;
        }))
        return scene.fail("unfolding \"Hot Keys\" showed nothing below it");
    x.click(prefs, theGlobalX, theGlobalY);
    if (!waitFor(WAIT_SECONDS, [&] { return hasText(x, prefs, theCopyX - 20, theCopyY - 6, 200, 12); }))
        return scene.fail("choosing \"Hot Keys/Global\" listed no rows");
    x.click(prefs, theCopyX, theCopyY);
    // The editor's title, "Edit Hot Key:", below the list.
    if (!waitFor(WAIT_SECONDS, [&] { return hasText(x, prefs, 215, 222, 100, 12); }))
        return scene.fail("picking the row of \"Copy\" showed no hot-key editor");
    // The key button waits for a key once clicked, and shows the key
    // pressed then.
    auto keyButton = [&] { return x.readArea(prefs, theKeyX - 40, theKeyY - 8, 80, 16); };
    x.focus(prefs);
    const std::vector<unsigned long> idle = keyButton();
    x.click(prefs, theKeyX, theKeyY);
    std::vector<unsigned long> waiting;
    if (!waitFor(WAIT_SECONDS, [&] { return (waiting = keyButton()) != idle; }))
        return scene.fail("a click on the key button did not make it wait for a key");
    x.pressKey(XK_k);
    // The prompt below the button reads "Press key to be assigned..." while
    // it waits, and is empty once the key is taken.
    auto prompting = [&] { return hasText(x, prefs, 215, 284, 150, 12); };
    if (!waitFor(WAIT_SECONDS, [&] { return keyButton() != waiting && !prompting(); }))
        return scene.fail("the key button did not take the key pressed");
    // Return, while the key button waits for a key again, is that key: the
    // window stays open and the prompt goes.
    x.click(prefs, theKeyX, theKeyY);
    if (!waitFor(WAIT_SECONDS, prompting))
        return scene.fail("a second click on the key button did not make it wait for a key");
    x.pressKey(XK_Return);
    if (!waitFor(WAIT_SECONDS, [&] { return !x.isMapped(prefs) || !prompting(); }) ||
        !x.isMapped(prefs))
        return scene.fail(x.isMapped(prefs)
                              ? "Return while the key button waited was not taken as the key"
                              : "Return while the key button waited closed the preference window");
    x.click(prefs, theOkX, theOkY);
    if (!waitFor(WAIT_SECONDS, [&] { return !x.isMapped(prefs); }))
        return scene.fail("OK did not close the preference window");

    // The preferences are saved when the program quits.
    x.focus(main);
    x.pressKeyWith(XK_Control_L, XK_q);
    if (gui.wait(WAIT_SECONDS) != 0)
        return scene.fail("Ctrl+Q did not end vonk_gui with status 0");
    const std::string saved = readFile(scene.home() + "/.vonk/2.2/Preferences/Defaults.pref");
    if (saved.find("\"User Interface/Hot Keys/Global/Copy\": \"C-enter\";") == std::string::npos)
        return scene.fail("the saved preferences do not bind \"Copy\" to Ctrl+Return:\n" + saved);
    return scene.pass();
}
