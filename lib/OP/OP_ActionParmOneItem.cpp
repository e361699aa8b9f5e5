#include "OP_ActionParmOneItem.h"

OP_ActionParmOneItem::OP_ActionParmOneItem(int code)
    : OP_ActionParm(code), myItem(0u)
{
}

OP_ActionParmOneItem::OP_ActionParmOneItem(const MSG_Address &sender, int code)
    : OP_ActionParm(sender, code), myItem(0u)
{
}

OP_ActionParmOneItem::OP_ActionParmOneItem(const MSG_Address &sender, int code,
                                           const PRM_Id &parm, const PRM_Id &item)
    : OP_ActionParm(sender, code, parm), myItem(item)
{
}

OP_ActionParmOneItem::OP_ActionParmOneItem(const MSG_Address &sender, int code,
                                           const char *parmName, const PRM_Id &item)
    : OP_ActionParm(sender, code, parmName), myItem(item)
{
}

OP_ActionParmOneItem::~OP_ActionParmOneItem() = default;

void
OP_ActionParmOneItem::saveToString(UT_CharString &out) const
{
    OP_ActionParm::saveToString(out);
    // The id writes its own blank.
    myItem.toString(out);
}

bool
OP_ActionParmOneItem::loadFromString(const MSG_WordList &words)
{
    // A missing name is reported, and then the missing item as well.
    OP_ActionParm::loadFromString(words);
    MSG_WordReader in = reader(words);
    return in.needAtLeast(3)
        && in.read(2, "id one", "a parameter ID",
                   [&](const char *w) { return myItem.fromString(w); });
}
