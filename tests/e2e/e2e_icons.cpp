// The worksheet's node-menu strip as a new user sees it: each group's icon
// carries the group's name, found on screen by comparing with the name
// drawn alone by icongen with the same font at the icon's size.

#include "E2E_Child.h"
#include "E2E_Labels.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/Xlib.h>

#include <string>
#include <utility>
#include <vector>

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
    // Every group icon of the strip shows its name, once the strips are
    // laid out and drawn: waited for until all are found in one reading of
    // the window.
    const char *const names[] = {"Import", "Sources", "Mattes", "Color", "Xform", "Comp",
                                 "Filter", "Convert", "Timing", "Plugins", "Custom"};
    std::vector<Picture> labels;
    for (const char *name : names)
    {
        labels.emplace_back();
        if (!drawLabel(theDrawer, scene.root(), name, 59, 24, labels.back()))
            return scene.fail(std::string("icongen could not draw the label ") + name);
    }
    Picture screen;
    size_t missing = 0;
    std::vector<std::pair<int, int>> places(labels.size());
    waitFor(WAIT_SECONDS, [&] {
        screen.rgb = scene.x().readPixels(main, screen.width, screen.height);
        if (screen.rgb.empty())
            return false;
        for (missing = 0; missing < labels.size(); ++missing)
            if (!findLabel(screen, labels[missing], places[missing].first,
                           places[missing].second))
                return false;
        return true;
    });
    if (screen.rgb.empty())
        return scene.fail("no pixels of the main window");
    if (missing < labels.size())
        return scene.fail(std::string("the node-menu strip shows no \"") + names[missing] + "\"");
    for (size_t i = 0; i < labels.size(); ++i)
        scene.say(std::string("\"") + names[i] + "\" at " + std::to_string(places[i].first) +
                  "," + std::to_string(places[i].second));

    return scene.pass();
}
