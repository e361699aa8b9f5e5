/*
 * Finds a text on a screen picture by comparing it with the same text drawn alone. drawLabel runs
 * icongen as a child process and parses the PPM file it leaves; findLabel splits that picture into
 * ink and gaps and slides both over the screen until one position fits. The pictures are row by
 * row, so pixel (x, y) stands at y * width + x.
 */
#include "E2E_Labels.h"

#include "E2E_Util.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace E2E_Labels
{
namespace
{

const unsigned long theMagenta = 0xff00ff;

bool
readPpm(const std::string &path, Picture &pic)
{
    const std::string bytes = E2E_Util::readFile(path);
    int w = 0, h = 0, max = 0, used = 0;
    // %n stores the length of the header but does not count as a conversion, hence 3. One
    // whitespace byte follows the header: "P6 2 1 255" is 10 long, so the pixels start at byte 11
    // and the file needs at least 11 + 2 * 1 * 3 = 17 bytes.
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

} // namespace

bool
drawLabel(const Drawer &drawer, const std::string &dir, const std::string &label, int width,
          int height, Picture &pic)
{
    const std::string out = dir + "/label.ppm";
    const pid_t pid = fork();
    if (pid == 0)
    {
        execl(drawer.icongen.c_str(), drawer.icongen.c_str(), out.c_str(),
              std::to_string(width).c_str(), std::to_string(height).c_str(), label.c_str(),
              drawer.symbolFont.c_str(), drawer.textFont.c_str(), ("text=" + label).c_str(),
              static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    // Waiting for the exit comes before reading, so the file is not read while icongen still
    // writes it. A failed fork, a signal or a status other than 0 gives false.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0 && readPpm(out, pic);
}

namespace
{

bool
whiteish(unsigned long c)
{
    // Each channel must pass by itself: 0xc9c9c9 (201 each) is whiteish, 0xffff00 is not because
    // its blue is 0.
    return (c >> 16 & 0xff) > 200 && (c >> 8 & 0xff) > 200 && (c & 0xff) > 200;
}

} // namespace

bool
findLabel(const Picture &screen, const Picture &label, int &atX, int &atY)
{
    // Ink is judged by the blue channel alone; magenta has full blue too and must be ruled out by
    // name. Half-drawn edge pixels land in neither list.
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
    // Gaps are taken only from the box around the ink, as the label's margins say nothing about
    // the letters.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (label.rgb[size_t(y * label.width + x)] == theMagenta)
                gaps.emplace_back(x, y);
    // With no gaps the 80% test below would hold anywhere (0 >= 0), and a handful of ink pixels
    // would fit any white patch.
    if (ink.size() < 10 || gaps.size() < 10)
        return false;
    // The first fit wins, from the top row down and left to right. A label larger than the screen
    // is never tried and gives false.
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
            // Ink must match entirely, gaps to 80%: of 50 gaps, 40 must be dark. This is what
            // rejects a plain white area, where all the ink fits.
            if (dark * 10 >= gaps.size() * 8)
            {
                atX = ox;
                atY = oy;
                return true;
            }
        }
    return false;
}

} // namespace E2E_Labels
