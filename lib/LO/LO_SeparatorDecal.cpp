#include "LO_SeparatorDecal.h"

#include "RE_Render.h"

LO_SeparatorDecal::LO_SeparatorDecal(bool vertical, LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind), myVertical(vertical)
{
}

LO_SeparatorDecal::~LO_SeparatorDecal() = default;

void
LO_SeparatorDecal::getNaturalSize(int &width, int &height)
{
    int left, bottom, right, top;
    getBorders(left, bottom, right, top);
    width = (myVertical ? 7 : 1) + left + right;
    height = (myVertical ? 1 : 7) + top + bottom;
}

void
LO_SeparatorDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    if (width < 0 || height < 0)
        return;
    fillBackground(r, x0, y0, width, height);
    int x, y, w, h;
    getInterior(x0, y0, width, height, x, y, w, h);
    if (w > 0 && h > 0)
    {
        if (myVertical)
        {
            setInnerDarkColor(r);
            r->drawLineI(x + w / 2 - 1, y, x + w / 2 - 1, y + h - 1);
            setLightColor(r);
            r->drawLineI(x + w / 2, y, x + w / 2, y + h - 1);
        }
        else
        {
            setInnerDarkColor(r);
            r->drawLineI(x, y + h / 2 - 1, x + w - 1, y + h / 2 - 1);
            setLightColor(r);
            r->drawLineI(x, y + h / 2, x + w - 1, y + h / 2);
        }
    }
    drawBevel(r, x0, y0, width, height);
}
