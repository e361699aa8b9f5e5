/*
 * Draws a dark and a light line side by side through the middle of the interior, which read
 * together as a groove. LObeginDecal supplies the interior, and when it returns false nothing more
 * is drawn, not even the bevel.
 */
#include "LO_SeparatorDecal.h"

#include "LO_DecalGlyphs.h"
#include "RE_Render.h"

LO_SeparatorDecal::LO_SeparatorDecal(bool vertical, LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind), myVertical(vertical)
{
}

LO_SeparatorDecal::~LO_SeparatorDecal() = default;

void
LO_SeparatorDecal::getNaturalSize(int &width, int &height)
{
    LOdecalSize(*this, myVertical ? 7 : 1, myVertical ? 1 : 7, width, height);
}

void
LO_SeparatorDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    int x, y, w, h;
    if (!LObeginDecal(*this, r, x0, y0, width, height, x, y, w, h))
        return;
    if (w > 0 && h > 0)
    {
        if (myVertical)
        {
            setInnerDarkColor(r);
            // For x = 0 and w = 7 the dark line is at column 2 and the light one at 3.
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
