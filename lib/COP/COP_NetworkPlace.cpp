// COP_Network: making and taking in children, the reading brackets and placement.

#include "COP_Network.h"

#include "COP_NodeLayoutHorizontal.h"
#include "COP_Reader.h"
#include "COP_Table.h"
#include "FRD_Reader.h"
#include "MSG_Undo.h"
#include "MSG_UndoScope.h"
#include "OP_ActionTarget.h"
#include "OP_ActionXY.h"
#include "OP_BlocType.h"
#include "OP_CreatorTable.h"
#include "OP_NotifyTarget.h"
#include "OP_Operator.h"
#include "OS_FileStream.h"
#include "PI_PathCache.h"
#include "UT_QuietErrors.h"

#include <vector>

// An empty flags value is passed on; the work is done by the overload below, which places the
// child by layout instead of at given coordinates.
OP_Node *
COP_Network::createChild(const char *typeName, const char *nodeName)
{
    return createChild(typeName, nodeName, 0u);
}

// Making and placing are separate steps. When makeChild fails, placeChild ignores the null node
// and the caller receives null.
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
// Both this list and each network's own pending list hold addresses, not pointers, so an object
// deleted while the text is read is simply not found at lookup.
std::vector<MSG_Address> theNetworksPending;
std::vector<std::function<void()>> theAfterReading;

} // namespace

void
COP_Network::beginReading()
{
    // Brackets nest: a reader started inside another raises the count to 2, and the pending work
    // waits until it is back at 0.
    ++theReaders;
    OP_Exec::beginReading();
}

void
COP_Network::endReading()
{
    // An end without a matching begin is ignored before OP_Exec hears of it, so the two begin and
    // end calls stay paired.
    if (theReaders == 0)
        return;
    OP_Exec::endReading();
    if (--theReaders > 0)
        return;
    // The count is 0 by now, so placeChild really places instead of queueing again. The list is
    // swapped out first, so the loop walks a private copy that later additions cannot disturb.
    std::vector<MSG_Address> networks;
    networks.swap(theNetworksPending);
    for (const MSG_Address &address : networks)
        if (auto *network = dynamic_cast<COP_Network *>(OP_Node::lookup(address)))
            network->placePending();
    // These calls come after the placement pass and run in the order they were handed in. Swapping
    // lets a call open a new reading bracket and register more work without changing the vector
    // being walked.
    std::vector<std::function<void()>> calls;
    calls.swap(theAfterReading);
    for (const std::function<void()> &call : calls)
        call();
}

// Without a reader at work the call runs at once, before this returns, so callers must be ready
// for both timings.
void
COP_Network::afterReading(std::function<void()> call)
{
    if (theReaders > 0)
        theAfterReading.push_back(std::move(call));
    else
        call();
}

bool
COP_Network::isReading()
{
    return theReaders > 0;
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
        // Between queueing and now the node may have been deleted or moved to another network; the
        // lookup and the isChild test drop both cases.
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
        // The network enters the global list only with its first waiting child. Three children
        // read in one bracket thus give three entries here and one there.
        myPendingPlacement.push_back(node->getAddress());
        return;
    }
    // While a LOCATION bloc is open the node is only queued; blocEnded takes it from the queue and
    // places it.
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
        // Nodes that are no longer children of this network are taken off the queue and dropped.
        // Those queued by placeChild carry false and get a full placement; entries with
        // resolveOnly set only have their overlap resolved.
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
    // Null and empty names both fall back to the type name plus '1', so "Blur" gives "Blur1"
    // before it is made unique. Only a null name also loads the default preset further down.
    if (nodeName && *nodeName)
        name = nodeName;
    else
    {
        name = typeName ? typeName : "";
        name.append('1');
    }
    // The scope stays open to the end of the method, so the creation and the preset's edits belong
    // to one block.
    MSG_UndoScope block("new node");
    makeUniqueChildName("", name);
    OP_Node *node = table ? table->createNode(typeName, this, name.buffer()) : nullptr;
    if (!node)
        return nullptr;
    // Undoing a creation means deleting the node, hence a delete action aimed at its address. The
    // node is noted as made only when the undo accepted that action.
    if (MSG_Undo *undo = MSG_Undo::get())
        if (undo->addUndo(getAddress(), new OP_ActionTarget(getAddress(), OP_ACTION_DELETE,
                                                            node->getAddress())))
            undo->noteMade(node->getAddress());
    setChanged();
    myChildren.insert(node);
    // A request without a name takes the type's default preset.
    if (!nodeName)
        applyDefaultPreset(node);
    node->addListener(getAddress());
    interface().postToListeners(
        new OP_NotifyTarget(getAddress(), OP_NOTIFY_ADDED, node->getAddress()));
    return node;
}

// Looks for "<operator name>/Default.preset" on the preset path. Having no preset is normal: the
// method returns false and makeChild ignores the result.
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
        // The move is sent before placeChild. If a reader is at work, the node then waits with the
        // others, and placePending leaves it alone when it has a position by that time.
        OP_ActionXY move(getAddress(), OP_ACTION_NODE_MOVE, x, y);
        interface().sendMessage(&move, node->getAddress());
    }
    placeChild(node);
    return node;
}

void
COP_Network::addChild(OP_Node *node)
{
    takeChild(node, true);
}

// Takes in a node that exists already. Unlike makeChild it records no undo and loads no preset;
// with place false, the position is left to the caller.
void
COP_Network::takeChild(OP_Node *node, bool place)
{
    if (!node)
        return;
    setChanged();
    UT_CharString name = node->getName();
    // The name is settled before the node joins myChildren, so its own name is not among the
    // children's when a free one is sought. It is renamed only when the name had to change.
    makeUniqueChildName("", name);
    if (node->getName().compare(name) != 0)
        node->setName(name.buffer());
    myChildren.insert(node);
    node->setParent(this);
    node->addListener(getAddress());
    if (place)
        placeChild(node);
    interface().postToListeners(
        new OP_NotifyTarget(getAddress(), OP_NOTIFY_ADDED, node->getAddress()));
}
