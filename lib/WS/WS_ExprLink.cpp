/*
 * Draws the link from a dependent tile to a node it refers to, and keeps it current as that node
 * changes. The link listens to the referenced node and answers its display changes and deletion by
 * asking the dependent tile to update its links. updateGeometry() looks up the other end afresh
 * and stores a segment and a box; draw() only reads them, so the geometry has to be brought up to
 * date first.
 */
#include "WS_ExprLink.h"

#include "MSG_Handlers.h"
#include "OP_Node.h"
#include "OP_Notify.h"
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

// A node's rectangle with the state strip when the marks are shown.
Rect
linkRect(const OP_Node &node, bool states)
{
    // Node units are scaled by the tile size: with nodeH 30, a height of 1 gives 30 pixels, or 36
    // with the state strip.
    const WS_Preferences::Sizes s;
    return Rect{WS_Geometry::round(node.getX() * float(s.nodeW)),
                WS_Geometry::round(node.getY() * float(s.nodeH)),
                WS_Geometry::round(node.getWidth() * float(s.nodeW)),
                WS_Geometry::round(node.getHeight() * float(s.nodeH)) + (states ? 6 : 0)};
}

} // namespace

typedef MSG_Handlers<WS_ExprLink> H;
const MSG_Handlers<WS_ExprLink> WS_ExprLink::theHandlers = {
    H::on<&WS_ExprLink::onDeleted>(OP_Notify::getTable(), OP_NOTIFY_DELETED),
    H::on<&WS_ExprLink::onDisplayChanged>(OP_Notify::getTable(), OP_NOTIFY_DISPLAY_CHANGED),
};

WS_ExprLink::WS_ExprLink(WS_Node *dependent, OP_Node *referenced)
    : myDependent(dependent), myReferenced(referenced)
{
    if (myReferenced)
        myReferenced->addListener(getAddress());
}

WS_ExprLink::~WS_ExprLink()
{
    // After a deletion notice the pointer is null, so the dead node is not called.
    if (myReferenced)
        myReferenced->removeListener(getAddress());
}

MSG_Message *
WS_ExprLink::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return WS_BaseLink::handleMessage(msg); });
}

bool
WS_ExprLink::fromReferenced(const OP_Notify &note) const
{
    return myReferenced && note.getSender() == myReferenced->getAddress();
}

void
WS_ExprLink::onDeleted(const OP_Notify &note)
{
    if (!fromReferenced(note))
        return;
    // Gone: forget it without touching it again.
    myReferenced = nullptr;
    // The pointer is cleared before this call, so the update already finds a link without a
    // referenced node.
    if (myDependent)
        myDependent->updateLinks();
}

void
WS_ExprLink::onDisplayChanged(const OP_Notify &note)
{
    if (fromReferenced(note) && myDependent)
        myDependent->updateLinks();
}

OP_Node *
WS_ExprLink::getOtherEnd() const
{
    const OP_Node *dependent = myDependent ? myDependent->getNode() : nullptr;
    if (!dependent)
        return nullptr;
    // Climbs until a node shares the dependent node's parent. If x and group g lie in network a,
    // and x refers to n inside g, then n's parent is g, so the climb moves on to g, whose parent
    // is a, and returns g. Running out of parents gives null.
    for (OP_Node *node = myReferenced; node; node = node->getParentNode())
        if (node->getParentNode() == dependent->getParentNode())
            return node;
    return nullptr;
}

bool
WS_ExprLink::updateGeometry()
{
    const OP_Node *dependent = myDependent ? myDependent->getNode() : nullptr;
    if (!dependent)
        return false;
    const WS_Preferences::Sizes s;
    WS_Network *network = myDependent->getNetwork();
    WS_State *state = network ? network->getState() : nullptr;
    // Without a state the strip is taken as shown.
    const bool states = !state || state->getShowStates();
    const Rect a = linkRect(*dependent, states);
    // Links attach a quarter of the way along the tile: x 100 and width 80 give 120.
    const int ax = a.x + a.width / 4;
    const OP_Node *other = getOtherEnd();
    // A reference that resolves to the dependent node itself counts as having no other end and
    // gets the stub.
    myHasOtherEnd = other && other != dependent;
    Rect box{0, 0, 0, 0};
    if (myHasOtherEnd)
    {
        const Rect b = linkRect(*other, states);
        mySegment = WS_WireRoute::linkSegment(a, b, s.inputW, 1, 4);
        const int bx = b.x + b.width / 4;
        // The box reaches half of inputW beyond both attachment points, plus one pixel on the
        // right: 120 and 200 with inputW 8 give 116 to 205.
        const int left = std::min(ax, bx) - s.inputW / 2;
        const int right = std::max(ax, bx) + s.inputW / 2 + 1;
        const int aBottom = a.y + a.height, bBottom = b.y + b.height;
        int top, bottom;
        if (aBottom <= b.y || bBottom <= a.y)
        {
            // One above the other: from the upper one's bottom to the
            // lower one's top.
            const bool aAbove = aBottom <= b.y;
            top = aAbove ? aBottom : bBottom;
            bottom = aAbove ? b.y : a.y;
        }
        else
        {
            // The tiles overlap in height, so the box runs from the higher bottom to inputH below
            // the lower one: bottoms 50 and 70 with inputH 6 give 50 to 76.
            top = std::min(aBottom, bBottom);
            bottom = std::max(aBottom, bBottom) + s.inputH;
        }
        // Tiles that just touch leave a height of 0, which is raised to 1 so the box does not
        // vanish.
        box = Rect{left, top, right - left, std::max(1, bottom - top)};
    }
    else
    {
        mySegment = WS_WireRoute::Segment{{ax, a.y + a.height}, {ax, a.y + a.height + s.inputH},
                                          WS_WireRoute::DOWN};
        box = Rect{ax - s.inputW / 2, a.y + a.height, s.inputW / 2, s.inputH};
    }
    return WS_FeelHelp::setRect(*this, box);
}

void
WS_ExprLink::layout()
{
    updateGeometry();
    setLayoutValid(true);
}

void
WS_ExprLink::draw(RE_Render &r)
{
    WS_AttributesList *list = WS_AttributesList::get();
    // These tests come before the first push, so that each push below is matched by its pop.
    if (!isOpen() || r.isPicking() || !list || !myDependent)
        return;
    WS_Network *network = myDependent->getNetwork();
    const int n = network ? network->getInputWidth() : WS_Preferences::Sizes().inputW;
    r.pushColor(list->getAnimatedColor());
    if (myHasOtherEnd)
        drawSegment(r, mySegment, n, WS_Preferences::Sizes().straightLines, true);
    else
    {
        const WS_WireRoute::Pixel a = toPlaced(mySegment.from), b = toPlaced(mySegment.to);
        r.pushLineWidth(1);
        r.drawLineI(a.x, a.y, b.x, b.y);
        r.popLineWidth();
    }
    r.popColor();
}
