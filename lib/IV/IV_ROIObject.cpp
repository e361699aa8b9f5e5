/*
 * Turns the viewer's region of interest into a box in frame coordinates, lets the handles move
 * that box, and turns it back into image pixels when a drag is released. During a drag only the
 * box changes; the state receives the region at the release. Region notices and view changes load
 * the box again from the state. The handle numbers given in the constructor and in paint must
 * agree, since they tie what is drawn to what a press does.
 */
#include "IV_ROIObject.h"

#include "IM_Region.h"
#include "IV_Notify.h"
#include "IV_OverlayCreator.h"
#include "IV_OverlayTypes.h"
#include "IV_State.h"
#include "IV_ViewInfo.h"
#include "RE_Event.h"
#include "RE_Render.h"

#include <cmath>

namespace {

// Made by registerType and deleted by removeType; create passes it on as it stands, null included.
IV_OverlayCreator *theCreator = nullptr;

// The corner inset and arm in window pixels.
const float theInset = 28.0f;
// Shorter than the inset, so a gap of 8 pixels parts each corner arm from the edge line beside it.
const float theArm = 20.0f;

} // namespace

const MSG_Handlers<IV_ROIObject> IV_ROIObject::theHandlers = {
    MSG_Handlers<IV_ROIObject>::onThenBase<&IV_ROIObject::onNotify>(
        IV_Notify::getTable(), IV_Notify::REGION_OF_INTEREST),
};

IV_ROIObject::IV_ROIObject(IV_State *state) : IV_RegionEditObject(state)
{
    // The class is named explicitly because pressEdge and pressCorner are members of the base
    // class while the drag handlers belong to this one, so the pointer types differ and the
    // template argument could not be deduced. The box handlers below all belong to this class.
    setPressHandlers<IV_ROIObject>(1, &IV_ROIObject::pressEdge, &IV_ROIObject::dragEdge,
                                   &IV_ROIObject::release);
    setPressHandlers<IV_ROIObject>(2, &IV_ROIObject::pressCorner, &IV_ROIObject::dragCorner,
                                   &IV_ROIObject::release);
    setPressHandlers(3, &IV_ROIObject::pressBox, &IV_ROIObject::dragBox, &IV_ROIObject::release);
    if (state)
    {
        // The box is loaded before the mode is switched on, so it already holds the region by
        // then. Without a state it keeps its default.
        readRegion();
        state->setROIMode(true, true);
    }
}

IV_ROIObject::~IV_ROIObject() = default;

MSG_Message *
IV_ROIObject::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_OverlayObject::handleMessage(msg); });
}

void
IV_ROIObject::onNotify(const IV_Notify &)
{
    readRegion();
}

void
IV_ROIObject::handleChanged()
{
    refresh(UI_REFRESH_POSTED);
    readRegion();
}

void
IV_ROIObject::viewChanged()
{
    // The factor between pixels and frame units depends on the view, so the same region gives
    // another box after a zoom.
    readRegion();
    refresh(UI_REFRESH_POSTED);
}

void
IV_ROIObject::unitsPerPixel(float &ux, float &uy) const
{
    // Zero tells the callers that there is no usable scale, as when there is no state.
    ux = uy = 0.0f;
    if (const IV_State *state = getState())
        state->getUnitsPerPixel(ux, uy);
}

void
IV_ROIObject::readRegion()
{
    const IV_State *state = getState();
    float ux, uy;
    unitsPerPixel(ux, uy);
    // Without a usable scale the box stays as it was.
    if (!state || ux <= 0 || uy <= 0)
        return;
    const IM_Region &roi = state->getROI();
    myBox.left = float(roi.getX()) * ux;
    // ux is the frame length of one image pixel, and the right edge is the one just past the last
    // pixel. With ux 0.001, a region at x 200 of width 400 gives a box from 0.2 to 0.6.
    myBox.right = float(roi.getX() + roi.getWidth()) * ux;
    myBox.bottom = float(roi.getY()) * uy;
    myBox.top = float(roi.getY() + roi.getHeight()) * uy;
}

