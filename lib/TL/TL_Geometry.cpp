/*
 * Derives cell sizes from the view scale and converts between pixels and columns, with the same
 * rounding throughout.
 */
#include "TL_Geometry.h"

#include <algorithm>
#include <cmath>

int
TL_Geometry::round(float v)
{
    return int(std::floor(v + 0.5f));
}

TL_Geometry::Cells
TL_Geometry::fromScale(float scale, int thumbWidth, int thumbHeight,
                       const std::vector<float> &thumbFactors)
{
    const float f = std::min(scale, 1.0f);
    Cells c;
    c.width = std::max(1, round(float(thumbWidth) * f));
    c.height = std::max(1, round(f * float(thumbHeight)));
    const int g = round(f * 16.0f);
    c.gap = g;
    if (g >= 1 && g <= 4)
    {
        // The rest of the gap moves into the cell, so the pitch stays the same: width 20 with gap
        // 3 becomes 22 with gap 1, 23 either way.
        c.width += g - 1;
        c.gap = 1;
    }
    float t = 0.0f;
    if (f >= 1.0f)
        t = 1.0f;
    else
        for (float factor : thumbFactors)
            if (factor > 0.0f && factor < f && factor > t)
                t = factor;
    c.thumbWidth = round(float(thumbWidth) * t);
    c.thumbHeight = round(t * float(thumbHeight));
    return c;
}

int
TL_Geometry::frameAt(int x, int pitch)
{
    const int p = std::max(1, pitch);
    // Integer division truncates towards zero, so x = -5 at pitch 23 gives 0, and taking one off
    // puts it in column -1.
    return x > 0 ? x / p : x / p - 1;
}

float
TL_Geometry::frameDelta(int pointerX, int pressX, int pitch, float offsetX)
{
    const int ox = round(offsetX);
    return float(frameAt(pointerX + ox, pitch) - frameAt(pressX + ox, pitch));
}

int
TL_Geometry::columnLeft(int column, int pitch, float offsetX)
{
    return column * pitch - round(offsetX);
}
