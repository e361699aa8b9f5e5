#include "COP_Network.h"

#include "COP_Action.h"
#include "COP_ActionNode.h"
#include "COP_Error.h"
#include "COP_NodeLayoutHorizontal.h"
#include "COP_Query.h"
#include "COP_QuerySelection.h"
#include "COP_Reader.h"
#include "COP_Table.h"
#include "FRD_Reader.h"
#include "MSG_Handlers.h"
#include "MSG_Queue.h"
#include "MSG_Router.h"
#include "MSG_Undo.h"
#include "MSG_UndoDisabled.h"
#include "MSG_UndoScope.h"
#include "OP_ActionExport.h"
#include "OP_ActionInputOutput.h"
#include "OP_ActionInputSet.h"
#include "OP_ActionSetUnderlay.h"
#include "OP_ActionTarget.h"
#include "OP_ActionUndo.h"
#include "OP_ActionXY.h"
#include "OP_BlocType.h"
#include "OP_Creator.h"
#include "OP_Error.h"
#include "OP_Notify.h"
#include "OP_NotifyInputOutput.h"
#include "OP_NotifySampleRange.h"
#include "OP_NotifyTarget.h"
#include "OP_Operator.h"
#include "OP_Query.h"
#include "OP_QueryAddUnderlay.h"
#include "OP_QueryClone.h"
#include "OP_QueryCreate.h"
#include "OP_QueryInputOutput.h"
#include "OP_QueryInputSet.h"
#include "OP_QueryReplace.h"
#include "OP_ReturnNodeInputOutput.h"
#include "OP_ReturnTarget.h"
#include "OP_Underlay.h"
#include "OS_FileStream.h"
#include "OS_Stream.h"
#include "PI_PathCache.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "UT_QuietErrors.h"
#include "UT_StrStream.h"
#include "UT_String.h"
#include "UT_Value.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

// "child - label" for a port fed through a child; "Input k+1" ("Output
// k+1") for one without.
void
appendPortLabel(UT_CharString &text, const OP_Node *child, const char *label,
                const char *kind, unsigned k)
{
    if (child)
    {
        text.append(child->getName().buffer());
        text.append(" - ");
        text.append(label);
    }
    else
        text.append((kind + std::to_string(k + 1u)).c_str());
}

// Where the tables of children put a child, by the node's pointer, its
// address and its name.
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

// Asks for the memory of a node object, which need not exist any more: the
// address is only named, never read.
void
prefetchObject(const OP_Node *node)
{
    const char *p = reinterpret_cast<const char *>(node);
    for (size_t at = 0; at < sizeof(OP_Node); at += 64)
        __builtin_prefetch(p + at);
}

// The allocator keeps small freed blocks aside and merges them with their
// neighbours only in a later pass over all of them, which a request for a
// large block starts. Deleting thousands of children leaves tens of
// thousands of such blocks; one pass over all of them at the end reads
// them back from main memory, while a large block taken and given back
// every few dozen children has each pass merge blocks still in the cache.
constexpr size_t theMergeEvery = 32;

void
mergeFreedBlocks()
{
    // Called through a volatile pointer: a compiler may drop a pair of
    // malloc and free it can see.
    static void *(*volatile const take)(size_t) = &std::malloc;
    std::free(take(4096));
}

// Moves the element at "from" in front of the one at "to" (to = size:
// last).
template <class T>
void
rotateTo(std::vector<T> &items, unsigned from, unsigned to)
{
    if (from < to)
        std::rotate(items.begin() + from, items.begin() + from + 1, items.begin() + to);
    else
        std::rotate(items.begin() + to, items.begin() + from, items.begin() + from + 1);
}

} // namespace

COP_Network::COP_Network(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op), myLayout(new COP_NodeLayoutHorizontal)
{
}

