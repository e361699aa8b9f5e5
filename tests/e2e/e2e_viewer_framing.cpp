// How the image viewer frames and zooms its image, as a user works it
// through vonk_gui and the X server (viewer_frame.vonk: an empty front
// buffer, the 720 x 486 colour bars in the reference buffer, a red
// 320 x 240 tile and a green 1920 x 1080 frame on the worksheet; the main
// window where the project puts it). The zoom and the place of the image are read
// back from the screen: the box of the tile's red (or the frame's green)
// pixels.
//
//  - the channel button names the front image's channels ("RGB"), not
//    "<No Image>", once the tile is dropped on the empty front buffer,
//    which shows it centred (not in the place of the larger reference);
//  - the zoom keys over the viewer: "=" doubles the tile, "-" twice shows
//    it at 1/2, Home brings 1:1 back centred; BackSpace centres it again
//    after the view was dragged aside;
//  - "Fit" of the size menu shows the whole 1920 x 1080 frame as large as
//    the view allows, centred (and the 320 x 240 tile enlarged the same
//    way); "Full" brings 1:1 back;
//  - a front image of another size dropped on the front buffer of a view
//    dragged aside is centred at the zoom in use;
//  - full screen ("n") shows the tile centred on the screen; the keys that
//    work on the windows (F2, F3, F4, F6) do nothing there, "-" zooms out,
//    Escape leaves full screen and "n" goes in and out again;
//  - a quick drag made while the program is busy (it gets the drag's
//    motions merged into one, and the release) still drops the tile on
//    the front buffer, and the tile stays on the worksheet;
//  - the viewer swapped with the node panel still shows its image.
//
//     e2e_viewer_framing --gui <vonk_gui> --render <vonk_render> --plugin <file>...
//                        --data <fixture directory> --keep <directory for failures>

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace E2E_Util;

struct Point
{
    int x, y;
};
struct Box
{
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
    double centreX() const { return (x0 + x1) / 2.0; }
    double centreY() const { return (y0 + y1) / 2.0; }
    bool empty() const { return x1 < x0; }
    std::string text() const
    {
        return std::to_string(width()) + " x " + std::to_string(height()) + " at " +
               std::to_string(x0) + ", " + std::to_string(y0);
    }
};

// The canvas of the layout (main window at 6, 5) and its centre.
const int theCanvasLeft = 28, theCanvasTop = 74, theCanvasWidth = 1055, theCanvasHeight = 465;
const double theCentreX = theCanvasLeft + (theCanvasWidth - 1) / 2.0;
const double theCentreY = theCanvasTop + (theCanvasHeight - 1) / 2.0;
const Point theInside{555, 306};
// The buffer assignments' front thumbnail and the worksheet's tiles.
const Point theFrontThumb{1142, 407};
const Point theBarsTile{457, 725}, theTileTile{457, 815}, theBigTile{457, 905};
// The size menu and two of its items.
const Point theSizeButton{371, 61}, theFullItem{307, 83}, theFitItem{307, 131};
// The text of the channel button, right of its icon.
const int theChannelTextLeft = 52, theChannelTextRight = 130, theChannelTextTop = 54;
const Point theMenuBar{40, 15};

int
channel(unsigned long p, int shift)
{
    return int((p >> shift) & 0xff);
}

bool
red(unsigned long p)
{
    return channel(p, 16) > 200 && channel(p, 8) < 60 && channel(p, 0) < 60;
}

bool
green(unsigned long p)
{
    return channel(p, 8) > 200 && channel(p, 16) < 60 && channel(p, 0) < 60;
}

bool
yellow(unsigned long p)
{
    return channel(p, 16) > 150 && channel(p, 8) > 150 && channel(p, 0) < 60;
}

// The program, to be held still while a drag is made.
E2E_Child *theGui = nullptr;

class Viewer
{
public:
    explicit Viewer(E2E_Scene &scene) : myScene(scene), myRoot(DefaultRootWindow(scene.x().display())) {}

