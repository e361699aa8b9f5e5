/*
 * Edits and queries the animation curve of a parameter: keys are set and removed, the whole curve
 * is replaced, and the declared default is restored. The edits work on myCurve, which may be null,
 * so methods test for it or create it. An edit saves the undo state before it touches the curve
 * and announces the change afterwards with the affected frame range. setCurve() takes that range
 * from getChangedRange(), which compares the old and the new curve.
 */
#include "PRM_Parm.h"

#include "FC_Curve.h"
#include "FC_CurveTree.h"
#include "FRD_Value.h"
#include "MSG_Address.h"
#include "MSG_Undo.h"
#include "MSG_UndoDisabled.h"
#include "MSG_UndoScope.h"
#include "OS_Printf.h"
#include "OS_Stream.h"
#include "PRM_Decl.h"
#include "PRM_DeclRange.h"
#include "PRM_LoadFixups.h"
#include "PRM_Owner.h"
#include "PRM_ParmPrivate.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "UT_String.h"
#include "UT_Value.h"
#include "XPR_EvalContext.h"
#include "XPR_NodeParm.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

bool
PRM_Parm::setKey(const UT_Value &value, const UT_Frame &time, bool userSet)
{
    if (!myCurve)
        return false;
    saveUndo(VALUE_CHANGED, theFrameOne);
    bool structureChanges = true;
    bool ok;
    {
        // The state before the edit is already saved, so the key insertion and the value change
        // below must not record undo steps of their own.
        MSG_UndoDisabled disabled;
        if (isAnimated())
        {
            const FC_KeyPoint &key = myCurve->getKey(unsigned(myCurve->getNearestKeyIndex(time)));
            // With a nearest key of value 5 at frame 1, setting 5 at frame 10 gives true, and the
            // new key is announced below although its value is not new. Setting 7 there gives
            // false, and the block below stays silent. A curve without keys keeps the initial
            // true.
            structureChanges = key.getTime().compare(time) != 0 && key.getValue() == value;
        }
        myCurve->insertKey(time, 0);
        ok = setValue(value, time, userSet, true);
        // A key of the value the curve already has changes no value, but
        // the user set it all the same.
        if (ok && userSet)
            setFlag(FLAG_USER_SET, true);
    }
    if (structureChanges)
    {
        UT_FrameRange range;
        myCurve->getAffectedRange(time, range);
        notifyChanged(VALUE_CHANGED, userSet ? 2 : 0, range);
    }
    return ok;
}

bool
PRM_Parm::removeKey(const UT_Frame &time)
{
    if (!isKeyAt(time))
        return false;
    saveUndo(VALUE_CHANGED, theFrameOne);
    UT_FrameRange range;
    // The range is taken while the key still exists; after the removal its neighbours alone could
    // not tell which key had gone.
    myCurve->getAffectedRange(time, range);
    // isKeyAt() has established that the nearest key lies exactly at this time, so the index is
    // valid and no other key can be hit.
    bool ok = myCurve->removeKey(unsigned(myCurve->getNearestKeyIndex(time)));
    notifyChanged(VALUE_CHANGED, 0, range);
    return ok;
}

bool
PRM_Parm::isKeyAt(const UT_Frame &time) const
{
    if (!myCurve || myCurve->getNumKeys() == 0)
        return false;
    int nearest = myCurve->getNearestKeyIndex(time);
    return nearest >= 0 && myCurve->getKey(unsigned(nearest)).getTime().compare(time) == 0;
}

bool
PRM_Parm::makeConstantAt(const UT_Frame &time)
{
    if (!myCurve)
        return false;
    FC_Curve constant(myValueType);
    UT_Value value{UT_Value::Type(myValueType)};
    // When the evaluation fails, the curve is still replaced, by a newly made one without a value
    // set, and the result is still true.
    if (myCurve->evaluate(value, time))
        constant.setValueAt(value, time);
    setCurve(constant, false, true);
    return true;
}

void
PRM_Parm::setCurve(const FC_Curve &curve, bool userSet, bool notify)
{
    if (curve.getValueType() != myValueType)
        OS_NOT_REACHED("Curves need to be the same type");
    if (!myCurve)
        myCurve = new FC_Curve(myValueType);
    MSG_UndoScope block("parameter change");
    if (notify)
        saveUndo(VALUE_CHANGED, theFrameOne);
    UT_FrameRange range;
    // The comparison needs the old curve, so it has to come before the assignment overwrites it.
    getChangedRange(*myCurve, curve, range);
    *myCurve = curve;
    // The flag is only raised here; passing false leaves an earlier user setting in place.
    if (userSet)
        setFlag(FLAG_USER_SET, true);
    if (notify)
        notifyChanged(VALUE_CHANGED, userSet ? 2 : 0, range);
}

