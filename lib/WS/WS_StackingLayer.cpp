#include "WS_StackingLayer.h"

#include "RE_Render.h"
#include "SI_Looks.h"
#include "WS_NewConnection.h"

#include <algorithm>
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
    for (UI_Feel *child : getChildren())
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
    if (feel->getParent() == this)
        feel->setParent(nullptr);
    setLayoutValidUp(false);
    updateChildFlags();
    return true;
}
