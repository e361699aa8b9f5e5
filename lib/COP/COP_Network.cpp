/*
 * Implements a node that holds other nodes and offers some of their inputs and outputs as its own
 * ports. myPorts keeps, for each port, the child and the child's port number; entry k describes
 * port k, so code that adds, removes or moves one has to do the same to the other. Requests for a
 * picture, its description, its size or its sample range find the entry and go on to that child
 * with the child's own port number. Messages are routed by a handler table that falls back on
 * COP_Node, and saving writes the ports, underlays and children as text.
 */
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
    // A failed allocation needs no test, because freeing null does nothing.
    std::free(take(4096));
}

} // namespace

COP_Network::COP_Network(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op), myLayout(new COP_NodeLayoutHorizontal)
{
}

// Works in three stages: the children in consumer order, then those still in the table, then the
// underlays. A class derived from this one is already destroyed by now, so virtual calls on the
// group itself reach the versions known here.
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
    myChildren.beginTeardown(order);
    // Counts the children really deleted, not the places in the order, so places that are skipped
    // do not bring the next merge closer.
    size_t gone = 0;
    for (size_t k = 0; k < order.size(); ++k)
    {
        OP_Node *child = order[k];
        // An earlier deletion may have taken this child along, leaving a dangling pointer in the
        // order. It is checked against the table before anything is read through it.
        if (!isChild(child))
            continue;
        // A large network's nodes are no longer in the cache when it goes:
        // the memory of the nodes next in turn is asked for ahead, so that
        // each deletion does not wait for its own. Only nodes still here
        // are read (a deletion may take others with it).
        if (k + 3 < order.size())
        {
            OP_ChildTable::prefetchObject(order[k + 3]);
            myChildren.prefetchMember(order[k + 3]);
        }
        // This prefetch concerns the very next node and is guarded by isChild(), whereas the ones
        // three places ahead are given the pointer without that test.
        if (k + 1 < order.size() && isChild(order[k + 1]))
            myChildren.prefetchForRemoval(order[k + 1]);
        child->prefetchParmsForDelete();
        // The order of these three calls is fixed: removeChild() still needs the child's address
        // to tell listeners and drop its ports, the child then announces its end itself, and only
        // after that may its memory go.
        removeChild(child);
        child->notifyDeleted();
        delete child;
        // Runs after deletion 32, 64, 96 and so on.
        if (++gone % theMergeEvery == 0)
            mergeFreedBlocks();
    }
    // Takes what the order did not cover, such as a child added while others were being deleted.
    // The front is fetched anew in each round, since a deletion can change the list.
    while (!myChildren.empty())
    {
        OP_Node *child = myChildren.getUnsorted().front();
        removeChild(child);
        child->notifyDeleted();
        delete child;
    }
    // The loop ends only because removeUnderlay() shortens the list; the address is the key by
    // which it finds the underlay.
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
    // Null is a valid question and gets the answer false, which lets messageChild() pass on the
    // result of a failed lookup untested.
    return node && myChildren.contains(node);
}

std::vector<OP_Node *>
COP_Network::consumersFirst() const
{
    return myChildren.consumersFirst();
}

COP_Node *
COP_Network::findChildByAddress(const MSG_Address &address) const
{
    // Null means that no child has this address or that the child is not a COP_Node.
    return dynamic_cast<COP_Node *>(myChildren.findByAddress(address));
}

OP_NodeChildren::iterator
COP_Network::beginChildren()
{
    return myChildren.begin();
}

OP_NodeChildren::const_iterator
COP_Network::beginChildren() const
{
    return myChildren.begin();
}

bool
COP_Network::makeUniqueChildName(const char *keep, UT_CharString &name)
{
    // Children and underlays share one set of names, so the callback reports a name as taken when
    // an underlay already bears it.
    return myChildren.makeUniqueName(keep, name, [this](const char *text) {
        return findUnderlay(text) != nullptr;
    });
}

