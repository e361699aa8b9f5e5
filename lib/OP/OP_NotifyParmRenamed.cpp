/*
 * Adds an index and a sub id to the parameter notification. A sender gives one of them through a
 * constructor, yet the text carries both, the other one as 0 unless a setter changed it.
 */
#include "OP_NotifyParmRenamed.h"

#include "MSG_WordWriter.h"

OP_NotifyParmRenamed::OP_NotifyParmRenamed(int code)
    : OP_NotifyParm(code), mySubId(0u), myIndex(0)
{
}

OP_NotifyParmRenamed::OP_NotifyParmRenamed(const MSG_Address &sender, int code)
    : OP_NotifyParm(sender, code), mySubId(0u), myIndex(0)
{
}

// The type of the last argument picks the constructor: an unsigned is the index, a PRM_Id the sub
// id.
OP_NotifyParmRenamed::OP_NotifyParmRenamed(const MSG_Address &sender, int code,
                                           const PRM_Id &parm, unsigned index)
    : OP_NotifyParm(sender, code, parm), mySubId(0u), myIndex(index)
{
}

OP_NotifyParmRenamed::OP_NotifyParmRenamed(const MSG_Address &sender, int code,
                                           const PRM_Id &parm, const PRM_Id &subId)
    : OP_NotifyParm(sender, code, parm), mySubId(subId), myIndex(0)
{
}

OP_NotifyParmRenamed::~OP_NotifyParmRenamed() = default;

void
OP_NotifyParmRenamed::saveToString(UT_CharString &out) const
{
    OP_NotifyParm::saveToString(out);
    // The order is fixed by loadFromString, which takes word 2 as the index and word 3 as the sub
    // id.
    MSG_WordWriter(out).uint(myIndex);
    mySubId.toString(out);
}

bool
OP_NotifyParmRenamed::loadFromString(const MSG_WordList &words)
{
    if (!OP_NotifyParm::loadFromString(words))
        return false;
    MSG_WordReader in = reader(words);
    // Words are read left to right, so a bad sub id is refused only after the parameter id and the
    // index were replaced.
    return in.needAtLeast(4)
        && in.readUInt(2, myIndex, "index one", "a parameter list index")
        && in.read(3, "sub id", "a parameter id",
                   [&](const char *w) { return mySubId.fromString(w); });
}
