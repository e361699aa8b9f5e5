/*
 * Draws a strip of long lines and half-length ticks whose position and spacing follow an offset
 * value and a scale value. draw tints the interior, then runs drawLines twice, dark and then light
 * one pixel further on, for an engraved look. Both values are read through one reader shared by
 * all these sliders.
 */
#include "LO_SliderInfinite.h"

#include "LO_Attributes.h"
#include "LO_RenderStyle.h"
#include "RE_Font.h"
#include "RE_Render.h"

#include <cmath>

namespace {

LO_SliderInfinite::ValueReader theValueReader = nullptr;

// The number of a value; 0 without a reader.
float
numberOf(const UI_Value *value)
{
    return theValueReader ? theValueReader(value) : 0.0f;
}

// The nearest integer of a number, as the strip rounds; 0 for NaN and
// clamped far outside any strip.
int
roundToInt(double v)
{
    // Halves round upward: 2.5 gives 3 and -2.5 gives -2. The limits come before the cast because
    // converting an out-of-range double to int is undefined.
    v = std::floor(v + 0.5);
    if (!(v > -1e9))
        return v < 0 ? -1000000000 : 0;
    if (v > 1e9)
        return 1000000000;
    return int(v);
}

} // namespace

LO_SliderInfinite::LO_SliderInfinite(bool vertical, LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind), myVertical(vertical)
{
}

LO_SliderInfinite::~LO_SliderInfinite()
{
    // The values are let go, not deleted; the slider does not own them.
    myOffsetValue = nullptr;
    myScaleValue = nullptr;
}

void
LO_SliderInfinite::setValueReader(ValueReader reader)
{
    theValueReader = reader;
}

void
LO_SliderInfinite::getNaturalSize(int &width, int &height)
{
    width = 10;
    height = 10;
}

int
LO_SliderInfinite::scaled(int spacing) const
{
    if (!myScaleValue)
        return spacing;
    return roundToInt(double(numberOf(myScaleValue)) * spacing);
}

void
LO_SliderInfinite::drawLines(RE_Render *r, int a, int b, int c, int d)
{
    // Negated, so the lines move against the value as it grows.
    int o = myOffsetValue ? -roundToInt(numberOf(myOffsetValue)) : 0;
    int start = myVertical ? b : a;
    int end = myVertical ? b + d : a + c;
    for (int family = 0; family < 2; ++family)
    {
        int s = scaled(family == 0 ? myLineSpacing : myTickSpacing);
        // Doubles a tight spacing until it is at least 10, so 3 becomes 12. The test for s > 0
        // matters, as doubling 0 would never end.
        if (family == 0 && s > 0)
            while (s < 10)
                s *= 2;
        // Also keeps a zero spacing away from the remainder and division below.
        if (s <= 10)
            continue;
        int across = family == 0 ? (myVertical ? c : d) : (myVertical ? c / 2 : d / 2);
        long long p = (long long)start + o % s - myPixelOffset;
        // Lines are drawn only after the start: step over those before it
        // at once (a large pixel offset would otherwise take as many steps).
        if (p <= start)
            p += ((start - p) / s + 1) * s;
        for (; p < end; p += s)
        {
            int q = int(p);
            if (myVertical)
                r->drawLineI(a, q, a + across, q);
            else
                r->drawLineI(q, b, q, b + across);
        }
    }
}

void
LO_SliderInfinite::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    int x, y, w, h;
    getInterior(x0, y0, width, height, x, y, w, h);
    bool empty = w <= 0 || h <= 0;
    LO_Attributes *attributes = getAttributes();
    LO_RenderStyle *style = LO_RenderStyle::getCurrent();
    // Without attributes or a current style the fill is left out, but the lines are still drawn.
    if (!empty && attributes && style &&
        (!hasKindFlag(KIND_FILL_WHEN_PRESSED) || (isPressed() && isEnabled())))
    {
        UT_Color tint(attributes->getBackground());
        style->adjustBackground(tint, isEnabled(), selectedShown(), locatedShown(),
                                pressedShown());
        RE_mixColor(tint, attributes->getBackground());
        r->setColor(tint);
        r->fillRectI(x, y, w, h);
    }
    if (!empty)
    {
        setDarkColor(r);
        drawLines(r, x, y, w, h);
        setLightColor(r);
        // Starting one pixel later puts each light line next to its dark one; the extent shrinks
        // by 2 so that the strip also ends one pixel earlier.
        if (myVertical)
            drawLines(r, x, y + 1, w, h - 2);
        else
            drawLines(r, x + 1, y, w - 2, h);
    }
    drawBevel(r, x0, y0, width, height);
}
