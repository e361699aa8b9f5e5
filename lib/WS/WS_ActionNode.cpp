/*
 * Adds a node name to a worksheet request, writing it in braces after the base's text and reading
 * it back as word 1.
 */
#include "WS_ActionNode.h"

#include "MSG_WordReader.h"

WS_ActionNode::WS_ActionNode(int subType) : WS_Action(subType)
{
}

WS_ActionNode::WS_ActionNode(const MSG_Address &sender, int subType, const char *nodeName)
    : WS_Action(sender, subType), myNodeName(nodeName ? nodeName : "")
{
}

WS_ActionNode::~WS_ActionNode() = default;

void
WS_ActionNode::saveToString(UT_CharString &out) const
{
    WS_Action::saveToString(out);
    out.append(" {");
    out.append(getNodeName());
    out.append('}');
}

bool
WS_ActionNode::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in(words, getTypeName(), getSubTypeName(getSubType()));
    // Word 0 is the sub type. On failure the name held before stays.
    if (!in.needAtLeast(2))
        return false;
    myNodeName = in.word(1);
    return true;
}
