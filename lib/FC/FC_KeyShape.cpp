/*
 * Gives a key that holds a whole list of values its text forms, its default list and its
 * comparison. Both text forms walk the list in order; load splits the second word again into one
 * word per value and builds a complete new list before touching the key. Equality works element by
 * element through elementsEqual, which treats empty elements specially.
 */
#include "FC_KeyShape.h"

#include "OS_Printf.h"
#include "OS_Stream.h"
#include "UT_CharString.h"
#include "UT_String.h"

#include <cstring>

namespace {

bool
put(OS_Stream &stream, const char *text)
{
    int64_t n = int64_t(std::strlen(text));
    return stream.write(text, n) == n;
}

// Empty values and vectors without elements are equal to their own kind;
// everything else follows value equality.
bool
elementsEqual(const UT_Value &a, const UT_Value &b)
{
    if (a.getType() != b.getType())
        return false;
    switch (a.getType())
    {
    case UT_Value::UNDEFINED:
        return true;
    case UT_Value::FLOATVEC:
    case UT_Value::INTVEC:
        // Settled here so that the result for two empty vectors does not hang on what value
        // equality says; one empty and one filled vector still go on to the comparison below.
        if (a.getVectorSize() == 0 && b.getVectorSize() == 0)
            return true;
        return a == b;
    default:
        return a == b;
    }
}

} // namespace

FC_KeyShape::FC_KeyShape(int valueType)
    : myTime(1.0f), myValueType(valueType)
{
}

FC_KeyShape::ValueType
FC_KeyShape::makeZero(int valueType)
{
    // The code doubles as the length; codes outside the type table give an
    // empty list.
    int n = valueType >= UT_Value::FLOAT && valueType <= UT_Value::UNDEFINED ? valueType : 0;
    return ValueType(size_t(n), UT_Value(UT_Value::UNDEFINED));
}

void
FC_KeyShape::save(UT_CharString &out) const
{
    out.append('{');
    myTime.toString(out);
    out.append("} {");
    for (const UT_Value &value : myValues)
    {
        out.append('{');
        value.toString(out, false);
        out.append("} ");
    }
    out.append('}');
}

bool
FC_KeyShape::load(const std::vector<char *> &words, int)
{
    if (words.size() != 2)
        return false;
    UT_Frame time;
    if (!time.fromString(words[0]))
        return false;
    // The values are split out of a local copy, which has to stay alive as long as valueWords is
    // in use.
    UT_CharString group(words[1]);
    std::vector<char *> valueWords;
    UTsplitWords(group.buffer(), valueWords);
    ValueType values(valueWords.size(), UT_Value(UT_Value::FLOATVEC));
    for (size_t i = 0; i < valueWords.size(); ++i)
    {
        if (!values[i].fromString(valueWords[i], false))
        {
            OSprintf("Load failed %s\n", valueWords[i]);
            return false;
        }
    }
    myTime = time;
    myValues.swap(values);
    return true;
}

bool
FC_KeyShape::writeValue(OS_Stream &stream, const ValueType &values)
{
    bool ok = put(stream, "[");
    // A failed write clears ok and ends the loop, so no further value is sent after it.
    for (size_t i = 0; ok && i < values.size(); ++i)
        ok = put(stream, " ") && values[i].save(stream, false);
    return ok && put(stream, " ]") && stream.getError() == nullptr;
}

bool
FC_KeyShape::write(OS_Stream &stream) const
{
    if (!writeValue(stream, myValues) || !put(stream, "@"))
        return false;
    return myTime.save(stream);
}

bool
FC_KeyShape::valuesEqual(const ValueType &a, const ValueType &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!elementsEqual(a[i], b[i]))
            return false;
    return true;
}

bool
FC_KeyShape::operator==(const FC_KeyShape &other) const
{
    // The value type takes no part: keys made with different type codes are equal when times and
    // lists agree.
    return myTime.compare(other.myTime) == 0 && valuesEqual(myValues, other.myValues);
}
