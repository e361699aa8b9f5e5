/*
 * Turns pointer and Shift key events on the button into a click, a resize drag or a move to
 * another corner. A press stores its point in window coordinates, each drag works out a new
 * rectangle from that point and the view's requested geometry, and the view itself is resized on
 * the release. The flags in myMode tie these steps together, and its low four bits hold the drag
 * phase. Cursor changes go to the button's own window when it has one, else through a pushed
 * cursor that must be popped again.
 */
#include "DOCK_CornerButton.h"

#include "CMD_Manager.h"
#include "DOCK_CornerChild.h"
#include "DOCK_Dock.h"
#include "DOCK_MoverButton.h"
#include "DOCK_DNDDrawMove.h"
#include "DOCK_Side.h"
#include "RE_Event.h"
#include "RE_Keys.h"
#include "RE_Render.h"
#include "RE_Rect.h"
#include "RE_Window.h"
#include "UI_Settings.h"

#include <algorithm>
#include <cstring>

namespace {

// Cursors of a corner view moved with Shift.
const int theDropCursor = 28;
const int theNoDropCursor = 29;

} // namespace

DOCK_CornerButton::DOCK_CornerButton(DOCK_CornerChild *view)
    : UI_Button(PUSH, nullptr, 0, 0), myView(view)
{
    if (CMD_Manager *commands = CMD_Manager::get())
        setCommand(commands->findCommand("Window", "Shutter"));
    setHelpTag("dock.corner");
}

DOCK_CornerButton::~DOCK_CornerButton()
{
    myView = nullptr;
}

void
DOCK_CornerButton::setCursor(int cursor)
{
    // Kept as well as applied, because the window may not exist yet; createWindow() then sets it.
    myCursor = cursor;
    if (RE_Window *window = getOwnWindow())
        window->setCursor(cursor);
}

void
DOCK_CornerButton::createWindow()
{
    if (getOwnWindow())
        return;
    RE_Window *parent = getParent() ? getParent()->getWindow() : nullptr;
    // Without a parent window nothing is made, and a later call can try again.
    if (!parent)
        return;
    auto *window = new RE_Window(getAddress(), parent);
    setWindow(window);
    if (myCursor >= 0)
        window->setCursor(myCursor);
}

void
DOCK_CornerButton::showCursor(bool shift)
{
    const int cursor = shift ? theDropCursor : myCursor;
    if (RE_Window *window = getOwnWindow())
    {
        window->setCursor(cursor);
        return;
    }
    // The wanted cursor is already up, so a second push is avoided.
    if (cursor == myShownCursor)
        return;
    // The earlier cursor is popped first, so the button has at most one pushed at a time.
    hideCursor();
    // Without any window there is nothing to show a cursor on.
    if (cursor >= 0 && getWindow())
    {
        pushCursor(cursor, getAddress());
        myShownCursor = cursor;
        myMode |= CURSOR_SHOWN;
    }
}

void
DOCK_CornerButton::hideCursor()
{
    // The flag matches each pop to a push made here, which lets callers hide the cursor without
    // knowing whether one is shown.
    if (myMode & CURSOR_SHOWN)
    {
        popCursor();
        myMode &= ~CURSOR_SHOWN;
        myShownCursor = -1;
    }
}

void
DOCK_CornerButton::enter(RE_Event &event)
{
    showCursor(event.isShiftDown());
    UI_Button::enter(event);
}

void
DOCK_CornerButton::leave(RE_Event &event)
{
    if (myView && !myView->isShut())
        hideCursor();
    UI_Button::leave(event);
}

bool
DOCK_CornerButton::handleKey(RE_Event *event)
{
    if (event && (event->getKey() == RE_KEY_RSHFT || event->getKey() == RE_KEY_LSHFT))
    {
        // The Shift state the event leaves behind.
        const bool shift = event->getType() == RE_Event::KEY_PRESS;
        if (RE_Window *window = getOwnWindow())
            window->setCursor(shift ? theDropCursor : myCursor);
        else if (myMode & CURSOR_SHOWN)
            showCursor(shift);
    }
    return UI_Button::handleKey(event);
}

void
DOCK_CornerButton::leftPress(RE_Event &event)
{
    if (!myView)
        return;
    int px = event.getX(), py = event.getY();
    // Window coordinates keep the press point comparable with the later drag and release events,
    // which are converted the same way.
    toWindow(px, py);
    if (event.isShiftDown())
    {
        // Moved like a view by its mover: the dock puts it in the corner
        // where it is dropped.
        cancelHelpTag();
        int vx = myView->getPlacedX(), vy = myView->getPlacedY();
        const int vw = myView->getPlacedWidth(), vh = myView->getPlacedHeight();
        // The placed position is relative to the parent, so the parent converts it to match the
        // pointer's coordinates.
        if (UI_Feel *parent = myView->getParent())
            parent->toWindow(vx, vy);
        DOCK_DNDDrawMove *outline = DOCK_MoverButton::getOutline();
        outline->start(px, py, vx, vy, vw, vh);
        hideCursor();
        beginDrag(event, myView->getAddress(), outline, nullptr, theDropCursor,
                  theNoDropCursor);
        // The base class never sees this press, so no click or resize follows from it.
        return;
    }
    UI_Button::leftPress(event);
    myPress[0] = px;
    myPress[1] = py;
    myMode &= ~(RESIZING | 0x0F);
}

