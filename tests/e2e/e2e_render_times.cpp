// The Rendering window of vonk_gui (a 1280 x 1024 screen) during a render
// of ten heavy frames: each of its times is labelled for what it measures.
// The time the current frame has taken reads as a frame's time, beside
// "Last Frame Time:" and "Total Rendering Time:", and no row says only
// "Time Elapsed:", which beside the render's total reads as the render's
// own time.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Text.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>

#include <csignal>
#include <string>
#include <vector>

using namespace E2E_Util;

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_render_times", argc, argv);
    E2E_Child gui;
    Window main = 0;
    if (int status = scene.startToRender(gui, "render_stop.vonk", main))
        return status;
    E2E_X11 &x = scene.x();
    const Window rendering = scene.renderAll();
    if (!rendering)
        return scene.fail("\"Render All\" opened no \"Rendering\" window");
    // The rows are there once the total is shown.
    if (!waitFor(WAIT_SECONDS, [&] { return E2E_Text::shows(x, rendering, "Total Rendering Time:"); }))
        return scene.fail("the Rendering window shows no \"Total Rendering Time:\" row");
    for (const char *caption : {"Last Frame Time:", "Frame Time Elapsed:"})
        if (!E2E_Text::shows(x, rendering, caption))
            return scene.fail(std::string("the Rendering window has no row \"") + caption +
                              "\" beside \"Total Rendering Time:\"");
    // "Time Elapsed:" alone, not as the end of the frame's caption.
    int w = 0, h = 0;
    const std::vector<unsigned long> px = x.readPixels(rendering, w, h);
    const size_t alone = E2E_Text::findAll(x, px, w, h, "Time Elapsed:").size();
    const size_t framed = E2E_Text::findAll(x, px, w, h, "Frame Time Elapsed:").size();
    if (alone > framed)
        return scene.fail("a row of the Rendering window reads only \"Time Elapsed:\" beside "
                          "\"Total Rendering Time:\": which time it measures is not said");
    scene.say("the current frame's time, the last frame's and the render's total each say "
              "what they measure");
    // Cancel ends the render.
    scene.clickRenderButton(rendering);
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return scene.fail("after SIGHUP vonk_gui " + endOf(status));
    return scene.pass();
}
