/*
 * Paints a value bar as two abutting rectangles, split at the pixel of the value, with the labels
 * and then the bevel over them.
 */
#include "LO_SplitRange.h"

#include "RE_Render.h"

LO_SplitRange::LO_SplitRange(LO_Attributes *attributes, unsigned kind)
    : LO_Range(attributes, kind)
{
}

LO_SplitRange::~LO_SplitRange() = default;

void
LO_SplitRange::getNaturalSize(int &width, int &height)
{
    labelledSize(width, height);
}

void
LO_SplitRange::draw(RE_Render *r, int x, int y, int width, int height, void *)
{
    const UT_Value &value = getValue();
    float v = 0;
    if (value.getType() == UT_Value::FLOAT)
        v = value.getFloat();
    else if (value.getType() == UT_Value::INT)
        v = float(value.getInt());
    int ix, iy, w, h;
    getInterior(x, y, width, height, ix, iy, w, h);
    // With w = 100 and e = 30 the light part takes the first 30 pixels and the background the
    // other 70; e = 0 skips the light part.
    int e = isDegenerate() ? 0 : toPixel(v, w);
    if (e < w)
    {
        setBackgroundColor(r);
        r->fillRectI(ix + e, iy, w - e, h);
    }
    if (e > 0)
    {
        setLightColor(r);
        r->fillRectI(ix, iy, e, h);
    }
    if (myShowLabels)
        drawLabels(r, ix, iy, w, h);
    drawBevel(r, x, y, width, height);
}