OP_Node *
COP_Network::findChild(const char *name) const
{
    return myChildren.find(name);
}

void
COP_Network::adoptChild(OP_Node *node)
{
    if (!node || isChild(node))
        return;
    // The node is entered before the group starts listening, so that a notification from it finds
    // it already a child.
    myChildren.insert(node);
    node->addListener(getAddress());
}

// The quiet counterpart of removeChild(): it sends no removal notice and leaves the port entries
// alone. A node that is not a child counts as released.
bool
COP_Network::releaseChild(OP_Node *node)
{
    if (!myChildren.contains(node))
        return true;
    node->removeListener(getAddress());
    myChildren.erase(node, false);
    return true;
}

void
COP_Network::removeChild(OP_Node *node)
{
    if (!isChild(node))
        return;
    setChanged();
    OP_NotifyTarget removed(getAddress(), OP_NOTIFY_REMOVED, node->getAddress());
    // Listeners are told while the node is still in the table and its exported ports still exist,
    // so they can look it up.
    interface().sendToListeners(&removed);
    removeImportsFrom(node->getAddress());
    node->removeListener(getAddress());
    myChildren.erase(node, true);
    // The walk runs backwards because erasing entry k shifts the later ones. With entries A, B, A
    // and A going, places 2 and 0 are erased in turn; a forward walk would skip an entry after
    // each erasure.
    for (size_t k = myPorts.getOutputs().size(); k-- > 0;)
        if (myPorts.getOutputs()[k].first == node)
        {
            // The entry goes first and its port right after it, under the same number. Whatever
            // removeOutput() sets off finds the list already without the child.
            myPorts.getOutputs().erase(myPorts.getOutputs().begin() + long(k));
            removeOutput(unsigned(k));
        }
    for (size_t k = myPorts.getInputs().size(); k-- > 0;)
        if (myPorts.getInputs()[k].first == node)
        {
            // As with the outputs above, entry and port go as a pair, from the back.
            myPorts.getInputs().erase(myPorts.getInputs().begin() + long(k));
            removeInput(unsigned(k));
        }
}

// ---------------------------------------------------------------- ports

OP_Exec *
COP_Network::entryNode(const Entry &entry)
{
    // Converts to the base type through which cook(), computeInfo() and computeFullSize() call an
    // output's child.
    return entry.first;
}

// Lets a child see past the group's border: for an exported input it gives the node wired to the
// matching port of the group, and null when that input is not exported or the port is open.
OP_Connections *
COP_Network::getExportedInput(const OP_Connections *child, unsigned index) const
{
    int k = findEntry(myPorts.getInputs(), dynamic_cast<const OP_Node *>(child), index);
    return k < 0 ? nullptr : getInputNode(unsigned(k));
}

const OP_NodeList *
COP_Network::getExportedOutputList(const OP_Connections *child, unsigned index) const
{
    int k = findEntry(myPorts.getOutputs(), dynamic_cast<const OP_Node *>(child), index);
    // Null says that the output is not exported, which differs from an exported output whose list
    // is empty.
    return k < 0 ? nullptr : getOutputList(unsigned(k));
}

bool
COP_Network::getExportedInputEntry(unsigned k, OP_Node *&child, unsigned &index) const
{
    return myPorts.getInputEntry(k, child, index);
}

bool
COP_Network::getExportedOutputEntry(unsigned k, OP_Node *&child, unsigned &index) const
{
    return myPorts.getOutputEntry(k, child, index);
}

bool
COP_Network::findExportedOutput(const OP_Node *child, unsigned index, unsigned &position) const
{
    return myPorts.findOutput(child, index, position);
}

