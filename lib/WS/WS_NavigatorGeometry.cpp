/*
 * Converts between canvas coordinates and navigator pixels in both directions. viewBox and grow
 * build the boxes, pressOffset and dragOffset turn pointer pixels into view offsets, and a
 * Projection turns canvas rectangles into pixels. Boxes are unzoomed while view offsets are
 * zoomed, which is why the zoom divides on the way in and multiplies on the way out.
 */
#include "WS_NavigatorGeometry.h"

#include <algorithm>
#include <cmath>

namespace {
// The share of a navigator span; 0 for a span of one pixel.
float
share(int value, int size)
{
    // Dividing by size - 1 makes the last pixel count as the whole: pixel 99 of 100 gives 1.
    return size > 1 ? float(value) / float(size - 1) : 0.0f;
}
} // namespace

WS_NavigatorGeometry::Box
WS_NavigatorGeometry::viewBox(float width, float height, float offsetX, float offsetY,
                              float zoom)
{
    if (zoom == 0.0f)
        zoom = 1.0f;
    // With offset 200, width 400 and zoom 2 the visible part runs from 100 to 300.
    return {offsetX / zoom, offsetY / zoom, (offsetX + width) / zoom, (offsetY + height) / zoom};
}

void
WS_NavigatorGeometry::grow(Box &box, const Box &by)
{
    box.xMin = std::min(box.xMin, by.xMin);
    box.yMin = std::min(box.yMin, by.yMin);
    box.xMax = std::max(box.xMax, by.xMax);
    box.yMax = std::max(box.yMax, by.yMax);
}

void
WS_NavigatorGeometry::pressOffset(const Box &view, const Box &overall, int w, int h, int ex,
                                  int ey, float zoom, float currentX, float currentY,
                                  float &startX, float &startY)
{
    if (zoom == 0.0f)
        zoom = 1.0f;
    const float px = overall.xMin + (overall.xMax - overall.xMin + 1.0f) * share(ex, w);
    const float py = overall.yMin + (overall.yMax - overall.yMin + 1.0f) * share(ey, h);
    if (px >= view.xMin && px <= view.xMax && py >= view.yMin && py <= view.yMax)
    {
        startX = currentX;
        startY = currentY;
        return;
    }
    // Half the view is taken off so that the point lands in its middle. A view 200 units wide at
    // zoom 2 pressed at 500 gets offset 800, and so shows 400 to 600.
    startX = zoom * (px - (view.xMax - view.xMin) / 2.0f);
    startY = zoom * (py - (view.yMax - view.yMin) / 2.0f);
}

void
WS_NavigatorGeometry::dragOffset(const Box &overall, int w, int h, int pressX, int pressY,
                                 int ex, int ey, float zoom, float startX, float startY,
                                 float &offsetX, float &offsetY)
{
    if (zoom == 0.0f)
        zoom = 1.0f;
    // Dragging 10 pixels on a navigator 101 wide is a share of 0.1; over a box from 0 to 999 at
    // zoom 2 that moves the offset by 200.
    offsetX = startX + zoom * (overall.xMax - overall.xMin + 1.0f) * share(ex - pressX, w);
    offsetY = startY + zoom * (overall.yMax - overall.yMin + 1.0f) * share(ey - pressY, h);
}

WS_NavigatorGeometry::Projection::Projection(const Box &box, int x, int y, int w, int h)
    : myX0(box.xMin),
      myY0(box.yMin),
      mySx(box.xMax > box.xMin ? float(w) / (box.xMax - box.xMin) : 1.0f),
      mySy(box.yMax > box.yMin ? float(h) / (box.yMax - box.yMin) : 1.0f),
      myX(x),
      myY(y)
{
}

void
WS_NavigatorGeometry::Projection::map(float cx, float cy, float cw, float ch, int &px, int &py,
                                      int &pw, int &ph) const
{
    px = myX + int(std::floor((cx - myX0) * mySx));
    py = myY + int(std::floor((cy - myY0) * mySy));
    pw = std::max(1, int(std::floor(cw * mySx + 0.5f)));
    ph = std::max(1, int(std::floor(ch * mySy + 0.5f)));
}
