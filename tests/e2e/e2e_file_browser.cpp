// Folders in the file browser, worked with the mouse as a user works them
// in vonk_gui: "Import Footage..." (Ctrl+I) is shown a folder "top" typed
// into its Directory field. "top" holds the file "a_top.tif" and the folder
// "sub1", which holds "in_sub1.tif" and an empty folder "newdir" in its
// second row (the row a double click on "sub1" lands on when the first
// click already went in).
//   - one click on "sub1" selects it: the browser stays in "top";
//   - a double click on "sub1" enters it once: its file is listed (not
//     the empty list of sub1/newdir);
//   - a double click on ".." goes up one level, to "top" again;
//   - "top" also holds the sequence s.0001.tif to s.0003.tif: the toolbar's
//     sequence toggle groups them into one row at once, without Refresh.
// The file list's first row is read back after each step. Every wait is
// bounded; a failed run keeps a screenshot and the program's output.

#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

// Positions in the "Import Footage..." window: the Directory field, the
// first two rows of the directory list (".." first) and the first row of
// the file list.
constexpr int theDirFieldX = 171, theDirFieldY = 16;
constexpr int theUpRowX = 19, theUpRowY = 53;
constexpr int theSubRowX = 19, theSubRowY = 69;
constexpr int theFileRowX = 239, theFileRowY = 53;
// The sequence toggle at the right end of the toolbar; rows 16 pixels
// apart.
constexpr int theSequenceX = 578, theSequenceY = 16;
constexpr int theRowStep = 16;

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_file_browser", argc, argv);
    if (int status = scene.setUp({"editors.vonk"}))
        return status;
    const std::string top = scene.dir() + "/top";
    if (!makeDirs(top + "/sub1/newdir") || !writeFile(top + "/a_top.tif", "x") ||
        !writeFile(top + "/sub1/in_sub1.tif", "x") || !writeFile(top + "/s.0001.tif", "x") ||
        !writeFile(top + "/s.0002.tif", "x") || !writeFile(top + "/s.0003.tif", "x"))
        return scene.fail("cannot make the folders");
    E2E_Child gui;
    Window main = scene.startGui(gui, {"editors.vonk"});
    if (!main)
        return scene.fail("vonk_gui showed no main window");
    E2E_X11 &x = scene.x();
    x.focus(main);
    x.pressKeyWith(XK_Control_L, XK_i);
    Window browser = scene.waitWindow("Import Footage...", 10);
    if (!browser)
        return scene.fail("Ctrl+I opened no \"Import Footage...\" window");
    waitFor(1, [] { return false; });
    x.focus(browser);

    auto firstFile = [&] {
        return x.readArea(browser, theFileRowX - 30, theFileRowY - 7, 160, 14);
    };
    auto pause = [](double seconds) { waitFor(seconds, [] { return false; }); };
    // Each step waits for the list to change (a slow machine lists a folder
    // well after the click), or the seconds.
    auto waitChange = [&](const std::vector<unsigned long> &from, double seconds) {
        std::vector<unsigned long> now;
        waitFor(seconds, [&] { return (now = firstFile()) != from; });
        pause(0.5);
        return firstFile();
    };
    auto doubleClick = [&](int cx, int cy) {
        x.click(browser, cx, cy);
        x.click(browser, cx, cy);
        XSync(x.display(), False);
    };

    x.click(browser, theDirFieldX, theDirFieldY);
    x.pressKey(XK_End);
    for (int i = 0; i < 200; ++i)
        x.pressKey(XK_BackSpace);
    const std::vector<unsigned long> before = firstFile();
    x.typeText(top);
    x.pressKey(XK_Return);
    const std::vector<unsigned long> inTop = waitChange(before, 10);
    if (inTop == before)
        return scene.fail("typing the folder \"top\" did not list its file");

    // One click selects "sub1" and stays in "top".
    x.click(browser, theSubRowX, theSubRowY);
    XSync(x.display(), False);
    pause(2);
    if (firstFile() != inTop)
        return scene.fail("one click on the folder \"sub1\" left \"top\" (its file is no "
                          "longer listed)");

    // A double click enters "sub1" once: its file is listed, not the empty
    // list of sub1/newdir.
    doubleClick(theSubRowX, theSubRowY);
    const std::vector<unsigned long> inSub = waitChange(inTop, 10);
    if (inSub == inTop)
        return scene.fail("a double click on \"sub1\" did not enter it");
    pause(1);
    const std::vector<unsigned long> settled = firstFile();
    bool blank = true;
    for (unsigned long c : settled)
        blank = blank && c == settled[0];
    if (blank)
        return scene.fail("a double click on \"sub1\" went on into the folder of its second "
                          "row (sub1/newdir, which lists no file)");

    // A double click on ".." goes up one level: "top" again.
    doubleClick(theUpRowX, theUpRowY);
    const std::vector<unsigned long> up = waitChange(settled, 10);
    if (up != inTop)
        return scene.fail("a double click on \"..\" in \"sub1\" did not go up to \"top\" (went "
                          "up two levels, or nowhere)");

    // Grouped, the sequence is the second file row and the third is empty;
    // not grouped, the third row shows s.0002.tif.
    auto thirdFile = [&] {
        return x.readArea(browser, theFileRowX - 30, theFileRowY + 2 * theRowStep - 7, 160, 14);
    };
    // No pixel of the row in the light colour of the rows' text.
    auto isBlank = [](const std::vector<unsigned long> &row) {
        for (unsigned long c : row)
            if (((c >> 16) & 0xff) > 170 && ((c >> 8) & 0xff) > 170 && (c & 0xff) > 170)
                return false;
        return true;
    };
    if (!isBlank(thirdFile()))
        return scene.fail("the footage importer lists the frames of s.0001.tif to s.0003.tif, "
                          "not the sequence as one row");
    x.click(browser, theSequenceX, theSequenceY);
    if (!waitFor(10, [&] { return !isBlank(thirdFile()); }))
        return scene.fail("the sequence toggle did not list the sequence's frames (the list "
                          "was not shown anew)");
    x.click(browser, theSequenceX, theSequenceY);
    if (!waitFor(10, [&] { return isBlank(thirdFile()); }))
        return scene.fail("the sequence toggle did not group s.0001.tif to s.0003.tif into one "
                          "row again");
    x.sendDelete(browser);
    return scene.pass();
}
