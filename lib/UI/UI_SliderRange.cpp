/*
 * Holds what the sliders share: the interval, its optional source vector, the axis and the pointer
 * grab. A change of the value or an invalid layout leads to updateGeometry, which a derived class
 * overrides to place its parts, while a look that is an LO_Range is also handed the interval and
 * the value.
 */
#include "UI_SliderRange.h"

#include "LO_Range.h"
#include "RE_Event.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UI_Vector.h"

#include <algorithm>

UI_SliderRange::UI_SliderRange(bool vertical, LO_Look *look, int width, int height)
    : UI_Feel(look, width, height), myVertical(vertical)
{
    setLocateSensitive(true);
    setPressSensitive(true);
}

UI_SliderRange::~UI_SliderRange()
{
    if (myRangeValue)
        myRangeValue->removeInterest(this);
}

void
UI_SliderRange::interestDeleted(UI_Object *deleted)
{
    if (deleted && deleted == myRangeValue)
        myRangeValue = nullptr;
    UI_Feel::interestDeleted(deleted);
}

void
UI_SliderRange::valueChanged(int reason)
{
    updateGeometry();
    if (auto *range = dynamic_cast<LO_Range *>(getLook()))
        if (UI_Value *value = getValue())
            range->setValue(value->getValue());
    UI_Feel::valueChanged(reason);
}

void
UI_SliderRange::layout()
{
    if (isLayoutValid())
        return;
    bool previous = beginLayout();
    // The size must be settled before updateGeometry, which works from the requested width and
    // height.
    if (getRequestedWidth() <= 0 || getRequestedHeight() <= 0)
        setNaturalSize();
    updateGeometry();
    endLayout(previous);
}

void
UI_SliderRange::keepMinimumSize(int &width, int &height)
{
    width = std::max(width, 14);
    height = std::max(height, 14);
}

void
UI_SliderRange::setRange(float min, float max)
{
    myMin = min;
    myMax = max;
    if (auto *range = dynamic_cast<LO_Range *>(getLook()))
        range->setRange(min, max);
}

void
UI_SliderRange::setRangeValue(UI_Vector *range)
{
    if (myRangeValue)
        myRangeValue->removeInterest(this);
    myRangeValue = range;
    // Without a vector the last interval stays in force.
    if (!myRangeValue)
        return;
    myRangeValue->addInterest(this, static_cast<UI_EventMethod>(&UI_SliderRange::onRangeChanged));
    // Reads at once, since the interest reports only later changes.
    readRangeValue();
}

void
UI_SliderRange::onRangeChanged(UI_Event *)
{
    readRangeValue();
}

void
UI_SliderRange::readRangeValue()
{
    if (myRangeValue)
        setRange(myRangeValue->getFloatElement(0), myRangeValue->getFloatElement(1));
}

int
UI_SliderRange::axisOf(const RE_Event &event) const
{
    return myVertical ? event.getY() : event.getX();
}

void
UI_SliderRange::grabPointer()
{
    UI_Feel *holder = getGrabFeel();
    // The grab is taken when nobody holds it or an unrelated feel does; an ancestor's grab is left
    // alone, and releasePointer gives up only this feel's own.
    if (!holder || (holder != this && !isDescendantOf(holder)))
        setGrab(true);
}

void
UI_SliderRange::releasePointer()
{
    if (getGrabFeel() == this)
        setGrab(false);
}
