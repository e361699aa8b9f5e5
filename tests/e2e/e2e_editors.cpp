// The editors and menus with the mouse, as a user works them in vonk_gui on
// a project of a red colour source, a transform whose rotation is keyed at
// frames 13 (0) and 50 (90), and an image output that renders frame 20 (the
// layout of tests/e2e/data/editors.vonk, on a 1280 x 1024 screen):
//   - a click opens a menu and leaves it up; the worksheet's view menu
//     cascades "All Node Display" beside itself, and a click on its "Node
//     Only" takes the thumbnail off the node; a click away closes the main
//     bar's "Views" menu.
//   - the curve editor: added from "Views", the transform's "Rotate" ticked
//     and fitted, the curve is drawn at once; the key at frame 13 is picked
//     and dragged, a Ctrl+click on the curve inserts a key, and the project
//     saved with Ctrl+S holds the moved and the inserted key; vonk_render
//     of it renders frame 20 other than the project as it was.
//   - the footage importer's file browser: a directory typed in, a folder
//     entered with a double click lists that folder's files; the first row
//     picked and Return in the File field imports it.
//   - "Edit > Preferences...": the window opens at 600 x 475 with its
//     category tree, value list and buttons inside it; a category shows
//     its rows, and its OK button closes it.
// Positions are screen positions of that layout. Every step waits for what
// a user would see before going on (a menu up, a window drawn, pixels that
// change), for as long as a busy machine may take; a failed run keeps a
// screenshot and the program's output.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

using Rect = E2E_X11::Area;

class Editors
{
public:
    Editors(E2E_Scene &scene) : myScene(scene), myX(scene.x()), myRoot(DefaultRootWindow(myX.display())) {}

    int menus();
    int curveEditor();
    int fileBrowser();
    int preferences();

private:
    size_t menuCount() { return myX.openMenus().size(); }
    bool waitMenus(size_t count) { return myScene.waitMenus(count); }
    // Waits until the pixels of the area of the window are other than the
    // ones given (read before the step that changes them).
    bool waitChange(Window window, const Rect &area, const std::vector<unsigned long> &before)
    {
        return waitFor(WAIT_SECONDS, [&] { return read(window, area) != before; });
    }
    std::vector<unsigned long> read(Window window, const Rect &area)
    {
        return myX.readArea(window, area.x, area.y, area.width, area.height);
    }
    // Whether a pixel of the area of the window is light text.
    bool hasText(Window window, const Rect &area)
    {
        for (unsigned long c : read(window, area))
            if (((c >> 16) & 0xff) > 170 && ((c >> 8) & 0xff) > 170 && (c & 0xff) > 170)
                return true;
        return false;
    }
    // The pixel at the screen position.
    unsigned long pixel(int x, int y)
    {
        std::vector<unsigned long> p = myX.readArea(myRoot, x, y, 1, 1);
        return p.empty() ? 0xffffffffUL : p[0];
    }
    void click(int x, int y)
    {
        myX.click(myRoot, x, y);
        XSync(myX.display(), False);
    }
    void moveTo(int x, int y) { myX.movePointer(myRoot, x, y); }
    // A click with the Control key held.
    void controlClick(int x, int y)
    {
        Display *d = myX.display();
        moveTo(x, y);
        const KeyCode control = XKeysymToKeycode(d, XK_Control_L);
        // The server takes the events in turn: the button's events carry
        // the Control key as held.
        XTestFakeKeyEvent(d, control, True, CurrentTime);
        XSync(d, False);
        myX.pressButton(1);
        myX.releaseButton(1);
        XSync(d, False);
        XTestFakeKeyEvent(d, control, False, CurrentTime);
        XSync(d, False);
    }
    // Whether a pixel of the square of the half size around the point is
    // the curve's yellow.
    bool yellowNear(int x, int y, int half)
    {
        std::vector<unsigned long> p =
            myX.readArea(myRoot, x - half, y - half, 2 * half + 1, 2 * half + 1);
        for (unsigned long c : p)
            if (((c >> 16) & 0xff) > 180 && ((c >> 8) & 0xff) > 180 && (c & 0xff) < 100)
                return true;
        return false;
    }
    // Renders the project in a directory of its own; the bytes of its frame
    // 20, empty when the render failed.
    std::string renderFrame(const std::string &project, const std::string &name);

