/*
 * Maps points, sets rectangles, measures pointer travel, and keeps the pointer grab and pushed
 * cursor balanced for small feels. The helpers hold no state of their own: the caller passes its
 * grab flag and current cursor by reference, and the same variables must go into later calls.
 */
#include "WS_FeelHelp.h"

#include "RE_Event.h"
#include "UI_Feel.h"
#include "UI_Settings.h"
#include "UT_Matrix3.h"

#include <cstdlib>

WS_FeelHelp::Pixel
WS_FeelHelp::toPlaced(const UI_Feel &feel, const Pixel &p)
{
    UT_Matrix3 m;
    UI_Feel *parent = feel.getParent();
    // Stays the answer when there is no parent or its transform can't be built.
    Pixel out = p;
    if (parent && parent->buildTransform(m, true, true))
        m.transformToPixel(float(p.x), float(p.y), out.x, out.y);
    return out;
}

bool
WS_FeelHelp::setRect(UI_Feel &feel, const Rect &r)
{
    if (r.x == feel.getRequestedX() && r.y == feel.getRequestedY() &&
        r.width == feel.getRequestedWidth() && r.height == feel.getRequestedHeight())
        return false;
    feel.setGeometry(r.x, r.y, r.width, r.height);
    if (feel.isOpen())
        feel.refresh(UI_REFRESH_POSTED);
    return true;
}

bool
WS_FeelHelp::beyondSensitivity(int pressX, int pressY, const RE_Event &event)
{
    const UI_Settings *settings = UI_Settings::get();
    const int s = settings ? settings->getMouseSensitivity() : 3;
    return std::abs(event.getX() - pressX) > s || std::abs(event.getY() - pressY) > s;
}

void
WS_FeelHelp::grab(UI_Feel &feel, bool &grabbed)
{
    // The flag is set just in this branch, so release() lets go of a grab taken here and leaves a
    // descendant's alone.
    if (!UI_Feel::getGrabFeel() || !UI_Feel::getGrabFeel()->isDescendantOf(&feel))
    {
        feel.setGrab(true);
        grabbed = true;
    }
}

void
WS_FeelHelp::release(UI_Feel &feel, bool &grabbed)
{
    if (!grabbed)
        return;
    feel.setGrab(false);
    grabbed = false;
}

void
WS_FeelHelp::showCursor(UI_Feel &feel, int &current, int cursor)
{
    if (cursor == current)
        return;
    // The old cursor is popped before the next is pushed, so they don't pile up; going from 5 to
    // -1 pops without pushing.
    if (current >= 0)
        feel.popCursor();
    current = cursor;
    if (current >= 0)
        feel.pushCursor(current, feel.getAddress());
}
