// The viewer follows a new project, worked as a user works it in vonk_gui:
// a sequence that is red at frame 1 and blue at frame 10 is shown in the
// viewer at frame 10 (blue). Its node is clicked and its Flip ticked on the
// node panel (a change that leaves the blue as it is), so that Ctrl+N asks
// whether to save it; answered No, a new, empty project is made, whose time
// is frame 1: the viewer shows none of the old project's image. The same
// sequence is imported into the new project ("Import Footage...", Ctrl+I,
// its path typed) and its node clicked on the worksheet: the viewer shows
// it at the new project's frame 1 (red), not at the frame the old project
// stood on.
//
// The places are those of the project's window layout (a main window of
// 1254 x 983 at (6, 5) on a 1280 x 1024 screen).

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

// The middle of the image in the viewer, a place in the viewer off the
// image, the project's node on the worksheet and its Flip box on the node
// panel, the No button of the save question, the File field of the
// "Import Footage..." window (in the window) and the imported node's tile
// on the worksheet.
constexpr int theImageX = 555, theImageY = 249;
constexpr int theViewerX = 640, theViewerY = 350;
constexpr int theOldNodeX = 680, theOldNodeY = 581;
constexpr int theFlipX = 136, theFlipY = 602;
// "No" of the save question, from its right end and its top.
constexpr int theNoFromRight = 116, theNoFromTop = 83;
constexpr int theFileFieldX = 259, theFileFieldY = 361;
constexpr int theNodeX = 690, theNodeY = 625;

int
channel(unsigned long p, int shift)
{
    return int((p >> shift) & 0xff);
}

bool
isRed(unsigned long p)
{
    return channel(p, 16) > 0xf0 && channel(p, 8) < 0x10 && channel(p, 0) < 0x10;
}

bool
isBlue(unsigned long p)
{
    return channel(p, 16) < 0x10 && channel(p, 8) < 0x10 && channel(p, 0) > 0xf0;
}

std::string
hex(unsigned long p)
{
    char text[16];
    std::snprintf(text, sizeof(text), "#%06lx", p);
    return text;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_new_project", argc, argv);
    if (int status = scene.setUp({"newproject.vonk", "newproject_source.vonk"}))
        return status;
    if (!makeDirs(scene.dir() + "/footage"))
        return scene.fail("cannot make the footage folder");
    E2E_Child batch;
    if (!batch.start({scene.render(), "newproject_source.vonk"}, scene.dir(),
                     scene.settings(scene.home()), scene.root() + "/render.log"))
        return scene.fail("cannot start " + scene.render());
    if (batch.wait(120) != 0 || !exists(scene.dir() + "/footage/seq.0010.tif"))
        return scene.fail("vonk_render wrote no footage:\n" +
                          readFile(scene.root() + "/render.log"));

    E2E_Child gui;
    const Window main = scene.startGui(gui, {"newproject.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    auto shown = [&] {
        const std::vector<unsigned long> p = x.readArea(root, theImageX, theImageY, 1, 1);
        return p.empty() ? 0ul : p[0];
    };
    // A failure keeps its screenshot while the program still shows it.
    auto end = [&](const std::string &what) {
        const int status = scene.fail(what);
        gui.signal(SIGHUP);
        gui.wait(20);
        return status;
    };
    if (!waitFor(30, [&] { return isBlue(shown()); }))
        return end("the viewer does not show frame 10 of the sequence (blue) but " +
                   hex(shown()));
    pause(1);

    scene.say("the shown node changed: its Flip ticked");
    x.click(root, theOldNodeX, theOldNodeY);
    pause(2);
    x.click(root, theFlipX, theFlipY);
    pause(1);

    scene.say("Ctrl+N, the save question answered No: a new, empty project");
    x.movePointer(root, theViewerX, theViewerY);
    x.focus(main);
    x.pressKeyWith(XK_Control_L, XK_n);
    const Window confirm = scene.waitWindow("Confirm", 10);
    if (!confirm)
        return end("Ctrl+N on a changed project did not ask whether to save it");
    // The question takes a click once it is drawn: on a slow run it is
    // mapped well before that.
    if (!scene.waitDrawn(confirm))
        return end("the save question is not drawn");
    // The question is as wide as the project's path, centred: "No" is
    // found from its right end.
    int confirmWidth = 0, confirmHeight = 0;
    if (!x.getSize(confirm, confirmWidth, confirmHeight))
        return end("the save question has no size");
    // A click that a loaded machine delivers while the question is still
    // settling is given again, at most three times.
    bool closed = false;
    for (int attempt = 0; attempt < 3 && !closed; ++attempt)
    {
        // On top, whatever a late focus change of the main window did to
        // the stacking, so that the click reaches the question.
        XRaiseWindow(x.display(), confirm);
        XSync(x.display(), False);
        x.click(confirm, confirmWidth - theNoFromRight, theNoFromTop);
        closed = waitFor(10, [&] { return !x.isMapped(confirm); });
    }
    if (!closed)
        return end("the save question did not close on No");
    if (!waitFor(10, [&] { return !isBlue(shown()); }))
        return end("after Ctrl+N the viewer still shows the old project's frame 10");

    scene.say("the sequence imported into the new project");
    x.movePointer(root, theViewerX, theViewerY);
    x.focus(main);
    x.pressKeyWith(XK_Control_L, XK_i);
    const Window browser = scene.waitWindow("Import Footage...", 10);
    if (!browser)
        return end("Ctrl+I opened no \"Import Footage...\" window");
    pause(1);
    x.focus(browser);
    x.click(browser, theFileFieldX, theFileFieldY);
    x.typeText(scene.dir() + "/footage/seq.$F4.tif");
    x.pressKey(XK_Return);
    pause(2);
    x.sendDelete(browser);
    if (!waitFor(5, [&] { return !x.isMapped(browser); }))
        return end("the \"Import Footage...\" window did not close");

    scene.say("its node clicked on the worksheet");
    x.click(root, theNodeX, theNodeY);
    unsigned long now = 0;
    if (!waitFor(20, [&] { return isRed(now = shown()) || isBlue(now); }))
        return end("the clicked node is not shown in the viewer (" + hex(now) + ")");
    // Whatever the viewer draws once it has settled.
    pause(1);
    now = shown();
    if (!isRed(now))
        return end("the new project's node is shown at the old project's frame 10 (" +
                   hex(now) + "), not at the new project's frame 1 (red)");
    gui.signal(SIGHUP);
    gui.wait(20);
    return scene.pass();
}
