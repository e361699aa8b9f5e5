/*
 * Holds one file name and converts it to and from a command of two words.
 */
#include "OP_ActionSaveLoad.h"

#include "MSG_WordWriter.h"

OP_ActionSaveLoad::OP_ActionSaveLoad(int code)
    : OP_Action(code)
{
}

OP_ActionSaveLoad::OP_ActionSaveLoad(const MSG_Address &sender, int code, const char *fileName)
    : OP_Action(sender, code), myFileName(fileName)
{
}

OP_ActionSaveLoad::~OP_ActionSaveLoad() = default;

void
OP_ActionSaveLoad::saveToString(UT_CharString &out) const
{
    OP_Action::saveToString(out);
    // Braces keep a name with blanks as one word; bare, "soft blur.preset" would make three words
    // and loadFromString would refuse it.
    MSG_WordWriter(out).braced(myFileName.buffer());
}

bool
OP_ActionSaveLoad::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    if (!in.needExactly(2))
        return false;
    myFileName = in.word(1);
    return true;
}
