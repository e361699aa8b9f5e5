// Ctrl+Z and Ctrl+R in a field of the node panel, worked as a user works
// them in vonk_gui on a text node over colour bars and an image output of
// it (field_undo.vonk, the default window layout). The output's Range
// begin is first set to 7 with Return; then, in the text node's fields:
//
// - "abc" typed at the end of Text and Ctrl+Z: the field shows its text
//   as it was (its pixels read back), and Range begin keeps its 7;
// - "12" typed into Char Size and Ctrl+Z, then Return: nothing changes;
// - "abc" typed into Text, Ctrl+Z, Ctrl+R and Return: the typing is back
//   and committed, and Range begin still 7;
// - "x" typed into Text, Ctrl+Z twice and Return: the first undoes the
//   typing, the second the committed "abc" (the project's undo), Range
//   begin still 7.
//
// Each point is read back from the project saved with Ctrl+S.

#include "E2E_FieldUndo.h"
#include "E2E_Panel.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <csignal>
#include <string>
#include <vector>

using namespace E2E_Util;
using namespace E2E_FieldUndo;

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_field_undo", argc, argv);
    E2E_Child gui;
    Window main = 0;
    if (int status = startOnFieldUndo(scene, gui, main))
        return status;
    const std::string project = scene.dir() + "/field_undo.vonk";
    std::string saved = readFile(project);
    E2E_Panel panel(scene, main);
    E2E_X11 &x = scene.x();
    auto pick = [&](Place tile) {
        return panel.pickAndSettle(tile, thePanelName, theNameWidth, theNameHeight);
    };
    auto type = [&](Place field, const std::string &text) {
        panel.click(field);
        x.typeText(text);
        pause(0.5);
    };
    auto keys = [&](std::vector<KeySym> strokes) {
        for (KeySym key : strokes)
        {
            x.pressKeyWith(XK_Control_L, key);
            pause(0.5);
        }
    };
    // Saves and reads the project back; what was saved before is the text
    // a new save must differ from.
    auto save = [&](const std::string &when) {
        const std::string now = panel.saveNew(theViewer, project, saved, 20);
        if (now.empty())
            scene.say("Ctrl+S after " + when + " saved nothing new");
        return now;
    };
    std::string faults;
    auto expect = [&](const std::string &when, const char *head, const std::string &what,
                      bool present, const std::string &why) {
        const std::string block = nodeBlock(saved, head);
        if ((block.find(what) != std::string::npos) != present)
            faults += "- after " + when + ": " + why + "\n" + block + "\n";
    };

    scene.say("the output's Range begin set to 7 with Return");
    if (!pick(theWrittenTile))
        return scene.fail("picking the output's tile did not show it in the node panel");
    panel.retype(theRangeBegin, "7", true);

    scene.say("\"abc\" typed into Text, then Ctrl+Z");
    if (!pick(theTitleTile))
        return scene.fail("picking the text's tile did not show it in the node panel");
    panel.click(theTextEnd);
    std::vector<unsigned long> untyped;
    if (!waitSteady(10, 0.5, [&] { return panel.area(theTextField, theTextWidth, theTextHeight); },
                    untyped))
        return scene.fail("the Text field did not settle after the click");
    x.typeText("abc");
    if (!waitFor(10, [&] {
            return panel.area(theTextField, theTextWidth, theTextHeight) != untyped;
        }))
        return scene.fail("the Text field does not show what was typed");
    keys({XK_z});
    if (!waitFor(10, [&] {
            return panel.area(theTextField, theTextWidth, theTextHeight) == untyped;
        }))
        faults += "- Ctrl+Z after \"abc\" typed into Text does not show the field's text "
                  "as it was before the typing\n";
    x.pressKey(XK_Return);
    pause(0.5);

    scene.say("\"12\" typed into Char Size, Ctrl+Z, Return");
    type(theCharSize, "12");
    keys({XK_z});
    x.pressKey(XK_Return);
    pause(0.5);
    // A change is needed for the save to differ: the text is committed
    // through the next steps, so this save is read after them.

    scene.say("\"abc\" typed into Text, Ctrl+Z, Ctrl+R, Return");
    type(theTextEnd, "abc");
    keys({XK_z, XK_r});
    x.pressKey(XK_Return);
    pause(0.5);
    if (save("Ctrl+Z, Ctrl+R and Return in Text").empty())
        return scene.fail("Ctrl+S did not save " + project);
    const std::string when1 = "Ctrl+Z in Text and in Char Size, then Ctrl+Z and Ctrl+R in Text";
    expect(when1, "written = imageout( title )", "range.begin: 7;", true,
           "Range begin set to 7 is not kept: Ctrl+Z in a field undid it");
    expect(when1, "title = text( bars )", "text: \"Frame:$F4abc\";", true,
           "the typing redone with Ctrl+R is not what Return committed");
    expect(when1, "title = text( bars )", "abcabc", false,
           "the typing undone with Ctrl+Z was committed with the later typing");
    expect(when1, "title = text( bars )", "char_size", false,
           "Char Size changed although its typing was undone");

    scene.say("\"x\" typed into Text, Ctrl+Z twice, Return");
    type(theTextEnd, "x");
    keys({XK_z, XK_z});
    x.pressKey(XK_Return);
    pause(0.5);
    if (save("Ctrl+Z twice in Text").empty())
        faults += "- Ctrl+Z twice after \"x\" typed into Text did not take back the "
                  "committed \"abc\": the saved project did not change\n";
    else
    {
        const std::string when2 = "Ctrl+Z twice in Text";
        expect(when2, "written = imageout( title )", "range.begin: 7;", true,
               "Range begin set to 7 is not kept");
        expect(when2, "title = text( bars )", "text:", false,
               "the second Ctrl+Z did not undo the committed \"abc\" (the project's undo)");
    }
    gui.signal(SIGHUP);
    gui.wait(20);
    if (!faults.empty())
        return scene.fail("\n" + faults);
    scene.say("saved: " + nodeBlock(saved, "title = ") + "\n" + nodeBlock(saved, "written = "));
    return scene.pass();
}
