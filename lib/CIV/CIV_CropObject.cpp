/*
 * Shows a node's crop rectangle over its input image and lets it be moved whole, by an edge or by
 * a corner. updateRect finds where the input image lies in the viewer, and viewChanged reads the
 * parameters into myBox, which is kept in that image's unit coordinates. The drag handlers change
 * only myBox; the node is written once, at the release, through write. For drawing, toFrame takes
 * points from the image's unit space to the viewer's.
 */
#include "CIV_CropObject.h"

#include "CIV_HandleOverlay.h"
#include "CIV_State.h"
#include "IM_Context.h"
#include "IV_OverlayCreator.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>

namespace {

IV_OverlayCreator *theCreator = nullptr;
// The order is relied on by index: viewChanged reads and write stores left, bottom, width and
// height in these places, and the first two alone make up the position.
const char *const theNames[4] = {"corner.x", "corner.y", "size.width", "size.height"};
// The corner inset and arm in screen pixels; the grab tolerance in a pick
// pass.
const float theInset = 28.0f;
const float theArm = 20.0f;
const int thePickWidth = 5;

} // namespace

// Handle 1 is the inside, 2 the edges and 3 the corners, the same numbers paint gives as pick
// names. Edges and corners share a release because both can change the size. The ids are zeroed
// before viewChanged runs, since it tests them.
CIV_CropObject::CIV_CropObject(IV_State *state) : CIV_OverlayObject(state)
{
    for (PRM_Id &id : myParms)
        id = PRM_Id(0);
    myRect.clear();
    setPressHandlers(1, &CIV_CropObject::pressMove, &CIV_CropObject::dragMove,
                     &CIV_CropObject::releaseMove);
    setPressHandlers(2, &CIV_CropObject::pressEdge, &CIV_CropObject::dragEdge,
                     &CIV_CropObject::releaseRect);
    setPressHandlers(3, &CIV_CropObject::pressCorner, &CIV_CropObject::dragCorner,
                     &CIV_CropObject::releaseRect);
    for (int handle = 1; handle <= 3; ++handle)
        setHoverHandlers(handle, &CIV_CropObject::hover, &CIV_CropObject::hover,
                         &CIV_CropObject::unhover);
    setPickRendered(true);
    viewChanged();
}

CIV_CropObject::~CIV_CropObject() = default;

// Lays out the input's image in the viewer. The size comes from the node at the current time, or
// from the state's default when there is no node, the query fails or a dimension is not positive.
void
CIV_CropObject::updateRect()
{
    IV_State *state = getState();
    if (!state)
        return;
    int width = 0, height = 0;
    bool found = false;
    if (OP_Node *node = getNode())
    {
        // Errors raised by the size query go to this local list and are dropped with it. The list
        // has to be popped before the block ends, or the manager would be left with a list that no
        // longer exists.
        UT_ErrorList dropped;
        UT_ErrorMgr *errors = UT_ErrorMgr::get();
        if (errors)
            errors->pushErrorList(&dropped);
        found = node->getInputFullSizeClamped(width, height, IM_Context(state->getCurrentTime()),
                                              0) &&
                width > 0 && height > 0;
        if (errors)
            errors->popErrorList();
    }
    if (!found)
        state->getDefaultImageSize(width, height);
    state->computeViewInfo(myRect, width, height);
    myImageSize[0] = width;
    myImageSize[1] = height;
    refresh(UI_REFRESH_POSTED);
}

void
CIV_CropObject::handleChanged()
{
    updateRect();
    CIV_OverlayObject::handleChanged();
    OP_Node *node = getNode();
    for (int i = 0; i < 4; ++i)
    {
        // Reset first, so a name the node lacks stays 0 and viewChanged uses the default for it.
        myParms[i] = PRM_Id(0);
        if (node)
            node->getParmAddress(theNames[i], myParms[i]);
    }
    viewChanged();
}

void
CIV_CropObject::sizeChanged()
{
    // myBox needs no change here: it is relative to the image, so it follows the new rectangle by
    // itself.
    updateRect();
    refresh(UI_REFRESH_POSTED);
}

