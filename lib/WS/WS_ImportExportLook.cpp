/*
 * Builds and draws a marker line with an arrowhead. markerPath() picks the corner points and the
 * arrow's base, arrowhead() turns that base into vertical strokes, and drawMarker() renders both;
 * the two helpers are static and need no renderer.
 */
#include "WS_ImportExportLook.h"

#include "RE_Render.h"

#include <cstdlib>

WS_ImportExportLook::WS_ImportExportLook(LO_Attributes *attributes, Direction direction)
    : WS_DragLook(attributes, 135), myDirection(direction)
{
}

WS_ImportExportLook::~WS_ImportExportLook() = default;

std::vector<WS_ImportExportLook::Stroke>
WS_ImportExportLook::arrowhead(int baseX, int y, int n)
{
    std::vector<Stroke> strokes;
    // A size of 5 gives heights 5, 3 and 1 with tops at y - 2, y - 1 and y; zero or less gives no
    // strokes.
    for (int k = 0; n - 2 * k > 0; ++k)
        strokes.push_back(Stroke{baseX + k, y - (n - 2 * k) / 2, n - 2 * k});
    return strokes;
}

std::vector<WS_ImportExportLook::Pixel>
WS_ImportExportLook::markerPath(Direction direction, int a, int b, int c, int d, int n,
                                int &arrowX, int &arrowY)
{
    // With room to spare, an export runs level for n / 2 and stops n / 2 short of c, where the
    // arrowhead takes over; an import carries its arrowhead at the start instead.
    if (std::abs(a - c) > n)
    {
        if (direction == EXPORT)
        {
            arrowX = c - n / 2;
            arrowY = d;
            return {{a, b}, {a + n / 2, b}, {c - n / 2, d}};
        }
        arrowX = a;
        arrowY = b;
        return {{a + n / 2, b}, {c - n / 2, d}, {c, d}};
    }
    if (direction == EXPORT)
    {
        arrowX = c;
        arrowY = d;
    }
    else
    {
        // On a short marker the arrowhead sits before the start, so that its tip reaches a.
        arrowX = a - n / 2;
        arrowY = b;
    }
    return {{a, b}, {c, d}};
}

void
WS_ImportExportLook::drawMarker(RE_Render *r, int a, int b, int c, int d, int n)
{
    int ax = 0, ay = 0;
    std::vector<Pixel> path = markerPath(myDirection, a, b, c, d, n, ax, ay);
    setForegroundColor(r);
    r->pushLineStyle(myDashStyle);
    r->pushLineWidth(r->isPicking() ? 4 : 2);
    r->beginLine();
    for (const Pixel &p : path)
        r->vertexI(p.x, p.y);
    r->endLine();
    r->popLineWidth();
    r->pushLineWidth(1);
    for (const Stroke &s : arrowhead(ax, ay, n))
        r->drawLineI(s.x, s.top, s.x, s.top + s.height - 1);
    r->popLineWidth();
    r->popLineStyle();
}
