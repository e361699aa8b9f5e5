// The expression editor worked as a user works it, in vonk_gui on colour
// bars softened by a blur of size 0.05: the blur's tile is picked, "Edit
// Expression..." is chosen from the Kernel Size row's key menu, "Node
// Parameters" is picked once in the browser (the Nodes column lists the
// project's nodes at once), and the dialog is cancelled: the saved project
// holds the plain value again. Opened a second time and confirmed with OK,
// the parameter is the expression of its value, "0.05". Then the panel's
// "Presets" menu gives "Save As...", and the name of the preset is typed
// with the pointer outside the dialog (and outside every window of the
// program): the dialog has the keyboard, the preset is saved. Saved again
// under another name, the dialog opens empty: the new preset has the new
// name alone, not the first one with the new one appended.
//
// The places clicked are those of the project's window layout (a main
// window of 1254 x 983 at (6, 5) on a 1280 x 1024 screen).

#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <csignal>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

// On the screen: the Kernel Size row's key button and the
// menu's "Edit Expression..." item, a place in the viewer, the rows of the
// node panel.
struct Place
{
    int x, y;
};
const Place theKeyButton = {607, 536};
const Place theEditItem = {640, 655};
const Place theViewer = {640, 300};
const Place thePanelRows = {20, 520};
// The panel's "Presets" button, its "Save As..." item, and a place on the
// screen outside the main window.
const Place thePresets = {371, 485};
const Place theSaveAs = {375, 546};
// "Save As..." once the menu lists a preset of the node type above it.
const Place theSaveAsBelowOne = {375, 568};
const Place theOutside = {1270, 1015};
// In the dialog: "Node Parameters" in the first column, the second column's
// rows, OK and Cancel.
const Place theNodeParameters = {65, 293};
const Place theSecondColumn = {256, 272};
const int theColumnWidth = 200, theColumnHeight = 40;
const Place theOk = {583, 483};
const Place theCancel = {660, 483};

