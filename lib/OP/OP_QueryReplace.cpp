/*
 * Converts a node replacement request to text and back, with the braces written by hand.
 */
#include "OP_QueryReplace.h"

#include "UT_CharString.h"

OP_QueryReplace::OP_QueryReplace(int code)
    : OP_Query(code)
{
}

OP_QueryReplace::OP_QueryReplace(const MSG_Address &sender, int code)
    : OP_Query(sender, code)
{
}

OP_QueryReplace::~OP_QueryReplace() = default;

void
OP_QueryReplace::saveToString(UT_CharString &out) const
{
    OP_Query::saveToString(out);
    out.append(" {");
    myNode.getName(out);
    out.append("} {");
    // The type's braces are written even without a type, which keeps it at word 2.
    if (myNodeType.buffer())
        out.append(myNodeType.buffer());
    if (!myNodeName.isEmpty())
    {
        // Closes the type's brace and opens the name's; the last append closes whichever is open.
        // Without a name the result ends "{12} {blur}".
        out.append("} {");
        out.append(myNodeName.buffer());
    }
    out.append('}');
}

bool
OP_QueryReplace::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    if (!in.needAtLeast(3) || !in.readAddress(1, myNode, "node address", "a node address"))
        return false;
    myNodeType = in.word(2);
    if (in.size() == 4)
        myNodeName = in.word(3);
    return true;
}
