#ifndef SI_HSVCircle_h
#define SI_HSVCircle_h

#include "SI_RGBtoYYY.h"

class SI_HSCircle;
class UI_Slider;

// Edits an RGB colour value through a hue and saturation circle with a
// value slider (black at the bottom, white at the top) beside it. The
// vector has 3, 4 or 5 elements; alpha and opacity pass through.
class SI_HSVCircle : public SI_RGBtoYYY
{
public:
    SI_HSVCircle(int count, int lookKind);
    ~SI_HSVCircle() override;

    SI_HSCircle *getCircle() const { return myCircle; }
    UI_Slider *getSlider() const { return mySlider; }

private:
    SI_HSCircle *myCircle = nullptr;
    UI_Slider *mySlider = nullptr;
};

#endif
