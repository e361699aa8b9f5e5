// The frames "Render All" writes in vonk_gui are the frames vonk_render
// writes of the same project, whatever the viewer computed before. The
// project (render_equal.vonk) stabilizes a drifting noise texture of eight
// 16-bit frames, which the scenario writes, on a tracker keyed at every
// frame; its viewer shows the output at the last frame, so that frame's
// image is in the cache when the render starts. Every frame of the
// application's render is compared sample by sample with vonk_render's.
//
// The viewer's place is that of the project's window layout (a main
// window of 1254 x 983 at (6, 5) on a 1280 x 1024 screen).

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <tiffio.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace E2E_Util;

namespace
{
constexpr int theWidth = 192, theHeight = 108, theFrames = 8;
// The texture's drift per frame, in pixels: left and up (the tracker's
// keys in render_equal.vonk follow it).
constexpr double theDriftX = 1.37, theDriftY = 0.61;
// The middle of the image in the viewer.
constexpr int theImageX = 515, theImageY = 230, theImageWidth = 80, theImageHeight = 40;

struct Image
{
    int width = 0, height = 0, channels = 0;
    std::vector<uint16_t> samples;
};

// Noise at a quarter of the frame's size, smoothed by bilinear
// interpolation up to the frame and moved by the drift of the frame: the
// texture slides by fractions of a pixel.
Image
noiseFrame(int frame)
{
    const int gridWidth = theWidth / 4 + 8, gridHeight = theHeight / 4 + 8;
    std::mt19937 random(230);
    std::uniform_int_distribution<int> level(0, 65535);
    std::vector<double> grid(size_t(gridWidth) * gridHeight * 3);
    for (double &v : grid)
        v = level(random);
    auto at = [&](int x, int y, int c) { return grid[(size_t(y) * gridWidth + x) * 3 + c]; };
    Image image{theWidth, theHeight, 3, {}};
    image.samples.resize(size_t(theWidth) * theHeight * 3);
    const double dx = theDriftX * (frame - 1), dy = theDriftY * (frame - 1);
    for (int y = 0; y < theHeight; ++y)
        for (int x = 0; x < theWidth; ++x)
        {
            const double gx = (x + dx) / 4.0, gy = (y + dy) / 4.0;
            const int x0 = int(std::floor(gx)), y0 = int(std::floor(gy));
            const double fx = gx - x0, fy = gy - y0;
            for (int c = 0; c < 3; ++c)
            {
                const double top = at(x0, y0, c) * (1 - fx) + at(x0 + 1, y0, c) * fx;
                const double below = at(x0, y0 + 1, c) * (1 - fx) + at(x0 + 1, y0 + 1, c) * fx;
                image.samples[(size_t(y) * theWidth + x) * 3 + c] =
                    uint16_t(std::lround(top * (1 - fy) + below * fy));
            }
        }
    return image;
}

bool
writeTiff(const std::string &path, const Image &image)
{
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(image.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(image.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(image.channels));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(16));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(image.height));
    bool ok = true;
    std::vector<uint16_t> row(size_t(image.width) * image.channels);
    for (int y = 0; ok && y < image.height; ++y)
    {
        std::copy_n(image.samples.begin() + long(row.size()) * y, row.size(), row.begin());
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
    }
    TIFFClose(tif);
    return ok;
}

// A 16-bit TIFF's samples; false when it cannot be read as one.
bool
readTiff(const std::string &path, Image &image)
{
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFF *tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return false;
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, channels = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &channels);
    bool ok = bits == 16 && width > 0 && height > 0 &&
              TIFFScanlineSize(tif) == tmsize_t(width) * channels * 2;
    image = Image{int(width), int(height), int(channels), {}};
    if (ok)
        image.samples.resize(size_t(width) * height * channels);
    for (uint32_t y = 0; ok && y < height; ++y)
        ok = TIFFReadScanline(tif, image.samples.data() + size_t(y) * width * channels, y, 0) == 1;
    TIFFClose(tif);
    return ok;
}

