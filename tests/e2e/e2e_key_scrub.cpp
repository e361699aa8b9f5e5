// A colour range scrubbed over one colour keys that colour, through the
// real vonk_gui: colour bars keyed by a chroma key (keyboard.vonk's, its
// softness 0.2 at every frame, written by an image output), the viewer
// showing the bars. The chroma key's panel is shown (a click on its tile),
// its eye dropper pressed in Scrub mode and dragged over the green bar in
// the viewer; the project is saved with Ctrl+S and rendered by vonk_render.
// In the frame the green bar is keyed (alpha 255) and the magenta bar, a
// hue 180 degrees away, is not (alpha 0): a scrub over one hue must not
// give equal hue bounds, which stand for every hue.
//
// The places are those of the project's window layout (a main window of
// 1254 x 983 at (6, 5) on a 1280 x 1024 screen).

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <tiffio.h>

#include <csignal>
#include <string>
#include <vector>

using namespace E2E_Util;

namespace
{
// On the screen: chromakey1's tile, the eye dropper of its Key row, and
// the green bar of the bars in the viewer.
constexpr int theTileX = 735, theTileY = 713;
constexpr int theDropperX = 298, theDropperY = 554;
constexpr int theGreenX0 = 550, theGreenY0 = 190, theGreenX1 = 560, theGreenY1 = 200;
// In the 720 x 486 frame: the middles of the green and magenta bars (the
// fourth and fifth of seven) in the bars' upper part.
constexpr int theGreenFrameX = 360, theMagentaFrameX = 463, theBarsFrameY = 100;

bool
replace(std::string &text, const std::string &from, const std::string &to)
{
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    return true;
}

// The alpha of the pixel of an 8-bit RGBA TIFF file; -1 when unreadable.
int
alphaAt(const std::string &path, int x, int y)
{
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFF *tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return -1;
    uint16_t samples = 0, bits = 0;
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    std::vector<unsigned char> row(size_t(TIFFScanlineSize(tif)));
    int alpha = -1;
    if (samples == 4 && bits == 8 && size_t(x) * 4 + 3 < row.size() &&
        TIFFReadScanline(tif, row.data(), uint32_t(y), 0) == 1)
        alpha = row[size_t(x) * 4 + 3];
    TIFFClose(tif);
    return alpha;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_key_scrub", argc, argv);
    if (int status = scene.setUp({"keyboard.vonk"}))
        return status;
    std::string text = readFile(scene.dir() + "/keyboard.vonk");
    if (!replace(text, "softness: constant 0.2@4 linear 0.4@10 constant;", "softness: 0.2;") ||
        !replace(text, "soft = blur( chromakey1 )\n{\n  kernel_size: 0.01;\n}",
                 "soft = imageout( chromakey1 )\n{\n  path.file_id: \"out/k.$F4.tif\";\n"
                 "  path.format: tiff;\n  range.begin: 1;\n  range.end: 1;\n}") ||
        !replace(text, "buffer_a: soft;", "buffer_a: bars;") ||
        !writeFile(scene.dir() + "/key.vonk", text) || !makeDirs(scene.dir() + "/out"))
        return scene.fail("cannot write key.vonk from keyboard.vonk");
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"key.vonk"});
    if (!main || !scene.waitDrawn(main))
        return scene.fail("vonk_gui showed no main window");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    const std::string saved = readFile(scene.dir() + "/key.vonk");
    // The panel shows the Key row once the tile is clicked: the eye dropper
    // is drawn where the empty panel has nothing.
    std::vector<unsigned long> empty = x.readArea(root, theDropperX - 8, theDropperY - 8, 16, 16);
    if (!waitFor(30, [&] {
            x.click(root, theTileX, theTileY);
            return waitFor(3, [&] {
                return x.readArea(root, theDropperX - 8, theDropperY - 8, 16, 16) != empty;
            });
        }))
        return scene.fail("a click on chromakey1's tile showed no eye dropper in the panel");
    std::vector<unsigned long> quiet;
    waitSteady(20, 1, [&] { return x.readArea(root, 0, 440, 640, 300); }, quiet);
    x.click(root, theDropperX, theDropperY);
    x.drag(root, theGreenX0, theGreenY0, theGreenX1, theGreenY1);
    // The scrub's range shows in the panel; then the project is saved.
    if (!waitFor(20, [&] { return x.readArea(root, 0, 440, 640, 300) != quiet; }))
        return scene.fail("the scrub over the green bar changed nothing in the panel");
    x.focus(main);
    x.movePointer(root, 900, 800);
    if (!waitFor(30, [&] {
            x.pressKeyWith(XK_Control_L, XK_s);
            return waitFor(5, [&] { return readFile(scene.dir() + "/key.vonk") != saved; });
        }))
        return scene.fail("Ctrl+S did not save key.vonk");
    gui.signal(SIGHUP);
    gui.wait(30);

    E2E_Child render;
    if (!render.start({scene.render(), "key.vonk"}, scene.dir(), scene.settings(scene.home()),
                      scene.root() + "/render.log") ||
        render.wait(120) != 0)
        return scene.fail("vonk_render did not render key.vonk:\n" +
                          readFile(scene.root() + "/render.log"));
    const std::string frame = scene.dir() + "/out/k.0001.tif";
    const int green = alphaAt(frame, theGreenFrameX, theBarsFrameY);
    const int magenta = alphaAt(frame, theMagentaFrameX, theBarsFrameY);
    const std::string saidRange = [&] {
        const std::string now = readFile(scene.dir() + "/key.vonk");
        const size_t at = now.find("chroma_range");
        return at == std::string::npos ? std::string("(no chroma_range)") : now.substr(at, 300);
    }();
    if (green < 250 || magenta != 0)
        return scene.fail("after a scrub over the green bar the key's alpha is " +
                          std::to_string(green) + " on green and " + std::to_string(magenta) +
                          " on magenta (want 255 and 0); the project holds " + saidRange);
    return scene.pass();
}
