#ifndef FC_KeyPoint_h
#define FC_KeyPoint_h

#include "UT_Frame.h"
#include "UT_Value.h"

#include <vector>

class OS_Stream;
class UT_CharString;

// A key of a value curve: a time and one value.
class FC_KeyPoint
{
public:
    typedef UT_Value ValueType;

    // Time 1 and a zero value of the type.
    explicit FC_KeyPoint(int valueType);

    // The zero value of a type code (undefined for a code not in the table).
    static UT_Value makeZero(int valueType);

    const UT_Frame &getTime() const { return myTime; }
    void setTime(const UT_Frame &time) { myTime = time; }
    const UT_Value &getValue() const { return myValue; }
    UT_Value &getValue() { return myValue; }
    void setValue(const UT_Value &value) { myValue = value; }

    // Braced form: "{time with 8 decimals} {value}".
    void save(UT_CharString &out) const;
    // Exactly two words: the time and the value, read into a value of the
    // type; false otherwise.
    bool load(const std::vector<char *> &words, int valueType);
    // Stream form: "value@time".
    bool write(OS_Stream &stream) const;
    // The stream form of a value alone.
    static bool writeValue(OS_Stream &stream, const UT_Value &value);

private:
    UT_Frame myTime;
    UT_Value myValue;
};

#endif
