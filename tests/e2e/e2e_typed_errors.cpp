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
// The status line, right of the time scooter.
const Place theStatusLine = {748, 968};
const int theStatusWidth = 500, theStatusHeight = 18;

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
    E2E_Scene scene("e2e_typed_errors", argc, argv);
    if (int status = scene.setUp({"typed_expr.vonk"}))
        return status;
    const std::string project = scene.dir() + "/typed_expr.vonk";
    E2E_Child gui;
    if (!scene.startGui(gui, {"typed_expr.vonk"}))
        return scene.fail("no main window within 60 s");
    E2E_Field run(scene);
    if (!run.pick(theSoftTile, thePanelRows, 500, 60))
        return scene.fail("picking the blur's tile showed no rows in the node panel");
    std::vector<unsigned long> before;
    if (!waitSteady(WAIT_SECONDS, 1.0, [&] { return statusLine(run); }, before))
        return scene.fail("the status line did not settle");

    scene.say("\"abc\" typed into Kernel Size: kept, and said at once");
    if (!run.retype(theKernelField, "abc"))
        return scene.fail("a click on Kernel Size gave it no keyboard");
    if (!waitFor(WAIT_SECONDS, [&] { return statusLine(run) != before && statusText(run) > 300; }))
        return scene.fail("\"abc\", which gives no number, said nothing on the status line");
    const std::string kept = kernelLine(run.save(theWorksheet, project));
    if (kept.find("abc") == std::string::npos || kept.find("expression(") == std::string::npos)
        return scene.fail("\"abc\" is not kept as the kernel size's expression: " + kept);
    return scene.pass();
}
