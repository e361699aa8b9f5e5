#include "UNDO_Notify.h"

#include "MSG_MessageFactory.h"
#include "OS_Printf.h"
#include "UT_CharString.h"

#include <cstring>

static const char *const theTypeName = "undo";

// The sub-type table: (name, code).
static const struct
{
    const char *name;
    int kind;
} theKinds[] = {
    {"changed", UNDO_Notify::CHANGED},
};

static int
undoFindKind(const char *word)
{
    for (const auto &k : theKinds)
        if (std::strcmp(k.name, word) == 0)
            return k.kind;
    return -1;
}

const char *
UNDO_Notify::getTypeName() const
{
    return theTypeName;
}

const char *
UNDO_Notify::getKindName() const
{
    for (const auto &k : theKinds)
        if (k.kind == myKind)
            return k.name;
    return "";
}

void
UNDO_Notify::saveToString(UT_CharString &out) const
{
    if (myKind == NUM_KINDS)
        OS_NOT_REACHED("Attempting to save uninitialized UNDO Action");
    for (const auto &k : theKinds)
    {
        if (k.kind == myKind)
        {
            out.append(k.name);
            return;
        }
    }
    OS_NOT_REACHED_PLAIN("Don't have %d in type table\n", myKind);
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
    int kind = undoFindKind(words[0]);
    if (kind < 0)
    {
        MSG_Message::addError(2, theTypeName, words[0]);
        return false;
    }
    myKind = kind;
    return true;
}

MSG_Message *
UNDO_Notify::create(const MSG_WordList &words)
{
    if (words.empty())
    {
        MSG_Message::addError(1, theTypeName);
        return nullptr;
    }
    if (undoFindKind(words[0]) < 0)
    {
        MSG_Message::addError(2, theTypeName, words[0]);
        return nullptr;
    }
    UNDO_Notify *notify = new UNDO_Notify;
    if (!notify->loadFromString(words))
    {
        delete notify;
        return nullptr;
    }
    return notify;
}

bool
UNDO_Notify::registerType()
{
    return MSG_MessageFactory::addType(theTypeName, &UNDO_Notify::create);
}

void
UNDO_Notify::unregisterType()
{
    MSG_MessageFactory::removeType(theTypeName);
}