std::string
frameName(int frame)
{
    char name[32];
    snprintf(name, sizeof name, "frame.%04d.tif", frame);
    return name;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_render_equal", argc, argv);
    if (int status = scene.setUp({"render_equal.vonk"}))
        return status;
    const std::string dir = scene.dir();
    for (const char *folder : {"/footage", "/out", "/batch"})
        if (!makeDirs(dir + folder))
            return scene.fail(std::string("cannot make the folder ") + folder);
    for (int frame = 1; frame <= theFrames; ++frame)
    {
        char name[64];
        snprintf(name, sizeof name, "/footage/noise.%04d.tif", frame);
        if (!writeTiff(dir + name, noiseFrame(frame)))
            return scene.fail(std::string("cannot write the footage ") + name);
    }

    // vonk_render's frames, of the same project writing to batch/.
    std::string project = readFile(dir + "/render_equal.vonk");
    const std::string output = "\"out/frame.";
    const size_t path = project.find(output);
    if (path == std::string::npos)
        return scene.fail("render_equal.vonk has no output to out/");
    project.replace(path, output.size(), "\"batch/frame.");
    if (!writeFile(dir + "/render_batch.vonk", project))
        return scene.fail("cannot write render_batch.vonk");
    E2E_Child batch;
    if (!batch.start({scene.render(), "render_batch.vonk"}, dir, scene.settings(scene.home()),
                     scene.root() + "/render.log"))
        return scene.fail("cannot start " + scene.render());
    if (batch.wait(WAIT_SECONDS) != 0 || !exists(dir + "/batch/" + frameName(theFrames)))
        return scene.fail("vonk_render did not render the project:\n" +
                          readFile(scene.root() + "/render.log"));

    E2E_Child gui;
    if (!scene.startGui(gui, {"render_equal.vonk"}))
        return scene.fail("vonk_gui showed no main window for render_equal.vonk");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    // The viewer has computed the last frame once it shows the texture:
    // many colours where the empty viewer has one.
    if (!waitFor(WAIT_SECONDS, [&] {
            const std::vector<unsigned long> area =
                x.readArea(root, theImageX, theImageY, theImageWidth, theImageHeight);
            std::set<unsigned long> colours;
            for (unsigned long p : area)
                colours.insert(p & 0xffffff);
            return colours.size() > 100;
        }))
        return scene.fail("the viewer does not show the stabilized texture at frame " +
                          std::to_string(theFrames));
    scene.say("the viewer shows the output at frame " + std::to_string(theFrames) +
              ": Render All");
    const Window rendering = scene.renderAll();
    if (!rendering)
        return scene.fail("\"Render All\" opened no \"Rendering\" window");
    if (!waitFor(WAIT_SECONDS, [&] { return scene.renderEnded(rendering); }))
        return scene.fail("the Rendering window never shows the render ended");
    gui.signal(SIGHUP);
    gui.wait(30);

    std::string differing;
    for (int frame = 1; frame <= theFrames; ++frame)
    {
        Image mine, theirs;
        if (!readTiff(dir + "/out/" + frameName(frame), mine))
            return scene.fail("the application's render left no 16-bit out/" + frameName(frame));
        if (!readTiff(dir + "/batch/" + frameName(frame), theirs))
            return scene.fail("vonk_render left no 16-bit batch/" + frameName(frame));
        if (mine.width != theirs.width || mine.height != theirs.height ||
            mine.channels != theirs.channels)
            return scene.fail("frame " + std::to_string(frame) + " of the application's render is " +
                              std::to_string(mine.width) + " x " + std::to_string(mine.height) +
                              ", vonk_render's " + std::to_string(theirs.width) + " x " +
                              std::to_string(theirs.height));
        int count = 0, most = 0;
        for (size_t i = 0; i < mine.samples.size(); ++i)
            if (mine.samples[i] != theirs.samples[i])
            {
                ++count;
                most = std::max(most, std::abs(int(mine.samples[i]) - int(theirs.samples[i])));
            }
        if (count)
            differing += "\n  frame " + std::to_string(frame) + ": " + std::to_string(count) +
                         " samples, by up to " + std::to_string(most) +
                         (most == 1 ? " level" : " levels");
    }
    if (!differing.empty())
        return scene.fail("frames of the application's render differ from vonk_render's of the "
                          "same project:" + differing);
    scene.say("all " + std::to_string(theFrames) +
              " frames of the application's render equal vonk_render's");
    return scene.pass();
}
