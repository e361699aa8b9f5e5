/*
 * Keeps one line on the screen, drawing and erasing it through the same drawLine. draw erases a
 * line that changed or lost its selection before it draws and stores the new ends.
 */
#include "LO_PickLine.h"

#include "RE_Render.h"

LO_PickLine::LO_PickLine(LO_Attributes *attributes, unsigned kind, int lineStyle, int lineWidth)
    : LO_PickBase(attributes, kind), myLineStyle(lineStyle), myLineWidth(lineWidth)
{
}

LO_PickLine::~LO_PickLine() = default;

void
LO_PickLine::drawLine(RE_Render *r, int x1, int y1, int x2, int y2)
{
    // Exclusive-or cancels only identical pixels, so style and width must be the same at the erase
    // as at the draw.
    r->pushLineStyle(myLineStyle);
    r->pushLineWidth(myLineWidth);
    r->drawLineI(x1, y1, x2, y2);
    r->popLineWidth();
    r->popLineStyle();
}

void
LO_PickLine::draw(RE_Render *r, int x1, int y1, int x2, int y2, void *)
{
    bool changed = x1 != myX1 || y1 != myY1 || x2 != myX2 || y2 != myY2;
    if (isDrawn() && (changed || !isSelected()))
        erasePick(r);
    if (!isSelected() || !changed)
        return;
    drawLine(r, x1, y1, x2, y2);
    setDrawn(true);
    myX1 = x1;
    myY1 = y1;
    myX2 = x2;
    myY2 = y2;
}

void
LO_PickLine::erasePick(RE_Render *r)
{
    if (!isDrawn())
        return;
    drawLine(r, myX1, myY1, myX2, myY2);
    setDrawn(false);
}

void
LO_PickLine::movePick(RE_Render *r, int dx, int dy, void *data)
{
    // A line from (10, 10) to (50, 40) moved by (5, -3) ends at (55, 37).
    draw(r, myX1, myY1, myX2 + dx, myY2 + dy, data);
}
