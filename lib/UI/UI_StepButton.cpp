/*
 * Turns the firings of an auto-repeating button into steps of a value. buttonPressed starts a new
 * run of steps, setValueAndNotify makes and announces them, and updateEnabled switches the button
 * off once the value has reached the end it steps towards.
 */
#include "UI_StepButton.h"

#include "RE_Event.h"
#include "UI_Event.h"
#include "UI_Value.h"

UI_StepButton::UI_StepButton(LO_Look *look, int direction, int width, int height)
    : UI_Button(REPEAT, look, width, height), myDirection(direction)
{
}

UI_StepButton::~UI_StepButton() = default;

void
UI_StepButton::valueChanged(int reason)
{
    updateEnabled();
    UI_Button::valueChanged(reason);
}

void
UI_StepButton::buttonPressed(RE_Event &event)
{
    myStepped = false;
    UI_Button::buttonPressed(event);
}

void
UI_StepButton::setValueAndNotify(UI_Value &, RE_Event *event, int reason)
{
    if (UI_Value *value = getValue())
    {
        int direction = myDirection;
        // Repeat firings carry no event and keep the button's own step.
        if (event && event->isShiftDown() && direction < LARGE_UP)
            direction += 2;
        bool moved = value->step(direction);
        // A reason other than UI_VALUE_ACTIVE is announced even when the value could not move,
        // provided an earlier firing of this press did step it.
        if (moved || (reason != UI_VALUE_ACTIVE && myStepped))
        {
            value->changed(this, reason);
            myStepped = true;
            updateEnabled();
        }
    }
    runCommand(event);
}

void
UI_StepButton::updateEnabled()
{
    UI_Value *value = getValue();
    bool on = !getParent() || getParent()->isEnabled();
    if (on && value)
    {
        float low = 0.0f, high = 0.0f;
        value->getRange(low, high);
        float v = value->getFloat();
        on = myDirection == SMALL_UP || myDirection == LARGE_UP ? v < high : v > low;
    }
    // Stopping here when nothing changed saves a redraw at each step.
    if (on == isEnabled())
        return;
    setEnabled(on);
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}
