#ifndef LO_Range_h
#define LO_Range_h

#include "LO_Look.h"
#include "UT_Value.h"

class UT_CharString;

// A look that holds a value and a numeric range: the base of the bar looks.
// It draws as the plain look.
class LO_Range : public LO_Look
{
public:
    LO_Range(LO_Attributes *attributes, unsigned kind);
    ~LO_Range() override;

    void setValue(const UT_Value &value) { myValue = value; }
    const UT_Value &getValue() const { return myValue; }
    void setRange(float minimum, float maximum)
    {
        myMinimum = minimum;
        myMaximum = maximum;
    }
    float getMinimum() const { return myMinimum; }
    float getMaximum() const { return myMaximum; }
    // Digits after the point in the end labels (0 or more).
    void setDecimals(int count) { myDecimals = count < 0 ? 0 : count; }
    int getDecimals() const { return myDecimals; }

    // The end-label text of a number, rounded to the decimals first.
    void valueText(float number, UT_CharString &out) const;

protected:
    // Whether the ends lie within 0.00001: the bar then shows no mapping.
    bool isDegenerate() const;
    // The pixel of a number along a bar of that width, clamped to 0..width.
    int toPixel(float number, int width) const;
    // The end labels inside the interior narrowed by 2 on each side, when
    // they fit there.
    void drawLabels(RE_Render *r, int x, int y, int w, int h);
    // Whether both end labels fit side by side in that width, with the gap
    // the natural size leaves between them: a narrower bar draws neither,
    // as two labels drawn over each other read as one wrong number.
    bool labelsFit(int width) const;
    // The bevel borders, plus the end labels and their line when there is a
    // font.
    void labelledSize(int &width, int &height);

private:
    UT_Value myValue;
    float myMinimum = 0.0f;
    float myMaximum = 1.0f;
    int myDecimals = 0;
};

#endif
