/*
 * Places the square and the slider on one shared inner HSV vector, the square given the whole
 * vector and the slider element 0 in degrees.
 */
#include "SI_HSVSquare.h"

#include "LO_Gradient.h"
#include "SI_Looks.h"
#include "SI_SVSquare.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Slider.h"
#include "UI_Vector.h"
#include "UT_Color.h"

SI_HSVSquare::SI_HSVSquare(int count, int lookKind)
    : SI_RGBtoYYY(UT_Color::HSV, count, lookKind, new UI_LayoutHorizontal(0, 4, 4, 0, false)),
      myHueRamp(UT_Color::HSV, UT_Color(UT_Color::HSV, 0, 1, 1),
                UT_Color(UT_Color::HSV, 360, 1, 1))
{
    setInnerFormat("%5.3f");
    mySquare = new SI_SVSquare(128, 128);
    mySquare->setValue(getInner());
    addChild(mySquare);
    SI_Looks *looks = SI_Looks::get();
    LO_Look *track = looks ? looks->getLook(SI_Looks::GRADIENT_V) : nullptr;
    // Without looks, or with a look that is no gradient, the slider is still added but its track
    // does not show the ramp.
    if (auto *gradient = dynamic_cast<LO_Gradient *>(track))
    {
        gradient->setGradient(&myHueRamp, false);
        gradient->setDirty();
    }
    mySlider = addSliderColumn(track, 0, 0.0f, 360.0f);
}

// The slider's look reads the ramp: the children go before it.
SI_HSVSquare::~SI_HSVSquare()
{
    removeAllChildren();
}
