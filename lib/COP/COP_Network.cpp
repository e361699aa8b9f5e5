#include "COP_Network.h"

#include "COP_Error.h"
#include "COP_Table.h"
#include "MSG_Undo.h"
#include "OP_ActionTarget.h"
#include "OP_ActionXY.h"
#include "OP_Creator.h"
#include "OP_Error.h"
#include "OP_NotifyInputOutput.h"
#include "OP_NotifyTarget.h"
#include "OP_Operator.h"
#include "OS_Stream.h"
#include "UT_FrameRange.h"
#include "UT_String.h"
#include "UT_Value.h"

#include <algorithm>
#include <string>

namespace {

// Undo off for the guard's lifetime.
class UndoDisabled
{
public:
    UndoDisabled()
    {
        if (MSG_Undo *undo = MSG_Undo::get())
            undo->disable();
    }
    ~UndoDisabled()
    {
        if (MSG_Undo *undo = MSG_Undo::get())
            undo->enable();
    }
    UndoDisabled(const UndoDisabled &) = delete;
    UndoDisabled &operator=(const UndoDisabled &) = delete;
};

// One named undo block for the guard's lifetime.
class UndoBlock
{
public:
    explicit UndoBlock(const char *name)
    {
        if (MSG_Undo *undo = MSG_Undo::get())
            undo->beginUndo(name);
    }
    ~UndoBlock()
    {
        if (MSG_Undo *undo = MSG_Undo::get())
            undo->endUndo();
    }
    UndoBlock(const UndoBlock &) = delete;
    UndoBlock &operator=(const UndoBlock &) = delete;
};

bool
nameLess(const OP_Node *a, const OP_Node *b)
{
    return a->getName().compare(b->getName()) < 0;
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
    : COP_Node(name, parent, op)
{
}

COP_Network::~COP_Network()
{
    // Destroying a group records nothing: its children go with undo off.
    UndoDisabled off;
    while (!myOrder.empty())
    {
        OP_Node *child = myOrder.front();
        removeChild(child);
        child->notifyDeleted();
        delete child;
    }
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
    return node && std::find(myOrder.begin(), myOrder.end(), node) != myOrder.end();
}

COP_Node *
COP_Network::findChildByAddress(const MSG_Address &address) const
{
    for (OP_Node *child : myOrder)
        if (child->getAddress() == address)
            return dynamic_cast<COP_Node *>(child);
    return nullptr;
}

void
COP_Network::rebuildOrder() const
{
    if (!std::is_sorted(myOrder.begin(), myOrder.end(), nameLess))
        std::stable_sort(myOrder.begin(), myOrder.end(), nameLess);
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
    myOrder.push_back(node);
    rebuildOrder();
    node->addListener(getAddress());
}

bool
COP_Network::releaseChild(OP_Node *node)
{
    auto it = std::find(myOrder.begin(), myOrder.end(), node);
    if (it == myOrder.end())
        return true;
    node->removeListener(getAddress());
    myOrder.erase(it);
    return true;
}

bool
COP_Network::makeUniqueChildName(const char *keep, UT_CharString &name)
{
    bool changed = false;
    while (findChild(name.buffer()))
    {
        if (keep && name.compare(keep) == 0)
            break;
        UTincrementName(name);
        changed = true;
    }
    return changed;
}

OP_Node *
COP_Network::findChild(const char *name) const
{
    if (!name)
        return nullptr;
    for (OP_Node *child : myOrder)
        if (child->getName().compare(name) == 0)
            return child;
    return nullptr;
}

OP_Node *
COP_Network::findNodeByNames(const std::vector<UT_CharString> &names) const
{
    const OP_Node *at = this;
    for (const UT_CharString &name : names)
    {
        if (!at->isNetwork())
            return nullptr;
        at = at->findChild(name.buffer());
        if (!at)
            return nullptr;
    }
    return names.empty() ? nullptr : const_cast<OP_Node *>(at);
}

OP_Node *
COP_Network::findNodeByPath(const char *path) const
{
    std::vector<UT_CharString> names;
    std::string text(path ? path : "");
    size_t start = 0;
    while (start <= text.size())
    {
        size_t slash = text.find('/', start);
        std::string part = text.substr(start, slash == std::string::npos ? std::string::npos
                                                                         : slash - start);
        if (!part.empty())
            names.emplace_back(part.c_str());
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return findNodeByNames(names);
}

OP_Node *
COP_Network::findNodeByPathItems(const std::vector<UT_Value> &items) const
{
    std::vector<UT_CharString> names;
    for (const UT_Value &item : items)
    {
        if (item.getType() != UT_Value::STRING || !item.getString())
            return nullptr;
        names.emplace_back(item.getString());
    }
    return findNodeByNames(names);
}

OP_Node *
COP_Network::createChild(const char *typeName, const char *nodeName)
{
    return createChild(typeName, nodeName, 0u);
}

OP_Node *
COP_Network::createChild(const char *typeName, const char *nodeName, unsigned)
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
    UndoBlock block("new node");
    makeUniqueChildName("", name);
    OP_Node *node = table ? table->createNode(typeName, this, name.buffer()) : nullptr;
    if (!node)
        return nullptr;
    if (MSG_Undo *undo = MSG_Undo::get())
        undo->addUndo(getAddress(),
                      new OP_ActionTarget(getAddress(), OP_ACTION_DELETE, node->getAddress()));
    setChanged();
    myOrder.push_back(node);
    rebuildOrder();
    node->addListener(getAddress());
    interface().postToListeners(
        new OP_NotifyTarget(getAddress(), OP_NOTIFY_ADDED, node->getAddress()));
    return node;
}

OP_Node *
COP_Network::createChild(const char *typeName, const char *nodeName, unsigned flags, float x,
                         float y)
{
    OP_Node *node = createChild(typeName, nodeName, flags);
    if (node)
        interface().sendMessage(new OP_ActionXY(getAddress(), OP_ACTION_NODE_MOVE, x, y),
                                node->getAddress());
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
    myOrder.push_back(node);
    rebuildOrder();
    node->setParent(this);
    node->addListener(getAddress());
    interface().postToListeners(
        new OP_NotifyTarget(getAddress(), OP_NOTIFY_ADDED, node->getAddress()));
}

void
COP_Network::removeChild(OP_Node *node)
{
    if (!isChild(node))
        return;
    setChanged();
    interface().sendToListeners(
        new OP_NotifyTarget(getAddress(), OP_NOTIFY_REMOVED, node->getAddress()));
    node->removeListener(getAddress());
    myOrder.erase(std::find(myOrder.begin(), myOrder.end(), node));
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

void
COP_Network::updateExportedInput(OP_Node *child, unsigned index)
{
    if (!isChild(child))
        return;
    int k = findEntry(myExportedInputs, child, index);
    if (!child->isInputExported(index))
    {
        if (k >= 0)
        {
            myExportedInputs.erase(myExportedInputs.begin() + k);
            removeInput(unsigned(k));
        }
        return;
    }
    if (k >= 0)
        return;
    myExportedInputs.emplace_back(child, index);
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
    int k = findEntry(myExportedOutputs, child, index);
    if (!child->isOutputExported(index))
    {
        if (k >= 0)
        {
            myExportedOutputs.erase(myExportedOutputs.begin() + k);
            removeOutput(unsigned(k));
        }
        return;
    }
    if (k >= 0)
        return;
    myExportedOutputs.emplace_back(child, index);
    setOutOfDate(UT_FrameRange(), 0);
    if (!insertOutput(unsigned(myExportedOutputs.size() - 1)))
        myExportedOutputs.pop_back();
}

void
COP_Network::makeInputLabel(UT_CharString &text, unsigned k, const OP_Node *child,
                            unsigned index)
{
    if (child)
    {
        text.append(child->getName().buffer());
        text.append(" - ");
        text.append(child->getInputLabel(index));
    }
    else
        text.append(("Input " + std::to_string(k + 1u)).c_str());
}

void
COP_Network::makeOutputLabel(UT_CharString &text, unsigned k, const OP_Node *child,
                             unsigned index)
{
    if (child)
    {
        text.append(child->getName().buffer());
        text.append(" - ");
        text.append(child->getOutputLabel(index));
    }
    else
        text.append(("Output " + std::to_string(k + 1u)).c_str());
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
        error(OP_Error::OUTPUT_BEYOND_END, i, int(myExportedOutputs.size()));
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

MSG_Message *
COP_Network::handleMessage(MSG_Message *msg)
{
    if (auto *note = dynamic_cast<OP_NotifyTarget *>(msg))
    {
        int code = note->getType();
        if (code == OP_NOTIFY_INPUT_EXPORTED || code == OP_NOTIFY_OUTPUT_EXPORTED)
        {
            auto *io = dynamic_cast<OP_NotifyInputOutput *>(msg);
            OP_Node *child = findChildByAddress(note->getTarget());
            if (io && child)
            {
                if (code == OP_NOTIFY_INPUT_EXPORTED)
                    updateExportedInput(child, io->getIndex());
                else
                    updateExportedOutput(child, io->getIndex());
            }
        }
    }
    return COP_Node::handleMessage(msg);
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
