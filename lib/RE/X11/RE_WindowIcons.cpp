// The window-manager icons of the top-level windows, made from one table of
// RGB bytes: 16 x 16 from byte 0, 32 x 32 from byte 768, 64 x 64 from byte
// 3840, magenta where the window manager's background shows.

#include "RE_Server.h"

#include "RE_BaseIcon.h"
#include "RE_Icon.h"
#include "UT_Color.h"

#include <algorithm>
#include <cmath>

namespace {
const int theSizes[3] = { 16, 32, 64 };
const size_t theOffsets[3] = { 0, 768, 3840 };
const size_t theTableBytes = 3840 + 64 * 64 * 3;
const char *const theNames[3] = { "X Windows Icon 16x16", "X Windows Icon 32x32",
                                  "X Windows Icon 64x64" };
const UT_Color theMagenta(UT_Color::RGB, 1.0f, 0.0f, 1.0f);

// Distance from (px, py) to the segment (ax, ay) - (bx, by).
double
segmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    double dx = bx - ax, dy = by - ay;
    double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = std::min(1.0, std::max(0.0, t));
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// A white V on a dark blue disc with a lighter rim, for each size.
void
paintIcon(unsigned char *out, int n)
{
    const double c = n / 2.0, radius = n / 2.0 - 0.5, stroke = n / 16.0 + 0.5;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x, out += 3)
        {
            double px = x + 0.5, py = y + 0.5;
            double d = std::hypot(px - c, py - c);
            unsigned char r = 255, g = 0, b = 255;
            if (d <= radius)
            {
                r = 32, g = 48, b = 96;
                if (d > radius - n / 16.0 - 0.5)
                    r = 112, g = 144, b = 208;
                double v = std::min(segmentDistance(px, py, 0.3 * n, 0.28 * n, 0.5 * n, 0.74 * n),
                                    segmentDistance(px, py, 0.5 * n, 0.74 * n, 0.7 * n, 0.28 * n));
                if (v <= stroke)
                    r = g = b = 255;
            }
            out[0] = r;
            out[1] = g;
            out[2] = b;
        }
}

const unsigned char *
iconTable()
{
    static unsigned char table[theTableBytes];
    static bool made = false;
    if (!made)
    {
        for (int i = 0; i < 3; ++i)
            paintIcon(table + theOffsets[i], theSizes[i]);
        made = true;
    }
    return table;
}
} // namespace

const char *
RE_Server::getWindowIconName(int index)
{
    return index >= 0 && index < 3 ? theNames[index] : nullptr;
}

RE_Icon *
RE_Server::getWindowIcon(int index)
{
    const char *name = getWindowIconName(index);
    return name ? RE_BaseIcon::getIcon(name, theMagenta) : nullptr;
}

bool
RE_Server::registerWindowIcons()
{
    const unsigned char *table = iconTable();
    bool ok = true;
    for (int i = 0; i < 3 && ok; ++i)
        ok = RE_BaseIcon::registerIcon(theNames[i], theMagenta, table + theOffsets[i],
                                       theSizes[i], theSizes[i], true);
    return ok;
}
