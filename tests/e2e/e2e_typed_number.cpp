// A number typed into a number field is a number (a 1280 x 1024 screen,
// the default window layout, field_leave.vonk), in the colour's integer
// W field:
//
// - "50.6" is the number 51, as the field shows it, not an expression;
// - "2*32" is an expression; "40" typed over it then replaces it, and one
//   Ctrl+Z brings the expression back.
//
// Each step is read back from the project saved with Ctrl+S.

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
struct Step
{
    const char *typed;
    // Whether Ctrl+Z follows the typing.
    bool undo;
    // The width's line in the saved project holds this, and an expression
    // or not.
    const char *width;
    bool expression;
};
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_typed_number", argc, argv);
    E2E_Child gui;
    if (int status = startOnFieldLeave(scene, gui))
        return status;
    const std::string project = scene.dir() + "/field_leave.vonk";
    E2E_Field run(scene);
    E2E_X11 &x = scene.x();
    if (!run.pick(theColourTile, thePanelRows, 300, 200))
        return scene.fail("picking the colour's tile did not show it in the node panel");

    const Step steps[] = {
        {"50.6", false, "51", false},
        {"2*32", false, "2*32", true},
        {"40", false, "40", false},
        {nullptr, true, "2*32", true},
    };
    std::string faults;
    for (const Step &step : steps)
    {
        const std::string what = step.typed ? std::string("\"") + step.typed + "\" typed into W"
                                            : std::string("Ctrl+Z");
        scene.say(what);
        if (step.typed && !run.retype(theWidthField, step.typed))
            return scene.fail("a click on the W field gave it no keyboard");
        if (step.undo)
        {
            x.movePointer(DefaultRootWindow(x.display()), theEmptyWorksheet.x, theEmptyWorksheet.y);
            x.pressKeyWith(XK_Control_L, XK_z);
        }
        const std::string saved = run.saveAgain(theEmptyWorksheet, project);
        if (saved.empty())
            return scene.fail("Ctrl+S after " + what + " saved nothing");
        const std::string line = lineFrom(nodeBlock(saved, "backing = color("), "width");
        const bool expression = line.find("expression(") != std::string::npos;
        if (line.find(step.width) == std::string::npos || expression != step.expression)
            faults += "- after " + what + " the width is \"" + line + "\", not " +
                      (step.expression ? "the expression " : "the number ") + step.width + "\n";
    }
    if (!faults.empty())
        return scene.fail("a number typed into W was not taken as a number:\n" + faults);
    return scene.pass();
}
