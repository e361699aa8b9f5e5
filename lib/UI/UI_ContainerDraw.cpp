// Drawing and hit testing of containers: the look first, then the
// children clipped to the container, later children on top; the sub-window
// pass for transparent child windows; and the hit test that weighs the
// rectangle hit against the pick pass of pick-rendered children.

#include "UI_Container.h"

#include "LO_Look.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "RE_Window.h"

namespace {

// Closed intervals on both axes: touching counts.
bool
touches(const RE_Rect &a, int x, int y, int width, int height)
{
    return x <= a.x + a.width && a.x <= x + width && y <= a.y + a.height && a.y <= y + height;
}

} // namespace

UI_Feel *
UI_Container::findChildAt(RE_Event &event, int &detail)
{
    // A child of a scroll area covers the whole plane, not only its placed
    // rectangle.
    if (isClipsChildren() && !isOnPlane()
        && (event.getX() < 0 || event.getY() < 0 || event.getX() > getPlacedWidth()
            || event.getY() > getPlacedHeight()))
        return nullptr;
    if (myChildren.empty())
        return nullptr;
    int offsetX = 0, offsetY = 0;
    if (!getOwnWindow())
    {
        offsetX = getPlacedX();
        offsetY = getPlacedY();
    }
    RE_Event copy(event);
    for (auto it = myChildren.rbegin(); it != myChildren.rend(); ++it)
    {
        UI_Feel *child = *it;
        if (!child || child->isPickRendered())
            continue;
        copy.setX(event.getX() - child->getPlacedX() + offsetX);
        copy.setY(event.getY() - child->getPlacedY() + offsetY);
        if (UI_Feel *found = child->findFeel(copy, detail))
            return found;
    }
    return nullptr;
}

UI_Feel *
UI_Container::findFeel(RE_Event &event, int &detail)
{
    if (!isOpen())
        return nullptr;
    if (!isEnabled())
    {
        // Only a disabled feel that can say why it takes no input is found
        // within a disabled container.
        UI_Feel *hit = findChildAt(event, detail);
        return hit && !hit->isEnabled() && hit->explainsWhenDisabled() ? hit : nullptr;
    }
    int rectDetail = 0;
    UI_Feel *rectHit = findChildAt(event, rectDetail);
    UI_Feel *pickHit = nullptr;
    int pickDetail = 0;
    if (hasPickChildren() && beginPickRender(event.getX(), event.getY()))
    {
        if (RE_Render *r = RE_Render::get())
            pickDraw(*r);
        if (!pickAt(pickHit, pickDetail))
        {
            pickHit = nullptr;
            pickDetail = 0;
        }
    }
    if (rectHit && pickHit)
    {
        // The one whose child of this container comes later is on top.
        for (auto it = myChildren.rbegin(); it != myChildren.rend(); ++it)
        {
            UI_Feel *child = *it;
            if (!child)
                continue;
            if (child == pickHit || pickHit->isDescendantOf(child))
            {
                detail = pickDetail;
                return pickHit;
            }
            if (child == rectHit || rectHit->isDescendantOf(child))
                break;
        }
        detail = rectDetail;
        return rectHit;
    }
    if (rectHit)
    {
        detail = rectDetail;
        return rectHit;
    }
    if (pickHit)
    {
        detail = pickDetail;
        return pickHit;
    }
    return UI_Feel::findFeel(event, detail);
}

void
UI_Container::draw(RE_Render &r)
{
    place(true);
    int x = getOwnWindow() ? 0 : getRawPlacedX();
    int y = getOwnWindow() ? 0 : getRawPlacedY();
    if (LO_Look *look = getLook())
    {
        look->setState(isEnabled(), isLocated(), isSelected(), isPressed(), isLocateSensitive(),
                       isPressSensitive());
        void *data = look->drawsComposite() ? static_cast<LO_CompositeSource *>(this) : nullptr;
        look->draw(&r, x, y, getRawPlacedWidth(), getRawPlacedHeight(), data);
    }
    if (r.isPicking())
        return;
    drawChildPass(r, true);
}

