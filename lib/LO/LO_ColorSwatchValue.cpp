/*
 * Draws a swatch whose colour is read from a UI value at each draw, through one reader function
 * shared by all these swatches. Until setValueReader supplies it, draw falls back to the base
 * look.
 */
#include "LO_ColorSwatchValue.h"

#include "UT_Color.h"

#include <vector>

namespace {

LO_ColorSwatchValue::ValueReader theValueReader = nullptr;

} // namespace

LO_ColorSwatchValue::LO_ColorSwatchValue(UI_Value *value, LO_Attributes *attributes,
                                         int horizontalInset, int verticalInset, unsigned kind)
    : LO_ColorSwatch(attributes, horizontalInset, verticalInset, kind), myValue(value)
{
}

void
LO_ColorSwatchValue::setValueReader(ValueReader reader)
{
    theValueReader = reader;
}

LO_ColorSwatchValue::~LO_ColorSwatchValue()
{
    myValue = nullptr;
}

void
LO_ColorSwatchValue::draw(RE_Render *r, int x, int y, int width, int height, void *data)
{
    UI_Value *value = data ? static_cast<UI_Value *>(data) : myValue;
    if (!value || !theValueReader)
    {
        LO_Look::draw(r, x, y, width, height, nullptr);
        return;
    }
    std::vector<float> rgb;
    theValueReader(value, rgb);
    // Pads a short vector with zeros and drops extra entries, so the three reads below stay in
    // range: a lone 0.5 draws as (0.5, 0, 0).
    rgb.resize(3, 0.0f);
    drawColor(r, x, y, width, height, UT_Color(UT_Color::RGB, rgb[0], rgb[1], rgb[2]));
}