    // The box of the pixels of a kind in a rectangle of the screen.
    Box find(const std::function<bool(unsigned long)> &kind, int left = theCanvasLeft,
             int top = theCanvasTop, int width = theCanvasWidth, int height = theCanvasHeight) const
    {
        const std::vector<unsigned long> pixels = myScene.x().readArea(myRoot, left, top, width, height);
        Box box;
        box.x0 = box.y0 = 1 << 20;
        for (size_t i = 0; i < pixels.size(); ++i)
            if (kind(pixels[i]))
            {
                const int x = left + int(i % size_t(width)), y = top + int(i / size_t(width));
                box.x0 = std::min(box.x0, x);
                box.x1 = std::max(box.x1, x);
                box.y0 = std::min(box.y0, y);
                box.y1 = std::max(box.y1, y);
            }
        if (box.x1 < box.x0)
            box = Box();
        return box;
    }
    Box tile() const { return find(red); }
    // Waits until the box of the kind's pixels has the size (within a
    // pixel) and stands centred at (cx, cy) (within two).
    bool waitBox(const std::function<Box()> &box, int width, int height, double cx, double cy,
                 Box &seen, double seconds = 15) const
    {
        return waitFor(seconds, [&] {
            seen = box();
            return !seen.empty() && std::abs(seen.width() - width) <= 1 &&
                   std::abs(seen.height() - height) <= 1 && std::abs(seen.centreX() - cx) <= 2 &&
                   std::abs(seen.centreY() - cy) <= 2;
        });
    }
    unsigned long pixel(Point p) const
    {
        const std::vector<unsigned long> one = myScene.x().readArea(myRoot, p.x, p.y, 1, 1);
        return one.empty() ? 0xffffffffUL : one[0];
    }
    void move(Point p) { myScene.x().movePointer(myRoot, p.x, p.y); }
    void key(KeySym key)
    {
        myScene.x().pressKey(key);
        settle();
    }
    // Presses at one place and releases at another (a menu, a drag and
    // drop), through a few places between.
    void pressAndRelease(Point at, Point to, unsigned button = 1)
    {
        move(at);
        myScene.x().pressButton(button);
        settle();
        for (int k = 1; k <= 6; ++k)
            move({at.x + (to.x - at.x) * k / 6, at.y + (to.y - at.y) * k / 6});
        settle();
        myScene.x().releaseButton(button);
        settle();
    }
    // The view dragged aside with the middle button.
    void panAside() { pressAndRelease(theInside, {theInside.x - 200, theInside.y - 90}, 2); }
    static void settle(int ms = 300) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

private:
    E2E_Scene &myScene;
    Window myRoot;
};

// Drags from one place to another until the condition holds: a slow
// program may miss a drag or a menu choice begun before it took the press,
// and every drag here may be made twice.
bool
dragUntil(Viewer &v, Point from, Point to, const std::function<bool()> &done)
{
    return waitFor(120, [&] {
        v.pressAndRelease(from, to);
        return waitFor(20, done);
    });
}

int
zoomKeys(E2E_Scene &scene, Viewer &v)
{
    scene.say("zoom keys");
    Box seen;
    if (!v.waitBox([&] { return v.tile(); }, 320, 240, theCentreX, theCentreY, seen, 30))
        return scene.fail("the tile is not shown at 1:1 in the middle of the view: " + seen.text());
    v.move(theInside);
    v.key(XK_equal);
    if (!v.waitBox([&] { return v.tile(); }, 640, 480 > theCanvasHeight ? theCanvasHeight : 480,
                   theCentreX, theCentreY, seen))
        return scene.fail("\"=\" over the viewer does not show the tile at 2:1: " + seen.text());
    v.key(XK_minus);
    v.key(XK_minus);
    if (!v.waitBox([&] { return v.tile(); }, 160, 120, theCentreX, theCentreY, seen))
        return scene.fail("\"-\" twice does not show the tile at 1/2: " + seen.text());
    v.key(XK_Home);
    if (!v.waitBox([&] { return v.tile(); }, 320, 240, theCentreX, theCentreY, seen))
        return scene.fail("Home does not show the tile at 1:1, centred: " + seen.text());
    v.panAside();
    if (!waitFor(10, [&] { return std::abs(v.tile().centreX() - theCentreX) > 50; }))
        return scene.fail("the middle button did not drag the view aside: " + v.tile().text());
    v.move(theInside);
    v.key(XK_BackSpace);
    if (!v.waitBox([&] { return v.tile(); }, 320, 240, theCentreX, theCentreY, seen))
        return scene.fail("BackSpace does not centre the tile again: " + seen.text());
    return 0;
}