// Brings the entry list into line with the child's export flag. It returns true only when an entry
// was added, and the caller must then create the port; when an entry was removed, its port has
// already been removed here.
bool
COP_Network::syncExportEntry(std::vector<Entry> &entries, OP_Node *child, unsigned index,
                             bool exported, bool (OP_Connections::*remove)(unsigned))
{
    unsigned k = 0;
    switch (OP_PortExports::sync(entries, child, index, exported, k))
    {
    // The entry is gone by now, and k is the place it had, which is also the number of the port to
    // remove.
    case OP_PortExports::REMOVED:
        (this->*remove)(k);
        return false;
    case OP_PortExports::ADDED:
        return true;
    default:
        return false;
    }
}

void
COP_Network::updateExportedInput(OP_Node *child, unsigned index)
{
    if (!isChild(child))
        return;
    // The group's ports follow the child's flag, whose own undo brings
    // them back: changing them records nothing.
    MSG_UndoDisabled off;
    if (!syncExportEntry(myPorts.getInputs(), child, index, child->isInputExported(index),
                         &OP_Connections::removeInput))
        return;
    // Ports are appended until they match the entries, usually a single round. With 2 ports and 3
    // entries one port is added; if that is refused, the entry at place 2 is erased below and both
    // counts are 2 again.
    while (getNumInputs() < myPorts.getInputs().size())
    {
        setOutOfDate(UT_FrameRange(), 0);
        if (!appendInput())
            break;
    }
    // An entry that found no port goes again: entries and ports stay equal.
    if (getNumInputs() < myPorts.getInputs().size())
        myPorts.getInputs().erase(myPorts.getInputs().begin() + long(getNumInputs()));
}

// Works like updateExportedInput(), but makes one port at a given place where that one appends
// until the counts match.
void
COP_Network::updateExportedOutput(OP_Node *child, unsigned index)
{
    if (!isChild(child))
        return;
    MSG_UndoDisabled off;
    if (!syncExportEntry(myPorts.getOutputs(), child, index, child->isOutputExported(index),
                         &OP_Connections::removeOutput))
        return;
    setOutOfDate(UT_FrameRange(), 0);
    // The new entry is the last one, so with 3 entries the port goes in at place 2. If the
    // insertion fails, the entry is dropped again to keep the counts equal.
    if (!insertOutput(unsigned(myPorts.getOutputs().size() - 1)))
        myPorts.getOutputs().pop_back();
}

void
COP_Network::makeInputLabel(UT_CharString &text, unsigned k, const OP_Node *child,
                            unsigned index)
{
    OP_PortExports::makeInputLabel(text, k, child, index);
}

void
COP_Network::makeOutputLabel(UT_CharString &text, unsigned k, const OP_Node *child,
                             unsigned index)
{
    OP_PortExports::makeOutputLabel(text, k, child, index);
}

// The text lives in myLabel, which getOutputLabel() uses too. The pointer is good only until the
// next call of either one, so a caller that needs two labels must copy the first.
const char *
COP_Network::getInputLabel(unsigned index) const
{
    myLabel = "";
    myPorts.getInputLabel(myLabel, index);
    return myLabel.buffer();
}

const char *
COP_Network::getOutputLabel(unsigned index) const
{
    myLabel = "";
    myPorts.getOutputLabel(myLabel, index);
    return myLabel.buffer();
}

bool
COP_Network::moveInput(unsigned from, unsigned to)
{
    // The entries move along with the ports; otherwise port k would lead to another child's input.
    // They go first, so code run by the base move sees them in their new order.
    myPorts.moveInput(from, to);
    return COP_Node::moveInput(from, to);
}

bool
COP_Network::moveOutput(unsigned from, unsigned to)
{
    // Same pairing as in moveInput(), for the outputs.
    myPorts.moveOutput(from, to);
    return COP_Node::moveOutput(from, to);
}

// ---------------------------------------------------------------- evaluation

