/*
 * Draws a framed handle with a centre line, at its forced height if one is set.
 */
#include "LO_GrooveThumb.h"

#include "RE_Render.h"

LO_GrooveThumb::LO_GrooveThumb(LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind)
{
}

LO_GrooveThumb::~LO_GrooveThumb() = default;

void
LO_GrooveThumb::getNaturalSize(int &width, int &height)
{
    height = myHeight > 0 ? myHeight : 11;
    width = 2 * height;
}

void
LO_GrooveThumb::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    // Replaced before anything is drawn, so background, line and bevel agree on the height. The
    // given width stays, even if it is not twice the height.
    if (myHeight > 0)
        height = myHeight;
    fillBackground(r, x0, y0, width, height);
    int x, y, w, h;
    getInterior(x0, y0, width, height, x, y, w, h);
    if (w > 0 && h > 0)
    {
        setForegroundColor(r);
        r->drawLineI(x + w / 2, y, x + w / 2, y + h - 1);
    }
    drawBevel(r, x0, y0, width, height);
}
