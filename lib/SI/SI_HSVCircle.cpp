/*
 * Places the circle and the slider on one shared inner HSV vector, the circle given the whole
 * vector and the slider element 2 with a range of 0 to 1.
 */
#include "SI_HSVCircle.h"

#include "SI_HSCircle.h"
#include "SI_Looks.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Slider.h"
#include "UI_Vector.h"
#include "UT_Color.h"

SI_HSVCircle::SI_HSVCircle(int count, int lookKind)
    : SI_RGBtoYYY(UT_Color::HSV, count, lookKind, new UI_LayoutHorizontal(0, 4, 4, 0, false))
{
    setInnerFormat("%5.3f");
    myCircle = new SI_HSCircle(128, 128);
    myCircle->setValue(getInner());
    addChild(myCircle);
    SI_Looks *looks = SI_Looks::get();
    mySlider = addSliderColumn(looks ? looks->getLook(SI_Looks::GREY_RAMP_V) : nullptr, 2, 0.0f,
                               1.0f);
}

SI_HSVCircle::~SI_HSVCircle() = default;
