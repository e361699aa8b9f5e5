// Typing is kept however a field is left (a 1280 x 1024 screen, the
// default window layout, field_leave.vonk): "200" typed over the colour's
// A field, without Return, then a click on empty worksheet, on another
// tile or on the viewer. Each commits what the field shows: the project
// saved afterwards holds the new alpha.

#include "E2E_Field.h"
#include "E2E_FieldLeave.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <string>

using namespace E2E_Util;
using namespace E2E_FieldLeave;

namespace
{
struct Leave
{
    const char *how;
    Place where;
    const char *typed;
    // The alpha the project holds afterwards: the typed level over 255.
    const char *saved;
};
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_field_leave", argc, argv);
    E2E_Child gui;
    if (int status = startOnFieldLeave(scene, gui))
        return status;
    const std::string project = scene.dir() + "/field_leave.vonk";
    E2E_Field run(scene);
    E2E_X11 &x = scene.x();

    const Leave leaves[] = {
        {"a click on empty worksheet", theEmptyWorksheet, "200", "alpha: 0.7843"},
        {"a click on another tile", theBlurTile, "100", "alpha: 0.3921"},
        {"a click on the viewer", theViewer, "50", "alpha: 0.1960"},
    };
    std::string faults;
    for (const Leave &leave : leaves)
    {
        scene.say(std::string("\"") + leave.typed + "\" typed into A, then " + leave.how);
        if (!run.pick(theColourTile, thePanelRows, 300, 200))
            return scene.fail("picking the colour's tile did not show it in the node panel");
        if (!waitFor(WAIT_SECONDS, [&] {
                run.click(theAlphaField);
                return waitFor(5, [&] { return run.framed(theAlphaField); });
            }))
            return scene.fail("a click on the A field gave it no keyboard");
        x.pressKeyWith(XK_Control_L, XK_a);
        x.typeText(leave.typed);
        run.click(leave.where);
        if (!waitFor(WAIT_SECONDS, [&] { return !run.framed(theAlphaField); }))
            return scene.fail(std::string("the A field kept the keyboard after ") + leave.how);
        const std::string saved = run.saveAgain(theViewer, project);
        if (saved.empty())
            return scene.fail(std::string("Ctrl+S after ") + leave.how + " saved nothing");
        const std::string block = nodeBlock(saved, "backing = color(");
        if (block.find(leave.saved) == std::string::npos)
            faults += std::string("- after ") + leave.how + " the colour holds no " + leave.saved +
                      ":\n" + block + "\n";
    }
    if (!faults.empty())
        return scene.fail("typing left by a click was thrown away:\n" + faults);
    return scene.pass();
}
