// The dock's geometry: the order of its docking containers, new layers,
// the layout of sides, work area and corners, and the minimum size.

#include "DOCK_Dock.h"

#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_CornerChild.h"
#include "DOCK_DockingArea.h"
#include "DOCK_DockingStrip.h"
#include "OS_Printf.h"

#include <algorithm>

namespace {

bool
isStrip(const UI_Feel *feel)
{
    return dynamic_cast<const DOCK_DockingStrip *>(feel) != nullptr;
}

bool
isSide(int side)
{
    return side == 1 || side == 2 || side == 4 || side == 8;
}

// Whether the docking container goes before the child: containers before
// every other child; by side code; strips before areas on one side; by
// index among containers of one kind.
bool
sortsBefore(const DOCK_DockingBase &container, const UI_Feel *child)
{
    auto *other = dynamic_cast<const DOCK_DockingBase *>(child);
    if (!other)
        return true;
    if (container.getSide() != other->getSide())
        return unsigned(container.getSide()) < unsigned(other->getSide());
    const bool strip = isStrip(&container), otherStrip = isStrip(other);
    if (strip != otherStrip)
        return strip;
    return unsigned(container.getLayer()) < unsigned(other->getLayer());
}

// A kind-1 view: it sits in a corner of the inner rectangle.
DOCK_Child *
cornerView(UI_Feel *feel)
{
    auto *view = dynamic_cast<DOCK_Child *>(feel);
    if (view && view->getCreatorId().getKind() == DOCK_ChildId::KIND_CORNER)
        return view;
    return nullptr;
}

} // namespace

void
DOCK_Dock::insertContainer(DOCK_DockingBase *container)
{
    if (!container)
        return;
    const int n = UI_Container::getNumChildren();
    int at = n;
    for (int i = 0; i < n; ++i)
    {
        UI_Feel *child = UI_Container::getChild(i);
        if (child != container && sortsBefore(*container, child))
        {
            at = i;
            break;
        }
    }
    UI_Container::insertChild(at, container);
}

DOCK_DockingBase *
DOCK_Dock::addLayer(int kind, int side, int index)
{
    DOCK_DockingBase *container = nullptr;
    if (kind == DOCK_ChildId::KIND_TOOL_AREA)
        container = new DOCK_DockingArea(this, side, index);
    else if (kind == DOCK_ChildId::KIND_STRIP)
        container = new DOCK_DockingStrip(side, index);
    else
        return nullptr;
    const bool strip = kind == DOCK_ChildId::KIND_STRIP;
    for (UI_Feel *child : getChildren())
    {
        auto *other = dynamic_cast<DOCK_DockingBase *>(child);
        if (other && other->getSide() == side && isStrip(other) == strip
            && unsigned(other->getLayer()) >= unsigned(index))
            other->setLayer(other->getLayer() + 1);
    }
    insertContainer(container);
    return container;
}

std::vector<DOCK_DockingBase *>
DOCK_Dock::getSideContainers(int side) const
{
    std::vector<DOCK_DockingBase *> out;
    for (UI_Feel *child : getChildren())
        if (auto *container = dynamic_cast<DOCK_DockingBase *>(child))
            if (container->getSide() == side)
                out.push_back(container);
    return out;
}

int
DOCK_Dock::countSideContainers(const DOCK_DockingBase *container) const
{
    if (!container)
        return 0;
    const int n = int(getSideContainers(container->getSide()).size());
    return n > 0 ? n - 1 : 0;
}

