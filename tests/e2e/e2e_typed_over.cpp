// A number typed over an expression (a 1280 x 1024 screen, the project's
// window layout): "3+4" typed into the blur's Kernel Size is its
// expression; "9" typed over it then replaces it, as a number typed
// anywhere else is the value:
//
// - the project saved afterwards holds the kernel size as a number, no
//   expression left;
// - the field shows other pixels than the expression's value;
// - one Ctrl+Z brings the expression back.

#include "E2E_Field.h"
#include "E2E_Scene.h"
#include "E2E_TypedExpr.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <string>
#include <vector>

using namespace E2E_Util;
using namespace E2E_TypedExpr;

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_typed_over", argc, argv);
    E2E_Child gui;
    if (int status = startOnBlur(scene, gui))
        return status;
    const std::string project = scene.dir() + "/typed_expr.vonk";
    E2E_Field run(scene);

    scene.say("\"3+4\" typed into Kernel Size is its expression");
    if (!run.retype(theKernelField, "3+4"))
        return scene.fail("a click on Kernel Size gave it no keyboard");
    const std::string expression = lineFrom(run.save(theWorksheet, project), "kernel_size");
    if (expression.find("expression(") == std::string::npos)
        return scene.fail("\"3+4\" gave the kernel size no expression: " + expression);
    std::vector<unsigned long> shown;
    if (!waitSteady(WAIT_SECONDS, 1.0, [&] { return kernelText(run); }, shown))
        return scene.fail("the Kernel Size field did not settle after \"3+4\"");

    scene.say("\"9\" typed over it replaces it");
    if (!run.retype(theKernelField, "9"))
        return scene.fail("a second click on Kernel Size gave it no keyboard");
    const std::string after = lineFrom(run.saveAgain(theWorksheet, project), "kernel_size");
    if (after.empty() || after.find("expression(") != std::string::npos)
        return scene.fail("\"9\" typed over the expression did not replace it: " + after);
    if (!waitFor(WAIT_SECONDS, [&] { return kernelText(run) != shown; }))
        return scene.fail("after \"9\" the field still shows the expression's value");

    scene.say("Ctrl+Z brings the expression back");
    scene.x().movePointer(DefaultRootWindow(scene.x().display()), theWorksheet.x,
                          theWorksheet.y);
    scene.x().pressKeyWith(XK_Control_L, XK_z);
    const std::string undone = lineFrom(run.saveAgain(theWorksheet, project), "kernel_size");
    if (undone != expression)
        return scene.fail("Ctrl+Z after \"9\" did not bring the expression back:\n" +
                          expression + "\n" + undone);
    return scene.pass();
}
