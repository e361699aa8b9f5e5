// The network's tiles: one per child node of the displayed network, kept
// on the canvas's tile layer, and the project's selection shown on them.

#include "WS_Network.h"

#include "OP_Node.h"
#include "OP_NotifyTarget.h"
#include "OP_Selection.h"
#include "PJ_Notify.h"
#include "PJ_Project.h"
#include "WS_ExprLink.h"
#include "WS_Input.h"
#include "WS_NewConnection.h"
#include "WS_Node.h"
#include "WS_Preferences.h"
#include "WS_ScrollInfinite.h"
#include "WS_State.h"

#include <algorithm>

void
WS_Network::clearTiles()
{
    if (myCanvas)
        myCanvas->beginBulk();
    // Newest first: each tile, its stubs and its wires lie on top of their
    // layers.
    for (auto it = myTiles.rbegin(); it != myTiles.rend(); ++it)
    {
        if (myCanvas)
            myCanvas->removeFromLayer(WS_ScrollInfinite::TILE_LAYER, *it);
        delete *it;
    }
    myTiles.clear();
    myTileOfNode.clear();
    clearUnderlays();
    if (myCanvas)
        myCanvas->endBulk();
}

void
WS_Network::addTile(OP_Node *node)
{
    WS_Node *tile = new WS_Node(this);
    myTiles.push_back(tile);
    myTileOfNode[node] = tile;
    myCanvas->addToLayer(WS_ScrollInfinite::TILE_LAYER, tile);
    tile->setNode(node);
}

void
WS_Network::rebuildTiles()
{
    clearTiles();
    // Listen to the project's selection once; a project that is no longer
    // the environment's has gone with its listeners.
    PJ_Project *project = getProject();
    if (project != myListenedProject)
    {
        myListenedProject = project;
        if (project)
            project->addListener(getAddress());
    }
    OP_Node *shown = getNode();
    if (!shown || !shown->isNetwork() || !myCanvas)
        return;
    myCanvas->beginBulk();
    for (auto it = shown->beginChildren(); it != shown->endChildren(); ++it)
    {
        if (*it)
            addTile(*it);
    }
    // Wires find their source tiles once every tile is there.
    for (WS_Node *tile : myTiles)
        tile->updateLinks();
    rebuildUnderlays();
    myCanvas->endBulk();
    syncSelection();
}

WS_Node *
WS_Network::findTile(const OP_Node *node) const
{
    if (!node)
        return nullptr;
    auto it = myTileOfNode.find(node);
    return it == myTileOfNode.end() ? nullptr : it->second;
}

WS_Node *
WS_Network::findTile(const MSG_Address &node) const
{
    return findTile(OP_Node::lookup(node));
}

bool
WS_Network::syncSelection()
{
    PJ_Project *project = getProject();
    const OP_Selection *selection = project ? project->getSelection() : nullptr;
    bool changed = false;
    for (WS_Node *tile : myTiles)
    {
        bool on = selection && tile->getNode() && selection->contains(tile->getNode()->getAddress());
        changed |= tile->setSelected(on);
    }
    changed |= syncUnderlaySelection(selection);
    return changed;
}

// A new child gets its tile on top of the tile layer.
void
WS_Network::onChildAdded(const OP_NotifyTarget &note)
{
    OP_Node *shown = getNode();
    if (!shown || !myCanvas || note.getSender() != shown->getAddress() ||
        findTile(note.getTarget()))
        return;
    for (auto it = shown->beginChildren(); it != shown->endChildren(); ++it)
        if (*it && (*it)->getAddress() == note.getTarget())
        {
            addTile(*it);
            // A node that comes back (the undo of its delete) is what the
            // expression links left without another end wait for.
            for (WS_Node *tile : myTiles)
                for (const auto &link : tile->getExprLinks())
                    if (!link.second->getReferenced())
                    {
                        tile->updateLinks();
                        break;
                    }
            syncSelection();
            redrawCanvas();
            return;
        }
}

