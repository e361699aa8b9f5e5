/*
 * A press saves the value's current float and puts the button's own in its place; the release puts
 * the saved one back. myHeld ties the two together, so a release without a recorded press restores
 * nothing.
 */
#include "IV_WipeButton.h"
#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_Value.h"

namespace {

LO_Look *
lookFor(const char *text)
{
    SI_Looks *looks = SI_Looks::get();
    return looks ? looks->createTextLook(37, text, 0) : nullptr;
}

} // namespace

IV_WipeButton::IV_WipeButton(const char *text, float value)
    : UI_Feel(lookFor(text), 0, 0), myValue(value)
{
}

IV_WipeButton::~IV_WipeButton() = default;

void
IV_WipeButton::leftPress(RE_Event &event)
{
    UI_Feel::leftPress(event);
    UI_Value *value = getValue();
    if (!value)
        return;
    mySaved = value->getFloat();
    myHeld = true;
    value->setFloat(myValue);
    // Sent after setFloat, so that whoever is told reads the new position.
    value->changed(this, UI_VALUE_CHANGED);
    setGrab(true);
}

void
IV_WipeButton::leftRelease(RE_Event &event)
{
    UI_Feel::leftRelease(event);
    UI_Value *value = getValue();
    if (!value || !myHeld)
        return;
    myHeld = false;
    setGrab(false);
    value->setFloat(mySaved);
    value->changed(this, UI_VALUE_CHANGED);
}
