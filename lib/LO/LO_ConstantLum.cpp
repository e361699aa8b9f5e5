/*
 * Renders a slice of CLU space pixel by pixel, with both parameters running from -0.81 to 0.81.
 * Each colour is converted to RGB, and those RGB cannot show are replaced by the background.
 */
#include "LO_ConstantLum.h"

#include "LO_Attributes.h"
#include "UT_Color.h"

LO_ConstantLum::LO_ConstantLum(LO_Attributes *attributes, unsigned kind)
    : LO_RenderedImg(attributes, kind)
{
    setParameterRect(-0.81f, -0.81f, 1.62f, 1.62f);
}

LO_ConstantLum::~LO_ConstantLum() = default;

void
LO_ConstantLum::getNaturalSize(int &width, int &height)
{
    fieldSize(16, 16, width, height);
}

void
LO_ConstantLum::renderLine(float *rgb, float uStart, float uStep, float v, int count)
{
    UT_Color outside;
    if (getAttributes())
        outside = getAttributes()->getBackground();
    outside.setType(UT_Color::RGB);
    for (int i = 0; i < count; ++i, rgb += 3)
    {
        UT_Color c(UT_Color::CLU, myLuminance, uStart + float(i) * uStep, v);
        c.setType(UT_Color::RGB);
        // One channel out of range is enough: (0.4, 1.02, 0.3) is shown as background, not clamped
        // to 1.
        bool inside = true;
        for (int k = 0; k < 3; ++k)
            inside = inside && c[k] >= 0.0f && c[k] <= 1.0f;
        const UT_Color &shown = inside ? c : outside;
        rgb[0] = shown[0];
        rgb[1] = shown[1];
        rgb[2] = shown[2];
    }
}
