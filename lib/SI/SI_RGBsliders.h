#ifndef SI_RGBsliders_h
#define SI_RGBsliders_h

#include "SI_Container.h"

class SI_ValueSlider;
class UI_Event;
class UI_Vector;

// A stack of labelled value sliders over an RGB colour value (a vector of
// red, green, blue, then optional alpha and opacity): "R:", "G:", "B:",
// and "A:" and "O:" when asked for. The sliders show the components
// multiplied by a display scale (255 shows 8-bit steps); the value itself
// stays in 0 to 1.
class SI_RGBsliders : public SI_Container
{
public:
    SI_RGBsliders(bool hasAlpha, bool hasOpacity, int lookKind);
    ~SI_RGBsliders() override;

    // Outer to sliders for reasons 1, 2, 3 and 5, every element scaled.
    void valueChanged(int reason) override;

    // Every slider runs from 0 to the scale; the current colour shows again
    // in the new units.
    void setScale(float scale);
    float getScale() const { return myScale; }
    // Help tag keys or texts of red, green, blue, alpha and opacity; the
    // last two only where that slider exists and the string is not null.
    void setHelpTags(const char *r, const char *g, const char *b, const char *a,
                     const char *o);
    void setHelpTexts(const char *r, const char *g, const char *b, const char *a,
                      const char *o);

    int getNumSliders() const { return mySliderCount; }
    SI_ValueSlider *getSlider(int index) const;
    UI_Vector *getScaled() const { return myScaled; }

private:
    // Sliders to outer, for reasons 1, 2 and 3.
    void scaledChanged(UI_Event *event);
    void applyStrings(const char *const strings[5], bool tags);

    UI_Vector *myScaled;
    UI_Value *myWidthValue;
    SI_ValueSlider *mySliders[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    int mySliderCount = 0;
    float myScale = 1.0f;
    float myInverseScale = 1.0f;
    bool myHasAlpha;
    bool myHasOpacity;
};

#endif
