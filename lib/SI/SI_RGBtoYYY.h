#ifndef SI_RGBtoYYY_h
#define SI_RGBtoYYY_h

#include "SI_Container.h"

class UI_Event;
class UI_Vector;

// A flat container that lets pickers of another colour space edit an RGB
// colour value. Its outer value (attached with setValue) is a vector of red,
// green and blue, then optional alpha and opacity; the binder owns an inner
// vector of the same length holding the colour in its own space, and keeps
// the two in step both ways. Its children are bound to the inner vector or
// its elements and never see RGB. Further elements pass through unchanged.
// Both directions clamp, so an outer component outside 0 to 1 shows
// clamped, and an edit writes the clamped colour back.
class SI_RGBtoYYY : public SI_Container
{
public:
    // space is a colour-space code of UT_Color; the inner vector has count
    // elements; the layout is owned.
    SI_RGBtoYYY(int space, int count, int lookKind, UI_Layout *layout);
    ~SI_RGBtoYYY() override;

    // Outer to inner, for reasons 1, 2, 3 and 5; reasons 2 and 5 that leave
    // the converted colour unchanged (within 0.00001) tell nobody.
    void valueChanged(int reason) override;
    // Inner to outer, for reasons 1, 2 and 3; an unchanged reason 2 writes
    // nothing. Ignored without an outer value.
    virtual void innerChanged(UI_Event *event);

    UI_Vector *getInner() const { return myInner; }
    int getSpace() const { return mySpace; }

protected:
    // Elements 0 to 2 of the inner vector show with the format (kept, not
    // copied).
    void setInnerFormat(const char *format);
    // Adds a flat column of the complex-widget look holding a vertical
    // slider 16 pixels thick on the track look (owned by the slider) that
    // fills the height: thumbs of the thumb look, a fixed knob that jumps to
    // a click, the maximum at the top, bound to the inner element. The
    // slider, or null without an inner vector.
    class UI_Slider *addSliderColumn(LO_Look *track, int element, float min, float max);

private:
    UI_Vector *myInner;
    int mySpace;
};

#endif
