// What one render of vonk_gui (a 1280 x 1024 screen) renders and what it
// says it left. The project is a colour of 2048 x 1556 through 24 blurs
// (black borders, so that the size of a blur shows at the edges) into an
// image output.
//
// An edit during the render: the last blur's Kernel Size is typed while
// the render of 40 frames runs. Every frame of the render is the frame of
// the project as it was when the render started (all of them equal, the
// colour and the blurs not animated), the window says "Completed" with a
// total time of the render's own length, and the edit stays in the project.
//
// A render of 24 small frames from the output's node panel, over within a
// second: its total rendering time is its own, never the "0.0 secs" of the
// window's first tick.
//
// A failure: a render of frames 1 to 4 of an input of three frames. The
// error names frame 4 in its headline, and the window says what was left.
//
// A stop: Cancel while the render of 100 frames is under way. Every frame
// on disk is a whole TIFF, and the Rendering window and the main window's
// status line say exactly which frames of the range were written and
// which not.

#include "E2E_Child.h"
#include "E2E_Field.h"
#include "E2E_Scene.h"
#include "E2E_Text.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <tiffio.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace E2E_Util;

namespace
{
// The frames of the render edited while it runs: enough for the edit to
// come well before its end.
const int theEditFrames = 40;
const E2E_Field::Place theLastBlur{1205, 791};
const E2E_Field::Place thePanel{10, 600};
const E2E_Field::Place theKernelSize{150, 697};
const E2E_Field::Place theViewer{500, 300};
const E2E_Field::Place theOutput{440, 757};
const E2E_Field::Place theRenderButton{51, 697};

std::string
frameName(const std::string &folder, int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "/slow.%04d.tif", frame);
    return folder + name;
}

// The rows of the TIFF file, or empty when one does not read back.
std::vector<unsigned char>
tiffRows(const std::string &path)
{
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    std::vector<unsigned char> rows;
    TIFF *tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return rows;
    uint32_t height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    std::vector<unsigned char> row(size_t(TIFFScanlineSize(tif)));
    for (uint32_t y = 0; y < height && !row.empty(); ++y)
    {
        if (TIFFReadScanline(tif, row.data(), y, 0) != 1)
        {
            rows.clear();
            break;
        }
        rows.insert(rows.end(), row.begin(), row.end());
    }
    TIFFClose(tif);
    return rows;
}

