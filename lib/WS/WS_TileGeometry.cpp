/*
 * Converts a node's place in node units into canvas pixels, and a pixel back into an output index.
 * The functions are static and keep no state, so a result depends on the arguments alone. A tile
 * from tileRect goes through body, and the interior inside its borders then feeds the output
 * boxes, state marks and picture area. Drawing, wire ends and hit test repeat the same box
 * arithmetic, so a change to one has to be made in the others.
 */
#include "WS_TileGeometry.h"

#include <algorithm>
#include <cmath>

typedef WS_TileGeometry G;

static int
roundPx(float v)
{
    return WS_Geometry::round(v);
}

G::Rect
WS_TileGeometry::nodeRect(const Place &p, int nodeW, int nodeH)
{
    return Rect{roundPx(p.x * float(nodeW)), roundPx(p.y * float(nodeH)),
                roundPx(p.w * float(nodeW)), roundPx(p.h * float(nodeH))};
}

G::Rect
WS_TileGeometry::tileRect(const Place &p, int nodeW, int nodeH, bool showStates)
{
    Rect r = nodeRect(p, nodeW, nodeH);
    // Moving up 2 here is undone by body, whose top lands on the node's own top again. A 30-pixel
    // node gives a tile of 34 and a body of 30, or 40 and 36 with the state marks.
    r.y -= 2;
    r.height += showStates ? 10 : 4;
    return r;
}

G::Rect
WS_TileGeometry::body(const Rect &tile)
{
    return Rect{tile.x, tile.y + 2, tile.width, std::max(0, tile.height - 4)};
}

int
WS_TileGeometry::outputColumnWidth(float zoom, int nodeW)
{
    return roundPx(zoom * float(nodeW) * 0.125f);
}

std::vector<G::Rect>
WS_TileGeometry::outputBoxes(const Rect &interior, int column, int count)
{
    std::vector<Rect> boxes;
    if (count <= 0)
        return boxes;
    // One pixel stays free above each box, and the remainder of the division collects at the
    // bottom. Height 40 with 3 boxes gives 35 / 3 = 11, with tops at 1, 13 and 25.
    int h = (interior.height - count - 2) / count;
    int left = interior.x + interior.width - column;
    for (int i = 0; i < count; ++i)
        boxes.push_back(Rect{left, interior.y + 1 + i * (h + 1), column - 2, h});
    return boxes;
}

G::Pixel
WS_TileGeometry::outputPoint(const Rect &tile, int borderTop, int borderBottom, int count,
                             int index)
{
    if (count <= 0)
        return Pixel{tile.x + tile.width, tile.y + tile.height / 2};
    // Same layout as outputBoxes, with the borders taken off here. A tile at y 0, 44 high, with
    // borders of 2 and 3 outputs has h = 11; output 1 starts at 15 and its wire at 20.
    int h = (tile.height - borderTop - borderBottom - count - 2) / count;
    int top = tile.y + borderTop + 1 + index * (h + 1);
    return Pixel{tile.x + tile.width, top + h / 2};
}

int
WS_TileGeometry::hitOutput(const Rect &tile, int borderTop, int borderBottom, int borderRight,
                           int column, int count, int x, int y)
{
    // With width 100, right border 2 and column 12, x hits from 87 to 99, so the right border
    // counts as part of the output.
    if (count <= 0 || x <= tile.width - borderRight - column || x >= tile.width)
        return -1;
    int h = (tile.height - borderTop - borderBottom - count - 2) / count;
    for (int i = 0; i < count; ++i)
    {
        int top = borderTop + 1 + i * (h + 1);
        if (y >= top && y < top + h)
            return i;
    }
    return -1;
}

int
WS_TileGeometry::inputSlots(int inputs, int declared, bool exportedInputs, bool growable)
{
    if (exportedInputs)
        return inputs;
    if (growable)
        return inputs + 1;
    return declared;
}

G::Pixel
WS_TileGeometry::tileInputPoint(const Place &p, int slots, int index, int nodeW, int nodeH)
{
    // Each slot's wire ends at the middle of its share of the height; no slots means the node's
    // middle and avoids a division by zero.
    float py = slots > 0 ? p.y + (p.h / float(slots)) * (float(index) + 0.5f) : p.y + p.h / 2;
    return Pixel{roundPx(float(nodeW) * p.x), roundPx(float(nodeH) * py)};
}

