#include "WS_StackingLayer.h"

#include "RE_Event.h"
#include "RE_Render.h"
#include "SI_Looks.h"
#include "UT_Matrix3.h"
#include "WS_NewConnection.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <typeinfo>

WS_StackingLayer::WS_StackingLayer() : SI_Container(true, SI_Looks::NONE, nullptr)
{
}

WS_StackingLayer::~WS_StackingLayer() = default;

void
WS_StackingLayer::layout()
{
    for (UI_Feel *child : getChildren())
        if (child && !child->isLayoutValid())
            child->layout();
    setLayoutValid(true);
}

namespace {

// A pick pass draws lines wider than the visible ones (4 pixels against
// 2), which may stand this far beyond an item's rectangle.
const int thePickMargin = 4;

} // namespace

void
WS_StackingLayer::pickDraw(RE_Render &r)
{
    UI_Feel::pickDraw(r);
    // The picked square in drawing coordinates: the pass's clip lies on
    // its pixmap, whose corner the origin moves to the square's corner.
    int ox = 0, oy = 0;
    r.getOrigin(ox, oy);
    const RE_Rect clip = r.getClip();
    const int left = clip.x - ox - thePickMargin, top = clip.y - oy - thePickMargin;
    const int right = clip.x - ox + clip.width + thePickMargin;
    const int bottom = clip.y - oy + clip.height + thePickMargin;
    const std::vector<UI_Feel *> &children =
        childrenNear(left, top, right, bottom, myPicked) ? myPicked : getChildren();
    for (UI_Feel *child : children)
    {
        if (!child)
            break;
        if (child->hasPickChildren())
        {
            child->pickDraw(r);
            continue;
        }
        if (!child->isPickRendered())
            continue;
        const int x = child->getPlacedX(), y = child->getPlacedY();
        const bool near = x <= right && left <= x + child->getPlacedWidth() && y <= bottom &&
                          top <= y + child->getPlacedHeight();
        // The wire being dragged out is drawn to the pointer from wherever
        // its rectangle lies.
        if (near || typeid(*child) == typeid(WS_NewConnection))
            child->pickDraw(r);
    }
}

UI_Feel *
WS_StackingLayer::findChildAt(RE_Event &event, int &detail)
{
    if (getChildren().empty())
        return nullptr;
    int offsetX = 0, offsetY = 0;
    if (!getOwnWindow())
    {
        offsetX = getPlacedX();
        offsetY = getPlacedY();
    }
    // The point in placed coordinates, and the children around it.
    const int px = event.getX() + offsetX, py = event.getY() + offsetY;
    if (!childrenNear(px - 1, py - 1, px + 1, py + 1, myHit))
        return SI_Container::findChildAt(event, detail);
    RE_Event copy(event);
    for (auto it = myHit.rbegin(); it != myHit.rend(); ++it)
    {
        UI_Feel *child = *it;
        if (child->isPickRendered())
            continue;
        copy.setX(px - child->getPlacedX());
        copy.setY(py - child->getPlacedY());
        if (UI_Feel *found = child->findFeel(copy, detail))
            return found;
    }
    return nullptr;
}

void
WS_StackingLayer::setBulk(bool on)
{
    myBulk = on;
    if (!on && myFlagsStale)
    {
        myFlagsStale = false;
        SI_Container::updateChildFlags();
    }
}

void
WS_StackingLayer::updateChildFlags()
{
    // A child's pick flag decides whether every query finds it.
    indexChanged();
    if (myBulk)
    {
        myFlagsStale = true;
        return;
    }
    SI_Container::updateChildFlags();
}

bool
WS_StackingLayer::removeChild(UI_Feel *feel)
{
    std::vector<UI_Feel *> &children = getChildren();
    auto it = std::find(children.rbegin(), children.rend(), feel);
    if (!feel || it == children.rend())
        return false;
    children.erase(std::next(it).base());
    myPlaced.erase(feel);
    indexChanged();
    if (feel->getParent() == this)
        feel->setParent(nullptr);
    setLayoutValidUp(false);
    updateChildFlags();
    return true;
}

bool
WS_StackingLayer::addChild(UI_Feel *feel)
{
    return insertChild(getNumChildren(), feel);
}

bool
WS_StackingLayer::insertChild(int index, UI_Feel *feel)
{
    if (!SI_Container::insertChild(index, feel))
        return false;
    // A placement made for another parent is not one this layer made.
    feel->invalidatePlacement();
    indexChanged();
    return true;
}

bool
WS_StackingLayer::replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry)
{
    if (!SI_Container::replaceChild(oldFeel, newFeel, keepGeometry))
        return false;
    myPlaced.erase(oldFeel);
    newFeel->invalidatePlacement();
    indexChanged();
    return true;
}

void
WS_StackingLayer::removeAllChildren()
{
    myPlaced.clear();
    indexChanged();
    SI_Container::removeAllChildren();
}

void
WS_StackingLayer::interestDeleted(UI_Object *deleted)
{
    myPlaced.erase(static_cast<UI_Feel *>(deleted));
    indexChanged();
    SI_Container::interestDeleted(deleted);
}

void
WS_StackingLayer::place(bool useParentTransform)
{
    if (isPlacementValid())
        return;
    UI_Feel::place(useParentTransform);
}

