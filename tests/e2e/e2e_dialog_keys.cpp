// Dialogs answer the keyboard in vonk_gui (a 1280 x 1024 screen): after
// "Render All", the Rendering window of the finished render draws its
// "Close" button as the default and answers Return with it.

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

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_dialog_keys", argc, argv);
    if (int status = scene.setUp({"e2e.vonk"}))
        return status;
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());

    scene.say("the Rendering window: \"Close\" drawn as the default, Return closes it");
    E2E_Child render;
    const Window main = scene.startGui(render, {"e2e.vonk"});
    if (!main)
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
