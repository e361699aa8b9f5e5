// The network's tiles: one per child node of the displayed network, kept
// on the canvas's tile layer, and the project's selection shown on them.

#include "WS_Network.h"

#include "OP_Node.h"
#include "OP_NotifyTarget.h"
#include "OP_Selection.h"
#include "PJ_Notify.h"
#include "PJ_Project.h"
#include "WS_Node.h"
#include "WS_ScrollInfinite.h"

void
WS_Network::clearTiles()
{
    for (WS_Node *tile : myTiles)
    {
        if (myCanvas)
            myCanvas->removeFromLayer(WS_ScrollInfinite::TILE_LAYER, tile);
        delete tile;
    }
    myTiles.clear();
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
    for (auto it = shown->beginChildren(); it != shown->endChildren(); ++it)
    {
        if (!*it)
            continue;
        WS_Node *tile = new WS_Node(this);
        tile->setNode(*it);
        myTiles.push_back(tile);
        myCanvas->addToLayer(WS_ScrollInfinite::TILE_LAYER, tile);
    }
    syncSelection();
}

WS_Node *
WS_Network::findTile(const OP_Node *node) const
{
    if (!node)
        return nullptr;
    for (WS_Node *tile : myTiles)
        if (tile->getNode() == node)
            return tile;
    return nullptr;
}

WS_Node *
WS_Network::findTile(const MSG_Address &node) const
{
    for (WS_Node *tile : myTiles)
        if (tile->getNode() && tile->getNode()->getAddress() == node)
            return tile;
    return nullptr;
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
            WS_Node *tile = new WS_Node(this);
            tile->setNode(*it);
            myTiles.push_back(tile);
            myCanvas->addToLayer(WS_ScrollInfinite::TILE_LAYER, tile);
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
