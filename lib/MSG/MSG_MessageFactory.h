#ifndef MSG_MessageFactory_h
#define MSG_MessageFactory_h

#include "MSG_WordList.h"

#include <map>
#include <string>

class MSG_Message;

// The message type registry: maps a type name to the function that builds a
// message of that type from the words of its text form. One process-wide
// instance lives between start and stop (MSG_Queue::start and
// MSG_Queue::stop call them); the static operations act on it and do nothing
// (false, null) while there is none.
class MSG_MessageFactory
{
public:
    // Builds a new message from the words after the type word, or null.
    typedef MSG_Message *(*Creator)(const MSG_WordList &words);

    // Creates the registry; false when it already exists.
    static bool start();
    static void stop();
    static MSG_MessageFactory *get();

    // Registers the name, replacing the creator of a name already there.
    static bool addType(const char *name, Creator creator);
    static void removeType(const char *name);
    static bool hasType(const char *name);

    // The message of a text "type subtype arguments...", or null when the
    // text names no registered type or its creator refuses the words. The
    // caller owns the message.
    static MSG_Message *createMessage(const char *text);
    // Calls the creator of the type with the words; null when there is none.
    static MSG_Message *createFromWords(const char *name, const MSG_WordList &words);

private:
    MSG_MessageFactory() = default;
    Creator findCreator(const char *name) const;

    // Byte-wise order of the names.
    std::map<std::string, Creator> myTypes;
};

#endif