void
PRM_Parm::getCurveText(UT_CharString &out) const
{
    if (myCurve)
        myCurve->save(out);
}

// Narrows the change to the keys around it, once from the front and once from the back. With keys
// at 1, 10, 20 and 30 in both curves and a new value only at 20, the front pass stops at index 2
// and starts the range at 10, the back pass ends it at 30. A side that cannot be narrowed stays at
// the frame limit.
void
PRM_Parm::getChangedRange(const FC_Curve &oldCurve, const FC_Curve &newCurve,
                          UT_FrameRange &range)
{
    unsigned oldKeys = oldCurve.getNumKeys();
    unsigned newKeys = newCurve.getNumKeys();
    if (oldKeys == 0 || newKeys == 0 || oldCurve.getValueType() != newCurve.getValueType())
    {
        // Without keys in both curves there is no shared key that could bound the change.
        range = UTfullFrameRange;
        return;
    }
    auto keysEqual = [](const FC_KeyPoint &a, const FC_KeyPoint &b) {
        return a.getTime().compare(b.getTime()) == 0 && a.getValue() == b.getValue();
    };
    float start = UT_Frame::MIN_FRAME;
    float end = UT_Frame::MAX_FRAME;
    unsigned m = oldKeys < newKeys ? oldKeys : newKeys;

    if (oldCurve.getBeforeMode() == newCurve.getBeforeMode()
        && keysEqual(oldCurve.getKey(0), newCurve.getKey(0)))
    {
        unsigned i = 1;
        for (; i < m; ++i)
            if (!keysEqual(oldCurve.getKey(i), newCurve.getKey(i))
                || !(*oldCurve.getSegment(i - 1) == *newCurve.getSegment(i - 1)))
            {
                start = oldCurve.getKey(i - 1).getTime();
                break;
            }
        // One curve goes on after the shared keys: 1, 10 against 1, 10, 20 differs from frame 10
        // on.
        if (i == m && oldKeys != newKeys)
            start = oldCurve.getKey(m - 1).getTime();
    }

    if (m >= 2 && oldCurve.getAfterMode() == newCurve.getAfterMode()
        && keysEqual(oldCurve.getKey(oldKeys - 1), newCurve.getKey(newKeys - 1)))
    {
        // The curves are paired from their last keys, so each needs its own index when the key
        // counts differ.
        unsigned i = oldKeys - 1;
        unsigned j = newKeys - 1;
        bool differs = false;
        while (i > 0 && j > 0)
        {
            if (!keysEqual(oldCurve.getKey(i - 1), newCurve.getKey(j - 1))
                || !(*oldCurve.getSegment(i - 1) == *newCurve.getSegment(j - 1)))
            {
                differs = true;
                break;
            }
            --i;
            --j;
        }
        if (differs)
            end = oldCurve.getKey(i).getTime();
        else if (i == 0 && j == 0)
            end = UT_Frame::MIN_FRAME;
        else if (oldKeys != newKeys)
            end = oldCurve.getKey(i).getTime();
    }
    range.setStartEnd(UT_Frame(start), UT_Frame(end));
}

UT_Frame
PRM_Parm::getPrevKeyTime(const UT_Frame &time) const
{
    return myCurve ? myCurve->getPrevKeyTime(time) : time;
}

UT_Frame
PRM_Parm::getNextKeyTime(const UT_Frame &time) const
{
    return myCurve ? myCurve->getNextKeyTime(time) : time;
}

void
PRM_Parm::collectKeyTimes(PRM_KeyTimeSet &times) const
{
    if (myCurve)
        myCurve->collectKeyTimes(times);
}

bool
PRM_Parm::isAtDefault() const
{
    if (!myCurve)
        return false;
    // The default is built in a temporary parameter of the same declaration and only the curves
    // are compared; the user-set flag plays no part.
    PRM_Parm temporary(getOwners(), nullptr, getDecl());
    {
        MSG_UndoDisabled disabled;
        temporary.revertToDefault();
    }
    return *myCurve == *temporary.myCurve;
}

bool
PRM_Parm::isAnimated() const
{
    return myCurve && myCurve->getNumKeys() > 0;
}

bool
PRM_Parm::hasExpression() const
{
    return myCurve && myCurve->hasExpression();
}

void
PRM_Parm::revertToDefault()
{
    UT_Value value = getDefaultValue();
    // Remembered before the reset, because a parameter that had no curve gets neither an undo step
    // nor a notification.
    bool hadCurve = myCurve != nullptr;
    if (hadCurve)
        saveUndo(VALUE_CHANGED, theFrameOne);
    clearUserSet();
    resetCurve();
    if (value.getType() != UT_Value::UNDEFINED)
        setValue(value, theFrameOne, false, false);
    if (hadCurve)
        notifyChanged(VALUE_CHANGED, 0, UTfullFrameRange);
}
