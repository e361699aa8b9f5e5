/*
 * Maps between canvas pixels and curve space by linear interpolation over the two ranges, and
 * picks round tick steps for them. The pixel conversions share scaled, which turns a zero divisor
 * into 0. Tick steps come from dividing a range by the number of labels that fit, then passing the
 * result to chooseStep.
 */
#include "CE_Viewport.h"

#include "RE_FloatRender.h"
#include "RE_Rect.h"

#include <cmath>

namespace {

struct Step
{
    float step;
    int decimals;
};

// Must stay in ascending order, since chooseStep takes the first entry that is large enough.
const Step theSteps[] = {
    {0.0001f, 4}, {0.001f, 3}, {0.01f, 2}, {0.1f, 1}, {0.5f, 1}, {1.0f, 0}, {2.0f, 0},
    {5.0f, 0},    {10.0f, 0},  {20.0f, 0}, {50.0f, 0}, {100.0f, 0}, {200.0f, 0}, {500.0f, 0},
};

// a * b / c, 0 when c is 0.
float
scaled(float a, float b, float c)
{
    return c != 0.0f ? a * b / c : 0.0f;
}

int
roundPixel(float v)
{
    const float r = std::floor(v + 0.5f);
    // Far outside any window: clamped so that the integer is defined.
    if (!(r > -1.0e9f))
        return -1000000000;
    if (r > 1.0e9f)
        return 1000000000;
    return int(r);
}

} // namespace

void
CE_Viewport::setPixelRect(int x, int y, int width, int height)
{
    myX = x;
    myY = y;
    myWidth = width;
    myHeight = height;
}

void
CE_Viewport::toPixel(float time, float value, int &px, int &py) const
{
    px = roundPixel(scaled(time - myStart, float(myWidth), myEnd - myStart));
    // Both differences are measured from the top, which makes y grow downwards: with top 2, bottom
    // -2 and height 400, value 1 gives -1 * 400 / -4 = 100.
    py = roundPixel(scaled(value - myTop, float(myHeight), myBottom - myTop));
}

void
CE_Viewport::fromPixel(int px, int py, float &time, float &value) const
{
    fromPixelF(float(px), float(py), time, value);
}

void
CE_Viewport::fromPixelF(float px, float py, float &time, float &value) const
{
    time = myStart + scaled(px, myEnd - myStart, float(myWidth));
    value = myTop + scaled(py, myBottom - myTop, float(myHeight));
}

void
CE_Viewport::deltaFromPixels(float dx, float dy, float &dtime, float &dvalue) const
{
    dtime = scaled(dx, myEnd - myStart, float(myWidth));
    dvalue = scaled(dy, myBottom - myTop, float(myHeight));
}

void
CE_Viewport::pushOnto(RE_FloatRender *r) const
{
    if (!r)
        return;
    r->pushViewport(RE_Rect{myX, myY, myWidth, myHeight});
    r->pushOrtho(myStart, myTop, myEnd, myBottom);
}

void
CE_Viewport::popFrom(RE_FloatRender *r) const
{
    if (!r)
        return;
    // Undone in the reverse order of pushOnto.
    r->popOrtho();
    r->popViewport();
}

void
CE_Viewport::raiseTickSpacing(int x, int y)
{
    if (x > mySpacingX)
        mySpacingX = x;
    if (y > mySpacingY)
        mySpacingY = y;
}

void
CE_Viewport::chooseStep(float raw, float &step, int &decimals)
{
    decimals = 0;
    if (!std::isfinite(raw))
    {
        step = 0.0f;
        return;
    }
    if (raw >= 500.0f)
    {
        // Rounds to the nearest thousand, so the step may be below raw: 1400 gives 1000 and 1500
        // gives 2000. The limit of 500 keeps the result from being 0.
        step = 1000.0f * std::floor(raw / 1000.0f + 0.5f);
        return;
    }
    for (const Step &s : theSteps)
        if (s.step >= raw)
        {
            step = s.step;
            decimals = s.decimals;
            return;
        }
    step = 500.0f;
}

void
CE_Viewport::getTimeStep(float &step, int &decimals) const
{
    // With 105 frames over 800 pixels and a spacing of 50, n is 16, raw is about 6.56 and the step
    // becomes 10.
    int n = mySpacingX > 0 ? myWidth / mySpacingX : 0;
    if (n <= 0)
        n = 1;
    chooseStep((myEnd - myStart) / float(n), step, decimals);
}

void
CE_Viewport::getValueStep(float &step, int &decimals) const
{
    int n = mySpacingY > 0 ? myHeight / mySpacingY : 0;
    if (n <= 0)
        n = 1;
    // The absolute value is needed because top may lie below bottom.
    chooseStep(std::fabs(myTop - myBottom) / float(n), step, decimals);
}
