/*
 * Holds the sizing arithmetic that row and column layouts share, while the placing itself is left
 * to the derived classes. Natural sizes for rows and for columns both run through naturalLines,
 * which turns each child's size into a length along the line and one across it, so that
 * measureLines needs no notion of direction. The container's borders are added afterwards, and a
 * size fixed on the container overrides the result. Nothing is kept between calls except the
 * settings.
 */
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
    // Stopping at the first null entry means that childAt yields a usable pointer for each index
    // below this count; childAt itself checks nothing.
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
    // Zero means a dimension was not set. A child requested as 80 x 0 without flags falls through,
    // is asked for its natural size, and ends up 80 wide and naturally tall.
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
    // Read back after setSize, so the surplus reflects the size the container now has: a need of
    // 100 in a container 150 wide leaves 50. When size is ignored the container may be smaller
    // than the need, and the surplus is then 0, not negative.
    extraW = std::max(0, container.getRequestedWidth() - needW);
    extraH = std::max(0, container.getRequestedHeight() - needH);
}

void
UI_Layout::applyFixedSize(UI_Container &container, int &width, int &height)
{
    // The fixed size replaces the whole computed value, borders included, even when it is smaller.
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
        // Rows needed for c columns, rounded up. Ten children of 50 x 20 fail the one-column test
        // (200 > 50), but two columns give 5 rows, 100 tall and 100 wide, so the answer is 2. The
        // products are 64-bit to avoid overflow, and spacing is not counted.
        int64_t p = (int64_t(n) + c - 1) / c;
        if (p * maxH <= int64_t(c) * maxW)
            return c;
    }
    return n;
}

namespace {

struct Extent
{
    int main, cross;
};

// Children in lines along the main axis, broken by count (perLine > 0) or,
// when byWidth, before a child that would make the line longer than
// wrapWidth: the longest line (spacing before each child, less one) and the
// lines' cross extents with spacing between them.
void
measureLines(const std::vector<Extent> &sizes, int spacing, int perLine, bool byWidth,
             int wrapWidth, int &longest, int &across)
{
    int lines = 1, line = 0, thickest = 0, inLine = 0, sum = 0;
    longest = 0;
    for (const Extent &e : sizes)
    {
        // The inLine test keeps a child that is wider than wrapWidth from leaving an empty line
        // before it. With perLine 0 or negative and no width wrapping, everything stays on one
        // line.
        const bool breaks = inLine > 0
                            && (byWidth ? wrapWidth < line + spacing + e.main
                                        : perLine > 0 && inLine == perLine);
        if (breaks)
        {
            longest = std::max(longest, line);
            sum += thickest;
            ++lines;
            line = thickest = inLine = 0;
        }
        line += spacing + e.main;
        thickest = std::max(thickest, e.cross);
        ++inLine;
    }
    longest = std::max(longest, line);
    sum += thickest;
    // Each line was summed with a spacing before its first child too. Two children of 30 with
    // spacing 5 add up to 70, and taking one spacing off gives the true 65. With no children there
    // is none to take off.
    if (!sizes.empty())
        longest -= spacing;
    across = sum + (lines - 1) * spacing;
}

} // namespace

int
UI_Layout::crossSize(bool stretches, int size, int &lineExtent, int extra, bool &grown) const
{
    if (stretches)
    {
        // lineExtent and grown belong to the caller, who must clear grown at each new line. With
        // an extent of 40 and an extra of 10, the first stretching child raises the line to 50 and
        // a second one also gets 50, not 60.
        if (!grown)
        {
            lineExtent += extra;
            grown = true;
        }
        size = lineExtent;
    }
    if (myAlignment == FILL)
        size = lineExtent;
    return size;
}

void
UI_Layout::naturalRows(UI_Container &container, bool byWidth, int &width, int &height) const
{
    naturalLines(container, false, byWidth, width, height);
}

void
UI_Layout::naturalColumns(UI_Container &container, int &width, int &height) const
{
    naturalLines(container, true, false, width, height);
}

void
UI_Layout::naturalLines(UI_Container &container, bool columns, bool byWidth, int &width,
                        int &height) const
{
    if (myIgnoreSize)
    {
        width = height = 1;
        return;
    }
    const Borders b = bordersOf(container);
    const int n = countChildren(container);
    // Along the lines: widths in rows, heights in columns.
    std::vector<Extent> sizes(static_cast<size_t>(n));
    int maxW = 0, maxH = 0;
    for (int i = 0; i < n; ++i)
    {
        Extent &e = sizes[size_t(i)];
        int w = 0, h = 0;
        childAt(container, i)->getNaturalSize(w, h);
        e.main = columns ? h : w;
        e.cross = columns ? w : h;
        maxW = std::max(maxW, w);
        maxH = std::max(maxH, h);
    }
    int perLine = byWidth ? 0 : myWrap;
    if (columns && myWrap == -1 && n > 0)
    {
        const int c = automaticColumns(n, maxW, maxH);
        // Converts a column count into children per column, rounded up: 10 children in 4 columns
        // give 3 per column, filled 3, 3, 3 and 1.
        perLine = (n + c - 1) / c;
    }
    int longest, across;
    measureLines(sizes, mySpacing, perLine, byWidth, myWrap, longest, across);
    width = (columns ? across : longest) + borderWidth(b);
    height = (columns ? longest : across) + borderHeight(b);
    applyFixedSize(container, width, height);
}