void
CIV_CropObject::viewChanged()
{
    updateRect();
    myBox = IV_EditBox();
    OP_Node *node = getNode();
    CIV_State *state = getCivState();
    if (node && state)
    {
        const UT_Frame &t = state->getCurrentTime();
        // The default is the whole image, and each value that cannot be read keeps its part of it.
        // A corner of 0.25, 0.1 with a size of 0.5, 0.6 gives right 0.75 and top 0.7.
        float v[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        for (int i = 0; i < 4; ++i)
        {
            float value;
            if (myParms[i].getValue() != 0 && node->evalFloat(myParms[i], value, t) &&
                std::isfinite(value))
                v[i] = value;
        }
        myBox.left = v[0];
        myBox.bottom = v[1];
        myBox.right = v[0] + v[2];
        myBox.top = v[1] + v[3];
    }
    refresh(UI_REFRESH_POSTED);
}

bool
CIV_CropObject::isShown() const
{
    // The node's first output, the source the viewer shows by default,
    // reads as kind 0, index 0.
    const CIV_State *state = getCivState();
    return state && state->getViewerSourceKind(0) == 0 && state->getViewerSourceIndex(0) == 0;
}

// Gives the event's position in the same unit space as myBox, so handlers can assign or add it
// without converting.
void
CIV_CropObject::pointer(const RE_Event &event, float &x, float &y) const
{
    myRect.viewerToUnit(event.getX(), event.getY(), x, y);
}

// Converts in place from the image's unit space to the viewer's. With the image 50 pixels in from
// the left and 200 wide in a view of 400, x = 0.5 becomes (50 + 100) / 400 = 0.375. A view without
// size leaves the point as it is.
void
CIV_CropObject::toFrame(float &x, float &y) const
{
    const IV_ViewInfo &view = getViewer();
    if (!(view.myDisplayWidthF > 0.0f) || !(view.myDisplayHeightF > 0.0f))
        return;
    const float dx = float(myRect.myOriginX - view.myOriginX);
    // The origins are measured from the top while unit y grows upwards, so the gap is taken
    // between the bottom edges: a view at 0 of height 300 and an image at 40 of height 200 give
    // 300 - 240 = 60.
    const float dy = float((view.myOriginY + view.myDisplayHeight) -
                           (myRect.myOriginY + myRect.myDisplayHeight));
    x = (dx + x * myRect.myDisplayWidthF) / view.myDisplayWidthF;
    y = (dy + y * myRect.myDisplayHeightF) / view.myDisplayHeightF;
}

void
CIV_CropObject::draw(RE_Render &r)
{
    paint(r);
}

void
CIV_CropObject::pickDraw(RE_Render &r)
{
    paint(r);
}

void
CIV_CropObject::paint(RE_Render &r)
{
    // Returning here in a pick pass as well means that a hidden rectangle offers nothing to grab.
    if (!isShown() || !(myRect.myDisplayWidthF > 0.0f) || !(myRect.myDisplayHeightF > 0.0f))
        return;
    // Everything in the rectangle's unit space, taken into the frame.
    float mx = theInset / myRect.myDisplayWidthF, my = theInset / myRect.myDisplayHeightF;
    // The corners need 28 pixels at each end. A box 50 pixels wide is under 56, so both insets
    // drop to 0: the edges then run their full length and the corners are left out.
    if (2 * mx > myBox.width() || 2 * my > myBox.height())
        mx = my = 0.0f;
    const float kx = theArm / myRect.myDisplayWidthF, ky = theArm / myRect.myDisplayHeightF;
    auto line = [&](float x1, float y1, float x2, float y2) {
        toFrame(x1, y1);
        toFrame(x2, y2);
        r.drawLine(x1, y1, x2, y2);
    };
    const float l = myBox.left, rt = myBox.right, b = myBox.bottom, t = myBox.top;
    const bool picking = r.isPicking();
    // The inside is filled only for picking and comes before the edges and corners, which are
    // drawn over it.
    if (picking)
    {
        float x1 = l, y1 = b, x2 = rt, y2 = t;
        toFrame(x1, y1);
        toFrame(x2, y2);
        pushPickName(r, 1, 0);
        r.fillRect(x1, y1, x2 - x1, y2 - y1);
        r.pushLineWidth(thePickWidth);
    }
    // Parts are left, right, bottom, top. dragEdge depends on this order when it takes x for parts
    // below 2 and y for the others.
    const float edges[4][4] = {{l, b + my, l, t - my},
                               {rt, b + my, rt, t - my},
                               {l + mx, b, rt - mx, b},
                               {l + mx, t, rt - mx, t}};
    for (int part = 0; part < 4; ++part)
    {
        pushPickName(r, 2, part);
        r.pushColor(gadgetColor(1, myHoverHandle == 2 && myHoverPart == part));
        line(edges[part][0], edges[part][1], edges[part][2], edges[part][3]);
        r.popColor();
    }
    if (mx > 0.0f && my > 0.0f)
        for (int part = 0; part < 4; ++part)
        {
            // Parts 0 to 3 are bottom left, bottom right, top left and top right. The signs below
            // turn both arms inwards along the edges.
            const bool right = part == 1 || part == 3, top = part >= 2;
            const float x = right ? rt : l, y = top ? t : b;
            pushPickName(r, 3, part);
            r.pushColor(gadgetColor(0, myHoverHandle == 3 && myHoverPart == part));
            line(x, y, x, y + (top ? -ky : ky));
            line(x, y, x + (right ? -kx : kx), y);
            r.popColor();
        }
    if (picking)
        r.popLineWidth();
}

// --- Interaction ------------------------------------------------------------------

void
CIV_CropObject::pressMove(RE_Event &event)
{
    pointer(event, myLastPoint[0], myLastPoint[1]);
    setGrab(true);
}

void
CIV_CropObject::dragMove(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    float x, y;
    pointer(event, x, y);
    // Works from the previous event, so each step adds to the last. Opposite sides get the same
    // offset, which keeps the size.
    const float dx = x - myLastPoint[0], dy = y - myLastPoint[1];
    myBox.left += dx;
    myBox.right += dx;
    myBox.bottom += dy;
    myBox.top += dy;
    myLastPoint[0] = x;
    myLastPoint[1] = y;
    refresh(UI_REFRESH_POSTED);
}

void
CIV_CropObject::releaseMove(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    // Takes in the release point before writing. The grab must still be held, because dragMove
    // does nothing without it.
    dragMove(event);
    commitPosition();
    setGrab(false);
}

void
CIV_CropObject::pressEdge(RE_Event &event)
{
    // The edge is fixed at the press, so the drag keeps to it wherever the pointer goes.
    myPressEdge = pickSubId(event);
    setGrab(true);
}

void
CIV_CropObject::dragEdge(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    float x, y;
    pointer(event, x, y);
    myBox.moveEdge(myPressEdge, myPressEdge < 2 ? x : y);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_CropObject::pressCorner(RE_Event &event)
{
    myPressCorner = pickSubId(event);
    // Taken once at the press, so pressing Shift later in the drag still restores the shape the
    // box had at the start, not one the drag has already changed.
    myAspect = myBox.aspect();
    setGrab(true);
}

void
CIV_CropObject::dragCorner(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    float x, y;
    pointer(event, x, y);
    const bool keep = event.isShiftDown();
    myBox.moveCorner(myPressCorner, x, y, keep, myAspect);
    if (keep)
    {
        // Never below one pixel of the input on either axis: the dragged
        // corner stops there, the opposite one stays.
        const float px = 1.0f / float(std::max(1, myImageSize[0])),
                    py = 1.0f / float(std::max(1, myImageSize[1]));
        // On an input of 200 by 100 the smallest box is 0.005 wide and 0.01 high. The max with 1
        // above avoids dividing by zero when no size is known.
        const bool right = myPressCorner == 1 || myPressCorner == 3, top = myPressCorner >= 2;
        if (myBox.width() < px)
        {
            if (right)
                myBox.right = myBox.left + px;
            else
                myBox.left = myBox.right - px;
        }
        if (myBox.height() < py)
        {
            if (top)
                myBox.top = myBox.bottom + py;
            else
                myBox.bottom = myBox.top - py;
        }
    }
    refresh(UI_REFRESH_POSTED);
}

// Writes the box as the last drag step left it; the release event's own position is not read.
void
CIV_CropObject::releaseRect(RE_Event &)
{
    if (getGrabFeel() != this)
        return;
    commitRect();
    setGrab(false);
}

void
CIV_CropObject::hover(RE_Event &event)
{
    // CIVtrackHover updates the handle and part that paint compares for highlighting, and a redraw
    // is posted only when it returns true.
    if (CIVtrackHover(&event, myHoverHandle, myHoverPart))
        refresh(UI_REFRESH_POSTED);
}

void
CIV_CropObject::unhover(RE_Event &)
{
    if (CIVtrackHover(nullptr, myHoverHandle, myHoverPart))
        refresh(UI_REFRESH_POSTED);
}

void
CIV_CropObject::commitPosition()
{
    write(false);
}

void
CIV_CropObject::commitRect()
{
    write(true);
}

// Writes the position, or position and size, as one bloc. A move leaves the size parameters
// untouched, so they gain no rounding from right minus left.
void
CIV_CropObject::write(bool withSize)
{
    OP_Node *node = getNode();
    CIV_State *state = getCivState();
    if (!node || !state)
        return;
    const float v[4] = {myBox.left, myBox.bottom, myBox.width(), myBox.height()};
    const int count = withSize ? 4 : 2;
    // All values are checked before the bloc opens, so a bad one writes nothing and viewChanged
    // brings back the node's own rectangle.
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(v[i]))
        {
            viewChanged();
            return;
        }
    const UT_Frame t = state->getCurrentTime();
    beginBloc(OP_BlocType::PARM, false, "crop change");
    for (int i = 0; i < count; ++i)
        setParm(myParms[i], UT_Value(v[i]), t, false);
    endBloc(OP_BlocType::PARM, false);
}

bool
CIV_CropObject::registerOverlay()
{
    // Creates the creator at most once; unregisterOverlay deletes it and clears the pointer, after
    // which it can be registered again.
    if (!theCreator)
        theCreator = new IV_OverlayCreator("Crop", "crop", &createOverlay, true);
    return theCreator != nullptr;
}

void
CIV_CropObject::unregisterOverlay()
{
    delete theCreator;
    theCreator = nullptr;
}

IV_OverlayCreator *
CIV_CropObject::getOverlayCreator()
{
    return theCreator;
}

IV_Overlay *
CIV_CropObject::createOverlay(UI_Object *, IV_State *state, const char *name)
{
    return CIVmakeHandleOverlay<CIV_CropObject>(state, theCreator, name);
}
