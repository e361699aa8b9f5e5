// Overlay drawing host functions: each passes its arguments on to the
// render context the viewer made current around its call of the overlay
// plug-in, and does nothing when there is none.

#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"
#include "PI_RenderContext.h"

namespace
{
// Looks the context up afresh on each call, so no drawing function holds a pointer from one call
// to the next. Gives null both when there is no plug-in manager and when the manager has no
// current render context. Prints nothing, so a drawing call made at the wrong time leaves no
// trace.
PI_RenderContext *
renderContext()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    return mgr ? mgr->getRenderContext() : nullptr;
}
} // namespace

// The id goes on as given, negative or repeated values included; nothing here remembers which
// object is current.
void
fpiStartNewObject(int id)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->startNewObject(id);
}

void
fpiDrawLine(float x1, float y1, float x2, float y2)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->drawLine(x1, y1, x2, y2);
}

void
fpiDrawRect(float x1, float y1, float x2, float y2)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->drawRect(x1, y1, x2, y2);
}

void
fpiDrawFilledRect(float x1, float y1, float x2, float y2)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->drawFilledRect(x1, y1, x2, y2);
}

void
fpiDrawCircle(float x, float y, float radius)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->drawCircle(x, y, radius);
}

void
fpiDrawFilledCircle(float x, float y, float radius)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->drawFilledCircle(x, y, radius);
}

void
fpiDrawEllipse(float x, float y, float xRadius, float yRadius)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->drawEllipse(x, y, xRadius, yRadius);
}

void
fpiDrawFilledEllipse(float x, float y, float xRadius, float yRadius)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->drawFilledEllipse(x, y, xRadius, yRadius);
}

// Start and extent go on as given: no unit conversion, wrapping or ordering of the angles happens
// here.
void
fpiDrawArc(float x, float y, float radius, float start, float extent)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->drawArc(x, y, radius, start, extent);
}

void
fpiDrawFilledArc(float x, float y, float radius, float start, float extent)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->drawFilledArc(x, y, radius, start, extent);
}

// Begin, vertex and end calls share no state in this layer. Each finds the context for itself, so
// the three reach the same line only while the same render context stays current, and the order of
// the calls is not checked here.
void
fpiBeginLine(void)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->beginLine();
}

void
fpiLineVertex(float x, float y)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->lineVertex(x, y);
}

void
fpiEndLine(void)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->endLine();
}

// Outline and filled polygons differ only in the call that begins them. Both then use
// fpiPolyVertex and fpiEndPoly, so the kind of polygon is passed to the context here and not again
// at the end.
void
fpiBeginPoly(void)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->beginPoly();
}

void
fpiBeginFilledPoly(void)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->beginFilledPoly();
}

void
fpiPolyVertex(float x, float y)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->polyVertex(x, y);
}

void
fpiEndPoly(void)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->endPoly();
}

void
fpiBeginBezier(void)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->beginBezier();
}

void
fpiBezierVertex(float x, float y)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->bezierVertex(x, y);
}

void
fpiEndBezier(void)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->endBezier();
}

// The text pointer is passed on without a null test, and the alignment code without a range check.
void
fpiDrawText(int alignment, float x, float y, float width, float height, const char *text)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->drawText(alignment, x, y, width, height, text);
}

void
fpiSetColor(float red, float green, float blue)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->setColor(red, green, blue);
}

// The style number is not checked here. It is given only at the start; fpiEndLineStyle carries no
// number to say which style it ends.
void
fpiStartLineStyle(int style)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->startLineStyle(style);
}

void
fpiEndLineStyle(void)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->endLineStyle();
}

void
fpiDoRedraw(void)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->doRedraw();
}

// The C interface has no bool, so any non-zero number counts as a lock: 1, 2 and -1 all pass true,
// 0 passes false.
void
fpiSetSelectLock(int lock)
{
    if (PI_RenderContext *ctx = renderContext())
        ctx->setSelectLock(lock != 0);
}
