/*
 * Holds the nodes to show and the set of ticked slots, and notifies listeners when a tick really
 * changes. select and deselect let the result of the set operation decide whether to post, which
 * keeps repeated calls silent.
 */
#include "COPUI_IOState.h"

#include "COPUI_NotifyIOBrowser.h"
#include "OP_Node.h"

#include <cstring>

bool
COPUI_IOState::NameLess::operator()(const UT_CharString &a, const UT_CharString &b) const
{
    // A null buffer sorts as an empty name, since strcmp must not get null.
    return std::strcmp(a.buffer() ? a.buffer() : "", b.buffer() ? b.buffer() : "") < 0;
}

bool
COPUI_IOState::TickLess::operator()(const Tick &a, const Tick &b) const
{
    // Comparing reads the node's address, so a node must stay alive while the set holds a tick of
    // it. A null node sorts as 0.
    const uint32_t na = a.node ? a.node->getAddress().getValue() : 0;
    const uint32_t nb = b.node ? b.node->getAddress().getValue() : 0;
    if (na != nb)
        return na < nb;
    if (a.input != b.input)
        return !a.input;
    return a.index < b.index;
}

COPUI_IOState::COPUI_IOState() = default;

COPUI_IOState::~COPUI_IOState() = default;

void
COPUI_IOState::addNode(OP_Node *node)
{
    // emplace does not replace: the first node under a name stays.
    if (node)
        myNodes.emplace(node->getName(), node);
}

void
COPUI_IOState::removeNode(OP_Node *node)
{
    if (node)
        myNodes.erase(node->getName());
}

void
COPUI_IOState::select(OP_Node *node, bool input, int index)
{
    if (myTicks.insert(Tick{node, input, index}).second)
        post(node, input, index);
}

void
COPUI_IOState::deselect(OP_Node *node, bool input, int index)
{
    // erase returns 0 when the slot was not ticked, and then nothing is posted.
    if (myTicks.erase(Tick{node, input, index}) != 0)
        post(node, input, index);
}

bool
COPUI_IOState::isSelected(OP_Node *node, bool input, int index) const
{
    return myTicks.count(Tick{node, input, index}) != 0;
}

void
COPUI_IOState::clear()
{
    // Nothing is posted for the ticks dropped here.
    myNodes.clear();
    myTicks.clear();
}

void
COPUI_IOState::post(OP_Node *node, bool input, int index)
{
    getInterface().postToListeners(new COPUI_NotifyIOBrowser(getAddress(), node, input, index));
}
