#include "OP_ReturnParm.h"

#include "MSG_WordWriter.h"

OP_ReturnParm::OP_ReturnParm(int code)
    : OP_Return(code), myParmId(0u)
{
}

OP_ReturnParm::OP_ReturnParm(const MSG_Address &sender, int code)
    : OP_Return(sender, code), myParmId(0u)
{
}

OP_ReturnParm::OP_ReturnParm(const MSG_Address &sender, int code, const PRM_Id &parm)
    : OP_Return(sender, code), myParmId(parm)
{
}

OP_ReturnParm::OP_ReturnParm(const MSG_Address &sender, int code, const PRM_Id &parm,
                             const UT_Value &value)
    : OP_Return(sender, code), myParmId(parm), myValue(value)
{
}

OP_ReturnParm::~OP_ReturnParm() = default;

void
OP_ReturnParm::saveToString(UT_CharString &out) const
{
    OP_Return::saveToString(out);
    // The id writes its own blank.
    myParmId.toString(out);
    if (getType() == OP_RETURN_PARM_VALUE)
        MSG_WordWriter(out).value(myValue, false);
}

// Reads a value written without its type name. A value that has a type
// reads the word as that type; an undefined one would read nothing and
// lose the answer, so it takes the first type that reads the word.
static bool
readUntypedValue(const char *word, UT_Value &value)
{
    if (value.getType() != UT_Value::UNDEFINED)
        return value.fromString(word, false);
    static const UT_Value::Type theTypes[] = {UT_Value::INT, UT_Value::FLOAT, UT_Value::BOOL,
                                              UT_Value::STRING};
    for (UT_Value::Type type : theTypes)
    {
        UT_Value typed(type);
        if (typed.fromString(word, false))
        {
            value = typed;
            return true;
        }
    }
    return false;
}

bool
OP_ReturnParm::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    if (!in.needAtLeast(2) || !in.read(1, "parameter", "a parameter id", [&](const char *w) {
            return myParmId.fromString(w);
        }))
        return false;
    if (getType() != OP_RETURN_PARM_VALUE)
        return true;
    return in.needAtLeast(3) && in.read(2, "value", "a value", [&](const char *w) {
        return readUntypedValue(w, myValue);
    });
}
