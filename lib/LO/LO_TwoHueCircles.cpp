/*
 * Renders two nested hue wheels as the base class's image and draws a circle over their border.
 * Image and circle each apply the same radius ratio, so a change to one calculation must be
 * matched in the other.
 */
#include "LO_TwoHueCircles.h"

#include "RE_Render.h"

#include <algorithm>
#include <cmath>

LO_TwoHueCircles::LO_TwoHueCircles(LO_Attributes *attributes, float outerHueOffset,
                                   float innerHueOffset, float innerRadiusRatio, unsigned kind)
    : LO_RenderedImg(attributes, kind), myOuterHueOffset(outerHueOffset),
      myInnerHueOffset(innerHueOffset), myInnerRadiusRatio(innerRadiusRatio)
{
    setParameterRect(-1.0f, -1.0f, 2.0f, 2.0f);
}

LO_TwoHueCircles::~LO_TwoHueCircles() = default;

void
LO_TwoHueCircles::getNaturalSize(int &width, int &height)
{
    fieldSize(16, 16, width, height);
}

bool
LO_TwoHueCircles::renderImage(RE_Render *, int, int, int width, int height, void *)
{
    // The inner ring comes first, and an offset of 30 is passed on as 330.
    HueRings rings{ 360.0f - myInnerHueOffset, 360.0f - myOuterHueOffset, myInnerRadiusRatio,
                    false };
    return renderHueRings(width, height, rings);
}

void
LO_TwoHueCircles::draw(RE_Render *r, int x0, int y0, int width, int height, void *data)
{
    LO_RenderedImg::draw(r, x0, y0, width, height, data);
    int x, y, w, h;
    getInterior(x0, y0, width, height, x, y, w, h);
    setForegroundColor(r);
    // Rounds to nearest: a 41 by 60 interior with ratio 0.33 gives 20 * 0.33 = 6.6, so 7.
    int radius = int(std::floor(float(std::min(w / 2, h / 2)) * myInnerRadiusRatio + 0.5f));
    r->drawCircleI(x + w / 2, y + h / 2, radius);
}