COP_Network::~COP_Network()
{
    // Destroying a group records nothing: its children go with undo off.
    MSG_UndoDisabled off;
    // Consumers go before the nodes that feed them, so that no deletion
    // leaves a node fed by a deleted one (which would mark everything
    // downstream of it out of date, the whole chain for every node).
    // The children are kept in the reverse of that order meanwhile, so that
    // each one removed is found and erased at the back of the list (walks
    // of the children during the teardown see them in that order).
    std::vector<OP_Node *> order = consumersFirst();
    // Nothing is looked up by name while the children go: the name index
    // is dropped rather than kept up child by child.
    myNameIndex = UT_PtrTable<OP_Node>();
    myNameIndexValid = false;
    myOrder.assign(order.rbegin(), order.rend());
    myOrderSorted = true;
    mySortedAtRename = OP_Base::getRenameCount();
    mySortedCount = myOrder.size();
    size_t gone = 0;
    for (size_t k = 0; k < order.size(); ++k)
    {
        OP_Node *child = order[k];
        if (!isChild(child))
            continue;
        // A large network's nodes are no longer in the cache when it goes:
        // the memory of the nodes next in turn is asked for ahead, so that
        // each deletion does not wait for its own. Only nodes still here
        // are read (a deletion may take others with it).
        if (k + 3 < order.size())
        {
            prefetchObject(order[k + 3]);
            myChildSet.prefetch(childKey(order[k + 3]));
        }
        if (k + 1 < order.size() && isChild(order[k + 1]))
            prefetchForRemoval(order[k + 1]);
        child->prefetchParmsForDelete();
        removeChild(child);
        child->notifyDeleted();
        delete child;
        if (++gone % theMergeEvery == 0)
            mergeFreedBlocks();
    }
    while (!myOrder.empty())
    {
        OP_Node *child = myOrder.front();
        removeChild(child);
        child->notifyDeleted();
        delete child;
    }
    while (!myUnderlays.empty())
        removeUnderlay(myUnderlays.back()->getAddress());
}

// ---------------------------------------------------------------- type

OP_Operator *
COP_Network::define()
{
    return new OP_Operator("group", "Group", nullptr, nullptr, "", 0, -1, 0, -1,
                           OP_Operator::FLAG_MERGE | OP_Operator::FLAG_NETWORK);
}

OP_Node *
COP_Network::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Network(name, parent, op);
}

void
COP_Network::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Network::create, &COP_Network::define, nullptr));
}

// ---------------------------------------------------------------- children

bool
COP_Network::isChild(const OP_Node *node) const
{
    // The table holds the pointer's one-to-one hash, so a node that is
    // gone is answered for without reading it.
    return node && myChildSet.find(childKey(node));
}

void
COP_Network::enterChild(OP_Node *node)
{
    // The tables hold each child once, and one child under an address.
    myOrder.push_back(node);
    if (!isChild(node))
        myChildSet.insert(childKey(node), node);
    const uint64_t address = addressKey(node->getAddress().getValue());
    myChildByAddress.erase(address);
    myChildByAddress.insert(address, node);
    indexChildName(node);
    myOrderSorted = false;
}

void
COP_Network::prefetchForRemoval(const OP_Node *node) const
{
    // The name index is dropped for the close, so it is not asked for.
    node->prefetchForDelete();
    const MSG_Address &address = node->getAddress();
    myChildByAddress.prefetch(addressKey(address.getValue()));
    if (MSG_Queue *queue = MSG_Queue::get())
        if (MSG_Router *router = queue->getRouter())
            router->prefetchInterface(address);
}

void
COP_Network::forgetChild(const OP_Node *node)
{
    myChildSet.erase(childKey(node));
    myChildByAddress.erase(addressKey(node->getAddress().getValue()));
    unindexChildName(node);
}

std::vector<OP_Node *>
COP_Network::consumersFirst() const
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

COP_Node *
COP_Network::findChildByAddress(const MSG_Address &address) const
{
    return dynamic_cast<COP_Node *>(
        myChildByAddress.find(addressKey(address.getValue())));
}

void
COP_Network::rebuildOrder() const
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
COP_Network::eraseFromOrder(OP_NodeChildren::iterator at)
{
    // The children before the sorted count stay in order without it.
    if (size_t(at - myOrder.begin()) < mySortedCount)
        --mySortedCount;
    myOrder.erase(at);
}

