/*
 * Keeps what one curve editor shows and turns it into saved lines and back. saveLines writes the
 * mode, the window and the assigned node paths; the handlers in theValues take the same three
 * names and put the values back. Nodes are held by address and looked up again on use, so a
 * deleted node drops out of the path list by itself. Changes made through the handlers, and
 * through addCurve and removeCurve, end in a STATE_CHANGED notification, while the plain setters
 * and assignNode stay silent.
 */
#include "CE_State.h"

#include "CE_AbsCurve.h"
#include "COPUI_Environment.h"
#include "COP_Network.h"
#include "FC_Curve.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "SI_Notify.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_ValueHolders.h"
#include "UI_ValueName.h"
#include "UI_Value.h"
#include "UT_CharString.h"

#include <cmath>

namespace {

// The default window: frames -5 to 100, values -2 to 2, saved as start,
// bottom, width (end - start + 1) and height.
const float theDefStart = -5.0f;
const float theDefBottom = -2.0f;
const float theDefWidth = 106.0f;
const float theDefHeight = 4.0f;

} // namespace

CE_State::CE_State(COPUI_Environment *environment)
    : myColorIndex(new UI_Value(0)),
      myEnvironment(environment)
{
}

CE_State::~CE_State()
{
    myAssigned.clear();
    delete myColorIndex;
    myColorIndex = nullptr;
    delete myCopiedCurve;
    myCopiedCurve = nullptr;
    myCurves.clear();
}

PJ_Project *
CE_State::getProject() const
{
    return myEnvironment ? myEnvironment->getProject() : nullptr;
}

void
CE_State::setCopiedCurve(const FC_Curve *curve)
{
    delete myCopiedCurve;
    myCopiedCurve = curve ? new FC_Curve(*curve) : nullptr;
}

bool
CE_State::saveState(int level, OS_Stream &os)
{
    return saveLines(level, os, myWritingProject);
}

bool
CE_State::saveLines(int level, OS_Stream &os, bool project)
{
    if (!saveBool(level, os, "follow_selection_mode", myFollowSelection, true))
        return false;
    float start, end, top, bottom;
    myViewport.getTimeRange(start, end);
    myViewport.getValueRange(top, bottom);
    // The width counts both end frames: -5 to 100 gives 100 - (-5) + 1 = 106, equal to
    // theDefWidth, so an untouched window matches the defaults. onViewport takes the 1 off again.
    if (!saveFloat4(level, os, "viewport", start, bottom, end - start + 1.0f, top - bottom,
                    theDefStart, theDefBottom, theDefWidth, theDefHeight))
        return false;
    // Having nothing to write is a success; false is kept for a line that failed to save.
    if (myFollowSelection || !project || myAssigned.empty())
        return true;
    const std::vector<UT_Value> paths = assignedPaths();
    // myAssigned can be non-empty and still give no paths, when its nodes are gone or there is no
    // network.
    if (paths.empty())
        return true;
    return saveValues(level, os, "assigned_nodes", paths, std::vector<UT_Value>());
}

void
CE_State::onFollowSelectionMode(const UI_ActionToggleValue &action)
{
    bool changed = false;
    toggleBool(action, nullptr, myFollowSelection, changed);
    if (changed)
        notifyChanged();
}

using Values = MSG_Handlers<CE_State>;
const Values CE_State::theValues = {
    Values::on<&CE_State::onViewport>(UI_ValueName::getTable(), UI_ValueName::VIEWPORT),
    Values::on<&CE_State::onAssignedNodes>(UI_ValueName::getTable(),
                                           UI_ValueName::ASSIGNED_NODES),
    Values::on<&CE_State::onFollowSelectionMode>(UI_ValueName::getTable(),
                                                 UI_ValueName::FOLLOW_SELECTION_MODE),
};

void
CE_State::addValueHolders(UI_ValueHolders &holders)
{
    holders.add(theValues, *this);
}

