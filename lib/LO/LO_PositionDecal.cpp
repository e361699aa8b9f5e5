#include "LO_PositionDecal.h"

#include "RE_Render.h"

LO_PositionDecal::LO_PositionDecal(LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind)
{
}

LO_PositionDecal::~LO_PositionDecal() = default;

void
LO_PositionDecal::getNaturalSize(int &width, int &height)
{
    int left, bottom, right, top;
    getBorders(left, bottom, right, top);
    width = 8 + left + right;
    height = 8 + top + bottom;
}

void
LO_PositionDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    if (width < 0 || height < 0)
        return;
    fillBackground(r, x0, y0, width, height);
    int x, y, w, h;
    getInterior(x0, y0, width, height, x, y, w, h);
    x += 1;
    y += 1;
    w -= 2;
    h -= 2;
    if (w > 0 && h > 0)
    {
        int cx = x + w / 2, cy = y + h / 2;
        setInnerDarkColor(r);
        r->drawLineI(x + 1, cy, x + w, cy);
        r->drawLineI(cx, y + 1, cx, y + h);
        setForegroundColor(r);
        r->drawLineI(x, cy - 1, x + w - 1, cy - 1);
        r->drawLineI(cx - 1, y, cx - 1, y + h - 1);
    }
    drawBevel(r, x0, y0, width, height);
}
