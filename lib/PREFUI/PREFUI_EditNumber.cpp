/*
 * Shows a number row on a slider and writes the user's changes back as text. For each row, edit
 * sets the input type and the range before it sets the number; numberChanged then formats the
 * number for the row's type.
 */
#include "PREFUI_EditNumber.h"

#include "PREFUI_Text.h"
#include "PREF_Template.h"
#include "PREF_Value.h"
#include "PRM_DeclRange.h"
#include "SI_ValueSlider.h"
#include "UI_Event.h"

// Gives a range limit as a float. With asInt the fraction is cut toward zero, so 2.7 becomes 2 and
// -2.7 becomes -2; a limit that is neither INT nor FLOAT counts as 0.
static float
numberOf(const UT_Value &v, bool asInt)
{
    float f = 0.0f;
    switch (v.getType())
    {
    case UT_Value::INT: f = float(v.getInt()); break;
    case UT_Value::FLOAT: f = v.getFloat(); break;
    default: break;
    }
    return asInt ? float(int(f)) : f;
}

PREFUI_EditNumber::PREFUI_EditNumber()
    : myNumber(0.0f),
      mySlider(new SI_ValueSlider(nullptr, nullptr, nullptr, &myNumber, 200, 0.0f, 4096.0f, true))
{
    addChild(mySlider);
    myNumber.addInterest(this, static_cast<UI_EventMethod>(&PREFUI_EditNumber::numberChanged));
}

PREFUI_EditNumber::~PREFUI_EditNumber()
{
    myNumber.removeInterest(this);
}

void
PREFUI_EditNumber::edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text)
{
    PREFUI_EditBase::edit(list, value, row, text);
    bool whole = getRowType() == PREF_Template::INT;
    mySlider->setInputType(whole ? 3 : 2);
    // Reset for every row, or a value without a range would inherit the limits of the row edited
    // before it.
    myLow = 0.0f;
    myHigh = 4096.0f;
    if (value && value->getTemplate().getRange())
    {
        const PRM_DeclRange *range = value->getTemplate().getRange();
        myLow = numberOf(range->getMin(), whole);
        myHigh = numberOf(range->getMax(), whole);
    }
    mySlider->setRange(myLow, myHigh);
    float number = 0.0f;
    if (PREFUI_Text::parseNumber(text, number))
    {
        myNumber.setFloat(number);
        myNumber.changed(this, UI_VALUE_CHANGED);
    }
}

void
PREFUI_EditNumber::numberChanged(UI_Event *event)
{
    if (!isUserChange(event) || !getList())
        return;
    UT_CharString text;
    if (PREFUI_Text::numberText(getRowType(), myNumber.getFloat(), text))
        setValueText(text.buffer());
}
