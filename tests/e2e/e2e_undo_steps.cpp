// One edit, one undo step, through the real vonk_gui on colour bars
// softened by a blur (the expression editor's project): 25 mixed edits, as
// many as the undo list keeps, in turn the blur's tile moved (down, then
// right), a toggle clicked (Pass Thru, then the red channel) and a value
// typed into its Kernel Size (1 to 8 pixels); then the expression editor is
// opened on it, its text made one that does not parse (OK must keep the
// dialog open) and cancelled, and then each Ctrl+Z must give back the
// saved nodes of the edit before, and each Ctrl+R the one after, with
// nothing left over by Cancel (Ctrl+R at the end changes nothing: the
// cancelled expression is never applied).
//
// The places clicked in the panels are those of the project's window
// layout (a main window of 1254 x 983 at (6, 5) on a 1280 x 1024 screen);
// the blur's tile is found where the worksheet laid it out, right of the
// bars' tile, read back from the screen.

#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

struct Place
{
    int x, y;
};
const Place theKernelField = {150, 536};
const Place thePassThru = {199, 508};
const Place theRedChannel = {129, 610};
const Place theKeyButton = {607, 536};
const Place theEditItem = {640, 655};
const Place theViewer = {640, 300};
const Place thePanelRows = {20, 520};
// In the dialog: the text area, OK and Cancel.
const Place theTextArea = {600, 60};
const Place theOk = {583, 483};
const Place theCancel = {660, 483};

class Steps
{
public:
    Steps(E2E_Scene &scene, const std::string &project)
        : myScene(scene), myX(scene.x()), myRoot(DefaultRootWindow(scene.x().display())),
          myProject(project)
    {
    }
    void click(Place p, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            myX.click(myRoot, p.x, p.y);
        pause(0.3);
    }
    std::vector<unsigned long> panel() const
    {
        return myX.readArea(myRoot, thePanelRows.x, thePanelRows.y, 500, 40);
    }
    // Types the text over the field's whole text and commits it.
    void retype(Place field, const std::string &text)
    {
        click(field, 3);
        myX.typeText(text);
        myX.pressKey(XK_Return);
        pause(0.5);
    }
    void keyWithCtrl(KeySym key)
    {
        myX.movePointer(myRoot, theViewer.x, theViewer.y);
        myX.pressKeyWith(XK_Control_L, key);
        pause(0.5);
    }
    // Saves with Ctrl+S into a removed file; the nodes and their places
    // from the saved text (from its "version" line to its window layout),
    // empty when nothing was saved.
    std::string saveNodes()
    {
        std::remove(myProject.c_str());
        keyWithCtrl(XK_s);
        std::string saved;
        waitFor(10, [&] { return (saved = readFile(myProject)).find("%% Windows") != std::string::npos; });
        const size_t at = saved.find("version ");
        const size_t end = saved.find("%% Windows");
        return at == std::string::npos || end == std::string::npos ? std::string()
                                                                    : saved.substr(at, end - at);
    }
    Window openEditor()
    {
        // The menu opens under the press: the pointer goes to its item once
        // it is there.
        myX.movePointer(myRoot, theKeyButton.x, theKeyButton.y);
        myX.pressButton(1);
        myScene.waitMenus(1);
        pause(0.3);
        for (int i = 1; i <= 8; ++i)
            myX.movePointer(myRoot, theKeyButton.x + (theEditItem.x - theKeyButton.x) * i / 8,
                            theKeyButton.y + (theEditItem.y - theKeyButton.y) * i / 8);
        pause(0.3);
        myX.releaseButton(1);
        Window editor = 0;
        waitFor(10, [&] { return (editor = myScene.findWindowPrefix("Edit Expression")) != 0; });
        pause(1);
        return editor;
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    Window myRoot;
    std::string myProject;
};

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_undo_steps", argc, argv);
    if (int status = scene.setUp({"expr.vonk"}))
        return status;
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"expr.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    pause(2);
    Steps run(scene, scene.dir() + "/expr.vonk");
    const std::vector<unsigned long> empty = run.panel();
    // The blur's tile: the rightmost of the canvas's two, pressed left of
    // its middle, clear of its output's box at its right end.
    Place tile = {0, 0};
    if (empty.empty() || !waitFor(30, [&] {
            const std::vector<E2E_Tiles::Box> tiles = E2E_Tiles::tilesOnScreen(scene.x(), main);
            if (tiles.size() != 2)
                return false;
            const E2E_Tiles::Box &soft =
                tiles[0].midX() > tiles[1].midX() ? tiles[0] : tiles[1];
            tile = {soft.midX() - 10, soft.midY()};
            run.click(tile);
            return waitFor(2, [&] { return run.panel() != empty; });
        }))
        return scene.fail("picking the blur's tile showed no rows in the node panel");
    pause(1);


