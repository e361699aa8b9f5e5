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
#include "E2E_Util.h"

#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;
using Place = E2E_Field::Place;

const Place theSoftTile = {860, 712};
const Place theKernelField = {150, 536};
const Place theWorksheet = {1000, 850};
const Place thePanelRows = {20, 500};
const Place theKernelText = {121, 528};
const int theKernelTextWidth = 56, theKernelTextHeight = 16;
// The status line, right of the time scooter.
const Place theStatusLine = {748, 968};
const int theStatusWidth = 500, theStatusHeight = 18;

std::vector<unsigned long>
kernelText(const E2E_Field &run)
{
    return run.area(theKernelText, theKernelTextWidth, theKernelTextHeight);
}

std::vector<unsigned long>
statusLine(const E2E_Field &run)
{
    return run.area(theStatusLine, theStatusWidth, theStatusHeight);
}

// The light pixels of the status line: its text.
int
statusText(const E2E_Field &run)
{
    int light = 0;
    for (unsigned long p : statusLine(run))
        light += ((p >> 16) & 0xff) > 150 && ((p >> 8) & 0xff) > 150 && (p & 0xff) > 150;
    return light;
}

// The line of the kernel size in a saved project.
std::string
kernelLine(const std::string &saved)
{
    const size_t at = saved.find("kernel_size");
    return at == std::string::npos ? std::string()
                                   : saved.substr(at, saved.find('\n', at) - at);
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_typed_over", argc, argv);
    if (int status = scene.setUp({"typed_expr.vonk"}))
        return status;
    const std::string project = scene.dir() + "/typed_expr.vonk";
    E2E_Child gui;
    if (!scene.startGui(gui, {"typed_expr.vonk"}))
        return scene.fail("no main window within 60 s");
    E2E_Field run(scene);
    if (!run.pick(theSoftTile, thePanelRows, 500, 60))
        return scene.fail("picking the blur's tile showed no rows in the node panel");

    scene.say("\"3+4\" typed into Kernel Size is its expression");
    if (!run.retype(theKernelField, "3+4"))
        return scene.fail("a click on Kernel Size gave it no keyboard");
    const std::string expression = kernelLine(run.save(theWorksheet, project));
    if (expression.find("expression(") == std::string::npos)
        return scene.fail("\"3+4\" gave the kernel size no expression: " + expression);
    std::vector<unsigned long> shown;
    if (!waitSteady(WAIT_SECONDS, 1.0, [&] { return kernelText(run); }, shown))
        return scene.fail("the Kernel Size field did not settle after \"3+4\"");
    // What the status line shows after the save ("Saved ...").
    std::vector<unsigned long> saved;
    if (!waitSteady(WAIT_SECONDS, 1.0, [&] { return statusLine(run); }, saved))
        return scene.fail("the status line did not settle after the save");

    scene.say("\"9\" typed over it is refused, and the status line says so");
    if (!run.retype(theKernelField, "9"))
        return scene.fail("a second click on Kernel Size gave it no keyboard");
    // A message, not a word: the status line fills with text.
    if (!waitFor(WAIT_SECONDS, [&] { return statusLine(run) != saved && statusText(run) > 300; }))
        return scene.fail("\"9\" typed over the expression said nothing on the status line");
    if (!waitFor(WAIT_SECONDS, [&] { return kernelText(run) == shown; }))
        return scene.fail("after \"9\" the field does not show the expression's value again");
    const std::string after = kernelLine(run.saveAgain(theWorksheet, project));
    if (after != expression)
        return scene.fail("\"9\" typed over the expression changed the kernel size:\n" +
                          expression + "\n" + after);
    return scene.pass();
}
