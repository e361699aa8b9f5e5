// The window side of a feel: its own RE window, damage and redraw, drawing
// through the look, hit tests and pick passes, and the coordinate
// conversions between feels, windows and the screen.

#include "UI_Feel.h"

#include "LO_RenderStyle.h"

#include "LO_Look.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "UI_Action.h"
#include "UI_Settings.h"
#include "UT_ClassName.h"
#include "UT_Matrix3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>

// The nearest window wins, starting with the feel's own; null means that nothing up to the root
// has one.
RE_Window *
UI_Feel::getWindow() const
{
    for (const UI_Feel *f = this; f; f = f->myParent)
        if (f->myWindow)
            return f->myWindow;
    return nullptr;
}

int
UI_Feel::getScreen() const
{
    if (myWindow)
        return myWindow->getScreen();
    return myParent ? myParent->getScreen() : -1;
}

// Stores the window without deleting the one held before, so a caller replacing a window calls
// deleteWindow() first. The window is opened, then placed, and shown last, so it appears at its
// final position. A zero width or height leaves out the move.
void
UI_Feel::setWindow(RE_Window *window)
{
    myWindow = window;
    if (!window)
        return;
    window->open(nullptr);
    place(true);
    if (myPlacedWidth != 0 && myPlacedHeight != 0)
        RE_Server::moveResizeWindow(window, myPlacedX, myPlacedY, myPlacedWidth, myPlacedHeight);
    if (isOpen())
        window->show();
}

void
UI_Feel::deleteWindow()
{
    // The field is cleared before the delete, so code that runs while the window is destroyed
    // finds no window here.
    RE_Window *window = myWindow;
    myWindow = nullptr;
    delete window;
}

void
UI_Feel::attachWindow()
{
    // With no window of its own, getWindow() can only find an ancestor's; until there is one,
    // nothing is created.
    if (!myWindow && getWindow())
        createWindow();
}

void
UI_Feel::placeWindow()
{
    if (!myWindow)
        return;
    place(true);
    RE_Server::moveResizeWindow(myWindow, myPlacedX, myPlacedY, myPlacedWidth, myPlacedHeight);
}

void
UI_Feel::raiseWindow()
{
    if (myWindow)
        myWindow->raise();
}

void
UI_Feel::lowerWindow()
{
    if (myWindow)
        myWindow->lower();
}

// Posts the request to the parent instead of deleting here, so the feel is still alive when the
// calling method returns. A feel without a parent has nobody to ask, and nothing happens.
void
UI_Feel::requestDelete()
{
    if (!myParent)
        return;
    auto *request = new UI_Action(getAddress(), UI_Action::DELETE_ME);
    getInterface().postMessage(request, myParent->getAddress());
}

// ---------------------------------------------------------------------------
// Damage and drawing

void
UI_Feel::refresh(UI_RefreshMode mode, const RE_Rect *area)
{
    if (!isOpen())
        return;
    place(true);
    if (!myWindow)
    {
        if (!myParent)
            return;
        // A windowless feel is placed in the coordinates of the window it is drawn in, so its
        // placed rectangle, or the caller's area, travels up unchanged until a feel with a window
        // records it.
        RE_Rect own{myPlacedX, myPlacedY, myPlacedWidth, myPlacedHeight};
        myParent->refresh(mode, area ? area : &own);
        return;
    }
    // The event that comes back may be null and belongs to this method: each mode below either
    // posts it or deletes it.
    RE_Event *redrawEvent = area ? myWindow->addDamage(*area)
                                 : myWindow->addDamage(0, 0, myPlacedWidth, myPlacedHeight);
    switch (mode)
    {
    case UI_REFRESH_NOW:
    case UI_REFRESH_NOW_WITH_WINDOWS:
        delete redrawEvent;
        redraw(mode == UI_REFRESH_NOW_WITH_WINDOWS, false);
        // The window is tested again because drawing has run since the last test.
        if (myWindow)
            myWindow->clearDamage();
        break;
    case UI_REFRESH_POSTED:
    case UI_REFRESH_YIELDING:
        if (redrawEvent)
        {
            // A redraw that only shows a passing state waits for the
            // messages posted after it (MSG_Message::setYields).
            redrawEvent->setYields(mode == UI_REFRESH_YIELDING);
            redrawEvent->setSender(getAddress());
            getInterface().postMessage(redrawEvent, getAddress());
        }
        break;
    case UI_REFRESH_RECORDED:
        // The damage stays recorded in the window without an event, and a later redraw finds it
        // through getVisibleArea().
        delete redrawEvent;
        break;
    }
}

