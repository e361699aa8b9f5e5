/*
 * Turns screen pixels and the server's window tree into tile boxes. tilesOnScreen runs the chain:
 * findCanvas picks a window with windowAt and confirms it by its grey, tilesIn groups the canvas
 * pixels into boxes, and rootOrigin supplies the shift to screen coordinates. Nothing is kept
 * between calls, so boxes go stale once the window moves or redraws. positionOf is separate and
 * works on project text.
 */
#include "E2E_Tiles.h"

#include <algorithm>
#include <cstdio>

namespace E2E_Tiles
{
bool
isTile(unsigned long p)
{
    // Both greys count alike, so a selected tile touching an unselected one comes out as a single
    // box.
    return p == TILE_BODY || p == SELECTED_BODY;
}

std::vector<Box>
tilesIn(const std::vector<unsigned long> &px, int w, int h, int minPixels)
{
    std::vector<Box> boxes;
    // A read that failed (a window unmapped meanwhile) gives no pixels.
    if (w <= 0 || h <= 0 || px.size() < size_t(w) * size_t(h))
        return boxes;
    std::vector<char> seen(px.size(), 0);
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start)
    {
        if (seen[size_t(start)] || !isTile(px[size_t(start)]))
            continue;
        // The inverted bounds make the first pixel set all four edges. The edges are inclusive: a
        // blob 80 pixels wide starting at x 10 ends with x1 = 89.
        Box b{w, h, -1, -1, 0};
        stack.assign(1, start);
        seen[size_t(start)] = 1;
        while (!stack.empty())
        {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w, y = i / w;
            b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
            b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
            ++b.pixels;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto &n : next)
            {
                // This must come before the index is computed: x = -1 would otherwise turn into
                // the last pixel of the row above and join unrelated blobs.
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h)
                    continue;
                const int j = n[1] * w + n[0];
                if (!seen[size_t(j)] && isTile(px[size_t(j)]))
                {
                    // Pixels are marked when pushed, not when popped, so none enters the stack
                    // twice and the pixel count stays exact.
                    seen[size_t(j)] = 1;
                    stack.push_back(j);
                }
            }
        }
        if (b.pixels >= minPixels)
            boxes.push_back(b);
    }
    return boxes;
}

Window
windowAt(Display *d, Window top, int x, int y)
{
    Window root = DefaultRootWindow(d), child = 0;
    int rx = 0, ry = 0;
    if (!XTranslateCoordinates(d, top, root, x, y, &rx, &ry, &child))
        return 0;
    Window at = top;
    for (;;)
    {
        Window inner = 0;
        int ix = 0, iy = 0;
        // The fixed root point is translated into the current window, and the server names the
        // mapped child containing it. The descent ends where no child does.
        if (!XTranslateCoordinates(d, root, at, rx, ry, &ix, &iy, &inner) || !inner)
            return at;
        at = inner;
    }
}

void
rootOrigin(Display *d, Window w, int &x, int &y)
{
    Window child = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
}

std::vector<Window>
otherTopLevels(E2E_X11 &x, Window except)
{
    std::vector<Window> found;
    Display *d = x.display();
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count; ++i)
        if (children[i] != except && x.isMapped(children[i]))
            found.push_back(children[i]);
    if (children)
        XFree(children);
    return found;
}

Window
findCanvas(E2E_X11 &x, Window main, int &width, int &height)
{
    int w = 0, h = 0;
    if (!x.getSize(main, w, h))
        return 0;
    // For a main window of 1000 x 800 the point tested is (550, 640).
    const Window canvas = windowAt(x.display(), main, w * 55 / 100, h * 80 / 100);
    if (!canvas || canvas == main || !x.getSize(canvas, width, height))
        return 0;
    const std::vector<unsigned long> px = x.readArea(canvas, 0, 0, width, height);
    const long grey = std::count(px.begin(), px.end(), CANVAS);
    // The width and height are already written when this check fails, so only the returned window
    // tells whether they belong to a canvas.
    return width >= 300 && height >= 150 && grey > long(width) * height / 2 ? canvas : 0;
}

std::vector<Box>
tilesOnScreen(E2E_X11 &x, Window main)
{
    int w = 0, h = 0, ox = 0, oy = 0;
    const Window canvas = findCanvas(x, main, w, h);
    if (!canvas)
        return {};
    std::vector<Box> boxes = tilesIn(x.readArea(canvas, 0, 0, w, h), w, h);
    rootOrigin(x.display(), canvas, ox, oy);
    for (Box &b : boxes)
        b.x0 += ox, b.x1 += ox, b.y0 += oy, b.y1 += oy;
    return boxes;
}

bool
positionOf(const std::string &text, const std::string &name, float &x, float &y)
{
    const size_t gui = text.find("%% Node GUI");
    if (gui == std::string::npos)
        return false;
    // The leading newline and the "( " make the whole name match, so "Blur1" is not found inside
    // "SoftBlur1". Starting at the section skips earlier mentions of the node.
    const size_t at = text.find("\n" + name + "( ", gui);
    if (at == std::string::npos)
        return false;
    // The 3 covers the newline, the bracket and the space: for "Blur1" the numbers start 8
    // characters after the match.
    return std::sscanf(text.c_str() + at + name.size() + 3, "%f,%f", &x, &y) == 2;
}
} // namespace E2E_Tiles
