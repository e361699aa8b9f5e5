/*
 * Converts between unit coordinates, displayed pixels and viewer pixels, and sets up drawing over
 * the displayed image. toPixels and toUnits only scale by the unrounded size; unitToViewer and
 * viewerToUnit use the rounded size less one, add or remove the origin, and flip v because viewer
 * rows run downwards.
 */
#include "IV_ViewInfo.h"

#include "RE_FloatRender.h"

#include <cmath>

IM_Region
IV_ViewInfo::getDataBox() const
{
    return IM_Region(myDataWidth, myDataHeight, myDataX - myOriginX, myDataY - myOriginY);
}

void
IV_ViewInfo::toPixels(float &x, float &y) const
{
    x *= myDisplayWidthF;
    y *= myDisplayHeightF;
}

void
IV_ViewInfo::toUnits(float &x, float &y) const
{
    // An image without size has no units: the point stays where it is.
    if (myDisplayWidthF != 0.0f)
        x /= myDisplayWidthF;
    if (myDisplayHeightF != 0.0f)
        y /= myDisplayHeightF;
}

float
IV_ViewInfo::getAspect() const
{
    // Written as a negated test so that a NaN height also gives 1.
    if (!(myDisplayHeightF > 0.0f))
        return 1.0f;
    return myDisplayWidthF / myDisplayHeightF;
}

void
IV_ViewInfo::unitToViewer(float u, float v, int &x, int &y) const
{
    // With a width of 101 and origin 10, u = 0.5 gives floor(50.5) + 10 = 60, and viewerToUnit
    // turns 60 back into 0.5. Floor also rounds correctly left of the image, where a plain cast
    // would round towards zero.
    x = int(std::floor(double(myDisplayWidth - 1) * u + 0.5)) + myOriginX;
    y = int(std::floor((1.0 - double(v)) * double(myDisplayHeight - 1) + 0.5)) + myOriginY;
}

void
IV_ViewInfo::viewerToUnit(int x, int y, float &u, float &v) const
{
    // A displayed image one pixel wide or high has one unit position.
    const int w = myDisplayWidth - 1, h = myDisplayHeight - 1;
    u = w != 0 ? float(x - myOriginX) / float(w) : 0.0f;
    v = h != 0 ? 1.0f - float(y - myOriginY) / float(h) : 1.0f;
}

void
IV_ViewInfo::beginDraw(RE_FloatRender &r) const
{
    r.pushViewport(RE_Rect{myOriginX, myOriginY, myDisplayWidth, myDisplayHeight});
    r.pushMatrix();
    r.loadIdentity();
    r.scale(1.0f, -1.0f, 1.0f);
    r.translate(0.0f, 1.0f, 0.0f);
}

void
IV_ViewInfo::endDraw(RE_FloatRender &r) const
{
    // Every beginDraw needs its endDraw, or the matrix and viewport stay in force for whatever is
    // drawn next.
    r.popMatrix();
    r.popViewport();
}
