#include "WS_Navigator.h"

#include "RE_Event.h"
#include "RE_Render.h"
#include "UI_Value.h"
#include "WS_State.h"

#include <cmath>

WS_Navigator::WS_Navigator(WS_State *state)
    : UI_Container(nullptr, nullptr, 100, 100), myState(state)
{
    if (!myState)
        return;
    myState->setNavigator(this);
    myState->addListener(getAddress());
    myState->nodeLocations().addListener(getAddress());
    myState->underlayLocations().addListener(getAddress());
}

WS_Navigator::~WS_Navigator()
{
    if (!myState)
        return;
    if (myState->getNavigator() == this)
        myState->clearNavigator();
    myState->removeListener(getAddress());
    myState->nodeLocations().removeListener(getAddress());
    myState->underlayLocations().removeListener(getAddress());
}

void
WS_Navigator::computeExtents(WS_NavigatorGeometry::Box &view, WS_NavigatorGeometry::Box &overall)
{
    float w = 0, h = 0;
    myState->getVisibleSize(w, h);
    UI_Value *ox = myState->getViewOffsetX(), *oy = myState->getViewOffsetY();
    UI_Value *z = myState->getViewZoom();
    view = WS_NavigatorGeometry::viewBox(w, h, ox ? ox->getFloat() : 0.0f,
                                         oy ? oy->getFloat() : 0.0f, z ? z->getFloat() : 1.0f);
    overall = view;
    float x0, x1, y0, y1;
    if (myState->underlayLocations().getBounds(x0, x1, y0, y1))
        WS_NavigatorGeometry::grow(overall, {x0, y0, x1, y1});
    if (myState->nodeLocations().getBounds(x0, x1, y0, y1))
        WS_NavigatorGeometry::grow(overall, {x0, y0, x1, y1});
}

void
WS_Navigator::track(int kind, int ex, int ey, int w, int h)
{
    if (!myState)
        return;
    UI_Value *ox = myState->getViewOffsetX(), *oy = myState->getViewOffsetY();
    UI_Value *zv = myState->getViewZoom();
    if (!ox || !oy)
        return;
    const float zoom = zv && zv->getFloat() != 0.0f ? zv->getFloat() : 1.0f;
    WS_NavigatorGeometry::Box view, overall;
    computeExtents(view, overall);
    float nx, ny;
    if (kind == PRESS)
    {
        WS_NavigatorGeometry::pressOffset(view, overall, w, h, ex, ey, zoom, ox->getFloat(),
                                          oy->getFloat(), myStartX, myStartY);
        myPressX = ex;
        myPressY = ey;
        nx = myStartX;
        ny = myStartY;
    }
    else
        WS_NavigatorGeometry::dragOffset(overall, w, h, myPressX, myPressY, ex, ey, zoom,
                                         myStartX, myStartY, nx, ny);
    bool set = false;
    for (auto [value, v] : {std::pair<UI_Value *, float>{ox, nx}, {oy, ny}})
        if (kind == RELEASE || std::fabs(value->getFloat() - v) >= 0.00001f)
        {
            value->setFloat(v);
            value->changed(this, kind);
            set = true;
        }
    if (set)
        refresh(0);
}

void
WS_Navigator::leftPress(RE_Event &event)
{
    UI_Container::leftPress(event);
    track(PRESS, event.getX() - getRawPlacedX(), event.getY() - getRawPlacedY(),
          getRawPlacedWidth(), getRawPlacedHeight());
}

void
WS_Navigator::leftDrag(RE_Event &event)
{
    UI_Container::leftDrag(event);
    track(DRAG, event.getX() - getRawPlacedX(), event.getY() - getRawPlacedY(),
          getRawPlacedWidth(), getRawPlacedHeight());
}

void
WS_Navigator::leftRelease(RE_Event &event)
{
    UI_Container::leftRelease(event);
    track(RELEASE, event.getX() - getRawPlacedX(), event.getY() - getRawPlacedY(),
          getRawPlacedWidth(), getRawPlacedHeight());
}

void
WS_Navigator::draw(RE_Render &r)
{
    UI_Container::draw(r);
    if (!myState)
        return;
    WS_NavigatorGeometry::Box view, overall;
    computeExtents(view, overall);
    const int x = getRawPlacedX(), y = getRawPlacedY();
    const int w = getRawPlacedWidth(), h = getRawPlacedHeight();
    const float sx = float(w) / std::max(1.0f, overall.xMax - overall.xMin + 1.0f);
    const float sy = float(h) / std::max(1.0f, overall.yMax - overall.yMin + 1.0f);
    auto fill = [&](float cx, float cy, float cw, float ch) {
        r.fillRectI(x + int((cx - overall.xMin) * sx), y + int((cy - overall.yMin) * sy),
                    std::max(1, int(cw * sx)), std::max(1, int(ch * sy)));
    };
    r.setColor(UT_Color(UT_Color::RGB, 0.35f, 0.35f, 0.45f));
    for (const auto &item : myState->underlayLocations())
        fill(item.second.x, item.second.y, item.second.width, item.second.height);
    r.setColor(UT_Color(UT_Color::RGB, 0.7f, 0.7f, 0.7f));
    for (const auto &item : myState->nodeLocations())
        fill(item.second.x, item.second.y, item.second.width, item.second.height);
    r.setColor(UT_Color(UT_Color::RGB, 1.0f, 1.0f, 1.0f));
    r.drawRectI(x + int((view.xMin - overall.xMin) * sx), y + int((view.yMin - overall.yMin) * sy),
                int((view.xMax - view.xMin + 1) * sx), int((view.yMax - view.yMin + 1) * sy));
}
