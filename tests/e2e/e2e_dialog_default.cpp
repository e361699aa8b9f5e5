// Dialogs open with the keyboard on their default button in vonk_gui (a
// 1280 x 1024 screen), the focus frame drawn inside the default frame, and
// Tab moves the focus to the next button:
//  - "Overwrite existing file ...?", asked when an untitled project is
//    saved (Ctrl+S) over s4.vonk: its default is No, so that Return, Space
//    and Tab then Space each keep the file; only the button after Cancel,
//    Yes, writes it;
//  - File > "Revert" of viewer.vonk, whose file was replaced on disk by
//    expr.vonk's: "Revert to ...?  All changes will be lost." defaults to
//    No, so that Return keeps the project shown (three tiles); Yes loads
//    the file (two tiles);
//  - Edit > "Project Settings..." and Edit > "Preferences...": OK has the
//    keyboard, Return answers it and closes the dialog.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>
#include <string>
#include <vector>

using namespace E2E_Util;

namespace
{
// The colour of the default button's frame and of the focus frame.
const unsigned long theMark = 0xffcc33;
// The Edit menu's title; the viewer, where the main window's keys go.
const int theEditX = 57, theEditY = 15;
// The File menu's title and its "Revert" item.
const int theFileX = 30, theFileY = 16;
const int theRevertX = 40, theRevertY = 162;
const int theViewerX = 500, theViewerY = 200;
// The file field of the save browser, from its top left.
const int theFileFieldX = 280, theFileFieldY = 385;
const std::string theKept = "a project that must be kept\n";

// The marked buttons of a dialog: the groups of columns that hold the
// mark's colour, and whether the focus frame (three pixels inside the
// outer frame) is drawn in the first.
struct Marks
{
    int buttons = 0;
    bool focusInFirst = false;
};

Marks
marksOf(const std::vector<unsigned long> &pixels, int width, int height)
{
    Marks marks;
    std::vector<bool> column(size_t(width), false);
    int firstX = -1, firstY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[size_t(y * width + x)] == theMark)
                column[size_t(x)] = true;
    for (int x = 0; x < width; ++x)
        if (column[size_t(x)] && (x == 0 || !column[size_t(x - 1)]))
        {
            ++marks.buttons;
            if (firstX < 0)
                firstX = x;
        }
    if (firstX < 0)
        return marks;
    for (int y = 0; y < height && firstY < 0; ++y)
        if (pixels[size_t(y * width + firstX)] == theMark)
            firstY = y;
    const int fx = firstX + 3, fy = firstY + 3;
    marks.focusInFirst =
        fx < width && fy < height && pixels[size_t(fy * width + fx)] == theMark;
    return marks;
}

// The dialog's marks once it is drawn and has stopped changing.
Marks
steadyMarks(E2E_X11 &x, Window dialog)
{
    std::vector<unsigned long> shown;
    int width = 0, height = 0;
    waitSteady(WAIT_SECONDS, 1, [&] { return x.readPixels(dialog, width, height); }, shown);
    return shown.size() == size_t(width) * size_t(height) ? marksOf(shown, width, height)
                                                           : Marks();
}

// Waits for the marks after a key: that many marked buttons.
bool
waitMarks(E2E_X11 &x, Window dialog, int buttons, Marks &marks)
{
    return waitFor(WAIT_SECONDS, [&] {
        int width = 0, height = 0;
        const std::vector<unsigned long> shown = x.readPixels(dialog, width, height);
        if (shown.size() != size_t(width) * size_t(height))
            return false;
        marks = marksOf(shown, width, height);
        return marks.buttons == buttons;
    });
}

// The keys pressed on the opened question, and whether they overwrite.
struct Answer
{
    const char *name;
    std::vector<KeySym> keys;
    bool overwrites;
};

