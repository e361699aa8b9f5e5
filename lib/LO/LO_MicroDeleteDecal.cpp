#include "LO_MicroDeleteDecal.h"

#include "RE_Render.h"

LO_MicroDeleteDecal::LO_MicroDeleteDecal(LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind)
{
}

LO_MicroDeleteDecal::~LO_MicroDeleteDecal() = default;

void
LO_MicroDeleteDecal::getNaturalSize(int &width, int &height)
{
    int left, bottom, right, top;
    getBorders(left, bottom, right, top);
    width = 6 + left + right;
    height = 6 + top + bottom;
}

void
LO_MicroDeleteDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    if (width < 0 || height < 0)
        return;
    fillBackground(r, x0, y0, width, height);
    int x, y, w, h;
    getInterior(x0, y0, width, height, x, y, w, h);
    if (w > 0 && h > 0)
    {
        setForegroundColor(r);
        r->drawLineI(x, y, x + w, y + h);
        r->drawLineI(x, y + h, x + w, y);
    }
    drawBevel(r, x0, y0, width, height);
}
