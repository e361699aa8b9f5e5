/*
 * Turns a pointer drag on the bar into a new size for the parent area, showing an outline until
 * the button is released. The press, drag and release events feed beginResize, dragResize and
 * finishResize, which work out a limited distance and request a redraw. The low bits of
 * myDragState tell the drawing methods whether to draw the bar normally, move the outline or erase
 * it, while 0x10 records that an outline is on screen. On release the outline is erased first,
 * then the area is resized and laid out.
 */
#include "DOCK_DockingAreaResizer.h"

#include "DOCK_ScreenDraw.h"
#include "LO_PickBox.h"
#include "OS_Printf.h"
#include "RE_Event.h"
#include "RE_Rect.h"
#include "RE_Render.h"
#include "RE_Window.h"
#include "SI_Looks.h"

namespace {

const int theUpDownCursor = 1;
const int theLeftRightCursor = 2;

LO_Look *
barLook()
{
    SI_Looks *looks = SI_Looks::get();
    return looks ? looks->getLook(SI_Looks::BUTTON) : nullptr;
}

int
checkedSide(int side)
{
    if (side != 1 && side != 2 && side != 4 && side != 8)
        OSnotReached(__FILE__, __LINE__, "Don't know what to do with side.\n");
    return side;
}

} // namespace

DOCK_DockingAreaResizer::DOCK_DockingAreaResizer(int side, UI_Value *)
    : UI_Container(nullptr, barLook(), 0, 0), mySide(checkedSide(side))
{
    // The thickness is fixed across the bar; the length starts at 0 and is left to stretching.
    if (isLeftOrRight())
    {
        setSize(THICKNESS, 0);
        setStretchVertical(true);
    }
    else
    {
        setSize(0, THICKNESS);
        setStretchHorizontal(true);
    }
}

DOCK_DockingAreaResizer::~DOCK_DockingAreaResizer()
{
    // The look is created by the first outline drawn, so a bar that was never dragged has none.
    if (myDragLook)
        delete myDragLook;
}

// On a left bar with borders of 2, a button 20 high gives a height of 2 * 20 + 2 + 2 = 44 and a
// width of 9.
void
DOCK_DockingAreaResizer::getNaturalSize(int &width, int &height)
{
    UI_Feel *button = UI_Container::getChild(0);
    if (!button)
    {
        UI_Container::getNaturalSize(width, height);
        if (isLeftOrRight())
            width = THICKNESS;
        else
            height = THICKNESS;
        return;
    }
    int l = 0, b = 0, r = 0, t = 0;
    getLookBorders(l, b, r, t);
    button->getNaturalSize(width, height);
    // Room for the button twice along the bar, and the thickness across.
    if (isLeftOrRight())
    {
        height = 2 * height + b + t;
        width = THICKNESS;
    }
    else
    {
        width = 2 * width + l + r;
        height = THICKNESS;
    }
}

void
DOCK_DockingAreaResizer::layout()
{
    if (isLayoutValid())
        return;
    const bool was = beginLayout();
    // A bar that has no size yet takes its natural one, as the centring below needs a real length.
    if (getRequestedWidth() <= 0 || getRequestedHeight() <= 0)
        setNaturalSize();
    if (UI_Feel *button = UI_Container::getChild(0))
    {
        int w = 0, h = 0;
        button->getNaturalSize(w, h);
        // The button is centred along the bar and fills its thickness: 20 high in a bar of 400, it
        // starts at 190.
        if (isLeftOrRight())
            button->setGeometry(0, (getRequestedHeight() - h) / 2, getRequestedWidth(), h);
        else
            button->setGeometry((getRequestedWidth() - w) / 2, 0, w, getRequestedHeight());
        button->layout();
    }
    endLayout(was);
}

void
DOCK_DockingAreaResizer::enter(RE_Event &event)
{
    UI_Container::enter(event);
    if (isEnabled())
        pushCursor(isLeftOrRight() ? theLeftRightCursor : theUpDownCursor, getAddress());
}

void
DOCK_DockingAreaResizer::leave(RE_Event &event)
{
    popCursor();
    UI_Container::leave(event);
}

int
DOCK_DockingAreaResizer::along(const RE_Event &event) const
{
    return isLeftOrRight() ? event.getX() : event.getY();
}

// A left area 140 wide dragged by -200 would end at -60, so the distance becomes 9 - 140 = -131. A
// right area grows the other way: +200 becomes 140 - 9 = 131. Both end 9 wide.
int
DOCK_DockingAreaResizer::limitDelta(int delta) const
{
    UI_Feel *area = getParent();
    if (!area)
        return delta;
    const int a = isLeftOrRight() ? area->getRequestedWidth() : area->getRequestedHeight();
    const int b = THICKNESS;
    if (mySide == 1 || mySide == 4)
    {
        if (a + delta < b)
            delta = b - a;
    }
    else if (a - delta < b)
        delta = a - b;
    return delta;
}