int
channelButton(E2E_Scene &scene, Viewer &v)
{
    scene.say("channel button");
    // The tile dropped on the empty front buffer.
    const int width = theChannelTextRight - theChannelTextLeft;
    auto textEnd = [&] {
        const std::vector<unsigned long> text = scene.x().readArea(
            DefaultRootWindow(scene.x().display()), theChannelTextLeft, theChannelTextTop, width, 12);
        int end = -1;
        for (size_t i = 0; i < text.size(); ++i)
            if (channel(text[i], 16) > 150 && channel(text[i], 8) > 150 && channel(text[i], 0) > 150)
                end = std::max(end, theChannelTextLeft + int(i % size_t(width)));
        return end;
    };
    if (!waitFor(60, [&] { return textEnd() >= theChannelTextLeft + 40; }))
        return scene.fail("the empty viewer's channel button does not read \"<No Image>\" (its text ends at " +
                          std::to_string(textEnd()) + ")");
    // A slow program may miss a drag begun before it took the press: the
    // tile is dropped again until it shows (dropping it twice changes
    // nothing).
    if (!dragUntil(v, theTileTile, theFrontThumb, [&] { return !v.tile().empty(); }))
        return scene.fail("the tile dropped on the front buffer is not shown");
    // "RGB" ends well left of where "<No Image>" does.
    int end = -1;
    waitFor(10, [&] {
        end = textEnd();
        return end > 0 && end < theChannelTextLeft + 40;
    });
    if (end < 0 || end >= theChannelTextLeft + 40)
        return scene.fail("the channel button's text runs to " + std::to_string(end) +
                          ": it does not read \"RGB\" while the tile is shown");
    return 0;
}

int
fit(E2E_Scene &scene, Viewer &v)
{
    scene.say("fit");
    // The green frame in the front buffer.
    Box seen;
    if (!dragUntil(v, theBigTile, theFrontThumb, [&] { return !v.find(green).empty(); }))
        return scene.fail("the 1920 x 1080 frame dropped on the front buffer is not shown");
    // The height limits: 465 / 1080 of the frame.
    const double scale = double(theCanvasHeight) / 1080.0;
    if (!dragUntil(v, theSizeButton, theFitItem, [&] {
            return v.waitBox([&] { return v.find(green); }, int(1920 * scale + 0.5),
                             theCanvasHeight, theCentreX, theCentreY, seen, 20);
        }))
        return scene.fail("\"Fit\" does not show the whole 1920 x 1080 frame centred (" +
                          std::to_string(int(1920 * scale + 0.5)) + " x 465 expected): " + seen.text());
    // The tile while "Fit" stays chosen: enlarged to the view's height.
    const double up = double(theCanvasHeight) / 240.0;
    if (!dragUntil(v, theTileTile, theFrontThumb, [&] {
            return v.waitBox([&] { return v.tile(); }, int(320 * up + 0.5), theCanvasHeight,
                             theCentreX, theCentreY, seen, 20);
        }))
        return scene.fail("\"Fit\" does not enlarge the 320 x 240 tile to the view (" +
                          std::to_string(int(320 * up + 0.5)) + " x 465 expected): " + seen.text());
    if (!dragUntil(v, theSizeButton, theFullItem, [&] {
            return v.waitBox([&] { return v.tile(); }, 320, 240, theCentreX, theCentreY, seen, 20);
        }))
        return scene.fail("\"Full\" after \"Fit\" does not show the tile at 1:1, centred: " + seen.text());
    return 0;
}

int
newFrameSize(E2E_Scene &scene, Viewer &v)
{
    scene.say("new frame size");
    // The bars in the front buffer, the view dragged aside, then the tile:
    // it is centred at the zoom in use.
    if (!dragUntil(v, theBarsTile, theFrontThumb, [&] { return v.tile().empty(); }))
        return scene.fail("the bars dropped on the front buffer are not shown");
    v.panAside();
    Viewer::settle(1000);
    Box seen;
    if (!dragUntil(v, theTileTile, theFrontThumb, [&] {
            return v.waitBox([&] { return v.tile(); }, 320, 240, theCentreX, theCentreY, seen, 20);
        }))
        return scene.fail("the tile dropped on the front buffer after the bars is not centred: " +
                          seen.text());
    return 0;
}

