/*
 * Stacks a container's children in columns. One pass measures them and a second totals each
 * column; the container is then sized for that need, and a last pass places the children one by
 * one. Whatever sizeContainer reports as extra flows into the last pass, as height for stretching
 * children or gaps and as width for each column.
 */
#include "UI_LayoutVertical.h"

#include "UI_Container.h"

#include <algorithm>
#include <vector>

namespace {

struct Column
{
    int width = 0;      // the widest child
    int height = 0;     // spacing plus height of each child
    int stretch = 0;    // children that stretch vertically
};

struct Size
{
    int width, height;
};

} // namespace

UI_LayoutVertical::UI_LayoutVertical(int alignment, int border, int spacing, int wrap,
                                     bool ignoreSize)
    : UI_Layout(alignment, border, spacing, wrap, ignoreSize)
{
}

UI_LayoutVertical::~UI_LayoutVertical() = default;

void
UI_LayoutVertical::arrange(UI_Container &container)
{
    const int n = countChildren(container);
    if (n == 0)
        return;
    const Borders b = bordersOf(container);

    std::vector<Size> sizes(static_cast<size_t>(n));
    int maxW = 0, maxH = 0;
    for (int i = 0; i < n; ++i)
    {
        Size &s = sizes[size_t(i)];
        effectiveSize(*childAt(container, i), s.width, s.height);
        maxW = std::max(maxW, s.width);
        maxH = std::max(maxH, s.height);
    }
    // Children per column; 0 for one column that never wraps.
    int p = 0;
    if (myWrap >= 1)
        p = myWrap;
    else if (myWrap == -1)
    {
        const int c = automaticColumns(n, maxW, maxH);
        // Rounds up so that the children fit in c columns: 7 children in 3 columns give (7 + 2) /
        // 3 = 3 per column.
        p = (n + c - 1) / c;
    }
    // Rounded up without n + p overflowing: a strip that never wraps sets
    // the largest count.
    const int nColumns = p > 0 ? (n - 1) / p + 1 : 1;

    std::vector<Column> columns(static_cast<size_t>(nColumns));
    int tallest = 0;
    for (int i = 0; i < n; ++i)
    {
        Column &col = columns[size_t(p > 0 ? i / p : 0)];
        col.width = std::max(col.width, sizes[size_t(i)].width);
        // Each child brings one spacing, one more than the gaps of the column; needH takes it off
        // again. Heights 20 and 30 with spacing 5 total 60 here and need 55 plus borders.
        col.height += mySpacing + sizes[size_t(i)].height;
        if (childAt(container, i)->isStretchVertical())
            ++col.stretch;
        tallest = std::max(tallest, col.height);
    }
    int widths = 0;
    for (const Column &col : columns)
        widths += col.width;
    const int needW = widths + (nColumns - 1) * mySpacing + borderWidth(b);
    const int needH = tallest - mySpacing + borderHeight(b);
    int extraW, extraH;
    sizeContainer(container, needW, needH, extraW, extraH);
    if (nColumns > 1)
        extraW /= nColumns;

    const int y0 = myBorder + b.top;
    int x = myBorder + b.left, y = y0;
    int c = 0, inColumn = 0;
    bool grown = false;
    const bool containerStretches = container.isStretchVertical();
    for (int i = 0; i < n; ++i)
    {
        UI_Feel *child = childAt(container, i);
        Column &col = columns[size_t(c)];

        int a = 0;
        if (containerStretches || col.stretch != 0)
        {
            int k = col.stretch;
            // With no stretching child the extra height goes into the gaps of a full column, so a
            // shorter last column gets equal gaps: 3 per column and 20 extra give two gaps of 10.
            if (k == 0)
                k = p > 0 && p < n ? p - 1 : n - 1;
            a = k != 0 ? extraH / k : extraH;
        }

        int w = crossSize(child->isStretchHorizontal(), sizes[size_t(i)].width, col.width,
                          extraW, grown);
        int h = sizes[size_t(i)].height;
        if (extraH != 0 && child->isStretchVertical())
        {
            // A stretching child takes its part as height, so the gap after it must not get it as
            // well.
            h += a;
            a = 0;
        }
        else if (col.stretch != 0)
            a = 0;

        const int band = col.width + (grown ? 0 : extraW);
        int dx = 0;
        if (myAlignment == CENTER)
            dx = (band - w) / 2;
        else if (myAlignment == RIGHT)
            dx = band - w;
        child->setGeometry(x + dx, y, w, h);
        y += h + a + mySpacing;

        // The test against nColumns keeps c a valid index when the last column fills exactly: 6
        // children at 3 per column stop at c = 1.
        if (p > 0 && ++inColumn == p && c + 1 < nColumns)
        {
            x += mySpacing + band;
            y = y0;
            grown = false;
            ++c;
            inColumn = 0;
        }
        // Runs after setGeometry so that the child arranges its own contents in its new size.
        if (!child->isLayoutValid())
            child->layout();
    }
}

void
UI_LayoutVertical::getNaturalSize(UI_Container &container, int &width, int &height)
{
    naturalColumns(container, width, height);
}

LO_CompositeSource::Arrangement
UI_LayoutVertical::getArrangement(int &border, int &spacing, int &wrap) const
{
    border = myBorder;
    spacing = mySpacing;
    wrap = myWrap;
    return LO_CompositeSource::COLUMNS;
}
