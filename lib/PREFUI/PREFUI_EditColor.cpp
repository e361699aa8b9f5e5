/*
 * Links a colour editor widget to a row's text through a three-element value: edit parses the text
 * into it, and colorChanged formats it back into the row.
 */
#include "PREFUI_EditColor.h"

#include "PREFUI_Text.h"
#include "SI_ColorEditor.h"
#include "UI_Event.h"

PREFUI_EditColor::PREFUI_EditColor()
    : myColor(3, false), myEditor(new SI_ColorEditor(false, false, false))
{
    myEditor->setValue(&myColor);
    addChild(myEditor);
    myColor.addInterest(this, static_cast<UI_EventMethod>(&PREFUI_EditColor::colorChanged));
}

PREFUI_EditColor::~PREFUI_EditColor()
{
    // The widget points at myColor, a member destroyed before the base class, so the children are
    // removed while it still exists.
    myColor.removeInterest(this);
    removeAllChildren();
}

void
PREFUI_EditColor::edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text)
{
    PREFUI_EditBase::edit(list, value, row, text);
    float rgb[3];
    int space = 0;
    if (!PREFUI_Text::parseColor(text, rgb, space))
        return;
    myShown = text;
    for (int i = 0; i < 3; ++i)
        myColor.setFloatElement(rgb[i], i);
    // Announced once after the loop, so listeners see a whole colour, not a half-set one.
    myColor.changed(this, UI_VALUE_CHANGED);
}

void
PREFUI_EditColor::colorChanged(UI_Event *event)
{
    if (!isUserChange(event) || !getList())
        return;
    float rgb[3];
    for (int i = 0; i < 3; ++i)
        rgb[i] = myColor.getFloatElement(i);
    UT_CharString text;
    PREFUI_Text::colorText(rgb, myShown.buffer(), text);
    setValueText(text.buffer());
}
