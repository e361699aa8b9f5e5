/*
 * Draws and erases one rectangle by the same call, so an erase must repeat exactly what was drawn.
 * draw compares the new rectangle with the stored one, erases if needed, then stores what it drew.
 */
#include "LO_PickBox.h"

#include "RE_Render.h"

LO_PickBox::LO_PickBox(LO_Attributes *attributes, unsigned kind) : LO_PickBase(attributes, kind)
{
}

LO_PickBox::~LO_PickBox() = default;

void
LO_PickBox::draw(RE_Render *r, int x, int y, int width, int height, void *)
{
    bool changed = x != myX || y != myY || width != myWidth || height != myHeight;
    if (isDrawn() && (changed || !isSelected()))
        erasePick(r);
    if (!isSelected() || !changed || width <= 0 || height <= 0)
        return;
    if (!isEnabled())
        r->pushLineStyle(3);
    r->drawRectI(x, y, width, height);
    if (!isEnabled())
        r->popLineStyle();
    setDrawn(true);
    myX = x;
    myY = y;
    myWidth = width;
    myHeight = height;
}

void
LO_PickBox::resetPick()
{
    LO_PickBase::resetPick();
    myX = myY = myWidth = myHeight = -1;
}

void
LO_PickBox::erasePick(RE_Render *r)
{
    if (!isDrawn())
        return;
    // The line style follows the state at drawing time, not the present one: a solid redraw over a
    // dotted figure would not cancel it.
    bool dotted = !(getDrawnStyle() & ENABLED);
    if (dotted)
        r->pushLineStyle(3);
    r->drawRectI(myX, myY, myWidth, myHeight);
    if (dotted)
        r->popLineStyle();
    setDrawn(false);
}

void
LO_PickBox::movePick(RE_Render *r, int dx, int dy, void *data)
{
    // Offsets are relative to the last stored rectangle, so successive moves add up.
    draw(r, myX + dx, myY + dy, myWidth, myHeight, data);
}
