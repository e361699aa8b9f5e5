// The tracker as a user starts it, in vonk_gui on a project of colour bars
// and a track node of them without points (tracker.vonk): the track node's
// tile is picked in the worksheet, its "Points" level opened in the node
// panel and its "Add Point layer" button pressed. The viewer then shows
// the new point's handles (its cross and boxes over the green bar, where
// there were none), the point's entry shows its name, "Track forward one
// frame" for the point, which has no reference frame yet, says so in the
// status line and leaves the frame as it was; the next frame (".") takes
// that message away, and the project saved with Ctrl+S holds the point and
// no tracked key.
//
// The places clicked in the panels are those of the project's window
// layout (a main window of 1254 x 983 at (6, 5) on a 1280 x 1024 screen);
// the track node's tile is found where the worksheet laid it out, right of
// the bars' tile, read back from the screen.
//
//     e2e_tracker --gui <vonk_gui> --render <vonk_render> --plugin <file>...
//                 --data <fixture directory> --keep <directory for failures>

#include "E2E_Panel.h"
#include "E2E_Scene.h"
#include "E2E_Text.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

using Place = E2E_Panel::Place;
// On the screen.
const Place thePointsExpander = {21, 533};
const Place theAddPoint = {43, 559};
const Place theViewer = {500, 250};
// Around the middle of the image, on the green bar: where a new point's
// handles stand.
const Place theMiddle = {520, 230};
const int theMiddleSize = 70;
// The node panel's rows below its header.
const Place thePanelRows = {10, 525};
const int thePanelWidth = 580, thePanelHeight = 60;
// The new point's entry title, right of its expander.
const Place thePointTitle = {44, 579};
const int theTitleWidth = 50, theTitleHeight = 14;
// The tracker strip's "Track forward one frame" button, the status line
// and the current frame's field.
const Place theStepForward = {322, 61};
const Place theStatus = {750, 968};
const int theStatusWidth = 480, theStatusHeight = 16;
const Place theFrame = {52, 970};
const int theFrameWidth = 40, theFrameHeight = 12;

// Waits until what read gives has stayed the same for half a second (the
// program has drawn what the last step changed); whether it did.
bool
still(const std::function<std::vector<unsigned long>()> &read)
{
    std::vector<unsigned long> last;
    return waitSteady(WAIT_SECONDS, 0.5, read, last);
}

