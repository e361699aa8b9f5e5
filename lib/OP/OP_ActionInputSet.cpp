#include "OP_ActionInputSet.h"

#include "MSG_WordWriter.h"

OP_ActionInputSet::OP_ActionInputSet(int code)
    : OP_Action(code), myInput(-1), myOutput(-1)
{
}

OP_ActionInputSet::OP_ActionInputSet(const MSG_Address &sender, int code)
    : OP_Action(sender, code), myInput(-1), myOutput(-1)
{
}

OP_ActionInputSet::OP_ActionInputSet(int code, const MSG_Address &node, int input,
                                     const MSG_Address &source, int output)
    : OP_Action(code), myNode(node), mySource(source), myInput(input), myOutput(output)
{
}

OP_ActionInputSet::OP_ActionInputSet(const MSG_Address &sender, int code,
                                     const MSG_Address &node, int input,
                                     const MSG_Address &source, int output)
    : OP_Action(sender, code), myNode(node), mySource(source), myInput(input), myOutput(output)
{
}

OP_ActionInputSet::~OP_ActionInputSet() = default;

void
OP_ActionInputSet::saveToString(UT_CharString &out) const
{
    OP_Action::saveToString(out);
    MSG_WordWriter(out).address(myNode).address(mySource).uint(unsigned(myInput)).uint(
        unsigned(myOutput));
}

bool
OP_ActionInputSet::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    unsigned input, output;
    if (!in.needExactly(5) || !in.readAddress(1, myNode, "node address", "a node address")
        || !in.readAddress(2, mySource, "node address", "a node address")
        || !in.readUInt(3, input, "input", "a positive integer"))
        return false;
    myInput = int(input);
    if (!in.readUInt(4, output, "output", "a positive integer"))
        return false;
    myOutput = int(output);
    return true;
}
