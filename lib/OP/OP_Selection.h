#ifndef OP_Selection_h
#define OP_Selection_h

#include "MSG_OwnedInterface.h"

#include <set>

class OP_Node;

// A set of node addresses that editors share and watch through its own
// address: the selected nodes, each once, in increasing address order.
class OP_Selection
{
public:
    OP_Selection() : myInterface(this) {}
    ~OP_Selection() { myInterface.clearOwner(); }

    OP_Selection(const OP_Selection &) = delete;
    // Copies the other's addresses; the address of this selection stays.
    OP_Selection &operator=(const OP_Selection &other)
    {
        myAddresses = other.myAddresses;
        return *this;
    }

    bool contains(const MSG_Address &address) const { return myAddresses.count(address) != 0; }
    // True when the address was not selected before.
    bool add(const MSG_Address &address) { return myAddresses.insert(address).second; }
    // True when the address was selected.
    bool remove(const MSG_Address &address) { return myAddresses.erase(address) != 0; }
    // True when the address is selected afterwards.
    bool toggle(const MSG_Address &address);
    void clear() { myAddresses.clear(); }
    const std::set<MSG_Address> &getAddresses() const { return myAddresses; }
    // The selected node of the lowest address that is still a node.
    OP_Node *getFirstNode() const;

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    void addListener(const MSG_Address &a) { myInterface.addListener(a); }
    void removeListener(const MSG_Address &a) { myInterface.removeListener(a); }
    // Answers nothing.
    MSG_Message *handleMessage(MSG_Message *) { return nullptr; }

    // The selection behind an address, or null.
    static OP_Selection *lookup(const MSG_Address &address);

private:
    std::set<MSG_Address> myAddresses;
    MSG_OwnedInterface<OP_Selection> myInterface;
};

#endif
