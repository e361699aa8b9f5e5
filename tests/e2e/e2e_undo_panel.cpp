// One user action, one undo step, through the real vonk_gui on a chain of
// four brightness nodes (ws_chain.vonk, the default window layout): with
// bright1 picked, 20 mixed edits made in turn from the node panel and the
// worksheet (a value typed into Brightness and Return, a drag of
// Brightness's slider, a key added or deleted from its key menu, bright4's
// tile moved, Pass Thru clicked); after each edit the project is saved.
// Then each Ctrl+Z must give back the saved text of the edit before, down
// to the original, and each Ctrl+R the one after. Brightness is the master
// of its channel deltas, whose edits are grouped: a step left empty by the
// grouping (an undo that changes nothing) shows as a saved text one edit
// behind.

#include "E2E_Scene.h"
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
const Place theBright1Tile = {700, 796};
const Place theBright4Tile = {1076, 796};
const Place theBrightnessField = {139, 697};
const Place thePassThru = {199, 669};
const Place theKeyButton = {358, 697};
// The items of the key button's menu, which opens below the press.
const Place theAddKey = {395, 718};
const Place theDeleteKey = {395, 735};
const int theSliderLeft = 180, theSliderRight = 330;
const Place theViewer = {640, 300};
const Place thePanelRows = {20, 690};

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
        return myX.readArea(myRoot, thePanelRows.x, thePanelRows.y, 300, 20);
    }
    void retype(Place field, const std::string &text)
    {
        click(field, 3);
        myX.typeText(text);
        myX.pressKey(XK_Return);
        pause(0.5);
    }
    // Presses the key button, goes down to the item and lets go there.
    void keyMenu(Place item)
    {
        myX.movePointer(myRoot, theKeyButton.x, theKeyButton.y);
        myX.pressButton(1);
        myScene.waitMenus(1);
        pause(0.3);
        for (int i = 1; i <= 8; ++i)
            myX.movePointer(myRoot, theKeyButton.x + (item.x - theKeyButton.x) * i / 8,
                            theKeyButton.y + (item.y - theKeyButton.y) * i / 8);
        pause(0.3);
        myX.releaseButton(1);
        waitFor(5, [&] { return myScene.x().openMenus().empty(); });
        pause(0.3);
    }
    void keyWithCtrl(KeySym key)
    {
        myX.movePointer(myRoot, theViewer.x, theViewer.y);
        myX.pressKeyWith(XK_Control_L, key);
        pause(0.5);
    }
    // Ctrl+S into a removed file; the saved text from its "version" line
    // to its window layout, empty when nothing was saved.
    std::string saveNodes()
    {
        std::remove(myProject.c_str());
        keyWithCtrl(XK_s);
        std::string saved;
        waitFor(10, [&] {
            return (saved = readFile(myProject)).find("%% Windows") != std::string::npos;
        });
        const size_t at = saved.find("version ");
        const size_t end = saved.find("%% Windows");
        return at == std::string::npos || end == std::string::npos ? std::string()
                                                                    : saved.substr(at, end - at);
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
    E2E_Scene scene("e2e_undo_panel", argc, argv);
    if (int status = scene.setUp({"ws_chain.vonk"}))
        return status;
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"ws_chain.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    pause(2);
    Steps run(scene, scene.dir() + "/ws_chain.vonk");
    const std::vector<unsigned long> empty = run.panel();
    if (empty.empty() || !waitFor(30, [&] {
            run.click(theBright1Tile);
            return waitFor(2, [&] { return run.panel() != empty; });
        }))
        return scene.fail("picking bright1's tile showed no rows in the node panel");
    pause(1);

    std::vector<std::string> states{run.saveNodes()};
    Place tile = theBright4Tile;
    int keys = 0;
    const int theEdits = 20;
    for (int edit = 0; edit < theEdits; ++edit)
    {
        std::string what;
        switch (edit % 5)
        {
        case 0:
        {
            const std::string value = std::to_string(edit / 5) + ".5";
            what = "typing " + value + " into Brightness";
            run.retype(theBrightnessField, value);
            break;
        }
        case 1:
        {
            what = "dragging Brightness's slider";
            const int from = edit % 2 ? theSliderLeft : theSliderRight;
            const int to = edit % 2 ? theSliderRight - 10 * (edit / 5) : theSliderLeft + 10 * (edit / 5);
            scene.x().drag(run.myRoot, from, theBrightnessField.y, to, theBrightnessField.y, 1, 10);
            pause(0.5);
            break;
        }
        case 2:
            what = keys % 2 == 0 ? "\"Add key\" on Brightness" : "\"Delete key\" on Brightness";
            run.keyMenu(keys % 2 == 0 ? theAddKey : theDeleteKey);
            ++keys;
            break;
        case 3:
        {
            what = "moving bright4's tile";
            const bool down = edit % 2 != 0;
            const Place to = {tile.x + (down ? 0 : 30), tile.y + (down ? 30 : 0)};
            scene.x().drag(run.myRoot, tile.x, tile.y, to.x, to.y, 1, 10);
            tile = to;
            pause(0.5);
            break;
        }
        case 4:
            what = "clicking Pass Thru";
            run.click(thePassThru);
            break;
        }
        states.push_back(run.saveNodes());
        if (states.back().empty() || states.back() == states[states.size() - 2])
            return scene.fail("edit " + std::to_string(edit + 1) + ", " + what +
                              ", saved no change:\n" + states.back());
    }
    scene.say("20 edits saved");

    for (size_t i = states.size() - 1; i > 0; --i)
    {
        run.keyWithCtrl(XK_z);
        const std::string now = run.saveNodes();
        if (now != states[i - 1])
            return scene.fail("Ctrl+Z number " + std::to_string(states.size() - i) + " saved\n" +
                              now + "\nnot the state before edit " + std::to_string(i) + ":\n" +
                              states[i - 1]);
    }
    scene.say("each Ctrl+Z gives back the state before one edit, down to the original");
    for (size_t i = 1; i < states.size(); ++i)
    {
        run.keyWithCtrl(XK_r);
        const std::string now = run.saveNodes();
        if (now != states[i])
            return scene.fail("Ctrl+R number " + std::to_string(i) + " saved\n" + now +
                              "\nnot the state after edit " + std::to_string(i) + ":\n" + states[i]);
    }
    scene.say("each Ctrl+R gives back the next edit, up to the last");
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return scene.fail("after SIGHUP vonk_gui " + endOf(status));
    return scene.pass();
}
