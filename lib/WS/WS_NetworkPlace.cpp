// The network: a node just made from a node menu is settled where the user
// sees it. The node graph's layout keeps it off other tiles; here it is
// also kept off the wires between other tiles, and the view scrolls to it
// when it landed outside.

#include "WS_Network.h"

#include "OP_ActionXY.h"
#include "MSG_Queue.h"
#include "OP_Node.h"
#include "UI_Value.h"
#include "WS_Geometry.h"
#include "WS_Node.h"
#include "WS_Preferences.h"
#include "WS_ScrollInfinite.h"
#include "WS_State.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

typedef WS_Preferences::Sizes Sizes;

struct Box
{
    float x0, y0, x1, y1;
};

struct Segment
{
    float x0, y0, x1, y1;
};

// The node's tile in canvas pixels.
Box
tileBox(const OP_Node &node, float x, float y, const Sizes &s)
{
    return {x * float(s.nodeW), y * float(s.nodeH), (x + node.getWidth()) * float(s.nodeW),
            (y + node.getHeight()) * float(s.nodeH)};
}

bool
boxesMeet(const Box &a, const Box &b)
{
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// Whether the segment crosses the box (Liang-Barsky clipping).
bool
crosses(const Segment &s, const Box &b)
{
    const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {s.x0 - b.x0, b.x1 - s.x0, s.y0 - b.y0, b.y1 - s.y0};
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 4; ++i)
    {
        if (p[i] == 0.0f)
        {
            if (q[i] < 0.0f)
                return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.0f)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace

void
WS_Network::settleNewNode(OP_Node *node)
{
    if (!node || !myCanvas || !myState || node->getParent() != getNode())
        return;
    const Sizes s;
    // The other tiles, and the wires between them (from an output's end to
    // the input stub left of the tile fed), in canvas pixels.
    std::vector<Box> tiles;
    std::vector<Segment> wires;
    for (WS_Node *tile : myTiles)
    {
        OP_Node *fed = tile->getNode();
        if (!fed || fed == node)
            continue;
        tiles.push_back(tileBox(*fed, fed->getX(), fed->getY(), s));
        const Box &to = tiles.back();
        for (unsigned i = 0; i < fed->getNumInputs(); ++i)
        {
            auto *source = dynamic_cast<OP_Node *>(fed->getInput(i));
            if (!source || source == node || !findTile(source))
                continue;
            const Box from = tileBox(*source, source->getX(), source->getY(), s);
            wires.push_back({from.x1, (from.y0 + from.y1) / 2, to.x0 - float(s.inputW),
                             (to.y0 + to.y1) / 2});
        }
    }
    // A margin of a few pixels: a wire grazing the tile's edge still hides
    // under it.
    const float margin = 3.0f;
    auto isFree = [&](float x, float y) {
        Box b = tileBox(*node, x, y, s);
        for (const Box &t : tiles)
            if (boxesMeet(b, t))
                return false;
        b = {b.x0 - margin, b.y0 - margin, b.x1 + margin, b.y1 + margin};
        for (const Segment &w : wires)
            if (crosses(w, b))
                return false;
        return true;
    };
    // The nearest free place, a tile height or width at a time, the places
    // in view before those outside it.
    UI_Value *scaleX = myCanvas->getScaleX();
    UI_Value *scrollX = myCanvas->getScrollX();
    UI_Value *scrollY = myCanvas->getScrollY();
    const float zoom = scaleX && scaleX->getFloat() > 0.0f ? scaleX->getFloat() : 1.0f;
    float visibleW = 0, visibleH = 0;
    myState->getVisibleSize(visibleW, visibleH);
    const Box view = {scrollX ? scrollX->getFloat() / zoom : 0.0f,
                      scrollY ? scrollY->getFloat() / zoom : 0.0f,
                      ((scrollX ? scrollX->getFloat() : 0.0f) + visibleW) / zoom,
                      ((scrollY ? scrollY->getFloat() : 0.0f) + visibleH) / zoom};
    float x = node->getX(), y = node->getY();
    if (!isFree(x, y))
    {
        const float w = std::max(node->getWidth(), 1.0f), h = std::max(node->getHeight(), 1.0f);
        float best = -1.0f;
        for (int column = -3; column <= 3; ++column)
            for (int row = -30; row <= 30; ++row)
            {
                const float tx = node->getX() + float(column) * w;
                const float ty = node->getY() + float(row) * h;
                const Box t = tileBox(*node, tx, ty, s);
                const float dx = (tx - node->getX()) * float(s.nodeW);
                const float dy = (ty - node->getY()) * float(s.nodeH);
                float cost = dx * dx + dy * dy;
                if (t.x0 < view.x0 || t.y0 < view.y0 || t.x1 > view.x1 || t.y1 > view.y1)
                    cost += 1.0e12f;
                if ((best < 0.0f || cost < best) && isFree(tx, ty))
                {
                    best = cost;
                    x = tx;
                    y = ty;
                }
            }
        if (best >= 0.0f)
        {
            OP_ActionXY move(getAddress(), OP_ACTION_NODE_MOVE, x, y);
            move.addTarget(node->getAddress());
            MSG_Queue::sendToTargets(&move);
        }
    }
    // Out of view: the view scrolls by as little as shows the whole tile,
    // with a margin of a grid step.
    if (!scrollX || !scrollY || visibleW <= 0 || visibleH <= 0)
        return;
    const Box b = tileBox(*node, x, y, s);
    auto follow = [&](UI_Value *offset, float lo, float hi, float visible, float pad) {
        const float first = offset->getFloat(), last = first + visible;
        float to = first;
        if (lo * zoom - pad < first)
            to = lo * zoom - pad;
        else if (hi * zoom + pad > last)
            to = std::min(lo * zoom - pad, hi * zoom + pad - visible);
        return to == first ? false : setViewValue(offset, std::floor(to + 0.5f));
    };
    const bool movedX = follow(scrollX, b.x0, b.x1, visibleW, float(s.gridW));
    const bool movedY = follow(scrollY, b.y0, b.y1 + 10.0f, visibleH, float(s.gridH));
    if (movedX || movedY)
    {
        myCanvas->invalidatePlacement();
        myCanvas->setLayoutValidUp(false);
        redrawCanvas();
    }
}
