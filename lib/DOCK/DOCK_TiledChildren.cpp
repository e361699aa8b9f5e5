/*
 * Keeps a container's views separated by split bars, with the percent layout's shares in the same
 * order as the children. In tiled mode views stand at even raw positions and bars at odd ones, so
 * n views make 2n - 1 children; in raw mode there are no added bars. Adding and removing change
 * children and shares together, and a bar's share is negative. The split bars are created and
 * deleted here, while the views are never deleted.
 */
#include "DOCK_TiledChildren.h"

#include "SI_Split.h"
#include "UI_Container.h"
#include "UI_LayoutPercent.h"

#include <algorithm>

namespace {

int
rawIndexOf(const UI_Container &c, const UI_Feel *feel)
{
    const auto &children = c.getChildren();
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] == feel)
            return int(i);
    return -1;
}

} // namespace

bool
DOCK_TiledChildren::add(UI_Container &c, UI_LayoutPercent *layout, UI_Feel *view, bool raw,
                        const SplitMaker &make, SI_Split **added)
{
    // Cleared first, so the caller sees null after a failure and also when no bar was needed.
    if (added)
        *added = nullptr;
    if (!view)
        return false;
    if (raw || c.getChildren().empty())
    {
        // The qualified call bypasses virtual dispatch, so a container whose own addChild calls
        // this function does not end up in it again.
        if (!c.UI_Container::addChild(view))
            return false;
        if (layout)
            layout->insertShare(layout->getShareCount());
        return true;
    }
    SI_Split *split = make();
    if (!split)
        return false;
    if (!c.UI_Container::addChild(split))
    {
        delete split;
        return false;
    }
    // The -1 marks the share as a bar's; sharesMatch relies on that sign.
    if (layout)
        layout->appendShare(-1);
    if (!c.UI_Container::addChild(view))
    {
        // Undoes the bar and its share, so a refused view leaves the container as it was.
        c.UI_Container::removeChild(split);
        delete split;
        if (layout)
            layout->eraseShare(layout->getShareCount() - 1);
        return false;
    }
    if (layout)
        layout->insertShare(layout->getShareCount());
    if (added)
        *added = split;
    return true;
}

bool
DOCK_TiledChildren::insert(UI_Container &c, UI_LayoutPercent *layout, int index, UI_Feel *view,
                           bool raw, const SplitMaker &make, SI_Split **added)
{
    if (added)
        *added = nullptr;
    if (!view)
        return false;
    const int rawCount = int(c.getChildren().size());
    if (raw || rawCount == 0)
    {
        // Out-of-range raw indexes are clamped: with 3 children, -1 becomes 0 and 9 becomes 3.
        index = std::max(0, std::min(index, rawCount));
        if (!c.UI_Container::insertChild(index, view))
            return false;
        if (layout)
            layout->insertShare(index);
        return true;
    }
    // Turns a view index into a raw position. With 3 views there are 5 children: index 1 gives 2,
    // while index 3 gives 6, which is past the end and goes to add, where the bar precedes the
    // view.
    const int at = std::max(0, std::min(2 * index, rawCount + 1));
    if (at > rawCount)
        return add(c, layout, view, false, make, added);
    SI_Split *split = make();
    if (!split)
        return false;
    if (!c.UI_Container::insertChild(at, split))
    {
        delete split;
        return false;
    }
    if (layout)
        layout->insertShareAt(at, -1);
    // Inserting at the same position pushes the new bar behind the view: at 2, the view takes 2
    // and the bar moves to 3.
    if (!c.UI_Container::insertChild(at, view))
    {
        c.UI_Container::removeChild(split);
        delete split;
        if (layout)
            layout->eraseShare(at);
        return false;
    }
    if (layout)
        layout->insertShare(at);
    if (added)
        *added = split;
    return true;
}

bool
DOCK_TiledChildren::remove(UI_Container &c, UI_LayoutPercent *layout, UI_Feel *view, bool raw)
{
    // Looked up before the removal, as the shares still need the old position afterwards.
    const int r = rawIndexOf(c, view);
    if (r < 0)
        return false;
    const int rawCount = int(c.getChildren().size());
    if (!c.UI_Container::removeChild(view))
        return false;
    if (raw)
    {
        if (layout)
            layout->removeShare(r);
        return true;
    }
    // A sole view has no bar beside it, so only its own share goes.
    if (rawCount == 1)
    {
        if (layout)
            layout->eraseShare(r);
        return true;
    }
    if (layout)
        layout->removeShare(r);
    // The bar that now stands at r, or the one before the last view.
    const int s = r < rawCount - 1 ? r : r - 1;
    // With view, bar, view, removing the first (r = 0) takes the bar now at 0; removing the last
    // (r = 2) takes the bar at 1. The view's share is already gone, so s fits the shares too.
    UI_Feel *split = c.UI_Container::getChild(s);
    if (split)
    {
        c.UI_Container::removeChild(split);
        delete split;
    }
    if (layout)
        layout->eraseShare(s);
    return true;
}

bool
DOCK_TiledChildren::sharesMatch(const UI_Container &c, const UI_LayoutPercent *layout)
{
    const auto &children = c.getChildren();
    if (!layout)
        return true;
    if (layout->getShareCount() != int(children.size()))
        return false;
    for (size_t i = 0; i < children.size(); ++i)
    {
        const bool isSplit = dynamic_cast<const SI_Split *>(children[i]) != nullptr;
        // Each bar must have a negative share and each other child a share of 0 or more.
        if (isSplit != (layout->getShare(int(i)) < 0))
            return false;
    }
    return true;
}

void
DOCK_TiledChildren::raiseSplits(UI_Container &c)
{
    for (UI_Feel *child : c.getChildren())
        if (dynamic_cast<SI_Split *>(child))
            child->raiseWindow();
}

bool
DOCK_TiledChildren::hasShown(const UI_Container &c, const UI_Feel *feel, bool raw)
{
    // In tiled mode bars are not counted as shown children; in raw mode they are.
    if (!raw && dynamic_cast<const SI_Split *>(feel))
        return false;
    return feel && rawIndexOf(c, feel) >= 0;
}

UI_Feel *
DOCK_TiledChildren::shownChild(const UI_Container &c, int index, bool raw)
{
    // View 2 is raw child 4; shownIndex reverses this with 4 / 2.
    return c.UI_Container::getChild(raw ? index : 2 * index);
}

bool
DOCK_TiledChildren::shownIndex(const UI_Container &c, const UI_Feel *feel, bool raw, int &index)
{
    if (!hasShown(c, feel, raw))
        return false;
    const int r = rawIndexOf(c, feel);
    index = raw ? r : r / 2;
    return true;
}

int
DOCK_TiledChildren::shownTotal(const UI_Container &c, bool raw)
{
    const int count = int(c.getChildren().size());
    // In tiled mode shownCount turns the raw child count into the number of views.
    return raw ? count : shownCount(count);
}
