/*
 * Converts an add-input request to text and back. All four values are required in the text and are
 * identified by position alone, so writer and reader must keep the same order.
 */
#include "OP_QueryInputSet.h"

#include "MSG_WordWriter.h"

// Starting value of both indices; 0 is a real index and could not serve.
static const unsigned theNoIndex = 4294967295u;

OP_QueryInputSet::OP_QueryInputSet(int code)
    : OP_Query(code), myInput(theNoIndex), myOutput(theNoIndex)
{
}

OP_QueryInputSet::OP_QueryInputSet(const MSG_Address &sender, int code)
    : OP_Query(sender, code), myInput(theNoIndex), myOutput(theNoIndex)
{
}

OP_QueryInputSet::OP_QueryInputSet(int code, const MSG_Address &node, unsigned input,
                                   const MSG_Address &source, unsigned output)
    : OP_Query(code), myNode(node), mySource(source), myInput(input), myOutput(output)
{
}

OP_QueryInputSet::OP_QueryInputSet(const MSG_Address &sender, int code,
                                   const MSG_Address &node, unsigned input,
                                   const MSG_Address &source, unsigned output)
    : OP_Query(sender, code), myNode(node), mySource(source), myInput(input), myOutput(output)
{
}

OP_QueryInputSet::~OP_QueryInputSet() = default;

void
OP_QueryInputSet::saveToString(UT_CharString &out) const
{
    OP_Query::saveToString(out);
    // Both addresses come before both indices here, unlike the constructors, which pair each node
    // with its index.
    MSG_WordWriter(out).address(myNode).address(mySource).uint(myInput).uint(myOutput);
}

bool
OP_QueryInputSet::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    // "addinput 12 14 0 1" gives node 12, source 14, input 0 and output 1. Reading stops at the
    // first failure, and values read before it stay changed.
    return in.needExactly(5) && in.readAddress(1, myNode, "node address", "a node address")
        && in.readAddress(2, mySource, "node address", "a node address")
        && in.readUInt(3, myInput, "input", "a positive integer")
        && in.readUInt(4, myOutput, "output", "a positive integer");
}