// The pixels of two reads of one area that differ.
int
differing(const std::vector<unsigned long> &a, const std::vector<unsigned long> &b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += (a[i] & 0xffffff) != (b[i] & 0xffffff);
    return n;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_tracker", argc, argv);
    if (int status = scene.setUp({"tracker.vonk"}))
        return status;
    const std::string project = scene.dir() + "/tracker.vonk";
    const std::string before = readFile(project);

    E2E_Child gui;
    const Window main = scene.startGui(gui, {"tracker.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    E2E_Panel screen(scene, main);
    // The panel's rows are read as they are before the pick once the
    // window is drawn and still.
    if (!scene.waitDrawn(main) || !still([&] {
            int w = 0, h = 0;
            return scene.x().readPixels(main, w, h);
        }))
        return scene.fail("the main window was never drawn and still");

    scene.say("the track node's tile picked: the node panel shows its Points level");
    auto rows = [&] { return screen.area(thePanelRows, thePanelWidth, thePanelHeight); };
    const std::vector<unsigned long> empty = rows();
    // The track node's tile: the rightmost of the canvas's two, pressed
    // left of its middle, clear of its output's box at its right end.
    if (empty.empty() || !waitFor(30, [&] {
            const std::vector<E2E_Tiles::Box> tiles = E2E_Tiles::tilesOnScreen(scene.x(), main);
            if (tiles.size() != 2)
                return false;
            const E2E_Tiles::Box &tracker =
                tiles[0].midX() > tiles[1].midX() ? tiles[0] : tiles[1];
            screen.click({tracker.midX() - 10, tracker.midY()});
            return waitFor(2, [&] { return differing(rows(), empty) > 50; });
        }))
        return scene.fail("picking the track node's tile showed nothing in the node panel");
    if (!still(rows))
        return scene.fail("the track node's rows in the node panel never stopped changing");

    // The image's middle before any point: the green bar alone.
    screen.point(theViewer);
    auto middle = [&] { return screen.area(theMiddle, theMiddleSize, theMiddleSize); };
    if (!still(middle))
        return scene.fail("the viewer's image never stopped changing");
    const std::vector<unsigned long> bare = middle();

    scene.say("\"Points\" opened, \"Add Point layer\" pressed");
    const std::vector<unsigned long> closed = rows();
    screen.click(thePointsExpander);
    if (!waitFor(10, [&] { return differing(rows(), closed) > 50; }))
        return scene.fail("opening \"Points\" showed no add-layer button");
    if (!still(rows))
        return scene.fail("the opened \"Points\" level never stopped changing");
    screen.click(theAddPoint);
    screen.point(theViewer);
    int changed = 0;
    if (!waitFor(15, [&] {
            changed = differing(screen.area(theMiddle, theMiddleSize, theMiddleSize), bare);
            return changed > 60;
        }))
        return scene.fail("after \"Add Point layer\" the viewer shows no point's handles in the "
                          "image's middle (" + std::to_string(changed) + " pixels changed)");
    scene.say("the point's handles drawn: " + std::to_string(changed) + " pixels changed");

    // The entry's title shows the point's name: more than the panel's
    // background colour.
    const std::vector<unsigned long> title =
        screen.area(thePointTitle, theTitleWidth, theTitleHeight);
    if (title.empty() || std::all_of(title.begin(), title.end(), [&](unsigned long p) {
            return (p & 0xffffff) == (title[0] & 0xffffff);
        }))
        return scene.fail("the new point's entry in the node panel shows no name");

    scene.say("\"Track forward one frame\" pressed for the point, which has no reference frame");
    // The pointer rests on the button first, so that whatever the status
    // line shows for the button is there before the press: the line is
    // read once it is still.
    auto status = [&] { return screen.area(theStatus, theStatusWidth, theStatusHeight); };
    screen.point(theStepForward);
    if (!still(status))
        return scene.fail("the status line never stopped changing with the pointer on "
                          "\"Track forward one frame\"");
    const std::vector<unsigned long> help = status();
    const std::vector<unsigned long> frame = screen.area(theFrame, theFrameWidth, theFrameHeight);
    screen.click(theStepForward);
    if (!waitFor(10, [&] {
            return differing(screen.area(theStatus, theStatusWidth, theStatusHeight), help) > 20;
        }))
        return scene.fail("tracking a point without a reference frame says nothing in the "
                          "status line");
    if (differing(screen.area(theFrame, theFrameWidth, theFrameHeight), frame) != 0)
        return scene.fail("tracking a point without a reference frame changed the frame");

    // The message belongs to the frame it was given at: the next frame
    // ("." with the pointer still on the button) takes it away.
    const std::string message =
        "Tracker \"Point1\" needs a reference frame: drag its point in the viewer to set one";
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    auto says = [&] {
        // The whole bar, from above to below the line's text.
        const Place bar = {theStatus.x - 10, theStatus.y - 12};
        const int w = theStatusWidth + 20, h = theStatusHeight + 14;
        return !E2E_Text::findAll(x, screen.area(bar, w, h), w, h, message).empty();
    };
    if (!says())
        return scene.fail("the status line does not read \"" + message + "\"");
    x.focus(main);
    x.movePointer(root, theStepForward.x, theStepForward.y);
    x.pressKey(XK_period);
    if (!waitFor(20, [&] {
            return differing(screen.area(theFrame, theFrameWidth, theFrameHeight), frame) != 0;
        }))
        return scene.fail("\".\" over the viewer did not go to the next frame");
    if (!waitFor(20, [&] { return !says(); }))
        return scene.fail("at the next frame the status line still reads the tracker's message "
                          "for the frame before: \"" + message + "\"");
    scene.say("at the next frame the tracker's message for the frame before is gone");

    const std::string saved = screen.saveAndRead(theViewer, project, before, 20);
    if (saved.empty())
        return scene.fail("Ctrl+S did not save " + project);
    gui.signal(SIGHUP);
    gui.wait(20);

    const size_t node = saved.find("tracker = track( bars )");
    const size_t end = saved.find("%% Node GUI", node);
    if (node == std::string::npos || end == std::string::npos)
        return scene.fail("the saved project has no track node \"tracker\":\n" + saved);
    const std::string block = saved.substr(node, end - node);
    if (block.find("points ( expanded ): Point1") == std::string::npos)
        return scene.fail("the saved track node holds no point:\n" + block);
    if (block.find("@2 ") != std::string::npos)
        return scene.fail("tracking a point without a reference frame wrote a key at frame 2:\n" +
                          block);
    scene.say("saved: " + block.substr(block.find('{')));
    return scene.pass();
}
