/*
 * Renders a field with hue running along each line from 0 to 360 and v from -1 to 1 choosing
 * saturation and value.
 */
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
    fieldSize(128, 32, width, height);
}

void
LO_HSVRectangle::renderLine(float *rgb, float uStart, float uStep, float v, int count)
{
    // The halves meet at the pure hues where v is 0. A v of 0.25 gives saturation 0.75 at full
    // value; -0.25 gives full saturation at value 0.75.
    const float saturation = v >= 0.0f ? 1.0f - v : 1.0f;
    const float value = v >= 0.0f ? 1.0f : 1.0f + v;
    const __m128 s4 = _mm_set1_ps(saturation), v4 = _mm_set1_ps(value);
    const __m128 steps = _mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f);
    int i = 0;
    // Ten pixels take two passes of four here and leave two for the loop below, which computes hue
    // by the same formula.
    for (; i + 4 <= count; i += 4, rgb += 12)
    {
        __m128 hue = _mm_add_ps(_mm_set1_ps(uStart),
                                _mm_mul_ps(_mm_add_ps(_mm_set1_ps(float(i)), steps),
                                           _mm_set1_ps(uStep)));
        __m128 r, g, b;
        LOhsvToRgb4(hue, s4, v4, r, g, b);
        LOstoreTriples4(rgb, r, g, b);
    }
    for (; i < count; ++i, rgb += 3)
        LOhsvToRgb(uStart + float(i) * uStep, saturation, value, rgb);
}
