/*
 * Lets the user pick a hue and a saturation on a disk and marks the current pair. A press, drag or
 * release goes through write, which turns the pointer position into a disk point, lets
 * hueSaturationAt convert it and stores both elements in the attached vector. draw runs the
 * conversion the other way to place the marker. Without a vector nothing is stored and no marker
 * is drawn.
 */
#include "SI_HSCircle.h"

#include "LO_HueCircle.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "UI_Event.h"
#include "UI_Vector.h"

#include <algorithm>
#include <cmath>

SI_HSCircle::SI_HSCircle(int width, int height)
    : SI_PanRendered(new LO_HueCircle(attributeSet(5), 0.0f, true, 0x07), width, height)
{
    setRange(-1.0f, -1.0f, 2.0f, 2.0f);
    setView(-1.0f, -1.0f, 2.0f, 2.0f);
    setValueSensitive(true);
}

SI_HSCircle::~SI_HSCircle() = default;

void
SI_HSCircle::valueChanged(int reason)
{
    // The cast is needed only when another value is attached; other reasons leave the vector
    // pointer as it is.
    if (reason == UI_VALUE_NEW)
        myVector = dynamic_cast<UI_Vector *>(getValue());
    SI_PanRendered::valueChanged(reason);
}

void
SI_HSCircle::hueSaturationAt(float x, float y, bool wrap, float &hue, float &saturation)
{
    // Points beyond the rim count as on it: (1, 1) has length 1.41 and gives saturation 1.
    saturation = std::min(std::sqrt(x * x + y * y), 1.0f);
    if (std::fabs(x) < 0.00001f && std::fabs(y) < 0.00001f)
        hue = 0.0f;
    else
        hue = std::atan2(y, x) * 180.0f / 3.1415927f;
    // The point (0, -1) has hue -90, which becomes 270 with wrap.
    if (wrap && hue < 0.0f)
        hue += 360.0f;
    saturation = toHundredths(saturation);
    hue = toTenths(hue);
}

void
SI_HSCircle::write(RE_Event &event, int reason)
{
    if (!myVector)
        return;
    int px, py;
    clampToFeel(event, px, py);
    float u, v, hue, saturation;
    pixelToValue(px, py, u, v);
    hueSaturationAt(u, v, false, hue, saturation);
    const float values[2] = {hue, saturation};
    if (writeElements(*myVector, this, values, 0, 2, reason))
        refresh(UI_REFRESH_POSTED);
}

void
SI_HSCircle::leftPress(RE_Event &event)
{
    setPressed(true);
    setGrab(true);
    write(event, UI_VALUE_START);
}

void
SI_HSCircle::leftDrag(RE_Event &event)
{
    if (isPressed())
        write(event, UI_VALUE_ACTIVE);
}

void
SI_HSCircle::leftRelease(RE_Event &event)
{
    if (isPressed())
    {
        write(event, UI_VALUE_CHANGED);
        setPressed(false);
    }
    if (getGrabFeel() == this)
        setGrab(false);
}

void
SI_HSCircle::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    SI_PanRendered::draw(r);
    int innerW, innerH;
    getInnerSize(innerW, innerH);
    if (!myVector || innerW <= 0 || innerH <= 0)
        return;
    float h = myVector->getFloatElement(0) * 3.1415927f / 180.0f;
    float s = myVector->getFloatElement(1);
    int ox, oy, px, py;
    drawOrigin(ox, oy);
    // Hue 90 with saturation 0.5 puts the marker at the disk point (0, 0.5).
    valueToPixel(s * std::cos(h), s * std::sin(h), px, py);
    drawMarker(r, ox + px, oy + py);
}
