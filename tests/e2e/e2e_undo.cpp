// Undo of an ungroup worked as a user works it, in vonk_gui on a group
// "comp" with two outputs (its blur, read by a gamma outside, and its
// brightness, which nothing outside reads): "Ungroup" from the group tile's
// menu puts its nodes at the top level (the saved project has no group),
// and Ctrl+Z brings the group back as it was: its name, both outputs, its
// place and the gamma reading it (the saved project read back). Then a
// custom node saved at the group's place is merged in from the node menu's
// "Custom" list: it lands clear of the group, not over it.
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

// On the screen: the group's tile, its menu's "Ungroup", empty worksheet,
// the viewer.
constexpr int theTileX = 935, theTileY = 592;
constexpr int theUngroupX = 890, theUngroupY = 640;
constexpr int theSheetX = 900, theSheetY = 800;
constexpr int theViewerX = 640, theViewerY = 300;
// The node menu's "Custom" button and its one item.
constexpr int theCustomX = 982, theCustomY = 551;
constexpr int theCustomItemX = 935, theCustomItemY = 600;

// A custom group node saved where the group "comp" stands.
const char *const theCustom = "version 2.2 \"01-May-2002\";\n\n"
                              "glow = group(  )\n{\n  lift = brightness(  )\n  {\n  }\n\n"
                              "  output lift 0;\n}\n\n%% Node GUI\nglow( 3,0 );\n";

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_undo", argc, argv);
    if (int status = scene.setUp({"undo.vonk"}))
        return status;
    const std::string custom = scene.home() + "/.vonk/2.2/Custom";
    if (!makeDirs(custom) || !writeFile(custom + "/glow.custom", theCustom))
        return scene.fail("cannot write the custom node");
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

    scene.say("the custom node merged from the node menu");
    x.drag(root, theCustomX, theCustomY, theCustomItemX, theCustomItemY);
    pause(1.5);
    saved = save();
    gui.signal(SIGHUP);
    gui.wait(20);
    const size_t glow = saved.find("\nglow( ");
    if (saved.find("glow = group(") == std::string::npos || glow == std::string::npos)
        return scene.fail("the custom node \"glow\" was not merged:\n" + saved);
    const std::string place = saved.substr(glow + 1, saved.find('\n', glow + 1) - glow - 1);
    if (place.rfind("glow( 3,0", 0) == 0)
        return scene.fail("the merged custom node lies over the group: " + place);
    return scene.pass();
}