void
UI_Feel::refreshNow(UI_RefreshMode mode)
{
    if (!isOpen())
        return;
    if (myWindow)
        myWindow->clearDamage();
    refresh(mode);
}

bool
UI_Feel::getVisibleArea(RE_Rect &area)
{
    // Closed bounds, first in the coordinates of the window the feel sits
    // in: its own window's parent for a windowed feel, else its window.
    place(true);
    int x0, y0, x1, y1;
    if (myWindow)
    {
        RE_Rect damage;
        myWindow->getDamage(damage);
        if (damage.width < 1 || damage.height < 1)
            return false;
        // Damage is relative to the feel's own window, so the placed position is added. Damage of
        // 10 by 10 at (5, 5) in a window at (100, 50) becomes 105 to 114 across and 55 to 64 down.
        x0 = damage.x + myPlacedX;
        y0 = damage.y + myPlacedY;
        x1 = x0 + damage.width - 1;
        y1 = y0 + damage.height - 1;
    }
    else
    {
        x0 = myPlacedX;
        y0 = myPlacedY;
        x1 = x0 + myPlacedWidth - 1;
        y1 = y0 + myPlacedHeight - 1;
    }
    return clipThroughParents(x0, y0, x1, y1, area);
}

bool
UI_Feel::getVisibleRect(RE_Rect &area)
{
    place(true);
    return clipThroughParents(myPlacedX, myPlacedY, myPlacedX + myPlacedWidth - 1,
                              myPlacedY + myPlacedHeight - 1, area);
}

// Bounds are inclusive. A windowless feel at (10, 10), 50 by 20, spans 10 to 59 across; a parent
// window 40 wide at (200, 100) cuts that to 39 and moves it to 210 to 239. Taking the move off
// again gives an area at (10, 10) of 30 by 20. A closed ancestor hides everything.
bool
UI_Feel::clipThroughParents(int x0, int y0, int x1, int y1, RE_Rect &area)
{
    // Each window up the chain clips in its own coordinates; the area then
    // moves into the coordinates of the window above.
    int movedX = 0, movedY = 0;
    for (UI_Feel *a = myParent; a; a = a->myParent)
    {
        if (!a->isOpen())
            return false;
        // Windowless ancestors neither clip nor shift, since their children are already placed in
        // the coordinates of the window they share.
        if (!a->myWindow)
            continue;
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, a->getPlacedWidth() - 1);
        y1 = std::min(y1, a->getPlacedHeight() - 1);
        if (x1 < x0 || y1 < y0)
            return false;
        int dx = a->getPlacedX(), dy = a->getPlacedY();
        x0 += dx;
        x1 += dx;
        y0 += dy;
        y1 += dy;
        movedX += dx;
        movedY += dy;
    }
    // Back into the coordinates the feel is drawn in.
    if (myWindow)
    {
        movedX += myPlacedX;
        movedY += myPlacedY;
    }
    area = RE_Rect{x0 - movedX, y0 - movedY, x1 - x0 + 1, y1 - y0 + 1};
    return area.width >= 1 && area.height >= 1;
}

void
UI_Feel::redraw(bool, bool fromParent)
{
    if (!myWindow && fromParent)
        return;
    RE_Rect area;
    if (!isOpen() || !getVisibleArea(area))
        return;
    RE_Render *r = RE_Render::get();
    if (!r)
        return;
    beginDraw(*r, area);
    // A transparent feel redrawn on its own needs what lies behind it painted first; when the
    // redraw comes from the parent, this step is left out.
    if (!fromParent && isTransparent())
        drawAncestorsBackground(*r);
    draw(*r);
    endDraw(*r);
}

