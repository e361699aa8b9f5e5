#include "OP_Connections.h"

#include "MSG_Handlers.h"
#include "MSG_Undo.h"
#include "MSG_UndoDisabled.h"
#include "OP_Action.h"
#include "OP_ActionExport.h"
#include "OP_ActionInputOutput.h"
#include "OP_ActionInputSet.h"
#include "OP_ActionMoveItem.h"
#include "OP_Error.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyInputOutput.h"
#include "OP_NotifySampleRange.h"
#include "OP_Operator.h"
#include "OP_Query.h"
#include "OP_QueryInputOutput.h"
#include "OP_QueryInputSet.h"
#include "OS_Printf.h"
#include "OS_Stream.h"
#include "UT_FrameRange.h"
#include "UT_String.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

static uint64_t theVisitPass = 0;

static MSG_Address
opAddressOf(const OP_Connections *node)
{
    return node ? node->getAddress() : MSG_Address();
}

// Moves the item at from to stand before the one at to (at to - 1 when it
// moves up), the others closing up; first and last span the places whose
// item changed.
template <class T>
static void
moveItem(std::vector<T> &items, unsigned from, unsigned to, unsigned &first, unsigned &last)
{
    if (from < to)
    {
        std::rotate(items.begin() + from, items.begin() + from + 1, items.begin() + to);
        first = from;
        last = to - 1;
    }
    else
    {
        std::rotate(items.begin() + to, items.begin() + from, items.begin() + from + 1);
        first = to;
        last = from;
    }
}

OP_Connections::OP_Connections(const char *name, OP_Node *parent, OP_Operator *op)
    : OP_Base(name, op), myParent(parent)
{
    if (op)
    {
        myInputs.resize(std::min(unsigned(std::max(op->getMinInputs(), 0)), theSlotLimit));
        myOutputs.resize(std::min(unsigned(std::max(op->getMinOutputs(), 0)), theSlotLimit));
    }
}

OP_Connections::~OP_Connections()
{
    MSG_UndoDisabled off;
    for (OP_Output &out : myOutputs)
        while (!out.consumers.empty())
        {
            OP_Connections *consumer = out.consumers.front();
            consumer->disconnectFrom(this);
            // The lists always agree with the inputs, so the consumer is
            // gone now; should it not be, it is dropped so that this ends.
            if (!out.consumers.empty() && out.consumers.front() == consumer)
                out.consumers.erase(out.consumers.begin());
        }
    for (unsigned i = 0; i < getNumInputs(); ++i)
        setInput(i, nullptr, 0);
}

// ---------------------------------------------------------------- counts

unsigned
OP_Connections::getNumConnectedInputs() const
{
    unsigned n = 0;
    for (const OP_Input &in : myInputs)
        if (in.source)
            ++n;
    return n;
}

int
OP_Connections::getMaxInputs() const
{
    return getOperator() ? getOperator()->getMaxInputs() : 0;
}

int
OP_Connections::getMaxOutputs() const
{
    return getOperator() ? getOperator()->getMaxOutputs() : 0;
}

unsigned
OP_Connections::inputLimit() const
{
    return std::min(unsigned(getMaxInputs()), theSlotLimit);
}

unsigned
OP_Connections::outputLimit() const
{
    return std::min(unsigned(getMaxOutputs()), theSlotLimit);
}

const OP_Input *
OP_Connections::getInputSlot(unsigned index) const
{
    return index < myInputs.size() ? &myInputs[index] : nullptr;
}

const OP_NodeList *
OP_Connections::getOutputList(unsigned index) const
{
    return index < myOutputs.size() ? &myOutputs[index].consumers : nullptr;
}

const OP_NodeList *
OP_Connections::getExportedOutputNodes(unsigned index) const
{
    if (index < myOutputs.size() && myOutputs[index].exported && myParent)
        return myParent->getExportedOutputList(this, index);
    return nullptr;
}

bool
OP_Connections::isInputExported(unsigned index) const
{
    return index < myInputs.size() && myInputs[index].exported;
}

bool
OP_Connections::isOutputExported(unsigned index) const
{
    return index < myOutputs.size() && myOutputs[index].exported;
}

