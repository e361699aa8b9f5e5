/*
 * Turns button presses on the strip into edits of an attached HSV vector and draws a marker where
 * the vector's colour lies. Both buttons run the same sequence: press grabs the pointer and sends
 * a start, drag sends active changes, and release sends the final change and gives up the grab.
 * Each step goes through write, which asks hsvAt for the colour under the event. Without a vector
 * the feel still tracks the press but writes nothing and draws no marker.
 */
#include "SI_HSVRectangle.h"

#include "LO_HSVRectangle.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "SI_PanRendered.h"
#include "UI_Event.h"
#include "UI_Vector.h"

#include <algorithm>
#include <cmath>

namespace {

float
clampTo(float v, float low, float high)
{
    return std::max(low, std::min(v, high));
}

} // namespace

SI_HSVRectangle::SI_HSVRectangle(int width, int height)
    : UI_Feel(new LO_HSVRectangle(SI_PanRendered::attributeSet(0), 0x07), width, height)
{
    setValueSensitive(true);
}

SI_HSVRectangle::~SI_HSVRectangle() = default;

void
SI_HSVRectangle::valueChanged(int reason)
{
    // The cast yields null for a value of another type, which also drops the vector held before.
    if (reason == UI_VALUE_NEW)
        myVector = dynamic_cast<UI_Vector *>(getValue());
    UI_Feel::valueChanged(reason);
}

void
SI_HSVRectangle::hsvAt(int px, int py, float &hue, float &saturation, float &value)
{
    int left, bottom, right, top;
    getLookBorders(left, bottom, right, top);
    int w = getPlacedWidth() - left - right;
    int h = getPlacedHeight() - top - bottom;
    int x = px - left, y = py - top;
    hue = w == 1 ? 0.0f : float(x) / float(w - 1) * 360.0f;
    hue = clampTo(hue, 0.0f, 360.0f);
    // Rows counted from the bottom.
    int f = h - y - 1;
    int half = h / 2;
    // Each half spans its own rows from end to end. With h = 100, half is 50 and step 1/49: rows 0
    // to 49 raise the value from 0 to 1, and rows 50 to 99 lower the saturation from 1 to 0. For
    // an odd h the extra top row is clamped to white.
    float step = half == 1 ? 0.0f : 1.0f / float(half - 1);
    if (f < half)
    {
        saturation = 1.0f;
        value = clampTo(float(f) * step, 0.0f, 1.0f);
    }
    else
    {
        saturation = clampTo(1.0f - float(f - half) * step, 0.0f, 1.0f);
        value = 1.0f;
    }
}

void
SI_HSVRectangle::write(RE_Event &event, int reason)
{
    if (!myVector)
        return;
    float hsv[3];
    hsvAt(event.getX(), event.getY(), hsv[0], hsv[1], hsv[2]);
    bool differs = false;
    for (int i = 0; i < 3; ++i)
        differs = differs || hsv[i] != myVector->getFloatElement(i);
    // Start and active changes are skipped when the vector already holds exactly this colour; the
    // final change is sent regardless, so listeners learn that the edit has ended.
    if (reason != UI_VALUE_CHANGED && !differs)
        return;
    for (int i = 0; i < 3; ++i)
        myVector->setFloatElement(hsv[i], i);
    // One notification follows after all three elements are set, so that no listener sees a
    // half-written colour.
    myVector->changed(this, reason);
    refresh(UI_REFRESH_POSTED);
}

void
SI_HSVRectangle::press(RE_Event &event)
{
    setPressed(true);
    setGrab(true);
    write(event, UI_VALUE_START);
}

void
SI_HSVRectangle::drag(RE_Event &event)
{
    if (isPressed())
        write(event, UI_VALUE_ACTIVE);
}

void
SI_HSVRectangle::release(RE_Event &event)
{
    if (isPressed())
    {
        // Written while still pressed and grabbed, so the release position is the one that counts.
        write(event, UI_VALUE_CHANGED);
        setPressed(false);
    }
    if (getGrabFeel() == this)
        setGrab(false);
}

void SI_HSVRectangle::leftPress(RE_Event &event) { press(event); }
void SI_HSVRectangle::leftDrag(RE_Event &event) { drag(event); }
void SI_HSVRectangle::leftRelease(RE_Event &event) { release(event); }
void SI_HSVRectangle::rightPress(RE_Event &event) { press(event); }
void SI_HSVRectangle::rightDrag(RE_Event &event) { drag(event); }
void SI_HSVRectangle::rightRelease(RE_Event &event) { release(event); }

void
SI_HSVRectangle::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    UI_Feel::draw(r);
    int left, bottom, right, top;
    getLookBorders(left, bottom, right, top);
    int w = getRawPlacedWidth() - left - right;
    int h = getRawPlacedHeight() - top - bottom;
    int half = h / 2;
    if (!myVector || w <= 0 || h <= 0 || half < 1)
        return;
    float hue = myVector->getFloatElement(0);
    float saturation = myVector->getFloatElement(1);
    float value = myVector->getFloatElement(2);
    int column = int(std::floor(float(w - 1) * hue / 360.0f + 0.5f));
    // The value alone decides the half: below 1 the saturation is ignored. With half = 50, value
    // 0.5 gives row 25, and value 1 with saturation 0.5 gives row 75, counted from the bottom.
    int fy = value < 1.0f ? int(std::floor(value * float(half) + 0.5f))
                          : half + int(std::floor((1.0f - saturation) * float(half) + 0.5f));
    // In its own window the feel starts at the origin; otherwise its placed position has to be
    // added.
    int ox = getOwnWindow() ? 0 : getRawPlacedX();
    int oy = getOwnWindow() ? 0 : getRawPlacedY();
    SI_PanRendered::drawMarker(r, ox + left + column, oy + top + h - fy - 1);
}