class Run
{
public:
    explicit Run(E2E_Scene &scene)
        : myScene(scene), myX(scene.x()), myRoot(DefaultRootWindow(scene.x().display()))
    {
    }
    void click(Place p) { myX.click(myRoot, p.x, p.y); }
    // Chooses "Edit Expression..." from the key menu; the dialog, or 0.
    Window openEditor()
    {
        myX.drag(myRoot, theKeyButton.x, theKeyButton.y, theEditItem.x, theEditItem.y);
        Window editor = 0;
        waitFor(10, [&] { return (editor = myScene.findWindowPrefix("Edit Expression")) != 0; });
        pause(1);
        return editor;
    }
    // Presses a button of the dialog and waits for it to go.
    bool press(Window editor, Place button)
    {
        myX.click(editor, button.x, button.y);
        return waitFor(5, [&] { return !myX.isMapped(editor); });
    }
    // Saves with Ctrl+S; the new text of the project, empty when it did not
    // change.
    std::string save(const std::string &project)
    {
        const std::string before = readFile(project);
        myX.movePointer(myRoot, theViewer.x, theViewer.y);
        myX.pressKeyWith(XK_Control_L, XK_s);
        std::string saved;
        if (!waitFor(10, [&] { return (saved = readFile(project)) != before; }))
            return "";
        return saved;
    }
    // Pixels of the area brighter than the lists' grey: drawn text.
    int textPixels(Window window, Place at, int width, int height) const
    {
        int count = 0;
        for (unsigned long pixel : myX.readArea(window, at.x, at.y, width, height))
            count += ((pixel >> 8) & 0xff) > 0xa0;
        return count;
    }
    std::vector<unsigned long> panel() const
    {
        return myX.readArea(myRoot, thePanelRows.x, thePanelRows.y, 500, 40);
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    Window myRoot;
};

// The blur's block of the saved project.
std::string
softBlock(const std::string &saved)
{
    const size_t at = saved.find("soft = blur( bars )");
    const size_t end = saved.find('}', at);
    return at == std::string::npos || end == std::string::npos ? std::string()
                                                                : saved.substr(at, end - at);
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_expr", argc, argv);
    if (int status = scene.setUp({"expr.vonk"}))
        return status;
    const std::string project = scene.dir() + "/expr.vonk";
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"expr.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    pause(2);
    Run run(scene);

    scene.say("the blur's tile picked; \"Edit Expression...\" on Kernel Size");
    const std::vector<unsigned long> empty = run.panel();
    // The worksheet frames its tiles once the project is read, so the
    // blur's tile, the right one of the two, is found on the canvas.
    if (empty.empty() || !waitFor(30, [&] {
            const std::vector<E2E_Tiles::Box> tiles = E2E_Tiles::tilesOnScreen(scene.x(), main);
            if (tiles.size() != 2)
                return false;
            const E2E_Tiles::Box &soft = tiles[0].midX() > tiles[1].midX() ? tiles[0] : tiles[1];
            run.click({soft.midX() - 10, soft.midY()});
            return waitFor(2, [&] { return run.panel() != empty; });
        }))
        return scene.fail("picking the blur's tile showed no rows in the node panel");
    pause(1);
    Window editor = run.openEditor();
    if (!editor)
        return scene.fail("\"Edit Expression...\" opened no expression editor");

    scene.say("\"Node Parameters\" picked once: the Nodes column lists the nodes");
    scene.x().click(editor, theNodeParameters.x, theNodeParameters.y);
    if (!waitFor(5, [&] {
            return run.textPixels(editor, theSecondColumn, theColumnWidth, theColumnHeight) > 20;
        }))
        return scene.fail("the first pick of \"Node Parameters\" left the Nodes column empty");

    scene.say("Cancel: the value stays a plain 0.05");
    if (!run.press(editor, theCancel))
        return scene.fail("Cancel did not close the expression editor");
    std::string saved = run.save(project);
    std::string block = softBlock(saved);
    if (block.empty())
        return scene.fail("Ctrl+S did not save the blur:\n" + saved);
    if (block.find("expression") != std::string::npos ||
        block.find("kernel_size: 0.05") == std::string::npos)
        return scene.fail("after Cancel the kernel size is not the plain 0.05 again:\n" + block);

    scene.say("opened again and confirmed: the expression of the value");
    editor = run.openEditor();
    if (!editor)
        return scene.fail("\"Edit Expression...\" did not open the editor a second time");
    if (!run.press(editor, theOk))
        return scene.fail("OK did not close the expression editor");
    saved = run.save(project);
    block = softBlock(saved);
    if (block.find("expression( \"0.05\" )") == std::string::npos)
        return scene.fail("after OK the kernel size is not the expression \"0.05\":\n" + block);

    scene.say("a preset named with the pointer outside the dialog");
    scene.x().drag(run.myRoot, thePresets.x, thePresets.y, theSaveAs.x, theSaveAs.y);
    const Window prompt = scene.waitWindow("Name for Preset?", 10);
    if (!prompt)
        return scene.fail("\"Save As...\" opened no \"Name for Preset?\" dialog");
    if (!waitFor(10, [&] { return scene.x().focused() == prompt; }))
        return scene.fail("the \"Name for Preset?\" dialog did not take the keyboard");
    scene.x().movePointer(run.myRoot, theOutside.x, theOutside.y);
    pause(0.5);
    scene.x().typeText("mine");
    scene.x().pressKey(XK_Return);
    const std::string folder = scene.home() + "/.vonk/2.2/Presets/blur/";
    const std::string preset = folder + "mine.preset";
    if (!waitFor(10, [&] { return exists(preset); }))
        return scene.fail("the name typed with the pointer outside the dialog saved no "
                          "preset " + preset);

    scene.say("a second preset: the name dialog opens empty");
    scene.x().drag(run.myRoot, thePresets.x, thePresets.y, theSaveAsBelowOne.x,
                   theSaveAsBelowOne.y);
    const Window again = scene.waitWindow("Name for Preset?", 10);
    if (!again)
        return scene.fail("\"Save As...\" opened no \"Name for Preset?\" dialog the second time");
    if (!waitFor(10, [&] { return scene.x().focused() == again; }))
        return scene.fail("the second \"Name for Preset?\" dialog did not take the keyboard");
    scene.x().typeText("two");
    scene.x().pressKey(XK_Return);
    const auto savedOne = [&] {
        return exists(folder + "two.preset") || exists(folder + "minetwo.preset");
    };
    if (!waitFor(10, savedOne))
        return scene.fail("the second name typed saved no preset in " + folder);
    if (!exists(folder + "two.preset"))
        return scene.fail("the second preset dialog opened with the first name in it: "
                          "saved minetwo.preset, not two.preset");
    gui.signal(SIGHUP);
    gui.wait(20);
    return scene.pass();
}