    E2E_Scene &myScene;
    E2E_X11 &myX;
    Window myRoot;
};

// The worksheet's view menu is the first button of its tool bar; the node
// "imageout1" shows its red thumbnail below the menu bar of the worksheet.
constexpr int theViewButtonX = 401, theViewButtonY = 700;
constexpr int theThumbX = 570, theThumbY = 715;

int
Editors::menus()
{
    myScene.say("menus");
    if (!waitFor(WAIT_SECONDS, [&] { return pixel(theThumbX, theThumbY) == 0xff0000; }))
        return myScene.fail("the node imageout1 shows no red thumbnail at (440, 715)");

    // A click on the main bar's "Views" leaves its menu up; a click away
    // closes it.
    click(89, 16);
    if (!waitMenus(1))
        return myScene.fail("a click on \"Views\" left no menu up");
    // Nothing to wait for: the menu must stay up.
    pause(0.5);
    if (menuCount() != 1)
        return myScene.fail("the \"Views\" menu closed by itself after the click");
    click(600, 300);
    if (!waitMenus(0))
        return myScene.fail("a click away did not close the \"Views\" menu");

    // The worksheet's view menu: clicked open, its sub-menu beside its
    // item, the item chosen with a click.
    click(theViewButtonX, theViewButtonY);
    if (!waitMenus(1))
        return myScene.fail("a click on the worksheet's view button left no menu up");
    pause(0.5);
    if (menuCount() != 1)
        return myScene.fail("the worksheet's view menu closed by itself after the click");
    const Rect menu = myX.openMenus()[0];
    // "All Node Display" is the fourth item.
    moveTo(menu.x + 30, menu.y + 20);
    moveTo(menu.x + 30, menu.y + 55);
    moveTo(menu.x + 30, menu.y + 58);
    if (!waitMenus(2))
        return myScene.fail("moving onto \"All Node Display\" opened no sub-menu");
    std::vector<Rect> both = myX.openMenus();
    const Rect sub = both[0].x == menu.x && both[0].y == menu.y ? both[1] : both[0];
    if (sub.x < menu.x + menu.width - 8 || sub.x > menu.x + menu.width + 8 || sub.y < menu.y ||
        sub.y > menu.y + menu.height)
        return myScene.fail("the sub-menu of \"All Node Display\" opened at (" +
                            std::to_string(sub.x) + ", " + std::to_string(sub.y) +
                            "), not beside its item (menu at " + std::to_string(menu.x) + ", " +
                            std::to_string(menu.y) + ", " + std::to_string(menu.width) + " wide)");
    // Straight across into the sub-menu, down onto its third item, "Node
    // Only".
    moveTo(sub.x + 20, sub.y + 8);
    moveTo(sub.x + 30, sub.y + sub.height - 8);
    pause(0.3);
    if (menuCount() != 2)
        return myScene.fail("crossing into the sub-menu changed the open menus");
    click(sub.x + 30, sub.y + sub.height - 8);
    if (!waitMenus(0))
        return myScene.fail("a click on \"Node Only\" left menus up");
    if (!waitFor(WAIT_SECONDS, [&] { return pixel(theThumbX, theThumbY) != 0xff0000; }))
        return myScene.fail("\"Node Only\" did not take the thumbnail off imageout1");
    return 0;
}

std::string
Editors::renderFrame(const std::string &project, const std::string &name)
{
    const std::string dir = myScene.root() + "/" + name;
    if (!makeDirs(dir + "/out") || !writeFile(dir + "/p.vonk", readFile(project)))
        return "";
    E2E_Child batch;
    if (!batch.start({myScene.render(), "p.vonk"}, dir, myScene.settings(dir + "/home"),
                     dir + "/render.log"))
        return "";
    if (batch.wait(WAIT_SECONDS) != 0)
    {
        myScene.say("vonk_render: " + readFile(dir + "/render.log"));
        return "";
    }
    return readFile(dir + "/out/f.0020.tif");
}

// Screen positions of the curve editor's layout: the curve browser's
// "Rotate" toggle and the "Fit" button; after Fit, frame 13 value 0 and the
// point of frame 31.5 value 45 on the curve.
constexpr int theRotateX = 661, theRotateY = 94;
constexpr int theFitX = 786, theFitY = 948;
constexpr int theKeyX = 844, theKeyY = 859;
constexpr int theMidX = 975, theMidY = 491;
// The transform's tile once the curve editor has narrowed the worksheet,
// and the point of frame 30 where a key is inserted.
constexpr int theTileX = 255, theTileY = 752;
constexpr int theInsertX = 963, theInsertY = 546;

