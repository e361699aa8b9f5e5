/*
 * Arranges children in rows in two passes. The first asks for sizes, breaks the children into rows
 * and records each row's height and number of stretching children; from these the container is
 * sized and the surplus space found. The second pass walks the same children in the same order,
 * shares out the surplus and sets each geometry. Natural size is left to the base class, which
 * measures natural sizes instead of the requested ones used here.
 */
#include "UI_LayoutHorizontal.h"

#include "UI_Container.h"

#include <algorithm>
#include <vector>

namespace {

struct Row
{
    int count = 0;      // children
    int height = 0;     // the tallest child
    int stretch = 0;    // children that stretch horizontally
};

struct Size
{
    int width, height;
};

} // namespace

UI_LayoutHorizontal::UI_LayoutHorizontal(int alignment, int border, int spacing, int wrap,
                                         bool ignoreSize)
    : UI_Layout(alignment, border, spacing, wrap, ignoreSize)
{
}

UI_LayoutHorizontal::~UI_LayoutHorizontal() = default;

void
UI_LayoutHorizontal::arrange(UI_Container &container)
{
    const bool byWidth = wrapsByWidth();
    const int n = countChildren(container);
    // An empty container keeps its size, unless rows form by width: there
    // is always one row then, and the container gets at least its borders.
    if (n == 0 && !byWidth)
        return;
    const Borders b = bordersOf(container);

    // The rows and the size each child asks for.
    std::vector<Size> sizes(static_cast<size_t>(n));
    // One row exists from the start, so rows.back() is valid and nRows is at least 1.
    std::vector<Row> rows(1);
    int widest = 0, line = 0;
    for (int i = 0; i < n; ++i)
    {
        UI_Feel *child = childAt(container, i);
        Size &s = sizes[size_t(i)];
        effectiveSize(*child, s.width, s.height);
        // The same break conditions as in the base class's measureLines; change both together, or
        // the natural size will describe other rows than those placed here.
        bool newRow = byWidth ? rows.back().count > 0 && myWrap < line + mySpacing + s.width
                              : myWrap > 0 && rows.back().count == myWrap;
        if (newRow)
        {
            widest = std::max(widest, line);
            rows.emplace_back();
            line = 0;
        }
        Row &row = rows.back();
        ++row.count;
        row.height = std::max(row.height, s.height);
        if (child->isStretchHorizontal())
            ++row.stretch;
        line += mySpacing + s.width;
    }
    widest = std::max(widest, line);

    int heights = 0;
    for (const Row &row : rows)
        heights += row.height;
    const int nRows = int(rows.size());
    // line counted a spacing before each child, one more than the gaps between them, so one is
    // taken off.
    const int needW = (n > 0 ? widest - mySpacing : 0) + borderWidth(b);
    const int needH = heights + (nRows - 1) * mySpacing + borderHeight(b);
    int extraW, extraH;
    sizeContainer(container, needW, needH, extraW, extraH);
    if (n == 0)
        return;
    // Each row gets an equal part, rounded down: 10 spare pixels over 3 rows give 3 each, and 1
    // stays unused below.
    if (nRows > 1)
        extraH /= nRows;

    const int x0 = myBorder + b.left;
    int x = x0, y = myBorder + b.top;
    int r = 0, inRow = 0;
    bool grown = false;
    const bool containerStretches = container.isStretchHorizontal();
    for (int i = 0; i < n; ++i)
    {
        UI_Feel *child = childAt(container, i);
        Row &row = rows[size_t(r)];

        // The gap after the child.
        int a = 0;
        // The surplus is measured against the widest row, so a shorter row receives the same total
        // and may end before the right edge.
        if (containerStretches || row.stretch != 0)
        {
            int k = row.stretch;
            if (k == 0)
            {
                if (byWidth)
                    k = row.count;
                else
                    k = myWrap > 0 && myWrap < n ? myWrap - 1 : n - 1;
            }
            a = k != 0 ? extraW / k : extraW;
        }

        int w = sizes[size_t(i)].width;
        int h = crossSize(child->isStretchVertical(), sizes[size_t(i)].height, row.height,
                          extraH, grown);
        // A stretching child takes its part as width instead of a gap. With 60 spare pixels and
        // two stretching children out of three, those two grow by 30 each and the third gets
        // neither width nor gap.
        if (a != 0 && child->isStretchHorizontal())
        {
            w += a;
            a = 0;
        }
        else if (row.stretch != 0)
            a = 0;

        int dy = 0;
        // Both forms centre in the same band, because once grown is set row.height already
        // includes extraH.
        if (myAlignment == CENTER)
            dy = grown ? (row.height - h) / 2 : (row.height + extraH - h) / 2;
        else if (myAlignment == BOTTOM)
            dy = row.height - h;
        child->setGeometry(x, y + dy, w, h);
        x += w + a + mySpacing;

        if (++inRow == row.count && r + 1 < nRows)
        {
            // extraH is added here only if no child has already put it into row.height; otherwise
            // it would count twice.
            y += mySpacing + row.height + (grown ? 0 : extraH);
            x = x0;
            grown = false;
            ++r;
            inRow = 0;
        }
        if (!child->isLayoutValid())
            child->layout();
    }
}

void
UI_LayoutHorizontal::getNaturalSize(UI_Container &container, int &width, int &height)
{
    naturalRows(container, wrapsByWidth(), width, height);
}

LO_CompositeSource::Arrangement
UI_LayoutHorizontal::getArrangement(int &border, int &spacing, int &wrap) const
{
    border = myBorder;
    spacing = mySpacing;
    wrap = myWrap;
    return LO_CompositeSource::ROWS;
}
