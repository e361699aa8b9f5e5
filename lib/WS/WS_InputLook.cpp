/*
 * Paints an input handle as a filled circle with an outline; drawCircle() is kept apart from
 * draw() so that a subclass can add to it.
 */
#include "WS_InputLook.h"

#include "RE_Render.h"

WS_InputLook::WS_InputLook(LO_Attributes *attributes, unsigned kind)
    : WS_DragLook(attributes, kind)
{
}

WS_InputLook::~WS_InputLook() = default;

void
WS_InputLook::drawCircle(RE_Render *r, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // Height alone sets the radius: 15 gives 7, whatever the width.
    int radius = height / 2;
    int cx = x + width / 2, cy = y + height / 2;
    setBackgroundColor(r);
    r->fillCircleI(cx, cy, radius);
    setForegroundColor(r);
    r->drawCircleI(cx, cy, radius);
}

void
WS_InputLook::draw(RE_Render *r, int x, int y, int width, int height, void *)
{
    drawCircle(r, x, y, width, height);
}
