/*
 * Shows a pointer shape over the button in one of two ways fixed at construction: createWindow
 * gives the button its own window carrying the cursor, or enter and leave push and pop it.
 */
#include "DOCK_CursorButton.h"

#include "RE_Window.h"


DOCK_CursorButton::DOCK_CursorButton(int type, LO_Look *look, int cursor, bool ownWindow)
    : UI_Button(type, look, 0, 0), myCursor(cursor), myOwnWindow(ownWindow)
{
}

DOCK_CursorButton::~DOCK_CursorButton() = default;

void
DOCK_CursorButton::enter(RE_Event &event)
{
    if (!myOwnWindow && myCursor >= 0 && !myCursorShown && isEnabled())
    {
        pushCursor(myCursor, getAddress());
        myCursorShown = true;
    }
    UI_Button::enter(event);
}

void
DOCK_CursorButton::leave(RE_Event &event)
{
    // Tests myCursorShown rather than isEnabled, so a button disabled while the pointer is inside
    // still pops what enter pushed.
    if (myCursorShown)
    {
        popCursor();
        myCursorShown = false;
    }
    UI_Button::leave(event);
}

void
DOCK_CursorButton::createWindow()
{
    if (!myOwnWindow || getOwnWindow())
        return;
    RE_Window *parent = getWindow();
    if (!parent)
        return;
    auto *window = new RE_Window(getAddress(), parent);
    setWindow(window);
    if (myCursor >= 0)
        window->setCursor(myCursor);
}
