/*
 * Shows a rectangular view of a larger value range and lets the user pan it with the middle button
 * and zoom it by value actions. Panning and zooming both propose a new view, fit it into the range
 * with clampView and, if it really differs, hand it to applyView, which stores it, passes it to a
 * rendered image look and posts a redraw. The mapping methods convert between view values and
 * pixels inside the borders and margins. The remaining helpers serve drawing, rounding and writing
 * values to a vector.
 */
#include "SI_PanRendered.h"

#include "LO_Attributes.h"
#include "LO_AttributesList.h"
#include "LO_Look.h"
#include "LO_RenderedImg.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "UI_Action.h"
#include "UI_ActionSetValue.h"
#include "UI_ValueName.h"
#include "UI_Event.h"
#include "UI_Vector.h"
#include "UT_Color.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace {

// Views closer than this on every side count as the same.
const float theTolerance = 0.00001f;

bool
near(float a, float b)
{
    return std::fabs(a - b) < theTolerance;
}

// The "Hand" cursor of the cursor table.
const int theHandCursor = 5;

} // namespace

// First of two dispatch stages: this table picks the handler by action, then onSetValue and
// onStepValue look up the value's name in tables of their own.
const MSG_Handlers<SI_PanRendered> SI_PanRendered::theHandlers = {
    MSG_Handlers<SI_PanRendered>::onThenBase<&SI_PanRendered::onSetValue>(
        UI_Action::getTable(), UI_Action::SET_VALUE),
    MSG_Handlers<SI_PanRendered>::onThenBase<&SI_PanRendered::onStepValue>(
        UI_Action::getTable(), UI_Action::INCREMENT_VALUE, UI_Action::DECREMENT_VALUE),
};

SI_PanRendered::SI_PanRendered(LO_Look *look, int width, int height)
    : UI_Feel(look, width, height)
{
}

SI_PanRendered::~SI_PanRendered() = default;

MSG_Message *
SI_PanRendered::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
}

void
SI_PanRendered::getNaturalSize(int &width, int &height)
{
    UI_Feel::getNaturalSize(width, height);
    // The margin counts on both sides, so a margin of 5 adds 10.
    width += 2 * myMarginX;
    height += 2 * myMarginY;
}

// ---------------------------------------------------------------------------
// Mapping

void
SI_PanRendered::getInnerSize(int &width, int &height)
{
    int left, bottom, right, top;
    getLookBorders(left, bottom, right, top);
    width = getPlacedWidth() - left - right - 2 * myMarginX;
    height = getPlacedHeight() - top - bottom - 2 * myMarginY;
}

// Pixel y grows downward while v grows upward, so the view's lower edge maps to the bottom of the
// inner area. With a left border of 2, a margin of 5, an inner width of 100 and a view from 0 to
// 1, u = 0.25 gives 2 + 5 + 25 = 32. Values outside the view give pixels outside the inner area.
void
SI_PanRendered::valueToPixel(float u, float v, int &px, int &py)
{
    int left, bottom, right, top;
    getLookBorders(left, bottom, right, top);
    int innerW, innerH;
    getInnerSize(innerW, innerH);
    float fu = myView.w != 0.0f ? (u - myView.x) / myView.w : 0.0f;
    float fv = myView.h != 0.0f ? (v - myView.y) / myView.h : 0.0f;
    px = left + myMarginX + int(std::floor(float(innerW) * fu + 0.5f));
    py = top + myMarginY + innerH - int(std::floor(float(innerH) * fv + 0.5f));
}

void
SI_PanRendered::pixelToValue(int px, int py, float &u, float &v)
{
    int left, bottom, right, top;
    getLookBorders(left, bottom, right, top);
    int innerW, innerH;
    getInnerSize(innerW, innerH);
    // An inner size of zero yields the view's lower edge instead of a division by zero.
    float fu = innerW != 0 ? float(px - left - myMarginX) / float(innerW) : 0.0f;
    float fv = innerH != 0 ? float(innerH - (py - top - myMarginY)) / float(innerH) : 0.0f;
    u = myView.x + myView.w * fu;
    v = myView.y + myView.h * fv;
}

void
SI_PanRendered::clampToFeel(const RE_Event &event, int &x, int &y)
{
    int w = getPlacedWidth(), h = getPlacedHeight();
    // The lower bound is applied last, so an empty feel gives 0 and not -1. In a feel 200 wide,
    // 250 becomes 199 and -3 becomes 0.
    x = std::max(0, std::min(event.getX(), w - 1));
    y = std::max(0, std::min(event.getY(), h - 1));
}

void
SI_PanRendered::drawOrigin(int &x, int &y)
{
    place(true);
    x = getOwnWindow() ? 0 : getRawPlacedX();
    y = getOwnWindow() ? 0 : getRawPlacedY();
}