int
Editors::curveEditor()
{
    myScene.say("curve editor");
    const std::string project = myScene.dir() + "/editors.vonk";
    const std::string before = readFile(project);
    click(89, 16);
    if (!waitMenus(1))
        return myScene.fail("a click on \"Views\" left no menu up");
    // "Add Curve Editor" is the sixth item from the bottom, items 16
    // pixels apart (the server's screens add items at the top).
    const Rect views = myX.openMenus()[0];
    // Where the transform's tile and the curve editor's "Fit" button come.
    const Rect tile{theTileX - 10, theTileY - 4, 20, 8}, fit{theFitX - 10, theFitY - 5, 20, 10};
    const std::vector<unsigned long> noTile = read(myRoot, tile), noFit = read(myRoot, fit);
    click(views.x + 40, views.y + views.height - 9 - 5 * 16);
    if (!waitMenus(0))
        return myScene.fail("a click on \"Add Curve Editor\" left the menu up");
    if (!waitChange(myRoot, fit, noFit) || !waitChange(myRoot, tile, noTile))
        return myScene.fail("\"Add Curve Editor\" showed no curve editor beside a narrowed "
                            "worksheet");
    // The transform, picked by its tile in the narrowed worksheet, shows
    // its parameters in the curve browser; "Rotate" ticked shows its
    // curve, and Fit fits the view to it.
    const Rect rotate{theRotateX - 8, theRotateY - 7, 60, 14};
    const std::vector<unsigned long> noRotate = read(myRoot, rotate);
    click(theTileX, theTileY);
    if (!waitChange(myRoot, rotate, noRotate))
        return myScene.fail("picking the transform's tile listed no \"Rotate\" in the curve "
                            "browser");
    // The toggle reads as ticked by the white mark in its box (unticked it
    // is a plain blue-grey box). Any other change of the row (it may be
    // drawn more than once as the list comes) is not a tick.
    auto isTicked = [&] {
        const unsigned long c = pixel(theRotateX, theRotateY);
        return ((c >> 16) & 0xff) > 200 && ((c >> 8) & 0xff) > 200 && (c & 0xff) > 200;
    };
    // A click the busy program has not shown within a quarter of the wait
    // is made again, as a user would; the tick is then read again.
    auto tick = [&] {
        for (int tries = 0; tries < 3 && !isTicked(); ++tries)
        {
            click(theRotateX, theRotateY);
            waitFor(WAIT_SECONDS / 4, isTicked);
        }
        return isTicked();
    };
    if (!tick())
        return myScene.fail("a click on \"Rotate\" in the curve browser did not tick it");
    // Fit; a Fit the busy program missed is pressed again (a second Fit
    // changes nothing), and a tick the list lost as it was drawn again is
    // made again.
    for (int tries = 0; tries < 5 && !yellowNear(theMidX, theMidY, 4); ++tries)
    {
        if (!tick())
            return myScene.fail("\"Rotate\" in the curve browser does not stay ticked");
        click(theFitX, theFitY);
        waitFor(WAIT_SECONDS / 5, [&] { return yellowNear(theMidX, theMidY, 4); });
    }
    if (!yellowNear(theMidX, theMidY, 4))
        return myScene.fail("after ticking \"Rotate\" and Fit, no curve is drawn through "
                            "frame 31.5, value 45");

    // The key at frame 13: picked and dragged five frames on and seven up.
    myX.drag(myRoot, theKeyX, theKeyY, theKeyX + 36, theKeyY - 59);
    if (!waitFor(WAIT_SECONDS, [&] { return yellowNear(theKeyX + 36, theKeyY - 59, 3); }))
        return myScene.fail("the dragged key is not drawn where it was dropped");
    // A Ctrl+click on the curve at frame 30 inserts a key there, drawn
    // with its frame and value beside it.
    const Rect inserted{theInsertX - 8, theInsertY - 12, 80, 24};
    const std::vector<unsigned long> noKey = read(myRoot, inserted);
    controlClick(theInsertX, theInsertY);
    if (!waitChange(myRoot, inserted, noKey))
        return myScene.fail("a Ctrl+click on the curve at frame 30 drew no key there");
    myX.focus(myScene.findWindowPrefix("VONK : "));
    myX.pressKeyWith(XK_Control_L, XK_s);
    std::string saved;
    if (!waitFor(WAIT_SECONDS, [&] { return (saved = readFile(project)) != before; }))
        return myScene.fail("Ctrl+S did not save the project");
    const size_t at = saved.find("rotate");
    const std::string line = at == std::string::npos
                                 ? std::string()
                                 : saved.substr(at, saved.find('\n', at) - at);
    int keys = 0;
    for (char c : line)
        keys += c == '@';
    if (line.find("@13 ") != std::string::npos || line.find("90@50") == std::string::npos ||
        keys != 3)
        return myScene.fail("the saved rotation is not the moved key, the inserted key and "
                            "the key at 50: " + line);

    const std::string oldFrame = renderFrame(myScene.data() + "/editors.vonk", "old");
    const std::string newFrame = renderFrame(project, "new");
    if (oldFrame.empty() || newFrame.empty())
        return myScene.fail("vonk_render wrote no frame 20");
    if (oldFrame == newFrame)
        return myScene.fail("frame 20 renders as before the keys were edited");
    return 0;
}

