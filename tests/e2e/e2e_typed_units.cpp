// An expression typed into a number field means what a number typed there
// would (a 1280 x 1024 screen, the project's window layout): the blur of
// colour bars (720 wide) shows its Kernel Size in pixels, so "3+4" typed
// into it is 7 pixels, as "7" typed into it is.
//
// - the field shows 7 after "3+4", as it does after "7" (its pixels read
//   back), the value it held before ("5") left at no frame;
// - the project saved after "7" and the one saved after "3+4" render the
//   same frames through vonk_render, at every frame of the range, the
//   last one included, and at the frames of a range made longer after
//   the expression was typed.

#include "E2E_Field.h"
#include "E2E_Scene.h"
#include "E2E_TypedExpr.h"
#include "E2E_Util.h"

#include <cstdio>

#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;
using namespace E2E_TypedExpr;

// The text with every "from" replaced by "to"; false when there is none.
bool
replaceAll(std::string &text, const std::string &from, const std::string &to)
{
    bool found = false;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    {
        text.replace(at, from.size(), to);
        found = true;
    }
    return found;
}

// Renders the project of the working directory; the log when it failed.
bool
render(E2E_Scene &scene, const std::string &project, std::string &log)
{
    E2E_Child child;
    const std::string logFile = scene.root() + "/" + project + ".log";
    if (!child.start({scene.render(), project}, scene.dir(), scene.settings(scene.home()),
                     logFile))
    {
        log = "cannot start " + scene.render();
        return false;
    }
    const int status = child.wait(WAIT_SECONDS * 3);
    log = endOf(status) + ":\n" + readFile(logFile);
    return status == 0;
}

std::string
frameFile(const std::string &dir, const std::string &stem, int frame)
{
    char name[32];
    std::snprintf(name, sizeof(name), ".%04d.tif", frame);
    return dir + "/out/" + stem + name;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_typed_units", argc, argv);
    E2E_Child gui;
    if (int status = startOnBlur(scene, gui))
        return status;
    const std::string project = scene.dir() + "/typed_expr.vonk";
    if (!makeDirs(scene.dir() + "/out"))
        return scene.fail("cannot make the output folder");
    E2E_Field run(scene);

    scene.say("\"7\" typed into Kernel Size: 7 pixels");
    if (!run.retype(theKernelField, "7"))
        return scene.fail("a click on Kernel Size gave it no keyboard");
    std::string number = run.save(theWorksheet, project);
    if (number.empty())
        return scene.fail("Ctrl+S after \"7\" saved nothing");
    std::vector<unsigned long> seven;
    if (!waitSteady(WAIT_SECONDS, 1.0, [&] { return kernelText(run); }, seven))
        return scene.fail("the Kernel Size field did not settle after \"7\"");

    scene.say("\"3+4\" typed over \"5\" in Kernel Size: 7 pixels too");
    // The value before the expression is not the expression's: a frame
    // left on it renders otherwise.
    if (!run.retype(theKernelField, "5") || !run.retype(theKernelField, "3+4"))
        return scene.fail("a second click on Kernel Size gave it no keyboard");
    if (!waitFor(WAIT_SECONDS, [&] { return kernelText(run) == seven; }))
        return scene.fail("after \"3+4\" the Kernel Size field does not show 7 as it did after "
                          "\"7\"");
    std::string typed = run.save(theWorksheet, project);
    if (typed.empty())
        return scene.fail("Ctrl+S after \"3+4\" saved nothing");

    scene.say("both render alike at every frame, also of a range made longer");
    // The number's project writes frames 1 to 4 as out/number.*; the
    // expression's writes frames 1 to 6 of a range made longer after the
    // typing, as out/typed.*.
    if (!replaceAll(number, "out/soft.", "out/number.") ||
        !replaceAll(typed, "out/soft.", "out/typed.") ||
        !replaceAll(typed, "range.end: 4;", "range.end: 6;") ||
        !replaceAll(typed, "timerange 1 4;", "timerange 1 6;"))
        return scene.fail("the saved projects have no output path, range end or time range "
                          "to change:\n" +
                          typed);
    if (!writeFile(scene.dir() + "/number.vonk", number) ||
        !writeFile(scene.dir() + "/typed.vonk", typed))
        return scene.fail("cannot write the two projects to render");
    std::string log;
    if (!render(scene, "number.vonk", log))
        return scene.fail("the project of \"7\" did not render (" + log + ")");
    if (!render(scene, "typed.vonk", log))
        return scene.fail("the project of \"3+4\" did not render (" + log + ")");
    const std::string reference = readFile(frameFile(scene.dir(), "number", 4));
    if (reference.empty())
        return scene.fail("the project of \"7\" wrote no frame 4");
    for (int frame = 1; frame <= 6; ++frame)
    {
        const std::string got = readFile(frameFile(scene.dir(), "typed", frame));
        if (got.empty())
            return scene.fail("the project of \"3+4\" wrote no frame " + std::to_string(frame));
        if (got != reference)
        {
            return scene.fail("frame " + std::to_string(frame) +
                              " of the project of \"3+4\" is not what \"7\" renders; saved:\n" +
                              lineFrom(typed, "kernel_size"));
        }
    }
    return scene.pass();
}
