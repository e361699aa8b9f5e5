#include "LO_SplitDecal.h"

#include "RE_Render.h"

LO_SplitDecal::LO_SplitDecal(LO_Attributes *attributes, unsigned kind) : LO_Look(attributes, kind)
{
}

LO_SplitDecal::~LO_SplitDecal() = default;

void
LO_SplitDecal::getNaturalSize(int &width, int &height)
{
    int left, bottom, right, top;
    getBorders(left, bottom, right, top);
    width = 10 + left + right;
    height = 10 + top + bottom;
}

void
LO_SplitDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    if (width < 0 || height < 0)
        return;
    fillBackground(r, x0, y0, width, height);
    int x, y, w, h;
    getInterior(x0, y0, width, height, x, y, w, h);
    setInnerShadowColor(r);
    r->drawRectI(x + 1, y + 1, 2, 2);
    r->drawRectI(x + w - 4, y + h - 4, 2, 2);
    r->drawLineI(x + 1, y + h - 1, x + w - 1, y + 1);
    setInnerDarkColor(r);
    r->drawLineI(x, y + h - 2, x + w - 2, y);
    drawBevel(r, x0, y0, width, height);
}
