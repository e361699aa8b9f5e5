#include "OP_ActionMoveItem.h"

OP_ActionMoveItem::OP_ActionMoveItem(int code)
    : OP_Action(code), myFrom(0), myTo(0)
{
}

OP_ActionMoveItem::OP_ActionMoveItem(const MSG_Address &sender, int code, int from, int to)
    : OP_Action(sender, code), myFrom(from), myTo(to)
{
}

OP_ActionMoveItem::~OP_ActionMoveItem() = default;

void
OP_ActionMoveItem::saveToString(UT_CharString &) const
{
}

bool
OP_ActionMoveItem::loadFromString(const MSG_WordList &)
{
    return false;
}
