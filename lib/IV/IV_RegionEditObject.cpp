/*
 * Holds the dragging, hovering and drawing common to box editors. A press stores which edge or
 * corner was picked and takes the grab, drags then move that part, and endDrag forgets it and lets
 * go. The picked sub-ids are the loop indexes used in drawHandles, so drawing order and drag logic
 * depend on each other. Both passes go through the subclass's paint, which keeps pick shapes in
 * line with visible ones.
 */
#include "IV_RegionEditObject.h"

#include "RE_Event.h"
#include "RE_Render.h"

IV_RegionEditObject::IV_RegionEditObject(IV_State *state) : IV_OverlayObject(state)
{
    // Handles count from 1, which leaves 0 to mean that nothing is hovered.
    for (int handle = 1; handle <= 3; ++handle)
        setHoverHandlers(handle, &IV_RegionEditObject::hover, &IV_RegionEditObject::hover,
                         &IV_RegionEditObject::unhover);
    setPickRendered(true);
}

IV_RegionEditObject::~IV_RegionEditObject() = default;

void
IV_RegionEditObject::draw(RE_Render &r)
{
    paint(r);
}

void
IV_RegionEditObject::pickDraw(RE_Render &r)
{
    paint(r);
}

void
IV_RegionEditObject::pressEdge(RE_Event &event)
{
    myEdge = pickSubId(event);
    setGrab(true);
}

void
IV_RegionEditObject::pressCorner(RE_Event &event)
{
    myCorner = pickSubId(event);
    // Taken once at the press, so a drag that keeps the aspect holds to the starting shape and not
    // to that of the previous step.
    myAspect = myBox.aspect();
    setGrab(true);
}

bool
IV_RegionEditObject::dragEdgeTo(float x, float y)
{
    if (getGrabFeel() != this)
        return false;
    // Sub-ids 0 and 1 are the left and right edges, which move along x; 2 and 3 are the bottom and
    // top, which move along y.
    myBox.moveEdge(myEdge, myEdge < 2 ? x : y);
    return true;
}

bool
IV_RegionEditObject::dragCornerTo(float x, float y, bool keepAspect)
{
    if (getGrabFeel() != this)
        return false;
    myBox.moveCorner(myCorner, x, y, keepAspect, myAspect);
    return true;
}

bool
IV_RegionEditObject::endDrag()
{
    if (getGrabFeel() != this)
        return false;
    myEdge = -1;
    myCorner = -1;
    setGrab(false);
    return true;
}

void
IV_RegionEditObject::hover(RE_Event &event)
{
    const int handle = handleIndex(event), sub = pickSubId(event);
    // Moving about within one handle part posts no redraw.
    if (handle == myHoverHandle && sub == myHoverSub)
        return;
    myHoverHandle = handle;
    myHoverSub = sub;
    refresh(UI_REFRESH_POSTED);
}

void
IV_RegionEditObject::unhover(RE_Event &)
{
    if (myHoverHandle == 0 && myHoverSub == 0)
        return;
    myHoverHandle = 0;
    myHoverSub = 0;
    refresh(UI_REFRESH_POSTED);
}

void
IV_RegionEditObject::drawHandles(RE_Render &r, const IV_EditBox &box, float cx, float cy,
                                 float ax, float ay, int boxHandle, int edgeHandle,
                                 int cornerHandle) const
{
    const bool picking = r.isPicking();
    if (picking)
    {
        pushPickName(r, boxHandle, 0);
        r.fillRect(box.left, box.bottom, box.width(), box.height());
        // Popped at the end under the same picking test; the two must stay paired.
        r.pushLineWidth(5);
    }
    const float l = box.left, rt = box.right, b = box.bottom, t = box.top;
    // The order left, right, bottom, top supplies the sub-ids that dragEdgeTo relies on.
    const float edges[4][4] = {{l, b + cy, l, t - cy},
                               {rt, b + cy, rt, t - cy},
                               {l + cx, b, rt - cx, b},
                               {l + cx, t, rt - cx, t}};
    for (int sub = 0; sub < 4; ++sub)
    {
        pushPickName(r, edgeHandle, sub);
        r.pushColor(gadgetColor(1, myHoverHandle == edgeHandle && myHoverSub == sub));
        r.drawLine(edges[sub][0], edges[sub][1], edges[sub][2], edges[sub][3]);
        r.popColor();
    }
    if (cx > 0 && cy > 0)
        for (int sub = 0; sub < 4; ++sub)
        {
            // Corners count bottom left, bottom right, top left, top right. Each arm runs from its
            // corner into the box, hence the negative lengths at the right and top.
            const bool isRight = sub == 1 || sub == 3, isTop = sub >= 2;
            const float x = isRight ? rt : l, y = isTop ? t : b;
            pushPickName(r, cornerHandle, sub);
            r.pushColor(gadgetColor(0, myHoverHandle == cornerHandle && myHoverSub == sub));
            r.drawLine(x, y, x + (isRight ? -ax : ax), y);
            r.drawLine(x, y, x, y + (isTop ? -ay : ay));
            r.popColor();
        }
    if (picking)
        r.popLineWidth();
}
