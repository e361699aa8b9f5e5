// The node panel worked as a user works it, in vonk_gui on a project of
// colour bars (720 x 486) and a transform of them: the transform's tile is
// picked in the worksheet, a pivot is typed in pixels (its whole text
// selected by a triple click), keys are added on the paired Scale row at
// frames 1 and 10, the width at frame 10 is typed over its selected text
// (Ctrl+A), and the project is saved. The saved file holds the pivot as
// the fraction of the image's width and the width's curve through both
// keys. A new text node, its font left at the default, renders: the
// default font is installed with the programs.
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

// The places of the layout, on the screen.
using Place = E2E_Panel::Place;
const Place theMoveTile = {735, 713};
const Place thePivotX = {222, 631};
const Place theScaleW = {222, 583};
const Place theScaleKey = {607, 583};
const Place theFrame = {62, 976};
const Place theViewer = {640, 300};
// The rows of the node panel.
const Place thePanelRows = {20, 500};
const int thePanelWidth = 560, thePanelHeight = 200;

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_nodepanel", argc, argv);
    if (int status = scene.setUp({"nodepanel.vonk", "nodepanel_text.vonk"}))
        return status;
    const std::string project = scene.dir() + "/nodepanel.vonk";
    const std::string before = readFile(project);

    E2E_Child gui;
    const Window main = scene.startGui(gui, {"nodepanel.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    E2E_Panel panel(scene, main);
    // The panel's rows are read as they are before the pick once the
    // window is drawn and still.
    std::vector<unsigned long> still;
    if (!scene.waitDrawn(main) || !waitSteady(WAIT_SECONDS, 0.5,
                                              [&] {
                                                  int w = 0, h = 0;
                                                  return scene.x().readPixels(main, w, h);
                                              },
                                              still))
        return scene.fail("the main window was never drawn and still");

    scene.say("the transform's tile picked; a pivot of 180 px typed");
    // The panel fills with the transform's rows once the tile is picked
    // (picked again while the worksheet is still drawing).
    auto rows = [&] { return panel.area(thePanelRows, thePanelWidth, thePanelHeight); };
    const std::vector<unsigned long> empty = rows();
    if (empty.empty() || !waitFor(30, [&] {
            panel.click(theMoveTile);
            return waitFor(2, [&] { return rows() != empty; });
        }))
        return scene.fail("picking the transform's tile showed no rows in the node panel");
    // Its fields are worked once the rows have been drawn whole.
    if (!waitSteady(WAIT_SECONDS, 0.5, rows, still))
        return scene.fail("the transform's rows in the node panel never stopped changing");
    panel.retype(thePivotX, "180", false);

    scene.say("keys on Scale at frames 1 and 10; the width typed at frame 10");
    panel.addKey(theScaleKey);
    panel.retype(theFrame, "10", false);
    panel.addKey(theScaleKey);
    panel.retype(theScaleW, "2", true);

    const std::string saved = panel.saveAndRead(theViewer, project, before, 20);
    if (saved.empty())
        return scene.fail("Ctrl+S did not save " + project);
    gui.signal(SIGHUP);
    gui.wait(20);

    const size_t move = saved.find("move = transform( bars )");
    const size_t end = saved.find('}', move);
    if (move == std::string::npos || end == std::string::npos)
        return scene.fail("the saved project has no transform \"move\":\n" + saved);
    const std::string block = saved.substr(move, end - move);
    // 180 px of the 720 px wide bars.
    if (block.find("pivot.x: 0.25;") == std::string::npos)
        return scene.fail("the pivot typed as 180 px is not stored as 0.25:\n" + block);
    // The width's curve: 1 at frame 1 (the first key), 2 at frame 10 (the
    // second key, then the width typed over its selected text).
    if (block.find("scale.width: constant 1@1 linear 2@10 constant;") == std::string::npos)
        return scene.fail("the Scale width has no curve through 1@1 and 2@10:\n" + block);
    scene.say("saved: " + block.substr(block.find('{')));

    // The text node's default font is there: the frame is written.
    E2E_Child render;
    const std::string renderLog = scene.root() + "/vonk_render.log";
    if (!render.start({scene.render(), "nodepanel_text.vonk"}, scene.dir(),
                      scene.settings(scene.home()), renderLog))
        return scene.fail("cannot start " + scene.render());
    const int status = render.wait(120);
    if (status != 0 || !exists(scene.dir() + "/out/title.0001.tif"))
        return scene.fail("a new text node did not render (" + endOf(status) + "):\n" +
                          readFile(renderLog));
    return scene.pass();
}
