/*
 * Paints a two-number value as a highlighted span on a background bar, then the labels and last
 * the bevel over it.
 */
#include "LO_CenterRange.h"

#include "RE_Render.h"

LO_CenterRange::LO_CenterRange(LO_Attributes *attributes, unsigned kind)
    : LO_Range(attributes, kind)
{
}

LO_CenterRange::~LO_CenterRange() = default;

void
LO_CenterRange::getNaturalSize(int &width, int &height)
{
    labelledSize(width, height);
}

void
LO_CenterRange::draw(RE_Render *r, int x, int y, int width, int height, void *)
{
    float low = 0, high = 0;
    const UT_Value &value = getValue();
    // A value with fewer than two elements leaves both ends at 0.
    if (value.getVectorSize() >= 2)
    {
        if (value.getType() == UT_Value::FLOATVEC)
        {
            low = value.getFloatElement(0);
            high = value.getFloatElement(1);
        }
        else
        {
            low = float(value.getIntElement(0));
            high = float(value.getIntElement(1));
        }
    }
    int ix, iy, w, h;
    getInterior(x, y, width, height, ix, iy, w, h);
    int from = 0, to = w;
    // A degenerate range has no scale to map through, so the whole interior is highlighted.
    if (!isDegenerate())
    {
        from = toPixel(low, w);
        to = toPixel(high, w);
    }
    setBackgroundColor(r);
    if (from > 0)
        r->fillRectI(ix, iy, from, h);
    if (to < w)
        r->fillRectI(ix + to, iy, w - to, h);
    // With from = 10 and to = 30 the highlight covers pixels 10 to 30, overlapping the first
    // background pixel on the right. Equal or reversed ends give no highlight, and the two
    // background fills then cover the bar between them.
    if (from < to)
    {
        setLightColor(r);
        r->fillRectI(ix + from, iy, to - from + 1, h);
    }
    drawLabels(r, ix, iy, w, h);
    drawBevel(r, x, y, width, height);
}
