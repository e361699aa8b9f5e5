#include "LO_FlatArrowDecal.h"

#include "LO_ArrowBody.h"
#include "RE_Render.h"

#include <algorithm>

LO_FlatArrowDecal::LO_FlatArrowDecal(int direction, LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind), myDirection(direction)
{
}

LO_FlatArrowDecal::~LO_FlatArrowDecal() = default;

void
LO_FlatArrowDecal::getNaturalSize(int &width, int &height)
{
    int left, bottom, right, top;
    getBorders(left, bottom, right, top);
    width = 11 + left + right;
    height = 11 + top + bottom;
}

void
LO_FlatArrowDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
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
    int s = std::min(w, h);
    if (s > 0)
    {
        setForegroundColor(r);
        LOdrawArrowBody(r, myDirection, x, y, w, h, s);
    }
    drawBevel(r, x0, y0, width, height);
}
