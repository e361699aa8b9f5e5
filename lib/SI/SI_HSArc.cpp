/*
 * Draws a sector over a hue disk and lets the pointer drag its edges, storing the result in two
 * shared vectors. A pointer event brings a pick id, which partAt turns into a part; hover uses it
 * for the highlight and leftPress for the drag. The press records the pointer's hue and saturation
 * and both ranges, and update works out each later position from that record. Changes to the
 * vectors from elsewhere come back through onRangeChanged as a redraw. drawEdges serves both the
 * visible drawing and the pick pass, so the two share their geometry.
 */
#include "SI_HSArc.h"

#include "LO_HueCircle.h"
#include "RE_Event.h"
#include "RE_Rect.h"
#include "RE_Render.h"
#include "SI_HSCircle.h"
#include "UI_Event.h"
#include "UI_Vector.h"

#include <algorithm>
#include <cmath>

namespace {

const float thePi = 3.1415927f;

// x moved by whole turns until it is no longer beyond the limit: below
// it for up (x < limit gets turns added), above it otherwise. Done in one
// step, so that no value keeps the loop going.
float
turnsUntilNotBelow(float x, float limit)
{
    // With limit 0, x = -30 gets one turn and becomes 330, and x = -400 gets two and becomes 320.
    // Values that are not finite are returned unchanged.
    if (x < limit && std::isfinite(x) && std::isfinite(limit))
        x += 360.0f * std::ceil((limit - x) / 360.0f);
    return x;
}

float
turnsUntilNotAbove(float x, float limit)
{
    // With limit 360, x = 370 becomes 10; a value equal to the limit stays where it is.
    if (x > limit && std::isfinite(x) && std::isfinite(limit))
        x -= 360.0f * std::ceil((x - limit) / 360.0f);
    return x;
}

bool
within(float v, float a, float b)
{
    return a <= v && v <= b;
}

} // namespace

SI_HSArc::SI_HSArc(int width, int height)
    : SI_PanRendered(new LO_HueCircle(attributeSet(5), 0.0f, true, 0x07), width, height)
{
    setRange(-1.0f, -1.0f, 2.0f, 2.0f);
    setView(-1.0f, -1.0f, 2.0f, 2.0f);
    setPickRendered(true);
}

SI_HSArc::~SI_HSArc()
{
    // Passing null for both withdraws this object from the vectors' interest lists, so that they
    // do not call a destroyed picker.
    setRanges(nullptr, nullptr);
}

void
SI_HSArc::interestDeleted(UI_Object *deleted)
{
    // The two tests are separate because one vector may serve as both ranges. Dropping the pointer
    // keeps setRanges and the destructor from calling into the deleted vector.
    if (deleted && deleted == myHueRange)
        myHueRange = nullptr;
    if (deleted && deleted == mySaturationRange)
        mySaturationRange = nullptr;
    SI_PanRendered::interestDeleted(deleted);
}

void
SI_HSArc::setRanges(UI_Vector *hueRange, UI_Vector *saturationRange)
{
    if (myHueRange)
        myHueRange->removeInterest(this);
    if (mySaturationRange)
        mySaturationRange->removeInterest(this);
    myHueRange = hueRange;
    mySaturationRange = saturationRange;
    auto callback = static_cast<UI_EventMethod>(&SI_HSArc::onRangeChanged);
    if (myHueRange)
        myHueRange->addInterest(this, callback);
    // A vector used for both ranges is registered once only.
    if (mySaturationRange && mySaturationRange != myHueRange)
        mySaturationRange->addInterest(this, callback);
}