IM_Region
IV_ROIObject::toRegion(const IV_EditBox &box) const
{
    float ux, uy;
    unitsPerPixel(ux, uy);
    const IV_State *state = getState();
    if (!state || ux <= 0 || uy <= 0)
        return IM_Region();
    float sx = 1.0f, sy = 1.0f;
    state->getScaleFactor(sx, sy);
    if (sx <= 0 || sy <= 0)
        return IM_Region();
    // Each edge to a pixel of the scaled image, rounded there: the pixels
    // the user sees. The box of those pixels then goes to full size by its
    // edges, so that a region read and written back unchanged stays as it
    // was at any scale.
    auto pixel = [](float v, float unit, float scale) {
        // The unit divided by the scale is the frame length of one scaled pixel. Adding a half
        // before floor rounds to the nearest edge, for negative values too.
        return int(std::floor(v / (unit / scale) + 0.5f));
    };
    auto full = [](int edge, float scale) { return int(std::floor(float(edge) / scale + 0.5f)); };
    // With ux 0.001 and scale 0.5, a box from 0.2 to 0.6 has scaled edges 100 and 300, so x1 is
    // 100 and x2, the last pixel inside, is 299. At full size the edges are 200 and 600, which
    // gives a width of 400.
    const int x1 = pixel(box.left, ux, sx), x2 = pixel(box.right, ux, sx) - 1;
    const int y1 = pixel(box.bottom, uy, sy), y2 = pixel(box.top, uy, sy) - 1;
    const int left = full(x1, sx), right = full(x2 + 1, sx);
    const int bottom = full(y1, sy), top = full(y2 + 1, sy);
    return IM_Region(right - left, top - bottom, left, bottom);
}

void
IV_ROIObject::writeRegion()
{
    if (IV_State *state = getState())
        state->setROI(toRegion(myBox));
    refresh(UI_REFRESH_POSTED);
}

void
IV_ROIObject::pointer(const RE_Event &event, float &x, float &y) const
{
    getViewer().viewerToUnit(event.getX(), event.getY(), x, y);
}

void
IV_ROIObject::dragEdge(RE_Event &event)
{
    float x, y;
    pointer(event, x, y);
    if (dragEdgeTo(x, y))
        refresh(UI_REFRESH_POSTED);
}

void
IV_ROIObject::dragCorner(RE_Event &event)
{
    float x, y;
    pointer(event, x, y);
    if (dragCornerTo(x, y, event.isShiftDown()))
        refresh(UI_REFRESH_POSTED);
}

void
IV_ROIObject::pressBox(RE_Event &event)
{
    float x, y;
    pointer(event, x, y);
    // Remembers where in the box the press fell, so that the box does not jump to the pointer:
    // left edge 0.2 and press at 0.3 keep 0.1, and a drag to 0.5 then puts the left edge at 0.4.
    myGrabX = x - myBox.left;
    myGrabY = y - myBox.bottom;
    setGrab(true);
}

void
IV_ROIObject::dragBox(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    float x, y;
    pointer(event, x, y);
    // Taken before the left and bottom edges move, as both sizes are worked out from the edges.
    const float w = myBox.width(), h = myBox.height();
    myBox.left = x - myGrabX;
    myBox.bottom = y - myGrabY;
    myBox.right = myBox.left + w;
    myBox.top = myBox.bottom + h;
    refresh(UI_REFRESH_POSTED);
}

void
IV_ROIObject::release(RE_Event &)
{
    // Tested before endDrag, which drops the grab. A release without the grab writes nothing.
    if (getGrabFeel() == this)
        writeRegion();
    endDrag();
}

void
IV_ROIObject::paint(RE_Render &r)
{
    const IV_ViewInfo &view = getViewer();
    if (view.myDisplayWidthF <= 0 || view.myDisplayHeightF <= 0)
        return;
    // An empty box is not drawn in the pick pass either, so it cannot be grabbed.
    if (myBox.width() <= 0 || myBox.height() <= 0)
        return;
    const float px = 1.0f / view.myDisplayWidthF, py = 1.0f / view.myDisplayHeightF;
    float cx = theInset * px, cy = theInset * py;
    // When the insets do not fit on either axis, both become 0, and drawHandles then draws
    // full-length edges and no corners. On a display 1000 pixels wide this happens below a box
    // width of 0.056.
    if (2 * cx > myBox.width() || 2 * cy > myBox.height())
        cx = cy = 0.0f;
    drawHandles(r, myBox, cx, cy, theArm * px, theArm * py, 3, 1, 2);
}

bool
IV_ROIObject::registerType()
{
    if (!theCreator)
        theCreator = new IV_OverlayCreator("Edit ROI", "roi", &create);
    return theCreator != nullptr;
}

IV_OverlayCreator *
IV_ROIObject::getCreator()
{
    return theCreator;
}

void
IV_ROIObject::removeType()
{
    delete theCreator;
    theCreator = nullptr;
}

IV_Overlay *
IV_ROIObject::create(UI_Object *, IV_State *state, const char *name)
{
    return IV_OverlayTypes::makeOverlay(state, theCreator, name, new IV_ROIObject(state), true);
}