void
WS_StackingLayer::placeTransformed(const UT_Matrix3 &m)
{
    if (isPlacementValid())
        return;
    UI_Feel::placeTransformed(m);
}

void
WS_StackingLayer::invalidatePlacement()
{
    setPlacementValid(false);
    // Every child not in the set is unplaced already.
    for (UI_Feel *child : myPlaced)
        child->invalidatePlacement();
    myPlaced.clear();
}

bool
WS_StackingLayer::offsetPlacement(int dx, int dy)
{
    if (!UI_Feel::offsetPlacement(dx, dy))
        return false;
    // Children placed far outside the area's window are let go (placed
    // afresh when they come near) instead of moved: a pan then costs what is
    // near the view, not every item placed once since the last zoom.
    int width = 0, height = 0;
    if (UI_Feel *area = getParent())
    {
        width = area->getRawPlacedWidth();
        height = area->getRawPlacedHeight();
    }
    for (auto it = myPlaced.begin(); it != myPlaced.end();)
    {
        UI_Feel *child = *it;
        if (!child->offsetPlacement(dx, dy))
            return false;
        const int x = child->getRawPlacedX(), y = child->getRawPlacedY();
        const bool far = width > 0 && height > 0 &&
                         (x + child->getRawPlacedWidth() < -width || x > 2 * width ||
                          y + child->getRawPlacedHeight() < -height || y > 2 * height);
        if (far)
        {
            child->invalidatePlacement();
            it = myPlaced.erase(it);
        }
        else
            ++it;
    }
    return true;
}

void
WS_StackingLayer::childPlaced(UI_Feel *child)
{
    if (child && child->getParent() == this)
        myPlaced.insert(child);
}

void
WS_StackingLayer::childRectChanged(UI_Feel *child)
{
    if (child && child->getParent() == this)
        indexChanged();
}

void
WS_StackingLayer::refreshIndex()
{
    if (!myIndexStale)
        return;
    myIndexStale = false;
    myGrid.clear();
    myAlways.clear();
    const std::vector<UI_Feel *> &children = getChildren();
    for (int i = 0; i < int(children.size()); ++i)
    {
        UI_Feel *child = children[size_t(i)];
        if (!child)
            break;
        if (child->hasPickChildren() || !child->isClipsChildren() ||
            typeid(*child) == typeid(WS_NewConnection))
        {
            myAlways.push_back(i);
            continue;
        }
        // One unit of slack on each side holds the rounded corners of any
        // placement of the rectangle.
        const int x = child->getRequestedX(), y = child->getRequestedY();
        const int w = std::max(1, child->getRequestedWidth());
        const int h = std::max(1, child->getRequestedHeight());
        myGrid.insert(i, x - 1, y - 1, x + w, y + h);
    }
}

bool
WS_StackingLayer::childrenNear(int x0, int y0, int x1, int y1, std::vector<UI_Feel *> &out)
{
    out.clear();
    UT_Matrix3 m;
    buildTransform(m, true, true);
    // Placed = canvas * scale + shift on each axis (see mapPoint).
    const float sx = m(0, 0), sy = m(1, 1), tx = m(2, 0), ty = m(2, 1);
    if (m(1, 0) != 0.0f || m(0, 1) != 0.0f || sx == 0.0f || sy == 0.0f)
        return false;
    refreshIndex();
    // The placed rectangle back on the canvas, grown by two pixels' worth
    // and a unit for the rounding of the corners.
    const float mx = 2.0f / std::fabs(sx) + 1.0f, my = 2.0f / std::fabs(sy) + 1.0f;
    const float ax = (float(x0) - tx) / sx, bx = (float(x1) - tx) / sx;
    const float ay = (float(y0) - ty) / sy, by = (float(y1) - ty) / sy;
    auto toInt = [](float v) {
        return int(std::max(-1.0e9f, std::min(1.0e9f, v)));
    };
    myIds.clear();
    myGrid.query(toInt(std::floor(std::min(ax, bx) - mx)), toInt(std::floor(std::min(ay, by) - my)),
                 toInt(std::ceil(std::max(ax, bx) + mx)), toInt(std::ceil(std::max(ay, by) + my)),
                 myIds);
    if (!myAlways.empty())
    {
        const size_t found = myIds.size();
        myIds.insert(myIds.end(), myAlways.begin(), myAlways.end());
        std::inplace_merge(myIds.begin(), myIds.begin() + std::ptrdiff_t(found), myIds.end());
    }
    const std::vector<UI_Feel *> &children = getChildren();
    for (int id : myIds)
        if (id < int(children.size()) && children[size_t(id)])
            out.push_back(children[size_t(id)]);
    return true;
}

const std::vector<UI_Feel *> &
WS_StackingLayer::childrenToDraw(const RE_Rect &clip)
{
    if (!childrenNear(clip.x, clip.y, clip.x + clip.width, clip.y + clip.height, myDrawn))
        return getChildren();
    // The transform each would build through the layer, built once.
    UT_Matrix3 m;
    if (buildTransform(m, true, true))
        for (UI_Feel *child : myDrawn)
            child->placeTransformed(m);
    return myDrawn;
}
