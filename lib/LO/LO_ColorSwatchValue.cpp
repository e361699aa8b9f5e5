#include "LO_ColorSwatchValue.h"

#include "UI_Value.h"
#include "UT_Color.h"

#include <vector>

LO_ColorSwatchValue::LO_ColorSwatchValue(UI_Value *value, LO_Attributes *attributes,
                                         int horizontalInset, int verticalInset, unsigned kind)
    : LO_ColorSwatch(attributes, horizontalInset, verticalInset, kind), myValue(value)
{
}

LO_ColorSwatchValue::~LO_ColorSwatchValue()
{
    myValue = nullptr;
}

void
LO_ColorSwatchValue::draw(RE_Render *r, int x, int y, int width, int height, void *data)
{
    UI_Value *value = data ? static_cast<UI_Value *>(data) : myValue;
    if (!value)
    {
        LO_Look::draw(r, x, y, width, height, nullptr);
        return;
    }
    std::vector<float> rgb;
    value->getFloatVector(rgb);
    rgb.resize(3, 0.0f);
    drawColor(r, x, y, width, height, UT_Color(UT_Color::RGB, rgb[0], rgb[1], rgb[2]));
}
