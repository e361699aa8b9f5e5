#ifndef SI_HSVsliders_h
#define SI_HSVsliders_h

#include "SI_RGBtoYYY.h"
#include "UT_GradientColor.h"

class LO_Gradient;
class SI_ValueSlider;

// "H:", "S:" and "V:" sliders over an RGB colour value through an HSV
// binder. Hue always runs from 0 to 360; saturation and value show
// multiplied by the display scale. The tracks of "S:" and "V:" show the
// ramps the current colour spans, rebuilt only when the colour moves by
// 0.00001 or more. A final step or a press is written even when nothing
// changed; an unchanged drag step is not.
class SI_HSVsliders : public SI_RGBtoYYY
{
public:
    SI_HSVsliders(int count, int lookKind);
    ~SI_HSVsliders() override;

    void valueChanged(int reason) override;
    void innerChanged(UI_Event *event) override;

    // "S:" and "V:" run from 0 to the scale; the colour shows again.
    void setScale(float scale);
    float getScale() const { return myScale; }

    SI_ValueSlider *getHueSlider() const { return myHueSlider; }
    SI_ValueSlider *getSatSlider() const { return mySatSlider; }
    SI_ValueSlider *getValSlider() const { return myValSlider; }
    const UT_GradientColor &getSatRamp() const { return mySatRamp; }
    const UT_GradientColor &getValRamp() const { return myValRamp; }

private:
    // True when (h, s, v) is the colour the ramps were built for.
    bool sameAsLast(float h, float s, float v) const;
    // Ramps, cache and looks for a new colour.
    void rebuildRamps(float h, float s, float v);
    SI_ValueSlider *addHsvSlider(const char *label, LO_Gradient *look, int element, float max);

    SI_ValueSlider *myHueSlider = nullptr;
    SI_ValueSlider *mySatSlider = nullptr;
    SI_ValueSlider *myValSlider = nullptr;
    UI_Value *myWidthValue;
    UT_GradientColor myHueRamp;
    UT_GradientColor mySatRamp;
    UT_GradientColor myValRamp;
    float myScale = 1.0f;
    float myInverseScale = 1.0f;
    float myLastH;
    float myLastS;
    float myLastV;
    LO_Gradient *mySatLook = nullptr;
    LO_Gradient *myValLook = nullptr;
};

#endif
