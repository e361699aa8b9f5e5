/*
 * Adds a flag word to the parameter notification: a number in memory, a flag name in the text.
 * PRM_Base translates in both directions.
 */
#include "OP_NotifyParmFlag.h"

#include "MSG_WordWriter.h"
#include "PRM_Base.h"

OP_NotifyParmFlag::OP_NotifyParmFlag(int code)
    : OP_NotifyParm(code), myFlags(0)
{
}

OP_NotifyParmFlag::OP_NotifyParmFlag(const MSG_Address &sender, int code)
    : OP_NotifyParm(sender, code), myFlags(0)
{
}

OP_NotifyParmFlag::OP_NotifyParmFlag(const MSG_Address &sender, int code, const PRM_Id &parm)
    : OP_NotifyParm(sender, code, parm), myFlags(0)
{
}

OP_NotifyParmFlag::OP_NotifyParmFlag(const MSG_Address &sender, int code, const PRM_Id &parm,
                                     int flags)
    : OP_NotifyParm(sender, code, parm), myFlags(flags)
{
}

OP_NotifyParmFlag::~OP_NotifyParmFlag() = default;

void
OP_NotifyParmFlag::saveToString(UT_CharString &out) const
{
    OP_NotifyParm::saveToString(out);
    // The null start matters: the result of the lookup is not used, so this pointer alone decides
    // whether a third word is written.
    const char *name = nullptr;
    PRM_Base::getFlagName(unsigned(myFlags), name);
    if (name)
        MSG_WordWriter(out).word(name);
}

bool
OP_NotifyParmFlag::loadFromString(const MSG_WordList &words)
{
    if (!OP_NotifyParm::loadFromString(words))
        return false;
    MSG_WordReader in = reader(words);
    // Stricter than the base, which is content with two words: "changed 7" has already set the
    // parameter id when it fails here.
    return in.needAtLeast(3) && in.read(2, "flag", "a flag name", [&](const char *w) {
        // The lookup fills a local, so an unknown name leaves myFlags as it was.
        unsigned flags;
        if (!PRM_Base::getFlagValue(w, flags))
            return false;
        myFlags = int(flags);
        return true;
    });
}
