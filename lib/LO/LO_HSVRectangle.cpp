#include "LO_HSVRectangle.h"

#include "LO_ColorMath.h"

LO_HSVRectangle::LO_HSVRectangle(LO_Attributes *attributes, unsigned kind)
    : LO_RenderedImg(attributes, kind)
{
    setParameterRect(0.0f, -1.0f, 360.0f, 2.0f);
}

LO_HSVRectangle::~LO_HSVRectangle() = default;

void
LO_HSVRectangle::getNaturalSize(int &width, int &height)
{
    int left, bottom, right, top;
    getBorders(left, bottom, right, top);
    width = 128 + left + right;
    height = 32 + top + bottom;
}

void
LO_HSVRectangle::renderLine(float *rgb, float uStart, float uStep, float v, int count)
{
    const float saturation = v >= 0.0f ? 1.0f - v : 1.0f;
    const float value = v >= 0.0f ? 1.0f : 1.0f + v;
    for (int i = 0; i < count; ++i, rgb += 3)
        LOhsvToRgb(uStart + float(i) * uStep, saturation, value, rgb);
}