void
SI_HSArc::onRangeChanged(UI_Event *)
{
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

// ---------------------------------------------------------------------------
// Parts under the pointer

void
SI_HSArc::pointerHueSaturation(RE_Event &event, float &hue, float &saturation)
{
    int px, py;
    clampToFeel(event, px, py);
    float u, v;
    pixelToValue(px, py, u, v);
    // The hue is asked for in the wrapped form, 0 to 360, which partAt and update both rely on.
    SI_HSCircle::hueSaturationAt(u, v, true, hue, saturation);
}

int
SI_HSArc::partAt(int pickId, int x, int y)
{
    // An edge id is taken as it stands. INSIDE needs the test below, because the pick pass gives
    // that id to a whole rectangle and not just to the sector.
    if (pickId != INSIDE)
        return pickId;
    if (!myHueRange || !mySaturationRange)
        return 0;
    // A stand-alone motion event carries the position, so that this test uses the same pixel
    // conversion as a real drag.
    RE_Event at(MSG_Address(), RE_Event::MOTION, nullptr, 0, x, y);
    float hue, saturation;
    pointerHueSaturation(at, hue, saturation);
    // For a range of 340 to 380 a pointer hue of 10 fails the plain test, but 10 + 360 = 370 lies
    // within.
    float start = myHueRange->getFloatElement(0), end = myHueRange->getFloatElement(1);
    // A range that runs across 0 holds the hue a turn up or down.
    bool inHue = within(hue, start, end) || within(hue - 360.0f, start, end)
                 || within(hue + 360.0f, start, end);
    bool inSaturation = within(saturation, mySaturationRange->getFloatElement(0),
                               mySaturationRange->getFloatElement(1));
    return inHue && inSaturation ? INSIDE : 0;
}

void
SI_HSArc::hover(RE_Event &event)
{
    // While this object holds the grab the highlight stays on the dragged part, even if the
    // pointer runs over another one.
    if (getGrabFeel() == this)
        return;
    int part = partAt(event.getData(), event.getX(), event.getY());
    if (part != myHighlight)
    {
        myHighlight = part;
        refresh(UI_REFRESH_POSTED);
    }
}

void
SI_HSArc::enter(RE_Event &event)
{
    SI_PanRendered::enter(event);
    hover(event);
}

void
SI_HSArc::mouseMove(RE_Event &event)
{
    SI_PanRendered::mouseMove(event);
    hover(event);
}

void
SI_HSArc::leave(RE_Event &event)
{
    SI_PanRendered::leave(event);
    if (getGrabFeel() != this && myHighlight)
    {
        myHighlight = 0;
        refresh(UI_REFRESH_POSTED);
    }
}

// ---------------------------------------------------------------------------
// Dragging

void
SI_HSArc::leftPress(RE_Event &event)
{
    SI_PanRendered::leftPress(event);
    int part = partAt(event.getData(), event.getX(), event.getY());
    // Inside the sector both hue edges move together.
    myDragParts = part == INSIDE ? (START_EDGE | END_EDGE) : part;
    // A press outside the sector and its edges starts no drag and leaves the ranges alone.
    if (!myDragParts)
        return;
    setPressed(true);
    pointerHueSaturation(event, myOriginHue, myOriginSaturation);
    // The ranges are recorded once per drag. update adds the total movement to these values, not
    // to the last stored ones, so rounding does not build up and a limited edge follows the
    // pointer back.
    myPressStart = myHueRange ? myHueRange->getFloatElement(0) : 0.0f;
    myPressEnd = myHueRange ? myHueRange->getFloatElement(1) : 0.0f;
    myPressInner = mySaturationRange ? mySaturationRange->getFloatElement(0) : 0.0f;
    myPressOuter = mySaturationRange ? mySaturationRange->getFloatElement(1) : 0.0f;
    setGrab(true);
    update(event, UI_VALUE_START);
}

void
SI_HSArc::leftDrag(RE_Event &event)
{
    if (getGrabFeel() == this)
        update(event, UI_VALUE_ACTIVE);
}

void
SI_HSArc::leftRelease(RE_Event &event)
{
    if (isPressed())
    {
        // The last update needs myDragParts, so the parts are cleared only afterwards.
        update(event, UI_VALUE_CHANGED);
        setPressed(false);
    }
    myDragParts = 0;
    SI_PanRendered::leftRelease(event);
}

void
SI_HSArc::update(RE_Event &event, int reason)
{
    float hue, saturation;
    pointerHueSaturation(event, hue, saturation);
    // The shorter way round from where the drag began.
    float dh = hue - myOriginHue;
    // From an origin of 350 to a pointer hue of 10 the plain difference is -340; adding a turn
    // gives the real movement of +20.
    if (dh > 180.0f)
        dh -= 360.0f;
    else if (dh < -180.0f)
        dh += 360.0f;
    float ds = saturation - myOriginSaturation;
    int hueParts = myDragParts & (START_EDGE | END_EDGE);
    if (myHueRange && hueParts)
    {
        float start = myPressStart, end = myPressEnd;
        if (hueParts == (START_EDGE | END_EDGE))
        {
            start += dh;
            end += dh;
            // Both edges get the same shift, so the width is kept. A sector of 10 to 50 dragged by
            // -30 becomes -20 to 20, and the lift of 360 stores 340 to 380.
            float lift = turnsUntilNotBelow(std::min(start, end), 0.0f) - std::min(start, end);
            start += lift;
            end += lift;
            // The sector comes down a turn only when both edges are beyond 360: 380 to 430 becomes
            // 20 to 70, while 340 to 380 is left running across 0.
            if (start > 360.0f && end > 360.0f)
            {
                float drop = std::min(start, end) - turnsUntilNotAbove(std::min(start, end), 360.0f);
                start -= drop;
                end -= drop;
            }
        }
        else if (hueParts == START_EDGE)
        {
            // The start never passes the end. With a range of 10 to 50, dragging the start by +60
            // gives 70, which is taken down to -290: the sector now sweeps 340 degrees. The test
            // after it keeps the sweep within one turn, so a start of -370 with end 50 becomes
            // -10.
            start = turnsUntilNotAbove(start + dh, end);
            if (end - start > 360.0f)
                start = turnsUntilNotBelow(start, end - 360.0f);
        }
        else
        {
            // The mirror case: with a range of 10 to 50, dragging the end by -60 gives -10, which
            // is lifted to 350.
            end = turnsUntilNotBelow(end + dh, start);
            if (end - start > 360.0f)
                end = turnsUntilNotAbove(end, start + 360.0f);
        }
        // Both elements are stored before the one change notice, so listeners see a matching pair.
        myHueRange->setFloatElement(start, 0);
        myHueRange->setFloatElement(end, 1);
        myHueRange->changed(this, reason);
    }
    // A drag of the whole sector carries only the hue bits, so it leaves the saturation range
    // untouched.
    int saturationParts = myDragParts & (INNER_ARC | OUTER_ARC);
    if (mySaturationRange && saturationParts)
    {
        float inner = myPressInner, outer = myPressOuter;
        if (saturationParts & INNER_ARC)
            inner += ds;
        if (saturationParts & OUTER_ARC)
            outer += ds;
        // Radii of the disk only: a drag never stores a negative one.
        inner = std::max(0.0f, std::min(inner, 1.0f));
        outer = std::max(0.0f, std::min(outer, 1.0f));
        // The inner radius always gives way. Dragging the inner arc to 0.9 with the outer at 0.6
        // stores 0.6 twice, and pulling the outer arc to 0.2 takes an inner radius of 0.5 down
        // with it.
        if (outer < inner)
            inner = outer;
        mySaturationRange->setFloatElement(inner, 0);
        mySaturationRange->setFloatElement(outer, 1);
        mySaturationRange->changed(this, reason);
    }
    refresh(UI_REFRESH_POSTED);
}

// ---------------------------------------------------------------------------
// Drawing

void
SI_HSArc::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    SI_PanRendered::draw(r);
    if (myHueRange && mySaturationRange)
        drawEdges(r);
}

