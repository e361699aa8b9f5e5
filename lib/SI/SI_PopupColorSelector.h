#ifndef SI_PopupColorSelector_h
#define SI_PopupColorSelector_h

#include "UI_MenuStrip.h"

class SI_HSVRectangle;
class UI_Event;
class UI_Vector;

// The pop-up a swatch shows while its right button is held: a hue,
// saturation and value rectangle over an HSV vector, bound to the swatch's
// colour value. Changes of the vector go to the value with their reasons.
class SI_PopupColorSelector : public UI_MenuStrip
{
public:
    SI_PopupColorSelector();
    ~SI_PopupColorSelector() override;

    // The item's size is the selector's.
    void layout() override;

    // Binds the value (null: none) and loads its colour into the vector.
    void setColorValue(UI_Value *value);
    UI_Value *getColorValue() const { return myColorValue; }
    UI_Vector *getHSV() const { return myHSV; }
    SI_HSVRectangle *getRectangle() const { return myRectangle; }

    static bool start();
    static SI_PopupColorSelector *get();
    static void stop();

private:
    void hsvChanged(UI_Event *event);

    UI_Value *myColorValue = nullptr;
    UI_Vector *myHSV;
    SI_HSVRectangle *myRectangle;
};

#endif
