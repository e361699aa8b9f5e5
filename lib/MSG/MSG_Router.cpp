/*
 * Finds interfaces by address value in a paged table and turns to the alias map only when an
 * address has no interface of its own. addInterface gives out the address and fills its slot,
 * removeInterface empties the slot, and deliver looks the receiver up afresh for each call. The
 * table holds plain pointers and owns no interface, so an interface has to be removed before it is
 * destroyed.
 */
#include "MSG_Router.h"

#include "MSG_Interface.h"

#include <cstddef>

MSG_Router::~MSG_Router()
{
    myPages.clear();
    myAliases.clear();
}

// The low nine bits pick the slot and the rest the page: address 1030 is slot 6 of page 2. Null
// means the page does not exist, while a non-null result may still point at an empty slot. Callers
// hold myLock, because another thread may resize the page vector or free a page.
MSG_Interface **
MSG_Router::slotOf(uint32_t value) const
{
    const size_t page = value >> thePageBits;
    if (page >= myPages.size() || !myPages[page])
        return nullptr;
    return &myPages[page]->slots[value & ((1u << thePageBits) - 1)];
}

bool
MSG_Router::addInterface(MSG_Interface *iface)
{
    if (!iface)
        return false;
    std::lock_guard<std::mutex> lock(myLock);
    const uint32_t value = myNextAddress++;
    iface->setAddress(MSG_Address(value));
    const size_t page = value >> thePageBits;
    if (page >= myPages.size())
        myPages.resize(page + 1);
    if (!myPages[page])
        myPages[page] = std::make_unique<Page>();
    myPages[page]->slots[value & ((1u << thePageBits) - 1)] = iface;
    ++myPages[page]->count;
    return true;
}

bool
MSG_Router::removeInterface(MSG_Interface *iface)
{
    if (!iface)
        return false;
    std::lock_guard<std::mutex> lock(myLock);
    const uint32_t value = iface->getAddress().getValue();
    MSG_Interface **slot = slotOf(value);
    if (!slot || !*slot)
        return false;
    *slot = nullptr;
    // A reference, so that reset() empties the entry in myPages itself; addInterface makes the
    // page again if a later address falls into it.
    std::unique_ptr<Page> &page = myPages[value >> thePageBits];
    if (--page->count == 0)
        page.reset();
    return true;
}

void
MSG_Router::prefetchInterface(const MSG_Address &address) const
{
    std::lock_guard<std::mutex> lock(myLock);
    if (MSG_Interface **slot = slotOf(address.getValue()))
        __builtin_prefetch(slot);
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
        MSG_Interface **slot = slotOf(a.getValue());
        if (slot && *slot)
            return *slot;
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
    // findInterface has released the lock by the time the handler runs, so a handler can add,
    // remove or look up interfaces without deadlocking.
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
    // addAlias locks for each entry; myLock is not recursive, so it cannot be held around this
    // loop.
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
