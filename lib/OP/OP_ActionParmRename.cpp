#include "OP_ActionParmRename.h"

#include "MSG_WordWriter.h"
#include "UT_String.h"

OP_ActionParmRename::OP_ActionParmRename(int code)
    : OP_ActionParm(code), mySubId(0u), myListIndex(0), myUserSet(false)
{
}

OP_ActionParmRename::OP_ActionParmRename(const MSG_Address &sender, int code)
    : OP_ActionParm(sender, code), mySubId(0u), myListIndex(0), myUserSet(false)
{
}

OP_ActionParmRename::OP_ActionParmRename(const MSG_Address &sender, int code,
                                         const PRM_Id &parm, unsigned listIndex,
                                         const char *newName, bool userSet)
    : OP_ActionParm(sender, code, parm), myNewName(newName), mySubId(0u),
      myListIndex(listIndex), myUserSet(userSet)
{
}

OP_ActionParmRename::OP_ActionParmRename(const MSG_Address &sender, int code,
                                         const PRM_Id &parm, const PRM_Id &subId,
                                         const char *newName, bool userSet)
    : OP_ActionParm(sender, code, parm), myNewName(newName), mySubId(subId), myListIndex(0),
      myUserSet(userSet)
{
}

OP_ActionParmRename::OP_ActionParmRename(const MSG_Address &sender, int code,
                                         const char *parmName, unsigned listIndex,
                                         const char *newName, bool userSet)
    : OP_ActionParm(sender, code, parmName), myNewName(newName), mySubId(0u),
      myListIndex(listIndex), myUserSet(userSet)
{
}

OP_ActionParmRename::OP_ActionParmRename(const MSG_Address &sender, int code,
                                         const char *parmName, const PRM_Id &subId,
                                         const char *newName, bool userSet)
    : OP_ActionParm(sender, code, parmName), myNewName(newName), mySubId(subId),
      myListIndex(0), myUserSet(userSet)
{
}

OP_ActionParmRename::~OP_ActionParmRename() = default;

void
OP_ActionParmRename::saveToString(UT_CharString &out) const
{
    OP_ActionParm::saveToString(out);
    MSG_WordWriter w(out);
    w.uint(myListIndex);
    mySubId.toString(out);
    UT_CharString quoted;
    w.word(UTquoteString(quoted, myNewName.buffer())).boolean(myUserSet);
}

bool
OP_ActionParmRename::loadFromString(const MSG_WordList &words)
{
    OP_ActionParm::loadFromString(words);
    MSG_WordReader in = reader(words);
    if (!in.needAtLeast(6)
        || !in.readUInt(2, myListIndex, "index one", "a parameter list index")
        || !in.read(3, "sub id", "a parameter id",
                    [&](const char *w) { return mySubId.fromString(w); }))
        return false;
    myNewName = in.word(4);
    return in.readBool(5, myUserSet, "user set flag", "a boolean");
}
