// The keyboard over the viewer's full screen in vonk_gui (a 1280 x 1024
// screen, viewer.vonk):
//  - with the canvas's menu open over the full-screen image, Escape closes
//    the menu and full screen stays; a second Escape leaves it;
//  - with the autosave folder a plain file, the timed autosave's warning
//    appears over the full-screen image and Escape (and, in a second run,
//    Return) dismisses it, leaving the image; the autosave goes beside the
//    project instead, said once on standard output while later timed
//    autosaves keep going there;
//  - Ctrl+O and Ctrl+I over the full-screen image open the Open and the
//    Import Footage windows as anywhere, stacked above the full-screen
//    window; a name typed into its file field shows there, and Escape
//    closes the window and leaves the image.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <vector>

using namespace E2E_Util;

namespace
{
// On the image, and a place of the main menu bar that full screen covers.
const int theImageX = 500, theImageY = 300;
const int theMenuBarX = 40, theMenuBarY = 15;
// A free place of the worksheet, below its tiles.
const int theFreeX = 440, theFreeY = 750;

unsigned long
pixelAt(E2E_X11 &x, int px, int py)
{
    const std::vector<unsigned long> one =
        x.readArea(DefaultRootWindow(x.display()), px, py, 1, 1);
    return one.empty() ? 0 : one[0];
}

// The middle of the "turned" node's tile on the root window, read back from
// the worksheet's canvas: of its three tiles, the rightmost (bars feeds it,
// and the worksheet lays a node out right of its input).
bool
turnedTile(E2E_Scene &scene, Window main, int &px, int &py)
{
    E2E_X11 &x = scene.x();
    int w = 0, h = 0;
    Window canvas = 0;
    std::vector<E2E_Tiles::Box> boxes;
    if (!waitFor(20, [&] {
            if (!canvas)
                canvas = E2E_Tiles::findCanvas(x, main, w, h);
            int pw = 0, ph = 0;
            const std::vector<unsigned long> pixels =
                canvas ? x.readPixels(canvas, pw, ph) : std::vector<unsigned long>();
            boxes = pixels.empty() ? std::vector<E2E_Tiles::Box>()
                                   : E2E_Tiles::tilesIn(pixels, pw, ph);
            return boxes.size() == 3;
        }))
        return false;
    const E2E_Tiles::Box *right = &boxes[0];
    for (const E2E_Tiles::Box &b : boxes)
        if (b.midX() > right->midX())
            right = &b;
    int cx = 0, cy = 0;
    E2E_Tiles::rootOrigin(x.display(), canvas, cx, cy);
    px = cx + right->midX();
    py = cy + right->midY();
    return true;
}

// Goes full screen with "n" over the image; whether the menu bar went.
bool
goFullScreen(E2E_Scene &scene, unsigned long &bar)
{
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    x.movePointer(root, theImageX, theImageY);
    waitFor(30, [&] { return (bar = pixelAt(x, theMenuBarX, theMenuBarY)) != 0; });
    x.pressKey(XK_n);
    return waitFor(20, [&] { return pixelAt(x, theMenuBarX, theMenuBarY) != bar; });
}

int
menuInFullScreen(E2E_Scene &scene)
{
    scene.say("the canvas menu over full screen: Escape closes it, full screen stays");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    E2E_Child gui;
    if (!scene.startGui(gui, {"viewer.vonk"}))
        return scene.fail("vonk_gui showed no main window for viewer.vonk");
    unsigned long bar = 0;
    if (!goFullScreen(scene, bar))
        return scene.fail("\"n\" over the image does not go full screen");
    x.click(root, theImageX, theImageY, 3);
    if (!scene.waitMenus(1))
        return scene.fail("the right button over the full-screen image opens no menu");
    x.pressKey(XK_Escape);
    if (!waitFor(20, [&] { return x.openMenus().empty(); }))
        return scene.fail("Escape with the canvas menu open over full screen leaves the menu "
                          "open");
    // Only the menu went: the image still covers the menu bar.
    pause(1);
    if (pixelAt(x, theMenuBarX, theMenuBarY) == bar)
        return scene.fail("Escape with the canvas menu open left full screen");
    x.pressKey(XK_Escape);
    if (!waitFor(20, [&] { return pixelAt(x, theMenuBarX, theMenuBarY) == bar; }))
        return scene.fail("a second Escape does not leave full screen");
    gui.signal(SIGHUP);
    gui.wait(30);
    return 0;
}

std::vector<std::string>
autosavesIn(const std::string &dir, const std::string &prefix)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str()))
    {
        while (dirent *entry = readdir(d))
        {
            const std::string name = entry->d_name;
            if (name.compare(0, prefix.size(), prefix) == 0)
                names.push_back(name);
        }
        closedir(d);
    }
    return names;
}