// Told while the child is still in the network, just before it goes.
void
WS_Network::onChildRemoved(const OP_NotifyTarget &note)
{
    const OP_Node *shown = getNode();
    if (!shown || note.getSender() != shown->getAddress())
        return;
    for (auto it = myTiles.begin(); it != myTiles.end(); ++it)
        if ((*it)->getNode() && (*it)->getNode()->getAddress() == note.getTarget())
        {
            WS_Node *tile = *it;
            myTiles.erase(it);
            myTileOfNode.erase(tile->getNode());
            if (myCanvas)
                myCanvas->removeFromLayer(WS_ScrollInfinite::TILE_LAYER, tile);
            delete tile;
            redrawCanvas();
            return;
        }
}

void
WS_Network::onSelectionChanged(const PJ_Notify &)
{
    if (syncSelection())
        redrawCanvas();
}

void
WS_Network::startDrag(int x, int y, const MSG_Address &item, bool grab, int mode)
{
    if (!myState)
        return;
    myState->clearDragList();
    myState->addToDragList(item);
    myState->setDragging(true);
    myPressX = myLastX = x;
    myPressY = myLastY = y;
    if (!grab)
        return;
    setGrab(true);
    myGrabbed = true;
    myDragMode = mode;
}

void
WS_Network::beginInputDrag(int x, int y, WS_Input *stub)
{
    if (stub)
        startDrag(x, y, stub->getAddress(), true, DRAG_INPUT);
}

void
WS_Network::markInputDrag(int x, int y, WS_Input *stub)
{
    if (stub)
        startDrag(x, y, stub->getAddress(), false, IDLE);
}

void
WS_Network::beginNewConnection(int x, int y, WS_Node *tile, int output)
{
    if (!tile || !myCanvas || !myState)
        return;
    startDrag(x, y, tile->getAddress(), true, DRAG_WIRE);
    delete myNewConnection;
    myNewConnection = new WS_NewConnection(tile, output);
    myNewConnection->update();
    myCanvas->addToLayer(WS_ScrollInfinite::CONNECTION_LAYER, myNewConnection);
}

// Stubs lie above tiles, so they are tried first; within a layer the
// later (upper) item wins.
UI_Feel *
WS_Network::findDropTarget(int x, int y) const
{
    if (!myCanvas)
        return nullptr;
    float cx = 0, cy = 0;
    myCanvas->toCanvas(float(x), float(y), cx, cy);
    auto holds = [&](const UI_Feel *f) {
        return cx >= float(f->getRequestedX()) &&
               cx < float(f->getRequestedX() + f->getRequestedWidth()) &&
               cy >= float(f->getRequestedY()) &&
               cy < float(f->getRequestedY() + f->getRequestedHeight());
    };
    for (auto it = myTiles.rbegin(); it != myTiles.rend(); ++it)
        for (WS_Input *stub : (*it)->getInputs())
            if (!stub->isConnected() && !stub->isExported() && holds(stub))
                return stub;
    // For a new wire, a connected input is taken at its end by the tile,
    // where its wire comes in: from where its stub stands while free to the
    // tile's edge. The wire dropped there replaces the one it has.
    const WS_Preferences::Sizes s;
    for (auto it = myTiles.rbegin(); myDragMode == DRAG_WIRE && it != myTiles.rend(); ++it)
        for (WS_Input *stub : (*it)->getInputs())
        {
            if (!stub->isConnected() || stub->isExported())
                continue;
            const WS_TileGeometry::Pixel end = (*it)->getInputPoint(stub->getIndex());
            if (cx >= float(end.x - s.inputW * 3 / 2) && cx < float(end.x + s.inputW / 2) &&
                cy >= float(end.y - s.inputH / 2) && cy < float(end.y + s.inputH / 2))
                return stub;
        }
    for (auto it = myTiles.rbegin(); it != myTiles.rend(); ++it)
        if ((*it)->getNode() && holds(*it))
            return *it;
    return nullptr;
}

// At another sample the images may differ: the wires take their channel
// counts again and the tiles redraw.
void
WS_Network::onCurrentSample(const PJ_Notify &)
{
    for (WS_Node *tile : myTiles)
    {
        tile->updateLinks();
        tile->refreshThumbnail();
    }
    redrawCanvas();
}

// As a band around all the tiles would make it.
void
WS_Network::selectAllTiles()
{
    PJ_Project *project = getProject();
    OP_Selection *selection = project ? project->getSelection() : nullptr;
    if (!selection)
        return;
    selection->clear();
    for (WS_Node *tile : myTiles)
        if (OP_Node *node = tile->getNode())
            selection->add(node->getAddress());
    project->notifySelectionChanged();
}
