/*
 * Changes a value by dragging from a button: the press records the pointer and the value, and each
 * later event computes the new value from that pair.
 */
#include "UI_SliderButton.h"

#include "RE_Event.h"
#include "UI_Event.h"
#include "UI_Value.h"

#include <algorithm>

namespace {

// The cursors of the up-down and left-right arrows.
const int theCursorArrowUpDown = 1;
const int theCursorArrowLeftRight = 2;

} // namespace

UI_SliderButton::UI_SliderButton(bool vertical, LO_Look *look, int width, int height)
    : UI_SliderRange(vertical, look, width, height)
{
}

UI_SliderButton::~UI_SliderButton() = default;

void
UI_SliderButton::update(RE_Event &event, int reason)
{
    UI_Value *value = getValue();
    if (!value)
        return;
    float k = std::min((myMax - myMin) / 200.0f, 1.0f);
    if (myReversed)
        k = -k;
    // Counting from the press, not from the last event, keeps rounding from adding up. For a range
    // of 0 to 100, k is 0.5, so a coordinate 20 below the press adds 10.
    value->setFloat(myPressValue + k * float(myPressPos - axisOf(event)));
    value->changed(this, reason);
}

void
UI_SliderButton::leftPress(RE_Event &event)
{
    UI_SliderRange::leftPress(event);
    if (UI_Value *value = getValue())
    {
        myPressPos = axisOf(event);
        myPressValue = value->getFloat();
    }
    update(event, UI_VALUE_START);
    grabPointer();
    // Only a feel in a window has a cursor to change.
    myCursorPushed = getWindow() != nullptr;
    if (myCursorPushed)
        pushCursor(myVertical ? theCursorArrowUpDown : theCursorArrowLeftRight, getAddress());
}

void
UI_SliderButton::leftDrag(RE_Event &event)
{
    update(event, UI_VALUE_ACTIVE);
}

void
UI_SliderButton::leftRelease(RE_Event &event)
{
    // The flag, not the present window, decides, so a pop happens just when the press pushed a
    // cursor.
    if (myCursorPushed)
        popCursor();
    myCursorPushed = false;
    releasePointer();
    update(event, UI_VALUE_CHANGED);
    UI_SliderRange::leftRelease(event);
}
