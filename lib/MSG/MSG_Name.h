#ifndef MSG_Name_h
#define MSG_Name_h

#include "MSG_Address.h"
#include "MSG_WordList.h"

class UT_CharString;

// The message name service: a process-wide table from top-level names
// ("prefmgr", "projects" ...) to addresses, and the two resolvers that let
// MSG_Address turn a "/" path into an address and an address into a name.
// The owners of named interfaces add their names and remove them.
class MSG_Name
{
public:
    // Installs resolvePath and nameOf as the hooks of MSG_Address; true.
    static bool start();
    // Leaves both resolvers installed.
    static void stop();

    // Adds the name or replaces its address.
    static void addName(const char *name, const MSG_Address &address);
    static void removeName(const char *name);

    // Looks the first word up, finds the interface of its address through the
    // main queue's router and lets it resolve the remaining words.
    static bool resolvePath(const MSG_WordList &path, MSG_Address &out);
    // The name of the interface that holds the address (aliases followed).
    static bool nameOf(const MSG_Address &address, UT_CharString &out);
};

#endif