OP_Connections *
OP_Connections::getInput(unsigned index) const
{
    if (index >= myInputs.size())
        return nullptr;
    if (!myInputs[index].exported)
        return myInputs[index].source;
    return myParent ? myParent->getExportedInput(this, index) : nullptr;
}

// ---------------------------------------------------------------- slots

void
OP_Connections::virtualMember(const char *operation, int line) const
{
    int status = 0;
    char *demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    OSerrorPrintf("Virtual member: %s::%s must be defined in file %s,line %d\n",
                  status == 0 && demangled ? demangled : typeid(*this).name(), operation,
                  OSreportPath(__FILE__), line);
    std::free(demangled);
}

OP_Connections *
OP_Connections::getExportedInput(const OP_Connections *, unsigned) const
{
    virtualMember("getExportedInput", __LINE__);
    return nullptr;
}

const OP_NodeList *
OP_Connections::getExportedOutputList(const OP_Connections *, unsigned) const
{
    virtualMember("getExportedOutputList", __LINE__);
    return nullptr;
}

const char *
OP_Connections::getInputLabel(unsigned index) const
{
    static const char *const theLabels[] = {"Input image 1", "Input image 2",
                                            "Input image 3", "Input image 4",
                                            "Input image 5"};
    return index < 5 ? theLabels[index] : "Input Image";
}

const char *
OP_Connections::getOutputLabel(unsigned) const
{
    return "Output Image";
}

void
OP_Connections::setParent(OP_Node *parent)
{
    myParent = parent;
}

void
OP_Connections::setChanged()
{
    if (isChangeLocked())
        return;
    OP_Base::setChanged();
    if (myParent)
        myParent->setChanged();
}

void
OP_Connections::notifyIndex(int code, unsigned index)
{
    notifySelfAndListeners(new OP_NotifyInputOutput(getAddress(), code, getAddress(), index));
}

// ---------------------------------------------------------------- loops

uint64_t
OP_Connections::newVisitPass()
{
    return ++theVisitPass;
}