OP_NodeChildren::iterator
COP_Network::beginChildren()
{
    rebuildOrder();
    return myOrder.begin();
}

OP_NodeChildren::const_iterator
COP_Network::beginChildren() const
{
    rebuildOrder();
    return myOrder.begin();
}

void
COP_Network::adoptChild(OP_Node *node)
{
    if (!node || isChild(node))
        return;
    enterChild(node);
    node->addListener(getAddress());
}

bool
COP_Network::releaseChild(OP_Node *node)
{
    auto it = std::find(myOrder.begin(), myOrder.end(), node);
    if (it == myOrder.end())
        return true;
    node->removeListener(getAddress());
    eraseFromOrder(it);
    forgetChild(node);
    return true;
}

bool
COP_Network::makeUniqueChildName(const char *keep, UT_CharString &name)
{
    bool changed = false;
    while (findChild(name.buffer()) || findUnderlay(name.buffer()))
    {
        if (keep && name.compare(keep) == 0)
            break;
        UTincrementName(name);
        changed = true;
    }
    return changed;
}

void
COP_Network::indexChildName(OP_Node *node)
{
    if (!myNameIndexValid || myNameIndexRenames != OP_Base::getRenameCount())
    {
        myNameIndexValid = false;
        return;
    }
    addToNameIndex(node);
}

void
COP_Network::unindexChildName(const OP_Node *node)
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
COP_Network::addToNameIndex(OP_Node *node) const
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
COP_Network::findInNameIndex(uint64_t hash, const char *name) const
{
    if (!name)
        name = "";
    return myNameIndex.find(hash, [name](const OP_Node *child) {
        const char *text = child->getName().buffer();
        return std::strcmp(text ? text : "", name) == 0;
    });
}

OP_Node *
COP_Network::findChild(const char *name) const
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

OP_Node *
COP_Network::createChild(const char *typeName, const char *nodeName)
{
    return createChild(typeName, nodeName, 0u);
}

OP_Node *
COP_Network::createChild(const char *typeName, const char *nodeName, unsigned)
{
    OP_Node *node = makeChild(typeName, nodeName);
    placeChild(node);
    return node;
}

namespace {

// Readers of project text at work, and the networks holding children that
// wait for their place until the last reader is done.
int theReaders = 0;
std::vector<MSG_Address> theNetworksPending;

} // namespace

void
COP_Network::beginReading()
{
    ++theReaders;
    OP_Exec::beginReading();
}

void
COP_Network::endReading()
{
    if (theReaders == 0)
        return;
    OP_Exec::endReading();
    if (--theReaders > 0)
        return;
    std::vector<MSG_Address> networks;
    networks.swap(theNetworksPending);
    for (const MSG_Address &address : networks)
        if (auto *network = dynamic_cast<COP_Network *>(OP_Node::lookup(address)))
            network->placePending();
}

void
COP_Network::placePending()
{
    std::vector<MSG_Address> pending;
    pending.swap(myPendingPlacement);
    // One batch: the layout reads the network once for all of them.
    myLayout->beginBatch();
    for (const MSG_Address &address : pending)
    {
        OP_Node *node = OP_Node::lookup(address);
        // A node the text gave a place keeps it.
        if (node && isChild(node) && !node->hasPosition())
            placeChild(node);
    }
    myLayout->endBatch();
}

void
COP_Network::placeChild(OP_Node *node)
{
    if (!node)
        return;
    if (theReaders > 0)
    {
        // Placed once the text is read: each placement reads every child,
        // and most nodes of a project get their place from its text.
        if (myPendingPlacement.empty())
            theNetworksPending.push_back(getAddress());
        myPendingPlacement.push_back(node->getAddress());
        return;
    }
    if (getBlocCount(OP_BlocType::LOCATION) > 0)
        myLayout->queueNode(node, false);
    else
        myLayout->placeNode(this, node);
}

