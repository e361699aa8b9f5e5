/*
 * Adds one piece of text to the base action: saving appends it after what the base writes, loading
 * takes it back from word 1.
 */
#include "OP_ActionString.h"

#include "MSG_WordWriter.h"

OP_ActionString::OP_ActionString(int code)
    : OP_Action(code)
{
}

OP_ActionString::OP_ActionString(const MSG_Address &sender, int code, const char *text)
    : OP_Action(sender, code), myText(text)
{
}

OP_ActionString::~OP_ActionString() = default;

void
OP_ActionString::saveToString(UT_CharString &out) const
{
    OP_Action::saveToString(out);
    MSG_WordWriter(out).word(myText.buffer());
}

bool
OP_ActionString::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    // The count is checked first, so a wrong one leaves the old text in place.
    if (!in.needExactly(2))
        return false;
    myText = in.word(1);
    return true;
}
