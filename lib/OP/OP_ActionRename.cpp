/*
 * Turns a node rename into command text and back, with the address as word 1 and the new name as
 * word 2.
 */
#include "OP_ActionRename.h"

#include "MSG_WordWriter.h"

OP_ActionRename::OP_ActionRename(int code)
    : OP_Action(code)
{
}

OP_ActionRename::OP_ActionRename(const MSG_Address &sender, int code, const MSG_Address &node,
                                 const char *newName)
    : OP_Action(sender, code), myNode(node), myNewName(newName)
{
}

OP_ActionRename::~OP_ActionRename() = default;

void
OP_ActionRename::saveToString(UT_CharString &out) const
{
    OP_Action::saveToString(out);
    MSG_WordWriter(out).address(myNode).braced(myNewName.buffer()).raw(" ");
}

bool
OP_ActionRename::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    // The count is checked first, so words 1 and 2 exist when read; further words are ignored. A
    // bad address leaves the name unchanged.
    if (!in.needAtLeast(3) || !in.readAddress(1, myNode, "node address", "a node address"))
        return false;
    myNewName = in.word(2);
    return true;
}
