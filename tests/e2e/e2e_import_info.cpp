// The info pane of "Import Footage..." (Ctrl+I) in vonk_gui for a file that
// is no image it can read: a folder "footage" holds "broken.tif" (a few
// bytes of text). Picked in the file list, the file's entry in the pane
// says "Unknown format or corrupt file" in words the user can read whole,
// however narrow the pane: none of them is cut at the pane's edge.
// Positions are those of the "Import Footage..." window.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Text.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>

#include <csignal>
#include <string>
#include <vector>

using namespace E2E_Util;

namespace
{
// The Directory field and the first row of the file list.
constexpr int theDirFieldX = 171, theDirFieldY = 16;
constexpr int theFirstRowX = 240, theFirstRowY = 53;
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_import_info", argc, argv);
    if (int status = scene.setUp({"editors.vonk"}))
        return status;
    const std::string footage = scene.dir() + "/footage";
    if (!makeDirs(footage) || !writeFile(footage + "/broken.tif", "not an image\n"))
        return scene.fail("cannot make footage/broken.tif");
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"editors.vonk"});
    if (!main)
        return scene.fail("vonk_gui showed no main window");
    E2E_X11 &x = scene.x();
    const Window browser = scene.openImport(main);
    if (!browser)
        return scene.fail("Ctrl+I opened no \"Import Footage...\" window");
    scene.enterText(browser, theDirFieldX, theDirFieldY, footage);
    if (!waitFor(WAIT_SECONDS, [&] { return E2E_Text::shows(x, browser, "broken.tif"); }))
        return scene.fail("typing the folder \"footage\" did not list broken.tif");
    x.click(browser, theFirstRowX, theFirstRowY);
    // The pane names the file once it shows it.
    if (!waitFor(WAIT_SECONDS, [&] { return E2E_Text::shows(x, browser, "Filename: broken.tif"); }))
        return scene.fail("picking broken.tif showed nothing of it in the info pane");
    std::vector<unsigned long> px;
    int w = 0, h = 0;
    waitSteady(WAIT_SECONDS, 0.5, [&] { return x.readPixels(browser, w, h); }, px);
    std::string cut;
    for (const char *word : {"Unknown", "format", "or", "corrupt", "file"})
        if (E2E_Text::findAll(x, px, w, h, word).empty())
            cut += std::string(cut.empty() ? "" : ", ") + "\"" + word + "\"";
    if (!cut.empty())
        return scene.fail("the info pane's \"Unknown format or corrupt file\" for broken.tif "
                          "does not show " + cut + " whole");
    scene.say("the info pane's message for an unreadable file reads whole");
    x.sendDelete(browser);
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return scene.fail("after SIGHUP vonk_gui " + endOf(status));
    return scene.pass();
}
