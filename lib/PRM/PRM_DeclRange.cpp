/*
 * Holds two bounds with their clamp flags and compares ranges; isDefined() is what rangeOr() asks
 * before it falls back to another range.
 */
#include "PRM_DeclRange.h"

PRM_DeclRange::PRM_DeclRange()
    : myClampMin(false), myClampMax(false)
{
}

PRM_DeclRange::PRM_DeclRange(const UT_Value &min, const UT_Value &max,
                             bool clampMin, bool clampMax)
    : myMin(min), myMax(max), myClampMin(clampMin), myClampMax(clampMax)
{
}

bool
PRM_DeclRange::isDefined() const
{
    // A range with just one defined bound counts as undefined.
    return myMin.getType() != UT_Value::UNDEFINED
        && myMax.getType() != UT_Value::UNDEFINED;
}

bool
PRM_DeclRange::operator==(const PRM_DeclRange &other) const
{
    return myMin == other.myMin && myMax == other.myMax
        && myClampMin == other.myClampMin && myClampMax == other.myClampMax;
}
