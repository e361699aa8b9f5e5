/*
 * Stacks all children on one shared interior area. The largest wanted size and the borders decide
 * how far the container must grow, and the interior is then taken from the container's resulting
 * size. Each child is finally filled into that interior or aligned within it, independently of the
 * others.
 */
#include "UI_LayoutOverlap.h"

#include "UI_Container.h"

#include <algorithm>
#include <vector>

UI_LayoutOverlap::UI_LayoutOverlap(int alignment, int border, int wrap)
    : UI_Layout(alignment, border, 0, wrap, false)
{
}

UI_LayoutOverlap::~UI_LayoutOverlap() = default;

void
UI_LayoutOverlap::arrange(UI_Container &container)
{
    // There is no early return for zero children: an empty container is still grown to at least
    // its borders.
    const int n = countChildren(container);
    const Borders b = bordersOf(container);

    // The size each child asks for: its own where set and not stretching.
    std::vector<int> sizes(static_cast<size_t>(2 * n));
    int maxW = 0, maxH = 0;
    for (int i = 0; i < n; ++i)
    {
        UI_Feel *child = childAt(container, i);
        const int w0 = child->getRequestedWidth(), h0 = child->getRequestedHeight();
        const bool sh = child->isStretchHorizontal(), sv = child->isStretchVertical();
        int w = w0, h = h0;
        // The natural size is asked for only when a dimension is unset or stretches. A child set
        // to 50 x 0 with a natural size of 60 x 20 counts as 50 x 20.
        if (w0 == 0 || h0 == 0 || sh || sv)
        {
            int nw = 0, nh = 0;
            child->getNaturalSize(nw, nh);
            w = w0 != 0 && !sh ? w0 : nw;
            h = h0 != 0 && !sv ? h0 : nh;
        }
        sizes[size_t(2 * i)] = w;
        sizes[size_t(2 * i + 1)] = h;
        maxW = std::max(maxW, w);
        maxH = std::max(maxH, h);
    }

    const int bw = borderWidth(b), bh = borderHeight(b);
    container.setSize(std::max(maxW + bw, container.getRequestedWidth()),
                      std::max(maxH + bh, container.getRequestedHeight()));
    // Taken after setSize, so a container that was already larger than its children offers them
    // its full interior.
    const int iw = container.getRequestedWidth() - bw;
    const int ih = container.getRequestedHeight() - bh;

    for (int i = 0; i < n; ++i)
    {
        UI_Feel *child = childAt(container, i);
        int w = child->getRequestedWidth(), h = child->getRequestedHeight();
        if (w == 0)
            w = sizes[size_t(2 * i)];
        if (h == 0)
            h = sizes[size_t(2 * i + 1)];
        // Stretching works per direction, so a child can fill the width and still be aligned
        // vertically.
        if (myAlignment == FILL || child->isStretchHorizontal())
            w = iw;
        if (myAlignment == FILL || child->isStretchVertical())
            h = ih;
        // LEFT and TOP keep this corner. In a 100 x 60 interior, a 40 x 20 child moves by 30 and
        // 20 for CENTER, and by 60 and 40 for RIGHT or BOTTOM, which act alike on both axes. A
        // filled direction moves by 0.
        int x = myBorder + b.left, y = myBorder + b.top;
        if (myAlignment == CENTER)
        {
            x += (iw - w) / 2;
            y += (ih - h) / 2;
        }
        else if (myAlignment == RIGHT || myAlignment == BOTTOM)
        {
            x += iw - w;
            y += ih - h;
        }
        child->setGeometry(x, y, w, h);
        // A child whose size changed has lost its layout; one that kept its
        // size is laid out again only when its contents asked for it.
        if (!child->isLayoutValid())
            child->layout();
    }
}

void
UI_LayoutOverlap::getNaturalSize(UI_Container &container, int &width, int &height)
{
    const Borders b = bordersOf(container);
    const int n = countChildren(container);
    int maxW = 0, maxH = 0;
    for (int i = 0; i < n; ++i)
    {
        int nw = 0, nh = 0;
        // Sizes set on the children are not consulted here, unlike in arrange; without children
        // the result is the borders alone.
        childAt(container, i)->getNaturalSize(nw, nh);
        maxW = std::max(maxW, nw);
        maxH = std::max(maxH, nh);
    }
    width = maxW + borderWidth(b);
    height = maxH + borderHeight(b);
    applyFixedSize(container, width, height);
}
