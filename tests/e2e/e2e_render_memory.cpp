// The memory vonk_gui holds after a render (a 1280 x 1024 screen). The
// project renders a chain of 24 blurs of a 512 x 389 colour over 20 frames
// with "Render All". Once the render has ended and its window is closed,
// the program may hold the image written at each frame (kept in the image
// cache for the viewer and later renders) and a margin of two frames' worth
// of every step's image, not the result of every step at every frame; a
// second render of the same frames adds no more than one frame's worth.
// The sizes are the process's resident size read from /proc.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace E2E_Util;

namespace {

// Under AddressSanitizer the resident size holds the sanitizer's own
// memory too (its shadow and the quarantine of freed blocks), so the
// bounds, which are the program's, are not checked; the renders still are.
#if defined(__SANITIZE_ADDRESS__)
const bool theSizesAreThePrograms = false;
#else
const bool theSizesAreThePrograms = true;
#endif

// The resident size of the process in bytes; 0 when unreadable.
uint64_t
residentBytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, 6, "VmRSS:") != 0)
            continue;
        std::istringstream in(line.substr(6));
        uint64_t kib = 0;
        in >> kib;
        return kib * 1024;
    }
    return 0;
}

std::string
megabytes(uint64_t bytes)
{
    return std::to_string(bytes / 1048576) + " MB";
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_render_memory", argc, argv);
    E2E_Child gui;
    Window main = 0;
    if (int status = scene.startToRender(gui, "render_memory.vonk", main))
        return status;
    E2E_X11 &x = scene.x();
    if (!scene.waitDrawn(main))
        return scene.fail("the main window was not drawn");

    // One image of the chain: 512 x 389 pixels of four 16-bit channels;
    // a frame computes 25 of them (the colour and the blurs).
    const uint64_t image = uint64_t(512) * 389 * 4 * 2;
    const uint64_t frame = 25 * image;
    const int frames = 20;

    // Renders every frame with "Render All" (the first item of "Render"),
    // waits for the end and closes the window; the resident size then, 0 on
    // failure (reported).
    auto renderAll = [&](const char *which) -> uint64_t {
        const Window rendering = scene.renderAll();
        if (!rendering)
        {
            scene.fail(std::string("\"Render All\" opened no \"Rendering\" window for the ") +
                       which + " render");
            return 0;
        }
        // The last frame written and the button reading "Close".
        if (!waitFor(240, [&] {
                return exists(scene.dir() + "/out/mem.0020.tif") && scene.renderEnded(rendering);
            }))
        {
            scene.fail(std::string("the ") + which + " render did not end with out/mem.0020.tif");
            return 0;
        }
        if (!scene.clickRenderButton(rendering))
        {
            scene.fail("the Rendering window has no size");
            return 0;
        }
        if (!waitFor(20, [&] { return !x.isMapped(rendering); }))
        {
            scene.fail("\"Close\" left the Rendering window open");
            return 0;
        }
        return residentBytes(gui.pid());
    };

    const uint64_t before = residentBytes(gui.pid());
    if (before == 0)
        return scene.fail("the size of vonk_gui cannot be read from /proc");
    const uint64_t first = renderAll("first");
    if (first == 0)
        return 1;
    scene.say("held before the render " + megabytes(before) + ", after it " + megabytes(first));
    const uint64_t bound = before + frames * image + 2 * frame;
    if (theSizesAreThePrograms && first > bound)
        return scene.fail("after rendering " + std::to_string(frames) + " frames vonk_gui holds " +
                          megabytes(first) + ", more than " + megabytes(bound) +
                          ": the written images and two frames' worth of the chain");

    if (std::remove((scene.dir() + "/out/mem.0020.tif").c_str()) != 0)
        return scene.fail("cannot remove out/mem.0020.tif");
    const uint64_t second = renderAll("second");
    if (second == 0)
        return 1;
    scene.say("after a second render " + megabytes(second));
    if (theSizesAreThePrograms && second > first + frame)
        return scene.fail("a second render of the same frames took vonk_gui from " +
                          megabytes(first) + " to " + megabytes(second));
    gui.signal(SIGHUP);
    gui.wait(30);
    return scene.pass();
}
