/*
 * Turns a key into text and back: save and load use two braced words, write and writeValue the
 * stream form. Type codes arrive as plain ints and pass through knownType before a value is built,
 * in the constructor, makeZero and load alike.
 */
#include "FC_KeyPoint.h"

#include "OS_Stream.h"
#include "UT_CharString.h"

namespace {

UT_Value::Type
knownType(int type)
{
    return type >= UT_Value::FLOAT && type <= UT_Value::UNDEFINED ? UT_Value::Type(type)
                                                                   : UT_Value::UNDEFINED;
}

} // namespace

FC_KeyPoint::FC_KeyPoint(int valueType)
    : myTime(1.0f), myValue(knownType(valueType))
{
}

UT_Value
FC_KeyPoint::makeZero(int valueType)
{
    return UT_Value(knownType(valueType));
}

void
FC_KeyPoint::save(UT_CharString &out) const
{
    out.append('{');
    myTime.toString(out);
    out.append("} {");
    myValue.toString(out, false);
    out.append('}');
}

bool
FC_KeyPoint::load(const std::vector<char *> &words, int valueType)
{
    if (words.size() != 2)
        return false;
    UT_Frame time;
    UT_Value value(knownType(valueType));
    if (!time.fromString(words[0]) || !value.fromString(words[1], false))
        return false;
    // Both words have been read into locals by now, so a failed load leaves the old time and value
    // in place.
    myTime = time;
    myValue = value;
    return true;
}

bool
FC_KeyPoint::writeValue(OS_Stream &stream, const UT_Value &value)
{
    return value.save(stream, false);
}

bool
FC_KeyPoint::write(OS_Stream &stream) const
{
    if (!myValue.save(stream, false))
        return false;
    stream << "@";
    return myTime.save(stream);
}
