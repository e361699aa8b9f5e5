/*
 * Tells its parent about a left press by a DOCK_InternalActionXY with the position, and shows a
 * cursor while the pointer is over it. myCursorShown pairs each pushCursor with one popCursor, and
 * a negative cursor means none.
 */
#include "DOCK_XYButton.h"

#include "DOCK_InternalActionXY.h"
#include "RE_Event.h"
#include "RE_Window.h"

DOCK_XYButton::DOCK_XYButton(int subType, LO_Look *look, int cursor)
    : UI_Feel(look, 0, 0), mySubType(subType), myCursor(cursor)
{
}

DOCK_XYButton::~DOCK_XYButton() = default;

void
DOCK_XYButton::enter(RE_Event &event)
{
    if (myCursor >= 0 && !myCursorShown)
    {
        pushCursor(myCursor, getAddress());
        myCursorShown = true;
    }
    UI_Feel::enter(event);
}

void
DOCK_XYButton::leave(RE_Event &event)
{
    if (myCursor >= 0 && myCursorShown)
    {
        popCursor();
        myCursorShown = false;
    }
    UI_Feel::leave(event);
}

void
DOCK_XYButton::leftPress(RE_Event &event)
{
    // The cursor goes before the action is sent; the cleared flag keeps a later leave from popping
    // a second time.
    if (myCursorShown)
    {
        popCursor();
        myCursorShown = false;
    }
    int x = event.getX(), y = event.getY();
    toWindow(x, y);
    UI_Feel *parent = getParent();
    if (!parent)
        return;
    DOCK_InternalActionXY begin(getAddress(), mySubType, uint16_t(event.getState()), x, y);
    getInterface().sendMessage(&begin, parent->getAddress());
}

void
DOCK_XYButton::createWindow()
{
    UI_Feel::createWindow();
    // The window exists only after the base class call, and a feel without its own window has none
    // to set.
    if (RE_Window *window = getOwnWindow())
        if (myCursor >= 0)
            window->setCursor(myCursor);
}
