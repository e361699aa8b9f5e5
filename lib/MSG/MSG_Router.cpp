#include "MSG_Router.h"

#include "MSG_Interface.h"

#include <cstddef>

namespace
{

// Where the table puts the interface of an address.
uint64_t
keyOf(const MSG_Address &address)
{
    return UT_PtrTable<MSG_Interface>::hashKey(uint64_t(address.getValue()));
}

} // namespace

MSG_Router::~MSG_Router()
{
    myInterfaces.clear();
    myAliases.clear();
}

bool
MSG_Router::addInterface(MSG_Interface *iface)
{
    if (!iface)
        return false;
    std::lock_guard<std::mutex> lock(myLock);
    MSG_Address address(myNextAddress++);
    iface->setAddress(address);
    myInterfaces.insert(keyOf(address), iface);
    return true;
}

bool
MSG_Router::removeInterface(MSG_Interface *iface)
{
    if (!iface)
        return false;
    std::lock_guard<std::mutex> lock(myLock);
    return myInterfaces.erase(keyOf(iface->getAddress()));
}

void
MSG_Router::prefetchInterface(const MSG_Address &address) const
{
    std::lock_guard<std::mutex> lock(myLock);
    myInterfaces.prefetch(keyOf(address));
}

MSG_Interface *
MSG_Router::findInterface(const MSG_Address &address) const
{
    // A chain without a loop uses each alias at most once, so a chain longer
    // than the number of aliases loops back on itself and reaches nobody.
    std::lock_guard<std::mutex> lock(myLock);
    MSG_Address a = address;
    for (size_t steps = 0; steps <= myAliases.size(); ++steps)
    {
        if (a.isNull())
            return nullptr;
        if (MSG_Interface *iface = myInterfaces.find(keyOf(a)))
            return iface;
        auto alias = myAliases.find(a);
        if (alias == myAliases.end())
            return nullptr;
        a = alias->second;
    }
    return nullptr;
}

MSG_Message *
MSG_Router::deliver(MSG_Message *msg, const MSG_Address &address) const
{
    MSG_Interface *iface = findInterface(address);
    return iface ? iface->handleMessage(msg) : nullptr;
}

void
MSG_Router::addAlias(const MSG_Address &alias, const MSG_Address &target)
{
    std::lock_guard<std::mutex> lock(myLock);
    myAliases[alias] = target;
}

void
MSG_Router::addAliases(const MSG_Address &target, const std::vector<MSG_Address> &aliases)
{
    for (const MSG_Address &a : aliases)
        addAlias(a, target);
}

void
MSG_Router::getAliases(const MSG_Address &target, std::vector<MSG_Address> &out) const
{
    for (const auto &entry : myAliases)
        if (entry.second == target)
            out.push_back(entry.first);
}

void
MSG_Router::removeAliases(const MSG_Address &target)
{
    for (auto it = myAliases.begin(); it != myAliases.end();)
    {
        if (it->second == target)
            it = myAliases.erase(it);
        else
            ++it;
    }
}

bool
MSG_Router::findAlias(MSG_Address &address) const
{
    auto it = myAliases.find(address);
    if (it == myAliases.end())
        return false;
    address = it->second;
    return true;
}
