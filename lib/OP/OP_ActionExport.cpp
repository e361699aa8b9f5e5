/*
 * Adds an exported flag to the input/output action, whose class handles the node address and index
 * in both directions.
 */
#include "OP_ActionExport.h"

#include "MSG_WordWriter.h"

OP_ActionExport::OP_ActionExport(int code)
    : OP_ActionInputOutput(code), myExported(false)
{
}

OP_ActionExport::OP_ActionExport(const MSG_Address &sender, int code)
    : OP_ActionInputOutput(sender, code), myExported(false)
{
}

OP_ActionExport::OP_ActionExport(int code, const MSG_Address &node, int index, bool exported)
    : OP_ActionInputOutput(code, node, index), myExported(exported)
{
}

OP_ActionExport::OP_ActionExport(const MSG_Address &sender, int code, const MSG_Address &node,
                                 int index, bool exported)
    : OP_ActionInputOutput(sender, code, node, index), myExported(exported)
{
}

OP_ActionExport::~OP_ActionExport() = default;

void
OP_ActionExport::saveToString(UT_CharString &out) const
{
    OP_ActionInputOutput::saveToString(out);
    MSG_WordWriter(out).boolean(myExported);
}

bool
OP_ActionExport::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    // The count is checked first, so text of the wrong length changes no field.
    if (!in.needExactly(4))
        return false;
    // In "exportinput 12 0 true" this takes words 1 and 2, address 12 and index 0; word 3 is the
    // flag read next.
    readNodeAndIndex(in);
    return in.readBool(3, myExported, "exported", "a boolean");
}
