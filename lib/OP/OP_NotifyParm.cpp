/*
 * Puts a parameter id after the keyword. Subclasses run this save and load first, then handle
 * their own words from word 2 on.
 */
#include "OP_NotifyParm.h"

OP_NotifyParm::OP_NotifyParm(int code)
    : OP_Notify(code), myParmId(0u)
{
}

OP_NotifyParm::OP_NotifyParm(const MSG_Address &sender, int code)
    : OP_Notify(sender, code), myParmId(0u)
{
}

OP_NotifyParm::OP_NotifyParm(const MSG_Address &sender, int code, const PRM_Id &parm)
    : OP_Notify(sender, code), myParmId(parm)
{
}

OP_NotifyParm::~OP_NotifyParm() = default;

void
OP_NotifyParm::saveToString(UT_CharString &out) const
{
    OP_Notify::saveToString(out);
    // The id writes its own blank.
    myParmId.toString(out);
}

bool
OP_NotifyParm::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    // Only a minimum is asked for, since subclasses pass their longer lists through here; an exact
    // count would refuse "listitemmoved 7 2 0".
    return in.needAtLeast(2) && in.read(1, "parameter", "a parameter id", [&](const char *w) {
        return myParmId.fromString(w);
    });
}
