#include "OP_ActionImport.h"

OP_ActionImport::OP_ActionImport(int code)
    : OP_ActionUnImport(code)
{
}

OP_ActionImport::OP_ActionImport(const MSG_Address &sender, int code, const PRM_Id &parm,
                                 const MSG_Address &source, const char *entryName)
    : OP_ActionUnImport(sender, code, parm, source), myEntryName(entryName)
{
}

OP_ActionImport::OP_ActionImport(const MSG_Address &sender, int code, const char *parmName,
                                 const MSG_Address &source, const char *entryName)
    : OP_ActionUnImport(sender, code, parmName, source), myEntryName(entryName)
{
}

OP_ActionImport::~OP_ActionImport() = default;

void
OP_ActionImport::saveToString(UT_CharString &) const
{
}

bool
OP_ActionImport::loadFromString(const MSG_WordList &)
{
    return false;
}
