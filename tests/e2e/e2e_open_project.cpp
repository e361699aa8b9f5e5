// Opening a project through File > Open (Ctrl+O), worked as a user works it
// in vonk_gui. The program's directory holds, beside the project it starts
// with (files.vonk), two numbered project files b1.vonk and b2.vonk that
// hold different nodes:
//   - a name typed into the Open dialog that names no file (b0.vonk) shows
//     an error and leaves the current project open: the title still names
//     files.vonk;
//   - the dialog lists b1.vonk and b2.vonk each on its own row (they are
//     not merged into one numbered entry): a click on the second row and OK
//     open b2.vonk, and the title names it;
//   - Ctrl+S then writes b2.vonk with b2's node; b1.vonk is unchanged and
//     no other numbered file appears.
// Every wait is bounded; a failed run keeps a screenshot and the
// program's output.

#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>
#include <string>

namespace
{
using namespace E2E_Util;
using E2E_Tiles::otherTopLevels;

// Positions in the Open dialog: the file list's second row, the File field
// and the OK button.
constexpr int theSecondFileX = 244, theSecondFileY = 70;
constexpr int theFileFieldX = 300, theFileFieldY = 385;
constexpr int theOkX = 481, theOkY = 457;

std::string
projectWith(const std::string &node)
{
    return "version 2.2 \"01-May-2002\";\n\n" + node +
           " = color(  )\n{\n  size.width: 64;\n  size.height: 48;\n}\n";
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_open_project", argc, argv);
    if (int status = scene.setUp({"files.vonk"}))
        return status;
    const std::string b1 = scene.dir() + "/b1.vonk", b2 = scene.dir() + "/b2.vonk";
    const std::string b1Text = projectWith("firstcolour");
    if (!writeFile(b1, b1Text) || !writeFile(b2, projectWith("secondcolour")))
        return scene.fail("cannot write b1.vonk and b2.vonk");

    E2E_Child gui;
    const Window main = scene.startGui(gui, {"files.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    pause(2);
    E2E_X11 &x = scene.x();
    auto openDialog = [&]() -> Window {
        x.focus(main);
        x.pressKeyWith(XK_Control_L, XK_o);
        Window dialog = 0;
        waitFor(10, [&] {
            for (Window w : otherTopLevels(x, main))
            {
                int dw = 0, dh = 0;
                if (x.isMapped(w) && x.getSize(w, dw, dh) && dw > 400 && dh > 300)
                    dialog = w;
            }
            return dialog != 0;
        });
        if (dialog)
        {
            pause(1);
            x.focus(dialog);
        }
        return dialog;
    };
    const std::string startTitle = "VONK : " + scene.dir() + "/files.vonk";
    if (!x.findWindow(startTitle))
        return scene.fail("the main window's title is not \"" + startTitle + "\"");

    scene.say("a name that names no file, typed into the Open dialog");
    Window dialog = openDialog();
    if (!dialog)
        return scene.fail("Ctrl+O opened no file browser");
    x.click(dialog, theFileFieldX, theFileFieldY);
    x.pressKey(XK_End);
    for (int i = 0; i < 200; ++i)
        x.pressKey(XK_BackSpace);
    x.typeText("b0.vonk");
    pause(0.5);
    x.click(dialog, theOkX, theOkY);
    const Window error = scene.waitWindow("Error", 20);
    if (!error)
        return scene.fail("opening the missing b0.vonk showed no error");
    if (!x.findWindow(startTitle))
        return scene.fail("a failed open of b0.vonk closed the current project: the title is "
                          "no longer \"" + startTitle + "\"");
    x.sendDelete(error);
    waitFor(5, [&] { return !x.isMapped(error); });

    scene.say("b2.vonk, the second row of the Open dialog's file list");
    dialog = openDialog();
    if (!dialog)
        return scene.fail("Ctrl+O opened no file browser the second time");
    x.click(dialog, theSecondFileX, theSecondFileY);
    pause(0.5);
    x.click(dialog, theOkX, theOkY);
    const std::string title = "VONK : " + b2;
    if (!waitFor(20, [&] { return x.findWindow(title) != 0; }))
        return scene.fail("the main window's title did not become \"" + title +
                          "\": the Open dialog does not list b1.vonk and b2.vonk as two rows");

    scene.say("Ctrl+S writes b2.vonk with b2's node");
    const std::string before = readFile(b2);
    x.focus(main);
    x.pressKeyWith(XK_Control_L, XK_s);
    std::string saved;
    if (!waitFor(10, [&] { return (saved = readFile(b2)) != before; }))
        return scene.fail("Ctrl+S after opening b2.vonk did not write b2.vonk");
    gui.signal(SIGHUP);
    gui.wait(20);
    if (saved.find("secondcolour") == std::string::npos ||
        saved.find("firstcolour") != std::string::npos)
        return scene.fail("b2.vonk was written without b2's node:\n" + saved);
    if (readFile(b1) != b1Text)
        return scene.fail("b1.vonk changed:\n" + readFile(b1));
    for (const char *other : {"/b0.vonk", "/b$F.vonk"})
        if (exists(scene.dir() + other))
            return scene.fail(std::string("the save wrote ") + other + " as well");
    return scene.pass();
}
