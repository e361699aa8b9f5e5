#ifndef OP_ChildTable_h
#define OP_ChildTable_h

#include "UT_PtrTable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class MSG_Address;
class OP_Node;
class UT_CharString;
typedef std::vector<OP_Node *> OP_NodeChildren;

// The children of a network: their order by name, a membership set, a table
// by message address and an index by name. The network owns the children;
// the table only holds their pointers.
//
// The order is sorted by name when the children are next walked, not as
// each one comes in: a child renamed since the last walk, or one that came
// in since, takes its place then. The name index is made again after any
// rename (OP_Base::getRenameCount) and kept up as children come and go; of
// two children of one name, the first indexed is the one found.
//
// Main thread only.
class OP_ChildTable
{
public:
    OP_ChildTable();
    ~OP_ChildTable();

    OP_ChildTable(const OP_ChildTable &) = delete;
    OP_ChildTable &operator=(const OP_ChildTable &) = delete;

    size_t size() const { return myOrder.size(); }
    bool empty() const { return myOrder.empty(); }
    // In name order.
    OP_NodeChildren::iterator begin();
    OP_NodeChildren::iterator end() { return myOrder.end(); }
    OP_NodeChildren::const_iterator begin() const;
    OP_NodeChildren::const_iterator end() const { return myOrder.end(); }
    // As they are held, not sorted again: in name order as of the last
    // walk, with those that came in since after them.
    const OP_NodeChildren &getUnsorted() const { return myOrder; }

    // True when the node is a child. Answered from the pointer alone, so a
    // node that is gone may be asked about.
    bool contains(const OP_Node *node) const
    {
        return node && mySet.find(UT_PtrTable<const OP_Node>::hashKey(node));
    }
    // The child of that address; null when none.
    OP_Node *findByAddress(const MSG_Address &address) const;
    // The child of that name; null when none (or no name).
    OP_Node *find(const char *name) const;

    // Takes the node in under its current name (once; a second node of an
    // address replaces the first in the address table).
    void insert(OP_Node *node);
    // Takes the child out; false when it is none. The search for its place
    // starts at the back when fromBack is set (as in a teardown, which
    // keeps the children in the order they go, last first).
    bool erase(const OP_Node *node, bool fromBack);

    // Changes name (by a numeric suffix) while a child, or whatever taken
    // answers for, has it; a name equal to keep is kept. True when changed.
    bool makeUniqueName(const char *keep, UT_CharString &name,
                        const std::function<bool(const char *)> &taken) const;
    // The children, each after every child that it feeds.
    std::vector<OP_Node *> consumersFirst() const;

    // For the teardown of a large network: the children are held in the
    // reverse of the order given (the order they go in), and the name
    // index is dropped (nothing is found by name meanwhile).
    void beginTeardown(const std::vector<OP_Node *> &order);
    // Ask for the memory that taking out the child will read.
    void prefetchMember(const OP_Node *node) const;
    void prefetchForRemoval(const OP_Node *node) const;
    // Asks for the memory of a node object, which need not exist any more:
    // the address is only named, never read.
    static void prefetchObject(const OP_Node *node)
    {
        const char *p = reinterpret_cast<const char *>(node);
        for (size_t at = 0; at < theNodeSize; at += 64)
            __builtin_prefetch(p + at);
    }

private:
    // sizeof(OP_Node), which this header does not see.
    static const size_t theNodeSize;

    void sortOrder() const;
    // Takes a child out of myOrder, keeping the sorted count.
    void eraseFromOrder(OP_NodeChildren::iterator at);
    void indexName(OP_Node *node);
    // Takes a child that leaves out of the name index.
    void unindexName(const OP_Node *node);
    // Adds a child to a valid name index (unless one of its name is there).
    void addToNameIndex(OP_Node *node) const;
    // The indexed child of that name, whose hash is given.
    OP_Node *findInNameIndex(uint64_t hash, const char *name) const;

    mutable OP_NodeChildren myOrder;
    UT_PtrTable<const OP_Node> mySet;
    UT_PtrTable<OP_Node> myByAddress;
    // The children by name, valid as of that rename count.
    mutable UT_PtrTable<OP_Node> myNameIndex;
    mutable bool myNameIndexValid = false;
    mutable uint64_t myNameIndexRenames = 0;
    // Two children of one name were indexed: only the first is found.
    mutable bool myNameIndexShadowed = false;
    // myOrder is known to be sorted as of that count of renames.
    mutable bool myOrderSorted = false;
    mutable uint64_t mySortedAtRename = 0;
    // How many children at the front of myOrder were in name order as of
    // that count of renames; children that come in go after them.
    mutable size_t mySortedCount = 0;
};

#endif
