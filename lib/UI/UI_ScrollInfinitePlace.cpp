// The scroll area's placement: the cached transform of the plane, and the
// values the children were placed with, by which a scroll moves their
// placements instead of making them again.

#include "UI_ScrollInfinite.h"

#include "RE_DblBfrWindow.h"
#include "RE_Render.h"
#include "RE_Rect.h"
#include "UI_Value.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void
UI_ScrollInfinite::invalidatePlacement()
{
    UI_Container::invalidatePlacement();
    myTransformValid = false;
    myPlacedValuesKnown = false;
}

void
UI_ScrollInfinite::place(bool useParentTransform)
{
    if (isPlacementValid())
        return;
    UI_Container::place(useParentTransform);
    notePlaced();
}

void
UI_ScrollInfinite::placeTransformed(const UT_Matrix3 &m)
{
    if (isPlacementValid())
        return;
    UI_Container::placeTransformed(m);
    notePlaced();
}

void
UI_ScrollInfinite::currentValues(float values[4]) const
{
    values[0] = myScrollX ? myScrollX->getFloat() : 0.0f;
    values[1] = myScrollY ? myScrollY->getFloat() : 0.0f;
    values[2] = myScaleX ? myScaleX->getFloat() : 1.0f;
    values[3] = myScaleY ? myScaleY->getFloat() : 1.0f;
}

void
UI_ScrollInfinite::notePlaced()
{
    currentValues(myPlacedValues);
    myPlacedValuesKnown = true;
}

bool
UI_ScrollInfinite::offsetChildren(const float before[4])
{
    float now[4];
    currentValues(now);
    const float dx = now[0] - before[0], dy = now[1] - before[1];
    // A whole-pixel move of the plane moves every placed rectangle by the
    // same amount at the scale of 1, and at other scales from whole offsets
    // to whole offsets (the placement rounds exact sums then, see
    // UI_Feel::placeThrough); elsewhere a corner may lie half-way between
    // pixels, where rounding does not follow a shift.
    auto whole = [](float v) { return v == std::round(v); };
    if (now[2] != before[2] || now[3] != before[3] || !whole(dx) || !whole(dy))
        return false;
    if ((now[2] != 1.0f || now[3] != 1.0f)
        && !(whole(now[0]) && whole(now[1]) && whole(before[0]) && whole(before[1])))
        return false;
    for (UI_Feel *child : getChildren())
    {
        if (!child)
            break;
        if (!child->offsetPlacement(-int(dx), -int(dy)))
            return false;
    }
    myTransformValid = false;
    notePlaced();
    return true;
}

bool
UI_ScrollInfinite::copyScrolled(const float before[4])
{
    RE_Window *window = getOwnWindow();
    if (!window || window->getType() != RE_Window::TYPE_DOUBLE_BUFFERED || !canScrollByCopy())
        return false;
    // A redraw still to come would be moved with the picture it has not
    // yet mended: the whole area is drawn instead.
    RE_Rect pending;
    window->getDamage(pending);
    if (pending.width > 0 && pending.height > 0)
        return false;
    // The picture must show the values the scroll started from, whole: not
    // a picture of other values (set from outside and not yet drawn).
    if (!myPictureKnown || !std::equal(before, before + 4, myPictureValues))
        return false;
    float now[4];
    currentValues(now);
    // The plane moves against the offsets, a pixel a unit at the scale of 1
    // (offsetChildren holds it so).
    const int mx = int(std::lround(before[0] - now[0]));
    const int my = int(std::lround(before[1] - now[1]));
    const int width = getPlacedWidth(), height = getPlacedHeight();
    if (width < 1 || height < 1)
        return false;
    if (!static_cast<RE_DblBfrWindow *>(window)->scrollBack(0, 0, width, height, mx, my))
        return false;
    // The strips the move uncovered, along each side it moved from.
    const int sx = std::min(std::abs(mx), width), sy = std::min(std::abs(my), height);
    if (sx > 0)
    {
        RE_Rect strip{mx > 0 ? 0 : width - sx, 0, sx, height};
        refresh(UI_REFRESH_POSTED, &strip);
    }
    if (sy > 0)
    {
        RE_Rect strip{0, my > 0 ? 0 : height - sy, width, sy};
        refresh(UI_REFRESH_POSTED, &strip);
    }
    // The moved picture shows the new values, but for the strips asked for.
    std::copy(now, now + 4, myPictureValues);
    return true;
}

void
UI_ScrollInfinite::draw(RE_Render &r)
{
    if (r.isPicking())
    {
        UI_Container::draw(r);
        return;
    }
    float now[4];
    currentValues(now);
    const RE_Rect clip = r.getClip();
    if (clip.x <= 0 && clip.y <= 0 && clip.x + clip.width >= getPlacedWidth() &&
        clip.y + clip.height >= getPlacedHeight())
    {
        std::copy(now, now + 4, myPictureValues);
        myPictureKnown = true;
    }
    else if (!std::equal(now, now + 4, myPictureValues))
        myPictureKnown = false;
    UI_Container::draw(r);
}

bool
UI_ScrollInfinite::placedAtCurrentValues() const
{
    if (!myPlacedValuesKnown || !isPlacementValid())
        return false;
    float now[4];
    currentValues(now);
    return std::equal(now, now + 4, myPlacedValues);
}

bool
UI_ScrollInfinite::buildTransform(UT_Matrix3 &m, bool withAncestors, bool withOwnOffset)
{
    if (myTransformValid && myTransformAncestors == withAncestors
        && myTransformOffset == withOwnOffset)
    {
        m = myTransform;
        return true;
    }
    bool applied = false;
    if (withAncestors && getParent())
        applied = getParent()->buildTransform(m, true, false) || applied;
    if (withOwnOffset)
    {
        m.translate(-(myScrollX ? myScrollX->getFloat() : 0.0f),
                    -(myScrollY ? myScrollY->getFloat() : 0.0f));
        applied = true;
    }
    if (withAncestors && (myScaleX || myScaleY))
    {
        UT_Matrix3 scaled;
        scaled.scale(myScaleX ? myScaleX->getFloat() : 1.0f, myScaleY ? myScaleY->getFloat() : 1.0f);
        scaled *= m;
        m = scaled;
        applied = true;
    }
    if (applied)
    {
        myTransform = m;
        myTransformValid = true;
        myTransformAncestors = withAncestors;
        myTransformOffset = withOwnOffset;
    }
    return applied;
}
