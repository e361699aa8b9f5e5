/*
 * Connects the keyed curve to its segments: the curve passes key indices i and j, and keyAt()
 * turns them into the times and values that a segment works with.
 */
#include "FC_Curve.h"

#include "FC_Linear.h"

FC_Curve::FC_Curve(int valueType)
    : FC_Base<FC_KeyPoint, UT_Value>(valueType)
{
}

FC_Curve::~FC_Curve() = default;

FC_Interp *
FC_Curve::createSegment() const
{
    return new FC_Linear;
}

bool
FC_Curve::evaluateSegment(UT_Value &out, const UT_Frame &time, const FC_Interp &segment,
                          unsigned i, unsigned j) const
{
    // The value pointers refer to the curve's own keys or default value, so they hold only while
    // the keys stay unchanged.
    UT_Frame t0, t1;
    const UT_Value *v0, *v1;
    keyAt(i, t0, v0);
    keyAt(j, t1, v1);
    return segment.evaluate(out, time, t0, *v0, t1, *v1);
}

void
FC_Curve::splitSegment(const FC_Interp &segment, FC_Interp *&out, const UT_Frame &time,
                       unsigned i, unsigned j) const
{
    UT_Frame t0, t1;
    const UT_Value *v0, *v1;
    keyAt(i, t0, v0);
    keyAt(j, t1, v1);
    segment.split(out, time, t0, *v0, t1, *v1);
}