void
UI_Feel::drawAncestorsBackground(RE_Render &r)
{
    if (!myParent)
        return;
    // Moves the origin so that the parent's coordinates fit this window: with the window at (30,
    // 40), the parent's point (30, 40) lands on (0, 0). popOrigin() below must match it.
    if (myWindow)
        r.pushOrigin(-myPlacedX, -myPlacedY);
    // Recursing before drawing paints from back to front, and the climb ends at the first ancestor
    // that is not transparent.
    if (myParent->isTransparent())
        myParent->drawAncestorsBackground(r);
    myParent->draw(r);
    if (myWindow)
        r.popOrigin();
}

void
UI_Feel::beginDraw(RE_Render &r, const RE_Rect &area)
{
    r.begin(getWindow(), area, isDrawOverChildren());
}

void
UI_Feel::endDraw(RE_Render &r)
{
    r.end();
}

void
UI_Feel::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    place(true);
    // In its own window a feel draws from the origin; otherwise it draws at its place in the
    // shared window.
    int x = myWindow ? 0 : myPlacedX;
    int y = myWindow ? 0 : myPlacedY;
    if (!myLook)
        return;
    myLook->setState(isEnabled(), isLocated(), isSelected(), isPressed(), isLocateSensitive(),
                     isPressSensitive());
    myLook->draw(&r, x, y, myPlacedWidth, myPlacedHeight, nullptr);
    // The size test keeps the inner rectangle from collapsing: at a width of 5 it is still 3 wide.
    if (isDefaultMarked() && myPlacedWidth > 4 && myPlacedHeight > 4)
    {
        // Two lines of the focus colour, inside the look's own edge.
        const UT_Color mark(UT_Color::RGB, 1.0f, 0.8f, 0.2f);
        LO_RenderStyle::drawRect(&r, x, y, myPlacedWidth, myPlacedHeight, mark);
        LO_RenderStyle::drawRect(&r, x + 1, y + 1, myPlacedWidth - 2, myPlacedHeight - 2, mark);
    }
}

void
UI_Feel::drawIfWindowless(RE_Render &r, UI_Feel *feel)
{
    if (feel && feel->isOpen() && !feel->myWindow)
        feel->draw(r);
}

// ---------------------------------------------------------------------------
// Hit tests and pick passes

UI_Feel *
UI_Feel::findFeel(RE_Event &event, int &detail)
{
    if (!isOpen() || (!isEnabled() && !explainsWhenDisabled()))
        return nullptr;
    RE_Render *r = RE_Render::get();
    // During a pick pass the feel only draws itself under its pick id and reports no hit; the
    // result comes later from pickAt(), once the pass has ended.
    if (isPickRendered() && r && r->isPicking())
    {
        pickDraw(*r);
        return nullptr;
    }
    int w = getPlacedWidth(), h = getPlacedHeight();
    // The event's position is taken as local to the feel. The right and bottom edges are outside,
    // so a feel of zero size is never hit.
    if (event.getX() >= 0 && event.getX() < w && event.getY() >= 0 && event.getY() < h)
    {
        detail = 0;
        return this;
    }
    return nullptr;
}

bool
UI_Feel::beginPickRender(int x, int y)
{
    RE_Window *window = getWindow();
    if (!window)
    {
        std::printf("beginPickRender: Warning NULL window: %s, parent = %p (%s)\n",
                    UTreadableTypeName(typeid(*this).name()).c_str(),
                    static_cast<void *>(myParent),
                    myParent ? UTreadableTypeName(typeid(*myParent).name()).c_str() : "NONE");
        return false;
    }
    int ox = 0, oy = 0;
    if (!myWindow)
    {
        ox = getPlacedX();
        oy = getPlacedY();
    }
    int radius = 3;
    if (UI_Settings *settings = UI_Settings::get())
        radius = settings->getMouseSensitivity();
    RE_Render *r = RE_Render::get();
    if (!r)
        return false;
    // The square is centred on the pointer in window coordinates. With radius 3, x 20 and a
    // windowless feel placed at 10, it starts at 27 and is 7 wide, covering 27 to 33.
    RE_Rect square{x + ox - radius, y + oy - radius, 2 * radius + 1, 2 * radius + 1};
    return r->beginPick(window, square);
}

