/*
 * Turns circular mouse drags into changes of an angle held in a float value. A press stores the
 * pointer's angle, and each drag or release adds the difference from the stored angle and then
 * stores the new one. Only differences reach the value, so the starting point on the dial does not
 * matter.
 */
#include "SI_HueRotate.h"

#include "LO_TwoHueCircles.h"
#include "RE_Event.h"
#include "SI_PanRendered.h"
#include "UI_Event.h"
#include "UI_Value.h"

#include <algorithm>
#include <cmath>

SI_HueRotate::SI_HueRotate(int width, int height) : UI_Feel(nullptr, width, height)
{
    setLook(new LO_TwoHueCircles(SI_PanRendered::attributeSet(0), 0.0f, 0.0f, 0.75f, 0x07));
}

SI_HueRotate::~SI_HueRotate() = default;

void
SI_HueRotate::pointerToPolar(int x, int y, float &radius, float &angle)
{
    int left = 0, bottom = 0, right = 0, top = 0;
    if (getLook())
        getLookBorders(left, bottom, right, top);
    // Borders are taken off first, so the centre is that of the area inside the look's frame.
    int innerW = getPlacedWidth() - left - right;
    int innerH = getPlacedHeight() - top - bottom;
    float dx = float(x - left - innerW / 2);
    float dy = float(y - top - innerH / 2);
    radius = std::sqrt(dx * dx + dy * dy);
    if (std::fabs(dx) < 0.00001f && std::fabs(dy) < 0.00001f)
        angle = 0.0f;
    else
        angle = std::atan2(dy, dx) * 180.0f / 3.1415927f;
    int extent = std::max(innerW, innerH);
    // Half the longer side counts as 1: in an area of 200 by 100, a distance of 50 gives 0.5. An
    // empty area gives 0 instead of dividing by zero.
    radius = extent > 0 ? std::min(radius / (0.5f * float(extent)), 1.0f) : 0.0f;
    radius = SI_PanRendered::toHundredths(radius);
    // Screen rows grow downward: the measured angle grows clockwise.
    angle = 360.0f - SI_PanRendered::toTenths(angle);
}

void
SI_HueRotate::leftPress(RE_Event &event)
{
    setPressed(true);
    float radius;
    pointerToPolar(event.getX(), event.getY(), radius, myLastAngle);
    if (UI_Value *value = getValue())
        value->changed(this, UI_VALUE_START);
    setGrab(true);
}

void
SI_HueRotate::leftDrag(RE_Event &event)
{
    if (isPressed())
        rotateTo(event, true);
}

void
SI_HueRotate::leftRelease(RE_Event &event)
{
    if (isPressed())
    {
        rotateTo(event, false);
        setPressed(false);
    }
    if (getGrabFeel() == this)
        setGrab(false);
}

void
SI_HueRotate::rotateTo(RE_Event &event, bool dragging)
{
    float radius, angle;
    pointerToPolar(event.getX(), event.getY(), radius, angle);
    float delta = angle - myLastAngle;
    if (UI_Value *value = getValue())
    {
        float a = value->getFloat() + delta;
        // Whole turns off at once, so that no stored number keeps a loop
        // going; a number that is not finite becomes 0.
        if (!std::isfinite(a))
            a = 0.0f;
        // This also absorbs the jump at the left of the dial: from 539 to 181 the difference is
        // -358, so a value of 10 becomes -348 and then 12, a step of 2.
        a -= 360.0f * std::floor(a / 360.0f);
        // A tiny negative number plus 360 can round to exactly 360, which must become 0.
        if (a >= 360.0f)
            a -= 360.0f;
        if (a < 0.0f)
            a += 360.0f;
        value->setFloat(a);
        value->changed(this, dragging ? UI_VALUE_ACTIVE : UI_VALUE_CHANGED);
        refresh(UI_REFRESH_POSTED);
    }
    myLastAngle = angle;
}

void
SI_HueRotate::draw(RE_Render &r)
{
    // Copied at every draw, so changes made to the value elsewhere show as well.
    if (UI_Value *value = getValue())
        if (auto *circles = dynamic_cast<LO_TwoHueCircles *>(getLook()))
            circles->setInnerHueOffset(value->getFloat());
    UI_Feel::draw(r);
}
