/*
 * Turns a press on a view's title into a drag of the whole view and manages the pointer cursor
 * shown over the title. The cursor is either pushed on enter and popped on leave, or set once on
 * the button's own window. The drag itself is a static helper, so another feel can start one with
 * the same shared outline.
 */
#include "DOCK_MoverButton.h"

#include "DOCK_Child.h"
#include "DOCK_DNDDrawMove.h"
#include "DOCK_Dock.h"
#include "RE_Event.h"
#include "RE_Window.h"

namespace {

DOCK_DNDDrawMove *theOutline = nullptr;

// Drop cursors of a view drag.
const int theDropCursor = 28;
const int theNoDropCursor = 29;

} // namespace

DOCK_MoverButton::DOCK_MoverButton(DOCK_Child *view, LO_Look *look, int cursor)
    : UI_Feel(look, 0, 0), myView(view), myCursor(cursor)
{
}

DOCK_MoverButton::~DOCK_MoverButton()
{
    myView = nullptr;
}

DOCK_DNDDrawMove *
DOCK_MoverButton::getOutline()
{
    // The docking module's drawer once its start made one.
    if (DOCK_DNDDrawMove *module = DOCK_Dock::getDropDraw())
        return module;
    // Made only while the module has no drawer; stop frees this one and leaves the module's alone.
    if (!theOutline)
        theOutline = new DOCK_DNDDrawMove();
    return theOutline;
}

void
DOCK_MoverButton::stop()
{
    delete theOutline;
    theOutline = nullptr;
}

void
DOCK_MoverButton::hideCursor()
{
    // The flag pairs each pop with one push, so calling this twice does not pop somebody else's
    // cursor.
    if (myCursorShown)
    {
        popCursor();
        myCursorShown = false;
    }
}

void
DOCK_MoverButton::enter(RE_Event &event)
{
    // A button with its own window is skipped, since createWindow has set the cursor there.
    if (myCursor >= 0 && !myCursorShown && isEnabled() && !getOwnWindow())
    {
        pushCursor(myCursor, getAddress());
        myCursorShown = true;
    }
    UI_Feel::enter(event);
}

void
DOCK_MoverButton::leave(RE_Event &event)
{
    if (myCursor >= 0 && myCursorShown && isOpen())
        hideCursor();
    UI_Feel::leave(event);
}

void
DOCK_MoverButton::beginViewDrag(UI_Feel &source, DOCK_Child &view, RE_Event &event, int grabX,
                                int grabY)
{
    source.toWindow(grabX, grabY);
    // The view's rectangle, brought up to date, in window coordinates.
    int vx = view.getPlacedX(), vy = view.getPlacedY();
    int vw = view.getPlacedWidth(), vh = view.getPlacedHeight();
    // The placed position is converted through the parent, so both it and the grab point are in
    // window coordinates when the outline starts.
    if (UI_Feel *parent = view.getParent())
        parent->toWindow(vx, vy);
    getOutline()->start(grabX, grabY, vx, vy, vw, vh);
    source.beginDrag(event, view.getAddress(), getOutline(), nullptr, theDropCursor,
                     theNoDropCursor);
}

void
DOCK_MoverButton::leftPress(RE_Event &event)
{
    cancelHelpTag();
    if (!myView)
        return;
    // The hover cursor is popped before the drag brings in its drop cursors.
    hideCursor();
    beginViewDrag(*this, *myView, event, event.getX(), event.getY());
}

void
DOCK_MoverButton::createWindow()
{
    UI_Feel::createWindow();
    if (RE_Window *window = getOwnWindow())
        if (myCursor >= 0)
            window->setCursor(myCursor);
}
