#include "CIV_BezierObject.h"

#include "IV_State.h"
#include "IV_ViewInfo.h"
#include "RE_Render.h"

#include <algorithm>
#include <functional>

namespace {

// The handle kinds of the pick values.
enum
{
    TANGENT = 1,
    POINT = 2,
    CURVE = 3
};

} // namespace

// --- Drawing -----------------------------------------------------------------

void
CIV_BezierObject::drawCurve(RE_Render &r, bool pickable, bool highlight)
{
    const bool picking = r.isPicking();
    const bool editable = isEditable();
    if ((picking && !editable) || myLocked)
        return;
    const int n = getNumValues();
    if (!CIVshapeDrawable(n, myClosed))
        return;
    r.pushColor(getColor(highlight || myHoverKind == CURVE ? 1 : 0));
    if (!editable)
        r.pushLineStyle(2);
    if (pickable)
        pushPickName(r, CURVE, 0);
    if (picking)
        r.pushLineWidth(5);
    r.beginBezier();
    const int count = myCreating ? n - 2 : n;
    for (int i = 0; i < count; ++i)
    {
        float x, y;
        getValue(i, x, y);
        r.bezierVertex(x, y);
    }
    if (myClosed && !myCreating)
    {
        float x, y;
        getValue(0, x, y);
        r.bezierVertex(x, y);
    }
    r.endBezier();
    if (picking)
        r.popLineWidth();
    if (!editable)
        r.popLineStyle();
    r.popColor();
}

void
CIV_BezierObject::drawPoints(RE_Render &r, bool all)
{
    if (myLocked || !canChangeNow())
        return;
    float hw, hh;
    handleSize(hw, hh);
    const bool picking = r.isPicking();
    r.pushColor(getColor(0));
    for (int j = 0; j < getNumPoints(); ++j)
    {
        if (!all && isSelected(j))
            continue;
        float x, y;
        getValue(3 * j, x, y);
        if (picking)
        {
            pushPickName(r, POINT, j);
            r.fillRect(x - hw / 2, y - hh / 2, hw, hh);
        }
        else
            r.drawRect(x - hw / 2, y - hh / 2, hw, hh);
    }
    r.popColor();
    if (!picking && myHoverKind == POINT && !isSelected(myHoverIndex) &&
        myHoverIndex < getNumPoints())
    {
        float x, y;
        getValue(3 * myHoverIndex, x, y);
        r.pushColor(getColor(1));
        r.drawRect(x - hw / 2, y - hh / 2, hw, hh);
        r.popColor();
    }
}

void
CIV_BezierObject::drawSelectedPoints(RE_Render &r)
{
    if (myLocked || !canChangeNow())
        return;
    float hw, hh;
    handleSize(hw, hh);
    r.pushColor(getColor(0));
    for (int j = 0; j < getNumPoints(); ++j)
    {
        if (!isSelected(j))
            continue;
        float x, y;
        getValue(3 * j, x, y);
        pushPickName(r, POINT, j);
        r.fillRect(x - hw / 2, y - hh / 2, hw, hh);
    }
    r.popColor();
    if (!r.isPicking() && myHoverKind == POINT && isSelected(myHoverIndex))
    {
        float x, y;
        getValue(3 * myHoverIndex, x, y);
        r.pushColor(getColor(1));
        r.fillRect(x - hw / 2, y - hh / 2, hw, hh);
        r.popColor();
    }
}

void
CIV_BezierObject::eachShownTangent(
    const std::function<void(int handle, float px, float py, float tx, float ty)> &fn) const
{
    const int n = getNumValues();
    for (int j = 0; j < getNumPoints(); ++j)
    {
        if (!isSelected(j))
            continue;
        float px, py;
        getValue(3 * j, px, py);
        for (int s : {-1, 1})
        {
            // An open shape's ends have one tangent each.
            const int i = 3 * j + s;
            if (!myClosed && (i < 0 || i >= n))
                continue;
            float tx, ty;
            getValue(i, tx, ty);
            if (!CIVshapeCoincide(tx, ty, px, py))
                fn(2 * j + (s > 0 ? 1 : 0), px, py, tx, ty);
        }
    }
}

void
CIV_BezierObject::drawTangentLines(RE_Render &r)
{
    if (r.isPicking() || myLocked || !canChangeNow())
        return;
    r.pushColor(getColor(0));
    eachShownTangent(
        [&](int, float px, float py, float tx, float ty) { r.drawLine(px, py, tx, ty); });
    r.popColor();
}

void
CIV_BezierObject::drawTangentHandles(RE_Render &r)
{
    if (myLocked || !canChangeNow())
        return;
    float hw, hh;
    handleSize(hw, hh);
    r.pushColor(getColor(0));
    eachShownTangent([&](int handle, float, float, float tx, float ty) {
        pushPickName(r, TANGENT, handle);
        r.fillEllipse(tx, ty, hw / 2, hh / 2);
    });
    r.popColor();
    if (!r.isPicking() && myHoverKind == TANGENT)
    {
        const int k = myHoverIndex;
        const int at = 3 * (k / 2) + ((k % 2) ? 1 : -1);
        float px, py, tx, ty;
        getValue(3 * (k / 2), px, py);
        getValue(at, tx, ty);
        if (!CIVshapeCoincide(tx, ty, px, py))
        {
            r.pushColor(getColor(1));
            r.fillEllipse(tx, ty, hw / 2, hh / 2);
            r.popColor();
        }
    }
}
