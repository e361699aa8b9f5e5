#ifndef LO_SliderInfinite_h
#define LO_SliderInfinite_h

#include "LO_Look.h"

class UI_Value;

// An endless slider or jog strip: engraved tick lines that scroll with an
// offset value and spread with a scale value. Full-length lines every line
// spacing pixels (doubled until at least 10) and half-length ticks every
// tick spacing pixels; a family is drawn only with a spacing above 10. The
// two values are not owned.
//
// The values are the toolkit's (UI_Value), a module above the looks: the
// toolkit gives the looks its reader of a value's number (setValueReader)
// when its code is loaded; without one a value reads as 0.
class LO_SliderInfinite : public LO_Look
{
public:
    LO_SliderInfinite(bool vertical, LO_Attributes *attributes, unsigned kind);
    // Forgets the values without deleting them.
    ~LO_SliderInfinite() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    bool isVertical() const { return myVertical; }
    void setLineSpacing(int pixels) { myLineSpacing = pixels; }
    int getLineSpacing() const { return myLineSpacing; }
    void setTickSpacing(int pixels) { myTickSpacing = pixels; }
    int getTickSpacing() const { return myTickSpacing; }
    void setPixelOffset(int pixels) { myPixelOffset = pixels; }
    int getPixelOffset() const { return myPixelOffset; }
    void setOffsetValue(UI_Value *value) { myOffsetValue = value; }
    UI_Value *getOffsetValue() const { return myOffsetValue; }
    void setScaleValue(UI_Value *value) { myScaleValue = value; }
    UI_Value *getScaleValue() const { return myScaleValue; }

    // The number of a value as the toolkit reads it.
    typedef float (*ValueReader)(const UI_Value *value);
    static void setValueReader(ValueReader reader);

private:
    // One pass of both families over the rectangle in the current colour.
    void drawLines(RE_Render *r, int a, int b, int c, int d);
    // A spacing times the scale value, rounded.
    int scaled(int spacing) const;

    bool myVertical;
    int myLineSpacing = 0;
    int myTickSpacing = 0;
    int myPixelOffset = 0;
    UI_Value *myOffsetValue = nullptr;
    UI_Value *myScaleValue = nullptr;
};

#endif
