// A tile's parts on the canvas: its input stubs with their wires, the
// markers of its exported outputs, its clone and expression links, and
// the updates that keep them on the node's connections and parameters.

#include "WS_Node.h"

#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_ParmGroup.h"
#include "OP_ParmOwner.h"
#include "PRM_Base.h"
#include "WS_CloneLink.h"
#include "WS_Connection.h"
#include "WS_ExportOutput.h"
#include "WS_ExprLink.h"
#include "WS_Input.h"
#include "WS_Network.h"
#include "WS_Preferences.h"
#include "WS_ScrollInfinite.h"
#include "WS_State.h"
#include "XPR_NodeParm.h"

#include <map>
#include <set>

typedef WS_TileGeometry G;

namespace {

WS_ScrollInfinite *
canvasOf(const WS_Network *network)
{
    return network ? network->getCanvas() : nullptr;
}

} // namespace

// Takes this tile off its clone link, then lets the tiles that remain on the link decide for
// themselves whether they still belong there.
void
WS_Node::leaveCloneLink()
{
    if (!myCloneLink)
        return;
    WS_CloneLink *link = myCloneLink;
    // Cleared before the other tiles are updated, since their updates can come back to this tile.
    myCloneLink = nullptr;
    link->removeTile(this);
    if (link->isEmpty())
    {
        if (WS_ScrollInfinite *canvas = canvasOf(myNetwork))
            canvas->releaseCloneLink(link);
        // The link has been handed back to the canvas, so it must not be touched from here on.
        return;
    }
    link->updateGeometry();
    // Those left may no longer share with anyone; the last of them takes
    // the link away.
    const std::vector<WS_Node *> left = link->getTiles();
    // The loop runs over a copy of the tile list, because each update may take its tile off the
    // link and the last one releases it.
    for (WS_Node *tile : left)
        tile->updateCloneLink();
}

// Brings the tile's clone link in line with the parameter group its node shares, and returns
// whether anything changed. A null group means no link is wanted, whether because clones are
// hidden, the node is missing or its group is not shared.
bool
WS_Node::updateCloneLink()
{
    // Stops the recursion between sharers: tile A updates B, B joins and updates A in turn, and
    // that inner call returns at once. The flag is cleared only at the end, so a return added in
    // between would have to clear it too.
    if (myUpdatingClone)
        return false;
    myUpdatingClone = true;
    WS_ScrollInfinite *canvas = canvasOf(myNetwork);
    WS_State *state = myNetwork ? myNetwork->getState() : nullptr;
    const bool show = state && state->getShowClones() && myNode && myNode->isParmGroupShared();
    const OP_ParmGroup *group = show ? myNode->getParmGroup() : nullptr;
    bool changed = false;
    // Covers both a switch to another group and a group that became null; in the first case the
    // block below joins the new group's link.
    if (myCloneLink && myCloneLink->getGroup() != group)
    {
        leaveCloneLink();
        changed = true;
    }
    if (group && !myCloneLink && canvas)
    {
        myCloneLink = canvas->getCloneLink(group);
        if (myCloneLink)
            myCloneLink->addTile(this, group);
        changed = true;
    }
    // The other sharers hear of no change of their own: their tiles join
    // too.
    if (group && changed && myNetwork)
        for (PRM_Owner *owner : *const_cast<OP_ParmGroup *>(group)->getOwners())
            if (auto *own = dynamic_cast<OP_ParmOwner *>(owner))
                if (WS_Node *tile = myNetwork->findTile(dynamic_cast<OP_Node *>(own->getNode())))
                    if (tile != this)
                        tile->updateCloneLink();
    if (myCloneLink)
        changed = myCloneLink->updateGeometry() || changed;
    myUpdatingClone = false;
    return changed;
}

// The link leaves its canvas layer before it is deleted. The entry in myExprLinks stays behind, so
// the caller has to erase it.
void
WS_Node::removeExprLink(WS_ExprLink *link)
{
    if (WS_ScrollInfinite *canvas = canvasOf(myNetwork))
        canvas->removeFromLayer(WS_ScrollInfinite::EXPRESSION_LINK_LAYER, link);
    delete link;
}

