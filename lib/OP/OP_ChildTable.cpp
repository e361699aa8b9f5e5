#include "OP_ChildTable.h"

#include "MSG_Address.h"
#include "MSG_Queue.h"
#include "MSG_Router.h"
#include "OP_Base.h"
#include "OP_Node.h"
#include "UT_CharString.h"
#include "UT_String.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Where the tables put a child, by the node's pointer, its address and its
// name.
uint64_t
childKey(const OP_Node *node)
{
    return UT_PtrTable<const OP_Node>::hashKey(node);
}

uint64_t
addressKey(uint32_t address)
{
    return UT_PtrTable<OP_Node>::hashKey(uint64_t(address));
}

uint64_t
nameKey(const char *name)
{
    return UT_PtrTable<OP_Node>::hashText(name);
}

} // namespace

const size_t OP_ChildTable::theNodeSize = sizeof(OP_Node);

OP_ChildTable::OP_ChildTable() = default;

OP_ChildTable::~OP_ChildTable() = default;

void
OP_ChildTable::insert(OP_Node *node)
{
    // The tables hold each child once, and one child under an address.
    myOrder.push_back(node);
    if (!contains(node))
        mySet.insert(childKey(node), node);
    const uint64_t address = addressKey(node->getAddress().getValue());
    myByAddress.erase(address);
    myByAddress.insert(address, node);
    indexName(node);
    myOrderSorted = false;
}

bool
OP_ChildTable::erase(const OP_Node *node, bool fromBack)
{
    if (fromBack)
    {
        auto at = std::find(myOrder.rbegin(), myOrder.rend(), node);
        if (at == myOrder.rend())
            return false;
        eraseFromOrder(at.base() - 1);
    }
    else
    {
        auto at = std::find(myOrder.begin(), myOrder.end(), node);
        if (at == myOrder.end())
            return false;
        eraseFromOrder(at);
    }
    mySet.erase(childKey(node));
    myByAddress.erase(addressKey(node->getAddress().getValue()));
    unindexName(node);
    return true;
}

void
OP_ChildTable::prefetchForRemoval(const OP_Node *node) const
{
    // The name index is dropped for the close, so it is not asked for.
    node->prefetchForDelete();
    const MSG_Address &address = node->getAddress();
    myByAddress.prefetch(addressKey(address.getValue()));
    if (MSG_Queue *queue = MSG_Queue::get())
        if (MSG_Router *router = queue->getRouter())
            router->prefetchInterface(address);
}

void
OP_ChildTable::prefetchMember(const OP_Node *node) const
{
    mySet.prefetch(childKey(node));
}

void
OP_ChildTable::beginTeardown(const std::vector<OP_Node *> &order)
{
    myNameIndex = UT_PtrTable<OP_Node>();
    myNameIndexValid = false;
    myOrder.assign(order.rbegin(), order.rend());
    myOrderSorted = true;
    mySortedAtRename = OP_Base::getRenameCount();
    mySortedCount = myOrder.size();
}

