/*
 * Passes a plug-in's drawing calls on to a render, and its redraw and pointer lock requests to the
 * overlay object. Each call checks the pointer it needs and does nothing when that is null, so a
 * plug-in may draw at a time when there is no render. Coordinates go through unchanged except in
 * drawText, which turns its box over. Lines, polygons and Bezier curves are built up in the render
 * by a begin call, vertex calls and an end call, with nothing stored here.
 */
#include "IV_PluginContext.h"

#include "RE_Render.h"
#include "UI_Feel.h"
#include "UT_Color.h"

// Both pointers are borrowed: they have to stay valid for as long as the context is in use, and
// the destructor deletes neither.
IV_PluginContext::IV_PluginContext(RE_Render *render, UI_Feel *object)
    : myRender(render), myObject(object)
{
}

IV_PluginContext::~IV_PluginContext() = default;

// The id is pushed together with the object's address, so a pick names both the object and the
// part of it. Outside a pick pass the ids are dropped.
void
IV_PluginContext::startNewObject(int id)
{
    if (myRender && myObject && myRender->isPicking())
        myRender->pushPickId(myObject->getAddress(), id);
}

void
IV_PluginContext::drawLine(float x1, float y1, float x2, float y2)
{
    if (myRender)
        myRender->drawLine(x1, y1, x2, y2);
}

void
IV_PluginContext::drawRect(float x, float y, float width, float height)
{
    if (myRender)
        myRender->drawRect(x, y, width, height);
}

void
IV_PluginContext::drawFilledRect(float x, float y, float width, float height)
{
    if (myRender)
        myRender->fillRect(x, y, width, height);
}

void
IV_PluginContext::drawCircle(float x, float y, float radius)
{
    if (myRender)
        myRender->drawCircle(x, y, radius);
}

void
IV_PluginContext::drawFilledCircle(float x, float y, float radius)
{
    if (myRender)
        myRender->fillCircle(x, y, radius);
}

void
IV_PluginContext::drawEllipse(float x, float y, float xRadius, float yRadius)
{
    if (myRender)
        myRender->drawEllipse(x, y, xRadius, yRadius);
}

void
IV_PluginContext::drawFilledEllipse(float x, float y, float xRadius, float yRadius)
{
    if (myRender)
        myRender->fillEllipse(x, y, xRadius, yRadius);
}

// The start and extent are handed on as they come, so their unit and direction are those of the
// render.
void
IV_PluginContext::drawArc(float x, float y, float radius, float start, float extent)
{
    if (myRender)
        myRender->drawArc(x, y, radius, start, extent);
}

void
IV_PluginContext::drawFilledArc(float x, float y, float radius, float start, float extent)
{
    if (myRender)
        myRender->fillArc(x, y, radius, start, extent);
}

void
IV_PluginContext::beginLine()
{
    if (myRender)
        myRender->beginLine();
}

// Belongs between beginLine and endLine; polygon and Bezier vertices have calls of their own.
void
IV_PluginContext::lineVertex(float x, float y)
{
    if (myRender)
        myRender->vertex(x, y);
}

void
IV_PluginContext::endLine()
{
    if (myRender)
        myRender->endLine();
}

// Starts an outline. It shares polyVertex and endPoly with the filled kind, so the begin call
// alone decides which of the two is drawn.
void
IV_PluginContext::beginPoly()
{
    if (myRender)
        myRender->beginPolygonOutline();
}

void
IV_PluginContext::beginFilledPoly()
{
    if (myRender)
        myRender->beginPolygon(true);
}

void
IV_PluginContext::polyVertex(float x, float y)
{
    if (myRender)
        myRender->polyVertex(x, y);
}

void
IV_PluginContext::endPoly()
{
    if (myRender)
        myRender->endPolygon();
}

void
IV_PluginContext::beginBezier()
{
    if (myRender)
        myRender->beginBezier();
}

void
IV_PluginContext::bezierVertex(float x, float y)
{
    if (myRender)
        myRender->bezierVertex(x, y);
}

void
IV_PluginContext::endBezier()
{
    if (myRender)
        myRender->endBezier();
}

// A box at y 0.25 with height 0.5 is passed on as y 0.75 with height -0.5, which covers the same
// span from 0.25 to 0.75. A null text draws nothing.
void
IV_PluginContext::drawText(int alignment, float x, float y, float width, float height,
                           const char *text)
{
    // The render maps the box's two corners without ordering them: given
    // by its upper corner with a negative height, the box's top comes
    // first in window pixels under the y-up frame transform.
    if (myRender && text)
        myRender->drawText(alignment, x, y + height, width, -height, text);
}

void
IV_PluginContext::setColor(float red, float green, float blue)
{
    if (myRender)
        myRender->setColor(UT_Color(UT_Color::RGB, red, green, blue));
}

// Styles are pushed on the render's stack, so each start needs its own endLineStyle, or the style
// stays on for whatever is drawn next.
void
IV_PluginContext::startLineStyle(int style)
{
    if (myRender)
        myRender->pushLineStyle(style);
}

void
IV_PluginContext::endLineStyle()
{
    if (myRender)
        myRender->popLineStyle();
}

// Needs only the object, so it also works from pointer and image calls, where the render is null.
// The redraw is posted.
void
IV_PluginContext::doRedraw()
{
    if (myObject)
        myObject->refresh(UI_REFRESH_POSTED);
}

void
IV_PluginContext::setSelectLock(bool lock)
{
    if (myObject)
        myObject->setGrab(lock);
}
