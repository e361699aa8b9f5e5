/*
 * Keeps an offset in the inherited curve and adds the master's value at the same time on every
 * read; a write subtracts the master's value first and hands the rest to PRM_Parm. The master is
 * looked up through the parent on each call, so reads and writes of the channel's value fail when
 * the parent is no master-delta list. The master is read without its clamp, and the declared range
 * is applied here only to the sum.
 */
#include "PRM_ParmDelta.h"

#include "FC_Curve.h"
#include "PRM_Decl.h"
#include "PRM_MasterDeltaList.h"
#include "PRM_ParmMaster.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"

namespace {

// value += sign * other, for the numeric mixes a master and its deltas can
// have: equal types, and a float with an integer either way. False for
// anything else (texts, booleans, vectors of another kind).
bool
combine(UT_Value &value, const UT_Value &other, int sign)
{
    UT_Value::Type a = value.getType();
    UT_Value::Type b = other.getType();
    if (a == b && (a == UT_Value::FLOAT || a == UT_Value::INT || a == UT_Value::FLOATVEC
                   || a == UT_Value::INTVEC))
    {
        if (sign > 0)
            value += other;
        else
            value -= other;
        return true;
    }
    float x;
    if (a == UT_Value::FLOAT && b == UT_Value::INT)
        x = float(other.getInt());
    else if (a == UT_Value::INT && b == UT_Value::FLOAT)
        x = other.getFloat();
    else
        return false;
    if (sign > 0)
        value += x;
    else
        value -= x;
    return true;
}

} // namespace

PRM_ParmDelta::PRM_ParmDelta(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl)
    : PRM_Parm(owners, parent, decl)
{
}

PRM_ParmDelta::~PRM_ParmDelta() = default;

PRM_ParmMaster *
PRM_ParmDelta::getMaster() const
{
    // The cast also gives null for a null parent, so one test covers both a lone delta and one
    // under another kind of parent.
    const PRM_MasterDeltaList *list = dynamic_cast<const PRM_MasterDeltaList *>(getParent());
    return list ? list->getMaster() : nullptr;
}

bool
PRM_ParmDelta::getOffset(UT_Value &out, const UT_Frame &time) const
{
    return PRM_Parm::evaluate(out, time);
}

bool
PRM_ParmDelta::evaluate(UT_Value &out, const UT_Frame &time) const
{
    const PRM_ParmMaster *master = getMaster();
    if (!master)
        return false;
    UT_Value masterValue;
    // The qualified call bypasses virtual dispatch and reads the master's own curve. With a master
    // of 10 and an offset of 2.5 the result is 12.5.
    if (!master->PRM_Parm::evaluate(masterValue, time))
        return false;
    // The sum is built in a local, so that out keeps its old value when the offset can't be read
    // or the types don't mix.
    UT_Value offset;
    if (!PRM_Parm::evaluate(offset, time) || !combine(offset, masterValue, 1))
        return false;
    out = offset;
    return true;
}

bool
PRM_ParmDelta::getValueOver(const UT_Value &masterValue, UT_Value &out,
                            const UT_Frame &time) const
{
    // A constant float offset over a float master adds as combine() does,
    // without the values copied on the way.
    float constant = 0.0f;
    // An animated or non-float offset makes constantFloat() false and takes the general path
    // below, which gives the same sum.
    if (masterValue.getType() == UT_Value::FLOAT && constantFloat(constant))
    {
        constant += masterValue.getFloat();
        out = UT_Value(constant);
        clampToRange(out);
        return true;
    }
    UT_Value offset;
    if (!PRM_Parm::evaluate(offset, time) || !combine(offset, masterValue, 1))
        return false;
    out = offset;
    clampToRange(out);
    return true;
}

bool
PRM_ParmDelta::getValue(UT_Value &out, const UT_Frame &time) const
{
    if (!evaluate(out, time))
        return false;
    clampToRange(out);
    return true;
}

bool
PRM_ParmDelta::setValue(const UT_Value &value, const UT_Frame &time, bool userSet,
                        bool notify)
{
    const PRM_ParmMaster *master = getMaster();
    if (!master)
        return false;
    UT_Value masterValue;
    if (!master->PRM_Parm::evaluate(masterValue, time))
        return false;
    // Writing 12 over a master of 10 stores 2; when the master later moves to 15, the channel
    // reads 17.
    UT_Value offset(value);
    if (!combine(offset, masterValue, -1))
        return false;
    return PRM_Parm::setValue(offset, time, userSet, notify);
}

void
PRM_ParmDelta::revertToDefault()
{
    UT_Value value = getDefaultValue();
    // Integer parameters keep floats in their curve, as setValue stores.
    if (value.getType() == UT_Value::INT && getValueType() == UT_Value::FLOAT)
        value = UT_Value(float(value.getInt()));
    bool hadCurve = myCurve != nullptr;
    // The undo record has to come before the next two calls, which discard the user-set flag and
    // the old curve.
    if (hadCurve)
        saveUndo(VALUE_CHANGED, UT_Frame(1.0f));
    clearUserSet();
    resetCurve();
    // Numeric defaults go straight into the curve, not through setValue(), which would subtract
    // the master. A default of 0 therefore leaves the channel equal to its master.
    if (value.getType() == UT_Value::STRING)
        setFromString(value.getString(), false);
    else if (value.getType() != UT_Value::UNDEFINED && myCurve)
        myCurve->setValueAt(value, UT_Frame(1.0f));
    if (hadCurve)
        notifyChanged(VALUE_CHANGED, 0, UTfullFrameRange);
}
