/*
 * Pairs a chroma square with a luminance slider on the inner vector kept by the base class: the
 * square edits elements 1 and 2, the slider element 0 from 0 to 1.
 */
#include "SI_CLUEdit.h"

#include "SI_CLUSquare.h"
#include "SI_Looks.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Slider.h"
#include "UI_Vector.h"
#include "UT_Color.h"

SI_CLUEdit::SI_CLUEdit(int, int)
    : SI_RGBtoYYY(UT_Color::CLU, 3, 0, new UI_LayoutHorizontal(0, 4, 4, 0, false))
{
    setInnerFormat("%5.3f");
    mySquare = new SI_CLUSquare(128, 128);
    mySquare->setValue(getInner());
    addChild(mySquare);
    SI_Looks *looks = SI_Looks::get();
    mySlider = addSliderColumn(looks ? looks->getLook(SI_Looks::GREY_RAMP_V) : nullptr, 0, 0.0f,
                               1.0f);
}

SI_CLUEdit::~SI_CLUEdit() = default;
