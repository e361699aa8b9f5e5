// Undo of an ungroup worked as a user works it, in vonk_gui on a group
// "comp" with two outputs (its blur, read by a gamma outside, and its
// brightness, which nothing outside reads): "Ungroup" from the group tile's
// menu puts its nodes at the top level (the saved project has no group),
// and Ctrl+Z brings the group back as it was: its name, both outputs, its
// place and the gamma reading it (the saved project read back).
//
// The places clicked are those of the project's window layout (a main
// window of 1254 x 983 at (6, 5) on a 1280 x 1024 screen).

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <csignal>
#include <string>

namespace
{
using namespace E2E_Util;

void
pause(double seconds)
{
    waitFor(seconds, [] { return false; });
}

// On the screen: the group's tile, its menu's "Ungroup", empty worksheet,
// the viewer.
constexpr int theTileX = 935, theTileY = 592;
constexpr int theUngroupX = 890, theUngroupY = 640;
constexpr int theSheetX = 900, theSheetY = 800;
constexpr int theViewerX = 640, theViewerY = 300;

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_undo", argc, argv);
    if (int status = scene.setUp({"undo.vonk"}))
        return status;
    const std::string project = scene.dir() + "/undo.vonk";
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"undo.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    pause(3);
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    auto save = [&] {
        const std::string before = readFile(project);
        x.movePointer(root, theViewerX, theViewerY);
        x.pressKeyWith(XK_Control_L, XK_s);
        std::string saved;
        waitFor(10, [&] { return (saved = readFile(project)) != before; });
        return saved;
    };

    scene.say("\"Ungroup\" from the group tile's menu");
    x.drag(root, theTileX, theTileY, theUngroupX, theUngroupY, 3);
    pause(1.5);
    std::string saved = save();
    if (saved.empty() || saved.find("= group(") != std::string::npos ||
        saved.find("after = gamma( inner2 )") == std::string::npos)
        return scene.fail("\"Ungroup\" did not put the group's nodes at the top level:\n" +
                          saved);

    scene.say("Ctrl+Z: the group as it was");
    x.movePointer(root, theSheetX, theSheetY);
    x.pressKeyWith(XK_Control_L, XK_z);
    pause(1.5);
    saved = save();
    gui.signal(SIGHUP);
    gui.wait(20);
    const size_t at = saved.find("comp = group( color1 )");
    const size_t end = at == std::string::npos ? at : saved.find("\n}\n", at);
    const std::string group =
        end == std::string::npos ? std::string() : saved.substr(at, end - at);
    if (group.empty())
        return scene.fail("undo did not bring back the group \"comp\" fed by color1:\n" + saved);
    if (group.find("output inner2 0;\n  output inner1 0;") == std::string::npos)
        return scene.fail("the group came back without its two outputs:\n" + group);
    if (saved.find("after = gamma( comp )") == std::string::npos ||
        saved.find("comp( 3,0") == std::string::npos)
        return scene.fail("the group came back elsewhere, or not read by the gamma:\n" + saved);
    return scene.pass();
}