void
COP_Network::blocEnded(int type)
{
    if (type == OP_BlocType::LOCATION)
    {
        OP_Node *node = nullptr;
        bool resolveOnly = false;
        while (myLayout->nextQueuedNode(node, resolveOnly))
            if (isChild(node))
            {
                if (resolveOnly)
                    myLayout->resolveOverlap(this, node);
                else
                    myLayout->placeNode(this, node);
            }
    }
    COP_Node::blocEnded(type);
}

OP_Node *
COP_Network::makeChild(const char *typeName, const char *nodeName)
{
    const OP_CreatorTable *table = COP_Table::get();
    UT_CharString name;
    if (nodeName && *nodeName)
        name = nodeName;
    else
    {
        name = typeName ? typeName : "";
        name.append('1');
    }
    MSG_UndoScope block("new node");
    makeUniqueChildName("", name);
    OP_Node *node = table ? table->createNode(typeName, this, name.buffer()) : nullptr;
    if (!node)
        return nullptr;
    if (MSG_Undo *undo = MSG_Undo::get())
        if (undo->addUndo(getAddress(), new OP_ActionTarget(getAddress(), OP_ACTION_DELETE,
                                                            node->getAddress())))
            undo->noteMade(node->getAddress());
    setChanged();
    enterChild(node);
    // A request without a name takes the type's default preset.
    if (!nodeName)
        applyDefaultPreset(node);
    node->addListener(getAddress());
    interface().postToListeners(
        new OP_NotifyTarget(getAddress(), OP_NOTIFY_ADDED, node->getAddress()));
    return node;
}

bool
COP_Network::applyDefaultPreset(OP_Node *node)
{
    PI_PathCache *cache = PI_PathCache::get();
    if (!cache || !node || !node->getOperator())
        return false;
    UT_CharString relative(node->getOperator()->getName());
    relative.append("/Default.preset");
    UT_CharString path;
    cache->findPath(path, PI_PathCache::PRESET_PATH, relative.buffer());
    if (path.isEmpty())
        return false;
    OS_FileStream file;
    if (!file.open(path.buffer(), OS_FileStream::READ))
        return false;
    UT_QuietErrors quiet;
    COP_Reader reader(node);
    return FRD_Reader::readSection(file, &reader, nullptr, nullptr);
}

OP_Node *
COP_Network::createChild(const char *typeName, const char *nodeName, unsigned flags, float x,
                         float y)
{
    (void)flags;
    OP_Node *node = makeChild(typeName, nodeName);
    if (node)
    {
        OP_ActionXY move(getAddress(), OP_ACTION_NODE_MOVE, x, y);
        interface().sendMessage(&move, node->getAddress());
    }
    placeChild(node);
    return node;
}

void
COP_Network::addChild(OP_Node *node)
{
    if (!node)
        return;
    setChanged();
    UT_CharString name = node->getName();
    makeUniqueChildName("", name);
    if (node->getName().compare(name) != 0)
        node->setName(name.buffer());
    enterChild(node);
    node->setParent(this);
    node->addListener(getAddress());
    placeChild(node);
    interface().postToListeners(
        new OP_NotifyTarget(getAddress(), OP_NOTIFY_ADDED, node->getAddress()));
}

void
COP_Network::removeChild(OP_Node *node)
{
    if (!isChild(node))
        return;
    setChanged();
    OP_NotifyTarget removed(getAddress(), OP_NOTIFY_REMOVED, node->getAddress());
    interface().sendToListeners(&removed);
    removeImportsFrom(node->getAddress());
    node->removeListener(getAddress());
    eraseFromOrder(std::find(myOrder.rbegin(), myOrder.rend(), node).base() - 1);
    forgetChild(node);
    for (size_t k = myExportedOutputs.size(); k-- > 0;)
        if (myExportedOutputs[k].first == node)
        {
            myExportedOutputs.erase(myExportedOutputs.begin() + long(k));
            removeOutput(unsigned(k));
        }
    for (size_t k = myExportedInputs.size(); k-- > 0;)
        if (myExportedInputs[k].first == node)
        {
            myExportedInputs.erase(myExportedInputs.begin() + long(k));
            removeInput(unsigned(k));
        }
}