void
SI_HSArc::drawEdges(RE_Render &r)
{
    int left, bottom, right, top;
    getLookBorders(left, bottom, right, top);
    int w = getRawPlacedWidth() - left - right, h = getRawPlacedHeight() - top - bottom;
    if (w <= 0 || h <= 0)
        return;
    int ox, oy;
    drawOrigin(ox, oy);
    const Rect &view = getView();
    r.pushViewport(RE_Rect{ox + left, oy + top, w, h});
    // World y grows upward.
    r.pushOrtho(view.x, view.y + view.h, view.x + view.w, view.y);
    float start = myHueRange->getFloatElement(0), end = myHueRange->getFloatElement(1);
    float inner = mySaturationRange->getFloatElement(0);
    float outer = mySaturationRange->getFloatElement(1);
    // The straight edges need radians for cos and sin, while drawArc below is given the start and
    // the sweep in degrees.
    float a = start * thePi / 180.0f, b = end * thePi / 180.0f;
    bool picking = r.isPicking();
    if (picking)
    {
        r.pushPickId(getAddress(), INSIDE);
        r.fillRectI(ox + left, oy + top, w, h);
        // The wide line gives the pointer a band to hit around each edge.
        r.pushLineWidth(5);
    }
    else
        r.pushColor(UT_Color(UT_Color::RGB, 0, 0, 0));
    // The parts are single bits, and INSIDE has all four set, so a highlight of the inside turns
    // all the edges grey.
    for (int part : {START_EDGE, END_EDGE, INNER_ARC, OUTER_ARC})
    {
        if (picking)
            r.pushPickId(getAddress(), part);
        else if (myHighlight & part)
            r.setColor(UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f));
        else
            r.setColor(UT_Color(UT_Color::RGB, 0, 0, 0));
        switch (part)
        {
        case START_EDGE:
            r.drawLine(inner * std::cos(a), inner * std::sin(a), outer * std::cos(a),
                       outer * std::sin(a));
            break;
        case END_EDGE:
            r.drawLine(inner * std::cos(b), inner * std::sin(b), outer * std::cos(b),
                       outer * std::sin(b));
            break;
        case INNER_ARC:
            r.drawArc(0.0f, 0.0f, inner, start, end - start);
            break;
        default:
            r.drawArc(0.0f, 0.0f, outer, start, end - start);
            break;
        }
    }
    if (picking)
        r.popLineWidth();
    else
        r.popColor();
    r.popOrtho();
    r.popViewport();
}
