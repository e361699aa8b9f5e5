/*
 * Changes a value by the pointer's motion between events, with no track or end position. The press
 * records the position and chooses between the value and the scale value; update then applies each
 * motion, announces it and records the new position. Middle button events run through the left
 * button methods, so both buttons share this state.
 */
#include "UI_SliderInfinite.h"

#include "LO_Look.h"
#include "RE_Event.h"
#include "UI_Event.h"
#include "UI_Value.h"

#include <algorithm>

UI_SliderInfinite::UI_SliderInfinite(bool vertical, LO_Look *look, int width, int height)
    : UI_Feel(look, width, height), myVertical(vertical)
{
    setLocateSensitive(true);
    setValueSensitive(true);
}

UI_SliderInfinite::~UI_SliderInfinite()
{
    if (myScaleValue)
        myScaleValue->removeInterest(this);
}

void
UI_SliderInfinite::interestDeleted(UI_Object *deleted)
{
    // If the scale value goes away during a scaling drag, update finds a null target and merely
    // follows the pointer.
    if (deleted && deleted == myScaleValue)
        myScaleValue = nullptr;
    UI_Feel::interestDeleted(deleted);
}

void
UI_SliderInfinite::setScaleValue(UI_Value *value)
{
    if (myScaleValue)
        myScaleValue->removeInterest(this);
    myScaleValue = value;
    if (value)
        value->addInterest(this, static_cast<UI_EventMethod>(&UI_SliderInfinite::onScale));
}

void
UI_SliderInfinite::scaleChanged(UI_Event *)
{
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

int
UI_SliderInfinite::axisOf(const RE_Event &event) const
{
    return myVertical ? event.getY() : event.getX();
}

void
UI_SliderInfinite::update(RE_Event &event, int reason)
{
    int p = axisOf(event);
    int d = myLastPos - p;
    UI_Value *target = myScaling ? myScaleValue : getValue();
    // A drag without motion along the axis is dropped, but the release goes on to announce the
    // final value even when nothing moved.
    if (!target || (d == 0 && reason != UI_VALUE_CHANGED))
    {
        myLastPos = p;
        return;
    }
    if (d != 0)
    {
        if (myScaling)
        {
            int n = std::max(1, std::min(getRequestedWidth(), 100));
            float min = 0.0f, max = 0.0f;
            target->getRange(min, max);
            // For a scale range of 0 to 10 and a requested width of 200, n is 100, so a coordinate
            // growing by 20 adds 2. The lower bound of 1 on n avoids dividing by zero.
            target->setFloat(target->getFloat() - float(d) * (max - min) / float(n));
        }
        else
            target->setFloat(target->getFloat() + float(d));
    }
    target->changed(this, reason);
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
    myLastPos = p;
}

void
UI_SliderInfinite::leftPress(RE_Event &event)
{
    UI_Feel::leftPress(event);
    myLastPos = axisOf(event);
    // Chosen once per press; pressing or letting go of Ctrl during the drag does not switch
    // targets.
    myScaling = event.isCtrlDown() && myScaleValue;
    setPressed(true);
    UI_Feel *holder = getGrabFeel();
    if (!holder || (holder != this && !isDescendantOf(holder)))
        setGrab(true);
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
UI_SliderInfinite::leftDrag(RE_Event &event)
{
    update(event, UI_VALUE_ACTIVE);
}

void
UI_SliderInfinite::leftRelease(RE_Event &event)
{
    UI_Feel::leftRelease(event);
    update(event, UI_VALUE_CHANGED);
    setPressed(false);
    // A grab held by an ancestor was left in place at the press and is not ended here.
    if (getGrabFeel() == this)
        setGrab(false);
}

void
UI_SliderInfinite::middlePress(RE_Event &event)
{
    leftPress(event);
}

void
UI_SliderInfinite::middleDrag(RE_Event &event)
{
    leftDrag(event);
}

void
UI_SliderInfinite::middleRelease(RE_Event &event)
{
    leftRelease(event);
}

void
UI_SliderInfinite::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    place(true);
    LO_Look *look = getLook();
    if (!look)
        return;
    // A press reaches the look only as the selected state; located and pressed are passed as
    // false.
    look->setState(isEnabled(), false, isSelected() || isPressed(), false, isLocateSensitive(),
                   false);
    int x = getOwnWindow() ? 0 : getRawPlacedX();
    int y = getOwnWindow() ? 0 : getRawPlacedY();
    look->draw(&r, x, y, getRawPlacedWidth(), getRawPlacedHeight(), nullptr);
}
