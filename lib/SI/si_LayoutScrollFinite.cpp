/*
 * Sizes a scroll area so that a direction without a scroll bar has room for all its contents. The
 * base layout's answer is a minimum that is only ever raised.
 */
#include "si_LayoutScrollFinite.h"

#include "UI_Container.h"

#include <algorithm>

si_LayoutScrollFinite::~si_LayoutScrollFinite() = default;

void
si_LayoutScrollFinite::getNaturalSize(UI_Container &container, int &width, int &height)
{
    SI_LayoutDualScroll::getNaturalSize(container, width, height);
    auto *contents = dynamic_cast<UI_Container *>(getContents());
    if (!contents)
        return;
    int aw = 0, ah = 0;
    contents->getNaturalSize(aw, ah);
    UI_Feel *horizontal = getHorizontalBar();
    UI_Feel *vertical = getVerticalBar();
    if (horizontal && vertical)
        return;
    // What the contents' own layout needs for all its children, not the
    // small size a scroll area answers for itself.
    int fw = 0, fh = 0;
    // The qualified call bypasses the contents' own override.
    contents->UI_Container::getNaturalSize(fw, fh);
    int w = aw, h = ah, bw = 0, bh = 0;
    if (!horizontal)
        w = std::max(w, fw);
    if (vertical)
    {
        // A vertical bar costs width. With only that bar, 16 wide, and contents needing 300, w
        // becomes 316 while h stays at ah.
        vertical->getNaturalSize(bw, bh);
        w += bw;
    }
    if (!vertical)
        h = std::max(h, fh);
    if (horizontal)
    {
        horizontal->getNaturalSize(bw, bh);
        h += bh;
    }
    width = std::max(width, w);
    height = std::max(height, h);
}
