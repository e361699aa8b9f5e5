/*
 * Carries one index for both node_input and node_output; the code held by the base tells which is
 * meant.
 */
#include "OP_ReturnNodeInputOutput.h"

#include "MSG_WordWriter.h"

OP_ReturnNodeInputOutput::OP_ReturnNodeInputOutput(int code)
    : OP_Return(code), myIndex(0)
{
}

OP_ReturnNodeInputOutput::OP_ReturnNodeInputOutput(int code, unsigned index)
    : OP_Return(code), myIndex(index)
{
}

OP_ReturnNodeInputOutput::OP_ReturnNodeInputOutput(const MSG_Address &sender, int code,
                                                   unsigned index)
    : OP_Return(sender, code), myIndex(index)
{
}

OP_ReturnNodeInputOutput::~OP_ReturnNodeInputOutput() = default;

void
OP_ReturnNodeInputOutput::saveToString(UT_CharString &out) const
{
    OP_Return::saveToString(out);
    MSG_WordWriter(out).uint(myIndex);
}

bool
OP_ReturnNodeInputOutput::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    // A wrong word count skips the read and leaves myIndex alone. The words "node_input" and "3"
    // give index 3.
    return in.needExactly(2)
        && in.readUInt(1, myIndex, "input/output", "an input/output index");
}
