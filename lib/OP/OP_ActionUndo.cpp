/*
 * Carries a node's text in a stream, saved as one braced word after the base's text and read back
 * from word 1; the address list takes no part in either.
 */
#include "OP_ActionUndo.h"

#include "MSG_WordWriter.h"

#include <cstring>

OP_ActionUndo::OP_ActionUndo(int code)
    : OP_Action(code)
{
}

OP_ActionUndo::OP_ActionUndo(const MSG_Address &sender, int code)
    : OP_Action(sender, code)
{
}

OP_ActionUndo::~OP_ActionUndo() = default;

void
OP_ActionUndo::saveToString(UT_CharString &out) const
{
    OP_Action::saveToString(out);
    MSG_WordWriter(out).braced(myNodeText.getString());
}

bool
OP_ActionUndo::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    if (!in.needExactly(2))
        return false;
    const char *text = in.word(1);
    // A null word appends nothing and still counts as loaded.
    if (text)
        myNodeText.write(text, int64_t(std::strlen(text)));
    return true;
}
