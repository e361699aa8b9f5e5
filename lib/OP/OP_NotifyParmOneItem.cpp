/*
 * Extends the parameter notification with a second id, that of the list entry. Saving and loading
 * both let the base handle the parameter id first, so the entry is always word 2.
 */
#include "OP_NotifyParmOneItem.h"

OP_NotifyParmOneItem::OP_NotifyParmOneItem(int code)
    : OP_NotifyParm(code), myItem(0u)
{
}

OP_NotifyParmOneItem::OP_NotifyParmOneItem(const MSG_Address &sender, int code)
    : OP_NotifyParm(sender, code), myItem(0u)
{
}

OP_NotifyParmOneItem::OP_NotifyParmOneItem(const MSG_Address &sender, int code,
                                           const PRM_Id &parm)
    : OP_NotifyParm(sender, code, parm), myItem(0u)
{
}

OP_NotifyParmOneItem::OP_NotifyParmOneItem(const MSG_Address &sender, int code,
                                           const PRM_Id &parm, const PRM_Id &item)
    : OP_NotifyParm(sender, code, parm), myItem(item)
{
}

OP_NotifyParmOneItem::~OP_NotifyParmOneItem() = default;

void
OP_NotifyParmOneItem::saveToString(UT_CharString &out) const
{
    OP_NotifyParm::saveToString(out);
    // No separator is added here, because an id writes its own blank.
    myItem.toString(out);
}

bool
OP_NotifyParmOneItem::loadFromString(const MSG_WordList &words)
{
    if (!OP_NotifyParm::loadFromString(words))
        return false;
    MSG_WordReader in = reader(words);
    // The base accepts two words, so the third needs its own check: "listitemadded 7" sets the
    // parameter id and is then refused.
    return in.needAtLeast(3) && in.read(2, "item one", "a parameter ID", [&](const char *w) {
        return myItem.fromString(w);
    });
}