    // The saved nodes before any edit and after each: the blur's tile
    // moved, a toggle clicked and a value typed, in turn.
    std::vector<std::string> states{run.saveNodes()};
    const int theEdits = 25;
    for (int edit = 0; edit < theEdits; ++edit)
    {
        std::string what;
        switch (edit % 3)
        {
        case 2:
            what = "typing " + std::to_string(edit / 3 + 1) + " into Kernel Size";
            run.retype(theKernelField, std::to_string(edit / 3 + 1));
            break;
        case 0:
        {
            what = "moving the blur's tile";
            const bool right = edit % 2 != 0;
            const Place to = {tile.x + (right ? 40 : 0), tile.y + (right ? 0 : 30)};
            scene.x().drag(run.myRoot, tile.x, tile.y, to.x, to.y, 1, 10);
            tile = to;
            pause(0.5);
            break;
        }
        case 1:
            what = edit % 2 != 0 ? "clicking Pass Thru" : "clicking the red channel";
            run.click(edit % 2 != 0 ? thePassThru : theRedChannel);
            break;
        }
        states.push_back(run.saveNodes());
        if (states.back().empty() || states.back() == states[states.size() - 2])
            return scene.fail("edit " + std::to_string(edit + 1) + ", " + what +
                              ", saved no change:\n" + states.back());
    }
    scene.say("25 edits saved; OK refuses an expression that does not parse");
    const Window editor = run.openEditor();
    if (!editor)
        return scene.fail("\"Edit Expression...\" opened no expression editor");
    scene.x().click(editor, theTextArea.x, theTextArea.y);
    scene.x().pressKey(XK_End);
    scene.x().typeText(" +");
    scene.x().click(editor, theOk.x, theOk.y);
    pause(2);
    if (!scene.x().isMapped(editor))
        return scene.fail("OK closed the expression editor on the text \"... +\", which does "
                          "not parse");
    scene.x().click(editor, theCancel.x, theCancel.y);
    if (!waitFor(5, [&] { return !scene.x().isMapped(editor); }))
        return scene.fail("Cancel did not close the expression editor");
    const std::string cancelled = run.saveNodes();
    if (cancelled != states.back())
        return scene.fail("Cancel in the expression editor changed the project to\n" +
                          cancelled + "\nfrom\n" + states.back());

    for (size_t i = states.size() - 1; i > 0; --i)
    {
        run.keyWithCtrl(XK_z);
        const std::string now = run.saveNodes();
        if (now != states[i - 1])
            return scene.fail("Ctrl+Z number " + std::to_string(states.size() - i) +
                              " saved\n" + now + "\nnot the state before that edit:\n" +
                              states[i - 1]);
    }
    scene.say("each Ctrl+Z gives back the state before one edit");
    for (size_t i = 1; i < states.size(); ++i)
    {
        run.keyWithCtrl(XK_r);
        const std::string now = run.saveNodes();
        if (now != states[i])
            return scene.fail("Ctrl+R number " + std::to_string(i) + " saved\n" + now +
                              "\nnot the state after that edit:\n" + states[i]);
    }
    run.keyWithCtrl(XK_r);
    if (run.saveNodes() != states.back())
        return scene.fail("a Ctrl+R after the last edit was redone changed the blur (the "
                          "cancelled expression?)");
    scene.say("each Ctrl+R gives back the next edit; Cancel left no step");
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return scene.fail("after SIGHUP vonk_gui " + endOf(status));
    return scene.pass();
}
