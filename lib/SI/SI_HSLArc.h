#ifndef SI_HSLArc_h
#define SI_HSLArc_h

#include "SI_Container.h"

class SI_EyeDropperMenuButton;
class SI_HSArc;
class SI_Range;
class SI_ValueSliderButton;
class UI_Vector;
class si_HSLAColor;
class si_HSLAEyeDropper;

// Edits a range of colours as three ranges: hue (degrees) and saturation
// on a hue/saturation arc with slider buttons for their ends, and
// lightness on a range control; an eye dropper sets all three from the
// colours sampled on an image. The three values and the labels' width
// group belong to the caller.
class SI_HSLArc : public SI_Container
{
public:
    SI_HSLArc(UI_Value *widthValue, int lookKind);
    ~SI_HSLArc() override;

    // Two-element hue and saturation vectors and a two-float lightness
    // value (any may be null), not owned.
    void setValues(UI_Vector *hue, UI_Vector *saturation, UI_Value *luminance);

    using SI_Container::beginPick;
    // A pick into the shared HSL colour with the menu's area kind (its
    // statistic stays), from the event in the editor's coordinates.
    void beginPick(RE_Event &event);
    // The sampled minima and maxima into the three values.
    void npPicked(const MSG_Address &data, int phase) override;
    void npCanceled(const MSG_Address &data) override;

    static bool createPickColor();
    static void destroyPickColor();
    static si_HSLAColor *getPickColor();

    SI_HSArc *getArc() const { return myArc; }
    SI_ValueSliderButton *getHueLow() const { return myHueLow; }
    SI_ValueSliderButton *getHueHigh() const { return myHueHigh; }
    SI_ValueSliderButton *getSatLow() const { return mySatLow; }
    SI_ValueSliderButton *getSatHigh() const { return mySatHigh; }
    SI_Range *getLumRange() const { return myLumRange; }
    SI_EyeDropperMenuButton *getSamplingMenu() const { return mySamplingMenu; }
    si_HSLAEyeDropper *getEyeDropper() const { return myEyeDropper; }

private:
    // A row of the label and a column of the two ends.
    SI_Container *makeGroup(const char *label, SI_ValueSliderButton *low,
                            SI_ValueSliderButton *high);

    SI_HSArc *myArc = nullptr;
    SI_ValueSliderButton *myHueLow = nullptr;
    SI_ValueSliderButton *myHueHigh = nullptr;
    SI_ValueSliderButton *mySatLow = nullptr;
    SI_ValueSliderButton *mySatHigh = nullptr;
    SI_Range *myLumRange = nullptr;
    SI_EyeDropperMenuButton *mySamplingMenu = nullptr;
    si_HSLAEyeDropper *myEyeDropper = nullptr;
    UI_Value *myWidthValue;
    UI_Vector *myHueValue = nullptr;
    UI_Vector *mySatValue = nullptr;
    UI_Value *myLumValue = nullptr;
};

#endif
