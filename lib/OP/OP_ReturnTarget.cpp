/*
 * Carries one address in the same text layout for nodes and underlays; the code tells them apart.
 */
#include "OP_ReturnTarget.h"

#include "MSG_WordWriter.h"

OP_ReturnTarget::OP_ReturnTarget(int code)
    : OP_Return(code)
{
}

OP_ReturnTarget::OP_ReturnTarget(int code, const MSG_Address &address)
    : OP_Return(code), myAddress(address)
{
}

OP_ReturnTarget::OP_ReturnTarget(const MSG_Address &sender, int code, const MSG_Address &address)
    : OP_Return(sender, code), myAddress(address)
{
}

OP_ReturnTarget::~OP_ReturnTarget() = default;

void
OP_ReturnTarget::saveToString(UT_CharString &out) const
{
    OP_Return::saveToString(out);
    MSG_WordWriter(out).address(myAddress);
}

bool
OP_ReturnTarget::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    // Word 1 is read only once the count is known to be two; otherwise myAddress stays unchanged.
    return in.needExactly(2) && in.readAddress(1, myAddress, "node", "a node address");
}