void
COP_Network::getViewerDefault(int &index, int &kind) const
{
    index = 0;
    // Outputs win over inputs. A group with neither gets the kind that cook() answers with the
    // "not viewable" error.
    if (!myPorts.getOutputs().empty())
        kind = IM_Context::OUTPUT;
    else if (!myPorts.getInputs().empty())
        kind = IM_Context::INPUT;
    else
        kind = IM_Context::USER_DEFINED;
}

// Produces a picture for an output reference only: the group has no operation of its own and
// returns the step of the child behind the port. An input reference falls to the default case and
// gives null without an error.
EXEC_ProcessNode *
COP_Network::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    int i = context.getReferenceIndex();
    switch (context.getReferenceKind())
    {
    case IM_Context::OUTPUT:
        if (i >= 0 && size_t(i) < myPorts.getOutputs().size())
        {
            // The caller's context is constant, so a copy is aimed at the child. If entry 2 is
            // output 0 of some child, a request for the group's output 2 becomes one for that
            // child's output 0.
            IM_Context aimed(context);
            aimed.setReferenceIndex(int(myPorts.getOutputs()[size_t(i)].second));
            return entryNode(myPorts.getOutputs()[size_t(i)])->getOutputOp(aimed, list);
        }
        // Reached for a negative index too, which the conversion to unsigned turns into a very
        // large number in the message.
        error(OP_Error::OUTPUT_BEYOND_END, unsigned(i), unsigned(myPorts.getOutputs().size()));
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
        if (i >= 0 && size_t(i) < myPorts.getInputs().size())
        {
            // An input of the group is described by what arrives at the child's input. The kind
            // changes to OUTPUT because the question now concerns the output of the node feeding
            // it, and the child's port number travels as a separate argument.
            IM_Context aimed(context);
            aimed.setReferenceKind(IM_Context::OUTPUT);
            const Entry &e = myPorts.getInputs()[size_t(i)];
            return e.first->getInputInfo(desc, aimed, e.second);
        }
        // An index without an entry fails here without an error, whereas cook() reports it for an
        // output.
        return false;
    case IM_Context::OUTPUT:
        if (i >= 0 && size_t(i) < myPorts.getOutputs().size())
        {
            // The kind is OUTPUT already, so only the index has to be translated to the child's
            // numbering.
            IM_Context aimed(context);
            aimed.setReferenceIndex(int(myPorts.getOutputs()[size_t(i)].second));
            return entryNode(myPorts.getOutputs()[size_t(i)])->getInfo(desc, aimed);
        }
        return false;
    case IM_Context::USER_DEFINED:
        addError(COP_Error::NOT_VIEWABLE);
        return false;
    default:
        return false;
    }
}

// Follows the same routes as computeInfo(). A change to one switch belongs in the other as well,
// or a port's description and its size would come from different places.
bool
COP_Network::computeFullSize(int &width, int &height, const IM_Context &context)
{
    int i = context.getReferenceIndex();
    switch (context.getReferenceKind())
    {
    case IM_Context::INPUT:
        if (i >= 0 && size_t(i) < myPorts.getInputs().size())
        {
            // Just the kind is changed in this copy; e.second tells the child which of its inputs
            // is meant.
            IM_Context aimed(context);
            aimed.setReferenceKind(IM_Context::OUTPUT);
            const Entry &e = myPorts.getInputs()[size_t(i)];
            return e.first->getInputFullSize(width, height, aimed, e.second);
        }
        return false;
    case IM_Context::OUTPUT:
        if (i >= 0 && size_t(i) < myPorts.getOutputs().size())
        {
            IM_Context aimed(context);
            aimed.setReferenceIndex(int(myPorts.getOutputs()[size_t(i)].second));
            return entryNode(myPorts.getOutputs()[size_t(i)])->getFullSize(width, height, aimed);
        }
        return false;
    case IM_Context::USER_DEFINED:
        addError(COP_Error::NOT_VIEWABLE);
        return false;
    default:
        return false;
    }
}

