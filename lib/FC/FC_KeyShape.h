#ifndef FC_KeyShape_h
#define FC_KeyShape_h

#include "UT_Frame.h"
#include "UT_Value.h"

#include <vector>

class OS_Stream;
class UT_CharString;

// A key of a shape curve: a time and a whole list of values (the points of
// a shape at that time). Lists of different keys need not have the same
// length.
class FC_KeyShape
{
public:
    typedef std::vector<UT_Value> ValueType;

    // Time 1 and an empty list; the type is the owning curve's value type.
    explicit FC_KeyShape(int valueType);

    // The default list of a shape curve of the type: as many empty values
    // as the type code says (four for float vectors).
    static ValueType makeZero(int valueType);

    const UT_Frame &getTime() const { return myTime; }
    void setTime(const UT_Frame &time) { myTime = time; }
    const ValueType &getValue() const { return myValues; }
    ValueType &getValue() { return myValues; }
    void setValue(const ValueType &values) { myValues = values; }
    int getValueType() const { return myValueType; }

    // Braced form: "{time} {{value} {value} ... }".
    void save(UT_CharString &out) const;
    // Exactly two words: the time and a group of value words. Every value
    // is read as a float vector; a word that does not read prints
    // "Load failed" with the word and fails the key, which is then left as
    // it was.
    bool load(const std::vector<char *> &words, int valueType);
    // Stream form: "[ value value ... ]@time".
    bool write(OS_Stream &stream) const;
    // The stream form of a list alone: "[ value value ... ]".
    static bool writeValue(OS_Stream &stream, const ValueType &values);

    // Same length and equal elements in order. Two empty values (or two
    // empty vectors of one type) count as equal, so that two default lists
    // compare equal.
    static bool valuesEqual(const ValueType &a, const ValueType &b);
    // Times within the tolerance and equal lists.
    bool operator==(const FC_KeyShape &other) const;
    bool operator!=(const FC_KeyShape &other) const { return !(*this == other); }

private:
    UT_Frame myTime;
    ValueType myValues;
    int myValueType;
};

#endif
