/*
 * Builds and tears down a node's input and output slots, answers questions about them, and
 * searches downstream for loops. Plain connections are read straight from the slots, while an
 * exported slot is resolved by asking the parent network, whose overrides replace the diagnostic
 * stubs here. The loop check combines both views: it follows consumer lists, enters groups through
 * exported inputs and leaves them through exported outputs. It marks visited nodes with a pass
 * number drawn from one counter shared by all nodes, so two such walks must not overlap.
 */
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

// The last pass number handed out. Nodes start with mark 0 and the first pass is 1, so a new node
// never looks visited.
static uint64_t theVisitPass = 0;

OP_Connections::OP_Connections(const char *name, OP_Node *parent, OP_Operator *op)
    : OP_Base(name, op), myParent(parent)
{
    if (op)
    {
        // Negative minimums become 0 before the cast; as unsigned, -1 would turn into 4294967295
        // and be cut to 65536 slots instead of none.
        myInputs.resize(std::min(unsigned(std::max(op->getMinInputs(), 0)), theSlotLimit));
        myOutputs.resize(std::min(unsigned(std::max(op->getMinOutputs(), 0)), theSlotLimit));
    }
}

OP_Connections::~OP_Connections()
{
    MSG_UndoDisabled off;
    // Disconnecting a consumer shrinks this very list, so the loop takes the front afresh each
    // time and holds no iterator across the call.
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
    // Clearing each input also takes this node out of its source's consumer list, which would
    // otherwise keep a dangling pointer.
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
    // The cast makes an unlimited -1 the largest unsigned value, so the minimum yields 65536; a
    // maximum of 4 stays 4, and a node without an operator gets 0.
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
    // The pointer leads into the vector, so it is good only until slots are added, removed or
    // moved.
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
    // The demangled name is allocated with malloc and must be freed here. On failure it is null:
    // the raw type name is printed and free does nothing.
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
    // A locked node stops here, so its parent is not marked through it either.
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

// Depth-first search with its own stack, so a long chain cannot exhaust the call stack. When it
// returns true, letting the given node feed this one would close a loop.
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
    // Returns true only when the target is met. Nodes are marked when pushed, not when popped, so
    // two branches that join cannot stack the same node twice.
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
    // If F feeds group G and child C has an exported input that G resolves to F, C is pushed as
    // though F fed it directly. A child group is searched with the same feeder, since its own
    // children's exported inputs may resolve to F as well.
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
        // A group is entered even if it is already marked: another feeder may reach different
        // children inside it.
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
            // Consumers outside the network see the network as their source, not the child, so the
            // parent is passed as the feeder for matching exported inputs in any group among them.
            if (current->myOutputs[k].exported &&
                visit(current->getExportedOutputNodes(k), current->getParent()))
                return true;
        }
    }
    return false;
}
