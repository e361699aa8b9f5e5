/*
 * Carries a parameter id and a new name between pieces of code, and overrides both text methods so
 * that the inherited text handling does not run.
 */
#include "OP_ActionRenameExtra.h"

OP_ActionRenameExtra::OP_ActionRenameExtra(int code)
    : OP_ActionParm(code)
{
}

OP_ActionRenameExtra::OP_ActionRenameExtra(const MSG_Address &sender, int code,
                                           const PRM_Id &parm, const char *newName)
    : OP_ActionParm(sender, code, parm), myNewName(newName)
{
}

OP_ActionRenameExtra::~OP_ActionRenameExtra() = default;

void
OP_ActionRenameExtra::saveToString(UT_CharString &) const
{
}

bool
OP_ActionRenameExtra::loadFromString(const MSG_WordList &)
{
    return false;
}
