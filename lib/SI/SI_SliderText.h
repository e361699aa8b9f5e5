#ifndef SI_SliderText_h
#define SI_SliderText_h

#include "SI_SliderBase.h"

class UI_TextEdit;

// A labelled numeric entry field bound to the slider's value; the value
// sliders add their slider feel after it.
class SI_SliderText : public SI_SliderBase
{
public:
    // The field takes floating-point numbers in the value-field look.
    SI_SliderText(const char *label, UI_Value *labelGroup, UI_Value *value, int width,
                  bool clamp);
    ~SI_SliderText() override;

    // A newly attached value goes to the field as well.
    void valueChanged(int reason) override;

    // The field's input type: 0 or 1 text, 2 float, 3 integer.
    virtual void setInputType(int type);
    // Whether the field shows an infinite number as "---".
    virtual void setShowInfinityAsDashes(bool on);

    UI_TextEdit *getTextField() const { return myField; }

private:
    UI_TextEdit *myField;
};

#endif