void
UI_Container::drawChildren(RE_Render &r)
{
    if (r.isPicking())
        return;
    drawChildPass(r, false);
}

void
UI_Container::drawChildPass(RE_Render &r, bool pushClips)
{
    if (!isClipsChildren())
    {
        for (UI_Feel *child : myChildren)
        {
            if (!child)
                break;
            drawIfWindowless(r, child);
        }
        return;
    }
    // On a scrolled plane this container is as large as the plane: the
    // area's clip holds, not the placed rectangle, which moves with the
    // scroll offset while the children keep their places on the plane.
    bool ownClip = pushClips && r.getWindow() != getOwnWindow() && !isOnPlane();
    if (ownClip)
        r.pushClip(getPlacedX(), getPlacedY(), getPlacedWidth(), getPlacedHeight());
    RE_Rect clip = r.getClip();
    for (UI_Feel *child : childrenToDraw(clip))
    {
        if (!child)
            break;
        if (!child->isOpen() || child->getOwnWindow())
            continue;
        // The plane's children are drawn within the area's clip whatever
        // their placed rectangles.
        const bool bounded = !isPlane();
        // One placement check for the four fields (a plane holds
        // thousands of children, most of them out of the clip).
        child->place(true);
        int cx = child->getRawPlacedX(), cy = child->getRawPlacedY();
        int cw = child->getRawPlacedWidth(), ch = child->getRawPlacedHeight();
        if (bounded && !touches(clip, cx, cy, cw, ch))
            continue;
        if (pushClips && bounded)
            r.pushClip(cx, cy, cw, ch);
        child->draw(r);
        if (pushClips && bounded)
            r.popClip();
    }
    if (ownClip)
        r.popClip();
}

const std::vector<UI_Feel *> &
UI_Container::childrenToDraw(const RE_Rect &)
{
    return myChildren;
}

void
UI_Container::pickDraw(RE_Render &r)
{
    UI_Feel::pickDraw(r);
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        if (child->isPickRendered() || child->hasPickChildren())
            child->pickDraw(r);
    }
}

void
UI_Container::redraw(bool withSubWindows, bool fromParent)
{
    RE_Rect area;
    bool haveArea = false, subPass = false;
    if (!getOwnWindow() && fromParent)
    {
        if (withSubWindows)
        {
            area = RE_Rect{getPlacedX(), getPlacedY(), getPlacedWidth(), getPlacedHeight()};
            haveArea = subPass = true;
        }
    }
    else
    {
        haveArea = getVisibleArea(area);
        if (haveArea && isOpen())
        {
            if (RE_Render *r = RE_Render::get())
            {
                beginDraw(*r, area);
                if (!fromParent && isTransparent())
                    drawAncestorsBackground(*r);
                draw(*r);
                endDraw(*r);
            }
            subPass = withSubWindows;
        }
    }
    if (subPass)
        for (UI_Feel *child : myChildren)
        {
            if (!child)
                break;
            if (!child->isOpen())
                continue;
            bool over = (child->getOwnWindow() && child->isTransparent())
                        || child->isDrawOverChildren();
            if (!over)
                continue;
            if (isClipsChildren())
            {
                int cx = child->getPlacedX(), cy = child->getPlacedY();
                int cr = cx + child->getPlacedWidth() - 1, cb = cy + child->getPlacedHeight() - 1;
                int ar = area.x + area.width - 1, ab = area.y + area.height - 1;
                if (cx > ar || area.x > cr || cy > ab || area.y > cb)
                    continue;
            }
            child->redraw(true, true);
            if (RE_Window *window = child->getOwnWindow())
                window->clearDamage();
        }
    if (!withSubWindows && !(isClipsChildren() && !haveArea))
        redrawWindows();
}

void
UI_Container::redrawWindows()
{
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        if (!child->isOpen())
            continue;
        if (child->getOwnWindow())
            child->redraw(true, true);
        child->redrawWindows();
    }
}
