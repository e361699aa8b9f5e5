/*
 * Keeps the nodes to show, sorted by name, and the set of ticked parameters. Listeners hear of a
 * tick only when the set really changed.
 */
#include "COPUI_ParmState.h"

#include "COPUI_NotifyParmBrowser.h"
#include "OP_Node.h"
#include "PRM_Id.h"

#include <cstring>

// Null buffers count as empty names, because strcmp must not be given null.
bool
COPUI_ParmState::NameLess::operator()(const UT_CharString &a, const UT_CharString &b) const
{
    return std::strcmp(a.buffer() ? a.buffer() : "", b.buffer() ? b.buffer() : "") < 0;
}

// Orders by node address, then by parameter id; a null node counts as address 0. The address is
// read through the pointer, so a node must stay alive as long as its ticks are in the set.
bool
COPUI_ParmState::TickLess::operator()(const Tick &a, const Tick &b) const
{
    const uint32_t na = a.node ? a.node->getAddress().getValue() : 0;
    const uint32_t nb = b.node ? b.node->getAddress().getValue() : 0;
    if (na != nb)
        return na < nb;
    return a.parm < b.parm;
}

COPUI_ParmState::COPUI_ParmState() = default;

COPUI_ParmState::~COPUI_ParmState() = default;

void
COPUI_ParmState::addNode(OP_Node *node)
{
    if (node)
        myNodes.emplace(node->getName(), node);
}

void
COPUI_ParmState::removeNode(OP_Node *node)
{
    // Goes by the node's present name, so remove a node before renaming it. Its ticks stay.
    if (node)
        myNodes.erase(node->getName());
}

void
COPUI_ParmState::select(OP_Node *node, const PRM_Id &parm)
{
    // A repeated select inserts nothing and so posts nothing.
    if (myTicks.insert(Tick{node, parm.getValue()}).second)
        post(node, parm);
}

void
COPUI_ParmState::deselect(OP_Node *node, const PRM_Id &parm)
{
    if (myTicks.erase(Tick{node, parm.getValue()}) != 0)
        post(node, parm);
}

bool
COPUI_ParmState::isSelected(OP_Node *node, const PRM_Id &parm) const
{
    return myTicks.count(Tick{node, parm.getValue()}) != 0;
}

void
COPUI_ParmState::clear()
{
    // Posts nothing, unlike deselect, so listeners are not told of the ticks dropped here.
    myNodes.clear();
    myTicks.clear();
}

void
COPUI_ParmState::post(OP_Node *node, const PRM_Id &parm)
{
    // The id travels as the value of an address, which the browser turns back into an id.
    getInterface().postToListeners(
        new COPUI_NotifyParmBrowser(getAddress(), node, MSG_Address(parm.getValue())));
}
