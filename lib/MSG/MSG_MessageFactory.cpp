/*
 * Turns text or ready-split words into messages by looking up a creator function under the type
 * name. Types can be registered only between start and stop, and stop discards them with the
 * registry, so a later start begins empty.
 */
#include "MSG_MessageFactory.h"

#include "MSG_Message.h"
#include "UT_String.h"

#include <vector>

static MSG_MessageFactory *theFactory = nullptr;

bool
MSG_MessageFactory::start()
{
    if (theFactory)
        return false;
    theFactory = new MSG_MessageFactory;
    return true;
}

void
MSG_MessageFactory::stop()
{
    delete theFactory;
    theFactory = nullptr;
}

MSG_MessageFactory *
MSG_MessageFactory::get()
{
    return theFactory;
}

bool
MSG_MessageFactory::addType(const char *name, Creator creator)
{
    if (!theFactory || !name)
        return false;
    // A null creator is stored too: hasType then reports the name, but both create calls return
    // null for it.
    theFactory->myTypes[name] = creator;
    return true;
}

void
MSG_MessageFactory::removeType(const char *name)
{
    if (theFactory && name)
        theFactory->myTypes.erase(name);
}

bool
MSG_MessageFactory::hasType(const char *name)
{
    return theFactory && name && theFactory->myTypes.count(name) != 0;
}

MSG_MessageFactory::Creator
MSG_MessageFactory::findCreator(const char *name) const
{
    // Uses find because operator[] would insert a missing name. The name becomes a std::string, so
    // callers rule out null first.
    auto it = myTypes.find(name);
    return it == myTypes.end() ? nullptr : it->second;
}

MSG_Message *
MSG_MessageFactory::createMessage(const char *text)
{
    if (!theFactory || !text)
        return nullptr;

    // Split a copy: white space separates, a run in double quotes or braces
    // is one word.
    std::vector<char> copy(text, text + std::char_traits<char>::length(text) + 1);
    std::vector<char *> split;
    UTsplitWords(copy.data(), split);
    if (split.empty())
        return nullptr;

    Creator creator = theFactory->findCreator(split[0]);
    if (!creator)
        return nullptr;
    // Drops the type word: "undo a b" passes a and b. The words come from the local copy, so a
    // creator must copy what it keeps.
    MSG_WordList words(split.begin() + 1, split.end());
    return creator(words);
}

MSG_Message *
MSG_MessageFactory::createFromWords(const char *name, const MSG_WordList &words)
{
    if (!theFactory || !name)
        return nullptr;
    Creator creator = theFactory->findCreator(name);
    return creator ? creator(words) : nullptr;
}