void
DOCK_DockingAreaResizer::beginResize(int pos)
{
    myPressPos = pos;
    myDelta = 0;
    // Asks for an outline draw but keeps the 0x10 bit, which tells draw() whether an old outline
    // must be erased.
    myDragState = uint8_t((myDragState & 0x10) | 1);
    redraw(false, false);
}

void
DOCK_DockingAreaResizer::dragResize(int pos)
{
    // Measured from the press position, not the last step, so a pointer that overshoots the limit
    // and comes back meets the bar where it left it.
    myDelta = limitDelta(pos - myPressPos);
    myDragState = uint8_t((myDragState & 0x10) | 1);
    redraw(false, false);
}

void
DOCK_DockingAreaResizer::finishResize(int pos)
{
    myDelta = limitDelta(pos - myPressPos);
    myDragState = uint8_t((myDragState & 0x10) | 2);
    // The erase is requested before the area changes size, while the bar still has the place the
    // outline was drawn from.
    redraw(false, false);
    UI_Feel *area = getParent();
    // A click without movement ends here, with the outline erased and the size unchanged.
    if (!area || myDelta == 0)
        return;
    const int w = area->getRequestedWidth(), h = area->getRequestedHeight();
    // Top and left areas grow with a positive distance, bottom and right ones with a negative one:
    // a right area of 140 dragged by -30 becomes 170.
    switch (mySide)
    {
    case 1: area->setSize(w, h + myDelta); break;
    case 2: area->setSize(w, h - myDelta); break;
    case 4: area->setSize(w + myDelta, h); break;
    default: area->setSize(w - myDelta, h); break;
    }
    area->relayoutTop();
}

void
DOCK_DockingAreaResizer::leftPress(RE_Event &event)
{
    UI_Container::leftPress(event);
    // The bar is only 9 thick, so it takes the grab to keep getting events once the pointer leaves
    // it.
    if (getGrabFeel() != this)
        setGrab(true);
    setPressed(true);
    beginResize(along(event));
}

void
DOCK_DockingAreaResizer::leftDrag(RE_Event &event)
{
    if (getGrabFeel() == this)
        dragResize(along(event));
}

void
DOCK_DockingAreaResizer::leftRelease(RE_Event &event)
{
    UI_Container::leftRelease(event);
    setPressed(false);
    if (getGrabFeel() == this)
        setGrab(false);
    finishResize(along(event));
}

// ---------------------------------------------------------------------------
// Drawing: the outline of the bar where a drag would put it

void
DOCK_DockingAreaResizer::beginDraw(RE_Render &r, const RE_Rect &area)
{
    if ((myDragState & 0x0f) == 0)
    {
        UI_Container::beginDraw(r, area);
        myScreenPass = false;
        return;
    }
    // The result is kept for endDraw, which must end the render only if this pass was begun.
    myScreenPass = DOCK_ScreenDraw::begin(*this, r);
}

void
DOCK_DockingAreaResizer::endDraw(RE_Render &r)
{
    if ((myDragState & 0x0f) == 0 || myScreenPass)
        r.end();
    myScreenPass = false;
    // Each request lasts for one pass. Clearing the low bits returns the bar to normal drawing,
    // and 0x10 survives because the outline may still be on screen.
    myDragState &= 0x10;
}

void
DOCK_DockingAreaResizer::redraw(bool withSubWindows, bool fromParent)
{
    if ((myDragState & 0x0f) == 0)
    {
        UI_Container::redraw(withSubWindows, fromParent);
        return;
    }
    // If the pass didn't take place, the request is dropped here, or a later ordinary redraw would
    // be taken for a drag step.
    if (!DOCK_ScreenDraw::redraw(*this, myScreenPass))
        myDragState &= 0x10;
}

void
DOCK_DockingAreaResizer::drawOutline(RE_Render &r, int delta)
{
    // One look serves the whole drag, because erasePick must be called on the object that drew the
    // outline.
    if (!myDragLook)
        myDragLook = new LO_PickBox(nullptr, LO_Look::KIND_FILL | LO_Look::KIND_BEVEL
                                                 | LO_Look::KIND_STATE_COLORS);
    myDragLook->setState(isEnabled(), isLocated(), true, true, false, true);
    int x = 0, y = 0;
    toWindow(x, y);
    if (isLeftOrRight())
        x += delta;
    else
        y += delta;
    myDragLook->draw(&r, x, y, getPlacedWidth(), getPlacedHeight(), nullptr);
}

void
DOCK_DockingAreaResizer::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    const int state = myDragState & 0x0f;
    const bool shown = (myDragState & 0x10) != 0;
    if (state == 0)
    {
        UI_Container::draw(r);
        return;
    }
    if (state == 1)
    {
        // The outline already stands at this distance, as when the pointer moves on beyond the
        // limit.
        if (shown && myShownDelta == myDelta)
            return;
        // The old outline goes before the new one is drawn, so just one is on screen.
        if (shown && myDragLook)
            myDragLook->erasePick(&r);
        drawOutline(r, myDelta);
        myShownDelta = myDelta;
        myDragState |= 0x10;
        return;
    }
    if (shown && myDragLook)
        myDragLook->erasePick(&r);
    myDragState &= uint8_t(~0x10);
}
