/*
 * Connects a jog slider to a look that draws its moving tick marks. The scroll and scale values go
 * to the look, and the tick setters pass straight through to it. Each access goes through
 * getSliderLook(), so with another kind of look these calls have no effect.
 */
#include "SI_SliderInfinite.h"

#include "LO_SliderInfinite.h"
#include "SI_Looks.h"
#include "UI_Event.h"

namespace {

// The theme's jog-slider look of the orientation, or null when the theme
// gives another kind of look.
LO_Look *
themeLook(bool vertical)
{
    SI_Looks *looks = SI_Looks::get();
    if (!looks)
        return nullptr;
    LO_Look *look =
        looks->getLook(vertical ? SI_Looks::INFINITE_SLIDER_V : SI_Looks::INFINITE_SLIDER_H);
    if (dynamic_cast<LO_SliderInfinite *>(look))
        return look;
    // A look of the wrong kind is not handed on, so one that is not shared has to be deleted here;
    // a shared one is still used elsewhere.
    if (look && !look->hasKindFlag(LO_Look::KIND_SHARED))
        delete look;
    return nullptr;
}

} // namespace

SI_SliderInfinite::SI_SliderInfinite(bool vertical, UI_Value *scroll, UI_Value *scale,
                                     LO_Look *look, int width, int height)
    : UI_SliderInfinite(vertical, look ? look : themeLook(vertical), width, height)
{
    if (LO_SliderInfinite *slider = getSliderLook())
    {
        slider->setOffsetValue(scroll);
        slider->setScaleValue(scale);
    }
}

SI_SliderInfinite::~SI_SliderInfinite() = default;

LO_SliderInfinite *
SI_SliderInfinite::getSliderLook() const
{
    return dynamic_cast<LO_SliderInfinite *>(getLook());
}

void
SI_SliderInfinite::valueChanged(int reason)
{
    // The feel's own value replaces the scroll value given to the constructor as the look's
    // offset; the scale value stays as it was.
    if (reason == UI_VALUE_NEW)
        if (LO_SliderInfinite *slider = getSliderLook())
            slider->setOffsetValue(getValue());
    UI_SliderInfinite::valueChanged(reason);
}

void
SI_SliderInfinite::setMajorTicks(int pixels)
{
    if (LO_SliderInfinite *slider = getSliderLook())
        slider->setLineSpacing(pixels);
}

void
SI_SliderInfinite::setMinorTicks(int pixels)
{
    if (LO_SliderInfinite *slider = getSliderLook())
        slider->setTickSpacing(pixels);
}

void
SI_SliderInfinite::setTickOffset(int pixels)
{
    if (LO_SliderInfinite *slider = getSliderLook())
        slider->setPixelOffset(pixels);
}
