// Stopping a render in vonk_gui (a 1280 x 1024 screen). The project's
// viewer shows a chain of 24 blurs of a 2048 x 1556 colour, so its request
// is still computing when "Render All" queues the ten frames of the same
// chain behind it. The Rendering window's button then aborts the viewer's
// request and drops the render's queued frames: the render must end, the
// window must show it ended (its button turns "Close", drawn as the
// default), and the frames not computed are not written. A new render
// afterwards runs to its last frame: nothing was left waiting.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>

#include <csignal>
#include <string>

using namespace E2E_Util;

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_robust_render", argc, argv);
    if (int status = scene.setUp({"render_stop.vonk"}))
        return status;
    if (!makeDirs(scene.dir() + "/out"))
        return scene.fail("cannot make the output folder");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());

    E2E_Child gui;
    const Window main = scene.startGui(gui, {"render_stop.vonk"});
    if (!main)
        return scene.fail("vonk_gui showed no main window for render_stop.vonk");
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
    scene.say("the render is under way: its window's Cancel button");
    // The one button is centred at the foot of the window.
    int width = 0, height = 0;
    if (!x.getSize(rendering, width, height))
        return scene.fail("the Rendering window has no size");
    x.click(rendering, width / 2, height - 14);

    // The mark: the frame colour around the one button, once it reads
    // "Close" at the end of the render.
    auto ended = [&] {
        int w = 0, h = 0;
        for (unsigned long pixel : x.readPixels(rendering, w, h))
            if (pixel == 0xffcc33)
                return true;
        return false;
    };
    if (!waitFor(60, ended))
        return scene.fail("after Cancel the Rendering window does not show the render ended");
    const std::string last = scene.dir() + "/out/slow.0010.tif";
    if (exists(last))
        return scene.fail("Cancel did not stop the render: its last frame out/slow.0010.tif "
                          "was written");
    scene.say("the stopped render ended and its window shows it");

    // "Close" closes the window of the ended render.
    x.click(rendering, width / 2, height - 14);
    if (!waitFor(20, [&] { return !x.isMapped(rendering); }))
        return scene.fail("\"Close\" left the stopped render's Rendering window open");
    waitFor(30, [&] {
        x.click(root, 215, 16);
        pause(0.5);
        x.click(root, 240, 34);
        return waitFor(3, [&] { return x.isMapped(rendering); });
    });
    if (!waitFor(240, [&] { return exists(last); }))
        return scene.fail("a render after the stopped one did not write out/slow.0010.tif");
    gui.signal(SIGHUP);
    gui.wait(30);
    return scene.pass();
}
