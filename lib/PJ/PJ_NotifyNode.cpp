/*
 * Adds one node address to a notification; clone() copies the address too, and both text methods
 * do nothing, without the base class's error reports.
 */
#include "PJ_NotifyNode.h"

PJ_NotifyNode::PJ_NotifyNode(int code) : PJ_Notify(code)
{
}

PJ_NotifyNode::PJ_NotifyNode(const MSG_Address &sender, int code, const MSG_Address &node)
    : PJ_Notify(sender, code), myNode(node)
{
}

PJ_NotifyNode::~PJ_NotifyNode() = default;

void
PJ_NotifyNode::saveToString(UT_CharString &) const
{
}

bool
PJ_NotifyNode::loadFromString(const MSG_WordList &)
{
    return false;
}

PJ_Notify *
PJ_NotifyNode::clone() const
{
    return new PJ_NotifyNode(*this);
}