size_t
count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The timed autosave into a folder that is a plain file, in full screen;
// the key dismisses its warning.
int
autosaveWarning(E2E_Scene &scene, KeySym key, const char *keyName)
{
    scene.say(std::string("the autosave warning over full screen: ") + keyName +
              " dismisses it, the autosave goes beside the project");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    const std::string notFolder = scene.dir() + "/autosave-file";
    const std::string pref = scene.home() + "/.vonk/2.2/Preferences/fullscreen_autosave.pref";
    const std::string project = std::string("fs_") + keyName + ".vonk";
    if (!writeFile(notFolder, "a file, not a folder\n") ||
        !writeFile(pref, "\"User Interface/Settings/Autosave Directory\": \"filemanager|" +
                             notFolder + "\";\n"
                             "\"User Interface/Settings/Autosave Interval\": 10;\n") ||
        !writeFile(scene.dir() + "/" + project, readFile(scene.data() + "/viewer.vonk")))
        return scene.fail("cannot write the autosave preference and the project");
    E2E_Child gui;
    const Window main = scene.startGui(gui, {project});
    if (!main)
        return scene.fail("vonk_gui showed no main window for " + project);
    // An unsaved change: the "turned" node deleted.
    int nodeX = 0, nodeY = 0;
    if (!turnedTile(scene, main, nodeX, nodeY))
        return scene.fail("the worksheet of " + project + " does not show its three tiles");
    x.click(root, nodeX, nodeY);
    pause(0.5);
    x.pressKey(XK_Delete);
    unsigned long bar = 0;
    if (!goFullScreen(scene, bar))
        return scene.fail("\"n\" over the image does not go full screen");
    const Window warning = scene.waitWindow("Warning", 60);
    if (!warning)
        return scene.fail("the autosave into a plain file shows no warning");
    if (!scene.waitDrawn(warning))
        return scene.fail("the autosave warning is not drawn");
    x.pressKey(key);
    if (!waitFor(20, [&] { return !x.isMapped(warning); }))
        return scene.fail(std::string(keyName) +
                          " does not dismiss the autosave warning over full screen");
    if (pixelAt(x, theMenuBarX, theMenuBarY) == bar)
        return scene.fail(std::string(keyName) + " on the warning left full screen");
    const std::string base = std::string("fs_") + keyName + ".auto";
    if (!waitFor(30, [&] { return !autosavesIn(scene.dir(), base).empty(); }))
        return scene.fail("the timed autosave wrote nothing beside the project");
    const std::string said = "could not take the unsaved changes: they are in '";
    if (!waitFor(10, [&] { return count(readFile(scene.log()), said) == 1; }))
        return scene.fail("the autosave beside the project is not named on the output");
    // Another change (undone deletion): the next timed autosave goes beside
    // the project too, without a second line.
    x.pressKey(XK_Escape);
    if (!waitFor(20, [&] { return pixelAt(x, theMenuBarX, theMenuBarY) == bar; }))
        return scene.fail("Escape does not leave full screen after the warning");
    x.movePointer(root, theFreeX, theFreeY);
    x.pressKeyWith(XK_Control_L, XK_z);
    if (!waitFor(60, [&] { return autosavesIn(scene.dir(), base).size() >= 2; }))
        return scene.fail("a later timed autosave wrote nothing beside the project");
    const std::string log = readFile(scene.log());
    if (count(log, said) != 1)
        return scene.fail("the autosave beside the project was named " +
                          std::to_string(count(log, said)) + " times, not once");
    gui.signal(SIGHUP);
    gui.wait(30);
    for (const std::string &name : autosavesIn(scene.dir(), base))
        std::remove((scene.dir() + "/" + name).c_str());
    std::remove(pref.c_str());
    return 0;
}
// Whether the mapped top-level window is stacked above every mapped
// override-redirect window as wide and high as the screen (the full-screen
// image); false when there is none of them.
bool
aboveFullScreen(E2E_X11 &x, Window window)
{
    Display *d = x.display();
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count))
        return false;
    int full = -1, at = -1;
    for (unsigned i = 0; i < count; ++i)
    {
        XWindowAttributes a;
        if (children[i] == window)
            at = int(i);
        else if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
                 a.override_redirect && a.width == DisplayWidth(d, DefaultScreen(d)) &&
                 a.height == DisplayHeight(d, DefaultScreen(d)))
            full = int(i);
    }
    if (children)
        XFree(children);
    return full >= 0 && at > full;
}