std::vector<OP_Node *>
OP_ChildTable::consumersFirst() const
{
    // Depth first along outputs, a node after all its consumers among the
    // children. Children are told from other nodes, and seen ones from
    // the rest, by two walk marks kept on the nodes themselves: no set or
    // sorted copy of the children is made, whose building and look-ups
    // on a large network cost more than the walk itself.
    std::vector<OP_Node *> order;
    order.reserve(myOrder.size());
    const uint64_t unseenChild = OP_Connections::newVisitPass();
    const uint64_t seen = OP_Connections::newVisitPass();
    // Marks a child seen; false for a node that is not a child or was seen.
    auto visit = [&](const OP_Connections *node) {
        if (node->getVisitPass() != unseenChild)
            return false;
        node->setVisitPass(seen);
        return true;
    };
    // The walk starts from the newest child: unconnected children then go
    // in the reverse of the order they were made, which frees their
    // memory back to front instead of all over the heap (children are
    // kept in name order, which on a large network is far from it).
    std::vector<std::pair<uint32_t, OP_Node *>> roots;
    roots.reserve(myOrder.size());
    // The node objects of a large network are no longer in the cache: each
    // walk asks for the ones a few steps ahead.
    constexpr size_t ahead = 8;
    for (size_t k = 0; k < myOrder.size(); ++k)
    {
        if (k + ahead < myOrder.size())
            prefetchObject(myOrder[k + ahead]);
        OP_Node *child = myOrder[k];
        child->setVisitPass(unseenChild);
        roots.emplace_back(child->getAddress().getValue(), child);
    }
    std::sort(roots.begin(), roots.end(),
              [](const std::pair<uint32_t, OP_Node *> &a, const std::pair<uint32_t, OP_Node *> &b) {
                  return a.first > b.first;
              });
    std::vector<std::pair<OP_Node *, std::pair<unsigned, size_t>>> stack;
    for (size_t k = 0; k < roots.size(); ++k)
    {
        if (k + ahead < roots.size())
            roots[k + ahead].second->prefetchOutputs();
        OP_Node *root = roots[k].second;
        if (!visit(root))
            continue;
        stack.push_back({root, {0u, size_t(0)}});
        while (!stack.empty())
        {
            OP_Node *node = stack.back().first;
            unsigned &output = stack.back().second.first;
            size_t &next = stack.back().second.second;
            const OP_NodeList *consumers = node->getOutputList(output);
            if (output >= node->getNumOutputs() || !consumers)
            {
                order.push_back(node);
                stack.pop_back();
                continue;
            }
            if (next >= consumers->size())
            {
                ++output;
                next = 0;
                continue;
            }
            OP_Connections *consumer = (*consumers)[next++];
            if (consumer && visit(consumer))
                if (auto *node = dynamic_cast<OP_Node *>(consumer))
                    stack.push_back({node, {0u, size_t(0)}});
        }
    }
    return order;
}

OP_Node *
OP_ChildTable::findByAddress(const MSG_Address &address) const
{
    return myByAddress.find(addressKey(address.getValue()));
}

void
OP_ChildTable::sortOrder() const
{
    // Checked again only after a child came in or some node was renamed.
    uint64_t renames = OP_Base::getRenameCount();
    if (myOrderSorted && mySortedAtRename == renames)
        return;
    // As UT_CharString::compare: a name without text goes first.
    auto less = [](const char *a, const char *b) {
        if (!a || !b)
            return !a && b;
        return std::strcmp(a, b) < 0;
    };
    // Without a rename since the last sort, the children sorted then are
    // still in order, and those that came in since are at the back.
    size_t sorted = mySortedAtRename == renames ? std::min(mySortedCount, myOrder.size()) : 0;
    const size_t added = myOrder.size() - sorted;
    if (added <= 32 && added * 16 < sorted)
    {
        // A few children came into a large network: each goes after the
        // children of its name or less, found by halving (the same order
        // as a stable sort of all of them, without reading every name;
        // each costs a move of the children after it, so many go the
        // other way).
        for (size_t k = sorted; k < myOrder.size(); ++k)
        {
            OP_Node *child = myOrder[k];
            const char *name = child->getName().buffer();
            auto at = std::upper_bound(myOrder.begin(), myOrder.begin() + long(k), name,
                                       [&less](const char *text, const OP_Node *other) {
                                           return less(text, other->getName().buffer());
                                       });
            std::rotate(at, myOrder.begin() + long(k), myOrder.begin() + long(k) + 1);
        }
    }
    else
    {
        // Sorted on the names' texts, taken once: comparing through the
        // nodes reaches two more blocks per comparison, all over a large
        // heap. The part from the first child out of order is sorted and
        // merged with the part before it.
        std::vector<std::pair<const char *, OP_Node *>> keyed;
        keyed.reserve(myOrder.size());
        for (OP_Node *child : myOrder)
            keyed.emplace_back(child->getName().buffer(), child);
        auto keyedLess = [&less](const std::pair<const char *, OP_Node *> &a,
                                 const std::pair<const char *, OP_Node *> &b) {
            return less(a.first, b.first);
        };
        auto sortedEnd = std::is_sorted_until(keyed.begin() + long(sorted ? sorted - 1 : 0),
                                              keyed.end(), keyedLess);
        if (sortedEnd != keyed.end())
        {
            std::stable_sort(sortedEnd, keyed.end(), keyedLess);
            std::inplace_merge(keyed.begin(), sortedEnd, keyed.end(), keyedLess);
            for (size_t i = 0; i < keyed.size(); ++i)
                myOrder[i] = keyed[i].second;
        }
    }
    myOrderSorted = true;
    mySortedAtRename = renames;
    mySortedCount = myOrder.size();
}

