// "Import Footage..." (Ctrl+I) in vonk_gui, worked with the keyboard and
// mouse as a user works it, on a folder "footage" holding one image
// "shot.tif" (rendered by vonk_render first):
//   - the folder typed in, with nothing picked, leaves the info pane
//     empty (no "Unknown format or corrupt file" for the folder); a file
//     typed in fills it;
//   - a File name that is no image, imported with Return, is refused in an
//     "Error" dialog that names the file (two missing files give two
//     different dialogs), and the status line says so;
//   - after "shot.tif" is imported and the window closed, the next Ctrl+I
//     opens it with an empty File field.
// Ctrl+I is pressed with the pointer over the viewer: the X server keeps
// the pointer where the last run left it, and over the worksheet's tool
// bar the key opens nothing.
// Positions are those of the "Import Footage..." window. Every wait is
// bounded; a failed run keeps a screenshot and the program's output.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

using Rect = E2E_X11::Area;

// The Directory field, the File field and the status line below them.
constexpr int theDirFieldX = 171, theDirFieldY = 16;
constexpr int theFileFieldX = 259, theFileFieldY = 361;
constexpr Rect theStatusLine{5, 416, 300, 22};
// The text lines of the info pane, right of the file list.
constexpr Rect theInfoText{420, 30, 170, 70};
// The text of the File field, right of its label.
constexpr Rect theFileText{38, theFileFieldY - 6, 292, 12};

// A project that renders an 8 x 6 grey image to the file.
std::string
renderProject(const std::string &file)
{
    return "version 2.2 \"01-May-2002\";\n"
           "c = color(  )\n{\n  size.width: 8;\n  size.height: 6;\n}\n"
           "one = imageout( c )\n{\n  path.format: tiff;\n  path.file_id: \"" +
           file + "\";\n  range.begin: 1;\n  range.end: 1;\n}\n";
}

class Import
{
public:
    Import(E2E_Scene &scene, Window browser) : myScene(scene), myX(scene.x()), myBrowser(browser) {}

    std::vector<unsigned long> read(const Rect &area)
    {
        return myX.readArea(myBrowser, area.x, area.y, area.width, area.height);
    }
    // Whether a pixel of the area is light text.
    bool hasText(const Rect &area) { return litPixels(read(area), 170) > 0; }
    // Replaces the text of the field at the position by the text and
    // presses Return there.
    void enter(int x, int y, const std::string &text) { myScene.enterText(myBrowser, x, y, text); }
    // Imports the file name typed into the File field; the pixels of the
    // "Error" dialog that refuses it (empty when none came up), which is
    // then closed.
    std::vector<unsigned long> refused(const std::string &file)
    {
        enter(theFileFieldX, theFileFieldY, file);
        Window error = myScene.waitWindow("Error", WAIT_SECONDS);
        if (!error || !myScene.waitDrawn(error))
            return {};
        // The dialog has stopped drawing once it shows its text.
        int width = 0, height = 0;
        std::vector<unsigned long> shown;
        waitSteady(WAIT_SECONDS, 0.5, [&] { return myX.readPixels(error, width, height); },
                   shown);
        myX.sendDelete(error);
        waitFor(WAIT_SECONDS, [&] { return !myX.isMapped(error); });
        return shown;
    }

private:
    E2E_Scene &myScene;
    E2E_X11 &myX;
    Window myBrowser;
};

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_import", argc, argv);
    if (int status = scene.setUp({"editors.vonk"}))
        return status;
    const std::string footage = scene.dir() + "/footage";
    const std::string batchDir = scene.root() + "/batch";
    if (!makeDirs(footage) || !makeDirs(batchDir) ||
        !writeFile(batchDir + "/p.vonk", renderProject(footage + "/shot.tif")))
        return scene.fail("cannot make the footage folder");
    E2E_Child batch;
    if (!batch.start({scene.render(), "p.vonk"}, batchDir, scene.settings(batchDir + "/home"),
                     batchDir + "/render.log") ||
        batch.wait(WAIT_SECONDS) != 0 || !exists(footage + "/shot.tif"))
        return scene.fail("vonk_render did not write footage/shot.tif: " +
                          readFile(batchDir + "/render.log"));

    E2E_Child gui;
    Window main = scene.startGui(gui, {"editors.vonk"});
    if (!main)
        return scene.fail("vonk_gui showed no main window");
    E2E_X11 &x = scene.x();
    // Ctrl+I opens the importer (again, when a key came before the main
    // window took keys), with the pointer over the viewer's image.
    const Window browser = scene.openImport(main);
    if (!browser)
        return scene.fail("Ctrl+I opened no \"Import Footage...\" window");
    Import import(scene, browser);
    import.enter(theDirFieldX, theDirFieldY, footage);
    // The folder is listed (its file is the first row) before the pane is
    // read.
    const Rect firstFile{209, 46, 160, 14};
    if (!waitFor(WAIT_SECONDS, [&] { return import.hasText(firstFile); }))
        return scene.fail("typing the folder \"footage\" did not list its file");
    std::vector<unsigned long> settled;
    waitSteady(WAIT_SECONDS, 0.5, [&] { return import.read(theInfoText); }, settled);
    if (import.hasText(theInfoText))
        return scene.fail("the info pane shows text for the folder, with nothing picked");

    // A name that is no image is refused in a dialog that names it, and the
    // status line says so.
    scene.say("refused import");
    if (import.hasText(theStatusLine))
        return scene.fail("the status line shows text before anything was imported");
    const std::vector<unsigned long> first = import.refused("missing.tif");
    if (first.empty())
        return scene.fail("importing \"missing.tif\" showed no \"Error\" dialog");
    if (!import.hasText(theStatusLine))
        return scene.fail("the status line does not say that \"missing.tif\" was not imported");
    const std::vector<unsigned long> second = import.refused("another_missing_file.tif");
    if (second.empty())
        return scene.fail("importing \"another_missing_file.tif\" showed no \"Error\" dialog");
    if (first == second)
        return scene.fail("the \"Error\" dialogs of two missing files are the same: the "
                          "dialog does not name the file");

    // An import, the window closed and opened again: the File field is
    // empty.
    scene.say("reopened after an import");
    const std::vector<unsigned long> noted = import.read(theStatusLine);
    import.enter(theFileFieldX, theFileFieldY, "shot.tif");
    if (!waitFor(WAIT_SECONDS, [&] { return import.read(theStatusLine) != noted; }))
        return scene.fail("Return in the File field did not import \"shot.tif\"");
    if (!waitFor(WAIT_SECONDS, [&] { return import.hasText(theInfoText); }))
        return scene.fail("the info pane shows nothing for \"shot.tif\"");
    x.sendDelete(browser);
    if (!waitFor(WAIT_SECONDS, [&] { return !x.isMapped(browser); }))
        return scene.fail("the \"Import Footage...\" window did not close");
    const Window again = scene.openImport(main);
    if (!again)
        return scene.fail("the second Ctrl+I opened no \"Import Footage...\" window");
    Import reopened(scene, again);
    // Drawn in full before the field is read.
    std::vector<unsigned long> whole;
    int width = 0, height = 0;
    waitSteady(WAIT_SECONDS, 0.5, [&] { return x.readPixels(again, width, height); }, whole);
    if (reopened.hasText(theFileText))
        return scene.fail("the reopened importer still shows the last file name in its File "
                          "field");
    x.sendDelete(again);
    return scene.pass();
}
