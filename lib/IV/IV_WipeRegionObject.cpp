#include "IV_WipeRegionObject.h"

#include "IV_Notify.h"
#include "IV_OverlayCreator.h"
#include "IV_OverlayTypes.h"
#include "IV_State.h"
#include "IV_ViewInfo.h"
#include "RE_Event.h"
#include "RE_Render.h"

#include <cmath>

namespace {

IV_OverlayCreator *theCreator = nullptr;

// The corner inset and arm in window pixels; the handle-size setting does
// not change them.
const int theInset = 28;
const int theArm = 20;

} // namespace

const MSG_Handlers<IV_WipeRegionObject> IV_WipeRegionObject::theHandlers = {
    MSG_Handlers<IV_WipeRegionObject>::on<&IV_WipeRegionObject::onNotify>(
        IV_Notify::getTable(), IV_Notify::SOURCE_CHANGED, IV_Notify::CACHE_CHANGED),
};

IV_WipeRegionObject::IV_WipeRegionObject(IV_State *state) : IV_OverlayObject(state)
{
    setPressHandlers(1, &IV_WipeRegionObject::pressBox, &IV_WipeRegionObject::dragBox,
                     &IV_WipeRegionObject::releaseBox);
    setPressHandlers(2, &IV_WipeRegionObject::pressEdge, &IV_WipeRegionObject::dragEdge,
                     &IV_WipeRegionObject::release);
    setPressHandlers(3, &IV_WipeRegionObject::pressCorner, &IV_WipeRegionObject::dragCorner,
                     &IV_WipeRegionObject::release);
    for (int handle = 1; handle <= 3; ++handle)
        setHoverHandlers(handle, &IV_WipeRegionObject::hover, &IV_WipeRegionObject::hover,
                         &IV_WipeRegionObject::unhover);
    setPickRendered(true);
    readRegion();
}

IV_WipeRegionObject::~IV_WipeRegionObject() = default;

MSG_Message *
IV_WipeRegionObject::handleMessage(MSG_Message *msg)
{
    // Viewer notices other than the region's are taken without effect.
    return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
}

void
IV_WipeRegionObject::onNotify(const IV_Notify &msg)
{
    if (msg.getType() != IV_Notify::WIPE_REGION)
        return;
    readRegion();
    refresh(2);
}

void
IV_WipeRegionObject::readRegion()
{
    IV_State *state = getState();
    if (!state)
        return;
    float region[4];
    state->getWipeRegion(region);
    myBox.left = region[0];
    myBox.bottom = region[1];
    myBox.right = region[0] + region[2];
    myBox.top = region[1] + region[3];
}

void
IV_WipeRegionObject::writeRegion()
{
    if (IV_State *state = getState())
    {
        const float region[4] = {myBox.left, myBox.bottom, myBox.width(), myBox.height()};
        state->setWipeRegion(region);
    }
    refresh(2);
}

void
IV_WipeRegionObject::toViewer(int px, int py, float &x, float &y) const
{
    int width = 0, height = 0;
    if (const IV_State *state = getState())
        state->getViewerSize(width, height);
    x = width > 1 ? float(px) / float(width - 1) : 0.0f;
    y = height > 1 ? float(height - py - 1) / float(height - 1) : 0.0f;
}

void
IV_WipeRegionObject::toPixels(float x, float y, int &px, int &py) const
{
    int width = 0, height = 0;
    if (const IV_State *state = getState())
        state->getViewerSize(width, height);
    px = int(std::floor(float(width - 1) * x + 0.5f));
    py = height - int(std::floor(float(height - 1) * y + 0.5f)) - 1;
}

void
IV_WipeRegionObject::pointer(const RE_Event &event, float &x, float &y) const
{
    toViewer(event.getX(), event.getY(), x, y);
}

void
IV_WipeRegionObject::pressBox(RE_Event &event)
{
    pointer(event, myLastX, myLastY);
    setGrab(true);
}

void
IV_WipeRegionObject::dragBox(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    float x, y;
    pointer(event, x, y);
    const float dx = x - myLastX, dy = y - myLastY;
    myBox.left += dx;
    myBox.right += dx;
    myBox.bottom += dy;
    myBox.top += dy;
    myLastX = x;
    myLastY = y;
    writeRegion();
}

void
IV_WipeRegionObject::releaseBox(RE_Event &event)
{
    dragBox(event);
    release(event);
}

void
IV_WipeRegionObject::pressEdge(RE_Event &event)
{
    myEdge = pickSubId(event);
    setGrab(true);
}

void
IV_WipeRegionObject::dragEdge(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    float x, y;
    pointer(event, x, y);
    myBox.moveEdge(myEdge, myEdge < 2 ? x : y);
    writeRegion();
}

void
IV_WipeRegionObject::pressCorner(RE_Event &event)
{
    myCorner = pickSubId(event);
    myAspect = myBox.aspect();
    setGrab(true);
}