// Fits the size first, then the position. Because the view is no larger than the range by then,
// pulling it back from the upper edge does not push it past the lower one. In a range from 0 to 1,
// a view of width 0.5 at 0.7 moves to 0.5.
SI_PanRendered::Rect
SI_PanRendered::clampView(const Rect &proposed) const
{
    Rect r = proposed;
    r.w = std::min(r.w, myRange.w);
    r.h = std::min(r.h, myRange.h);
    r.x = std::max(r.x, myRange.x);
    r.y = std::max(r.y, myRange.y);
    if (r.x + r.w > myRange.x + myRange.w)
        r.x = myRange.x + myRange.w - r.w;
    if (r.y + r.h > myRange.y + myRange.h)
        r.y = myRange.y + myRange.h - r.h;
    return r;
}

void
SI_PanRendered::applyView(const Rect &view)
{
    myView = view;
    // A look of another type is left alone; the view is still stored and the redraw still posted.
    if (auto *rendered = dynamic_cast<LO_RenderedImg *>(getLook()))
        rendered->setParameterRect(view.x, view.y, view.w, view.h);
    refresh(UI_REFRESH_POSTED);
}

// ---------------------------------------------------------------------------
// Panning

void
SI_PanRendered::middlePress(RE_Event &event)
{
    cancelHelpTag();
    setPressed(false);
    // The start point for panTo, which measures each motion from the last position seen.
    myLastX = event.getX();
    myLastY = event.getY();
    setGrab(true);
    pushCursor(theHandCursor, getAddress());
}

void
SI_PanRendered::middleDrag(RE_Event &event)
{
    panTo(event.getX(), event.getY());
}

void
SI_PanRendered::middleRelease(RE_Event &event)
{
    // Takes in the motion since the last drag event before the grab ends.
    panTo(event.getX(), event.getY());
    setPressed(false);
    // The grab and the hand cursor were taken together in middlePress and are given back together,
    // only while this feel still holds the grab.
    if (getGrabFeel() == this)
    {
        setGrab(false);
        popCursor();
    }
    restartHelpTag(&event);
}

// The picture follows the pointer: a motion of the whole feel moves the
// view by its whole size. A feel without a size of its own does not pan
// along that axis.
void
SI_PanRendered::panTo(int x, int y)
{
    int ws = getRequestedWidth(), hs = getRequestedHeight();
    Rect proposed = myView;
    // Dragging right moves the view left: with a requested width of 200 and a view 0.5 wide, 40
    // pixels to the right lower x by 40 * 0.5 / 200 = 0.1. The sign for y is opposite because
    // pixel y runs downward.
    if (ws > 0)
        proposed.x = myView.x - float(x - myLastX) * myView.w / float(ws);
    if (hs > 0)
        proposed.y = myView.y + float(y - myLastY) * myView.h / float(hs);
    proposed = clampView(proposed);
    if (!near(proposed.x, myView.x) || !near(proposed.y, myView.y))
    {
        // Only the position is taken over, so a pan does not alter the view's size.
        Rect moved = myView;
        moved.x = proposed.x;
        moved.y = proposed.y;
        applyView(moved);
    }
    // Updated even when the view is stopped at an edge, so a drag back moves the picture at once
    // instead of first making up the lost distance.
    myLastX = x;
    myLastY = y;
}

// ---------------------------------------------------------------------------
// Zooming

const MSG_Handlers<SI_PanRendered> SI_PanRendered::theValueSets = {
    MSG_Handlers<SI_PanRendered>::on<&SI_PanRendered::onZoomSet>(UI_ValueName::getTable(),
                                                                 UI_ValueName::ZOOM_FACTOR),
};

const MSG_Handlers<SI_PanRendered> SI_PanRendered::theValueSteps = {
    MSG_Handlers<SI_PanRendered>::on<&SI_PanRendered::onZoomStep>(UI_ValueName::getTable(),
                                                                  UI_ValueName::ZOOM_FACTOR),
};

void
SI_PanRendered::onSetValue(const UI_ActionSetValue &action)
{
    UI_ValueName::handle(theValueSets, *this, action);
}

void
SI_PanRendered::onStepValue(const UI_ActionSetValue &action)
{
    UI_ValueName::handle(theValueSteps, *this, action);
}

// "zoom_factor" set to a level: 1 is the whole range, -2 a half, -3 a
// third; 0 is the whole range too.
void
SI_PanRendered::onZoomSet(const UI_ActionSetValue &action)
{
    int k = 0;
    action.applyValue(k, 0);
    // Levels above 1 ask for more than the range and clampView cuts them back, so 3 shows the same
    // as 1. Level -4 gives 0.25.
    zoomTo(k > 0 ? float(k) : k == 0 ? 1.0f : 1.0f / float(std::abs(k)));
}

