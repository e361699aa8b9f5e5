/*
 * Puts a numeric parameter's field and slider on a UI_Value owned elsewhere in the caller's hands.
 * An edit is first passed on as a parameter change and then handled by the base button, while a
 * revert writes the default into the same value and announces it. The integer flag given at
 * construction decides both the field's input type and how the default is converted.
 */
#include "DC_ParmSlider.h"

#include "DC_ParmChange.h"
#include "UI_Value.h"

#include <cmath>

namespace
{
// The field's input types.
constexpr int theFloatField = 2;
constexpr int theIntegerField = 3;
} // namespace

DC_ParmSlider::DC_ParmSlider(PI_ParmBase *host, PI_EvalContext *context, PI_Plugin *record,
                             LO_Look *look, UI_Value *align, const char *name,
                             const char *label, UI_Value *value, const UT_Value &def,
                             float min, float max, bool integer)
    : SI_ValueSliderButton(label, align, look, value, 0, min, max, false), myHost(host),
      myContext(context), myRecord(record), myName(name), myParmValue(value), myDefault(def),
      myInteger(integer)
{
    setInputType(integer ? theIntegerField : theFloatField);
}

DC_ParmSlider::~DC_ParmSlider() = default;

void
DC_ParmSlider::valueChanged(int reason)
{
    if ((reason == UI_VALUE_CHANGED || reason == UI_VALUE_ACTIVE) && myHost)
        DCtellParmChanged(this, myHost, myContext, myRecord, getParmName(), reason);
    SI_ValueSliderButton::valueChanged(reason);
}

bool
DC_ParmSlider::revertToDefault()
{
    if (!myParmValue)
        return false;
    if (myInteger)
    {
        // A float default is rounded to the nearest integer, halves upwards: 2.7 gives floor(3.2)
        // = 3 and -2.5 gives floor(-2.0) = -2, where a plain cast would cut 2.7 to 2.
        const int def = myDefault.getType() == UT_Value::FLOAT
                            ? int(std::floor(myDefault.getFloat() + 0.5f))
                            : myDefault.getInt();
        if (myParmValue->getInt() == def)
            return false;
        myParmValue->setInt(def);
    }
    else
    {
        const float def = myDefault.getType() == UT_Value::INT ? float(myDefault.getInt())
                                                                : myDefault.getFloat();
        if (std::fabs(myParmValue->getFloat() - def) < 0.00001f)
            return false;
        myParmValue->setFloat(def);
    }
    myParmValue->changed(nullptr, UI_VALUE_CHANGED);
    return true;
}
