// A node that an expression reads, deleted and brought back, through the
// real vonk_gui: colour bars softened by "soft", whose size is twice that
// of the blur "ref". The viewer shows soft. Deleting ref makes soft fail
// at once: the viewer shows its error instead of the blurred bars, and
// soft's tile its error band (above the tile, in the error colour). Ctrl+Z
// brings ref back: the viewer shows the bars again, the band goes, and the
// worksheet draws the expression link from soft to ref again. Then, in the expression
// editor on soft's size, a double click on a parameter of bars in the
// browser inserts its reference, and what is typed next follows it.
//
// The places clicked are those of the project's window layout (a main
// window of 1254 x 983 at (6, 5) on a 1280 x 1024 screen).

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

struct Place
{
    int x, y;
};
const Place theRefTile = {775, 668};
const Place theCanvasCorner = {1000, 850};
const Place theSoftTile = {1090, 670};
// The Kernel Size row's key button and its menu's "Edit Expression...".
const Place theKeyButton = {607, 536};
const Place theEditItem = {640, 655};
// In the dialog: the text area, "Node Parameters" in the browser's first column, "bars"
// in the second, the first parameter in the third, and OK.
const Place theTextArea = {600, 60};
const Place theNodeParameters = {65, 293};
const Place theBarsRow = {265, 277};
const Place theFirstParm = {540, 277};
const Place theOk = {583, 483};
// The viewer's middle, where the bars are, and the worksheet's stretch
// between the tiles of ref and soft, under which the link runs.
const Place theViewerArea = {300, 150};
const int theViewerW = 600, theViewerH = 200;
const Place theLinkArea = {740, 640};
const int theLinkW = 500, theLinkH = 90;
// The expression link's colour.
const unsigned long theLinkColour = 0x99e699;
// The stretch above soft's tile where its error band is drawn, and the
// band's colour.
const Place theBandArea = {1050, 640};
const int theBandW = 100, theBandH = 25;
const unsigned long theErrorColour = 0xe60000;

// Pixels of strong colour: the bars (the error text is grey on black).
int
colourPixels(const std::vector<unsigned long> &px)
{
    int count = 0;
    for (unsigned long p : px)
    {
        const int r = int(p >> 16) & 0xff, g = int(p >> 8) & 0xff, b = int(p) & 0xff;
        const int high = std::max(r, std::max(g, b)), low = std::min(r, std::min(g, b));
        count += high - low > 100;
    }
    return count;
}

int
pixelsOf(const std::vector<unsigned long> &px, unsigned long colour)
{
    int count = 0;
    for (unsigned long p : px)
        count += p == colour;
    return count;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_expr_refs", argc, argv);
    if (int status = scene.setUp({"expr_refs.vonk"}))
        return status;
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"expr_refs.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    auto viewer = [&] {
        return colourPixels(x.readArea(root, theViewerArea.x, theViewerArea.y, theViewerW,
                                       theViewerH));
    };
    auto link = [&] {
        return pixelsOf(x.readArea(root, theLinkArea.x, theLinkArea.y, theLinkW, theLinkH),
                        theLinkColour);
    };
    auto band = [&] {
        return pixelsOf(x.readArea(root, theBandArea.x, theBandArea.y, theBandW, theBandH),
                        theErrorColour);
    };
    const int bars = theViewerW * theViewerH / 2;
    if (!waitFor(30, [&] { return viewer() > bars; }))
        return scene.fail("the viewer does not show soft's bars");
    int linked = 0;
    if (!waitFor(10, [&] { return (linked = link()) > 100; }))
        return scene.fail("no expression link from soft to ref (" + std::to_string(linked) +
                          " pixels of its colour)");

    scene.say("ref deleted: soft's error shows in the viewer at once");
    x.click(root, theRefTile.x, theRefTile.y);
    pause(0.5);
    x.movePointer(root, theCanvasCorner.x, theCanvasCorner.y);
    x.pressKey(XK_Delete);
    if (!waitFor(15, [&] { return viewer() < bars / 20; }))
        return scene.fail("after ref, which soft's expression reads, was deleted the viewer "
                          "still shows soft's last image");
    if (!waitFor(10, [&] { return band() > 60; }))
        return scene.fail("after ref, which soft's expression reads, was deleted soft's tile "
                          "shows no error band");

    scene.say("Ctrl+Z: the bars and the link come back");
    x.pressKeyWith(XK_Control_L, XK_z);
    if (!waitFor(15, [&] { return viewer() > bars; }))
        return scene.fail("the undo of ref's delete did not bring soft's image back");
    if (!waitFor(10, [&] { return band() == 0; }))
        return scene.fail("after the undo of ref's delete soft's tile still shows its error "
                          "band");
    int back = 0;
    if (!waitFor(10, [&] { return (back = link()) * 10 >= linked * 8; }))
        return scene.fail("the undo of ref's delete did not draw the expression link again (" +
                          std::to_string(back) + " of " + std::to_string(linked) + " pixels)");

    scene.say("a parameter of bars double-clicked in the browser, then typing");
    x.click(root, theSoftTile.x, theSoftTile.y);
    pause(1);
    x.drag(root, theKeyButton.x, theKeyButton.y, theEditItem.x, theEditItem.y);
    Window editor = 0;
    if (!waitFor(10, [&] { return (editor = scene.findWindowPrefix("Edit Expression")) != 0; }))
        return scene.fail("\"Edit Expression...\" opened no expression editor");
    // Its places are clicked once it is drawn (a slow start under a
    // sanitizer takes longer than the pause after it).
    if (!scene.waitDrawn(editor))
        return scene.fail("the expression editor was never drawn");
    pause(1);
    // The cursor at the end of the text: the reference goes there.
    x.click(editor, theTextArea.x, theTextArea.y);
    x.pressKey(XK_End);
    x.click(editor, theNodeParameters.x, theNodeParameters.y);
    pause(0.5);
    x.click(editor, theBarsRow.x, theBarsRow.y);
    pause(0.5);
    x.click(editor, theFirstParm.x, theFirstParm.y);
    pause(0.1);
    x.click(editor, theFirstParm.x, theFirstParm.y);
    pause(0.5);
    x.typeText(" + 0");
    x.click(editor, theOk.x, theOk.y);
    if (!waitFor(5, [&] { return !x.isMapped(editor); }))
        return scene.fail("OK did not close the expression editor");
    const std::string project = scene.dir() + "/expr_refs.vonk";
    const std::string before = readFile(project);
    x.movePointer(root, theCanvasCorner.x, theCanvasCorner.y);
    x.pressKeyWith(XK_Control_L, XK_s);
    std::string saved;
    waitFor(10, [&] { return (saved = readFile(project)) != before; });
    const size_t soft = saved.find("soft = blur( bars )");
    const size_t ref = soft == std::string::npos ? soft : saved.find("/bars:", soft);
    const size_t typed = ref == std::string::npos ? ref : saved.find(" + 0", ref);
    if (typed == std::string::npos || saved.find('}', soft) < typed)
        return scene.fail("after a double click on a parameter of bars, \" + 0\" typed did not "
                          "follow the reference in soft's expression:\n" + saved);
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return scene.fail("after SIGHUP vonk_gui " + endOf(status));
    return scene.pass();
}
