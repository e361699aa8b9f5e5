/*
 * Links the tiles of one shared parameter group with segments worked out from their nodes'
 * rectangles. layout stores box and segments through updateGeometry, and draw strokes them, adding
 * a second set while members are dragged. The tiles are borrowed pointers that both steps follow,
 * so a tile must be taken out with removeTile before it is deleted.
 */
#include "WS_CloneLink.h"

#include "OP_Node.h"
#include "RE_Render.h"
#include "WS_AttributesList.h"
#include "WS_FeelHelp.h"
#include "WS_Network.h"
#include "WS_Node.h"
#include "WS_Preferences.h"
#include "WS_State.h"

#include <algorithm>

typedef WS_WireRoute::Rect Rect;

namespace {

// Turns node units into canvas pixels and then adds the offset: x 2.5 with nodeW 100 and dx 10
// gives 260.
Rect
nodeRect(const OP_Node &node, const WS_Preferences::Sizes &s, int dx = 0, int dy = 0)
{
    return WS_TileGeometry::Rect{
        WS_Geometry::round(node.getX() * float(s.nodeW)) + dx,
        WS_Geometry::round(node.getY() * float(s.nodeH)) + dy,
        WS_Geometry::round(node.getWidth() * float(s.nodeW)),
        WS_Geometry::round(node.getHeight() * float(s.nodeH))};
}

} // namespace

WS_CloneLink::WS_CloneLink() = default;

WS_CloneLink::~WS_CloneLink() = default;

void
WS_CloneLink::addTile(WS_Node *tile, const OP_ParmGroup *group)
{
    // A tile is held once, so its rectangle cannot enter the segments twice.
    if (!tile || std::find(myTiles.begin(), myTiles.end(), tile) != myTiles.end())
        return;
    // Later tiles do not change the group; their argument is ignored.
    if (myTiles.empty())
        myGroup = group;
    myTiles.push_back(tile);
}

void
WS_CloneLink::removeTile(WS_Node *tile)
{
    // A tile that is not in the list leaves it unchanged.
    myTiles.erase(std::remove(myTiles.begin(), myTiles.end(), tile), myTiles.end());
    if (myTiles.empty())
        myGroup = nullptr;
}

bool
WS_CloneLink::updateGeometry()
{
    const WS_Preferences::Sizes s;
    std::vector<Rect> members;
    for (WS_Node *tile : myTiles)
        if (tile->getNode())
            members.push_back(nodeRect(*tile->getNode(), s));
    // The segments are replaced before the check for an empty list, while the box then keeps its
    // last place.
    mySegments = WS_WireRoute::cloneSegments(members, s.inputW);
    if (members.empty())
        return false;
    return WS_FeelHelp::setRect(*this, WS_WireRoute::cloneBox(members, s.inputW, s.inputH));
}

void
WS_CloneLink::layout()
{
    updateGeometry();
    setLayoutValid(true);
}

void
WS_CloneLink::draw(RE_Render &r)
{
    WS_AttributesList *list = WS_AttributesList::get();
    if (!isOpen() || r.isPicking() || !list || myTiles.empty())
        return;
    // The front tile stands for the whole link in finding the network; without one the width comes
    // from the preferences.
    WS_Network *network = myTiles.front()->getNetwork();
    const int n = network ? network->getInputWidth() : WS_Preferences::Sizes().inputW;
    const bool straight = WS_Preferences::Sizes().straightLines;
    r.pushColor(list->getCloneColor());
    for (const WS_WireRoute::Segment &segment : mySegments)
        drawSegment(r, segment, n, straight, false);
    // While nodes are dragged, once more with the dragged members moved.
    WS_State *state = network ? network->getState() : nullptr;
    if (state && state->isDragging())
    {
        const WS_Preferences::Sizes s;
        std::vector<Rect> members;
        bool any = false;
        for (WS_Node *tile : myTiles)
            if (const OP_Node *node = tile->getNode())
            {
                int dx = 0, dy = 0;
                // Members that stay put go into the list too, because moving one tile changes the
                // segments to its neighbours.
                const bool moved = state->dragOffsetOf(node->getAddress(), dx, dy);
                any = any || moved;
                members.push_back(nodeRect(*node, s, moved ? dx : 0, moved ? dy : 0));
            }
        // Without a dragged member the second set would only repeat the first.
        if (any)
            for (const WS_WireRoute::Segment &segment :
                 WS_WireRoute::cloneSegments(members, s.inputW))
                drawSegment(r, segment, n, straight, false);
    }
    r.popColor();
}
