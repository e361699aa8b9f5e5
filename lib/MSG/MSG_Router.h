#ifndef MSG_Router_h
#define MSG_Router_h

#include "MSG_Address.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class MSG_Interface;
class MSG_Message;

// Gives every interface its address, finds the interface of an address and
// delivers messages to it. Addresses are given out from 2 upwards and never
// reused. Aliases are extra addresses that stand for another one (undo uses
// them to reach a node rebuilt under a new address).
class MSG_Router
{
public:
    MSG_Router() = default;
    virtual ~MSG_Router();

    MSG_Router(const MSG_Router &) = delete;
    MSG_Router &operator=(const MSG_Router &) = delete;

    const MSG_Address &getAddress() const { return myAddress; }

    // Gives the interface the next address and records it; true.
    bool addInterface(MSG_Interface *iface);
    // Forgets the interface; false when nothing was recorded under its
    // address. The interface keeps its address value.
    bool removeInterface(MSG_Interface *iface);
    // The interface that holds the address, following aliases; null when
    // nothing does (also for an alias chain that loops back on itself).
    MSG_Interface *findInterface(const MSG_Address &address) const;
    // The handler's reply, or null when nothing holds the address.
    MSG_Message *deliver(MSG_Message *msg, const MSG_Address &address) const;

    // Records alias -> target, replacing the alias's previous target.
    void addAlias(const MSG_Address &alias, const MSG_Address &target);
    void addAliases(const MSG_Address &target, const std::vector<MSG_Address> &aliases);
    // Appends every alias of the target, in increasing order.
    void getAliases(const MSG_Address &target, std::vector<MSG_Address> &out) const;
    // Removes every alias whose target is the address (one step only).
    void removeAliases(const MSG_Address &target);
    // Replaces an alias by its target (one step); false when not an alias.
    bool findAlias(MSG_Address &address) const;
    // Asks for the memory where the address is looked up, ahead of a
    // removal or delivery that will follow.
    void prefetchInterface(const MSG_Address &address) const;

private:
    // The interfaces by address value, in pages of consecutive addresses.
    // Every message delivery looks its target up here: a node's
    // interfaces, and the nodes of a chain made one after the other, have
    // neighbouring addresses, so a walk over thousands of them reads a few
    // cache lines where a hashed table would miss on every look-up. A page
    // whose interfaces are all gone is freed.
    static const unsigned thePageBits = 9;
    struct Page
    {
        MSG_Interface *slots[1u << thePageBits] = {};
        unsigned count = 0;
    };
    MSG_Interface **slotOf(uint32_t value) const;

    MSG_Address myAddress{1};
    std::vector<std::unique_ptr<Page>> myPages;
    uint32_t myNextAddress = 2;
    std::map<MSG_Address, MSG_Address> myAliases;
    // Interfaces are made on any thread (a reader's plug-in context on the
    // executioner's), while the main thread looks them up.
    mutable std::mutex myLock;
};

#endif
