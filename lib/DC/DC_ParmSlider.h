#ifndef DC_ParmSlider_h
#define DC_ParmSlider_h

#include "SI_ValueSliderButton.h"
#include "UT_CharString.h"
#include "UT_Value.h"

class PI_EvalContext;
class PI_ParmBase;
class PI_Plugin;

// The labelled field and slider button of a plug-in's integer or float
// parameter; its changes reach the plug-in and the listeners as those of
// DC_ParmMenu do.
class DC_ParmSlider : public SI_ValueSliderButton
{
public:
    DC_ParmSlider(PI_ParmBase *host, PI_EvalContext *context, PI_Plugin *record, LO_Look *look,
                  UI_Value *align, const char *name, const char *label, UI_Value *value,
                  const UT_Value &def, float min, float max, bool integer);
    ~DC_ParmSlider() override;

    void valueChanged(int reason) override;
    // An integer that differs from the default, or a float 0.00001 or more
    // away from it, is set to the default and announced; true when so.
    bool revertToDefault();

    // The parameter's name (the feel itself has none).
    const char *getParmName() const { return myName.buffer() ? myName.buffer() : ""; }
    bool isInteger() const { return myInteger; }

private:
    PI_ParmBase *myHost;
    PI_EvalContext *myContext;
    PI_Plugin *myRecord;
    UT_CharString myName;
    UI_Value *myParmValue;
    UT_Value myDefault;
    bool myInteger;
};

#endif
