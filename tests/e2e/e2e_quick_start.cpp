// The application starts without walking the system search path: the
// help browser is looked for only when help is first asked for, so a start
// on a machine without the default browser says nothing about it on the
// terminal. The main window maps, the project loads, and the program ends
// in order on a hang-up.

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <csignal>
#include <string>

int
main(int argc, char **argv)
{
    using namespace E2E_Util;
    E2E_Scene scene("e2e_quick_start", argc, argv);
    if (int status = scene.setUp({"robust_render.vonk"}))
        return status;
    E2E_Child gui;
    Window main = scene.startGui(gui, {"robust_render.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    // What the start prints comes before the window maps; a moment more
    // lets a late line through (nothing to wait for: the line must not come).
    pause(1);
    const std::string printed = readFile(scene.log());
    if (printed.find("help browser") != std::string::npos)
        return scene.fail("the start looked for a help browser: " + printed);
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return scene.fail("after a hang-up vonk_gui " + endOf(status) + " (want status 0)");
    scene.say("main window mapped with no help-browser search at start");
    return scene.pass();
}
