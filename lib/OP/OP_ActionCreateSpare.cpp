/*
 * Carries a declaration and an entry name in memory only. Saving leaves the string untouched,
 * without even the base class's keyword, and loading fails for any words.
 */
#include "OP_ActionCreateSpare.h"

OP_ActionCreateSpare::OP_ActionCreateSpare(int code)
    : OP_Action(code)
{
}

OP_ActionCreateSpare::OP_ActionCreateSpare(const MSG_Address &sender, int code,
                                           const PRM_Decl &decl, const char *entryName)
    : OP_Action(sender, code), myDecl(decl), myEntryName(entryName)
{
}

OP_ActionCreateSpare::~OP_ActionCreateSpare() = default;

void
OP_ActionCreateSpare::saveToString(UT_CharString &) const
{
}

bool
OP_ActionCreateSpare::loadFromString(const MSG_WordList &)
{
    return false;
}
