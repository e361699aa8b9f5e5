#include "OP_ActionModifySpare.h"

OP_ActionModifySpare::OP_ActionModifySpare(int code)
    : OP_ActionParm(code)
{
}

OP_ActionModifySpare::OP_ActionModifySpare(const MSG_Address &sender, int code,
                                           const PRM_Id &parm, const PRM_Decl &decl)
    : OP_ActionParm(sender, code, parm), myDecl(decl)
{
}

OP_ActionModifySpare::~OP_ActionModifySpare() = default;

void
OP_ActionModifySpare::saveToString(UT_CharString &) const
{
}

bool
OP_ActionModifySpare::loadFromString(const MSG_WordList &)
{
    return false;
}