// "1-7 and 9", "1, 3-5 and 8" of the frames of the range 1 to last whose
// mark is the one asked for; how many they are is added to count.
std::string
runs(const std::vector<bool> &written, bool mark, int &count)
{
    std::vector<std::string> parts;
    for (size_t i = 0; i < written.size();)
    {
        if (written[i] != mark)
        {
            ++i;
            continue;
        }
        size_t end = i;
        while (end + 1 < written.size() && written[end + 1] == mark)
            ++end;
        count += int(end - i + 1);
        parts.push_back(std::to_string(i + 1) +
                        (end == i ? "" : "-" + std::to_string(end + 1)));
        i = end + 1;
    }
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

// What a user reads of a stopped render with these frames on disk.
std::string
stoppedText(const std::vector<bool> &written)
{
    int done = 0, missing = 0;
    const std::string doneText = runs(written, true, done);
    const std::string missingText = runs(written, false, missing);
    std::string text = "Stopped: ";
    text += done == 0 ? "no frames written"
                      : (done == 1 ? "frame " : "frames ") + doneText + " written";
    if (missing > 0)
        text += "; " + missingText + " not";
    return text;
}

// The seconds the Rendering window gives as the total rendering time, when
// they read as "N.N secs" and are at least 0.1 and at most most; else -1.
double
totalShown(E2E_X11 &x, Window rendering, double most)
{
    int w = 0, h = 0;
    const std::vector<unsigned long> px = x.readPixels(rendering, w, h);
    const std::vector<E2E_Text::Found> label =
        E2E_Text::findAll(x, px, w, h, "Total Rendering Time:");
    if (label.size() != 1)
        return -1.0;
    auto rightOfLabel = [&](const char *text) {
        for (const E2E_Text::Found &found : E2E_Text::findAll(x, px, w, h, text))
            if (found.x > label[0].x + label[0].width && found.y + found.height >= label[0].y &&
                found.y <= label[0].y + label[0].height)
                return true;
        return false;
    };
    // Under a minute in tenths of seconds ("4.2 secs"), from a minute on
    // in minutes and seconds ("01:15").
    char text[32];
    for (int tenths = 1; tenths <= int(most * 10) + 1 && tenths <= 600; ++tenths)
    {
        std::snprintf(text, sizeof text, "%.1f secs", tenths / 10.0);
        if (rightOfLabel(text))
            return tenths / 10.0;
    }
    for (int seconds = 60; seconds <= int(most) + 1 && seconds <= 3600; ++seconds)
    {
        std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
        if (rightOfLabel(text))
            return seconds;
    }
    return -1.0;
}

// The project of the scenario rendering the frames 1 to last into folder.
bool
writeProject(E2E_Scene &scene, const std::string &name, int last, const std::string &folder)
{
    std::string project = readFile(scene.data() + "/render_stop.vonk");
    const std::string range = "range.end: 10;", output = "out/slow.";
    if (project.find(range) == std::string::npos || project.find(output) == std::string::npos)
        return false;
    project.replace(project.find(range), range.size(), "range.end: " + std::to_string(last) + ";");
    project.replace(project.find(output), output.size(), folder + "/slow.");
    return writeFile(scene.dir() + "/" + name, project) && makeDirs(scene.dir() + "/" + folder);
}

int
editDuringRender(E2E_Scene &scene)
{
    if (!writeProject(scene, "render_edit.vonk", theEditFrames, "edit"))
        return scene.fail("cannot write render_edit.vonk and its output folder");
    E2E_X11 &x = scene.x();
    E2E_Child gui;
    if (!scene.startGui(gui, {"render_edit.vonk"}))
        return scene.fail("vonk_gui showed no main window for render_edit.vonk");
    E2E_Field field(scene);
    if (!field.pick(theLastBlur, thePanel, 340, 200))
        return scene.fail("clicking the last blur showed no node panel");
    const auto started = std::chrono::steady_clock::now();
    const Window rendering = scene.renderAll();
    if (!rendering)
        return scene.fail("\"Render All\" opened no \"Rendering\" window");
    const std::string folder = scene.dir() + "/edit";
    if (!waitFor(WAIT_SECONDS, [&] { return exists(frameName(folder, 1)); }))
        return scene.fail("the render wrote no first frame");
    scene.say("the render is under way: Kernel Size of the last blur typed 2");
    if (!field.retype(theKernelSize, "2"))
        return scene.fail("the Kernel Size field did not take the keyboard during the render");
    // The edit must come while frames are still to be rendered.
    if (exists(frameName(folder, theEditFrames)))
        return scene.fail("the render ended before the edit was made");
    if (!waitFor(600, [&] { return scene.renderEnded(rendering); }))
        return scene.fail("the render with an edit during it did not end");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!E2E_Text::shows(x, rendering, "Completed"))
        return scene.fail("the render with an edit during it does not say \"Completed\"");
    const std::vector<unsigned char> first = tiffRows(frameName(folder, 1));
    if (first.empty())
        return scene.fail("frame 1 is not a whole TIFF");
    for (int f = 2; f <= theEditFrames; ++f)
        if (tiffRows(frameName(folder, f)) != first)
            return scene.fail("frame " + std::to_string(f) + " differs from frame 1: the edit "
                              "made during the render reached it");
    scene.say("all frames are the project as it was when the render started");

    // The total is the render's own time: not nothing, and no more than
    // the time from the click to the end.
    if (totalShown(x, rendering, seconds) < 0.0)
        return scene.fail("the Rendering window shows no total time between 0.1 s and the " +
                          std::to_string(int(seconds) + 1) + " s the render took");

    // The edit was kept: the project saved holds the new size.
    scene.clickRenderButton(rendering);
    if (!waitFor(20, [&] { return !x.isMapped(rendering); }))
        return scene.fail("\"Close\" left the Rendering window open");
    const std::string saved = field.save(theViewer, scene.dir() + "/render_edit.vonk");
    const size_t at = saved.find("b24 = blur");
    if (at == std::string::npos || saved.find("kernel_size: 0.05", at) < saved.find('}', at))
        return scene.fail("the edit made during the render is not in the project saved: " +
                          (at == std::string::npos ? std::string("no b24 in \"") + saved + "\""
                                                   : saved.substr(at, 200)));
    gui.signal(SIGHUP);
    gui.wait(30);
    return 0;
}

