/*
 * Routes and draws the wire being dragged out of a tile's output. Both update() and draw() go
 * through computeWire(), which reads the drag offset and zoom afresh from the view state. After
 * the pointer moves, update() has to run again, or the wire's rectangle stays at its old place.
 */
#include "WS_NewConnection.h"

#include "OP_Node.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "RE_Render.h"
#include "UI_Value.h"
#include "WS_Network.h"
#include "WS_Node.h"
#include "WS_Preferences.h"
#include "WS_FeelHelp.h"
#include "WS_State.h"

#include <algorithm>

WS_NewConnection::WS_NewConnection(WS_Node *tile, int output) : myTile(tile), myOutput(output)
{
}

WS_NewConnection::~WS_NewConnection() = default;

WS_WireRoute::Wire
WS_NewConnection::computeWire() const
{
    WS_WireRoute::Wire w;
    const WS_Preferences::Sizes s;
    w.stub = s.inputW;
    w.straight = s.straightLines;
    if (!myTile || !myTile->getNode())
        return w;
    WS_Network *network = myTile->getNetwork();
    WS_State *state = network ? network->getState() : nullptr;
    w.from = myTile->getOutputPoint(myOutput);
    int dx = 0, dy = 0;
    if (state)
        state->getDragOffset(dx, dy);
    UI_Value *zoomValue = state ? state->getViewZoom() : nullptr;
    const float zoom = zoomValue && zoomValue->getFloat() > 0 ? zoomValue->getFloat() : 1.0f;
    // The drag offset is divided by the zoom to get canvas pixels: at zoom 2, an offset of (100,
    // -15) moves the end by (50, -7), as int() drops the fraction.
    w.to = WS_WireRoute::Pixel{w.from.x + int(float(dx) / zoom), w.from.y + int(float(dy) / zoom)};
    const WS_TileGeometry::Rect r = myTile->computeRect();
    // For a tile at y 40, 20 high, with a stub of 10, this is 70, or the pointer's y once that is
    // lower down.
    w.bottom = std::max(r.y + r.height + w.stub, w.to.y);
    w.overlapping = w.to.y >= r.y && w.to.y < r.y + r.height;
    w.backward = w.to.x < r.x + r.width;
    return w;
}

bool
WS_NewConnection::update()
{
    const WS_Preferences::Sizes s;
    return WS_FeelHelp::setRect(*this, WS_WireRoute::bounds(computeWire(), s.inputW, s.inputH));
}

void
WS_NewConnection::draw(RE_Render &r)
{
    if (r.isPicking() || !myTile || !myTile->getNode())
        return;
    WS_Network *network = myTile->getNetwork();
    // Level 0 means not looked up yet. The selection is read in the same step, so once the level
    // is nonzero a later selection change does not show.
    if (myLevel == 0)
    {
        PJ_Project *project = network ? network->getProject() : nullptr;
        myLevel = WS_WireRoute::level(project != nullptr, true, true,
                                      outputChannels(project, myTile->getNode(), myOutput));
        const OP_Selection *selection = project ? project->getSelection() : nullptr;
        mySelected = selection && selection->contains(myTile->getNode()->getAddress());
    }
    WS_WireRoute::Wire w = computeWire();
    w.stub = network ? network->getInputWidth() : w.stub;
    drawWire(r, w, myLevel, mySelected);
}