int
overwriteQuestion(E2E_Scene &scene)
{
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    const std::string file = scene.dir() + "/s4.vonk";
    if (!writeFile(file, theKept))
        return scene.fail("cannot write s4.vonk");
    E2E_Child gui;
    const Window main = scene.startGui(gui, {});
    if (!main || !scene.waitDrawn(main))
        return scene.fail("no main window for an untitled project within 60 s");
    const Answer answers[] = {
        {"Return", {XK_Return}, false},
        {"Space", {XK_space}, false},
        {"Tab, Space", {XK_Tab, XK_space}, false},
        {"Tab, Tab, Space", {XK_Tab, XK_Tab, XK_space}, true},
    };
    for (const Answer &answer : answers)
    {
        scene.say(std::string("\"Overwrite existing file\": ") + answer.name +
                  (answer.overwrites ? " overwrites s4.vonk" : " keeps s4.vonk"));
        x.focus(main);
        x.movePointer(root, theViewerX, theViewerY);
        x.pressKeyWith(XK_Control_L, XK_s);
        Window browser = 0;
        waitFor(30, [&] { return (browser = scene.findWindowPrefix("Save ")) != 0; });
        if (!browser || !scene.waitDrawn(browser))
            return scene.fail("Ctrl+S on the untitled project opened no save browser");
        scene.enterText(browser, theFileFieldX, theFileFieldY, file);
        const Window question = scene.waitWindow("Confirm", 30);
        if (!question || !scene.waitDrawn(question))
            return scene.fail("saving over s4.vonk asked nothing");
        const Marks opened = steadyMarks(x, question);
        if (opened.buttons != 1 || !opened.focusInFirst)
            return scene.fail("the overwrite question opened with " +
                              std::to_string(opened.buttons) +
                              " marked buttons, its default button without the focus frame");
        for (KeySym key : answer.keys)
        {
            if (key == XK_Tab)
            {
                // The focus leaves the default button: two are marked.
                Marks moved;
                x.pressKey(key);
                if (!waitMarks(x, question, 2, moved))
                    return scene.fail("Tab on the overwrite question did not move the focus "
                                      "frame to another button");
                continue;
            }
            x.pressKey(key);
        }
        if (!waitFor(30, [&] { return !x.isMapped(question); }))
            return scene.fail(std::string(answer.name) + " left the overwrite question open");
        if (answer.overwrites)
        {
            if (!waitFor(WAIT_SECONDS, [&] {
                    return readFile(file).find("%% Windows") != std::string::npos;
                }))
                return scene.fail(std::string(answer.name) + " (Yes) did not write s4.vonk");
            continue;
        }
        // Nothing to wait for: the file must stay as it was.
        pause(1);
        if (readFile(file) != theKept)
            return scene.fail(std::string(answer.name) +
                              " on the overwrite question overwrote s4.vonk");
        if (Window left = scene.findWindowPrefix("Save "))
            x.sendDelete(left);
    }
    gui.signal(SIGHUP);
    gui.wait(30);
    return 0;
}

// How many tiles the worksheet shows once they stop changing; -1 when it
// shows none.
int
tilesShown(E2E_Scene &scene, Window main)
{
    size_t count = 0;
    std::vector<unsigned long> counts;
    waitSteady(WAIT_SECONDS, 1,
               [&] {
                   count = E2E_Tiles::tilesOnScreen(scene.x(), main).size();
                   return std::vector<unsigned long>{count};
               },
               counts);
    return count == 0 ? -1 : int(count);
}

int
revertQuestion(E2E_Scene &scene)
{
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"viewer.vonk"});
    if (!main || !scene.waitDrawn(main))
        return scene.fail("no main window for viewer.vonk within 60 s");
    if (!waitFor(WAIT_SECONDS, [&] { return tilesShown(scene, main) == 3; }))
        return scene.fail("the worksheet of viewer.vonk does not show its three tiles");
    if (!writeFile(scene.dir() + "/viewer.vonk", readFile(scene.data() + "/expr.vonk")))
        return scene.fail("cannot replace viewer.vonk on disk");
    const Answer answers[] = {
        {"Return", {XK_Return}, false},
        {"Tab, Tab, Space", {XK_Tab, XK_Tab, XK_space}, true},
    };
    for (const Answer &answer : answers)
    {
        scene.say(std::string("\"Revert to\": ") + answer.name +
                  (answer.overwrites ? " loads the file" : " keeps the project"));
        Window question = 0;
        waitFor(WAIT_SECONDS, [&] {
            if (x.openMenus().empty())
                x.click(root, theFileX, theFileY);
            if (!waitFor(5, [&] { return x.openMenus().size() == 1; }))
                return false;
            x.click(root, theRevertX, theRevertY);
            return (question = scene.waitWindow("Confirm", 5)) != 0;
        });
        if (!question || !scene.waitDrawn(question))
            return scene.fail("File > Revert asked nothing");
        const Marks opened = steadyMarks(x, question);
        if (opened.buttons != 1 || !opened.focusInFirst)
            return scene.fail("the revert question opened with " +
                              std::to_string(opened.buttons) +
                              " marked buttons, its default button without the focus frame");
        for (KeySym key : answer.keys)
            x.pressKey(key);
        if (!waitFor(30, [&] { return !x.isMapped(question); }))
            return scene.fail(std::string(answer.name) + " left the revert question open");
        if (answer.overwrites)
        {
            if (!waitFor(WAIT_SECONDS, [&] { return tilesShown(scene, main) == 2; }))
                return scene.fail(std::string(answer.name) +
                                  " (Yes) on the revert question did not load the file");
            continue;
        }
        // Nothing to wait for: the project shown must stay.
        pause(1);
        if (tilesShown(scene, main) != 3)
            return scene.fail(std::string(answer.name) +
                              " on the revert question loaded the file over the project");
    }
    gui.signal(SIGHUP);
    gui.wait(30);
    return 0;
}

