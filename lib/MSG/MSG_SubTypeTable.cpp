/*
 * Translates between sub type codes and names by a linear search of the entries, and builds
 * messages from words. When a code or name occurs twice, the first entry wins.
 */
#include "MSG_SubTypeTable.h"

#include "MSG_Message.h"
#include "OS_Printf.h"
#include "UT_CharString.h"

#include <cstring>

const char *
MSG_SubTypeTable::findName(int code) const
{
    for (int i = 0; i < myNumEntries; ++i)
        if (myEntries[i].code == code)
            return myEntries[i].name;
    return nullptr;
}

const char *
MSG_SubTypeTable::getName(int code) const
{
    const char *name = findName(code);
    return name ? name : "";
}

const MSG_SubTypeTable::Entry *
MSG_SubTypeTable::findEntry(const char *name) const
{
    if (!name)
        return nullptr;
    for (int i = 0; i < myNumEntries; ++i)
        if (std::strcmp(myEntries[i].name, name) == 0)
            return &myEntries[i];
    return nullptr;
}

bool
MSG_SubTypeTable::findCode(const char *name, int &code) const
{
    const Entry *entry = findEntry(name);
    if (!entry)
        return false;
    code = entry->code;
    return true;
}

void
MSG_SubTypeTable::appendName(int code, UT_CharString &out, const char *file, int line) const
{
    if (code == myUnknownCode)
        OSnotReached(file, line, "Attempting to save uninitialized %s", myLabel);
    const char *name = findName(code);
    if (!name)
        OSnotReachedPlain(file, line, "Don't have %d in type table\n", code);
    out.append(name);
}

MSG_Message *
MSG_SubTypeTable::createFromWords(const MSG_WordList &words) const
{
    if (words.empty())
    {
        MSG_Message::addError(1, myTypeName);
        return nullptr;
    }
    // A null first word is looked up as "", since findEntry returns early on null and the error
    // text needs a string.
    const char *word = words[0] ? words[0] : "";
    const Entry *entry = findEntry(word);
    // An entry without a maker still translates its name and code, but here it counts as an
    // unknown sub type.
    if (!entry || !entry->maker)
    {
        MSG_Message::addError(2, myTypeName, word);
        return nullptr;
    }
    MSG_Message *msg = entry->maker(entry->code);
    // The words are passed whole, sub type name included. The new message belongs to this method
    // until it has loaded; a failed load deletes it and the caller gets null.
    if (msg && !msg->loadFromString(words))
    {
        delete msg;
        msg = nullptr;
    }
    return msg;
}
