// The node panel's values worked as a user works them, in vonk_gui on a
// project of a 1920 x 1080 colour, a resize of it to half its size, a
// transform, two blurs and a text of it (nodepanel_values.vonk); each
// point is read back from the project saved with Ctrl+S, or from the
// panel's pixels:
//
// - the resize shows its size in its input's pixels: 960 typed over the
//   width it shows keeps 0.5, 1080 typed as the height stores 1;
// - the text's scale is a factor: 2 typed as its width stores 2;
// - "Add key" on the transform's Scale, Translate and Rotate at their
//   default values turns each row's key button to the key Rotate's shows,
//   and the saved project holds the three single keys;
// - the greyed mask channel of a blur without a mask shows the entry the
//   other blur, whose channel is set to alpha, shows.
//
// The places clicked are those of the project's window layout (a main
// window of 1254 x 983 at (6, 5) on a 1280 x 1024 screen).

#include "E2E_Panel.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <csignal>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;
using Place = E2E_Panel::Place;

// The tiles of the worksheet.
const Place theResizeTile = {721, 829};
const Place theMoveTile = {841, 829};
const Place theSoftTile = {961, 829};
const Place theChosenTile = {1081, 829};
const Place theTitleTile = {1202, 829};
// The fields and key buttons of the node panel.
const Place theResizeW = {220, 535};
const Place theResizeH = {375, 535};
const Place theRotateKey = {607, 560};
const Place theScaleKey = {607, 584};
const Place theTranslateKey = {607, 608};
const Place theMaskChannel = {122, 676};
const int theMenuWidth = 96, theMenuHeight = 14;
const Place theTitleScaleW = {230, 927};
const Place theViewer = {640, 300};
// The node panel's name field, which shows the node picked.
const Place thePanelName = {145, 479};
const int theNameWidth = 180, theNameHeight = 12;

// A key button's icon: the square about its place.
std::vector<unsigned long>
keyButton(const E2E_Panel &panel, Place button)
{
    return panel.area({button.x - 8, button.y - 7}, 16, 14);
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_nodepanel_values", argc, argv);
    if (int status = scene.setUp({"nodepanel_values.vonk"}))
        return status;
    const std::string project = scene.dir() + "/nodepanel_values.vonk";
    const std::string before = readFile(project);

    E2E_Child gui;
    const Window main = scene.startGui(gui, {"nodepanel_values.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    pause(2.0);
    E2E_Panel panel(scene, main);
    auto pick = [&](Place tile) {
        return panel.pickAndSettle(tile, thePanelName, theNameWidth, theNameHeight);
    };

    scene.say("the resize: 960 typed over its width, 1080 as its height");
    if (!pick(theResizeTile))
        return scene.fail("picking the resize's tile did not show it in the node panel");
    panel.retype(theResizeW, "960", false);
    panel.retype(theResizeH, "1080", false);

    scene.say("the text: 2 typed as its scale's width");
    if (!pick(theTitleTile))
        return scene.fail("picking the text's tile did not show it in the node panel");
    panel.retype(theTitleScaleW, "2", true);

    scene.say("the transform: keys added on Rotate, Scale and Translate at frame 1");
    if (!pick(theMoveTile))
        return scene.fail("picking the transform's tile did not show it in the node panel");
    const std::vector<unsigned long> unkeyed = keyButton(panel, theScaleKey);
    panel.addKey(theRotateKey);
    panel.addKey(theScaleKey);
    panel.addKey(theTranslateKey);
    // Every point is checked; the scenario fails at the end with all that
    // did not hold.
    std::string faults;
    std::vector<unsigned long> keyed;
    if (!waitFor(10, [&] {
            keyed = keyButton(panel, theRotateKey);
            return keyed != unkeyed;
        }))
        return scene.fail("Rotate's key button does not show its new key");
    const struct
    {
        Place button;
        const char *row;
    } paired[] = {{theScaleKey, "Scale"}, {theTranslateKey, "Translate"}};
    for (const auto &p : paired)
        if (!waitFor(10, [&] { return keyButton(panel, p.button) == keyed; }))
            faults += std::string("- the key button of ") + p.row
                + " does not show the row's new key as Rotate's does\n";

    scene.say("the blurs: the mask channel without a mask, and one set to alpha");
    if (!pick(theChosenTile))
        return scene.fail("picking the second blur's tile did not show it in the node panel");
    const std::vector<unsigned long> alpha =
        panel.area(theMaskChannel, theMenuWidth, theMenuHeight);
    if (!pick(theSoftTile))
        return scene.fail("picking the first blur's tile did not show it in the node panel");
    if (!waitFor(10, [&] {
            return panel.area(theMaskChannel, theMenuWidth, theMenuHeight) == alpha;
        }))
        faults += "- the mask channel of a blur without a mask does not show the alpha "
                  "channel, the last channel its menu offers\n";

    const std::string saved = panel.saveAndRead(theViewer, project, before, 20);
    if (saved.empty())
        return scene.fail("Ctrl+S did not save " + project);
    gui.signal(SIGHUP);
    gui.wait(20);

    struct Expected
    {
        const char *head, *statement, *why;
    } expected[] = {
        {"rsz = resize( src )", "size.width: 0.5;",
         "the resize's width typed as the 960 px it shows is not kept as 0.5"},
        {"rsz = resize( src )", "size.height: 1;",
         "the resize's height typed as 1080 px of its input is not stored as 1"},
        {"title = text( src )", "scale.width: 2;",
         "the text's scale width typed as 2 is not stored as 2"},
        {"move = transform( src )", "rotate: constant 0@1 constant;",
         "Rotate's key at 0 is not saved"},
        {"move = transform( src )", "scale.width: constant 1@1 constant;",
         "Scale's key at 1 is not saved"},
        {"move = transform( src )", "scale.height: constant 1@1 constant;",
         "Scale's key at 1 is not saved"},
        {"move = transform( src )", "offset.x: constant 0@1 constant;",
         "Translate's key at 0 is not saved"},
        {"move = transform( src )", "offset.y: constant 0@1 constant;",
         "Translate's key at 0 is not saved"},
    };
    for (const Expected &e : expected)
    {
        const std::string block = nodeBlock(saved, e.head);
        if (block.find(e.statement) == std::string::npos)
            faults += std::string("- ") + e.why + " (no \"" + e.statement + "\")\n";
    }
    if (!faults.empty())
        return scene.fail("\n" + faults + "in the saved project:\n" + saved.substr(0, saved.find("%%")));
    scene.say("saved: " + nodeBlock(saved, "rsz = ") + "\n" + nodeBlock(saved, "move = "));
    return scene.pass();
}