void
DOCK_Dock::layout()
{
    if (isLayoutValid() || isLayoutHeld() || getRequestedWidth() <= 0
        || getRequestedHeight() <= 0)
        return;
    const bool previous = beginLayout();

    int left, bottom, right, top;
    getLookBorders(left, bottom, right, top);
    int x = left, y = top;
    int w = getRequestedWidth() - left - right;
    int h = getRequestedHeight() - top - bottom;

    // The containers nearest the edges come first; each takes its band of
    // the inner rectangle, which shrinks behind it. A strip of bars takes
    // no more than leaves the work area the minimum the dock keeps for it:
    // it shows what fits of its rows, so that a small dock keeps a usable
    // work area rather than a stack of wrapped bars.
    int minW = 0, minH = 0;
    getWorkAreaMinimum(minW, minH);
    int lastSide = -1, index = 0;
    bool lastStrip = false;
    std::vector<DOCK_Child *> corners;
    for (UI_Feel *child : std::vector<UI_Feel *>(getChildren()))
    {
        if (!child || child == myWorkArea)
            continue;
        if (DOCK_Child *corner = cornerView(child))
        {
            corners.push_back(corner);
            continue;
        }
        auto *container = dynamic_cast<DOCK_DockingBase *>(child);
        if (!container)
        {
            child->layout();
            continue;
        }
        const int side = container->getSide();
        if (!isSide(side))
            OSnotReached(__FILE__, __LINE__,
                         "DOCK_Dock::layoutContents: docking children must have a side.");
        const bool strip = isStrip(container);
        if (side != lastSide || (lastStrip && !strip))
            index = 0;
        lastSide = side;
        lastStrip = strip;
        container->setLayer(index++);

        if (side == 1 || side == 2)
        {
            container->setSize(std::max(0, w), container->getRequestedHeight());
            if (strip)
                static_cast<DOCK_DockingStrip *>(container)->setRoom(
                    minH > 0 ? std::max(0, h - minH) : -1);
            container->layout();
            const int ch = container->getRequestedHeight();
            container->setPosition(x, side == 1 ? y : y + h - ch);
            if (side == 1)
                y += ch;
            h -= ch;
        }
        else
        {
            container->setSize(container->getRequestedWidth(), std::max(0, h));
            if (strip)
                static_cast<DOCK_DockingStrip *>(container)->setRoom(
                    minW > 0 ? std::max(0, w - minW) : -1);
            container->layout();
            const int cw = container->getRequestedWidth();
            container->setPosition(side == 4 ? x : x + w - cw, y);
            if (side == 4)
                x += cw;
            w -= cw;
        }
    }
    myInnerX = x;
    myInnerY = y;
    myInnerW = std::max(0, w);
    myInnerH = std::max(0, h);

    if (myWorkArea)
    {
        myWorkArea->setGeometry(myInnerX, myInnerY, myInnerW, myInnerH);
        myWorkArea->layout();
    }

    // Corner views float over the work area's corners, shown cut to its
    // size; each keeps its own size for when the dock grows again.
    for (DOCK_Child *feel : corners)
    {
        auto *corner = dynamic_cast<DOCK_CornerChild *>(feel);
        int cw = feel->getRequestedWidth(), ch = feel->getRequestedHeight();
        if (corner)
            corner->getCornerSize(cw, ch);
        if (cw <= 0 || ch <= 0)
        {
            int nw = 0, nh = 0;
            feel->getNaturalSize(nw, nh);
            cw = cw > 0 ? cw : nw;
            ch = ch > 0 ? ch : nh;
        }
        cw = std::min(cw, myInnerW);
        ch = std::min(ch, myInnerH);
        int cx = myInnerX, cy = myInnerY;
        switch (feel->getSide())
        {
        case 5: break;
        case 6: cy = myInnerY + myInnerH - ch; break;
        case 9: cx = myInnerX + myInnerW - cw; break;
        case 10:
            cx = myInnerX + myInnerW - cw;
            cy = myInnerY + myInnerH - ch;
            break;
        default:
            OSnotReached(__FILE__, __LINE__,
                         "DOCK_Dock::layoutContents: docking children must have a side.");
        }
        if (corner)
            corner->placeInCorner(cx, cy, cw, ch);
        else
            feel->setGeometry(cx, cy, cw, ch);
        feel->layout();
    }
    endLayout(previous);
}

void
DOCK_Dock::getMinimumSize(int &width, int &height)
{
    int left, bottom, right, top;
    getLookBorders(left, bottom, right, top);
    width = left + right;
    height = top + bottom;
    int minW = 0, minH = 0;
    getWorkAreaMinimum(minW, minH);
    for (UI_Feel *child : getChildren())
    {
        auto *container = dynamic_cast<DOCK_DockingBase *>(child);
        if (!container)
            continue;
        // A strip of bars that gives way to the work area (see the layout)
        // may show none of its rows at the dock's smallest.
        const int side = container->getSide();
        if (isStrip(container)
            && ((minH > 0 && (side == 1 || side == 2)) || (minW > 0 && (side == 4 || side == 8))))
            continue;
        int cw = 0, ch = 0;
        container->getNaturalSize(cw, ch);
        switch (container->getSide())
        {
        case 1:
        case 2: height += ch; break;
        case 4:
        case 8: width += cw; break;
        default:
            OSnotReached(__FILE__, __LINE__,
                         "DOCK_Dock::getMinimumSize: docking children must have a side.");
        }
    }
    if (myWorkArea)
    {
        int ww = 0, wh = 0;
        myWorkArea->getNaturalSize(ww, wh);
        width += ww;
        height += wh;
    }
}

void
DOCK_Dock::getWorkAreaMinimum(int &width, int &height)
{
    width = height = 0;
}

void
DOCK_Dock::getNaturalSize(int &width, int &height)
{
    getMinimumSize(width, height);
    if (getRequestedWidth() != 0 && !isNaturalWidth())
        width = getRequestedWidth();
    if (getRequestedHeight() != 0 && !isNaturalHeight())
        height = getRequestedHeight();
}
