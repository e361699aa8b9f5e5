/*
 * Keeps a position inside a range, with the range and the visible proportion held in owned values
 * that can be observed apart from the position. Both setRange and step rely on constrainValue to
 * bring the position back between the ends. Storing and announcing are separate: setRange and step
 * only store, rangeChanged announces, and setProportion does both.
 */
#include "UI_ScrollValue.h"

#include "UI_Event.h"
#include "UI_Vector.h"

#include <algorithm>
#include <vector>

namespace {

// Differences strictly inside this count as no change.
const float theTolerance = 0.00001f;

bool
near(float a, float b)
{
    // A NaN on either side fails both comparisons, so it counts as a change.
    float d = a - b;
    return d > -theTolerance && d < theTolerance;
}

} // namespace

UI_ScrollValue::UI_ScrollValue(float smallStep, float largeStep, float a, float b)
    : UI_Value(0.0f), mySmallStep(smallStep), myLargeStep(largeStep),
      myRange(new UI_Vector(2, false)), myProportion(new UI_Value(1.0f))
{
    // The elements stay 0 until the range is first announced.
    myRange->setFloatVector({std::min(a, b), std::max(a, b)});
}

UI_ScrollValue::~UI_ScrollValue()
{
    delete myProportion;
    delete myRange;
}

void
UI_ScrollValue::setSteps(float small, float large)
{
    mySmallStep = small;
    myLargeStep = large;
}

void
UI_ScrollValue::getSteps(float &small, float &large) const
{
    small = mySmallStep;
    large = myLargeStep;
}

void
UI_ScrollValue::setRange(float a, float b)
{
    float low = b > a ? a : b;
    float high = b > a ? b : a;
    float oldLow, oldHigh;
    getRange(oldLow, oldHigh);
    // The comparison is with the stored range, so tiny drifts add up across calls until they pass
    // the tolerance and are stored.
    if (near(low, oldLow) && near(high, oldHigh))
        return;
    myRange->setFloatVector({low, high});
    constrainValue();
}

void
UI_ScrollValue::getRange(float &low, float &high) const
{
    low = myRange->getFloatElement(0);
    high = myRange->getFloatElement(1);
}

void
UI_ScrollValue::constrainValue()
{
    float low, high;
    getRange(low, high);
    // Equal ends pass this test and pin the position to that one number.
    if (high < low)
        return;
    // The stores below go to the held value directly: they must not
    // constrain again.
    UT_Value &held = value();
    switch (held.getType())
    {
    case UT_Value::FLOAT:
        if (held.getFloat() < low)
            held.setFloat(low);
        else if (held.getFloat() > high)
            held.setFloat(high);
        break;
    case UT_Value::INT:
        // The comparison is made in float, but the stored bound drops its fraction: with a high
        // end of 7.5, a held 9 becomes 7.
        if (float(held.getInt()) < low)
            held.setInt(int(low));
        else if (float(held.getInt()) > high)
            held.setInt(int(high));
        break;
    case UT_Value::FLOATVEC:
    {
        std::vector<float> entries;
        getFloatVector(entries);
        // Entries are clamped one by one: in a range of 0 to 10, {-1, 5, 12} becomes {0, 5, 10}.
        for (float &x : entries)
            x = x < low ? low : (x > high ? high : x);
        held.setFloatVector(entries);
        break;
    }
    case UT_Value::INTVEC:
    {
        std::vector<int> entries;
        getIntVector(entries);
        int lo = int(low), hi = int(high);
        for (int &x : entries)
            x = x < lo ? lo : (x > hi ? hi : x);
        held.setIntVector(entries);
        break;
    }
    default: break;
    }
}

bool
UI_ScrollValue::step(int direction)
{
    float delta = 0.0f;
    switch (direction)
    {
    case 0: delta = mySmallStep; break;
    case 1: delta = -mySmallStep; break;
    case 2: delta = myLargeStep; break;
    case 3: delta = -myLargeStep; break;
    default: break;
    }
    if (delta == 0.0f)
        return false;
    float old = getFloat();
    setFloat(old + delta);
    // The position is read back because the store may have been constrained: at 9.5 with a high
    // end of 10, a step of 1 moves it by 0.5 and gives true, and the next step gives false.
    return !near(getFloat(), old);
}

void
UI_ScrollValue::rangeChanged(UI_Object *source)
{
    myRange->changed(source, UI_VALUE_CHANGED);
    changed(source, UI_VALUE_RANGE_CHANGED);
}

float
UI_ScrollValue::getProportion() const
{
    return myProportion->getFloat();
}

void
UI_ScrollValue::setProportion(float x, UI_Object *source)
{
    if (x == myProportion->getFloat())
        return;
    myProportion->setFloat(x);
    myProportion->changed(source, UI_VALUE_CHANGED);
}
