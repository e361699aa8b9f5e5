/*
 * Edits the graph from both ends: an input slot records its source and output index, and the
 * source's output lists the consumer node, so changes here have to keep the two in agreement.
 * setInput checks a request, detaches the old source through disconnectOutput, attaches the new
 * one through connectOutput and then marks the node out of date. Inserting, removing or moving
 * outputs also changes the output indices held by consumers. Inverse actions go to the parent's
 * address, so a node without a parent records none here; moves leave their undo to the caller.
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
    // Moving 1 to 4 in A B C D E rotates places 1 to 3 and gives A C D B E: the item lands at 3,
    // first is 1 and last is 3.
    if (from < to)
    {
        std::rotate(items.begin() + from, items.begin() + from + 1, items.begin() + to);
        first = from;
        last = to - 1;
    }
    else
    {
        // Moving 3 to 1 gives A D B C E, again with first 1 and last 3. Equal positions rotate
        // nothing and report that one place.
        std::rotate(items.begin() + to, items.begin() + from, items.begin() + from + 1);
        first = to;
        last = from;
    }
}

// ---------------------------------------------------------------- connect

bool
OP_Connections::hasOtherInputFrom(const OP_Connections *source, unsigned output,
                                  unsigned input) const
{
    // The input being changed is left out because it still holds its old source when
    // disconnectOutput asks.
    for (unsigned j = 0; j < myInputs.size(); ++j)
        if (j != input && myInputs[j].source == source && myInputs[j].output == output)
            return true;
    return false;
}

// setInput calls this on the source, which makes the missing outputs up to the index. A consumer
// is listed once per output even if several of its inputs read it; disconnectOutput relies on that
// when it erases a single entry.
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

// The consumer stays listed while another of its inputs reads the same output. If inputs 0 and 2
// both read output 1, clearing input 0 keeps the entry and clearing input 2 then removes it.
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

// Connects the slot at index to an output of source, or clears it when source is null. The checks
// come before the undo step opens, so a call refused by them leaves slots and lists as they were.
// A slot that already has this very connection also answers false, but without an error.
bool
OP_Connections::setInput(unsigned index, OP_Connections *source, unsigned output)
{
    if (reaches(source))
    {
        error(OP_Error::INPUT_LOOP);
        return false;
    }
    // The limit counts here, not the outputs made so far, since connectOutput makes the missing
    // ones.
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
    // An empty slot has no source and never matches, so clearing it again runs through;
    // exportInput needs that to send its notice for an empty slot.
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

// Clearing keeps the slots in place, so no index shifts during the walk. The first refusal ends
// it, with the earlier matches already cleared.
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

template <class T>
bool
OP_Connections::growTo(std::vector<T> &items, unsigned index, unsigned limit, int tooMany,
                       const char *undoName, int removeAction, int addedNotice)
{
    // The index is a place but the error speaks of a count, so index 4 is reported as 5.
    if (index >= limit)
    {
        error(tooMany, index + 1, limit);
        return false;
    }
    if (index < items.size())
        return true;
    undoBegin(undoName);
    // With 2 items and index 4, places 2, 3 and 4 are made. Each gets its own undo action and is
    // announced once it exists.
    for (unsigned j = unsigned(items.size()); j <= index; ++j)
    {
        items.emplace_back();
        undoAdded(removeAction, j);
        notifyIndex(addedNotice, j);
    }
    undoEnd();
    return true;
}

bool
OP_Connections::canInsert(unsigned index, unsigned count, unsigned limit, int tooMany,
                          int beyondEnd)
{
    if (count >= limit)
    {
        error(tooMany, count, limit);
        return false;
    }
    // An index equal to count is accepted and appends.
    if (index > count)
    {
        error(beyondEnd, index + 1, count);
        return false;
    }
    return true;
}

bool
OP_Connections::hasSlot(unsigned index, unsigned count, int beyondEnd)
{
    if (index < count)
        return true;
    error(beyondEnd, index + 1, count);
    return false;
}

void
OP_Connections::undoAdded(int removeAction, unsigned index)
{
    if (myParent)
        undoAdd(myParent->getAddress(),
                new OP_ActionInputOutput(getAddress(), removeAction, getAddress(), int(index)));
}

// Both first and last are included, as moveItem sets them. The whole node goes out of date before
// the single places are announced.
void
OP_Connections::notifyMoved(unsigned first, unsigned last, unsigned count, int changedNotice)
{
    setChanged();
    setOutOfDate(UTfullFrameRange, NEW_CHANGE_STAMP);
    for (unsigned i = first; i <= last && last < count; ++i)
        notifyIndex(changedNotice, i);
}

bool
OP_Connections::ensureInput(unsigned index)
{
    return growTo(myInputs, index, inputLimit(), OP_Error::TOO_MANY_INPUTS, "add input",
                  OP_ACTION_REMOVE_INPUT, OP_NOTIFY_INPUT_ADDED);
}

bool
OP_Connections::insertInput(unsigned index, OP_Connections *source, unsigned output)
{
    if (!canInsert(index, getNumInputs(), inputLimit(), OP_Error::TOO_MANY_INPUTS,
                   OP_Error::INPUT_BEYOND_END))
        return false;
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
    undoAdded(OP_ACTION_REMOVE_INPUT, index);
    // The inputs from index on move up by one. Their sources need no update, because consumer
    // lists name the node and not its input index.
    myInputs.insert(myInputs.begin() + index, OP_Input());
    notifyIndex(OP_NOTIFY_INPUT_ADDED, index);
    bool ok = source ? setInput(index, source, output) : true;
    undoEnd();
    return ok;
}

bool
OP_Connections::removeInput(unsigned index)
{
    if (!hasSlot(index, getNumInputs(), OP_Error::INPUT_BEYOND_END))
        return false;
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
    // Detach while the slot is still in place: disconnectOutput skips it by index when it looks
    // for other readers, and after the erase that index would belong to another input.
    if (old.source)
        old.source->disconnectOutput(old.output, this, index);
    myInputs.erase(myInputs.begin() + index);
    notifyIndex(OP_NOTIFY_INPUT_REMOVED, index);
    undoEnd();
    return true;
}

// Setting the mark and taking it away both clear the slot's connection. A missing slot is made
// first; beyond the limit ensureInput reports an error and hasSlot then refuses.
bool
OP_Connections::exportInput(unsigned index, bool exported)
{
    if (index >= getNumInputs())
        ensureInput(index);
    if (!hasSlot(index, getNumInputs(), OP_Error::INPUT_BEYOND_END))
        return false;
    bool ok = setInput(index, nullptr, 0);
    myInputs[index].exported = exported;
    if (ok)
    {
        notifyIndex(OP_NOTIFY_INPUT_EXPORTED, index);
        setOutOfDate(UTfullFrameRange, NEW_CHANGE_STAMP);
    }
    return ok;
}

// A target equal to the number of inputs moves the item to the end. moveItemAndRecord adds the
// undo action when this answers true.
bool
OP_Connections::moveInput(unsigned from, unsigned to)
{
    unsigned n = getNumInputs();
    if (from >= n || to > n)
        return false;
    unsigned first, last;
    moveItem(myInputs, from, to, first, last);
    notifyMoved(first, last, n, OP_NOTIFY_INPUT_CHANGED);
    return true;
}

// ---------------------------------------------------------------- outputs

template <class F>
void
OP_Connections::forEachConsumer(unsigned first, F f) const
{
    // A consumer may stand in the lists of several outputs, but f must see it once:
    // renumberConsumers would otherwise map its indices twice, such as 1 to 2 and then 2 to 3. f
    // must not change the lists being walked.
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
    return growTo(myOutputs, index, outputLimit(), OP_Error::TOO_MANY_OUTPUTS, "add output",
                  OP_ACTION_REMOVE_OUTPUT, OP_NOTIFY_OUTPUT_ADDED);
}

bool
OP_Connections::insertOutput(unsigned index)
{
    if (!canInsert(index, getNumOutputs(), outputLimit(), OP_Error::TOO_MANY_OUTPUTS,
                   OP_Error::OUTPUT_BEYOND_END))
        return false;
    undoBegin("add output");
    undoAdded(OP_ACTION_REMOVE_OUTPUT, index);
    // The consumers of the outputs that move up read them at their new
    // places.
    std::vector<unsigned> newIndex(myOutputs.size());
    // Inserting at 1 among three outputs gives the map 0, 2, 3.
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
    if (!hasSlot(index, getNumOutputs(), OP_Error::OUTPUT_BEYOND_END))
        return false;
    undoBegin("remove output");
    // This is a copy because each disconnect goes through setInput back to disconnectOutput, which
    // erases from the original list.
    OP_NodeList consumers = myOutputs[index].consumers;
    for (OP_Connections *consumer : consumers)
        consumer->disconnectOutputFrom(this, index);
    myOutputs.erase(myOutputs.begin() + index);

    // After the erase, the lists from index on belong to outputs that moved down, and their
    // consumers hold indices one too high until they handle the note. When output 1 goes, a reader
    // of output 2 is found in list 1 and lowers its index to 1.
    OP_NotifyInputOutput note(getAddress(), OP_NOTIFY_OUTPUT_REMOVED, getAddress(), index);
    std::vector<OP_Connections *> later;
    // The consumers are gathered before any is told, so a handler that changes the lists cannot
    // disturb the walk.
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
    if (!hasSlot(index, getNumOutputs(), OP_Error::OUTPUT_BEYOND_END))
        return false;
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
    // Moving 1 to 4 among five outputs gives the map 0, 3, 1, 2, 4. It must agree with the order
    // moveItem leaves, or consumers would read the wrong outputs.
    if (from < to)
    {
        for (unsigned k = from + 1; k < to; ++k)
            newIndex[k] = k - 1;
        newIndex[from] = to - 1;
    }
    else
    {
        // Moving 3 to 1 among five gives 0, 2, 3, 1, 4.
        for (unsigned k = to; k < from; ++k)
            newIndex[k] = k + 1;
        newIndex[from] = to;
    }
    unsigned first, last;
    moveItem(myOutputs, from, to, first, last);
    // The consumers follow their outputs to the new places.
    renumberConsumers(newIndex);
    notifyMoved(first, last, n, OP_NOTIFY_OUTPUT_CHANGED);
    return true;
}
