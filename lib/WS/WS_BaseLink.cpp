#include "WS_BaseLink.h"

#include "RE_Render.h"
#include "WS_FeelHelp.h"

typedef WS_WireRoute::Pixel Pixel;

WS_BaseLink::WS_BaseLink() : UI_Feel(nullptr, 1, 1)
{
    // Hit only through the pick image, into which a link draws nothing.
    setPickRendered(true);
}

WS_BaseLink::~WS_BaseLink() = default;

Pixel
WS_BaseLink::toPlaced(const Pixel &p) const
{
    return WS_FeelHelp::toPlaced(*this, p);
}

void
WS_BaseLink::drawSegment(RE_Render &r, const WS_WireRoute::Segment &segment, int n,
                         bool straight, bool arrow)
{
    if (r.isPicking())
        return;
    WS_WireRoute::Segment s = segment;
    s.from = toPlaced(segment.from);
    s.to = toPlaced(segment.to);
    r.pushLineWidth(1);
    r.beginLine();
    for (const Pixel &p : WS_WireRoute::segmentPath(s, n, straight))
        r.vertexI(p.x, p.y);
    r.endLine();
    if (arrow)
    {
        // Horizontal strokes of a triangle with base n whose tip is the
        // end point, pointing into the end rectangle.
        const int dir = s.type == WS_WireRoute::DOWN ? -1 : 1;
        for (int k = 0; k < n / 2; ++k)
            r.drawLineI(s.to.x - k, s.to.y + dir * k, s.to.x + k, s.to.y + dir * k);
    }
    r.popLineWidth();
}
