#include "UI_Layout.h"

#include "UI_Container.h"

#include <algorithm>
#include <cstdint>
#include <vector>

UI_Layout::UI_Layout(int alignment, int border, int spacing, int wrap, bool ignoreSize)
    : myAlignment(alignment), myBorder(border), mySpacing(spacing), myWrap(wrap),
      myIgnoreSize(ignoreSize)
{
}

int
UI_Layout::countChildren(const UI_Container &container)
{
    const std::vector<UI_Feel *> &children = container.getChildren();
    int n = 0;
    while (size_t(n) < children.size() && children[size_t(n)])
        ++n;
    return n;
}

UI_Feel *
UI_Layout::childAt(const UI_Container &container, int index)
{
    return container.getChildren()[size_t(index)];
}

void
UI_Layout::effectiveSize(UI_Feel &child, int &width, int &height)
{
    const int w0 = child.getRequestedWidth(), h0 = child.getRequestedHeight();
    const bool followW = child.followsNaturalWidth() || child.isStretchHorizontal();
    const bool followH = child.followsNaturalHeight() || child.isStretchVertical();
    if (w0 != 0 && h0 != 0 && !followW && !followH)
    {
        width = w0;
        height = h0;
        return;
    }
    int nw = 0, nh = 0;
    child.getNaturalSize(nw, nh);
    width = w0 != 0 && !followW ? w0 : nw;
    height = h0 != 0 && !followH ? h0 : nh;
}

UI_Layout::Borders
UI_Layout::bordersOf(UI_Container &container)
{
    Borders b;
    container.getLookBorders(b.left, b.bottom, b.right, b.top);
    return b;
}

void
UI_Layout::sizeContainer(UI_Container &container, int needW, int needH, int &extraW,
                         int &extraH) const
{
    const int w = container.getRequestedWidth(), h = container.getRequestedHeight();
    if (myIgnoreSize)
        container.setSize(w != 0 ? w : 1, h != 0 ? h : 1);
    else
        container.setSize(std::max(needW, w), std::max(needH, h));
    extraW = std::max(0, container.getRequestedWidth() - needW);
    extraH = std::max(0, container.getRequestedHeight() - needH);
}

void
UI_Layout::applyFixedSize(UI_Container &container, int &width, int &height)
{
    if (!container.followsNaturalWidth() && container.getRequestedWidth() != 0)
        width = container.getRequestedWidth();
    if (!container.followsNaturalHeight() && container.getRequestedHeight() != 0)
        height = container.getRequestedHeight();
}

int
UI_Layout::automaticColumns(int n, int maxW, int maxH)
{
    if (n <= 1 || int64_t(n) * maxH <= int64_t(maxW))
        return 1;
    for (int c = 2; c < n; ++c)
    {
        int64_t p = (int64_t(n) + c - 1) / c;
        if (p * maxH <= int64_t(c) * maxW)
            return c;
    }
    return n;
}

void
UI_Layout::naturalRows(UI_Container &container, bool byWidth, int &width, int &height) const
{
    if (myIgnoreSize)
    {
        width = height = 1;
        return;
    }
    const Borders b = bordersOf(container);
    const int n = countChildren(container);
    int widest = 0, heights = 0, rows = 1;
    int line = 0, rowHeight = 0, inRow = 0;
    for (int i = 0; i < n; ++i)
    {
        int nw = 0, nh = 0;
        childAt(container, i)->getNaturalSize(nw, nh);
        if (byWidth && inRow > 0 && myWrap < line + mySpacing + nw)
        {
            widest = std::max(widest, line);
            heights += rowHeight;
            ++rows;
            line = rowHeight = inRow = 0;
        }
        line += mySpacing + nw;
        rowHeight = std::max(rowHeight, nh);
        ++inRow;
        if (!byWidth && myWrap > 0 && inRow == myWrap && i + 1 < n)
        {
            widest = std::max(widest, line);
            heights += rowHeight;
            ++rows;
            line = rowHeight = inRow = 0;
        }
    }
    widest = std::max(widest, line);
    heights += rowHeight;
    width = (n > 0 ? widest - mySpacing : 0) + borderWidth(b);
    height = heights + (rows - 1) * mySpacing + borderHeight(b);
    applyFixedSize(container, width, height);
}

void
UI_Layout::naturalColumns(UI_Container &container, int &width, int &height) const
{
    if (myIgnoreSize)
    {
        width = height = 1;
        return;
    }
    const Borders b = bordersOf(container);
    const int n = countChildren(container);
    std::vector<int> sizes(static_cast<size_t>(2 * n));
    int maxW = 0, maxH = 0;
    for (int i = 0; i < n; ++i)
    {
        childAt(container, i)->getNaturalSize(sizes[size_t(2 * i)], sizes[size_t(2 * i + 1)]);
        maxW = std::max(maxW, sizes[size_t(2 * i)]);
        maxH = std::max(maxH, sizes[size_t(2 * i + 1)]);
    }
    int perColumn = 0;
    if (myWrap >= 1)
        perColumn = myWrap;
    else if (myWrap == -1 && n > 0)
    {
        const int c = automaticColumns(n, maxW, maxH);
        perColumn = (n + c - 1) / c;
    }
    int widths = 0, tallest = 0, columns = 1;
    int column = 0, colWidth = 0, inColumn = 0;
    for (int i = 0; i < n; ++i)
    {
        column += mySpacing + sizes[size_t(2 * i + 1)];
        colWidth = std::max(colWidth, sizes[size_t(2 * i)]);
        ++inColumn;
        if (perColumn > 0 && inColumn == perColumn && i + 1 < n)
        {
            tallest = std::max(tallest, column);
            widths += colWidth;
            ++columns;
            column = colWidth = inColumn = 0;
        }
    }
    tallest = std::max(tallest, column);
    widths += colWidth;
    width = widths + (columns - 1) * mySpacing + borderWidth(b);
    height = (n > 0 ? tallest - mySpacing : 0) + borderHeight(b);
    applyFixedSize(container, width, height);
}
