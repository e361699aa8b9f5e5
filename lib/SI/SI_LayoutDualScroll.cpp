/*
 * Arranges a scrolled feel, its two bars and a corner by trial: the bars come out of the
 * container, the contents are laid out as if both bars were there, and the scroll values then tell
 * which bars go back in. The final geometry is worked out from the bars that show, and whatever is
 * still without a valid layout is laid out last. Because the values are read after the contents'
 * trial layout, these steps depend on their order.
 */
#include "SI_LayoutDualScroll.h"

#include "UI_Container.h"
#include "UI_ScrollValue.h"

#include <algorithm>

namespace {

void
naturalOf(UI_Feel *feel, int &width, int &height)
{
    width = height = 0;
    if (feel)
        feel->getNaturalSize(width, height);
}

// Whether the bar of a direction shows: a ranged value while part of the
// whole is hidden, any other value while there is a bar for it.
bool
shows(UI_Feel *bar, UI_Value *value)
{
    // A bar without a value stays hidden, as does a value without a bar. For a scroll value, a
    // proportion of 1.0 hides the bar and 0.99 shows it.
    if (!bar || !value)
        return false;
    if (auto *scroll = dynamic_cast<UI_ScrollValue *>(value))
        return scroll->getProportion() < 1.0f;
    return true;
}

} // namespace

SI_LayoutDualScroll::SI_LayoutDualScroll(UI_Feel *contents, UI_Feel *horizontalBar,
                                         UI_Feel *verticalBar, UI_Feel *corner,
                                         UI_Value *horizontalValue, UI_Value *verticalValue,
                                         int side)
    : UI_Layout(side, 0, 0, 0, false), myContents(contents), myHorizontalBar(horizontalBar),
      myVerticalBar(verticalBar), myCorner(corner), myHorizontalValue(horizontalValue),
      myVerticalValue(verticalValue)
{
}

SI_LayoutDualScroll::~SI_LayoutDualScroll() = default;

void
SI_LayoutDualScroll::barSizes(int &vw, int &vh, int &hw, int &hh) const
{
    naturalOf(myVerticalBar, vw, vh);
    naturalOf(myHorizontalBar, hw, hh);
    if (myCorner)
    {
        int cw = 0, ch = 0;
        myCorner->getNaturalSize(cw, ch);
        // The corner sits in the vertical bar's column and the horizontal bar's row, so both must
        // be at least as large as it is: a bar 14 wide with a corner 16 wide makes a column of 16.
        vw = std::max(vw, cw);
        hh = std::max(hh, ch);
    }
}

void
SI_LayoutDualScroll::arrange(UI_Container &c)
{
    // The arithmetic below starts from the requested size, so a container without one in either
    // direction first takes its natural size.
    if (c.getRequestedWidth() < 1 || c.getRequestedHeight() < 1)
        c.setNaturalSize();
    int width = c.getRequestedWidth(), height = c.getRequestedHeight();
    int left = 0, bottom = 0, right = 0, top = 0;
    c.getLookBorders(left, bottom, right, top);

    // Every bar and the corner out first: each comes back only if it shows.
    int hw = 0, hh = 0, vw = 0, vh = 0;
    if (myHorizontalBar)
    {
        c.removeChild(myHorizontalBar);
        // The bar loses its value here and gets it back only if it shows, which leaves a hidden
        // bar unbound.
        myHorizontalBar->setValue(nullptr);
        myHorizontalBar->getNaturalSize(hw, hh);
    }
    if (myVerticalBar)
    {
        c.removeChild(myVerticalBar);
        myVerticalBar->setValue(nullptr);
        myVerticalBar->getNaturalSize(vw, vh);
    }
    if (myCorner)
    {
        c.removeChild(myCorner);
        int cw = 0, ch = 0;
        myCorner->getNaturalSize(cw, ch);
        vw = std::max(vw, cw);
        hh = std::max(hh, ch);
    }

    // The scrolled feel sets the visible fractions for a view with both
    // bars present.
    if (myContents)
    {
        // With a width of 200, borders of 2 on each side and a bar 16 wide, the trial width is 200
        // - 2 - 2 - 16 = 180. The layout has to be done before shows() is asked below, since it
        // sets the fractions read there.
        myContents->setSize(width - right - left - vw, height - top - bottom - hh);
        if (!myContents->isLayoutValid())
            myContents->layout();
    }

    bool showH = shows(myHorizontalBar, myHorizontalValue);
    bool showV = shows(myVerticalBar, myVerticalValue);
    if (showH)
    {
        c.addChild(myHorizontalBar);
        myHorizontalBar->setValue(myHorizontalValue);
    }
    if (showV)
    {
        c.addChild(myVerticalBar);
        myVerticalBar->setValue(myVerticalValue);
    }
    bool showCorner = myCorner && showH && showV;
    if (showCorner)
        c.addChild(myCorner);

    for (int i = 0, n = countChildren(c); i < n; ++i)
    {
        UI_Feel *child = childAt(c, i);
        // A stretching direction is passed as 0, while the other keeps the child's own request.
        if (child->isStretchHorizontal() || child->isStretchVertical())
            child->setSize(child->isStretchHorizontal() ? 0 : child->getRequestedWidth(),
                           child->isStretchVertical() ? 0 : child->getRequestedHeight());
    }

    // A hidden bar's thickness must be cleared before the contents' size is taken. In the example
    // of 200 with borders of 2, the contents get 180 beside a bar of 16 and 196 without it; on the
    // left side their x also falls back from 18 to 2.
    if (!showV)
        vw = 0;
    if (!showH)
        hh = 0;
    int cw = width - vw - left - right;
    int ch = height - hh - top - bottom;
    bool onLeft = getAlignment() == VERTICAL_LEFT;
    if (showV)
        myVerticalBar->setGeometry(onLeft ? left : width - vw - right, top, vw, ch);
    if (showH)
        myHorizontalBar->setGeometry(onLeft ? left + vw : left, top + ch, cw, hh);
    if (showCorner)
        myCorner->setGeometry(onLeft ? left : left + cw, top + ch, vw, hh);
    if (myContents)
        myContents->setGeometry(onLeft ? left + vw : left, top, cw, ch);

    // The final geometry can differ from the trial size, so the contents may need a second layout
    // here.
    for (int i = 0, n = countChildren(c); i < n; ++i)
    {
        UI_Feel *child = childAt(c, i);
        if (!child->isLayoutValid())
            child->layout();
    }
}

void
SI_LayoutDualScroll::getNaturalSize(UI_Container &, int &width, int &height)
{
    int vw = 0, vh = 0, hw = 0, hh = 0;
    barSizes(vw, vh, hw, hh);
    if (!myContents)
    {
        width = hw + vw;
        height = hh + vh;
        return;
    }
    int w = 0, h = 0;
    myContents->getNaturalSize(w, h);
    // Contents whose layout takes the natural width count as 0, leaving the bar's minimum to
    // decide. With contents 300 wide, a horizontal bar of 40 and a vertical one of 16, the width
    // is 40 + 16 = 56 in that case and 300 + 16 = 316 otherwise.
    if (myContents->isLayoutNaturalWidth())
        w = 0;
    if (myContents->isLayoutNaturalHeight())
        h = 0;
    width = std::max(w, hw) + vw;
    height = std::max(h, vh) + hh;
}