// Positions in the "Import Footage..." window: the directory field, the
// second row of the directory list (the first is ".."), the first row of
// the file list and the File field.
constexpr int theDirFieldX = 171, theDirFieldY = 16;
constexpr int theSubRowX = 19, theSubRowY = 69;
constexpr int theFileRowX = 239, theFileRowY = 53;
constexpr int theFileFieldX = 259, theFileFieldY = 361;
// The line below the fields where the importer tells what it imported.
constexpr E2E_X11::Area theImportNote{5, 416, 300, 22};

int
Editors::fileBrowser()
{
    myScene.say("file browser");
    // A folder "footage" with one image, and in it "shots" with another.
    const std::string image = readFile(myScene.root() + "/new/out/f.0020.tif");
    const std::string top = myScene.dir() + "/footage";
    if (image.empty() || !makeDirs(top + "/shots") || !writeFile(top + "/a_top.tif", image) ||
        !writeFile(top + "/shots/b_shot.tif", image))
        return myScene.fail("cannot make the footage folders");
    Window main = myScene.findWindowPrefix("VONK : ");
    myX.focus(main);
    myX.pressKeyWith(XK_Control_L, XK_i);
    Window browser = myScene.waitWindow("Import Footage...", WAIT_SECONDS);
    if (!browser)
        return myScene.fail("Ctrl+I opened no \"Import Footage...\" window");
    if (!myScene.waitDrawn(browser))
        return myScene.fail("the \"Import Footage...\" window was never drawn");
    myX.focus(browser);
    myX.click(browser, theDirFieldX, theDirFieldY);
    myX.pressKey(XK_End);
    for (int i = 0; i < 200; ++i)
        myX.pressKey(XK_BackSpace);
    // The first row of the file list, read back: it names "a_top.tif" in
    // the folder typed, "b_shot.tif" in "shots". A slow machine (a
    // sanitizer's build) lists a folder well after the click: each step
    // waits for the lists to change before the next.
    auto firstFile = [&] {
        return myX.readArea(browser, theFileRowX - 30, theFileRowY - 7, 160, 14);
    };
    const Rect subRow{theSubRowX - 15, theSubRowY - 7, 120, 14};
    const std::vector<unsigned long> empty = firstFile(), otherFolder = read(browser, subRow);
    myX.typeText(top);
    myX.pressKey(XK_Return);
    std::vector<unsigned long> listed;
    if (!waitFor(WAIT_SECONDS, [&] { return (listed = firstFile()) != empty; }) ||
        !waitChange(browser, subRow, otherFolder))
        return myScene.fail("the folder typed into the directory field was not listed");
    // Into "shots" with a double click, as a user goes into a folder (one
    // click only selects it). Its one file is then the first row.
    myX.click(browser, theSubRowX, theSubRowY);
    myX.click(browser, theSubRowX, theSubRowY);
    const bool entered = waitFor(WAIT_SECONDS, [&] {
        const std::vector<unsigned long> now = firstFile();
        return now != listed && now != empty;
    });
    if (!entered)
        return myScene.fail("a double click on \"shots\" did not list its file");
    // The file picked goes into the File field; Return there imports it,
    // and the importer says so below. The text is read right of the
    // field's label, whose colon ends at x 32: a Return before the pick is
    // shown would put the old empty text back.
    const Rect fileField{38, theFileFieldY - 6, 292, 12};
    if (hasText(browser, fileField))
        return myScene.fail("the File field shows text before a file was picked");
    myX.click(browser, theFileRowX, theFileRowY);
    if (!waitFor(WAIT_SECONDS, [&] { return hasText(browser, fileField); }))
        return myScene.fail("picking the file \"b_shot.tif\" did not put it in the File field");
    const std::vector<unsigned long> noNote = read(browser, theImportNote);
    myX.click(browser, theFileFieldX, theFileFieldY);
    myX.pressKey(XK_End);
    myX.pressKey(XK_Return);
    if (!waitChange(browser, theImportNote, noNote))
        return myScene.fail("Return in the File field did not import the file");
    // The importer stays up for more files; it is closed, and the project
    // saved.
    myX.sendDelete(browser);
    if (!waitFor(WAIT_SECONDS, [&] { return !myX.isMapped(browser); }))
        return myScene.fail("the \"Import Footage...\" window did not close");
    myX.focus(main);
    const std::string project = myScene.dir() + "/editors.vonk";
    const std::string before = readFile(project);
    myX.pressKeyWith(XK_Control_L, XK_s);
    std::string saved;
    if (!waitFor(WAIT_SECONDS, [&] { return (saved = readFile(project)) != before; }))
        return myScene.fail("Ctrl+S did not save the project after the import");
    if (saved.find("b_shot") == std::string::npos ||
        saved.find("shots/b_shot.tif") == std::string::npos)
        return myScene.fail("the file picked in the folder \"shots\" was not imported (no "
                            "node reads shots/b_shot.tif in the saved project)");
    return 0;
}