// Compares the paths the node's parameters refer to with the links that exist, and makes or
// removes only the difference. With links for A and B and references to B and C, A's link goes,
// B's stays and C's is made.
bool
WS_Node::updateExprLinks()
{
    WS_State *state = myNetwork ? myNetwork->getState() : nullptr;
    std::set<std::string> paths;
    std::map<std::string, OP_Node *> resolved;
    if (myNode && state && state->getShowExpressions())
    {
        PRM_NodeRefSet refs;
        if (OP_ParmGroup *group = myNode->getParmGroup())
            group->getNodeReferences(refs);
        // Paths are looked up from the topmost ancestor, not from this node.
        OP_Node *top = myNode;
        while (top->getParentNode())
            top = top->getParentNode();
        for (const XPR_NodeParm &ref : refs)
        {
            if (ref.getPath().empty())
                continue;
            UT_CharString text;
            ref.appendPathText(text);
            OP_Node *node = top->findNodeByPathItems(ref.getPath());
            // A reference to the node itself gets no link. A path that finds no node is kept with
            // a null node, so it still gets a link.
            if (node == myNode || !text.buffer())
                continue;
            paths.insert(text.buffer());
            resolved[text.buffer()] = node;
        }
    }
    bool changed = false;
    // A link whose path now names another node (or a node again, after
    // the undo of its delete) is made anew below.
    for (auto it = myExprLinks.begin(); it != myExprLinks.end();)
        if (!paths.count(it->first) || resolved[it->first] != it->second->getReferenced())
        {
            removeExprLink(it->second);
            it = myExprLinks.erase(it);
            changed = true;
        }
        else
        {
            // A path that keeps its link is struck off, so after the loop the set holds just the
            // paths that need a new one.
            paths.erase(it->first);
            ++it;
        }
    WS_ScrollInfinite *canvas = canvasOf(myNetwork);
    for (const std::string &path : paths)
    {
        auto *link = new WS_ExprLink(this, resolved[path]);
        myExprLinks.emplace_back(path, link);
        if (canvas)
            canvas->addToLayer(WS_ScrollInfinite::EXPRESSION_LINK_LAYER, link);
        changed = true;
    }
    // The update call stands before the || so that it runs for each link even once changed is
    // true.
    for (auto &entry : myExprLinks)
        changed = entry.second->updateGeometry() || changed;
    return changed;
}

// Releases all the parts the tile owns and empties their lists. Each part leaves its canvas layer
// before it is deleted, and an input's connection is taken off first, while the input is still
// there to supply it.
void
WS_Node::forgetParts()
{
    leaveCloneLink();
    for (auto &entry : myExprLinks)
        removeExprLink(entry.second);
    myExprLinks.clear();
    WS_ScrollInfinite *canvas = canvasOf(myNetwork);
    for (WS_Input *input : myInputs)
    {
        if (canvas)
        {
            canvas->removeFromLayer(WS_ScrollInfinite::CONNECTION_LAYER, input->getConnection());
            canvas->removeFromLayer(WS_ScrollInfinite::INPUT_LAYER, input);
        }
        delete input;
    }
    myInputs.clear();
    for (WS_ExportOutput *marker : myExports)
    {
        if (marker && canvas)
            canvas->removeFromLayer(WS_ScrollInfinite::CONNECTION_LAYER, marker);
        delete marker;
    }
    myExports.clear();
}

// Adds or drops inputs at the end of the list only, so those that remain keep their index and
// their wire. Going from 2 slots to 4 makes inputs 2 and 3; going back deletes 3, then 2.
void
WS_Node::rebuildInputs()
{
    WS_ScrollInfinite *canvas = canvasOf(myNetwork);
    const size_t slots = size_t(getInputSlots());
    // The new inputs' wires have levels of their own.
    myWireLevelsStale = false;
    while (myInputs.size() < slots)
    {
        WS_Input *input = new WS_Input(this, int(myInputs.size()));
        myInputs.push_back(input);
        if (canvas)
        {
            canvas->addToLayer(WS_ScrollInfinite::INPUT_LAYER, input);
            canvas->addToLayer(WS_ScrollInfinite::CONNECTION_LAYER, input->getConnection());
        }
    }
    while (myInputs.size() > slots)
    {
        WS_Input *input = myInputs.back();
        myInputs.pop_back();
        if (canvas)
        {
            canvas->removeFromLayer(WS_ScrollInfinite::CONNECTION_LAYER, input->getConnection());
            canvas->removeFromLayer(WS_ScrollInfinite::INPUT_LAYER, input);
        }
        delete input;
    }
    updateLinks();
}

