/*
 * Appends an unsigned index to the text of a target notification, and reads the address and the
 * index back in that order.
 */
#include "OP_NotifyInputOutput.h"

#include "MSG_WordWriter.h"

OP_NotifyInputOutput::OP_NotifyInputOutput(int code)
    : OP_NotifyTarget(code), myIndex(0)
{
}

OP_NotifyInputOutput::OP_NotifyInputOutput(const MSG_Address &sender, int code,
                                           const MSG_Address &target, unsigned index)
    : OP_NotifyTarget(sender, code, target), myIndex(index)
{
}

OP_NotifyInputOutput::~OP_NotifyInputOutput() = default;

void
OP_NotifyInputOutput::saveToString(UT_CharString &out) const
{
    OP_NotifyTarget::saveToString(out);
    MSG_WordWriter(out).uint(myIndex);
}

bool
OP_NotifyInputOutput::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    // A wrong word count changes neither member. With "inputchanged 12 x" the count passes and the
    // target becomes 12 before the index is refused.
    return in.needExactly(3) && readTarget(in)
        && in.readUInt(2, myIndex, "input/output", "input/output index");
}
