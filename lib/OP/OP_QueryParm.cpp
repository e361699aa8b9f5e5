#include "OP_QueryParm.h"

#include "MSG_WordWriter.h"

OP_QueryParm::OP_QueryParm(int code)
    : OP_Query(code), myParmId(0u)
{
}

OP_QueryParm::OP_QueryParm(const MSG_Address &sender, int code)
    : OP_Query(sender, code), myParmId(0u)
{
}

OP_QueryParm::OP_QueryParm(const MSG_Address &sender, int code, const PRM_Id &parm)
    : OP_Query(sender, code), myParmId(parm)
{
}

OP_QueryParm::OP_QueryParm(const MSG_Address &sender, int code, const char *parmName)
    : OP_Query(sender, code), myParmId(0u), myParmName(parmName)
{
}

OP_QueryParm::~OP_QueryParm() = default;

void
OP_QueryParm::saveToString(UT_CharString &out) const
{
    OP_Query::saveToString(out);
    MSG_WordWriter(out).braced(myParmName.buffer());
}

bool
OP_QueryParm::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    if (!in.needAtLeast(2))
        return false;
    myParmId = PRM_Id(0u);
    myParmName = in.word(1);
    return true;
}
