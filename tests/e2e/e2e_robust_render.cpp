// Stopping a render in vonk_gui (a 1280 x 1024 screen). The project's
// viewer shows a chain of 24 blurs of a 2048 x 1556 colour, so its request
// is still computing when "Render All" queues the ten frames of the same
// chain behind it. The Rendering window's button then aborts the viewer's
// request and drops the render's queued frames: the render must end, the
// window must show it ended (its button turns "Close", drawn as the
// default), and the frames not computed are not written. A new render
// afterwards runs to its last frame: nothing was left waiting. Then the
// same chain over 200 frames, stopped with the Stop button of the main
// window's process strip while the Rendering window is up: the render
// ends, no frame is written after that, and those written are whole TIFFs.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <tiffio.h>

#include <csignal>
#include <dirent.h>
#include <set>
#include <string>
#include <vector>

using namespace E2E_Util;

namespace
{
// The frame files of the folder.
std::set<std::string>
framesIn(const std::string &dir)
{
    std::set<std::string> names;
    if (DIR *d = opendir(dir.c_str()))
    {
        while (dirent *entry = readdir(d))
            if (std::string(entry->d_name).find(".tif") != std::string::npos)
                names.insert(entry->d_name);
        closedir(d);
    }
    return names;
}

// Whether every row of the TIFF file reads back.
bool
wholeTiff(const std::string &path)
{
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFF *tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return false;
    uint32_t height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    std::vector<unsigned char> row(size_t(TIFFScanlineSize(tif)));
    bool whole = height > 0 && !row.empty();
    for (uint32_t y = 0; whole && y < height; ++y)
        whole = TIFFReadScanline(tif, row.data(), y, 0) == 1;
    TIFFClose(tif);
    return whole;
}

// The process strip's Stop during a long render of the Rendering window.
int
stopFromStrip(E2E_Scene &scene)
{
    std::string project = readFile(scene.data() + "/render_stop.vonk");
    const std::string range = "range.end: 10;", output = "out/slow.";
    if (project.find(range) == std::string::npos || project.find(output) == std::string::npos)
        return scene.fail("render_stop.vonk has no range 1 to 10 into out/");
    project.replace(project.find(range), range.size(), "range.end: 200;");
    project.replace(project.find(output), output.size(), "long/slow.");
    if (!writeFile(scene.dir() + "/render_long.vonk", project) ||
        !makeDirs(scene.dir() + "/long"))
        return scene.fail("cannot write render_long.vonk and its output folder");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    E2E_Child gui;
    if (!scene.startGui(gui, {"render_long.vonk"}))
        return scene.fail("vonk_gui showed no main window for render_long.vonk");
    const Window rendering = scene.renderAll();
    if (!rendering)
        return scene.fail("\"Render All\" opened no \"Rendering\" window for 200 frames");
    const std::string folder = scene.dir() + "/long";
    if (!waitFor(WAIT_SECONDS, [&] { return framesIn(folder).size() >= 2; }))
        return scene.fail("the render of 200 frames wrote no second frame");
    scene.say("the render of 200 frames is under way: the process strip's Stop");
    // The Stop button at the right of the main menu's row.
    x.click(root, 1137, 16);
    if (!waitFor(60, [&] { return scene.renderEnded(rendering); }))
        return scene.fail("after the process strip's Stop the Rendering window does not show "
                          "the render ended (" + std::to_string(framesIn(folder).size()) +
                          " frames written)");
    const std::set<std::string> written = framesIn(folder);
    // Nothing may come after the end: a render that went on writes its
    // next frame within the time of a few frames.
    pause(5);
    const std::set<std::string> later = framesIn(folder);
    if (later != written || written.count("slow.0200.tif"))
        return scene.fail("the render went on after the process strip's Stop: " +
                          std::to_string(written.size()) + " frames at its end, " +
                          std::to_string(later.size()) + " five seconds later");
    for (const std::string &name : written)
        if (!wholeTiff(folder + "/" + name))
            return scene.fail("the stopped render left " + name + " not whole");
    scene.say("Stop ended the render after " + std::to_string(written.size()) +
              " frames, each a whole TIFF");
    gui.signal(SIGHUP);
    gui.wait(30);
    return 0;
}
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_robust_render", argc, argv);
    E2E_Child gui;
    Window main = 0;
    if (int status = scene.startToRender(gui, "render_stop.vonk", main))
        return status;
    E2E_X11 &x = scene.x();
    const Window rendering = scene.renderAll();
    if (!rendering)
        return scene.fail("\"Render All\" opened no \"Rendering\" window");
    scene.say("the render is under way: its window's Cancel button");
    if (!scene.clickRenderButton(rendering))
        return scene.fail("the Rendering window has no size");

    // The button reads "Close" at the end of the render.
    if (!waitFor(60, [&] { return scene.renderEnded(rendering); }))
        return scene.fail("after Cancel the Rendering window does not show the render ended");
    const std::string last = scene.dir() + "/out/slow.0010.tif";
    if (exists(last))
        return scene.fail("Cancel did not stop the render: its last frame out/slow.0010.tif "
                          "was written");
    scene.say("the stopped render ended and its window shows it");

    // "Close" closes the window of the ended render.
    scene.clickRenderButton(rendering);
    if (!waitFor(20, [&] { return !x.isMapped(rendering); }))
        return scene.fail("\"Close\" left the stopped render's Rendering window open");
    scene.renderAll();
    if (!waitFor(240, [&] { return exists(last); }))
        return scene.fail("a render after the stopped one did not write out/slow.0010.tif");
    gui.signal(SIGHUP);
    gui.wait(30);
    if (int status = stopFromStrip(scene))
        return status;
    return scene.pass();
}