// Edit > the item (Down presses from the menu's first enabled item)
// opens the dialog of the title.
Window
openFromEdit(E2E_Scene &scene, int downs, const std::string &title)
{
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    Window dialog = 0;
    waitFor(WAIT_SECONDS, [&] {
        if (x.openMenus().empty())
            x.click(root, theEditX, theEditY);
        if (!waitFor(5, [&] { return x.openMenus().size() == 1; }))
            return false;
        for (int i = 0; i < downs; ++i)
            x.pressKey(XK_Down);
        x.pressKey(XK_Return);
        return (dialog = scene.waitWindow(title, 5)) != 0;
    });
    return dialog && scene.waitDrawn(dialog) ? dialog : 0;
}

int
settingsDialogs(E2E_Scene &scene)
{
    struct Dialog
    {
        const char *item;
        int downs;
        const char *title;
    };
    // Undo and Redo are greyed: the first Down highlights "Preferences...".
    const Dialog dialogs[] = {
        {"Project Settings...", 2, "Edit Project Settings"},
        {"Preferences...", 1, "Edit General Preferences"},
    };
    E2E_X11 &x = scene.x();
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"keyboard.vonk"});
    if (!main || !scene.waitDrawn(main))
        return scene.fail("no main window for keyboard.vonk within 60 s");
    for (const Dialog &d : dialogs)
    {
        scene.say(std::string("Edit > ") + d.item + ": OK has the keyboard, Tab moves it, "
                                                    "Return answers OK");
        const Window dialog = openFromEdit(scene, d.downs, d.title);
        if (!dialog)
            return scene.fail(std::string("Edit > ") + d.item + " opened no \"" + d.title +
                              "\" window");
        const Marks opened = steadyMarks(x, dialog);
        if (opened.buttons != 1 || !opened.focusInFirst)
            return scene.fail(std::string(d.title) + " opened with " +
                              std::to_string(opened.buttons) +
                              " marked buttons, OK without the focus frame");
        Marks moved;
        x.pressKey(XK_Tab);
        if (!waitMarks(x, dialog, 2, moved) || moved.focusInFirst)
            return scene.fail(std::string("Tab in ") + d.title +
                              " did not move the focus frame off OK to the next button");
        x.pressKeyWith(XK_Shift_L, XK_Tab);
        if (!waitMarks(x, dialog, 1, moved) || !moved.focusInFirst)
            return scene.fail(std::string("Shift+Tab in ") + d.title +
                              " did not bring the focus frame back to OK");
        x.pressKey(XK_Return);
        if (!waitFor(30, [&] { return !x.isMapped(dialog); }))
            return scene.fail(std::string("Return left ") + d.title + " open");
    }
    gui.signal(SIGHUP);
    gui.wait(30);
    return 0;
}
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_dialog_default", argc, argv);
    if (int status = scene.setUp({"keyboard.vonk", "viewer.vonk"}))
        return status;
    if (int status = overwriteQuestion(scene))
        return status;
    if (int status = revertQuestion(scene))
        return status;
    if (int status = settingsDialogs(scene))
        return status;
    return scene.pass();
}
