#ifndef PREFUI_EditNumber_h
#define PREFUI_EditNumber_h

#include "PREFUI_EditBase.h"
#include "UI_Value.h"

class SI_ValueSlider;

// A slider with a number field for float and integer preferences: whole
// numbers for integers, the range of the value's declaration (0 to 4096
// without one). An integer is written back truncated toward zero; a number
// that does not fit its type is refused and the pending text stays.
class PREFUI_EditNumber : public PREFUI_EditBase
{
public:
    PREFUI_EditNumber();
    ~PREFUI_EditNumber() override;

    void edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text) override;

    UI_Value &getNumber() { return myNumber; }
    SI_ValueSlider *getSlider() const { return mySlider; }
    void getRange(float &low, float &high) const { low = myLow; high = myHigh; }

private:
    void numberChanged(UI_Event *event);

    UI_Value myNumber;
    SI_ValueSlider *mySlider;
    float myLow = 0.0f, myHigh = 4096.0f;
};

#endif
