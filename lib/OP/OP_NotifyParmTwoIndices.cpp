/*
 * Adds two list indices to the parameter notification, written and read as words 2 and 3 after the
 * base has dealt with the parameter id.
 */
#include "OP_NotifyParmTwoIndices.h"

#include "MSG_WordWriter.h"

OP_NotifyParmTwoIndices::OP_NotifyParmTwoIndices(int code)
    : OP_NotifyParm(code), myIndexOne(0), myIndexTwo(0)
{
}

OP_NotifyParmTwoIndices::OP_NotifyParmTwoIndices(const MSG_Address &sender, int code)
    : OP_NotifyParm(sender, code), myIndexOne(0), myIndexTwo(0)
{
}

OP_NotifyParmTwoIndices::OP_NotifyParmTwoIndices(const MSG_Address &sender, int code,
                                                 const PRM_Id &parm, unsigned indexOne,
                                                 unsigned indexTwo)
    : OP_NotifyParm(sender, code, parm), myIndexOne(indexOne), myIndexTwo(indexTwo)
{
}

OP_NotifyParmTwoIndices::~OP_NotifyParmTwoIndices() = default;

void
OP_NotifyParmTwoIndices::saveToString(UT_CharString &out) const
{
    OP_NotifyParm::saveToString(out);
    // Keep this order in step with loadFromString: both words are plain unsigned numbers, so a
    // swap would read back without an error.
    MSG_WordWriter(out).uint(myIndexOne).uint(myIndexTwo);
}

bool
OP_NotifyParmTwoIndices::loadFromString(const MSG_WordList &words)
{
    if (!OP_NotifyParm::loadFromString(words))
        return false;
    MSG_WordReader in = reader(words);
    // From "listitemmoved 7 2 0" the base takes 7, then index one becomes 2 and index two 0.
    // "listitemmoved 7 2" fails the count before either index changes.
    return in.needAtLeast(4)
        && in.readUInt(2, myIndexOne, "index one", "a parameter list index")
        && in.readUInt(3, myIndexTwo, "index two", "a parameter list index");
}
