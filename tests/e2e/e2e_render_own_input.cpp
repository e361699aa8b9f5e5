// "Render All" in vonk_gui (a 1280 x 1024 screen) on a project whose only
// output names the project file itself: the render is refused before its
// first frame, the error box says so naming the node and the file, and the
// project file is byte for byte what it was.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Text.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>

#include <csignal>
#include <string>

using namespace E2E_Util;

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_render_own_input", argc, argv);
    E2E_Child gui;
    Window main = 0;
    if (int status = scene.startToRender(gui, "render_own.vonk", main))
        return status;
    const std::string file = scene.dir() + "/render_own.vonk";
    const std::string before = readFile(file);
    if (before.find("path.file_id: \"render_own.vonk\"") == std::string::npos)
        return scene.fail("render_own.vonk does not write over itself");
    E2E_X11 &x = scene.x();
    // "Render All", the first item of the main menu's "Render", until the
    // refusal's error box is up (a click may come before the menu takes
    // clicks). The refused render never gets to a Rendering window.
    const Window root = DefaultRootWindow(x.display());
    Window error = 0;
    waitFor(30, [&] {
        x.click(root, 215, 16);
        pause(0.5);
        x.click(root, 240, 34);
        return waitFor(3, [&] { return (error = x.findWindow("Error")) != 0 && x.isMapped(error); });
    });
    if (!error || !x.isMapped(error) || !scene.waitDrawn(error))
        return scene.fail("\"Render All\" of an output over its own project showed no error");
    for (const char *text : {"Rendering failed at frame 1", "Image Out node 'out'",
                             "'render_own.vonk'", "project file"})
        if (!waitFor(10, [&] { return E2E_Text::shows(x, error, text); }))
            return scene.fail(std::string("the error box of the refused render does not show \"") +
                              text + "\"");
    if (readFile(file) != before)
        return scene.fail("the refused render changed render_own.vonk");
    scene.say("the output over its own project is refused, naming the node and the file, and "
              "the project is unchanged");
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return scene.fail("after SIGHUP vonk_gui " + endOf(status));
    if (readFile(file) != before)
        return scene.fail("render_own.vonk changed after the refused render");
    return scene.pass();
}
