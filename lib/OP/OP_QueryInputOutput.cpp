/*
 * Converts an add-output request to text and back, as a node address followed by an index.
 */
#include "OP_QueryInputOutput.h"

#include "MSG_WordWriter.h"

// The index starts with all bits set, which keeps 0 free to mean the first index.
OP_QueryInputOutput::OP_QueryInputOutput(int code)
    : OP_Query(code), myIndex(4294967295u)
{
}

OP_QueryInputOutput::OP_QueryInputOutput(const MSG_Address &sender, int code)
    : OP_Query(sender, code), myIndex(4294967295u)
{
}

OP_QueryInputOutput::OP_QueryInputOutput(int code, const MSG_Address &node, unsigned index)
    : OP_Query(code), myNode(node), myIndex(index)
{
}

OP_QueryInputOutput::~OP_QueryInputOutput() = default;

void
OP_QueryInputOutput::saveToString(UT_CharString &out) const
{
    OP_Query::saveToString(out);
    MSG_WordWriter(out).address(myNode).uint(myIndex);
}

bool
OP_QueryInputOutput::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    // The count is checked first so that words 1 and 2 exist; the first failure stops the rest.
    // Words after the third are ignored.
    return in.needAtLeast(3) && in.readAddress(1, myNode, "node address", "a node address")
        && in.readUInt(2, myIndex, "input", "a positive integer");
}
