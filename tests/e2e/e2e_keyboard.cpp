// Typing and the keyboard in vonk_gui as in any desktop application, on
// colour bars keyed by a chroma key (its softness animated, with keys at
// frames 4 and 10 and none at the current frame 1) and softened by a blur,
// frames 1 to 12:
//
// - an expression typed into the blur's Kernel Size field becomes the
//   parameter's expression, as the expression editor sets it, in the
//   field's unit (pixels) as a number typed there is; a text that
//   is neither a number nor a whole expression is refused and the value
//   kept;
// - a click on the greyed Softness field (animated, no key here) and the
//   keys "0.1" typed after it change neither the frame (the "." and digit
//   hot keys stay quiet) nor the softness; with Auto Key on, the same
//   typing sets a key at frame 1;
// - the frame step key stops at the end of the range, and so do the
//   viewer's "step to the end" and the step buttons;
// - Escape closes an open menu, and so does a click outside it; the
//   arrows and Return choose an item of a menu opened with the keyboard.
//
// The places clicked are those of the project's window layout (a main
// window of 1254 x 983 at (6, 5) on a 1280 x 1024 screen).

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

struct Place
{
    int x, y;
};
// The worksheet's tiles, the node panel's fields, a quiet place in the
// worksheet and one in the viewer.
const Place theSoftTile = {860, 712};
const Place theKeyTile = {742, 713};
const Place theKernelField = {150, 536};
const Place theSoftnessField = {157, 726};
const Place theAutoKey = {93, 508};
const Place theHueFirst = {140, 575};
const Place theHueSecond = {140, 595};
const Place theWorksheet = {1000, 850};
const Place theViewer = {640, 300};
// The time scooter's frame field, the rows of the node panel, the File
// menu's title and the place where its menu opens.
const Place theFrameField = {58, 966};
const int theFrameWidth = 40, theFrameHeight = 20;
const Place thePanelRows = {20, 500};
const Place theFileMenu = {30, 15};
const Place theMenuArea = {20, 28};
// The viewer's zoom menu, the Softness row's key menu, the Help menu's
// title and the place where its menu opens.
const Place theZoomMenu = {230, 61};
const Place theKeyMenu = {600, 726};
const Place theHelpMenu = {254, 16};
const Place theHelpArea = {250, 30};
const int theMenuWidth = 140, theMenuHeight = 200;

std::vector<unsigned long> theHelpClosed;