bool
OP_Connections::reaches(const OP_Connections *node) const
{
    if (!node)
        return false;
    if (node == this)
        return true;
    // Each node is searched once per check: a chain of diamonds would
    // otherwise be walked once per path through it.
    uint64_t pass = ++theVisitPass;
    myVisitPass = pass;
    std::vector<const OP_Connections *> stack(1, this);
    auto push = [&](const OP_Connections *next) -> bool {
        if (next == node)
            return true;
        if (next && next->myVisitPass != pass)
        {
            next->myVisitPass = pass;
            stack.push_back(next);
        }
        return false;
    };
    // A group fed by the feeder passes it on to the children that read the
    // group's inputs through exported inputs (and, for a child group, to
    // its children in turn).
    std::vector<const OP_Node *> groups;
    auto enterGroup = [&](const OP_Connections *consumer, const OP_Connections *feeder) -> bool {
        auto *group = dynamic_cast<const OP_Node *>(consumer);
        if (!group || !group->isNetwork())
            return false;
        groups.assign(1, group);
        while (!groups.empty())
        {
            const OP_Node *net = groups.back();
            groups.pop_back();
            for (auto it = net->beginChildren(); it != net->endChildren(); ++it)
            {
                const OP_Node *child = *it;
                for (unsigned i = 0; i < child->getNumInputs(); ++i)
                    if (child->isInputExported(i) && net->getExportedInput(child, i) == feeder)
                    {
                        if (push(child))
                            return true;
                        if (child->isNetwork())
                            groups.push_back(child);
                        break;
                    }
            }
        }
        return false;
    };
    auto visit = [&](const OP_NodeList *list, const OP_Connections *feeder) -> bool {
        if (!list)
            return false;
        for (const OP_Connections *consumer : *list)
            if (push(consumer) || enterGroup(consumer, feeder))
                return true;
        return false;
    };
    while (!stack.empty())
    {
        const OP_Connections *current = stack.back();
        stack.pop_back();
        for (unsigned k = 0; k < current->myOutputs.size(); ++k)
        {
            if (visit(&current->myOutputs[k].consumers, current))
                return true;
            if (current->myOutputs[k].exported &&
                visit(current->getExportedOutputNodes(k), current->getParent()))
                return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- connect

bool
OP_Connections::hasOtherInputFrom(const OP_Connections *source, unsigned output,
                                  unsigned input) const
{
    for (unsigned j = 0; j < myInputs.size(); ++j)
        if (j != input && myInputs[j].source == source && myInputs[j].output == output)
            return true;
    return false;
}

bool
OP_Connections::connectOutput(unsigned output, OP_Connections *consumer)
{
    undoBegin("output connect");
    bool ok = ensureOutput(output);
    if (ok && output < myOutputs.size())
    {
        OP_NodeList &list = myOutputs[output].consumers;
        if (std::find(list.begin(), list.end(), consumer) == list.end())
            list.push_back(consumer);
        setChanged();
        notifyIndex(OP_NOTIFY_OUTPUT_CHANGED, output);
    }
    undoEnd();
    return ok;
}

bool
OP_Connections::disconnectOutput(unsigned output, OP_Connections *consumer, unsigned input)
{
    if (output >= myOutputs.size())
        return false;
    if (!consumer->hasOtherInputFrom(this, output, input))
    {
        OP_NodeList &list = myOutputs[output].consumers;
        auto it = std::find(list.begin(), list.end(), consumer);
        if (it != list.end())
            list.erase(it);
    }
    setChanged();
    notifyIndex(OP_NOTIFY_OUTPUT_CHANGED, output);
    return true;
}

bool
OP_Connections::setInput(unsigned index, OP_Connections *source, unsigned output)
{
    if (reaches(source))
    {
        error(OP_Error::INPUT_LOOP);
        return false;
    }
    if (source && output >= source->outputLimit())
    {
        error(OP_Error::OUTPUT_BEYOND_END, output, source->outputLimit());
        return false;
    }
    if (index >= inputLimit())
    {
        error(OP_Error::TOO_MANY_INPUTS, index + 1, inputLimit());
        return false;
    }
    if (index < myInputs.size() && myInputs[index].source && myInputs[index].source == source &&
        myInputs[index].output == output)
        return false;

    undoBegin("input connect");
    ensureInput(index);
    OP_Input old = myInputs[index];
    if (old.source)
        old.source->disconnectOutput(old.output, this, index);
    myInputs[index].source = source;
    myInputs[index].output = source ? output : 0;
    bool ok = source ? source->connectOutput(output, this) : true;
    if (ok)
    {
        setChanged();
        setOutOfDate(UTfullFrameRange, NEW_CHANGE_STAMP);
        if (myParent)
            undoAdd(myParent->getAddress(),
                    new OP_ActionInputSet(getAddress(), OP_ACTION_CONNECT, getAddress(),
                                          int(index), opAddressOf(old.source),
                                          int(old.output)));
        notifyIndex(OP_NOTIFY_INPUT_CHANGED, index);
    }
    undoEnd();
    return ok;
}

bool
OP_Connections::disconnectFrom(const OP_Connections *node)
{
    for (unsigned i = 0; i < myInputs.size(); ++i)
        if (myInputs[i].source == node && !setInput(i, nullptr, 0))
            return false;
    return true;
}

bool
OP_Connections::disconnectOutputFrom(const OP_Connections *node, unsigned output)
{
    for (unsigned i = 0; i < myInputs.size(); ++i)
        if (myInputs[i].source == node && myInputs[i].output == output &&
            !setInput(i, nullptr, 0))
            return false;
    return true;
}

// ---------------------------------------------------------------- inputs

bool
OP_Connections::ensureInput(unsigned index)
{
    if (index >= inputLimit())
    {
        error(OP_Error::TOO_MANY_INPUTS, index + 1, inputLimit());
        return false;
    }
    if (index < myInputs.size())
        return true;
    undoBegin("add input");
    for (unsigned j = getNumInputs(); j <= index; ++j)
    {
        myInputs.emplace_back();
        if (myParent)
            undoAdd(myParent->getAddress(),
                    new OP_ActionInputOutput(getAddress(), OP_ACTION_REMOVE_INPUT, getAddress(),
                                             int(j)));
        notifyIndex(OP_NOTIFY_INPUT_ADDED, j);
    }
    undoEnd();
    return true;
}

bool
OP_Connections::insertInput(unsigned index, OP_Connections *source, unsigned output)
{
    if (getNumInputs() >= inputLimit())
    {
        error(OP_Error::TOO_MANY_INPUTS, getNumInputs(), inputLimit());
        return false;
    }
    if (index > getNumInputs())
    {
        error(OP_Error::INPUT_BEYOND_END, index + 1, getNumInputs());
        return false;
    }
    // The connection is checked before the slot is made, so that a refused
    // one leaves no empty slot behind.
    if (reaches(source))
    {
        error(OP_Error::INPUT_LOOP);
        return false;
    }
    if (source && output >= source->outputLimit())
    {
        error(OP_Error::OUTPUT_BEYOND_END, output, source->outputLimit());
        return false;
    }
    undoBegin("add input");
    if (myParent)
        undoAdd(myParent->getAddress(),
                new OP_ActionInputOutput(getAddress(), OP_ACTION_REMOVE_INPUT, getAddress(),
                                         int(index)));
    myInputs.insert(myInputs.begin() + index, OP_Input());
    notifyIndex(OP_NOTIFY_INPUT_ADDED, index);
    bool ok = source ? setInput(index, source, output) : true;
    undoEnd();
    return ok;
}

bool
OP_Connections::removeInput(unsigned index)
{
    if (index >= getNumInputs())
    {
        error(OP_Error::INPUT_BEYOND_END, index + 1, getNumInputs());
        return false;
    }
    undoBegin("remove input");
    OP_Input old = myInputs[index];
    if (myParent)
    {
        undoAdd(myParent->getAddress(),
                new OP_ActionExport(getAddress(), OP_ACTION_EXPORT_INPUT, getAddress(),
                                    int(index), old.exported));
        undoAdd(myParent->getAddress(),
                new OP_QueryInputSet(getAddress(), OP_QUERY_ADD_INPUT, getAddress(), index,
                                     opAddressOf(old.source), old.output));
    }
    if (old.source)
        old.source->disconnectOutput(old.output, this, index);
    myInputs.erase(myInputs.begin() + index);
    notifyIndex(OP_NOTIFY_INPUT_REMOVED, index);
    undoEnd();
    return true;
}

bool
OP_Connections::exportInput(unsigned index, bool exported)
{
    if (index >= getNumInputs())
        ensureInput(index);
    if (index >= getNumInputs())
    {
        error(OP_Error::INPUT_BEYOND_END, index + 1, getNumInputs());
        return false;
    }
    bool ok = setInput(index, nullptr, 0);
    myInputs[index].exported = exported;
    if (ok)
    {
        notifyIndex(OP_NOTIFY_INPUT_EXPORTED, index);
        setOutOfDate(UTfullFrameRange, NEW_CHANGE_STAMP);
    }
    return ok;
}

bool
OP_Connections::moveInput(unsigned from, unsigned to)
{
    unsigned n = getNumInputs();
    if (from >= n || to > n)
        return false;
    unsigned first, last;
    moveItem(myInputs, from, to, first, last);
    setChanged();
    setOutOfDate(UTfullFrameRange, NEW_CHANGE_STAMP);
    for (unsigned i = first; i <= last && last < n; ++i)
        notifyIndex(OP_NOTIFY_INPUT_CHANGED, i);
    return true;
}

// ---------------------------------------------------------------- outputs

template <class F>
void
OP_Connections::forEachConsumer(unsigned first, F f) const
{
    std::vector<OP_Connections *> seen;
    for (unsigned k = first; k < myOutputs.size(); ++k)
        for (OP_Connections *consumer : myOutputs[k].consumers)
            if (std::find(seen.begin(), seen.end(), consumer) == seen.end())
            {
                seen.push_back(consumer);
                f(consumer);
            }
}

void
OP_Connections::renumberConsumers(const std::vector<unsigned> &newIndex)
{
    forEachConsumer(0, [&](OP_Connections *consumer) {
        for (OP_Input &in : consumer->myInputs)
            if (in.source == this && in.output < newIndex.size())
                in.output = newIndex[in.output];
    });
}

bool
OP_Connections::ensureOutput(unsigned index)
{
    if (index >= outputLimit())
    {
        error(OP_Error::TOO_MANY_OUTPUTS, index + 1, outputLimit());
        return false;
    }
    if (index < myOutputs.size())
        return true;
    undoBegin("add output");
    for (unsigned j = getNumOutputs(); j <= index; ++j)
    {
        myOutputs.emplace_back();
        if (myParent)
            undoAdd(myParent->getAddress(),
                    new OP_ActionInputOutput(getAddress(), OP_ACTION_REMOVE_OUTPUT, getAddress(),
                                             int(j)));
        notifyIndex(OP_NOTIFY_OUTPUT_ADDED, j);
    }
    undoEnd();
    return true;
}

bool
OP_Connections::insertOutput(unsigned index)
{
    if (getNumOutputs() >= outputLimit())
    {
        error(OP_Error::TOO_MANY_OUTPUTS, getNumOutputs(), outputLimit());
        return false;
    }
    if (index > getNumOutputs())
    {
        error(OP_Error::OUTPUT_BEYOND_END, index + 1, getNumOutputs());
        return false;
    }
    undoBegin("add output");
    if (myParent)
        undoAdd(myParent->getAddress(),
                new OP_ActionInputOutput(getAddress(), OP_ACTION_REMOVE_OUTPUT, getAddress(),
                                         int(index)));
    // The consumers of the outputs that move up read them at their new
    // places.
    std::vector<unsigned> newIndex(myOutputs.size());
    for (unsigned k = 0; k < newIndex.size(); ++k)
        newIndex[k] = k < index ? k : k + 1;
    renumberConsumers(newIndex);
    myOutputs.insert(myOutputs.begin() + index, OP_Output());
    notifyIndex(OP_NOTIFY_OUTPUT_ADDED, index);
    undoEnd();
    return true;
}

bool
OP_Connections::removeOutput(unsigned index)
{
    if (index >= getNumOutputs())
    {
        error(OP_Error::OUTPUT_BEYOND_END, index + 1, getNumOutputs());
        return false;
    }
    undoBegin("remove output");
    OP_NodeList consumers = myOutputs[index].consumers;
    for (OP_Connections *consumer : consumers)
        consumer->disconnectOutputFrom(this, index);
    myOutputs.erase(myOutputs.begin() + index);

    OP_NotifyInputOutput note(getAddress(), OP_NOTIFY_OUTPUT_REMOVED, getAddress(), index);
    std::vector<OP_Connections *> later;
    forEachConsumer(index, [&](OP_Connections *consumer) { later.push_back(consumer); });
    for (OP_Connections *consumer : later)
        delete consumer->handleMessage(&note);

    if (myParent)
    {
        auto *inverse = new OP_QueryInputOutput(OP_QUERY_ADD_OUTPUT, getAddress(), index);
        inverse->setSender(getAddress());
        undoAdd(myParent->getAddress(), inverse);
    }
    // A consumer that also listens to this node has lowered its indices
    // already: a second delivery would lower them again.
    delete handleMessage(&note);
    std::vector<MSG_Address> listeners;
    interface().getListeners(listeners);
    for (const MSG_Address &listener : listeners)
        if (std::none_of(later.begin(), later.end(), [&](const OP_Connections *consumer) {
                return consumer->getAddress() == listener;
            }))
            interface().sendMessage(&note, listener);
    undoEnd();
    return true;
}

bool
OP_Connections::exportOutput(unsigned index, bool exported)
{
    if (index >= getNumOutputs())
    {
        error(OP_Error::OUTPUT_BEYOND_END, index + 1, getNumOutputs());
        return false;
    }
    myOutputs[index].exported = exported;
    undoBegin("export output");
    if (myParent)
        undoAdd(myParent->getAddress(),
                new OP_ActionExport(getAddress(), OP_ACTION_EXPORT_OUTPUT, getAddress(),
                                    int(index), !exported));
    notifyIndex(OP_NOTIFY_OUTPUT_EXPORTED, index);
    undoEnd();
    return true;
}

bool
OP_Connections::moveOutput(unsigned from, unsigned to)
{
    unsigned n = getNumOutputs();
    if (from >= n || to > n)
        return false;
    std::vector<unsigned> newIndex(n);
    for (unsigned k = 0; k < n; ++k)
        newIndex[k] = k;
    if (from < to)
    {
        for (unsigned k = from + 1; k < to; ++k)
            newIndex[k] = k - 1;
        newIndex[from] = to - 1;
    }
    else
    {
        for (unsigned k = to; k < from; ++k)
            newIndex[k] = k + 1;
        newIndex[from] = to;
    }
    unsigned first, last;
    moveItem(myOutputs, from, to, first, last);
    // The consumers follow their outputs to the new places.
    renumberConsumers(newIndex);
    setChanged();
    setOutOfDate(UTfullFrameRange, NEW_CHANGE_STAMP);
    for (unsigned k = first; k <= last && last < n; ++k)
        notifyIndex(OP_NOTIFY_OUTPUT_CHANGED, k);
    return true;
}

// ---------------------------------------------------------------- messages

namespace {

// Out-of-date notices travel downstream through nested calls. Past this
// depth a node leaves the notice of its consumers to the outermost call,
// which delivers the notices left so, so that a long chain never runs the
// stack out; graphs shallower than this are walked exactly as before.
constexpr int kOutOfDateDepth = 64;
int theOutOfDateDepth = 0;
bool theOutOfDateDraining = false;

struct OutOfDateNotice
{
    MSG_Address node;
    UT_FrameRange range;
    uint64_t stamp;
};
std::vector<OutOfDateNotice> theOutOfDateNotices;

class OutOfDateDepth
{
public:
    OutOfDateDepth() { ++theOutOfDateDepth; }
    ~OutOfDateDepth() { --theOutOfDateDepth; }
    OutOfDateDepth(const OutOfDateDepth &) = delete;
    OutOfDateDepth &operator=(const OutOfDateDepth &) = delete;
};

} // namespace

void
OP_Connections::notifyConsumersOutOfDate(const UT_FrameRange &range, uint64_t stamp)
{
    OutOfDateDepth depth;
    OP_NotifySampleRange note(getAddress(), OP_NOTIFY_OUT_OF_DATE, getAddress(), range, stamp);
    // By index, checked on every step: a receiver may change the lists.
    for (size_t k = 0; k < myOutputs.size(); ++k)
        for (size_t n = 0; n < myOutputs[k].consumers.size(); ++n)
            delete myOutputs[k].consumers[n]->handleMessage(&note);
}

void
OP_Connections::setOutOfDate(const UT_FrameRange &range, uint64_t stamp)
{
    if (stamp == NEW_CHANGE_STAMP)
        stamp = nextChangeStamp();
    if (theOutOfDateDepth < kOutOfDateDepth)
        notifyConsumersOutOfDate(range, stamp);
    else
        theOutOfDateNotices.push_back({getAddress(), range, stamp});
    OP_Base::setOutOfDate(range, stamp);

    if (theOutOfDateDepth > 0 || theOutOfDateDraining)
        return;
    // The outermost call: the notices left by deep nodes, the latest first
    // (closest to the order of the nested walk). A node deleted meanwhile
    // is no longer found by its address.
    theOutOfDateDraining = true;
    while (!theOutOfDateNotices.empty())
    {
        OutOfDateNotice notice = theOutOfDateNotices.back();
        theOutOfDateNotices.pop_back();
        if (auto *node = dynamic_cast<OP_Connections *>(OP_Base::lookup(notice.node)))
            node->notifyConsumersOutOfDate(notice.range, notice.stamp);
    }
    theOutOfDateDraining = false;
}

using OP_ConnectionsHandlers = MSG_Handlers<OP_Connections>;

const OP_ConnectionsHandlers OP_Connections::theHandlers = {
    {
        OP_ConnectionsHandlers::on<&OP_Connections::onMoveInput>(OP_Action::getTable(),
                                                                 OP_ACTION_MOVE_INPUT),
        OP_ConnectionsHandlers::on<&OP_Connections::onMoveOutput>(OP_Action::getTable(),
                                                                  OP_ACTION_MOVE_OUTPUT),
        OP_ConnectionsHandlers::onThenBase<&OP_Connections::onOutputRemoved>(
            OP_Notify::getTable(), OP_NOTIFY_OUTPUT_REMOVED),
    },
    &OP_Connections::askParent,
};

MSG_Message *
OP_Connections::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return OP_Base::handleMessage(msg); });
}

