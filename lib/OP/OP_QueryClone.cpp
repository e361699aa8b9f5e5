/*
 * Converts a clone request to text and back. Node and name have fixed places as words 1 and 2, so
 * the optional location can start at word 3.
 */
#include "OP_QueryClone.h"

#include "MSG_WordWriter.h"
#include "OP_QueryLocation.h"

#include <cstring>

OP_QueryClone::OP_QueryClone(int code)
    : OP_Query(code), myX(0), myY(0), myHasLocation(false)
{
}

OP_QueryClone::OP_QueryClone(const MSG_Address &sender, int code)
    : OP_Query(sender, code), myX(0), myY(0), myHasLocation(false)
{
}

OP_QueryClone::~OP_QueryClone() = default;

void
OP_QueryClone::setLocation(float x, float y)
{
    myX = x;
    myY = y;
    myHasLocation = true;
}

void
OP_QueryClone::saveToString(UT_CharString &out) const
{
    OP_Query::saveToString(out);
    out.append(" {");
    myNode.getName(out);
    out.append('}');
    MSG_WordWriter w(out);
    // Written even when the name is empty, since the reader takes word 2 as the name whatever it
    // holds.
    w.braced(myNodeName.buffer());
    if (myHasLocation)
        w.word("location").real(myX).real(myY);
}

bool
OP_QueryClone::loadFromString(const MSG_WordList &words)
{
    myHasLocation = false;
    MSG_WordReader in = reader(words);
    if (!in.needAtLeast(3) || !in.readAddress(1, myNode, "node address", "a node address"))
        return false;
    myNodeName = in.word(2);
    // Each pass consumes "location" and two numbers: "clone {12} {copy} location 4 5" has 6 words,
    // so i goes 3, 6. When the option repeats, the last position wins.
    for (size_t i = 3; i < in.size(); i += 3)
    {
        if (std::strcmp(in.word(i), "location") != 0)
        {
            in.reportBadArgument("option", in.word(i), "a create option");
            return false;
        }
        if (!OPreadQueryLocation(in, i, myX, myY))
            return false;
        myHasLocation = true;
    }
    return true;
}
