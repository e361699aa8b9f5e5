/*
 * Converts a node creation request to text and back. Type and name hold words 1 and 2, and
 * everything after them is a run of options. A null node address means no connection on that side,
 * while the location and the user-set name have their own flags.
 */
#include "OP_QueryCreate.h"

#include "MSG_WordWriter.h"
#include "OP_QueryLocation.h"

#include <cstring>

OP_QueryCreate::OP_QueryCreate(int code)
    : OP_Query(code), myNameUserSet(false), myOutputIndex(0), myInputIndex(0), myX(0), myY(0),
      myHasLocation(false), myBranch(false)
{
}

OP_QueryCreate::OP_QueryCreate(const MSG_Address &sender, int code)
    : OP_Query(sender, code), myNameUserSet(false), myOutputIndex(0), myInputIndex(0), myX(0),
      myY(0), myHasLocation(false), myBranch(false)
{
}

OP_QueryCreate::~OP_QueryCreate() = default;

void
OP_QueryCreate::setLocation(float x, float y)
{
    myX = x;
    myY = y;
    myHasLocation = true;
}

void
OP_QueryCreate::saveToString(UT_CharString &out) const
{
    OP_Query::saveToString(out);
    MSG_WordWriter w(out);
    w.braced(myNodeType.buffer()).braced(myNodeName.buffer());
    if (myNameUserSet)
        w.word("nameuserset");
    // The index is written only along with its node; setting an index alone leaves the text
    // unchanged.
    if (!myOutputNode.isNull())
        w.word("output").address(myOutputNode).uint(myOutputIndex);
    if (!myInputNode.isNull())
        w.word("input").address(myInputNode).uint(myInputIndex);
    else
        w.word("branch").boolean(myBranch);
    if (myHasLocation)
        w.word("location").real(myX).real(myY);
}

bool
OP_QueryCreate::loadFromString(const MSG_WordList &words)
{
    myHasLocation = false;
    myNameUserSet = false;
    MSG_WordReader in = reader(words);
    if (!in.needAtLeast(3))
        return false;
    myNodeType = in.word(1);
    myNodeName = in.word(2);
    size_t i = 3;
    // In "create {blur} {soft} nameuserset input 12 0 location 2 3", i goes 3, 4, 7 and ends at
    // 10.
    while (i < in.size())
    {
        if (std::strcmp(in.word(i), "nameuserset") == 0)
        {
            myNameUserSet = true;
            // The word after "nameuserset" is handled as an option in this same pass, so the end
            // must be tested here before reading it. A second "nameuserset" directly after the
            // first matches no option and is refused.
            if (++i == in.size())
                return true;
        }
        const char *option = in.word(i);
        size_t left = in.size() - i - 1;
        if (std::strcmp(option, "output") == 0 || std::strcmp(option, "input") == 0)
        {
            // The first letter separates "output" from "input"; both take an address and a number,
            // so one branch serves them by choosing the target members.
            bool output = option[0] == 'o';
            if (left < 2)
            {
                in.reportMissing("address and number", output ? "node address and output"
                                                              : "node address and input");
                return false;
            }
            if (!in.readAddress(i + 1, output ? myOutputNode : myInputNode, "node address",
                                "an address")
                || !in.readUInt(i + 2, output ? myOutputIndex : myInputIndex,
                                output ? "output number" : "input number",
                                "a positive integer"))
                return false;
            i += 3;
        }
        else if (std::strcmp(option, "branch") == 0)
        {
            // A last "branch" without its flag changes nothing.
            if (left < 1)
                return true;
            if (!in.readBool(i + 1, myBranch, "branch", "a boolean"))
                return false;
            i += 2;
        }
        else if (std::strcmp(option, "location") == 0)
        {
            // The helper checks for itself that two words remain, so left is not tested here.
            if (!OPreadQueryLocation(in, i, myX, myY))
                return false;
            myHasLocation = true;
            i += 3;
        }
        else
        {
            in.reportBadArgument("option", option, "a create option");
            return false;
        }
    }
    return true;
}
