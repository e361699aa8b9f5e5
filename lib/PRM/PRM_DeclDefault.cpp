/*
 * Holds a default either as a fixed value or as a callback that computes it; an object's own
 * callback takes precedence over its value in both getValue() and comparison.
 */
#include "PRM_DeclDefault.h"

PRM_DeclDefault::PRM_DeclDefault()
    : myCompare(0), myCallback(nullptr)
{
}

PRM_DeclDefault::PRM_DeclDefault(const UT_Value &value, unsigned char compare)
    : myCompare(compare), myValue(value), myCallback(nullptr)
{
}

PRM_DeclDefault::PRM_DeclDefault(int value, unsigned char compare)
    : myCompare(compare), myValue(value), myCallback(nullptr)
{
}

PRM_DeclDefault::PRM_DeclDefault(float value, unsigned char compare)
    : myCompare(compare), myValue(value), myCallback(nullptr)
{
}

PRM_DeclDefault::PRM_DeclDefault(bool value, unsigned char compare)
    : myCompare(compare), myValue(value), myCallback(nullptr)
{
}

PRM_DeclDefault::PRM_DeclDefault(const char *text, unsigned char compare)
    : myCompare(compare), myValue(text), myCallback(nullptr)
{
}

PRM_DeclDefault::PRM_DeclDefault(Callback callback, unsigned char compare)
    : myCompare(compare), myCallback(callback)
{
}

UT_Value
PRM_DeclDefault::getValue(const char *context) const
{
    // The callback runs anew on each call and its result is not stored, so two calls may return
    // different values.
    if (myCallback)
        return myCallback(context);
    return myValue;
}

bool
PRM_DeclDefault::operator==(const PRM_DeclDefault &other) const
{
    // The compare byte is part of the identity: equal values with bytes 0 and 1 are different
    // defaults.
    if (myCompare != other.myCompare)
        return false;
    if (myCallback)
        return myCallback == other.myCallback;
    // Two undefined values count as equal here, without consulting UT_Value's own operator.
    if (myValue.getType() == UT_Value::UNDEFINED
        && other.myValue.getType() == UT_Value::UNDEFINED)
        return true;
    return myValue == other.myValue;
}
