/*
 * Writes and parses the message's text form; saveToString and loadFromString must agree on the
 * word order.
 */
#include "COP_ActionNode.h"

#include "MSG_WordReader.h"
#include "MSG_WordWriter.h"

COP_ActionNode::COP_ActionNode(int code) : COP_Action(code)
{
}

COP_ActionNode::COP_ActionNode(const MSG_Address &sender, int code, const MSG_Address &node)
    : COP_Action(sender, code), myNode(node)
{
}

COP_ActionNode::~COP_ActionNode() = default;

void
COP_ActionNode::saveToString(UT_CharString &out) const
{
    if (appendSubType(out))
        MSG_WordWriter(out).address(myNode);
}

bool
COP_ActionNode::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in(words, getTypeName(), getSubTypeName());
    // Word 0 is the sub-type, word 1 the address; a wrong word count stops before myNode is
    // touched.
    return in.needExactly(2) && in.readAddress(1, myNode, "node address", "address");
}