// ---------------------------------------------------------------- ports

int
COP_Network::findEntry(const std::vector<Entry> &entries, const OP_Node *child, unsigned index)
{
    for (size_t k = 0; k < entries.size(); ++k)
        if (entries[k].first == child && entries[k].second == index)
            return int(k);
    return -1;
}

OP_Exec *
COP_Network::entryNode(const Entry &entry)
{
    return entry.first;
}

OP_Connections *
COP_Network::getExportedInput(const OP_Connections *child, unsigned index) const
{
    int k = findEntry(myExportedInputs, dynamic_cast<const OP_Node *>(child), index);
    return k < 0 ? nullptr : getInputNode(unsigned(k));
}

const OP_NodeList *
COP_Network::getExportedOutputList(const OP_Connections *child, unsigned index) const
{
    int k = findEntry(myExportedOutputs, dynamic_cast<const OP_Node *>(child), index);
    return k < 0 ? nullptr : getOutputList(unsigned(k));
}

bool
COP_Network::getExportedInputEntry(unsigned k, OP_Node *&child, unsigned &index) const
{
    if (k >= myExportedInputs.size())
        return false;
    child = myExportedInputs[k].first;
    index = myExportedInputs[k].second;
    return true;
}

bool
COP_Network::getExportedOutputEntry(unsigned k, OP_Node *&child, unsigned &index) const
{
    if (k >= myExportedOutputs.size())
        return false;
    child = myExportedOutputs[k].first;
    index = myExportedOutputs[k].second;
    return true;
}

bool
COP_Network::findExportedOutput(const OP_Node *child, unsigned index, unsigned &position) const
{
    int k = findEntry(myExportedOutputs, child, index);
    if (k < 0)
        return false;
    position = unsigned(k);
    return true;
}

bool
COP_Network::syncExportEntry(std::vector<Entry> &entries, OP_Node *child, unsigned index,
                             bool exported, bool (OP_Connections::*remove)(unsigned))
{
    int k = findEntry(entries, child, index);
    if (!exported)
    {
        if (k >= 0)
        {
            entries.erase(entries.begin() + k);
            (this->*remove)(unsigned(k));
        }
        return false;
    }
    if (k >= 0)
        return false;
    entries.emplace_back(child, index);
    return true;
}

void
COP_Network::updateExportedInput(OP_Node *child, unsigned index)
{
    if (!isChild(child))
        return;
    // The group's ports follow the child's flag, whose own undo brings
    // them back: changing them records nothing.
    MSG_UndoDisabled off;
    if (!syncExportEntry(myExportedInputs, child, index, child->isInputExported(index),
                         &OP_Connections::removeInput))
        return;
    while (getNumInputs() < myExportedInputs.size())
    {
        setOutOfDate(UT_FrameRange(), 0);
        if (!appendInput())
            break;
    }
    // An entry that found no port goes again: entries and ports stay equal.
    if (getNumInputs() < myExportedInputs.size())
        myExportedInputs.erase(myExportedInputs.begin() + long(getNumInputs()));
}

void
COP_Network::updateExportedOutput(OP_Node *child, unsigned index)
{
    if (!isChild(child))
        return;
    MSG_UndoDisabled off;
    if (!syncExportEntry(myExportedOutputs, child, index, child->isOutputExported(index),
                         &OP_Connections::removeOutput))
        return;
    setOutOfDate(UT_FrameRange(), 0);
    if (!insertOutput(unsigned(myExportedOutputs.size() - 1)))
        myExportedOutputs.pop_back();
}

void
COP_Network::makeInputLabel(UT_CharString &text, unsigned k, const OP_Node *child,
                            unsigned index)
{
    appendPortLabel(text, child, child ? child->getInputLabel(index) : nullptr, "Input ", k);
}

