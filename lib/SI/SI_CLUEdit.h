#ifndef SI_CLUEdit_h
#define SI_CLUEdit_h

#include "SI_RGBtoYYY.h"

class SI_CLUSquare;
class UI_Slider;

// Edits an RGB colour value in the constant-luminance colour space: a
// square of the two chromas at the current luminance and a luminance
// slider (dark at the bottom) beside it.
class SI_CLUEdit : public SI_RGBtoYYY
{
public:
    // The panel takes the size of its children; width and height are
    // accepted as its callers give them.
    SI_CLUEdit(int width, int height);
    ~SI_CLUEdit() override;

    SI_CLUSquare *getSquare() const { return mySquare; }
    UI_Slider *getSlider() const { return mySlider; }

private:
    SI_CLUSquare *mySquare = nullptr;
    UI_Slider *mySlider = nullptr;
};

#endif
