/*
 * Computes each pixel as the HSV colour of one stored hue, with u as saturation and v as value,
 * while the base class runs the rows and stores them.
 */
#include "LO_SatValSquare.h"

#include "LO_ColorMath.h"

LO_SatValSquare::LO_SatValSquare(LO_Attributes *attributes, float hue, unsigned kind)
    : LO_RenderedImg(attributes, kind), myHue(hue)
{
}

LO_SatValSquare::~LO_SatValSquare() = default;

void
LO_SatValSquare::getNaturalSize(int &width, int &height)
{
    fieldSize(16, 16, width, height);
}

void
LO_SatValSquare::renderLine(float *rgb, float uStart, float uStep, float v, int count)
{
    // Taking u from the index keeps rounding errors from adding up along the row.
    for (int i = 0; i < count; ++i, rgb += 3)
        LOhsvToRgb(myHue, uStart + float(i) * uStep, v, rgb);
}
