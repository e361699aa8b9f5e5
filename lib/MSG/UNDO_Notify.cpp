/*
 * Ties the undo notification to its text form through one table, whose entry holds the word, its
 * code and the function that makes such a message. The constructors hand that table to the sub
 * type, and the loader looks its single word up in it.
 */
#include "UNDO_Notify.h"

#include "MSG_MessageFactory.h"
#include "UT_CharString.h"

static const char *const theTypeName = "undo";

static MSG_Message *
makeNotify(int code)
{
    return new UNDO_Notify(code);
}

// The sub-type table: name, code and the class that text makes.
static const MSG_SubTypeTable::Entry theKinds[] = {
    {"changed", UNDO_Notify::CHANGED, makeNotify},
};

const MSG_SubTypeTable UNDO_Notify::theTable(theTypeName, "UNDO Action", UNDO_Notify::NUM_KINDS,
                                             theKinds);

UNDO_Notify::UNDO_Notify(int kind)
{
    setSubType(theTable, kind);
}

UNDO_Notify::UNDO_Notify(const MSG_Address &sender, int kind)
    : MSG_Family(sender)
{
    setSubType(theTable, kind);
}

const char *
UNDO_Notify::getKindName() const
{
    return theTable.getName(getKind());
}

bool
UNDO_Notify::loadFromString(const MSG_WordList &words)
{
    if (words.size() != 1)
    {
        // The sub type takes no arguments.
        MSG_Message::addError(0, theTypeName, words.empty() ? theTypeName : words[0], 0);
        return false;
    }
    int kind;
    if (!theTable.findCode(words[0], kind))
    {
        MSG_Message::addError(2, theTypeName, words[0]);
        return false;
    }
    // Reached only after both checks, so a rejected text leaves the earlier kind as it was.
    setSubType(kind);
    return true;
}
