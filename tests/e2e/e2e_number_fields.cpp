// The integer Range begin of an image output typed into as a user types,
// in vonk_gui on a text node over colour bars and an image output of it
// (field_undo.vonk, the default window layout): what the field shows
// while typing is what Return commits. Read back from the project saved
// with Ctrl+S, and from the status line's pixels:
//
// - "12x34": the "x" is refused at once (the status line says so before
//   Return), the field goes on taking digits, and Return stores 1234;
// - "2.5": the "." is refused in a field of whole numbers, and Return
//   stores the 25 shown, never a 2.5 rounded out of sight;
// - "5x" then Return: the valid 5 takes the field's message of the "x"
//   off the status line.

#include "E2E_FieldUndo.h"
#include "E2E_Panel.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <csignal>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;
using namespace E2E_FieldUndo;

// The status line at the foot of the main window, right of the time bar.
const Place theStatus = {745, 968};
const int theStatusWidth = 500, theStatusHeight = 16;

bool
plain(const std::vector<unsigned long> &pixels)
{
    for (unsigned long p : pixels)
        if (p != pixels.front())
            return false;
    return !pixels.empty();
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_number_fields", argc, argv);
    E2E_Child gui;
    Window main = 0;
    if (int status = startOnFieldUndo(scene, gui, main))
        return status;
    const std::string project = scene.dir() + "/field_undo.vonk";
    std::string saved = readFile(project);
    E2E_Panel panel(scene, main);
    E2E_X11 &x = scene.x();
    if (!panel.pickAndSettle(theWrittenTile, thePanelName, theNameWidth, theNameHeight))
        return scene.fail("picking the output's tile did not show it in the node panel");
    auto status = [&] { return panel.area(theStatus, theStatusWidth, theStatusHeight); };
    std::string faults;
    // Types the text over the field's, waits for the status line to show
    // a message when one is due, presses Return, looks at the status line
    // when it is to be clear (before the save puts its own word there),
    // and reads the saved range.begin back.
    auto enter = [&](const std::string &typed, bool toldAtOnce, bool clearedAfter) {
        panel.click(theRangeBegin);
        x.pressKeyWith(XK_Control_L, XK_a);
        pause(0.3);
        x.typeText(typed);
        if (toldAtOnce && !waitFor(10, [&] { return !plain(status()); }))
            faults += "- \"" + typed + "\" typed into Range begin: the status line does not "
                      "say at once that a character was refused\n";
        x.pressKey(XK_Return);
        if (clearedAfter && !waitFor(10, [&] { return plain(status()); }))
            faults += "- \"" + typed + "\" and Return in Range begin: the entry committed left the field's message "
                      "of the refused character on the status line\n";
        pause(0.5);
        panel.saveNew(theViewer, project, saved, 20);
        const std::string block = nodeBlock(saved, "written = imageout( title )");
        const size_t at = block.find("range.begin: ");
        return at == std::string::npos
                   ? std::string("(none)")
                   : block.substr(at + 13, block.find(';', at) - at - 13);
    };

    scene.say("\"12x34\" typed into Range begin, then Return");
    std::string got = enter("12x34", true, false);
    if (got != "1234")
        faults += "- \"12x34\" typed into Range begin shows 1234 but Return stored " + got +
                  "\n";
    scene.say("\"2.5\" typed into Range begin, then Return");
    got = enter("2.5", true, false);
    if (got != "25")
        faults += "- \"2.5\" typed into the whole-number Range begin shows 25 (the \".\" "
                  "refused) but Return stored " + got + "\n";
    scene.say("\"5x\" typed into Range begin, then Return");
    got = enter("5x", true, true);
    if (got != "5")
        faults += "- \"5x\" typed into Range begin shows 5 but Return stored " + got + "\n";
    gui.signal(SIGHUP);
    gui.wait(20);
    if (!faults.empty())
        return scene.fail("\n" + faults + nodeBlock(saved, "written = "));
    scene.say("saved: " + nodeBlock(saved, "written = "));
    return scene.pass();
}