int
fullScreen(E2E_Scene &scene, Viewer &v)
{
    scene.say("full-screen keys");
    int width = 0, height = 0;
    scene.x().getSize(DefaultRootWindow(scene.x().display()), width, height);
    auto screenTile = [&] { return v.find(red, 0, 0, width, height); };
    const unsigned long bar = v.pixel(theMenuBar);
    v.move(theInside);
    v.key(XK_n);
    Box seen;
    if (!v.waitBox(screenTile, 320, 240, (width - 1) / 2.0, (height - 1) / 2.0, seen))
        return scene.fail("full screen does not show the tile centred on the screen: " + seen.text());
    // The keys that replace or work on the window's views do nothing.
    for (KeySym key : {XK_F4, XK_F2, XK_F3, XK_F6})
        v.key(key);
    Viewer::settle(1000);
    if (!v.waitBox(screenTile, 320, 240, (width - 1) / 2.0, (height - 1) / 2.0, seen, 5))
        return scene.fail("F2, F3, F4 and F6 in full screen changed what it shows: " + seen.text());
    v.key(XK_minus);
    if (!v.waitBox(screenTile, 160, 120, (width - 1) / 2.0, (height - 1) / 2.0, seen))
        return scene.fail("\"-\" in full screen does not zoom out: " + seen.text());
    v.key(XK_Escape);
    if (!waitFor(10, [&] { return v.pixel(theMenuBar) == bar; }))
        return scene.fail("Escape does not leave full screen");
    if (!v.waitBox([&] { return v.tile(); }, 320, 240, theCentreX, theCentreY, seen))
        return scene.fail("after full screen the viewer does not show the tile as before: " + seen.text());
    v.move(theInside);
    v.key(XK_n);
    if (!waitFor(10, [&] { return v.pixel(theMenuBar) != bar; }))
        return scene.fail("\"n\" does not go full screen again");
    v.key(XK_n);
    if (!waitFor(10, [&] { return v.pixel(theMenuBar) == bar; }))
        return scene.fail("a second \"n\" does not leave full screen");
    return 0;
}

int
busyDrag(E2E_Scene &scene, Viewer &v)
{
    scene.say("a quick drag while the program is busy");
    // The tile is in the front buffer. The program is stopped while the
    // bars tile is dragged onto the front thumbnail, so that it reads the
    // press, the motions and the release only afterwards.
    if (!waitFor(20, [&] { return !v.tile().empty(); }))
        return scene.fail("the tile is not in the front buffer before the busy drag");
    theGui->signal(SIGSTOP);
    v.move(theBarsTile);
    scene.x().pressButton(1);
    for (int k = 1; k <= 6; ++k)
        v.move({theBarsTile.x + (theFrontThumb.x - theBarsTile.x) * k / 6,
                theBarsTile.y + (theFrontThumb.y - theBarsTile.y) * k / 6});
    scene.x().releaseButton(1);
    theGui->signal(SIGCONT);
    if (!waitFor(20, [&] { return v.tile().empty() && !v.find(yellow).empty(); }))
        return scene.fail("the bars dragged while the program was busy are not in the front buffer "
                          "(red " + v.tile().text() + ")");
    // The bars tile is still where it was on the worksheet, its thumbnail
    // under the place it was taken from.
    const Box tile = v.find(yellow, theBarsTile.x - 60, theBarsTile.y - 40, 120, 80);
    if (tile.empty())
        return scene.fail("the bars tile left its place on the worksheet after the busy drag");
    // The tile back in the front buffer for the next phase.
    if (!dragUntil(v, theTileTile, theFrontThumb, [&] { return !v.tile().empty(); }))
        return scene.fail("the tile dropped on the front buffer after the busy drag is not shown");
    return 0;
}

int
swapDocks(E2E_Scene &scene, Viewer &v)
{
    scene.say("viewer swapped with the node panel");
    // The viewer's title onto the middle of the node panel.
    v.pressAndRelease({640, 38}, {200, 760});
    int width = 0, height = 0;
    scene.x().getSize(DefaultRootWindow(scene.x().display()), width, height);
    // The viewer is now below at the left, where the node panel was,
    // small: its canvas shows the tile's middle (the worksheet's red
    // thumbnail lies right of it).
    const int left = 0, top = 560, right = std::min(370, width);
    if (!waitFor(20, [&] {
            const Box box = v.find(red, left, top, right - left, height - top);
            return !box.empty() && box.width() > 60 && box.height() > 60;
        }))
        return scene.fail("the viewer swapped with the node panel does not show its image (red " +
                          v.find(red, left, top, right - left, height - top).text() + ")");
    return 0;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_viewer_framing", argc, argv);
    if (int status = scene.setUp({"viewer_frame.vonk"}))
        return status;
    E2E_Child gui;
    if (!scene.startGui(gui, {"viewer_frame.vonk"}))
        return scene.fail("no main window for viewer_frame.vonk");
    Viewer v(scene);
    theGui = &gui;
    int status = 0;
    for (int (*phase)(E2E_Scene &, Viewer &) :
         {channelButton, zoomKeys, fit, newFrameSize, fullScreen, busyDrag, swapDocks})
        if (status == 0)
            status = phase(scene, v);
    gui.signal(SIGHUP);
    if (gui.wait(20) == -2)
    {
        gui.signal(SIGKILL);
        gui.wait(5);
        if (status == 0)
            return scene.fail("vonk_gui did not end on a hang-up");
    }
    return status == 0 ? scene.pass() : status;
}
