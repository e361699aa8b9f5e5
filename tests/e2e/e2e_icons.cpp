// The worksheet's node-menu strip as a new user sees it: each group's icon
// carries the group's name, found on screen by comparing with the name
// drawn alone by icongen with the same font at the icon's size.

#include "E2E_Child.h"
#include "E2E_Labels.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/Xlib.h>

#include <string>
#include <unistd.h>

using namespace E2E_Util;
using namespace E2E_Labels;

namespace
{

const Drawer theDrawer{ICONGEN_PATH, ICON_SYMBOL_FONT, ICON_TEXT_FONT};

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_icons", argc, argv);
    if (int status = scene.setUp({"icons.vonk"}))
        return status;
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"icons.vonk"});
    if (!main)
        return scene.fail("the main window did not appear");
    // Drawing settles once the strips are laid out.
    Picture screen;
    waitFor(10, [&] {
        usleep(300000);
        screen.rgb = scene.x().readPixels(main, screen.width, screen.height);
        Picture label;
        int x, y;
        return !screen.rgb.empty() &&
               drawLabel(theDrawer, scene.root(), "Filter", 59, 24, label) &&
               findLabel(screen, label, x, y);
    });
    if (screen.rgb.empty())
        return scene.fail("no pixels of the main window");

    // Every group icon of the strip shows its name.
    for (const char *name : {"Import", "Sources", "Mattes", "Color", "Xform", "Comp", "Filter",
                             "Convert", "Timing", "Plugins", "Custom"})
    {
        Picture label;
        if (!drawLabel(theDrawer, scene.root(), name, 59, 24, label))
            return scene.fail(std::string("icongen could not draw the label ") + name);
        int x = 0, y = 0;
        if (!findLabel(screen, label, x, y))
            return scene.fail(std::string("the node-menu strip shows no \"") + name + "\"");
        scene.say(std::string("\"") + name + "\" at " + std::to_string(x) + "," +
                  std::to_string(y));
    }

    return scene.pass();
}
