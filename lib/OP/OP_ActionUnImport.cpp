/*
 * Adds a source address to a parameter action. Saving writes the base's text and then the address;
 * loading checks the count, lets the base read the same words and takes the source from word 2.
 */
#include "OP_ActionUnImport.h"

#include "MSG_WordWriter.h"

OP_ActionUnImport::OP_ActionUnImport(int code)
    : OP_ActionParm(code)
{
}

OP_ActionUnImport::OP_ActionUnImport(const MSG_Address &sender, int code, const PRM_Id &parm,
                                     const MSG_Address &source)
    : OP_ActionParm(sender, code, parm), mySource(source)
{
}

OP_ActionUnImport::OP_ActionUnImport(const MSG_Address &sender, int code,
                                     const char *parmName, const MSG_Address &source)
    : OP_ActionParm(sender, code, parmName), mySource(source)
{
}

OP_ActionUnImport::~OP_ActionUnImport() = default;

void
OP_ActionUnImport::saveToString(UT_CharString &out) const
{
    OP_ActionParm::saveToString(out);
    MSG_WordWriter(out).address(mySource);
}

bool
OP_ActionUnImport::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    // Checked before the base reads, so a wrong count changes neither the parameter nor the
    // source.
    if (!in.needExactly(3))
        return false;
    OP_ActionParm::loadFromString(words);
    return in.readAddress(2, mySource, "node address", "a node address");
}
