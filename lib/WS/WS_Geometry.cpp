/*
 * Turns pointer positions and tile boxes into worksheet coordinates. The functions are plain
 * arithmetic over their arguments, with no shared state. An underlay drag goes through
 * dragUnderlay(), which yields corners in node units, and underlayRect(), which turns them back
 * into canvas pixels; both rest on round(), so they treat halves alike. Rectangles are inclusive:
 * the last pixel is x + width - 1.
 */
#include "WS_Geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

int
WS_Geometry::round(float v)
{
    // floor() sends halves upward below zero too: -1.5 gives -1 and -1.6 gives -2, where a bare
    // int cast would cut toward zero.
    return int(std::floor(v + 0.5f));
}

int
WS_Geometry::snap(float v, int grid)
{
    if (grid < 1)
        grid = 1;
    return round(float(round(v / float(grid)) * grid));
}

float
WS_Geometry::snapUnits(float units, int grid, int nodeSize)
{
    if (nodeSize < 1)
        nodeSize = 1;
    return float(snap(units * float(nodeSize), grid)) / float(nodeSize);
}

int
WS_Geometry::minimumUnderlaySize(int nodeSize, int grid)
{
    if (grid < 1)
        grid = 1;
    // Integer division rounds 4 up to a whole grid step: a grid of 3 adds 6, a grid of 10 adds 10.
    return nodeSize + (4 + grid - 1) / grid * grid;
}

WS_Geometry::Rect
WS_Geometry::newUnderlayRect(int startX, int startY, int currentX, int currentY, int nodeW,
                             int nodeH, int gridW, int gridH)
{
    int x0 = std::min(startX, currentX), x1 = std::max(startX, currentX);
    int y0 = std::min(startY, currentY), y1 = std::max(startY, currentY);
    Rect r{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    const int minW = minimumUnderlaySize(nodeW, gridW);
    const int minH = minimumUnderlaySize(nodeH, gridH);
    if (r.width < minW)
    {
        // Dragging left from 100 to 95 with a minimum of 60 gives x = 41, so the band covers 41 to
        // 100.
        r.width = minW;
        if (x0 != startX)
            r.x = startX - minW + 1;
    }
    if (r.height < minH)
    {
        r.height = minH;
        if (y0 != startY)
            r.y = startY - minH + 1;
    }
    return r;
}

void
WS_Geometry::dragUnderlay(const Rect &start, int edgeCode, int startX, int startY,
                          int currentX, int currentY, float zoomX, float zoomY, int nodeW,
                          int nodeH, int gridW, int gridH, Point &corner0, Point &corner1)
{
    // Start minus current is the reversed travel, which is why the edges below subtract it. A zero
    // zoom counts as 1 to avoid dividing by zero.
    const int dx = int(float(startX - currentX) / (zoomX != 0 ? zoomX : 1.0f));
    const int dy = int(float(startY - currentY) / (zoomY != 0 ? zoomY : 1.0f));
    int x0 = start.x, y0 = start.y;
    int x1 = start.x + start.width - 1, y1 = start.y + start.height - 1;
    switch (edgeCode)
    {
    case 1: x0 -= dx; break;
    case 2: x1 -= dx; break;
    case 4: y0 -= dy; break;
    case 8: y1 -= dy; break;
    case 5: x0 -= dx; y0 -= dy; break;
    case 6: x1 -= dx; y0 -= dy; break;
    case 9: x0 -= dx; y1 -= dy; break;
    case 10: x1 -= dx; y1 -= dy; break;
    default:
        x0 -= dx;
        x1 -= dx;
        y0 -= dy;
        y1 -= dy;
        break;
    }
    // An edge dragged past its opposite swaps with it, so corner0 stays the top left.
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    const float w = float(nodeW < 1 ? 1 : nodeW), h = float(nodeH < 1 ? 1 : nodeH);
    corner0 = {snapUnits(float(x0) / w, gridW, nodeW), snapUnits(float(y0) / h, gridH, nodeH)};
    corner1 = {snapUnits(float(x1) / w, gridW, nodeW), snapUnits(float(y1) / h, gridH, nodeH)};
}

WS_Geometry::Rect
WS_Geometry::underlayRect(const Point &corner0, const Point &corner1, int nodeW, int nodeH)
{
    const int x0 = round(corner0.x * float(nodeW)), y0 = round(corner0.y * float(nodeH));
    const int x1 = round(corner1.x * float(nodeW)), y1 = round(corner1.y * float(nodeH));
    return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool
WS_Geometry::bandHits(const Rect &r, int x0, int y0, int x1, int y1)
{
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    // Sharing one pixel counts: a rectangle at 0 of width 10 meets a band starting at 9, but not
    // one starting at 10.
    return r.x + r.width - 1 >= x0 && r.x <= x1 && r.y + r.height - 1 >= y0 && r.y <= y1;
}

void
WS_Geometry::fitView(float left, float top, float right, float bottom, float visibleW,
                     float visibleH, float &zoom, float &offsetX, float &offsetY)
{
    const float boxW = right - left, boxH = bottom - top;
    // zoom is read as well as written: a box that fits keeps the caller's value, and the offsets
    // below use it.
    if (boxW > visibleW || boxH > visibleH)
    {
        const float zx = boxW > visibleW ? visibleW / boxW : 1.0f;
        const float zy = boxH > visibleH ? visibleH / boxH : 1.0f;
        // A box 2000 wide in an area of 1000 gets 0.5; one 8000 wide stops at 0.25 and still
        // spills over.
        zoom = std::max(0.25f, std::min(1.0f, std::min(zx, zy)));
    }
    offsetX = float(round((left + right) * 0.5f * zoom) - int(visibleW) / 2);
    offsetY = float(round((top + bottom) * 0.5f * zoom) - int(visibleH) / 2);
}

std::vector<WS_Geometry::Point>
WS_Geometry::placePasted(const std::vector<Point> &positions, const Point &pointer)
{
    // Starts at the largest float so that a real position replaces it; x of 3 and 5 with the
    // pointer at 10 become 10 and 12.
    float minX = 3.4028235e38f, minY = 3.4028235e38f;
    for (const Point &p : positions)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    std::vector<Point> placed;
    placed.reserve(positions.size());
    for (const Point &p : positions)
        placed.push_back({p.x - minX + pointer.x, p.y - minY + pointer.y});
    return placed;
}