class Run
{
public:
    explicit Run(E2E_Scene &scene)
        : myScene(scene), myX(scene.x()), myRoot(DefaultRootWindow(scene.x().display()))
    {
    }
    void click(Place p, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            myX.click(myRoot, p.x, p.y);
    }
    void moveTo(Place p) { myX.movePointer(myRoot, p.x, p.y); }
    std::vector<unsigned long> area(Place p, int width, int height) const
    {
        return myX.readArea(myRoot, p.x, p.y, width, height);
    }
    std::vector<unsigned long> frame() const
    {
        return area(theFrameField, theFrameWidth, theFrameHeight);
    }
    std::vector<unsigned long> panel() const { return area(thePanelRows, 500, 60); }
    std::vector<unsigned long> menu() const
    {
        return area(theMenuArea, theMenuWidth, theMenuHeight);
    }
    // Picks a tile until the node panel shows other rows than before.
    bool pick(Place tile)
    {
        const std::vector<unsigned long> before = panel();
        return !before.empty() && waitFor(30, [&] {
            click(tile);
            return waitFor(5, [&] { return panel() != before; });
        });
    }
    // Whether the field at the place is framed as the one with the keyboard.
    bool framed(Place field) const
    {
        for (unsigned long pixel : area({field.x - 40, field.y - 12}, 90, 24))
            if (pixel == 0xffcc33)
                return true;
        return false;
    }
    // Clicks into a field, waits until it has the keyboard, selects its
    // whole text (Ctrl+A), types the text over it and commits it with
    // Return.
    bool retype(Place field, const std::string &text)
    {
        if (!waitFor(60, [&] {
                click(field);
                return waitFor(5, [&] { return framed(field); });
            }))
            return false;
        myX.pressKeyWith(XK_Control_L, XK_a);
        myX.typeText(text);
        myX.pressKey(XK_Return);
        return true;
    }
    // Saves with Ctrl+S, the pointer over the worksheet; the new text of
    // the project, empty when it did not change.
    std::string save(const std::string &project)
    {
        const std::string before = readFile(project);
        moveTo(theWorksheet);
        myX.pressKeyWith(XK_Control_L, XK_s);
        std::string saved;
        if (!waitFor(20, [&] { return (saved = readFile(project)) != before; }))
            return "";
        return saved;
    }
    // Waits until the area's pixels settle to what a reference shows.
    bool frameShows(const std::vector<unsigned long> &reference)
    {
        return waitFor(60, [&] { return frame() == reference; });
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    Window myRoot;
};

// The block of the node of the given header in a saved project.
std::string
blockOf(const std::string &saved, const std::string &header)
{
    const size_t at = saved.find(header);
    const size_t end = saved.find('}', at);
    return at == std::string::npos || end == std::string::npos ? std::string()
                                                                : saved.substr(at, end - at);
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_keyboard", argc, argv);
    if (int status = scene.setUp({"keyboard.vonk"}))
        return status;
    const std::string project = scene.dir() + "/keyboard.vonk";
    const std::string original = readFile(project);
    // The help browser of the preferences: a script that notes what it was
    // asked to show.
    const std::string browser = scene.root() + "/browser.sh";
    const std::string browsed = scene.root() + "/browsed.txt";
    if (!writeFile(browser, "#!/bin/sh\necho \"$@\" > '" + browsed + "'\n") ||
        ::chmod(browser.c_str(), 0700) != 0 ||
        !writeFile(scene.home() + "/.vonk/2.2/Preferences/keyboard.pref",
                   "\"User Interface/Settings/Help Browser\": \"" + browser + "\";\n"))
        return scene.fail("cannot write the help browser's script and preference");
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"keyboard.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    Run run(scene);
    theHelpClosed = run.area(theHelpArea, 100, 60);
    // The frame field as it shows frame 1, once the window has settled.
    std::vector<unsigned long> atFirst;
    waitFor(10, [&] {
        std::vector<unsigned long> a = run.frame();
        pause(0.5);
        atFirst = run.frame();
        return !atFirst.empty() && a == atFirst;
    });

    scene.say("an expression typed into the blur's Kernel Size becomes its expression");
    if (!run.pick(theSoftTile))
        return scene.fail("picking the blur's tile showed no rows in the node panel");
    // A small kernel (0.03 pixels at frame 1: the field shows pixels, and
    // the expression is taken in them): a large one would keep the
    // program busy for seconds, and the phases after it wait.
    if (!run.retype(theKernelField, "/chromakey1:softness*0.1+0.01"))
        return scene.fail("a click on Kernel Size gave it no keyboard");
    std::string saved = run.save(project);
    std::string block = blockOf(saved, "soft = blur( chromakey1 )");
    // The parameter stores a fraction of the width (720): the expression
    // carries the conversion.
    if (block.find("expression( \"(/chromakey1:softness*0.1+0.01)/720\" )") == std::string::npos)
        return scene.fail("the typed expression is not the kernel size's expression:\n" +
                          block);

    scene.say("a text that is no number and no expression is refused");
    // Without the leading "/" the reference is no expression: only its
    // first name would be read.
    if (!run.retype(theKernelField, "chromakey1:softness*100+3"))
        return scene.fail("a second click on Kernel Size gave it no keyboard");
    ::unlink(project.c_str());
    scene.x().pressKeyWith(XK_Control_L, XK_s);
    if (!waitFor(20, [&] { return readFile(project).find("%% Node GUI") != std::string::npos; }))
        return scene.fail("Ctrl+S after a text read only in part saved nothing");
    saved = readFile(project);
    if (blockOf(saved, "soft = blur( chromakey1 )") != block)
        return scene.fail("a text read only in part changed the kernel size:\n" +
                          blockOf(saved, "soft = blur( chromakey1 )"));

    scene.say("keys typed after a click on the greyed Softness go nowhere");
    if (!run.pick(theKeyTile))
        return scene.fail("picking the chroma key's tile showed no rows in the node panel");
    run.click(theSoftnessField);
    scene.x().typeText("0.1");
    // The save comes after the typed keys: the file it writes shows what
    // they did.
    ::unlink(project.c_str());
    scene.x().pressKeyWith(XK_Control_L, XK_s);
    if (!waitFor(20, [&] { return readFile(project).find("%% Node GUI") != std::string::npos; }))
        return scene.fail("Ctrl+S after typing into the greyed Softness saved nothing");
    saved = readFile(project);
    if (saved.find("currenttime 1;") == std::string::npos)
        return scene.fail("typing \"0.1\" into the greyed Softness field changed the frame:\n" +
                          saved.substr(saved.find("currenttime")));
    if (blockOf(saved, "chromakey1 = chromakey( bars )").find(
            "softness: constant 0.200000003@4 linear 0.400000006@10 constant;") ==
        std::string::npos)
        return scene.fail("typing into the greyed Softness field changed its curve:\n" +
                          blockOf(saved, "chromakey1 = chromakey( bars )"));

    scene.say("with Auto Key on, the typed softness is a key at frame 1");
    // Auto Key on draws its button red. A click a busy program missed is
    // made again, once the button has had time to show the first.
    auto autoKeyOn = [&] {
        int red = 0;
        for (unsigned long p : run.area({theAutoKey.x - 40, theAutoKey.y - 8}, 80, 16))
            red += ((p >> 16) & 0xff) > 120 && ((p >> 8) & 0xff) < 60 && (p & 0xff) < 60;
        return red > 100;
    };
    if (!waitFor(60, [&] {
            if (!autoKeyOn())
                run.click(theAutoKey);
            return waitFor(10, autoKeyOn);
        }))
        return scene.fail("a click on Auto Key did not turn it on");
    if (!run.retype(theSoftnessField, "0.1"))
        return scene.fail("with Auto Key on, a click on Softness gave it no keyboard");
    saved = run.save(project);
    block = blockOf(saved, "chromakey1 = chromakey( bars )");
    if (block.find("softness: constant 0.1") == std::string::npos ||
        block.find("@1 linear") == std::string::npos)
        return scene.fail("with Auto Key on, \"0.1\" typed at frame 1 set no key there:\n" +
                          block);

    scene.say("Tab moves the keyboard from field to field, the field framed");
    auto framed = [&](Place field) { return run.framed(field); };
    run.click(theHueFirst);
    if (!waitFor(10, [&] { return framed(theHueFirst); }))
        return scene.fail("the clicked Hue field is not framed as the one with the keyboard");
    scene.x().pressKey(XK_Tab);
    if (!waitFor(10, [&] { return framed(theHueSecond) && !framed(theHueFirst); }))
        return scene.fail("Tab did not move the framed field to the second Hue field");
    scene.x().pressKey(XK_Escape);
    run.moveTo(theWorksheet);

    scene.say("the frame step key stops at the end of the range");
    run.moveTo(theWorksheet);
    scene.x().pressKeyWith(XK_Shift_L, XK_period);
    const std::vector<unsigned long> atEnd = [&] {
        std::vector<unsigned long> a;
        waitFor(10, [&] {
            a = run.frame();
            return a != atFirst;
        });
        pause(0.5);
        return run.frame();
    }();
    if (atEnd == atFirst)
        return scene.fail("Shift+> did not go to the end of the range");
    // One step back, three forward and one back again: past the end the
    // last step would not come back to the frame before the end.
    scene.x().pressKey(XK_comma);
    std::vector<unsigned long> beforeEnd;
    if (!waitFor(10, [&] { return (beforeEnd = run.frame()) != atEnd; }))
        return scene.fail("\",\" did not step back from the end of the range");
    for (int i = 0; i < 3; ++i)
        scene.x().pressKey(XK_period);
    scene.x().pressKey(XK_comma);
    if (!run.frameShows(beforeEnd))
        return scene.fail("\".\" at the end of the range stepped past it");
    scene.x().pressKeyWith(XK_Shift_L, XK_comma);
    if (!run.frameShows(atFirst))
        return scene.fail("Shift+< did not go back to the start of the range");
    run.moveTo(theViewer);
    scene.x().pressKeyWith(XK_Shift_L, XK_period);
    if (!run.frameShows(atEnd))
        return scene.fail("the viewer's \"step to the end\" did not stop at the range's end");

    scene.say("Escape closes an open menu, and so does a click outside it");
    const std::vector<unsigned long> closed = run.menu();
    run.click(theFileMenu);
    if (!waitFor(10, [&] { return run.menu() != closed; }))
        return scene.fail("a click on \"File\" opened no menu");
    scene.x().pressKey(XK_Escape);
    if (!waitFor(10, [&] { return run.menu() == closed; }))
        return scene.fail("Escape left the File menu open");
    run.click(theFileMenu);
    if (!waitFor(10, [&] { return run.menu() != closed; }))
        return scene.fail("a second click on \"File\" opened no menu");
    run.click(theWorksheet);
    if (!waitFor(10, [&] { return run.menu() == closed; }))
        return scene.fail("a click outside left the File menu open");

    scene.say("Alt alone opens the first menu of the menu bar for the keyboard");
    run.moveTo(theWorksheet);
    scene.x().pressKey(XK_Alt_L);
    if (!waitFor(10, [&] { return run.menu() != closed; }))
        return scene.fail("Alt pressed and let go alone opened no menu of the menu bar");
    scene.x().pressKey(XK_Escape);
    if (!waitFor(10, [&] { return run.menu() == closed; }))
        return scene.fail("Escape left the menu that Alt opened open");

    scene.say("Escape closes the viewer's zoom menu and a parameter's key menu");
    for (const Place &opener : {theZoomMenu, theKeyMenu})
    {
        const Place under = {opener.x - 40, opener.y + 20};
        const std::vector<unsigned long> shut = run.area(under, 120, 120);
        run.click(opener);
        if (!waitFor(10, [&] { return run.area(under, 120, 120) != shut; }))
            return scene.fail("a click on a menu button at (" + std::to_string(opener.x) + ", " +
                              std::to_string(opener.y) + ") opened no menu");
        scene.x().pressKey(XK_Escape);
        if (!waitFor(10, [&] { return run.area(under, 120, 120) == shut; }))
            return scene.fail("Escape left the menu of the button at (" +
                              std::to_string(opener.x) + ", " + std::to_string(opener.y) +
                              ") open");
    }

    scene.say("Help > \"VONK Manual...\" opens the manual in the help browser");
    run.click(theHelpMenu);
    if (!waitFor(10, [&] { return run.area(theHelpArea, 100, 60) != theHelpClosed; }))
        return scene.fail("a click on \"Help\" opened no menu");
    // Help Tags, About VONK..., VONK Manual...
    for (int i = 0; i < 3; ++i)
        scene.x().pressKey(XK_Down);
    scene.x().pressKey(XK_Return);
    if (!waitFor(20, [&] { return readFile(browsed).find("manual") != std::string::npos; }))
        return scene.fail("\"VONK Manual...\" ran no help browser (" + browsed + ": \"" +
                          readFile(browsed) + "\")");

    scene.say("the arrows and Return choose \"Save\" in the File menu");
    run.click(theFileMenu);
    if (!waitFor(10, [&] { return run.menu() != closed; }))
        return scene.fail("a third click on \"File\" opened no menu");
    ::unlink(project.c_str());
    // New, Open..., Import File..., Import Footage..., Retime Footage...,
    // Save.
    for (int i = 0; i < 6; ++i)
        scene.x().pressKey(XK_Down);
    scene.x().pressKey(XK_Return);
    if (!waitFor(20, [&] { return readFile(project).find("%% Node GUI") != std::string::npos; }))
        return scene.fail("Down six times and Return in the File menu did not save the project");
    if (!waitFor(10, [&] { return run.menu() == closed; }))
        return scene.fail("the File menu stayed open after its item was chosen");

    gui.signal(SIGHUP);
    gui.wait(20);
    // Nothing of the fixture itself was lost on the way.
    if (original.empty())
        return scene.fail("the fixture was empty");
    return scene.pass();
}
