#include "LO_CheckDecal.h"

#include "RE_Render.h"

LO_CheckDecal::LO_CheckDecal(LO_Attributes *attributes, unsigned kind) : LO_Look(attributes, kind)
{
}

LO_CheckDecal::~LO_CheckDecal() = default;

void
LO_CheckDecal::getNaturalSize(int &width, int &height)
{
    int left, bottom, right, top;
    getBorders(left, bottom, right, top);
    width = 10 + left + right;
    height = 9 + top + bottom;
}

void
LO_CheckDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    if (width < 0 || height < 0)
        return;
    bool selected = isSelected();
    bool ticked = selected != isPressed();
    setSelected(false);
    fillBackground(r, x0, y0, width, height);
    int x, y, w, h;
    getInterior(x0, y0, width, height, x, y, w, h);
    if (ticked)
    {
        setForegroundColor(r);
        int tw = w - 3, tx = x + 2, half = tw / 2;
        int e = y + h - 3 - half;
        for (int c = 0; c < tw; ++c)
        {
            r->drawLineI(tx + c, e, tx + c, e + 3);
            e += c < half ? 1 : -1;
        }
    }
    drawBevel(r, x0, y0, width, height);
    setSelected(selected);
}
