// The network's drags: moves of tiles (and their passing out of the
// worksheet as a drag and drop and back in), input drags and new wires,
// and what the release does with each.

#include "WS_Network.h"

#include "MSG_Queue.h"
#include "MSG_Undo.h"
#include "OP_ActionSetUnderlay.h"
#include "OP_ActionXY.h"
#include "OP_Node.h"
#include "OP_Selection.h"
#include "OP_Underlay.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "UI_Settings.h"
#include "UI_Value.h"
#include "WS_Geometry.h"
#include "WS_NewConnection.h"
#include "WS_Node.h"
#include "WS_NodeDragWindow.h"
#include "WS_Preferences.h"
#include "WS_ScrollInfinite.h"
#include "WS_State.h"

typedef WS_Preferences::Sizes Sizes;

void
WS_Network::beginMoveDrag(RE_Event &event, const MSG_Address &node)
{
    if (!myState)
        return;
    myState->clearDragList();
    myState->setFirstDragged(node);
    myState->setDragging(true);
    PJ_Project *project = getProject();
    const OP_Selection *selection = project ? project->getSelection() : nullptr;
    if (selection && selection->contains(node))
        for (const MSG_Address &selected : selection->getAddresses())
            myState->addToDragList(selected);
    myPressX = myLastX = event.getX();
    myPressY = myLastY = event.getY();
    setGrab(true);
    myGrabbed = true;
    myDragMode = MOVE_TILES;
}

void
WS_Network::leftDrag(RE_Event &event)
{
    if (myState)
        myState->addDragOffset(event.getX() - myLastX, event.getY() - myLastY);
    myLastX = event.getX();
    myLastY = event.getY();
    if (myDragMode == MOVE_TILES && dragOutside(event))
        return;
    // The dragged wire reaches to where the pointer is now.
    if (myDragMode == DRAG_WIRE && myNewConnection)
        myNewConnection->update();
    redrawCanvas();
}

bool
WS_Network::dragOutside(RE_Event &event)
{
    if (!myState || !myState->isDragging())
        return false;
    const UI_Settings *settings = UI_Settings::get();
    const int margin = 10 * (settings ? settings->getMouseSensitivity() : 3);
    // The pointer is in the network's own coordinates: its area starts at
    // 0, 0 wherever the network stands in its window.
    const int x = event.getX(), y = event.getY();
    if (x >= -margin && x < getRawPlacedWidth() + margin && y >= -margin &&
        y < getRawPlacedHeight() + margin)
        return false;
    const MSG_Address first = myState->firstDragged();
    WS_Node *tile = findTile(first);
    if (!tile)
        return false;
    const Sizes s;
    auto *window = new WS_NodeDragWindow(tile, getScreen());
    window->setSize(s.nodeW, s.nodeH);
    myState->setDragging(false);
    if (myGrabbed)
    {
        setGrab(false);
        myGrabbed = false;
    }
    if (myCanvas)
        myCanvas->stopAutoScroll();
    redrawCanvas();
    beginDrag(event, first, nullptr, window, 26, 27);
    return true;
}

UI_Feel *
WS_Network::dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline)
{
    if (!isDragSource() || myDragMode != MOVE_TILES || !myState || data.isNull() ||
        myState->getDragList().empty() || myState->getDragList().front() != data)
        return COPUI_Network::dragOver(data, event, outline);
    // Back in: the toolkit's drag ends and the move goes on.
    cancelDrag(event);
    myState->setDragging(true);
    setGrab(true);
    myGrabbed = true;
    leftDrag(event);
    return nullptr;
}

void
WS_Network::buttonRelease(RE_Event &event)
{
    COPUI_Network::buttonRelease(event);
    if (myDragMode != MOVE_TILES || !myState)
        return;
    for (const MSG_Address &item : myState->getDragList())
        if (WS_Node *tile = findTile(item))
            tile->updateLinks();
    myState->clearDragList();
    myState->setDragging(false);
    myDragMode = IDLE;
}