int
Editors::preferences()
{
    myScene.say("preferences");
    click(48, 16);
    if (!waitMenus(1))
        return myScene.fail("a click on \"Edit\" left no menu up");
    // "Preferences..." is the second item from the bottom.
    const Rect edit = myX.openMenus()[0];
    click(edit.x + 30, edit.y + edit.height - 9 - 16);
    Window prefs = myScene.waitWindow("Edit General Preferences", WAIT_SECONDS);
    if (!prefs)
        return myScene.fail("\"Preferences...\" opened no \"Edit General Preferences\" window");
    if (!myScene.waitDrawn(prefs))
        return myScene.fail("the preference window was never drawn");
    int width = 0, height = 0;
    if (!myX.getSize(prefs, width, height) || width != 600 || height != 475)
        return myScene.fail("the preference window is " + std::to_string(width) + " x " +
                            std::to_string(height) + ", not 600 x 475");
    // The first category of the tree, at its top left, lists its rows in
    // the list beside it: the list's first row is drawn in the list's text
    // colour somewhere along its width.
    const Rect firstRow{215, 30, 375, 12};
    auto rowHasText = [&] { return hasText(prefs, firstRow); };
    if (rowHasText())
        return myScene.fail("the value list's area shows text before a category was chosen (the "
                            "list does not fill it, or stale pixels show through)");
    myX.click(prefs, 40, 18);
    if (!waitFor(WAIT_SECONDS, rowHasText))
        return myScene.fail("choosing the first category showed no rows in the value list");
    // OK sits in the bottom row, left of Apply and Cancel.
    myX.click(prefs, 405, 458);
    if (!waitFor(WAIT_SECONDS, [&] { return !myX.isMapped(prefs); }))
        return myScene.fail("a click where the preference window's OK button belongs did not "
                            "close it");
    return 0;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_editors", argc, argv);
    if (int status = scene.setUp({"editors.vonk"}))
        return status;
    E2E_Child gui;
    if (!scene.startGui(gui, {"editors.vonk"}))
        return scene.fail("vonk_gui showed no main window");
    Editors run(scene);
    if (int status = run.menus())
        return status;
    if (int status = run.curveEditor())
        return status;
    if (int status = run.fileBrowser())
        return status;
    if (int status = run.preferences())
        return status;
    return scene.pass();
}