void
IV_WipeRegionObject::dragCorner(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    float x, y;
    pointer(event, x, y);
    myBox.moveCorner(myCorner, x, y, event.isShiftDown(), myAspect);
    writeRegion();
}

void
IV_WipeRegionObject::release(RE_Event &)
{
    if (getGrabFeel() != this)
        return;
    writeRegion();
    myEdge = -1;
    myCorner = -1;
    setGrab(false);
}

void
IV_WipeRegionObject::hover(RE_Event &event)
{
    const int handle = handleIndex(event), sub = pickSubId(event);
    if (handle == myHoverHandle && sub == myHoverSub)
        return;
    myHoverHandle = handle;
    myHoverSub = sub;
    refresh(2);
}

void
IV_WipeRegionObject::unhover(RE_Event &)
{
    if (myHoverHandle == 0 && myHoverSub == 0)
        return;
    myHoverHandle = 0;
    myHoverSub = 0;
    refresh(2);
}

void
IV_WipeRegionObject::draw(RE_Render &r)
{
    paint(r);
}

void
IV_WipeRegionObject::pickDraw(RE_Render &r)
{
    paint(r);
}

void
IV_WipeRegionObject::paint(RE_Render &r)
{
    const IV_ViewInfo &view = getViewer();
    if (view.myDisplayWidthF <= 0 || view.myDisplayHeightF <= 0)
        return;
    // The box in canvas pixels, then in the frame coordinates the overlay
    // draws in.
    int x0, yTop, x1, yBottom;
    toPixels(myBox.left, myBox.top, x0, yTop);
    toPixels(myBox.right, myBox.bottom, x1, yBottom);
    if (x1 <= x0 || yBottom <= yTop)
        return;
    IV_EditBox frame;
    view.viewerToUnit(x0, yTop, frame.left, frame.top);
    view.viewerToUnit(x1, yBottom, frame.right, frame.bottom);
    const bool corners = x1 - x0 >= 2 * theInset && yBottom - yTop >= 2 * theInset - 1;
    const float px = 1.0f / view.myDisplayWidthF, py = 1.0f / view.myDisplayHeightF;
    const float c = corners ? float(theInset) : 0.0f;
    drawHandles(r, *this, frame, c * px, c * py, float(theArm) * px, float(theArm) * py, 1, 2, 3,
                myHoverHandle, myHoverSub);
}

void
IV_WipeRegionObject::drawHandles(RE_Render &r, const IV_OverlayObject &object,
                                 const IV_EditBox &box, float cx, float cy, float ax, float ay,
                                 int boxHandle, int edgeHandle, int cornerHandle,
                                 int hoverHandle, int hoverSub)
{
    const bool picking = r.isPicking();
    if (picking)
    {
        object.pushPickName(r, boxHandle, 0);
        r.fillRect(box.left, box.bottom, box.width(), box.height());
        r.pushLineWidth(5);
    }
    const float l = box.left, rt = box.right, b = box.bottom, t = box.top;
    const float edges[4][4] = {{l, b + cy, l, t - cy},
                               {rt, b + cy, rt, t - cy},
                               {l + cx, b, rt - cx, b},
                               {l + cx, t, rt - cx, t}};
    for (int sub = 0; sub < 4; ++sub)
    {
        object.pushPickName(r, edgeHandle, sub);
        r.pushColor(gadgetColor(1, hoverHandle == edgeHandle && hoverSub == sub));
        r.drawLine(edges[sub][0], edges[sub][1], edges[sub][2], edges[sub][3]);
        r.popColor();
    }
    if (cx > 0 && cy > 0)
    {
        for (int sub = 0; sub < 4; ++sub)
        {
            const float x = (sub == 1 || sub == 3) ? rt : l;
            const float y = sub >= 2 ? t : b;
            const float sx = (sub == 1 || sub == 3) ? -ax : ax;
            const float sy = sub >= 2 ? -ay : ay;
            object.pushPickName(r, cornerHandle, sub);
            r.pushColor(gadgetColor(0, hoverHandle == cornerHandle && hoverSub == sub));
            r.drawLine(x, y, x + sx, y);
            r.drawLine(x, y, x, y + sy);
            r.popColor();
        }
    }
    if (picking)
        r.popLineWidth();
}

bool
IV_WipeRegionObject::registerType()
{
    if (!theCreator)
        theCreator = new IV_OverlayCreator("Edit Wipe Region", "wipeRegion", &create);
    return theCreator != nullptr;
}

IV_OverlayCreator *
IV_WipeRegionObject::getCreator()
{
    return theCreator;
}

void
IV_WipeRegionObject::removeType()
{
    delete theCreator;
    theCreator = nullptr;
}

IV_Overlay *
IV_WipeRegionObject::create(UI_Object *, IV_State *state, const char *name)
{
    return IV_OverlayTypes::makeOverlay(state, theCreator, name, new IV_WipeRegionObject(state),
                                        true);
}
