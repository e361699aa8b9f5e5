/*
 * Paints a container's background, then the grooves between its children, then the bevel. draw
 * asks the source for its arrangement, border, spacing and wrap count, turns them into a number of
 * lines and of children per line, and hands these to drawRows or drawColumns, which read the child
 * rectangles in index order. The look stores nothing about the container, so data has to be valid
 * just for the length of the draw call.
 */
#include "LO_ComplexWidget.h"

#include "LO_CompositeSource.h"
#include "RE_Render.h"

#include <algorithm>

LO_ComplexWidget::LO_ComplexWidget(LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind)
{
}

LO_ComplexWidget::~LO_ComplexWidget() = default;

void
LO_ComplexWidget::draw(RE_Render *r, int x0, int y0, int width, int height, void *data)
{
    fillBackground(r, x0, y0, width, height);
    auto *source = static_cast<LO_CompositeSource *>(data);
    if (source)
    {
        int border = 0, spacing = 1, wrap = 0;
        LO_CompositeSource::Arrangement arrangement =
            source->getCompositeArrangement(border, spacing, wrap);
        int x, y, w, h;
        getInterior(x0, y0, width, height, x, y, w, h);
        x += border;
        y += border;
        // A border wider than the interior ends at 0, not below: 10 pixels with a border of 6
        // would give -2. With both sides at 0 the spacing drops to 0 as well and no separators are
        // drawn.
        w = std::max(0, w - 2 * border);
        h = std::max(0, h - 2 * border);
        setInnerShadowColor(r);
        // Separator lines beyond the interior would draw nothing.
        spacing = std::min(spacing, std::max(w, h));
        int n = source->getCompositeChildCount();
        // Six children with a wrap count of 3 make two lines of three. Fewer children than the
        // wrap count make 0 lines, which the next test has to catch before the division by lines.
        int lines = wrap > 0 ? n / wrap : 1;
        if (n > 1 && lines > 0 && spacing > 0)
        {
            int perLine = n / lines;
            if (arrangement == LO_CompositeSource::ROWS)
                drawRows(r, *source, x, y, w, lines, perLine, spacing);
            else if (arrangement == LO_CompositeSource::COLUMNS)
                drawColumns(r, *source, x, h, lines, perLine, spacing);
        }
    }
    drawBevel(r, x0, y0, width, height);
}

void
LO_ComplexWidget::drawRows(RE_Render *r, LO_CompositeSource &source, int x0, int top,
                           int w, int lines, int perLine, int spacing)
{
    const int n = source.getCompositeChildCount();
    int index = 0;
    for (int line = 0; line < lines && index < n; ++line)
    {
        int x = x0, tallest = 0;
        for (int k = 0; k < perLine && index < n; ++k)
        {
            int cx, cy, cw, ch;
            // The index has already moved on, so a child without a rectangle still uses up its
            // place in the line but adds no width and no separator.
            if (!source.getCompositeChildRect(index++, cx, cy, cw, ch))
                continue;
            tallest = std::max(tallest, ch);
            x += cw;
            if (k + 1 < perLine && index < n)
            {
                for (int s = 0; s < spacing; ++s)
                    r->drawLineI(x + s, top, x + s, top + ch - 1);
                x += spacing;
            }
        }
        // The last line gets no separator after it. The line's height is that of its tallest
        // child, so the next line starts below every child measured here.
        if (line + 1 < lines && index < n)
        {
            top += tallest;
            for (int s = 0; s < spacing; ++s)
                r->drawLineI(x0, top + s, x0 + w - 1, top + s);
            top += spacing;
        }
    }
}

void
LO_ComplexWidget::drawColumns(RE_Render *r, LO_CompositeSource &source, int x, int h,
                              int lines, int perLine, int spacing)
{
    // Each column takes its own children, in order, and places its
    // separators by their own positions.
    const int n = source.getCompositeChildCount();
    int index = 0;
    for (int line = 0; line < lines && index < n; ++line)
    {
        int widest = 0, lastY = 0;
        for (int k = 0; k < perLine && index < n; ++k)
        {
            int cx, cy, cw, ch;
            if (!source.getCompositeChildRect(index++, cx, cy, cw, ch))
                continue;
            widest = std::max(widest, cw);
            lastY = cy;
            // Uses the child's own y and height, while x is summed up from the widest child of
            // each earlier column.
            if (k + 1 < perLine && index < n)
                for (int s = 0; s < spacing; ++s)
                    r->drawLineI(x, cy + ch + s, x + cw - 1, cy + ch + s);
        }
        if (line + 1 < lines && index < n)
        {
            x += widest;
            for (int s = 0; s < spacing; ++s)
                r->drawLineI(x + s, lastY, x + s, lastY + h - 1);
            x += spacing;
        }
    }
}
