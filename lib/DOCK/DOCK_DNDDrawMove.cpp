/*
 * Draws one rectangle that follows the pointer from the grab recorded by start, or holds a place
 * given by setRect for one drawing; erase paints the same frame again to remove it.
 */
#include "DOCK_DNDDrawMove.h"

#include "RE_Event.h"
#include "RE_Render.h"

DOCK_DNDDrawMove::~DOCK_DNDDrawMove() = default;

void
DOCK_DNDDrawMove::start(int x, int y, int rx, int ry, int rwidth, int rheight)
{
    myGrab[0] = x;
    myGrab[1] = y;
    myStart[0] = myRect[0] = rx;
    myStart[1] = myRect[1] = ry;
    myStart[2] = myRect[2] = rwidth;
    myStart[3] = myRect[3] = rheight;
    myPlaced = false;
}

void
DOCK_DNDDrawMove::setRect(int x, int y, int width, int height)
{
    myRect[0] = x;
    myRect[1] = y;
    myRect[2] = width;
    myRect[3] = height;
    myPlaced = true;
}

void
DOCK_DNDDrawMove::follow(const RE_Event &event)
{
    // With a grab at (50, 40) on a rectangle at (10, 20), an event at (60, 45) gives (20, 25).
    setRect(myStart[0] + event.getX() - myGrab[0], myStart[1] + event.getY() - myGrab[1],
            myStart[2], myStart[3]);
}

void
DOCK_DNDDrawMove::draw(RE_Render *r, const RE_Event *event, bool keep)
{
    if (!r || !event)
        return;
    // Must precede follow, because erase repaints whatever myRect holds now.
    erase(r);
    if (!keep)
        follow(*event);
    r->drawRectI(myRect[0], myRect[1], myRect[2], myRect[3]);
    myDrawn = true;
}

void
DOCK_DNDDrawMove::erase(RE_Render *r)
{
    if (!r || !myDrawn)
        return;
    r->drawRectI(myRect[0], myRect[1], myRect[2], myRect[3]);
    myDrawn = false;
}

void
DOCK_DNDDrawMove::drawOutline(RE_Render &r, RE_Event &event, UI_Feel *)
{
    draw(&r, &event, myPlaced);
    // follow goes through setRect and sets the flag too, so it is cleared after drawing, or the
    // next event would not move the frame.
    myPlaced = false;
}

void
DOCK_DNDDrawMove::getStart(int &x, int &y, int &width, int &height) const
{
    x = myStart[0];
    y = myStart[1];
    width = myStart[2];
    height = myStart[3];
}

void
DOCK_DNDDrawMove::getRect(int &x, int &y, int &width, int &height) const
{
    x = myRect[0];
    y = myRect[1];
    width = myRect[2];
    height = myRect[3];
}
