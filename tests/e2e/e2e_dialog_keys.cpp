// Dialogs answer the keyboard in vonk_gui (a 1280 x 1024 screen): in the
// preference editor ("Edit > Preferences...", "Hot Keys", "Global", the row
// of "Copy"), Return pressed while the hot-key editor's key button waits
// for a key is that key, and the window stays open; OK then saves "Copy"
// bound to Return. The Rendering window answers Return with its default
// button.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>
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
    E2E_Scene scene("e2e_dialog_keys", argc, argv);
    if (int status = scene.setUp({"editors.vonk"}))
        return status;
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"editors.vonk"});
    if (!main)
        return scene.fail("vonk_gui showed no main window");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());

    scene.say("Return taken as the hot key of \"Copy\"");
    x.click(root, 48, 16);
    // "Preferences..." is the third item of "Edit".
    Window prefs = 0;
    waitFor(20, [&] {
        x.click(root, 80, 74);
        return (prefs = scene.waitWindow("Edit General Preferences", 3)) != 0 ||
               (x.click(root, 48, 16), false);
    });
    if (!prefs)
        return scene.fail("\"Preferences...\" opened no \"Edit General Preferences\" window");
    if (!waitFor(10, [&] { return hasText(x, prefs, 10, 105, 100, 20); }))
        return scene.fail("the preference window drew no category tree");
    x.click(prefs, theHotKeysX, theHotKeysY);
    if (!waitFor(10, [&] { return hasText(x, prefs, theGlobalX - 20, theGlobalY - 6, 80, 12); }))
        return scene.fail("opening \"Hot Keys\" showed no \"Global\"");
    x.click(prefs, theGlobalX, theGlobalY);
    if (!waitFor(5, [&] { return hasText(x, prefs, theCopyX - 20, theCopyY - 6, 200, 12); }))
        return scene.fail("choosing \"Hot Keys/Global\" listed no rows");
    x.click(prefs, theCopyX, theCopyY);
    // The editor's title, "Edit Hot Key:", below the list.
    if (!waitFor(5, [&] { return hasText(x, prefs, 215, 222, 100, 12); }))
        return scene.fail("picking the row of \"Copy\" showed no hot-key editor");
    const std::vector<unsigned long> waiting = [&] {
        x.click(prefs, theKeyX, theKeyY);
        pause(0.5);
        return x.readArea(prefs, theKeyX - 30, theKeyY - 8, 60, 16);
    }();
    x.pressKey(XK_Return);
    // The button shows the key taken.
    if (!waitFor(5, [&] {
            return x.isMapped(prefs) &&
                   x.readArea(prefs, theKeyX - 30, theKeyY - 8, 60, 16) != waiting;
        }))
        return scene.fail(x.isMapped(prefs)
                              ? "Return while the key button waited left the button unchanged"
                              : "Return while the key button waited closed the preference window");
    pause(0.5);
    if (!x.isMapped(prefs))
        return scene.fail("Return while the key button waited closed the preference window");
    x.click(prefs, theOkX, theOkY);
    if (!waitFor(5, [&] { return !x.isMapped(prefs); }))
        return scene.fail("OK did not close the preference window");

    // The preferences are saved when the program quits.
    x.focus(main);
    x.pressKeyWith(XK_Control_L, XK_q);
    if (gui.wait(20) != 0)
        return scene.fail("Ctrl+Q did not end vonk_gui with status 0");
    const std::string saved = readFile(scene.home() + "/.vonk/2.2/Preferences/Defaults.pref");
    if (saved.find("\"User Interface/Hot Keys/Global/Copy\": \"C-enter\";") == std::string::npos)
        return scene.fail("the saved preferences do not bind \"Copy\" to Return:\n" + saved);

    scene.say("the Rendering window: \"Close\" drawn as the default, Return closes it");
    E2E_Child render;
    if (!writeFile(scene.dir() + "/e2e.vonk", readFile(scene.data() + "/e2e.vonk")))
        return scene.fail("cannot copy e2e.vonk");
    const Window second = scene.startGui(render, {"e2e.vonk"});
    if (!second)
        return scene.fail("vonk_gui showed no main window for e2e.vonk");
    Window rendering = 0;
    waitFor(30, [&] {
        // "Render All" is the first item of "Render".
        x.click(root, 215, 16);
        pause(0.5);
        x.click(root, 240, 34);
        return waitFor(3, [&] { return (rendering = x.findWindow("Rendering")) != 0; });
    });
    if (!rendering)
        return scene.fail("\"Render All\" opened no \"Rendering\" window");
    if (!waitFor(60, [&] { return exists(scene.dir() + "/out/f.0003.tif"); }))
        return scene.fail("the render wrote no out/f.0003.tif");
    // The mark: the frame colour around the one button, once it reads
    // "Close".
    auto marked = [&] {
        int width = 0, height = 0;
        for (unsigned long pixel : x.readPixels(rendering, width, height))
            if (pixel == 0xffcc33)
                return true;
        return false;
    };
    if (!waitFor(30, marked))
        return scene.fail("the finished render's \"Close\" button is not drawn as the default");
    x.movePointer(rendering, 20, 20);
    x.focus(rendering);
    x.pressKey(XK_Return);
    if (!waitFor(10, [&] { return !x.isMapped(rendering); }))
        return scene.fail("Return left the finished render's \"Rendering\" window open");
    render.signal(SIGHUP);
    render.wait(20);
    return scene.pass();
}