void
OP_Connections::onMoveInput(const OP_ActionMoveItem &move)
{
    moveItemAndRecord(move, true);
}

void
OP_Connections::onMoveOutput(const OP_ActionMoveItem &move)
{
    moveItemAndRecord(move, false);
}

void
OP_Connections::moveItemAndRecord(const OP_ActionMoveItem &move, bool inputs)
{
    // Negative positions are refused by the range checks.
    unsigned from = unsigned(move.getFrom());
    unsigned to = unsigned(move.getTo());
    if (inputs ? moveInput(from, to) : moveOutput(from, to))
    {
        undoBegin(inputs ? "input move" : "output move");
        int backFrom = from < to ? int(to - 1) : int(to);
        int backTo = from < to ? int(from) : int(from + 1);
        undoAdd(getAddress(),
                new OP_ActionMoveItem(getAddress(),
                                      inputs ? OP_ACTION_MOVE_INPUT : OP_ACTION_MOVE_OUTPUT,
                                      backFrom, backTo));
        undoEnd();
    }
}

void
OP_Connections::onOutputRemoved(const OP_NotifyInputOutput &note)
{
    for (OP_Input &in : myInputs)
        if (in.source && in.source->getAddress() == note.getTarget() &&
            in.output > note.getIndex())
            --in.output;
}

