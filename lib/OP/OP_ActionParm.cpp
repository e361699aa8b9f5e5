#include "OP_ActionParm.h"

#include "MSG_WordWriter.h"

OP_ActionParm::OP_ActionParm(int code)
    : OP_Action(code), myParmId(0u)
{
}

OP_ActionParm::OP_ActionParm(const MSG_Address &sender, int code)
    : OP_Action(sender, code), myParmId(0u)
{
}

OP_ActionParm::OP_ActionParm(const MSG_Address &sender, int code, const PRM_Id &parm)
    : OP_Action(sender, code), myParmId(parm)
{
}

OP_ActionParm::OP_ActionParm(const MSG_Address &sender, int code, const char *parmName)
    : OP_Action(sender, code), myParmId(0u), myParmName(parmName)
{
}

OP_ActionParm::~OP_ActionParm() = default;

void
OP_ActionParm::saveToString(UT_CharString &out) const
{
    OP_Action::saveToString(out);
    MSG_WordWriter(out).braced(myParmName.buffer());
}

bool
OP_ActionParm::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    if (!in.needAtLeast(2))
        return false;
    myParmId = PRM_Id(0u);
    myParmName = in.word(1);
    return true;
}