G::Pixel
WS_TileGeometry::stubPoint(const Place &p, int slots, int index, bool exported, int inputW,
                           int inputH, int nodeW, int nodeH)
{
    float iw = float(inputW) / float(std::max(1, nodeW));
    float ih = float(inputH) / float(std::max(1, nodeH));
    float px = p.x - (exported ? 2 * iw : iw);
    // Stubs spread wider than the wire ends: for height 1, stub height 0.2 and 2 slots they sit at
    // 0.2 and 0.8, not 0.25 and 0.75. A single stub stays in the middle.
    float py = slots > 0 ? p.y - ih / 2 + ((p.h + ih) / float(slots)) * (float(index) + 0.5f)
                         : p.y + p.h / 2;
    return Pixel{roundPx(float(nodeW) * px), roundPx(float(nodeH) * py)};
}

G::Pixel
WS_TileGeometry::connectedStubPoint(const Place &s, int inputW, int nodeW, int nodeH)
{
    float iw = float(inputW) / float(std::max(1, nodeW));
    return Pixel{roundPx(float(nodeW) * (s.x + s.w - iw / 2)),
                 roundPx(float(nodeH) * (s.y + s.h / 2))};
}

G::Rect
WS_TileGeometry::stubRect(const Pixel &c, int inputW, int inputH)
{
    return Rect{c.x - inputW / 2, c.y - inputH / 2, inputW, inputH};
}

void
WS_TileGeometry::stateMarks(const Rect &interior, int column, int markSize, Rect &animated,
                            Rect &clone)
{
    // The 9 is three gaps of 3 pixels: before, between and after the marks.
    int w = std::max(0, (interior.width - column - 9) / 2);
    int h = roundPx(float(markSize) * 0.667f);
    int top = interior.y + interior.height - markSize + (markSize - h) / 2;
    animated = Rect{interior.x + 3, top, w, h};
    clone = Rect{animated.x + w + 3, top, w, h};
}

bool
WS_TileGeometry::showsPicture(float zoom)
{
    return std::fabs(zoom - 1.0f) < 0.00001f;
}

WS_TileGeometry::Rect
WS_TileGeometry::pictureArea(const Rect &interior, int column, int fontHeight, int markStrip)
{
    const int top = interior.y + fontHeight + 2;
    const int bottom = interior.y + interior.height - markStrip;
    return Rect{interior.x, top, std::max(0, interior.width - column - 3),
                std::max(0, bottom - top)};
}

WS_TileGeometry::Rect
WS_TileGeometry::centred(const Rect &area, int width, int height)
{
    return Rect{area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width,
                height};
}

void
WS_TileGeometry::bands(int severity, bool viewed, Band &upper, Band &lower)
{
    bool error = severity >= 1;
    Band err = severity >= 3 ? BAND_ERROR : BAND_WARNING;
    // The two bands rank differently: trouble wins above, being viewed wins below, so a node with
    // both shows both.
    upper = error ? err : (viewed ? BAND_VIEWED : BAND_NONE);
    lower = viewed ? BAND_VIEWED : (error ? BAND_ERROR : BAND_NONE);
}

G::Body
WS_TileGeometry::bodyColor(int cookCount, bool executing, bool caching, bool selected)
{
    if (cookCount > 0 && executing)
        return BODY_EXECUTING;
    if (cookCount > 0 && caching)
        return BODY_CACHING;
    if (cookCount > 0)
        return BODY_PENDING;
    return selected ? BODY_SELECTED : BODY_NORMAL;
}

void
WS_TileGeometry::outputTriangle(const Rect &box, std::vector<int> &xs, std::vector<int> &tops,
                                std::vector<int> &heights)
{
    xs.clear();
    tops.clear();
    heights.clear();
    int s = std::min(box.width, box.height);
    if (s <= 0)
        return;
    // An even size lets each stroke lose a pixel at both ends: 7 becomes 8, with heights 8, 6, 4
    // and 2.
    s += s & 1;
    int left = box.x + (box.width - s / 2) / 2;
    int top = box.y + (box.height - s) / 2;
    for (int k = 0; k < s / 2; ++k)
    {
        xs.push_back(left + k);
        tops.push_back(top + k);
        heights.push_back(s - 2 * k);
    }
}