MSG_Message *
OP_Connections::askParent(MSG_Message *msg)
{
    return msg->isRequest() && myParent ? myParent->handleMessage(msg) : nullptr;
}

// ---------------------------------------------------------------- paths

void
OP_Connections::getFullPath(UT_CharString &out) const
{
    if (myParent)
    {
        myParent->getFullPath(out);
        if (out.isEmpty() || *out.last() != '/')
            out.append('/');
    }
    else
        out.append('/');
    out.append(getName());
}

UT_CharString
OP_Connections::getFullPath() const
{
    UT_CharString path;
    getFullPath(path);
    return path;
}

void
OP_Connections::getRelativePath(const OP_Connections *ancestor, UT_CharString &out) const
{
    if (!ancestor)
        return;
    UT_CharString mine = getFullPath();
    UT_CharString theirs = ancestor->getFullPath();
    int n = theirs.length();
    if (mine.length() > n && mine.compareN(0, n, theirs.buffer()) == 0)
        out = mine.buffer(n + 1);
}

const UT_CharString &
OP_Connections::getProjectName() const
{
    const OP_Connections *top = this;
    while (top->myParent)
        top = top->myParent;
    return top->getName();
}

bool
OP_Connections::getMessagePath(UT_CharString &out) const
{
    out.append("/nodes");
    getFullPath(out);
    return true;
}