// A render shorter than a second, from the output's node panel: its total
// is its own time, not the nothing of the first tick.
int
shortRenderTotal(E2E_Scene &scene)
{
    std::string project = readFile(scene.data() + "/render_stop.vonk");
    for (const auto &change : std::vector<std::pair<std::string, std::string>>{
             {"o = imageout( b24 )", "o = imageout( r )"},
             {"size.width: 2048;", "size.width: 960;"},
             {"size.height: 1556;", "size.height: 540;"},
             {"range.end: 10;", "range.end: 24;"},
             {"out/slow.", "short/slow."}})
    {
        if (project.find(change.first) == std::string::npos)
            return scene.fail("render_stop.vonk has no \"" + change.first + "\"");
        project.replace(project.find(change.first), change.first.size(), change.second);
    }
    if (!writeFile(scene.dir() + "/render_short.vonk", project) ||
        !makeDirs(scene.dir() + "/short"))
        return scene.fail("cannot write render_short.vonk and its output folder");
    E2E_X11 &x = scene.x();
    E2E_Child gui;
    if (!scene.startGui(gui, {"render_short.vonk"}))
        return scene.fail("vonk_gui showed no main window for render_short.vonk");
    E2E_Field field(scene);
    if (!field.pick(theOutput, thePanel, 340, 200))
        return scene.fail("clicking the output showed no node panel");
    const auto started = std::chrono::steady_clock::now();
    Window rendering = 0;
    waitFor(WAIT_SECONDS, [&] {
        field.click(theRenderButton);
        return waitFor(3, [&] {
            return (rendering = x.findWindow("Rendering")) != 0 && x.isMapped(rendering);
        });
    });
    if (!rendering)
        return scene.fail("the node panel's Render opened no \"Rendering\" window");
    if (!waitFor(WAIT_SECONDS, [&] { return scene.renderEnded(rendering); }))
        return scene.fail("the render of 24 frames did not end");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!exists(frameName(scene.dir() + "/short", 24)))
        return scene.fail("the render of 24 frames did not write frame 24");
    const double total = totalShown(x, rendering, seconds);
    if (total < 0.0)
        return scene.fail("the Rendering window shows no total time between 0.1 s and the " +
                          std::to_string(int(seconds) + 1) + " s the render took");
    char text[64];
    std::snprintf(text, sizeof text, "%.1f s of the %.1f s", total, seconds);
    scene.say(std::string("the short render's total rendering time reads ") + text +
              " from the click to its end");
    gui.signal(SIGHUP);
    gui.wait(30);
    return 0;
}

