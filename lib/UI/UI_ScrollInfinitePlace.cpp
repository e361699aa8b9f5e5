// The scroll area's placement: the cached transform of the plane, and the
// values the children were placed with, by which a scroll moves their
// placements instead of making them again.

#include "UI_ScrollInfinite.h"

#include "UI_Value.h"

#include <algorithm>
#include <cmath>

void
UI_ScrollInfinite::invalidatePlacement()
{
    UI_Container::invalidatePlacement();
    myTransformValid = false;
    myPlacedValuesKnown = false;
}

void
UI_ScrollInfinite::place(bool useParentTransform)
{
    if (isPlacementValid())
        return;
    UI_Container::place(useParentTransform);
    notePlaced();
}

void
UI_ScrollInfinite::placeTransformed(const UT_Matrix3 &m)
{
    if (isPlacementValid())
        return;
    UI_Container::placeTransformed(m);
    notePlaced();
}

void
UI_ScrollInfinite::currentValues(float values[4]) const
{
    values[0] = myScrollX ? myScrollX->getFloat() : 0.0f;
    values[1] = myScrollY ? myScrollY->getFloat() : 0.0f;
    values[2] = myScaleX ? myScaleX->getFloat() : 1.0f;
    values[3] = myScaleY ? myScaleY->getFloat() : 1.0f;
}

void
UI_ScrollInfinite::notePlaced()
{
    currentValues(myPlacedValues);
    myPlacedValuesKnown = true;
}

bool
UI_ScrollInfinite::offsetChildren(const float before[4])
{
    float now[4];
    currentValues(now);
    const float dx = now[0] - before[0], dy = now[1] - before[1];
    // Only a whole-pixel move of the plane at the scale of 1 moves every
    // placed rectangle by the same amount: at other scales a corner may lie
    // half-way between pixels, where rounding does not follow a shift.
    if (now[2] != 1.0f || now[3] != 1.0f || before[2] != 1.0f || before[3] != 1.0f
        || dx != std::round(dx) || dy != std::round(dy))
        return false;
    for (UI_Feel *child : getChildren())
    {
        if (!child)
            break;
        if (!child->offsetPlacement(-int(dx), -int(dy)))
            return false;
    }
    myTransformValid = false;
    notePlaced();
    return true;
}

bool
UI_ScrollInfinite::placedAtCurrentValues() const
{
    if (!myPlacedValuesKnown || !isPlacementValid())
        return false;
    float now[4];
    currentValues(now);
    return std::equal(now, now + 4, myPlacedValues);
}

bool
UI_ScrollInfinite::buildTransform(UT_Matrix3 &m, bool withAncestors, bool withOwnOffset)
{
    if (myTransformValid && myTransformAncestors == withAncestors
        && myTransformOffset == withOwnOffset)
    {
        m = myTransform;
        return true;
    }
    bool applied = false;
    if (withAncestors && getParent())
        applied = getParent()->buildTransform(m, true, false) || applied;
    if (withOwnOffset)
    {
        m.translate(-(myScrollX ? myScrollX->getFloat() : 0.0f),
                    -(myScrollY ? myScrollY->getFloat() : 0.0f));
        applied = true;
    }
    if (withAncestors && (myScaleX || myScaleY))
    {
        UT_Matrix3 scaled;
        scaled.scale(myScaleX ? myScaleX->getFloat() : 1.0f, myScaleY ? myScaleY->getFloat() : 1.0f);
        scaled *= m;
        m = scaled;
        applied = true;
    }
    if (applied)
    {
        myTransform = m;
        myTransformValid = true;
        myTransformAncestors = withAncestors;
        myTransformOffset = withOwnOffset;
    }
    return applied;
}
