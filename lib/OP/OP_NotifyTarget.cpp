/*
 * Adds an address as word 1 and shares its reading with the subclasses through readTarget, while
 * they check their own word counts.
 */
#include "OP_NotifyTarget.h"

#include "MSG_WordWriter.h"

OP_NotifyTarget::OP_NotifyTarget(int code)
    : OP_Notify(code)
{
}

OP_NotifyTarget::OP_NotifyTarget(int code, const MSG_Address &target)
    : OP_Notify(code), myTarget(target)
{
}

OP_NotifyTarget::OP_NotifyTarget(const MSG_Address &sender, int code, const MSG_Address &target)
    : OP_Notify(sender, code), myTarget(target)
{
}

OP_NotifyTarget::~OP_NotifyTarget() = default;

void
OP_NotifyTarget::saveToString(UT_CharString &out) const
{
    OP_Notify::saveToString(out);
    MSG_WordWriter(out).address(myTarget);
}

bool
OP_NotifyTarget::readTarget(const MSG_WordReader &in)
{
    // Word 0 is the keyword. Callers check the word count before coming here.
    return in.readAddress(1, myTarget, "node", "node address");
}

bool
OP_NotifyTarget::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    // The exact count is why subclasses with a third word call readTarget and not this method.
    return in.needExactly(2) && readTarget(in);
}
