#ifndef si_CPMenuButton_h
#define si_CPMenuButton_h

#include "UI_Button.h"

class LO_ColorSwatchColor;
class UT_Color;

// One colour of a palette menu: a 20 by 20 push button showing the colour;
// releasing on it chooses its position in the strip.
class si_CPMenuButton : public UI_Button
{
public:
    explicit si_CPMenuButton(const UT_Color &color);
    ~si_CPMenuButton() override;

    void setValueAndNotify(UI_Value &newValue, RE_Event *event, int reason) override;

    // The palette widgets' swatch look: the colour inside margins of 2, in
    // the attribute set and of the kind given.
    static LO_ColorSwatchColor *makeSwatchLook(const UT_Color &color, int attributeSet,
                                               unsigned kind);
};

#endif
