#ifndef LO_ColorSwatchValue_h
#define LO_ColorSwatchValue_h

#include "LO_ColorSwatch.h"

#include <vector>

class UI_Value;

// A swatch of the colour a value holds (its float vector: red, green,
// blue). The value is not owned.
//
// The value is the toolkit's (UI_Value), a module above the looks: the
// toolkit gives the looks its reader of a value's float vector
// (setValueReader) when its code is loaded; without one the swatch draws as
// a plain look.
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

    // The float vector of a value as the toolkit reads it.
    typedef void (*ValueReader)(const UI_Value *value, std::vector<float> &out);
    static void setValueReader(ValueReader reader);

private:
    UI_Value *myValue;
};

#endif