// ---------------------------------------------------------------- text

bool
OP_Connections::saveInputList(int, OS_Stream &os) const
{
    for (unsigned i = 0; i < myInputs.size(); ++i)
    {
        if (i > 0)
            os << ", ";
        const OP_Input &in = myInputs[i];
        if (in.exported)
            os << "/* exported */";
        else if (in.source)
        {
            UTwriteQuoted(os, in.source->getName().buffer());
            if (in.output != 0)
            {
                os << ":";
                os << UTuintToText(in.output);
            }
        }
        else
            os << "/* no input */";
    }
    return os.getError() == nullptr;
}

bool
OP_Connections::saveInputConnections(int indent, OS_Stream &os) const
{
    UT_CharString quoted;
    for (unsigned i = 0; i < myInputs.size(); ++i)
    {
        const OP_Input &in = myInputs[i];
        if (!in.source)
            continue;
        os.indent(indent);
        os << "connect input ";
        os << UTuintToText(i);
        os << " ";
        os << UTquoteString(quoted, in.source->getName().buffer());
        os << " ";
        os << UTuintToText(in.output);
        os << ";\n";
    }
    return os.getError() == nullptr;
}

bool
OP_Connections::saveOutputConnections(int indent, OS_Stream &os) const
{
    UT_CharString quoted;
    for (unsigned k = 0; k < myOutputs.size(); ++k)
        for (const OP_Connections *consumer : myOutputs[k].consumers)
            for (unsigned i = 0; i < consumer->myInputs.size(); ++i)
            {
                const OP_Input &in = consumer->myInputs[i];
                if (in.source != this || in.output != k)
                    continue;
                os.indent(indent);
                os << "connect output ";
                os << UTuintToText(k);
                os << " ";
                os << UTquoteString(quoted, consumer->getName().buffer());
                os << " ";
                os << UTuintToText(i);
                os << ";\n";
            }
    return os.getError() == nullptr;
}