void
COP_Network::makeOutputLabel(UT_CharString &text, unsigned k, const OP_Node *child,
                             unsigned index)
{
    appendPortLabel(text, child, child ? child->getOutputLabel(index) : nullptr, "Output ", k);
}

const char *
COP_Network::getInputLabel(unsigned index) const
{
    myLabel = "";
    if (index < myExportedInputs.size())
        makeInputLabel(myLabel, index, myExportedInputs[index].first,
                       myExportedInputs[index].second);
    else
        makeInputLabel(myLabel, index, nullptr, 0);
    return myLabel.buffer();
}

const char *
COP_Network::getOutputLabel(unsigned index) const
{
    myLabel = "";
    if (index < myExportedOutputs.size())
        makeOutputLabel(myLabel, index, myExportedOutputs[index].first,
                        myExportedOutputs[index].second);
    else
        makeOutputLabel(myLabel, index, nullptr, 0);
    return myLabel.buffer();
}

bool
COP_Network::moveInput(unsigned from, unsigned to)
{
    if (from < myExportedInputs.size() && to <= myExportedInputs.size())
        rotateTo(myExportedInputs, from, to);
    return COP_Node::moveInput(from, to);
}

bool
COP_Network::moveOutput(unsigned from, unsigned to)
{
    if (from < myExportedOutputs.size() && to <= myExportedOutputs.size())
        rotateTo(myExportedOutputs, from, to);
    return COP_Node::moveOutput(from, to);
}

// ---------------------------------------------------------------- evaluation

void
COP_Network::getViewerDefault(int &index, int &kind) const
{
    index = 0;
    if (!myExportedOutputs.empty())
        kind = IM_Context::OUTPUT;
    else if (!myExportedInputs.empty())
        kind = IM_Context::INPUT;
    else
        kind = IM_Context::USER_DEFINED;
}

EXEC_ProcessNode *
COP_Network::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    int i = context.getReferenceIndex();
    switch (context.getReferenceKind())
    {
    case IM_Context::OUTPUT:
        if (i >= 0 && size_t(i) < myExportedOutputs.size())
        {
            IM_Context aimed(context);
            aimed.setReferenceIndex(int(myExportedOutputs[size_t(i)].second));
            return entryNode(myExportedOutputs[size_t(i)])->getOutputOp(aimed, list);
        }
        error(OP_Error::OUTPUT_BEYOND_END, unsigned(i), unsigned(myExportedOutputs.size()));
        return nullptr;
    case IM_Context::USER_DEFINED:
        addError(COP_Error::NOT_VIEWABLE);
        return nullptr;
    default:
        return nullptr;
    }
}

bool
COP_Network::computeInfo(IM_ImgDesc &desc, const IM_Context &context)
{
    int i = context.getReferenceIndex();
    switch (context.getReferenceKind())
    {
    case IM_Context::INPUT:
        if (i >= 0 && size_t(i) < myExportedInputs.size())
        {
            IM_Context aimed(context);
            aimed.setReferenceKind(IM_Context::OUTPUT);
            const Entry &e = myExportedInputs[size_t(i)];
            return e.first->getInputInfo(desc, aimed, e.second);
        }
        return false;
    case IM_Context::OUTPUT:
        if (i >= 0 && size_t(i) < myExportedOutputs.size())
        {
            IM_Context aimed(context);
            aimed.setReferenceIndex(int(myExportedOutputs[size_t(i)].second));
            return entryNode(myExportedOutputs[size_t(i)])->getInfo(desc, aimed);
        }
        return false;
    case IM_Context::USER_DEFINED:
        addError(COP_Error::NOT_VIEWABLE);
        return false;
    default:
        return false;
    }
}

