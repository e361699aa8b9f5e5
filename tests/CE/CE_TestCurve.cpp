/*
 * Backs the abstract curve interface with a real float curve, so that editor code can be run
 * without a node or parameter. Selection is kept beside the curve in a vector that runs parallel
 * to its keys, and a curve without keys evaluates to the constant. Texts handed in are recorded
 * and not parsed, so they leave the keys as they were.
 */
#include "CE_TestCurve.h"

#include "FC_Interp.h"
#include "UT_CharString.h"
#include "UT_Frame.h"
#include "UT_Value.h"

CE_TestCurve::CE_TestCurve(const char *name, float constant)
    : myName(name), myConstant(constant), myCurve(UT_Value::FLOAT)
{
}

CE_TestCurve::~CE_TestCurve() = default;

// The selection flag goes to the end of mySelected, which matches the key's index only while keys
// arrive in time order. With the third key n is 3, so segment 1, between keys 1 and 2, gets the
// new interpolation.
void
CE_TestCurve::addKey(float time, float value, int kind)
{
    const unsigned index = myCurve.insertKey(UT_Frame(time), 0);
    myCurve.getKey(index).setValue(UT_Value(value));
    mySelected.push_back(false);
    const int n = int(myCurve.getNumKeys());
    if (n >= 2)
        setSegmentAt(n - 2, FC_Interp::create(kind));
}

// Takes the segment over even when the index is out of range, by deleting it, so the caller must
// not use it after such a call.
void
CE_TestCurve::setSegmentAt(int index, FC_Interp *segment)
{
    if (index >= 0 && unsigned(index) < myCurve.getNumSegments())
        myCurve.setSegment(unsigned(index), segment);
    else
        delete segment;
}

void
CE_TestCurve::select(int index, bool on)
{
    if (index >= 0 && size_t(index) < mySelected.size())
        mySelected[size_t(index)] = on;
}

bool
CE_TestCurve::isKeySelected(int index) const
{
    return index >= 0 && size_t(index) < mySelected.size() && mySelected[size_t(index)];
}

int
CE_TestCurve::getNumKeys() const
{
    return int(myCurve.getNumKeys());
}

void
CE_TestCurve::getKey(int index, float &time, float &value) const
{
    // There is no range check here, unlike in the selection and segment queries: index must lie
    // between 0 and getNumKeys() - 1.
    const FC_KeyPoint &key = myCurve.getKey(unsigned(index));
    time = key.getTime();
    value = key.getValue().getFloat();
}

const FC_Interp *
CE_TestCurve::getSegmentInterp(int index) const
{
    if (index < 0 || unsigned(index) >= myCurve.getNumSegments())
        return nullptr;
    return myCurve.getSegment(unsigned(index));
}

bool
CE_TestCurve::evaluate(float time, float &value) const
{
    // Counted before any return, so a call that fails or yields the constant counts too.
    ++myEvaluations;
    if (myCurve.getNumKeys() == 0)
    {
        value = myConstant;
        return true;
    }
    UT_Value out;
    if (!myCurve.evaluate(out, UT_Frame(time)))
        return false;
    value = out.getFloat();
    return true;
}

bool
CE_TestCurve::getCurveText(UT_CharString &out) const
{
    out = "";
    myCurve.save(out);
    return true;
}

bool
CE_TestCurve::setFromText(const char *line)
{
    myLines.emplace_back(line ? line : "");
    return true;
}