// A render of frames 1 to 4 of an input that has three: the error's
// headline names frame 4, the frame that failed, and the window says what
// the render left.
int
failedHeadline(E2E_Scene &scene)
{
    if (!makeDirs(scene.dir() + "/in") || !makeDirs(scene.dir() + "/fail"))
        return scene.fail("cannot make the folders of the failing render");
    for (int f = 1; f <= 3; ++f)
    {
        char name[64];
        std::snprintf(name, sizeof name, "/in/src.%04d.tif", f);
        TIFF *tif = TIFFOpen((scene.dir() + name).c_str(), "w");
        if (!tif)
            return scene.fail(std::string("cannot write the input ") + name);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 32u);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 32u);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 32u);
        std::vector<unsigned char> pixels(32 * 32 * 3, 100);
        TIFFWriteEncodedStrip(tif, 0, pixels.data(), tmsize_t(pixels.size()));
        TIFFClose(tif);
    }
    std::string project = readFile(scene.data() + "/render_stop.vonk");
    for (const auto &change : std::vector<std::pair<std::string, std::string>>{
             {"o = imageout( b24 )",
              "src = imagein(  )\n{\n  full.file_info.file_id: \"in/src.$F4.tif\";\n}\n\n"
              "o = imageout( src )"},
             {"size.width: 2048;", "size.width: 64;"},
             {"size.height: 1556;", "size.height: 48;"},
             {"range.end: 10;", "range.end: 4;"},
             {"out/slow.", "fail/slow."}})
    {
        if (project.find(change.first) == std::string::npos)
            return scene.fail("render_stop.vonk has no \"" + change.first + "\"");
        project.replace(project.find(change.first), change.first.size(), change.second);
    }
    if (!writeFile(scene.dir() + "/render_fail.vonk", project))
        return scene.fail("cannot write render_fail.vonk");
    E2E_X11 &x = scene.x();
    E2E_Child gui;
    if (!scene.startGui(gui, {"render_fail.vonk"}))
        return scene.fail("vonk_gui showed no main window for render_fail.vonk");
    const Window rendering = scene.renderAll();
    if (!rendering)
        return scene.fail("\"Render All\" opened no \"Rendering\" window");
    const Window error = scene.waitWindow("Error", 60);
    if (!error || !scene.waitDrawn(error))
        return scene.fail("the render of a frame the input lacks showed no error");
    for (const char *line :
         {"Rendering failed at frame 4", "Frame 4 is out of range in node 'src'"})
        if (!waitFor(10, [&] { return E2E_Text::shows(x, error, line); }))
            return scene.fail(std::string("the error of the failed render does not say \"") +
                              line + "\"");
    const std::string said = "Failed at frame 4: frames 1-3 written; 4 not";
    if (!waitFor(10, [&] { return E2E_Text::shows(x, rendering, said); }))
        return scene.fail("the Rendering window does not say \"" + said + "\"");
    scene.say("the failed render's headline names frame 4, and its window says \"" + said + "\"");
    gui.signal(SIGHUP);
    gui.wait(30);
    return 0;
}

int
stopWithFramesInFlight(E2E_Scene &scene)
{
    if (!writeProject(scene, "render_hundred.vonk", 100, "hundred"))
        return scene.fail("cannot write render_hundred.vonk and its output folder");
    E2E_X11 &x = scene.x();
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"render_hundred.vonk"});
    if (!main)
        return scene.fail("vonk_gui showed no main window for render_hundred.vonk");
    const Window rendering = scene.renderAll();
    if (!rendering)
        return scene.fail("\"Render All\" opened no \"Rendering\" window for 100 frames");
    const std::string folder = scene.dir() + "/hundred";
    if (!waitFor(WAIT_SECONDS, [&] { return exists(frameName(folder, 2)); }))
        return scene.fail("the render of 100 frames wrote no second frame");
    scene.say("the render of 100 frames is under way: its window's Cancel");
    scene.clickRenderButton(rendering);
    if (!waitFor(120, [&] { return scene.renderEnded(rendering); }))
        return scene.fail("after Cancel the Rendering window does not show the render ended");
    std::vector<bool> written(100, false);
    for (int f = 1; f <= 100; ++f)
    {
        if (!exists(frameName(folder, f)))
            continue;
        if (tiffRows(frameName(folder, f)).empty())
            return scene.fail("the stopped render left frame " + std::to_string(f) +
                              " not whole");
        written[size_t(f - 1)] = true;
    }
    const std::string said = stoppedText(written);
    if (!waitFor(10, [&] { return E2E_Text::shows(x, rendering, said); }))
        return scene.fail("the Rendering window does not say \"" + said + "\"");
    if (!waitFor(10, [&] { return E2E_Text::shows(x, main, said); }))
        return scene.fail("the status line does not say \"" + said + "\"");
    scene.say("the window and the status line say \"" + said + "\"");
    gui.signal(SIGHUP);
    gui.wait(30);
    return 0;
}
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_render_state", argc, argv);
    if (int status = scene.setUp({"render_stop.vonk"}))
        return status;
    if (int status = editDuringRender(scene))
        return status;
    if (int status = shortRenderTotal(scene))
        return status;
    if (int status = failedHeadline(scene))
        return status;
    if (int status = stopWithFramesInFlight(scene))
        return status;
    return scene.pass();
}
