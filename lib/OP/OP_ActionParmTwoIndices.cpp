#include "OP_ActionParmTwoIndices.h"

#include "MSG_WordWriter.h"

OP_ActionParmTwoIndices::OP_ActionParmTwoIndices(int code)
    : OP_ActionParm(code), myIndexOne(0), myIndexTwo(0)
{
}

OP_ActionParmTwoIndices::OP_ActionParmTwoIndices(const MSG_Address &sender, int code)
    : OP_ActionParm(sender, code), myIndexOne(0), myIndexTwo(0)
{
}

OP_ActionParmTwoIndices::OP_ActionParmTwoIndices(const MSG_Address &sender, int code,
                                                 const PRM_Id &parm, unsigned indexOne,
                                                 unsigned indexTwo)
    : OP_ActionParm(sender, code, parm), myIndexOne(indexOne), myIndexTwo(indexTwo)
{
}

OP_ActionParmTwoIndices::OP_ActionParmTwoIndices(const MSG_Address &sender, int code,
                                                 const char *parmName, unsigned indexOne,
                                                 unsigned indexTwo)
    : OP_ActionParm(sender, code, parmName), myIndexOne(indexOne), myIndexTwo(indexTwo)
{
}

OP_ActionParmTwoIndices::~OP_ActionParmTwoIndices() = default;

void
OP_ActionParmTwoIndices::saveToString(UT_CharString &out) const
{
    OP_ActionParm::saveToString(out);
    MSG_WordWriter(out).uint(myIndexOne).uint(myIndexTwo);
}

bool
OP_ActionParmTwoIndices::loadFromString(const MSG_WordList &words)
{
    OP_ActionParm::loadFromString(words);
    MSG_WordReader in = reader(words);
    return in.needAtLeast(4)
        && in.readUInt(2, myIndexOne, "index one", "a parameter list index")
        && in.readUInt(3, myIndexTwo, "index two", "a parameter list index");
}
