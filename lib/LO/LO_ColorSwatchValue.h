#ifndef LO_ColorSwatchValue_h
#define LO_ColorSwatchValue_h

#include "LO_ColorSwatch.h"

class UI_Value;

// A swatch of the colour a value holds (its float vector: red, green,
// blue). The value is not owned.
class LO_ColorSwatchValue : public LO_ColorSwatch
{
public:
    LO_ColorSwatchValue(UI_Value *value, LO_Attributes *attributes, int horizontalInset,
                        int verticalInset, unsigned kind);
    // Forgets the value without deleting it.
    ~LO_ColorSwatchValue() override;

    // data: a UI_Value *, or null for the swatch's own value; with neither
    // the swatch draws as a plain look.
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    void setValue(UI_Value *value) { myValue = value; }
    UI_Value *getValue() const { return myValue; }

private:
    UI_Value *myValue;
};

#endif
