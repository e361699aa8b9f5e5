/*
 * Renders a hue circle image by handing the hue offset and the radial saturation flag to
 * renderHueRings.
 */
#include "LO_HueCircle.h"


LO_HueCircle::LO_HueCircle(LO_Attributes *attributes, float hueOffset, bool radialSaturation,
                           unsigned kind)
    : LO_RenderedImg(attributes, kind), myHueOffset(hueOffset),
      myRadialSaturation(radialSaturation)
{
    setParameterRect(-1.0f, -1.0f, 2.0f, 2.0f);
}

LO_HueCircle::~LO_HueCircle() = default;

void
LO_HueCircle::getNaturalSize(int &width, int &height)
{
    fieldSize(16, 16, width, height);
}

bool
LO_HueCircle::renderImage(RE_Render *, int, int, int width, int height, void *)
{
    // The same hue offset goes into both leading fields, with 0 after them.
    HueRings rings{ myHueOffset, myHueOffset, 0.0f, myRadialSaturation };
    return renderHueRings(width, height, rings);
}