// "zoom_factor" moved from the current level by the action's step, added
// by an increment and taken off by a decrement.
void
SI_PanRendered::onZoomStep(const UI_ActionSetValue &action)
{
    int k = 0;
    action.applyValue(k, 0);
    float z0 = currentZoom();
    // Turns the shown fraction back into a level: 0.5 becomes -2. A step of 1 then gives -3, a
    // third of the range, and a step of -1 gives -1, the whole range.
    float z = z0 >= 1.0f ? z0 : -1.0f / z0;
    float d = z - float(k);
    // Level 0 would divide by zero below, so it is skipped: stepping by 1 from the whole range
    // goes to -2, a half, and reaching 0 from the other side gives the whole range.
    if (std::fabs(d) < theTolerance)
        d = k > 0 ? -2.0f : 1.0f;
    zoomTo(d > 0.0f ? d : 1.0f / -d);
}

float
SI_PanRendered::currentZoom() const
{
    // Judged by width alone; a range without width counts as fully shown.
    return myRange.w != 0.0f ? myView.w / myRange.w : 1.0f;
}

void
SI_PanRendered::zoomTo(float f)
{
    float z0 = currentZoom();
    if (std::fabs(f) < theTolerance)
        f = 1.0f;
    // The new size comes from the range and not from the present view, so width and height get the
    // same fraction of it.
    Rect proposed{myView.x + (z0 - f), myView.y + (z0 - f), myRange.w * f, myRange.h * f};
    proposed = clampView(proposed);
    // A zoom that changes nothing, such as enlarging a view that already fills the range, causes
    // no redraw.
    if (near(proposed.x, myView.x) && near(proposed.y, myView.y) && near(proposed.w, myView.w)
        && near(proposed.h, myView.h))
        return;
    applyView(proposed);
}

// ---------------------------------------------------------------------------
// Drawing

void
SI_PanRendered::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    // Without margins the base class draws everything; the code below is needed only to inset the
    // look and paint the bands around it.
    if (myMarginX <= 0 && myMarginY <= 0)
    {
        UI_Feel::draw(r);
        return;
    }
    int ox, oy;
    drawOrigin(ox, oy);
    LO_Look *look = getLook();
    if (!look)
        return;
    int w = getRawPlacedWidth(), h = getRawPlacedHeight();
    int mx = std::max(myMarginX, 0), my = std::max(myMarginY, 0);
    look->setState(isEnabled(), isLocated(), isSelected(), isPressed(), isLocateSensitive(),
                   isPressSensitive());
    // In a feel 200 wide with a margin of 5 the look gets 190, and the right band starts at 195.
    look->draw(&r, ox + mx, oy + my, w - 2 * mx, h - 2 * my, nullptr);
    r.pushColor(look->getAttributes() ? look->getAttributes()->getBackground() : UT_Color());
    if (mx > 0)
    {
        r.fillRectI(ox, oy, mx, h);
        r.fillRectI(ox + w - mx, oy, mx, h);
    }
    if (my > 0)
    {
        r.fillRectI(ox, oy, w, my);
        r.fillRectI(ox, oy + h - my, w, my);
    }
    r.popColor();
}

void
SI_PanRendered::drawMarker(RE_Render &r, int x, int y)
{
    // Black with a slightly smaller white circle over it, so the marker shows on dark and light
    // pictures alike. setColor replaces the pushed colour, so one pop restores the caller's.
    r.pushColor(UT_Color(UT_Color::RGB, 0, 0, 0));
    r.drawCircleI(x, y, 5);
    r.setColor(UT_Color(UT_Color::RGB, 1, 1, 1));
    r.drawCircleI(x, y, 4);
    r.popColor();
}

LO_Attributes *
SI_PanRendered::attributeSet(int n)
{
    LO_AttributesList *list = LO_AttributesList::get();
    return list ? list->getAttributes(n) : nullptr;
}

float
SI_PanRendered::toHundredths(float v)
{
    // Halves round upward, also below zero: 0.126 becomes 0.13 and -0.125 becomes -0.12.
    return std::floor(v * 100.0f + 0.5f) / 100.0f;
}

float
SI_PanRendered::toTenths(float v)
{
    return std::floor(v * 10.0f + 0.5f) / 10.0f;
}

// Writes values[0] to element first, values[1] to the one after it, and so on, and tells whether
// anything was written. With the start and changed reasons equal values are written and announced
// too; with other reasons they are skipped.
bool
SI_PanRendered::writeElements(UI_Vector &vector, UI_Object *source, const float *values,
                              int first, int count, int reason)
{
    bool always = reason == UI_VALUE_CHANGED || reason == UI_VALUE_START;
    bool wrote = false;
    for (int i = 0; i < count; ++i)
    {
        int index = first + i;
        if (!always && near(values[i], vector.getFloatElement(index)))
            continue;
        vector.setFloatElement(values[i], index);
        // Announced element by element, so a listener called here can still find old values in the
        // later elements.
        vector.changed(source, reason);
        wrote = true;
    }
    return wrote;
}
