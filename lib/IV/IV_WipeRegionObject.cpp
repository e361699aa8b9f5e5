/*
 * Lets the user drag the wipe region's box, edges and corners. myBox is the working copy in viewer
 * coordinates: readRegion fills it at construction and on each WIPE_REGION notice, the drag
 * handlers change it, and writeRegion hands it back to the state and asks for a redraw. Pointer
 * positions come in through toViewer; paint goes the other way through toPixels and then into the
 * image's unit coordinates.
 */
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
    MSG_Handlers<IV_WipeRegionObject>::on<&IV_WipeRegionObject::onWipeRegionChanged>(
        IV_Notify::getTable(), IV_Notify::WIPE_REGION),
};

IV_WipeRegionObject::IV_WipeRegionObject(IV_State *state) : IV_RegionEditObject(state)
{
    // The numbers 1, 2 and 3 are the handles that paint passes to drawHandles, so both places have
    // to agree.
    setPressHandlers(1, &IV_WipeRegionObject::pressBox, &IV_WipeRegionObject::dragBox,
                     &IV_WipeRegionObject::releaseBox);
    setPressHandlers<IV_WipeRegionObject>(2, &IV_WipeRegionObject::pressEdge,
                                          &IV_WipeRegionObject::dragEdge,
                                          &IV_WipeRegionObject::release);
    setPressHandlers<IV_WipeRegionObject>(3, &IV_WipeRegionObject::pressCorner,
                                          &IV_WipeRegionObject::dragCorner,
                                          &IV_WipeRegionObject::release);
    // Fetches the region as it stands now; later changes arrive as notices.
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
IV_WipeRegionObject::onWipeRegionChanged(const IV_Notify &)
{
    readRegion();
    refresh(UI_REFRESH_POSTED);
}

void
IV_WipeRegionObject::readRegion()
{
    IV_State *state = getState();
    if (!state)
        return;
    // The state holds left, bottom, width and height, while the box holds its four sides: {0.2,
    // 0.3, 0.5, 0.4} becomes left 0.2, bottom 0.3, right 0.7, top 0.7. writeRegion does the
    // reverse.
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
    refresh(UI_REFRESH_POSTED);
}

void
IV_WipeRegionObject::toViewer(int px, int py, float &x, float &y) const
{
    int width = 0, height = 0;
    if (const IV_State *state = getState())
        state->getViewerSize(width, height);
    // The last pixel maps to exactly 1, hence the size less one: on a canvas 101 wide and high, px
    // 50 gives 0.5, and py 0 gives y = 1 while py 100 gives 0. A canvas of one pixel or none gives
    // 0 instead of a division by zero.
    x = width > 1 ? float(px) / float(width - 1) : 0.0f;
    y = height > 1 ? float(height - py - 1) / float(height - 1) : 0.0f;
}

void
IV_WipeRegionObject::toPixels(float x, float y, int &px, int &py) const
{
    int width = 0, height = 0;
    if (const IV_State *state = getState())
        state->getViewerSize(width, height);
    // Rounds to the nearest pixel; floor keeps that true for negative positions, when the box
    // reaches past the left or bottom of the canvas.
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
    // releaseBox comes through here too, so without the grab neither a drag nor a release moves
    // the box.
    if (getGrabFeel() != this)
        return;
    float x, y;
    pointer(event, x, y);
    // The step is taken from the previous event, not from the press, so myLastX and myLastY must
    // be updated each time: a pointer going 0.40, 0.45, 0.47 moves the box by 0.05 and then 0.02.
    // Equal steps on opposite sides keep its size.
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
    // Applies the last stretch of movement before the drag ends.
    dragBox(event);
    release(event);
}

void
IV_WipeRegionObject::dragEdge(RE_Event &event)
{
    float x, y;
    pointer(event, x, y);
    if (dragEdgeTo(x, y))
        writeRegion();
}

void
IV_WipeRegionObject::dragCorner(RE_Event &event)
{
    float x, y;
    pointer(event, x, y);
    // Shift is read at each event, so the aspect can be held or let go in the middle of a drag.
    if (dragCornerTo(x, y, event.isShiftDown()))
        writeRegion();
}

void
IV_WipeRegionObject::release(RE_Event &)
{
    // The final write happens only if this object holds the grab, which is tested before endDrag;
    // endDrag itself runs in either case.
    if (getGrabFeel() == this)
        writeRegion();
    endDrag();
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
    // Rows count downwards, so the top edge has the smaller number. A box that is inverted, or
    // rounds to no width or height, is not drawn.
    if (x1 <= x0 || yBottom <= yTop)
        return;
    IV_EditBox frame;
    view.viewerToUnit(x0, yTop, frame.left, frame.top);
    view.viewerToUnit(x1, yBottom, frame.right, frame.bottom);
    // Insets at both ends need 2 * 28 = 56 columns and a row difference of 55. A box of 60 by 50
    // fails on the rows, so its inset becomes 0, while the arms stay at 20 pixels.
    const bool corners = x1 - x0 >= 2 * theInset && yBottom - yTop >= 2 * theInset - 1;
    const float px = 1.0f / view.myDisplayWidthF, py = 1.0f / view.myDisplayHeightF;
    const float c = corners ? float(theInset) : 0.0f;
    drawHandles(r, frame, c * px, c * py, float(theArm) * px, float(theArm) * py, 1, 2, 3);
}

bool
IV_WipeRegionObject::registerType()
{
    // Repeated calls keep the first creator.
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