void
UI_Feel::pickDraw(RE_Render &r)
{
    if (!isPickRendered())
        return;
    r.pushPickId(getAddress(), 0);
    draw(r);
}

bool
UI_Feel::pickAt(UI_Feel *&hit, int &detail)
{
    hit = nullptr;
    detail = 0;
    RE_Render *r = RE_Render::get();
    MSG_Address address;
    int value = 0;
    if (!r || !r->endPick(address, value))
        return false;
    // Turns the address that pickDraw() pushed back into a feel. When the method returns false,
    // hit is null and detail is 0.
    hit = castFromAddress(address);
    detail = value;
    return true;
}

// ---------------------------------------------------------------------------
// Coordinates

void
UI_Feel::toWindow(int &x, int &y)
{
    // Adds the feel's own place, then that of each ancestor with a window, so the sum runs through
    // the topmost window's position. Local (1, 2) in a feel at (10, 5) inside a window at (200,
    // 100) becomes (211, 107).
    x += getPlacedX();
    y += getPlacedY();
    for (UI_Feel *a = myParent; a; a = a->myParent)
        if (a->myWindow)
        {
            x += a->getPlacedX();
            y += a->getPlacedY();
        }
}

void
UI_Feel::toLocal(int &x, int &y)
{
    // Takes off exactly the offsets that toWindow() adds, so the two undo each other as long as no
    // feel is moved in between.
    for (UI_Feel *a = myParent; a; a = a->myParent)
        if (a->myWindow)
        {
            x -= a->getPlacedX();
            y -= a->getPlacedY();
        }
    x -= getPlacedX();
    y -= getPlacedY();
}

void
UI_Feel::toAncestor(UI_Feel *ancestor, int &x, int &y)
{
    if (!ancestor || ancestor == this)
        return;
    x += getPlacedX();
    y += getPlacedY();
    for (UI_Feel *a = myParent; a && a != ancestor; a = a->myParent)
        if (a->myWindow)
        {
            x += a->getPlacedX();
            y += a->getPlacedY();
        }
    // A windowless ancestor shares its window with what is below it, so its own offset is still in
    // the sum. For a feel at (30, 40) in such an ancestor at (10, 10), local (1, 1) becomes (31,
    // 41) and then (21, 31).
    if (!ancestor->myWindow)
    {
        x -= ancestor->getPlacedX();
        y -= ancestor->getPlacedY();
    }
}

void
UI_Feel::addWindowOffset(int &x, int &y)
{
    if (myWindow)
        return;
    x += getPlacedX();
    y += getPlacedY();
}

void
UI_Feel::transformPoint(int &x, int &y, bool onParent, bool withAncestors, bool withOwnOffset,
                        bool inverse)
{
    UI_Feel *from = onParent ? myParent : this;
    if (!from)
        return;
    UT_Matrix3 m;
    if (!from->buildTransform(m, withAncestors, withOwnOffset))
        return;
    if (inverse && !m.invert())
        return;
    float fx = float(x), fy = float(y);
    // The point is a row vector, with the translation in row 2: a pure move by (10, 20) takes (3,
    // 4) to (13, 24). If no matrix can be built or inverted, the point stays as it was.
    float tx = fx * m(0, 0) + fy * m(1, 0) + m(2, 0);
    float ty = fx * m(0, 1) + fy * m(1, 1) + m(2, 1);
    // Rounds to the nearest pixel; a plain cast would pull values towards zero.
    x = int(std::lround(tx));
    y = int(std::lround(ty));
}
