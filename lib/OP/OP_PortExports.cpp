/*
 * Keeps two ordered lists of (child, index) pairs, whose positions are the network's port numbers,
 * and makes port labels from them. Entries come and go through sync and are reordered by the move
 * methods. The network's own ports must follow each such change, so sync reports what it did. The
 * input and output sides share the same helpers.
 */
#include "OP_PortExports.h"

#include "OP_Node.h"
#include "UT_CharString.h"

#include <algorithm>
#include <string>

namespace {

// "child - label" for a port fed through a child; "Input k+1" ("Output
// k+1") for one without.
void
appendPortLabel(UT_CharString &text, const OP_Node *child, const char *label,
                const char *kind, unsigned k)
{
    // Text already held stays in front, as this only appends. Labels count from 1: k = 0 gives
    // "Input 1".
    if (child)
    {
        text.append(child->getName().buffer());
        text.append(" - ");
        text.append(label);
    }
    else
        text.append((kind + std::to_string(k + 1u)).c_str());
}

void
rotateTo(OP_PortExports::List &items, unsigned from, unsigned to)
{
    // A "to" equal to the size means the end, but "from" must name an entry.
    if (from >= items.size() || to > items.size())
        return;
    // With a b c d, moving 0 to 3 gives b c a d, and moving 3 to 1 gives a d b c. Moving 0 to 1
    // changes nothing, as a is already in front of b.
    if (from < to)
        std::rotate(items.begin() + from, items.begin() + from + 1, items.begin() + to);
    else
        std::rotate(items.begin() + to, items.begin() + from, items.begin() + from + 1);
}

} // namespace

int
OP_PortExports::find(const List &entries, const OP_Node *child, unsigned index)
{
    for (size_t k = 0; k < entries.size(); ++k)
        if (entries[k].first == child && entries[k].second == index)
            return int(k);
    return -1;
}

bool
OP_PortExports::getInputEntry(unsigned k, OP_Node *&child, unsigned &index) const
{
    if (k >= myInputs.size())
        return false;
    child = myInputs[k].first;
    index = myInputs[k].second;
    return true;
}

bool
OP_PortExports::getOutputEntry(unsigned k, OP_Node *&child, unsigned &index) const
{
    if (k >= myOutputs.size())
        return false;
    child = myOutputs[k].first;
    index = myOutputs[k].second;
    return true;
}

bool
OP_PortExports::findOutput(const OP_Node *child, unsigned index, unsigned &position) const
{
    int k = find(myOutputs, child, index);
    // The position is left untouched when there is no such entry.
    if (k < 0)
        return false;
    position = unsigned(k);
    return true;
}

OP_PortExports::Change
OP_PortExports::sync(List &entries, OP_Node *child, unsigned index, bool exported,
                     unsigned &position)
{
    int k = find(entries, child, index);
    if (!exported)
    {
        if (k < 0)
            return UNCHANGED;
        // Entries behind the erased one move down, so their port numbers drop by one.
        entries.erase(entries.begin() + k);
        position = unsigned(k);
        return REMOVED;
    }
    if (k >= 0)
        return UNCHANGED;
    // The new entry is last, and "position" is not written: it has meaning for REMOVED only.
    entries.emplace_back(child, index);
    return ADDED;
}

void
OP_PortExports::moveInput(unsigned from, unsigned to)
{
    rotateTo(myInputs, from, to);
}

void
OP_PortExports::moveOutput(unsigned from, unsigned to)
{
    rotateTo(myOutputs, from, to);
}

void
OP_PortExports::makeInputLabel(UT_CharString &text, unsigned k, const OP_Node *child,
                               unsigned index)
{
    appendPortLabel(text, child, child ? child->getInputLabel(index) : nullptr, "Input ", k);
}

void
OP_PortExports::makeOutputLabel(UT_CharString &text, unsigned k, const OP_Node *child,
                                unsigned index)
{
    appendPortLabel(text, child, child ? child->getOutputLabel(index) : nullptr, "Output ", k);
}

void
OP_PortExports::getInputLabel(UT_CharString &text, unsigned k) const
{
    // A k past the entries still gets a label: with two entries, k = 2 gives "Input 3".
    if (k < myInputs.size())
        makeInputLabel(text, k, myInputs[k].first, myInputs[k].second);
    else
        makeInputLabel(text, k, nullptr, 0);
}

void
OP_PortExports::getOutputLabel(UT_CharString &text, unsigned k) const
{
    if (k < myOutputs.size())
        makeOutputLabel(text, k, myOutputs[k].first, myOutputs[k].second);
    else
        makeOutputLabel(text, k, nullptr, 0);
}
