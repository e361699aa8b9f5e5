#include "LO_DeleteDecal.h"

#include "RE_Render.h"

LO_DeleteDecal::LO_DeleteDecal(LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind)
{
}

LO_DeleteDecal::~LO_DeleteDecal() = default;

void
LO_DeleteDecal::getNaturalSize(int &width, int &height)
{
    LO_Look::getNaturalSize(width, height);
}

void
LO_DeleteDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    if (width < 0 || height < 0)
        return;
    fillBackground(r, x0, y0, width, height);
    int x, y, w, h;
    getInterior(x0, y0, width, height, x, y, w, h);
    r->pushLineWidth(2);
    setForegroundColor(r);
    x += 2;
    w -= 4;
    y += 1;
    h -= 2;
    if (w > 0 && h > 0)
    {
        r->drawLineI(x, y, x + w, y + h);
        r->drawLineI(x, y + h, x + w, y);
    }
    r->popLineWidth();
    drawBevel(r, x0, y0, width, height);
}
