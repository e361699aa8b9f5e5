#ifndef SI_HSVSquare_h
#define SI_HSVSquare_h

#include "SI_RGBtoYYY.h"
#include "UT_GradientColor.h"

class SI_SVSquare;
class UI_Slider;

// Edits an RGB colour value through a saturation and value square with a
// hue slider beside it whose track shows every hue. The vector has 3, 4 or
// 5 elements; alpha and opacity pass through.
class SI_HSVSquare : public SI_RGBtoYYY
{
public:
    SI_HSVSquare(int count, int lookKind);
    ~SI_HSVSquare() override;

    SI_SVSquare *getSquare() const { return mySquare; }
    UI_Slider *getSlider() const { return mySlider; }

private:
    UT_GradientColor myHueRamp;
    SI_SVSquare *mySquare = nullptr;
    UI_Slider *mySlider = nullptr;
};

#endif
