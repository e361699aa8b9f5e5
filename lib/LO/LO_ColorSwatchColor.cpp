/*
 * Supplies the colour for the base swatch's drawing, either the one it stores or one passed for a
 * single draw.
 */
#include "LO_ColorSwatchColor.h"

LO_ColorSwatchColor::LO_ColorSwatchColor(const UT_Color &color, LO_Attributes *attributes,
                                         int horizontalInset, int verticalInset, unsigned kind)
    : LO_ColorSwatch(attributes, horizontalInset, verticalInset, kind), myColor(color)
{
}

LO_ColorSwatchColor::LO_ColorSwatchColor(const std::vector<float> &rgb,
                                         LO_Attributes *attributes, int horizontalInset,
                                         int verticalInset, unsigned kind)
    : LO_ColorSwatch(attributes, horizontalInset, verticalInset, kind),
      myColor(UT_Color::RGB, rgb.size() > 0 ? rgb[0] : 0.0f, rgb.size() > 1 ? rgb[1] : 0.0f,
              rgb.size() > 2 ? rgb[2] : 0.0f)
{
}

LO_ColorSwatchColor::LO_ColorSwatchColor(LO_Attributes *attributes, int horizontalInset,
                                         int verticalInset, unsigned kind)
    : LO_ColorSwatch(attributes, horizontalInset, verticalInset, kind),
      myColor(UT_Color::RGB, 0.0f, 0.0f, 0.0f)
{
}

LO_ColorSwatchColor::~LO_ColorSwatchColor() = default;

void
LO_ColorSwatchColor::draw(RE_Render *r, int x, int y, int width, int height, void *data)
{
    // The cast is unchecked, so data must be null or point to a UT_Color. A colour passed this way
    // is used for this draw only and leaves the stored one unchanged.
    const UT_Color *color = static_cast<const UT_Color *>(data);
    drawColor(r, x, y, width, height, color ? *color : myColor);
}
