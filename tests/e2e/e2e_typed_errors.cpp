// An expression that cannot be evaluated (a 1280 x 1024 screen, the
// project's window layout): "abc" typed into the blur's Kernel Size reads
// as an expression but gives no number. It is kept, as the expression
// editor keeps it, and the user is told at once:
//
// - the status line shows a message where it showed none, as soon as the
//   field lets the keyboard go;
// - the project saved afterwards holds the expression.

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
    E2E_Scene scene("e2e_typed_errors", argc, argv);
    E2E_Child gui;
    if (int status = startOnBlur(scene, gui))
        return status;
    const std::string project = scene.dir() + "/typed_expr.vonk";
    E2E_Field run(scene);
    std::vector<unsigned long> before;
    if (!waitSteady(WAIT_SECONDS, 1.0, [&] { return run.statusLine(); }, before))
        return scene.fail("the status line did not settle");

    scene.say("\"abc\" typed into Kernel Size: kept, and said at once");
    if (!run.retype(theKernelField, "abc"))
        return scene.fail("a click on Kernel Size gave it no keyboard");
    if (!waitFor(WAIT_SECONDS,
                 [&] { return run.statusLine() != before && run.statusText() > 300; }))
        return scene.fail("\"abc\", which gives no number, said nothing on the status line");
    const std::string kept = lineFrom(run.save(theWorksheet, project), "kernel_size");
    if (kept.find("abc") == std::string::npos || kept.find("expression(") == std::string::npos)
        return scene.fail("\"abc\" is not kept as the kernel size's expression: " + kept);
    return scene.pass();
}