void
CE_State::onViewport(const UI_ActionSetValue &action)
{
    bool changed = false;
    float start, end, top, bottom;
    // The present window is loaded into the four values first, and is replaced only when setFloat4
    // reports a change.
    myViewport.getTimeRange(start, end);
    myViewport.getValueRange(top, bottom);
    float width = end - start + 1.0f;
    float height = top - bottom;
    setFloat4(action, nullptr, start, bottom, width, height, changed);
    if (changed)
    {
        // Inverse of the sum in saveLines: start 10 and width 51 end at frame 60, bottom -1 and
        // height 3 put the top at 2.
        myViewport.setTimeRange(start, start + width - 1.0f);
        myViewport.setValueRange(bottom + height, bottom);
        notifyChanged();
    }
}

void
CE_State::onAssignedNodes(const UI_ActionSetValue &action)
{
    bool changed = false;
    std::vector<UT_Value> paths = assignedPaths();
    setValues(action, nullptr, paths, changed);
    // Leaving here keeps the present assignments together with their browser items, which the
    // rebuild below would lose.
    if (!changed)
        return;
    // The new list replaces the old one rather than adding to it, and each node comes back with no
    // browser item. Two paths to the same node give one entry.
    myAssigned.clear();
    PJ_Project *project = getProject();
    COP_Network *network = project ? project->getNetwork() : nullptr;
    for (const UT_Value &path : paths)
    {
        const char *text = path.getString();
        // A path that no longer names a node is dropped.
        OP_Node *node = network && text && *text ? network->findNodeByPath(text) : nullptr;
        if (node)
            assignNode(node, nullptr);
    }
    notifyChanged();
}

std::vector<UT_Value>
CE_State::assignedPaths() const
{
    std::vector<UT_Value> paths;
    PJ_Project *project = getProject();
    COP_Network *network = project ? project->getNetwork() : nullptr;
    if (!network)
        return paths;
    for (OP_Node *node : getAssignedNodeList())
    {
        UT_CharString path;
        node->getRelativePath(network, path);
        // A node whose path below the network comes out empty is left out, as onAssignedNodes
        // could not find it again.
        if (path.buffer() && *path.buffer())
            paths.emplace_back(path.buffer());
    }
    return paths;
}

void
CE_State::notifyChanged()
{
    sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
}

bool
CE_State::assignNode(OP_Node *node, SI_Hierarchy *item)
{
    if (!node)
        return false;
    // An address already in the map keeps its old item and the call returns false; to change the
    // item, unassign the node first.
    return myAssigned.emplace(node->getAddress(), item).second;
}

bool
CE_State::unassignNode(OP_Node *node)
{
    return node && myAssigned.erase(node->getAddress()) > 0;
}

SI_Hierarchy *
CE_State::getAssignedItem(OP_Node *node) const
{
    if (!node)
        return nullptr;
    auto it = myAssigned.find(node->getAddress());
    // Null has two meanings here: the node is not assigned, or it is assigned without an item.
    return it == myAssigned.end() ? nullptr : it->second;
}

std::vector<OP_Node *>
CE_State::getAssignedNodeList() const
{
    std::vector<OP_Node *> nodes;
    for (const auto &entry : myAssigned)
        if (OP_Node *node = OP_Node::lookup(entry.first))
            nodes.push_back(node);
    return nodes;
}

bool
CE_State::addCurve(CE_AbsCurve *curve)
{
    const bool added = curve && myCurves.emplace(curve->getAddress(), curve).second;
    // Sent for a null or already present curve too, so listeners must cope with a notification
    // that changed nothing.
    notifyChanged();
    return added;
}

bool
CE_State::removeCurve(CE_AbsCurve *curve)
{
    const bool removed = curve && myCurves.erase(curve->getAddress()) > 0;
    notifyChanged();
    return removed;
}

bool
CE_State::hasCurve(const CE_AbsCurve *curve) const
{
    return curve && myCurves.count(curve->getAddress()) > 0;
}
