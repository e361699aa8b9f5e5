#include "OP_ActionInputOutput.h"

#include "MSG_WordWriter.h"

OP_ActionInputOutput::OP_ActionInputOutput(int code)
    : OP_Action(code), myIndex(-1)
{
}

OP_ActionInputOutput::OP_ActionInputOutput(const MSG_Address &sender, int code)
    : OP_Action(sender, code), myIndex(-1)
{
}

OP_ActionInputOutput::OP_ActionInputOutput(int code, const MSG_Address &node, int index)
    : OP_Action(code), myNode(node), myIndex(index)
{
}

OP_ActionInputOutput::OP_ActionInputOutput(const MSG_Address &sender, int code,
                                           const MSG_Address &node, int index)
    : OP_Action(sender, code), myNode(node), myIndex(index)
{
}

OP_ActionInputOutput::~OP_ActionInputOutput() = default;

void
OP_ActionInputOutput::saveToString(UT_CharString &out) const
{
    OP_Action::saveToString(out);
    MSG_WordWriter(out).address(myNode).uint(unsigned(myIndex));
}

bool
OP_ActionInputOutput::readNodeAndIndex(const MSG_WordReader &in)
{
    if (!in.readAddress(1, myNode, "node address", "a node address"))
        return false;
    unsigned index;
    // Every code of the family names its index "input".
    if (!in.readUInt(2, index, "input", "a positive integer"))
        return false;
    myIndex = int(index);
    return true;
}

bool
OP_ActionInputOutput::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    return in.needAtLeast(3) && readNodeAndIndex(in);
}
