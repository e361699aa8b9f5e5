/*
 * Draws a scaled-down map of the worksheet and turns pointer events on it into new view offsets.
 * The state supplies the two location sets and the view values; changes in them arrive through
 * onStateChanged and viewChanged, which post a refresh. Both draw and track start from
 * computeExtents, so the picture and the pointer arithmetic use the same rectangles. The geometry
 * itself is left to WS_NavigatorGeometry.
 */
#include "WS_Navigator.h"

#include "LO_Attributes.h"
#include "LO_Look.h"
#include "MSG_Handlers.h"
#include "OP_Underlay.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "SI_Looks.h"
#include "SI_Notify.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "WS_Node.h"
#include "WS_State.h"
#include "WS_Underlay.h"

#include <cmath>

const MSG_Handlers<WS_Navigator> WS_Navigator::theHandlers = {
    MSG_Handlers<WS_Navigator>::onThenBase<&WS_Navigator::onStateChanged>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED),
};

// The panel look fills the navigator before every drawing, so nothing of
// an earlier one (old view outlines, deleted tiles, another project's
// marks) stays.
WS_Navigator::WS_Navigator(WS_State *state)
    : UI_Container(nullptr, SI_Looks::lookOf(SI_Looks::PANEL), 100, 100), myState(state)
{
    // Without a state nothing is registered. The message, tracking and drawing methods then return
    // early, and computeExtents relies on its caller having made that check.
    if (!myState)
        return;
    myState->setNavigator(this);
    myState->addListener(getAddress());
    myState->nodeLocations().addListener(getAddress());
    myState->underlayLocations().addListener(getAddress());
    for (UI_Value *value :
         {myState->getViewOffsetX(), myState->getViewOffsetY(), myState->getViewZoom()})
        if (value)
        {
            value->addInterest(this, static_cast<UI_EventMethod>(&WS_Navigator::viewChanged));
            // Records which values were given the interest, so that the destructor removes it from
            // exactly these and skips the ones that were null here.
            myViewValues.push_back(value);
        }
}

WS_Navigator::~WS_Navigator()
{
    for (UI_Value *value : myViewValues)
        value->removeInterest(this);
    if (!myState)
        return;
    // Another navigator may have registered itself with the same state since, and its entry has to
    // stay.
    if (myState->getNavigator() == this)
        myState->clearNavigator();
    myState->removeListener(getAddress());
    myState->nodeLocations().removeListener(getAddress());
    myState->underlayLocations().removeListener(getAddress());
}

MSG_Message *
WS_Navigator::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Container::handleMessage(msg); });
}

void
WS_Navigator::onStateChanged(const SI_Notify &note)
{
    if (!myState)
        return;
    const MSG_Address &from = note.getSender();
    // The same notice code can come from other senders, so the address decides whether it concerns
    // this map.
    if (from == myState->getAddress() || from == myState->nodeLocations().getAddress() ||
        from == myState->underlayLocations().getAddress())
    {
        ++myRedrawRequests;
        refresh(UI_REFRESH_POSTED);
    }
}

void
WS_Navigator::viewChanged(UI_Event *)
{
    ++myRedrawRequests;
    refresh(UI_REFRESH_POSTED);
}

void
WS_Navigator::computeExtents(WS_NavigatorGeometry::Box &view, WS_NavigatorGeometry::Box &overall)
{
    float w = 0, h = 0;
    myState->getVisibleSize(w, h);
    UI_Value *ox = myState->getViewOffsetX(), *oy = myState->getViewOffsetY();
    UI_Value *z = myState->getViewZoom();
    // Missing view values stand for the home view: offsets 0 and zoom 1.
    view = WS_NavigatorGeometry::viewBox(w, h, ox ? ox->getFloat() : 0.0f,
                                         oy ? oy->getFloat() : 0.0f, z ? z->getFloat() : 1.0f);
    // Starting from the view keeps the overall box usable with no items at all, and keeps the
    // outline inside the map when the view has moved away from every tile.
    overall = view;
    float x0, x1, y0, y1;
    // getBounds writes nothing when it returns false, so the four floats may be read only inside
    // these branches.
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
        // The press fixes both the pointer position and the offsets that go with it. Later drags
        // and the release are measured from these two, not from the previous event, so skipped or
        // tiny steps do not add up to an error.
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
    // A drag that leaves an offset within 0.00001 tells nobody. A release sets and announces both
    // values even if they are equal, with the kind passed along, so listeners hear when the
    // tracking ends.
    for (auto [value, v] : {std::pair<UI_Value *, float>{ox, nx}, {oy, ny}})
        if (kind == RELEASE || std::fabs(value->getFloat() - v) >= 0.00001f)
        {
            value->setFloat(v);
            value->changed(this, kind);
            set = true;
        }
    if (set)
        refresh(UI_REFRESH_NOW);
}

void
WS_Navigator::leftPress(RE_Event &event)
{
    UI_Container::leftPress(event);
    // Event positions are turned into navigator coordinates by taking off the placed corner: an
    // event at x 130 on a navigator placed at 100 is tracked as 30.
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
    // A navigator without any area has nothing to project onto.
    if (w < 1 || h < 1)
        return;
    // The viewport is the navigator's rectangle; the projection maps the
    // overall rectangle onto it.
    const WS_NavigatorGeometry::Projection p(overall, x, y, w, h);
    r.pushClip(x, y, w, h);
    auto fill = [&](const WS_Locations::Rect &item) {
        int px, py, pw, ph;
        p.map(item.x, item.y, item.width, item.height, px, py, pw, ph);
        r.fillRectI(px, py, pw, ph);
    };
    const UT_Color underlayFallback(UT_Color::RGB, 0.35f, 0.35f, 0.45f);
    // Underlays go first so that the tiles lying on them stay visible.
    for (const auto &item : myState->underlayLocations())
    {
        // A location whose underlay record cannot be found is still drawn, with index -1 and the
        // fallback colour handed to the palette.
        const OP_Underlay *record = OP_Underlay::lookup(item.first);
        r.setColor(WS_Underlay::paletteColor(record ? record->getColorIndex() : -1,
                                             underlayFallback));
        fill(item.second);
    }
    for (const auto &item : myState->nodeLocations())
    {
        auto *tile = dynamic_cast<WS_Node *>(UI_Feel::castFromAddress(item.first));
        // Done before the body colour is read, so that a colour depending on the cook state is
        // current. An address that leads to no tile is drawn in plain grey.
        if (tile)
            tile->catchUpCookState();
        r.setColor(tile ? tile->getBodyColor() : UT_Color(UT_Color::RGB, 0.7f, 0.7f, 0.7f));
        fill(item.second);
    }
    // The outline comes last so that no tile covers it, in the look's foreground colour or in
    // white when there are no attributes.
    const LO_Look *look = getLook();
    r.setColor(look && look->getAttributes() ? look->getAttributes()->getForeground()
                                             : UT_Color(UT_Color::RGB, 1.0f, 1.0f, 1.0f));
    int vx, vy, vw, vh;
    p.map(view.xMin, view.yMin, view.xMax - view.xMin + 1, view.yMax - view.yMin + 1, vx, vy, vw,
          vh);
    r.drawRectI(vx, vy, vw, vh);
    r.popClip();
}
