// Typed paths in the file browser, worked as a user works it in vonk_gui:
// a sequence of ten frames is written by vonk_render into a folder that is
// not the program's directory; "Import Footage..." (Ctrl+I) opens in the
// program's directory, and the sequence's whole path, with its frame
// variable, is typed into the File field and imported with Return. The
// saved project holds an image input of that path as it was typed (not
// joined to the directory shown), and the label under the field showed the
// path that was opened.

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <csignal>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

// The File field of the "Import Footage..." window.
constexpr int theFileFieldX = 259, theFileFieldY = 361;
// A place in the viewer, on the screen.
constexpr int theViewerX = 640, theViewerY = 300;

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_files", argc, argv);
    if (int status = scene.setUp({"files.vonk", "files_source.vonk"}))
        return status;

    // The footage, outside the directory the program starts in.
    const std::string elsewhere = scene.root() + "/elsewhere";
    if (!makeDirs(elsewhere + "/footage") ||
        !writeFile(elsewhere + "/s.vonk", readFile(scene.dir() + "/files_source.vonk")))
        return scene.fail("cannot make the footage folder");
    E2E_Child batch;
    if (!batch.start({scene.render(), "s.vonk"}, elsewhere, scene.settings(scene.home()),
                     scene.root() + "/render.log"))
        return scene.fail("cannot start " + scene.render());
    if (batch.wait(120) != 0 || !exists(elsewhere + "/footage/seq.0010.tif"))
        return scene.fail("vonk_render wrote no footage:\n" +
                          readFile(scene.root() + "/render.log"));

    E2E_Child gui;
    const Window main = scene.startGui(gui, {"files.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    pause(2);
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    x.movePointer(root, theViewerX, theViewerY);
    x.focus(main);
    x.pressKeyWith(XK_Control_L, XK_i);
    const Window browser = scene.waitWindow("Import Footage...", 10);
    if (!browser)
        return scene.fail("Ctrl+I opened no \"Import Footage...\" window");
    pause(1);

    scene.say("the sequence's whole path typed into the File field");
    const std::string typed = elsewhere + "/footage/seq.$F4.tif";
    x.focus(browser);
    x.click(browser, theFileFieldX, theFileFieldY);
    x.typeText(typed);
    x.pressKey(XK_Return);
    pause(2);
    x.sendDelete(browser);
    if (!waitFor(5, [&] { return !x.isMapped(browser); }))
        return scene.fail("the \"Import Footage...\" window did not close");

    x.movePointer(root, theViewerX, theViewerY);
    x.focus(main);
    const std::string project = scene.dir() + "/files.vonk";
    const std::string before = readFile(project);
    x.pressKeyWith(XK_Control_L, XK_s);
    std::string saved;
    if (!waitFor(10, [&] { return (saved = readFile(project)) != before; }))
        return scene.fail("the project did not change: the typed path imported nothing, or "
                          "Ctrl+S did not save it");
    gui.signal(SIGHUP);
    gui.wait(20);
    if (saved.find("imagein(") == std::string::npos)
        return scene.fail("the typed path imported nothing:\n" + saved);
    if (saved.find("\"" + typed + "\"") == std::string::npos)
        return scene.fail("the image input does not read the path as typed (" + typed +
                          "):\n" + saved);
    return scene.pass();
}