// Keeps myExports indexed by output, with null where an output is not exported: three outputs with
// only the second exported give null, marker, null.
void
WS_Node::rebuildExports()
{
    WS_ScrollInfinite *canvas = canvasOf(myNetwork);
    const size_t outputs = myNode ? myNode->getNumOutputs() : 0;
    while (myExports.size() > outputs)
    {
        WS_ExportOutput *marker = myExports.back();
        myExports.pop_back();
        if (marker && canvas)
            canvas->removeFromLayer(WS_ScrollInfinite::CONNECTION_LAYER, marker);
        delete marker;
    }
    // Surplus markers were deleted above, so this can only lengthen the list; shrinking here would
    // lose the pointers without deleting them.
    myExports.resize(outputs, nullptr);
    for (size_t i = 0; i < outputs; ++i)
    {
        const bool exported = myNode->isOutputExported(unsigned(i));
        if (exported && !myExports[i])
        {
            myExports[i] = new WS_ExportOutput(this, int(i));
            if (canvas)
                canvas->addToLayer(WS_ScrollInfinite::CONNECTION_LAYER, myExports[i]);
        }
        else if (!exported && myExports[i])
        {
            if (canvas)
                canvas->removeFromLayer(WS_ScrollInfinite::CONNECTION_LAYER, myExports[i]);
            delete myExports[i];
            myExports[i] = nullptr;
        }
    }
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
    updateLinks();
}

// Gives the point of an input's stub. An input that is connected and not exported is placed from
// its source's tile, so the point follows the source; any other, including an index beyond the
// node's inputs, is placed on this tile.
G::Pixel
WS_Node::getStubPoint(int input) const
{
    if (!myNode)
        return G::Pixel{0, 0};
    const WS_Preferences::Sizes s;
    const G::Place place{myNode->getX(), myNode->getY(), myNode->getWidth(), myNode->getHeight()};
    const bool inRange = input >= 0 && unsigned(input) < myNode->getNumInputs();
    const bool exported = inRange && myNode->isInputExported(unsigned(input));
    OP_Node *source = inRange && !exported ? myNode->getInputNode(unsigned(input)) : nullptr;
    if (source)
        return G::connectedStubPoint(G::Place{source->getX(), source->getY(), source->getWidth(),
                                              source->getHeight()},
                                     s.inputW, s.nodeW, s.nodeH);
    return G::stubPoint(place, getInputSlots(), input, exported, s.inputW, s.inputH, s.nodeW,
                        s.nodeH);
}

// Refreshes the geometry of the tile and its parts, then its colours, and posts at most one canvas
// redraw of its own. The result tells of a change even when drawing is suspended and no redraw is
// posted.
bool
WS_Node::updateLinks()
{
    // Records the node's change count that this update reflects.
    if (myNode)
        myLinksChangeCount = myNode->getChangeCount();
    bool changed = updateGeometry();
    for (WS_Input *input : myInputs)
        changed = input->updateGeometry() || changed;
    for (WS_ExportOutput *marker : myExports)
        if (marker)
            changed = marker->updateGeometry() || changed;
    changed = updateExprLinks() || changed;
    changed = updateCloneLink() || changed;
    changed = computeColors() || changed;
    if (changed && myNetwork && !myNetwork->isDrawingSuspended() && myNetwork->getCanvas() &&
        myNetwork->getCanvas()->isOpen())
        myNetwork->getCanvas()->refresh(UI_REFRESH_POSTED);
    return changed;
}

void
WS_Node::updateStaleWireLevels()
{
    for (WS_Input *input : myInputs)
        if (WS_Connection *wire = input->getConnection())
            wire->updateLevel();
}

bool
WS_Node::updateWires()
{
    bool changed = false;
    for (WS_Input *input : myInputs)
        if (WS_Connection *wire = input->getConnection())
            changed = wire->update() || changed;
    return changed;
}

// Updates the tiles this node's outputs feed. A tile fed by two connections is updated twice, and
// a node wired to itself is skipped.
bool
WS_Node::updateFedTiles()
{
    if (!myNode || !myNetwork)
        return false;
    bool changed = false;
    for (unsigned out = 0; out < myNode->getNumOutputs(); ++out)
        for (unsigned k = 0; k < myNode->getNumOutputConnections(out); ++k)
            if (WS_Node *fed = myNetwork->findTile(myNode->getOutputNode(out, k)))
                if (fed != this)
                    changed = fed->updateLinks() || changed;
    return changed;
}

void
WS_Node::onInputs(const OP_Notify &note)
{
    // Notices sent by other nodes are ignored; only the tile's own node can change its inputs.
    if (!myNode || note.getSender() != myNode->getAddress())
        return;
    rebuildInputs();
}

void
WS_Node::onOutputs(const OP_Notify &note)
{
    if (!myNode || note.getSender() != myNode->getAddress())
        return;
    rebuildExports();
}
