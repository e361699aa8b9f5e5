/*
 * Draws a worksheet wire, with its arrowhead when exported, and finds how many channels an output
 * carries. drawWire maps the wire from canvas to placed pixels, then strokes the path that
 * WS_WireRoute works out. Its pushes of colour, line style and width must each be popped again, in
 * reverse order.
 */
#include "WS_BaseConnection.h"

#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "RE_Render.h"
#include "UT_Matrix3.h"
#include "UT_QuietErrors.h"
#include "WS_FeelHelp.h"
#include "WS_AttributesList.h"
#include "WS_ImportExportLook.h"

#include <cstdlib>

typedef WS_WireRoute::Pixel Pixel;

WS_BaseConnection::WS_BaseConnection() : UI_Feel(nullptr, 1, 1)
{
    // Found only where the wire is drawn, not over its whole bounding box,
    // which covers the tiles it runs between.
    setPickRendered(true);
}

WS_BaseConnection::~WS_BaseConnection() = default;

Pixel
WS_BaseConnection::toPlaced(const Pixel &p) const
{
    return WS_FeelHelp::toPlaced(*this, p);
}

int
WS_BaseConnection::outputChannels(PJ_Project *project, OP_Node *node, int output)
{
    // The test for a negative output comes before the cast, which would turn it into a huge
    // number.
    if (!project || !node || output < 0 || unsigned(output) >= node->getNumOutputs())
        return 0;
    UT_QuietErrors quiet;
    IM_Context at(project->getCurrentSample());
    at.setReferenceKind(IM_Context::OUTPUT);
    at.setReferenceIndex(output);
    IM_ImgDesc desc;
    // An image that cannot be described counts as 0 channels, the same answer as for a missing
    // node.
    if (!node->getInfo(desc, at))
        return 0;
    return desc.getChannels();
}

void
WS_BaseConnection::drawWire(RE_Render &r, const WS_WireRoute::Wire &wire, int level,
                            bool selected)
{
    WS_AttributesList *list = WS_AttributesList::get();
    if (!list)
        return;
    const bool pick = r.isPicking();
    r.pushColor(selected ? list->getConnectionColor(6) : list->getConnectionColor(level));
    // Dash style 2: 4 pixels on, 4 off.
    r.pushLineStyle(WS_WireRoute::dashed(level, selected, pick) ? 2 : 0);
    r.pushLineWidth(pick ? 4 : 2);
    // A copy, so the caller's wire stays in canvas pixels. Without a parent or a transform it is
    // drawn unmapped.
    WS_WireRoute::Wire placed = wire;
    // One transform for the three points.
    UT_Matrix3 m;
    UI_Feel *parent = getParent();
    if (parent && parent->buildTransform(m, true, true))
    {
        m.transformToPixel(float(wire.from.x), float(wire.from.y), placed.from.x, placed.from.y);
        m.transformToPixel(float(wire.to.x), float(wire.to.y), placed.to.x, placed.to.y);
        // Only the height of bottom matters, so the mapped x is dropped.
        int x = 0;
        m.transformToPixel(float(wire.from.x), float(wire.bottom), x, placed.bottom);
    }
    r.beginLine();
    for (const Pixel &p : WS_WireRoute::path(placed))
        r.vertexI(p.x, p.y);
    r.endLine();
    r.popLineWidth();
    if (wire.exported)
    {
        // The arrowhead stands on the start when there is room for the
        // bend, else its tip does.
        const int e = placed.stub;
        // With e = 16 and a = 100, an end at x 130 leaves base at 100, while an end at 110 moves
        // it to 92.
        const int a = placed.from.x, b = placed.from.y;
        const int base = std::abs(a - placed.to.x) > e ? a : a - e / 2;
        r.pushLineWidth(1);
        // The last pixel is included: top 10 and height 5 cover rows 10 to 14.
        for (const WS_ImportExportLook::Stroke &s : WS_ImportExportLook::arrowhead(base, b, e))
            r.drawLineI(s.x, s.top, s.x, s.top + s.height - 1);
        r.popLineWidth();
    }
    r.popLineStyle();
    r.popColor();
}
