#include "OP_ActionParmFlag.h"

#include "MSG_WordWriter.h"
#include "PRM_Base.h"

OP_ActionParmFlag::OP_ActionParmFlag(int code)
    : OP_ActionParm(code), myFlag(0), myOn(false)
{
}

OP_ActionParmFlag::OP_ActionParmFlag(const MSG_Address &sender, int code)
    : OP_ActionParm(sender, code), myFlag(0), myOn(false)
{
}

OP_ActionParmFlag::OP_ActionParmFlag(const MSG_Address &sender, int code, const PRM_Id &parm,
                                     int flag, bool on)
    : OP_ActionParm(sender, code, parm), myFlag(flag), myOn(on)
{
}

OP_ActionParmFlag::OP_ActionParmFlag(const MSG_Address &sender, int code,
                                     const char *parmName, int flag, bool on)
    : OP_ActionParm(sender, code, parmName), myFlag(flag), myOn(on)
{
}

OP_ActionParmFlag::~OP_ActionParmFlag() = default;

void
OP_ActionParmFlag::saveToString(UT_CharString &out) const
{
    OP_ActionParm::saveToString(out);
    MSG_WordWriter w(out);
    const char *name = nullptr;
    PRM_Base::getFlagName(unsigned(myFlag), name);
    if (name)
        w.word(name);
    w.boolean(myOn);
}

bool
OP_ActionParmFlag::loadFromString(const MSG_WordList &words)
{
    if (!OP_ActionParm::loadFromString(words))
        return false;
    MSG_WordReader in = reader(words);
    if (!in.needAtLeast(4))
        return false;
    unsigned flag;
    if (!PRM_Base::getFlagValue(in.word(2), flag))
    {
        myFlag = 0;
        return false;
    }
    myFlag = int(flag);
    return in.readBool(3, myOn, "flag", "a boolean");
}
