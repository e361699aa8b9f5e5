#include "OP_ActionParmSet.h"

#include "MSG_WordWriter.h"

OP_ActionParmSet::OP_ActionParmSet(int code)
    : OP_ActionParmSample(code), mySetFlag(false)
{
}

OP_ActionParmSet::OP_ActionParmSet(const MSG_Address &sender, int code)
    : OP_ActionParmSample(sender, code), mySetFlag(false)
{
}

OP_ActionParmSet::OP_ActionParmSet(const MSG_Address &sender, int code, const PRM_Id &parm,
                                   const UT_Frame &sample, const UT_Value &value,
                                   bool setFlag)
    : OP_ActionParmSample(sender, code, parm, sample), myValue(value), mySetFlag(setFlag)
{
}

OP_ActionParmSet::~OP_ActionParmSet() = default;

void
OP_ActionParmSet::saveToString(UT_CharString &out) const
{
    OP_ActionParmSample::saveToString(out);
    // The typed value holds a blank: only in braces does it stay one word.
    MSG_WordWriter(out).bracedValue(myValue, true);
}

bool
OP_ActionParmSet::loadFromString(const MSG_WordList &words)
{
    if (!OP_ActionParmSample::loadFromString(words))
        return false;
    mySetFlag = false;
    MSG_WordReader in = reader(words);
    return in.needAtLeast(4) && in.readValue(3, myValue, true, "value", "a value");
}