// Takes kind and index directly, with no context to copy, but resolves them through the same
// entries as computeInfo().
bool
COP_Network::computeSampleRange(UT_FrameRange &range, int kind, int i)
{
    switch (kind)
    {
    case IM_Context::INPUT:
        if (i >= 0 && size_t(i) < myPorts.getInputs().size())
        {
            const Entry &e = myPorts.getInputs()[size_t(i)];
            return e.first->getInputSampleRange(range, e.second);
        }
        return false;
    case IM_Context::OUTPUT:
        if (i >= 0 && size_t(i) < myPorts.getOutputs().size())
        {
            const Entry &e = myPorts.getOutputs()[size_t(i)];
            // The kind is passed as a constant, and the group's index gives way to the child's own
            // port number.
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
    // The lookup is not tied to this group, so a node found elsewhere is turned into null and a
    // message cannot act on another group's child.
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

// Specific entries stand before the endsHere() entry of the same table; keep that order when
// adding one. Actions and queries are entered with on() and notifications with onThenBase(), so a
// new entry should take the form of its kind.
const COP_NetworkHandlers COP_Network::theHandlers = {
    // Every image-network action and query ends at the group.
    COP_NetworkHandlers::on<&COP_Network::onExplodeSubnet>(COP_Action::getTable(),
                                                           COP_Action::EXPLODE_SUBNET),
    COP_NetworkHandlers::endsHere(COP_Action::getTable()),
    COP_NetworkHandlers::on<&COP_Network::onCreateSubnet>(COP_Query::getTable(),
                                                          COP_Query::CREATE_SUBNET),
    COP_NetworkHandlers::endsHere(COP_Query::getTable()),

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
    // The base handling is passed as a callable, so it runs only if the table's handle() calls for
    // it.
    return theHandlers.handle(*this, msg, [&] { return COP_Node::handleMessage(msg); });
}

// ---------------------------------------------------------------- text

bool
COP_Network::saveBlockTail(int indent, OS_Stream &os)
{
    UT_CharString quoted;
    // The lines carry no port number of the group: their order is the port order. Input 0 of a
    // child stands as the word input, the child's quoted name and 0. An entry without a child is
    // left out.
    for (const Entry &e : myPorts.getInputs())
        if (e.first)
            os.indent(indent) << "input " << UTquoteString(quoted, e.first->getName().buffer())
                              << " " << std::to_string(e.second).c_str() << ";\n";
    for (const Entry &e : myPorts.getOutputs())
        if (e.first)
            os.indent(indent) << "output " << UTquoteString(quoted, e.first->getName().buffer())
                              << " " << std::to_string(e.second).c_str() << ";\n";
    // Single writes are not tested; the stream's error state answers for all of them.
    return os.getError() == nullptr;
}

bool
COP_Network::saveChildrenGUI(int indent, OS_Stream &os)
{
    // A network without a parent is the outermost one and writes its contents bare, at the given
    // indent. A nested one called with indent 1 puts its braces at 1 and its contents at 2.
    bool braces = getParent() != nullptr;
    if (braces)
        os.indent(indent) << "{\n";
    int level = braces ? indent + 1 : indent;
    if (!myUnderlays.empty())
    {
        UT_CharString quoted;
        os.indent(level) << "// Underlays\n";
        // One line for each underlay: quoted text, position as x,y, size as width,height, then the
        // colour index. A reader of this text depends on that order.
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
    // The first child that fails ends the loop, and the kept display and the closing brace are
    // then not written. The end is fetched once, so saving a child must not change the set of
    // children.
    for (auto it = beginChildren(); ok && it != end; ++it)
    {
        // Called before the current child is saved, with the end passed along as the limit for
        // looking ahead.
        prefetchChildren(it, end);
        ok = (*it)->saveGUI(level, os);
    }
    ok = ok && saveKeptDisplay(level, os);
    if (braces && ok)
        os.indent(indent) << "}\n";
    return os.getError() == nullptr;
}
