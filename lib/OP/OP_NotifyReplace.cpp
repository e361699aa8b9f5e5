/*
 * Adds a second address, the replacement, behind the target address of the base.
 */
#include "OP_NotifyReplace.h"

#include "MSG_WordWriter.h"

OP_NotifyReplace::OP_NotifyReplace(int code)
    : OP_NotifyTarget(code)
{
}

OP_NotifyReplace::OP_NotifyReplace(const MSG_Address &sender, int code,
                                   const MSG_Address &target, const MSG_Address &replacement)
    : OP_NotifyTarget(sender, code, target), myReplacement(replacement)
{
}

OP_NotifyReplace::~OP_NotifyReplace() = default;

void
OP_NotifyReplace::saveToString(UT_CharString &out) const
{
    OP_NotifyTarget::saveToString(out);
    MSG_WordWriter(out).address(myReplacement);
}

bool
OP_NotifyReplace::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    // "replace 12 15" makes 12 the target and 15 the replacement. If the second address fails, the
    // target has already changed, so a false result can leave a mixed pair.
    return in.needExactly(3) && readTarget(in)
        && in.readAddress(2, myReplacement, "node", "node address");
}