// The hot key over full screen opens its file window above the image; it
// takes typed keys and Escape closes it, leaving full screen.
int
hotKeyInFullScreen(E2E_Scene &scene, KeySym key, const char *keyName, const std::string &title,
                   int fieldX, int fieldY)
{
    scene.say(std::string("Ctrl+") + keyName + " over full screen opens \"" + title +
              "\" above the image, and it takes the keys");
    E2E_X11 &x = scene.x();
    E2E_Child gui;
    if (!scene.startGui(gui, {"viewer.vonk"}))
        return scene.fail("vonk_gui showed no main window for viewer.vonk");
    unsigned long bar = 0;
    if (!goFullScreen(scene, bar))
        return scene.fail("\"n\" over the image does not go full screen");
    x.pressKeyWith(XK_Control_L, key);
    Window window = 0;
    if (!waitFor(30, [&] { return (window = scene.findWindowPrefix(title)) != 0; }))
        return scene.fail(std::string("Ctrl+") + keyName + " over full screen mapped no \"" +
                          title + "\" window");
    if (!scene.waitDrawn(window))
        return scene.fail("\"" + title + "\" over full screen is not drawn");
    if (!aboveFullScreen(x, window))
        return scene.fail("\"" + title + "\" is not stacked above the full-screen image");
    // A name typed into the clicked file field shows in the window.
    int width = 0, height = 0;
    x.getSize(window, width, height);
    x.click(window, fieldX, fieldY);
    std::vector<unsigned long> before;
    waitSteady(WAIT_SECONDS, 1, [&] { return x.readPixels(window, width, height); }, before);
    x.pressKey(XK_End);
    x.typeText("zzzz");
    if (!waitFor(30, [&] {
            const std::vector<unsigned long> now = x.readPixels(window, width, height);
            return !now.empty() && now != before;
        }))
        return scene.fail("keys typed over \"" + title + "\" in full screen changed nothing "
                          "it shows");
    x.pressKey(XK_Escape);
    if (!waitFor(30, [&] { return !x.isMapped(window); }))
        return scene.fail("Escape does not close \"" + title + "\" over full screen");
    if (pixelAt(x, theMenuBarX, theMenuBarY) == bar)
        return scene.fail("Escape on \"" + title + "\" left full screen too");
    gui.signal(SIGHUP);
    gui.wait(30);
    return 0;
}
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_fullscreen_keys", argc, argv);
    if (int status = scene.setUp({"viewer.vonk"}))
        return status;
    if (int status = menuInFullScreen(scene))
        return status;
    if (int status = autosaveWarning(scene, XK_Escape, "Escape"))
        return status;
    if (int status = autosaveWarning(scene, XK_Return, "Return"))
        return status;
    struct HotKey
    {
        KeySym key;
        const char *name;
        const char *title;
        // The file field, from the window's top left.
        int fieldX, fieldY;
    };
    const HotKey keys[] = {
        {XK_o, "O", "Open ", 280, 385},
        {XK_i, "I", "Import Footage", 259, 361},
    };
    for (const HotKey &k : keys)
        if (int status = hotKeyInFullScreen(scene, k.key, k.name, k.title, k.fieldX, k.fieldY))
            return status;
    return scene.pass();
}