void
DOCK_CornerButton::getNewRect(int &x, int &y, int &width, int &height) const
{
    x = myNewRect[0];
    y = myNewRect[1];
    width = myNewRect[2];
    height = myNewRect[3];
}

void
DOCK_CornerButton::track(int px, int py)
{
    // The offset is taken from the press point and not from the last event. The view's requested
    // size stays as it was during the drag, so the steps do not add up.
    const int dx = px - myPress[0], dy = py - myPress[1];
    int x = myView->getRequestedX(), y = myView->getRequestedY();
    int w = myView->getRequestedWidth(), h = myView->getRequestedHeight();
    const int side = myView->getSide();
    const bool left = side == DOCK_SIDE_TOPLEFT || side == DOCK_SIDE_BOTTOMLEFT;
    const bool top = side == DOCK_SIDE_TOPLEFT || side == DOCK_SIDE_TOPRIGHT;
    // The view grows away from the dock's corner it sits in.
    const int nw = left ? w + dx : w - dx;
    const int nh = top ? h + dy : h - dy;
    // Without a dock the wanted size is its own upper limit, and only the minimum applies.
    int innerW = nw, innerH = nh;
    if (DOCK_Dock *dock = myView->getDock())
    {
        int ix, iy;
        dock->getInnerRect(ix, iy, innerW, innerH);
    }
    // The minimum is applied last, so it wins even when the dock's inner rectangle is smaller than
    // a shut view.
    const int cw = std::max(DOCK_CornerChild::theShutSize, std::min(nw, innerW));
    const int ch = std::max(DOCK_CornerChild::theShutSize, std::min(nh, innerH));
    // The edge at the dock's side stays put, which is why the limited width is used. A right-hand
    // view at x 500, 100 wide, pulled 30 to the left gets width 130 and x 470; pushed 95 to the
    // right it gets width 16 and x 584. Its right edge is at 600 both times.
    if (!left)
        x -= cw - w;
    if (!top)
        y -= ch - h;
    myNewRect[0] = x;
    myNewRect[1] = y;
    myNewRect[2] = cw;
    myNewRect[3] = ch;
}

void
DOCK_CornerButton::drawOutline(const int rect[4])
{
    // The outline goes on the parent's window because the new rectangle can reach beyond the view.
    UI_Feel *parent = myView ? myView->getParent() : nullptr;
    RE_Window *window = parent ? parent->getWindow() : nullptr;
    RE_Render *r = RE_Render::get();
    if (!window || !r || !r->beginOverlay(window))
        return;
    int x = rect[0], y = rect[1];
    parent->toWindow(x, y);
    r->drawRectI(x, y, rect[2], rect[3]);
    r->end();
}

void
DOCK_CornerButton::leftDrag(RE_Event &event)
{
    if (!myView || getPressedButton() != this)
        return;
    int px = event.getX(), py = event.getY();
    toWindow(px, py);
    if (!(myMode & RESIZING))
    {
        const int sensitivity = UI_Settings::get() ? UI_Settings::get()->getMouseSensitivity() : 3;
        const int dx = px - myPress[0], dy = py - myPress[1];
        // Squared lengths are compared. With a sensitivity of 3, a move of 2 and 2 gives 8, below
        // 9, and stays a click; a move of 3 and 0 starts the resize. From then on, coming back
        // near the press point does not end it.
        if (dx * dx + dy * dy < sensitivity * sensitivity)
            return;
        myMode |= RESIZING;
    }
    track(px, py);
    myMode = (myMode & ~0x0F) | 1;
    // The old outline is removed at the rectangle it was drawn with, since track() has already
    // overwritten myNewRect.
    if (myMode & OUTLINE_SHOWN)
        drawOutline(myDrawnRect);
    std::copy(myNewRect, myNewRect + 4, myDrawnRect);
    drawOutline(myDrawnRect);
    myMode |= OUTLINE_SHOWN;
}

void
DOCK_CornerButton::leftRelease(RE_Event &event)
{
    if (myView && (myMode & RESIZING))
    {
        int px = event.getX(), py = event.getY();
        toWindow(px, py);
        myMode = (myMode & ~0x0F) | 2;
        // The outline goes before the view changes size, while it still matches what is on the
        // window.
        if (myMode & OUTLINE_SHOWN)
            drawOutline(myDrawnRect);
        myMode &= ~(OUTLINE_SHOWN | RESIZING | 0x0F);
        // The release may lie at another point than the last drag event, so the rectangle is
        // worked out once more.
        track(px, py);
        // A drag that ends exactly where it began leaves the view's size alone.
        const bool moved = px != myPress[0] || py != myPress[1];
        if (moved)
        {
            myView->setSize(myNewRect[2], myNewRect[3]);
            myView->relayoutTop();
        }
        // The press ends without running "Shutter".
        setPressed(false);
        const bool item = isMenuItem();
        setMenuItem(true);
        UI_Button::leftRelease(event);
        // The flag was changed for this one call, and the button gets its earlier value back.
        setMenuItem(item);
        if (!moved && isOpen())
            refresh(UI_REFRESH_POSTED);
        return;
    }
    UI_Button::leftRelease(event);
}
