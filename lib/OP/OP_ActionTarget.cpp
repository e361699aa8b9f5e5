/*
 * Adds a node address to the base action, written after the base's text and read back from word 1
 * through readNode, which derived classes can call too.
 */
#include "OP_ActionTarget.h"

#include "MSG_WordWriter.h"

OP_ActionTarget::OP_ActionTarget(int code)
    : OP_Action(code)
{
}

OP_ActionTarget::OP_ActionTarget(const MSG_Address &sender, int code, const MSG_Address &node)
    : OP_Action(sender, code), myNode(node)
{
}

OP_ActionTarget::~OP_ActionTarget() = default;

void
OP_ActionTarget::saveToString(UT_CharString &out) const
{
    OP_Action::saveToString(out);
    MSG_WordWriter(out).address(myNode);
}

bool
OP_ActionTarget::readNode(const MSG_WordReader &in)
{
    return in.readAddress(1, myNode, "node address", "a node address");
}

bool
OP_ActionTarget::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    // With a wrong count readNode is not called and the node stays as it was.
    return in.needExactly(2) && readNode(in);
}
