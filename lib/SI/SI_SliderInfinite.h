#ifndef SI_SliderInfinite_h
#define SI_SliderInfinite_h

#include "UI_SliderInfinite.h"

class LO_SliderInfinite;

// The standard jog slider: drawn by the theme's jog-slider look, whose tick
// marks move with the scroll value and spread with the scale value.
class SI_SliderInfinite : public UI_SliderInfinite
{
public:
    // Without a look, a new jog-slider look of the theme's horizontal or
    // vertical kind. The feel's own value and scale value are attached by
    // the caller; the look draws from the two given here.
    SI_SliderInfinite(bool vertical, UI_Value *scroll, UI_Value *scale, LO_Look *look = nullptr,
                      int width = 0, int height = 0);
    ~SI_SliderInfinite() override;

    // A newly attached value becomes the look's scroll value.
    void valueChanged(int reason) override;

    // Spacings of the long lines and of the short ticks, and their offset,
    // in pixels.
    void setMajorTicks(int pixels);
    void setMinorTicks(int pixels);
    void setTickOffset(int pixels);

    // The look when it is a jog-slider look, else null.
    LO_SliderInfinite *getSliderLook() const;
};

#endif