void
OP_ChildTable::eraseFromOrder(OP_NodeChildren::iterator at)
{
    // The children before the sorted count stay in order without it.
    if (size_t(at - myOrder.begin()) < mySortedCount)
        --mySortedCount;
    myOrder.erase(at);
}

OP_NodeChildren::iterator
OP_ChildTable::begin()
{
    sortOrder();
    return myOrder.begin();
}

OP_NodeChildren::const_iterator
OP_ChildTable::begin() const
{
    sortOrder();
    return myOrder.begin();
}

bool
OP_ChildTable::makeUniqueName(const char *keep, UT_CharString &name,
                              const std::function<bool(const char *)> &taken) const
{
    bool changed = false;
    while (find(name.buffer()) || (taken && taken(name.buffer())))
    {
        if (keep && name.compare(keep) == 0)
            break;
        UTincrementName(name);
        changed = true;
    }
    return changed;
}

void
OP_ChildTable::indexName(OP_Node *node)
{
    if (!myNameIndexValid || myNameIndexRenames != OP_Base::getRenameCount())
    {
        myNameIndexValid = false;
        return;
    }
    addToNameIndex(node);
}

void
OP_ChildTable::unindexName(const OP_Node *node)
{
    // A child that shares its name with another may have been the one
    // indexed under it; the index is then made again when next needed.
    if (!myNameIndexValid || myNameIndexShadowed ||
        myNameIndexRenames != OP_Base::getRenameCount())
    {
        myNameIndexValid = false;
        return;
    }
    const char *text = node->getName().buffer();
    myNameIndex.erase(nameKey(text),
                      [node](const OP_Node *entry) { return entry == node; });
}

void
OP_ChildTable::addToNameIndex(OP_Node *node) const
{
    // The first child of a name is the one found under it.
    const char *text = node->getName().buffer();
    const uint64_t hash = nameKey(text);
    if (findInNameIndex(hash, text))
        myNameIndexShadowed = true;
    else
        myNameIndex.insert(hash, node);
}

OP_Node *
OP_ChildTable::findInNameIndex(uint64_t hash, const char *name) const
{
    if (!name)
        name = "";
    return myNameIndex.find(hash, [name](const OP_Node *child) {
        const char *text = child->getName().buffer();
        return std::strcmp(text ? text : "", name) == 0;
    });
}

OP_Node *
OP_ChildTable::find(const char *name) const
{
    if (!name)
        return nullptr;
    // An index by name, made again after any rename and kept up as
    // children come and go, so that making, finding and removing many
    // children does not compare every name each time.
    const uint64_t renames = OP_Base::getRenameCount();
    if (!myNameIndexValid || myNameIndexRenames != renames)
    {
        myNameIndex.clear();
        myNameIndexShadowed = false;
        for (OP_Node *child : myOrder)
            addToNameIndex(child);
        myNameIndexValid = true;
        myNameIndexRenames = renames;
    }
    return findInNameIndex(nameKey(name), name);
}