bool
COP_Network::computeFullSize(int &width, int &height, const IM_Context &context)
{
    int i = context.getReferenceIndex();
    switch (context.getReferenceKind())
    {
    case IM_Context::INPUT:
        if (i >= 0 && size_t(i) < myExportedInputs.size())
        {
            IM_Context aimed(context);
            aimed.setReferenceKind(IM_Context::OUTPUT);
            const Entry &e = myExportedInputs[size_t(i)];
            return e.first->getInputFullSize(width, height, aimed, e.second);
        }
        return false;
    case IM_Context::OUTPUT:
        if (i >= 0 && size_t(i) < myExportedOutputs.size())
        {
            IM_Context aimed(context);
            aimed.setReferenceIndex(int(myExportedOutputs[size_t(i)].second));
            return entryNode(myExportedOutputs[size_t(i)])->getFullSize(width, height, aimed);
        }
        return false;
    case IM_Context::USER_DEFINED:
        addError(COP_Error::NOT_VIEWABLE);
        return false;
    default:
        return false;
    }
}

bool
COP_Network::computeSampleRange(UT_FrameRange &range, int kind, int i)
{
    switch (kind)
    {
    case IM_Context::INPUT:
        if (i >= 0 && size_t(i) < myExportedInputs.size())
        {
            const Entry &e = myExportedInputs[size_t(i)];
            return e.first->getInputSampleRange(range, e.second);
        }
        return false;
    case IM_Context::OUTPUT:
        if (i >= 0 && size_t(i) < myExportedOutputs.size())
        {
            const Entry &e = myExportedOutputs[size_t(i)];
            return e.first->getSampleRange(range, IM_Context::OUTPUT, int(e.second));
        }
        return false;
    case IM_Context::USER_DEFINED:
        addError(COP_Error::NOT_VIEWABLE);
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- messages

OP_Node *
COP_Network::messageChild(const MSG_Address &address) const
{
    OP_Node *node = OP_Node::lookup(address);
    return isChild(node) ? node : nullptr;
}

using COP_NetworkHandlers = MSG_Handlers<COP_Network>;

namespace {

const MSG_SubTypeTable &
actions()
{
    return OP_Action::getTable();
}

const MSG_SubTypeTable &
queries()
{
    return OP_Query::getTable();
}

const MSG_SubTypeTable &
notes()
{
    return OP_Notify::getTable();
}

} // namespace

const COP_NetworkHandlers COP_Network::theHandlers = {
    // Every image-network action and query ends at the group.
    COP_NetworkHandlers::on<&COP_Network::onExplodeSubnet>(COP_Action::getTable(),
                                                           COP_Action::EXPLODE_SUBNET),
    COP_NetworkHandlers::on<&COP_Network::onOtherImageAction>(
        COP_Action::getTable(), COP_Action::EXPLODE_SUBNET, COP_Action::UNKNOWN),
    COP_NetworkHandlers::on<&COP_Network::onCreateSubnet>(COP_Query::getTable(),
                                                          COP_Query::CREATE_SUBNET),
    COP_NetworkHandlers::on<&COP_Network::onOtherImageQuery>(
        COP_Query::getTable(), COP_Query::CREATE_SUBNET, COP_Query::UNKNOWN),

    COP_NetworkHandlers::on<&COP_Network::onDelete>(actions(), OP_ACTION_DELETE),
    COP_NetworkHandlers::on<&COP_Network::onDeleteUndo>(actions(), OP_ACTION_DELETE_UNDO),
    COP_NetworkHandlers::on<&COP_Network::onSetUnderlay>(actions(), OP_ACTION_SET_UNDERLAY),
    COP_NetworkHandlers::on<&COP_Network::onRemoveUnderlay>(actions(),
                                                            OP_ACTION_REMOVE_UNDERLAY),
    COP_NetworkHandlers::on<&COP_Network::onLowerUnderlay>(actions(), OP_ACTION_LOWER_UNDERLAY),
    COP_NetworkHandlers::on<&COP_Network::onRaiseUnderlay>(actions(), OP_ACTION_RAISE_UNDERLAY),
    COP_NetworkHandlers::on<&COP_Network::onConnect>(actions(), OP_ACTION_CONNECT),
    COP_NetworkHandlers::on<&COP_Network::onRemoveInput>(actions(), OP_ACTION_REMOVE_INPUT),
    COP_NetworkHandlers::on<&COP_Network::onRemoveOutput>(actions(), OP_ACTION_REMOVE_OUTPUT),
    COP_NetworkHandlers::on<&COP_Network::onExportInput>(actions(), OP_ACTION_EXPORT_INPUT),
    COP_NetworkHandlers::on<&COP_Network::onExportOutput>(actions(), OP_ACTION_EXPORT_OUTPUT),

    COP_NetworkHandlers::on<&COP_Network::onCreate>(queries(), OP_QUERY_CREATE),
    COP_NetworkHandlers::on<&COP_Network::onReplace>(queries(), OP_QUERY_REPLACE),
    COP_NetworkHandlers::on<&COP_Network::onClone>(queries(), OP_QUERY_CLONE),
    COP_NetworkHandlers::on<&COP_Network::onAddInput>(queries(), OP_QUERY_ADD_INPUT),
    COP_NetworkHandlers::on<&COP_Network::onAddUnderlay>(queries(), OP_QUERY_ADD_UNDERLAY),
    COP_NetworkHandlers::on<&COP_Network::onAddOutput>(queries(), OP_QUERY_ADD_OUTPUT),

    COP_NetworkHandlers::onThenBase<&COP_Network::onInputExported>(notes(),
                                                                   OP_NOTIFY_INPUT_EXPORTED),
    COP_NetworkHandlers::onThenBase<&COP_Network::onOutputExported>(notes(),
                                                                    OP_NOTIFY_OUTPUT_EXPORTED),
    COP_NetworkHandlers::onThenBase<&COP_Network::onInputRemoved>(notes(),
                                                                  OP_NOTIFY_INPUT_REMOVED),
    COP_NetworkHandlers::onThenBase<&COP_Network::onNameChanged>(notes(),
                                                                 OP_NOTIFY_NAME_CHANGED),
    COP_NetworkHandlers::onThenBase<&COP_Network::onOutOfDate>(notes(), OP_NOTIFY_OUT_OF_DATE),
    COP_NetworkHandlers::onThenBase<&COP_Network::onInputChanged>(notes(),
                                                                  OP_NOTIFY_INPUT_CHANGED),
};

MSG_Message *
COP_Network::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COP_Node::handleMessage(msg); });
}

