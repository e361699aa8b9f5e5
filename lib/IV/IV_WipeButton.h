#ifndef IV_WipeButton_h
#define IV_WipeButton_h

#include "UI_Feel.h"

// A press-and-hold button of the wipe strip: while held, its value shows
// the button's own wipe position ("F" 0 the front buffer alone, "R" 1 the
// reference); on release the value returns to where it was.
class IV_WipeButton : public UI_Feel
{
public:
    IV_WipeButton(const char *text, float value);
    ~IV_WipeButton() override;

    void leftPress(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;

    float getOwnValue() const { return myValue; }

private:
    float myValue;
    float mySaved = 0.0f;
    bool myHeld = false;
};

#endif
