// A number typed over an expression (a 1280 x 1024 screen, the project's
// window layout): "3+4" typed into the blur's Kernel Size is its
// expression; "9" typed over it then is refused, and the user sees that:
//
// - the status line says so (its pixels show a message in place of the
//   last one);
// - the field shows the expression's value again (its pixels as after
//   "3+4");
// - the project saved afterwards holds the kernel size as it was, no key
//   or value changed under the expression.

#include "E2E_Field.h"
#include "E2E_Scene.h"
#include "E2E_TypedExpr.h"
#include "E2E_Util.h"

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
    // What the status line shows after the save ("Saved ...").
    std::vector<unsigned long> saved;
    if (!waitSteady(WAIT_SECONDS, 1.0, [&] { return run.statusLine(); }, saved))
        return scene.fail("the status line did not settle after the save");

    scene.say("\"9\" typed over it is refused, and the status line says so");
    if (!run.retype(theKernelField, "9"))
        return scene.fail("a second click on Kernel Size gave it no keyboard");
    // A message, not a word: the status line fills with text.
    if (!waitFor(WAIT_SECONDS,
                 [&] { return run.statusLine() != saved && run.statusText() > 300; }))
        return scene.fail("\"9\" typed over the expression said nothing on the status line");
    if (!waitFor(WAIT_SECONDS, [&] { return kernelText(run) == shown; }))
        return scene.fail("after \"9\" the field does not show the expression's value again");
    const std::string after = lineFrom(run.saveAgain(theWorksheet, project), "kernel_size");
    if (after != expression)
        return scene.fail("\"9\" typed over the expression changed the kernel size:\n" +
                          expression + "\n" + after);
    return scene.pass();
}