void
WS_Network::leftRelease(RE_Event &event)
{
    if (myDragMode == MOVE_TILES)
    {
        leftDrag(event);
        // A release beyond the worksheet that only now takes the tiles out
        // of it (the motions before it came merged into this one) is a
        // drop where the pointer is, as after a drag that left the
        // worksheet first: the tiles stay where they were.
        if (isDragSource())
            COPUI_Network::buttonRelease(event);
        else
            finishMove();
    }
    else if ((myDragMode == DRAG_INPUT || myDragMode == DRAG_WIRE) && myState)
    {
        // The feel under the release takes the first dragged item when it
        // accepts it.
        const MSG_Address dragged = myState->firstDragged();
        if (UI_Feel *target = findDropTarget(event.getX(), event.getY()))
            if (UI_Feel *accepting = target->dragOver(dragged, event, nullptr))
            {
                // The drop point in the accepting feel's own coordinates,
                // as a drop from the toolkit brings it.
                RE_Event drop(event);
                int x = event.getX(), y = event.getY();
                toWindow(x, y);
                accepting->toLocal(x, y);
                drop.setX(x);
                drop.setY(y);
                accepting->dropped(dragged, drop);
            }
        if (myNewConnection && myCanvas)
            myCanvas->removeFromLayer(WS_ScrollInfinite::CONNECTION_LAYER, myNewConnection);
        delete myNewConnection;
        myNewConnection = nullptr;
    }
    if (myCanvas)
        myCanvas->stopAutoScroll();
    myDragMode = IDLE;
    if (myState)
    {
        myState->clearDragList();
        myState->setDragging(false);
    }
    if (myGrabbed)
    {
        setGrab(false);
        myGrabbed = false;
    }
    COPUI_Network::leftRelease(event);
    redrawCanvas();
}

void
WS_Network::finishMove()
{
    if (!myState || !myCanvas)
        return;
    int dx = 0, dy = 0;
    myState->getDragOffset(dx, dy);
    // The offset in node units, snapped to the grid, whatever the zoom.
    const Sizes s;
    UI_Value *scale = myCanvas->getScaleX();
    const float zoom = scale && scale->getFloat() != 0 ? scale->getFloat() : 1.0f;
    const float ux = float(WS_Geometry::snap(float(dx) / zoom, s.gridW)) / float(s.nodeW);
    const float uy = float(WS_Geometry::snap(float(dy) / zoom, s.gridH)) / float(s.nodeH);
    // The moved nodes go back to where they were in one undo step.
    MSG_Undo *undo = MSG_Undo::get();
    const bool moved = ux != 0.0f || uy != 0.0f;
    if (undo && moved)
        undo->beginUndo("node move");
    for (const MSG_Address &address : myState->getDragList())
    {
        OP_Node *node = OP_Node::lookup(address);
        if (!node)
        {
            // An underlay moves by its position alone; anything gone is
            // skipped.
            const OP_Underlay *underlay = findUnderlay(address);
            if (underlay && getNode())
            {
                auto *action = new OP_ActionSetUnderlay(getAddress(), OP_ACTION_SET_UNDERLAY,
                                                        address);
                action->setOffset(underlay->getX() + ux, underlay->getY() + uy);
                action->addTarget(getNode()->getAddress());
                MSG_Queue::postToTargets(action);
            }
            continue;
        }
        if (undo && moved)
            undo->addUndo(address, new OP_ActionXY(getAddress(), OP_ACTION_NODE_MOVE,
                                                   node->getX(), node->getY()));
        auto *move = new OP_ActionXY(getAddress(), OP_ACTION_NODE_MOVE, node->getX() + ux,
                                     node->getY() + uy);
        move->addTarget(address);
        MSG_Queue::postToTargets(move);
    }
    if (undo && moved)
        undo->endUndo();
}