// ---------------------------------------------------------------- text

bool
COP_Network::saveBlockTail(int indent, OS_Stream &os)
{
    UT_CharString quoted;
    for (const Entry &e : myExportedInputs)
        if (e.first)
            os.indent(indent) << "input " << UTquoteString(quoted, e.first->getName().buffer())
                              << " " << std::to_string(e.second).c_str() << ";\n";
    for (const Entry &e : myExportedOutputs)
        if (e.first)
            os.indent(indent) << "output " << UTquoteString(quoted, e.first->getName().buffer())
                              << " " << std::to_string(e.second).c_str() << ";\n";
    return os.getError() == nullptr;
}

bool
COP_Network::saveChildrenGUI(int indent, OS_Stream &os)
{
    bool braces = getParent() != nullptr;
    if (braces)
        os.indent(indent) << "{\n";
    int level = braces ? indent + 1 : indent;
    if (!myUnderlays.empty())
    {
        UT_CharString quoted;
        os.indent(level) << "// Underlays\n";
        for (const auto &u : myUnderlays)
        {
            os.indent(level) << "underlay: " << UTquoteString(quoted, u->getText().buffer());
            os << " " << UTfloatToText(u->getX()) << "," << UTfloatToText(u->getY());
            os << " " << UTfloatToText(u->getWidth()) << ","
               << UTfloatToText(u->getHeight());
            os << " " << std::to_string(unsigned(u->getColorIndex())).c_str() << ";\n";
        }
        os << "\n";
    }
    bool ok = os.getError() == nullptr;
    auto end = endChildren();
    for (auto it = beginChildren(); ok && it != end; ++it)
    {
        prefetchChildren(it, end);
        ok = (*it)->saveGUI(level, os);
    }
    if (braces && ok)
        os.indent(indent) << "}\n";
    return os.getError() == nullptr;
}
