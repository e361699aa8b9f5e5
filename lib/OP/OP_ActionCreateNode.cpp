/*
 * Stores a node type name and one modifier, and translates that modifier to and from two boolean
 * words.
 */
#include "OP_ActionCreateNode.h"

#include "MSG_WordWriter.h"

OP_ActionCreateNode::OP_ActionCreateNode(int code)
    : OP_Action(code), myModifier(NO_MODIFIER)
{
}

OP_ActionCreateNode::OP_ActionCreateNode(const MSG_Address &sender, int code,
                                         const char *typeName, int modifier)
    : OP_Action(sender, code), myTypeName(typeName), myModifier(modifier)
{
}

OP_ActionCreateNode::~OP_ActionCreateNode() = default;

void
OP_ActionCreateNode::saveToString(UT_CharString &out) const
{
    OP_Action::saveToString(out);
    // The null word leaves just a blank after the type name, ready for the booleans appended
    // below.
    MSG_WordWriter(out).word(myTypeName.buffer()).word(nullptr);
    switch (myModifier)
    {
    case NO_MODIFIER: out.append("false false"); break;
    case CTRL: out.append("true false"); break;
    case SHIFT: out.append("false true"); break;
    default: break;
    }
}

bool
OP_ActionCreateNode::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    if (!in.needExactly(4))
        return false;
    myTypeName = in.word(1);
    bool ctrl = false;
    bool shift = false;
    if (!in.readBool(2, ctrl, "ctrl", "a boolean"))
        ctrl = false;
    // Only the Shift word decides the result; a bad Ctrl word was already settled as false.
    bool ok = in.readBool(3, shift, "shift", "a boolean");
    // "true true" loads as SHIFT and would be written back as "false true".
    myModifier = shift ? SHIFT : ctrl ? CTRL : NO_MODIFIER;
    return ok;
}
