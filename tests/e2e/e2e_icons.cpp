// The worksheet's node-menu strip as a new user sees it: each group's icon
// carries the group's name, found on screen by comparing with the name
// drawn alone by icongen with the same font at the icon's size.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace E2E_Util;

namespace
{

// A picture as 0xRRGGBB pixels; magenta where nothing is drawn.
struct Picture
{
    int width = 0, height = 0;
    std::vector<unsigned long> rgb;
};

const unsigned long theMagenta = 0xff00ff;

bool
readPpm(const std::string &path, Picture &pic)
{
    const std::string bytes = readFile(path);
    int w = 0, h = 0, max = 0, used = 0;
    if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &w, &h, &max, &used) != 3 || max != 255 ||
        w <= 0 || h <= 0 || bytes.size() < size_t(used + 1) + size_t(w) * size_t(h) * 3)
        return false;
    pic.width = w;
    pic.height = h;
    pic.rgb.clear();
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes.data()) + used + 1;
    for (int i = 0; i < w * h; ++i, p += 3)
        pic.rgb.push_back((unsigned long)p[0] << 16 | (unsigned long)p[1] << 8 | p[2]);
    return true;
}

// The label alone, drawn by icongen with the icons' fonts at the icon's size.
bool
drawLabel(const std::string &dir, const std::string &label, int width, int height, Picture &pic)
{
    const std::string out = dir + "/label.ppm";
    const pid_t pid = fork();
    if (pid == 0)
    {
        execl(ICONGEN_PATH, ICONGEN_PATH, out.c_str(), std::to_string(width).c_str(),
              std::to_string(height).c_str(), label.c_str(), ICON_SYMBOL_FONT, ICON_TEXT_FONT,
              ("text=" + label).c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0 && readPpm(out, pic);
}

bool
whiteish(unsigned long c)
{
    return (c >> 16 & 0xff) > 200 && (c >> 8 & 0xff) > 200 && (c & 0xff) > 200;
}

// Where the label's (nearly) fully drawn pixels, white, are white on screen
// and the undrawn pixels between them are not: the label's top left corner in the
// screen picture, or false.
bool
findLabel(const Picture &screen, const Picture &label, int &atX, int &atY)
{
    std::vector<std::pair<int, int>> ink, gaps;
    int x0 = label.width, x1 = 0, y0 = label.height, y1 = 0;
    for (int y = 0; y < label.height; ++y)
        for (int x = 0; x < label.width; ++x)
            if (label.rgb[size_t(y * label.width + x)] != theMagenta &&
                (label.rgb[size_t(y * label.width + x)] & 0xff) >= 240)
            {
                ink.emplace_back(x, y);
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (label.rgb[size_t(y * label.width + x)] == theMagenta)
                gaps.emplace_back(x, y);
    if (ink.size() < 10 || gaps.size() < 10)
        return false;
    for (int oy = 0; oy + label.height <= screen.height; ++oy)
        for (int ox = 0; ox + label.width <= screen.width; ++ox)
        {
            bool all = true;
            for (const auto &p : ink)
                if (!whiteish(screen.rgb[size_t((oy + p.second) * screen.width + ox + p.first)]))
                {
                    all = false;
                    break;
                }
            if (!all)
                continue;
            size_t dark = 0;
            for (const auto &p : gaps)
                dark += !whiteish(screen.rgb[size_t((oy + p.second) * screen.width + ox + p.first)]);
            if (dark * 10 >= gaps.size() * 8)
            {
                atX = ox;
                atY = oy;
                return true;
            }
        }
    return false;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_icons", argc, argv);
    if (int status = scene.setUp({"icons.vonk"}))
        return status;
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"icons.vonk"});
    if (!main)
        return scene.fail("the main window did not appear");
    // Drawing settles once the strips are laid out.
    Picture screen;
    waitFor(10, [&] {
        usleep(300000);
        screen.rgb = scene.x().readPixels(main, screen.width, screen.height);
        Picture label;
        int x, y;
        return !screen.rgb.empty() && drawLabel(scene.root(), "Filter", 59, 24, label) &&
               findLabel(screen, label, x, y);
    });
    if (screen.rgb.empty())
        return scene.fail("no pixels of the main window");

    // Every group icon of the strip shows its name.
    for (const char *name : {"Import", "Sources", "Mattes", "Color", "Xform", "Comp", "Filter",
                             "Convert", "Timing", "Plugins", "Custom"})
    {
        Picture label;
        if (!drawLabel(scene.root(), name, 59, 24, label))
            return scene.fail(std::string("icongen could not draw the label ") + name);
        int x = 0, y = 0;
        if (!findLabel(screen, label, x, y))
            return scene.fail(std::string("the node-menu strip shows no \"") + name + "\"");
        scene.say(std::string("\"") + name + "\" at " + std::to_string(x) + "," +
                  std::to_string(y));
    }

    return scene.pass();
}
