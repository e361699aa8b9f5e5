/*
 * Resolves paths to addresses and addresses to names through the interfaces registered with the
 * main queue's router. Names map to addresses, not pointers, so the interface is looked up anew on
 * each use, and an address the router cannot find just gives false.
 */
#include "MSG_Name.h"

#include "MSG_Interface.h"
#include "MSG_Queue.h"
#include "MSG_Router.h"

#include <map>
#include <string>

// Built on first use, so that names can be added during static
// initialisation; lives until exit. Byte-wise order of the names.
static std::map<std::string, MSG_Address> &
msgNames()
{
    static std::map<std::string, MSG_Address> names;
    return names;
}

static MSG_Interface *
msgFindInterface(const MSG_Address &address)
{
    MSG_Queue *queue = MSG_Queue::get();
    MSG_Router *router = queue ? queue->getRouter() : nullptr;
    return router ? router->findInterface(address) : nullptr;
}

bool
MSG_Name::start()
{
    MSG_Address::nameResolver = &MSG_Name::resolvePath;
    MSG_Address::addressNamer = &MSG_Name::nameOf;
    return true;
}

// The resolver functions and the added names stay in place.
void
MSG_Name::stop()
{
}

void
MSG_Name::addName(const char *name, const MSG_Address &address)
{
    if (name)
        msgNames()[name] = address;
}

void
MSG_Name::removeName(const char *name)
{
    if (name)
        msgNames().erase(name);
}

bool
MSG_Name::resolvePath(const MSG_WordList &path, MSG_Address &out)
{
    if (path.empty() || !path[0])
        return false;
    auto it = msgNames().find(path[0]);
    if (it == msgNames().end())
        return false;
    MSG_Interface *iface = msgFindInterface(it->second);
    if (!iface)
        return false;
    // For the path a, b, c the map finds a, and its interface resolves b, c. A one-word path
    // passes an empty rest, which the base findChild refuses.
    MSG_WordList rest(path.begin() + 1, path.end());
    return iface->findChild(rest, out);
}

bool
MSG_Name::nameOf(const MSG_Address &address, UT_CharString &out)
{
    MSG_Interface *iface = msgFindInterface(address);
    return iface ? iface->getName(out) : false;
}
