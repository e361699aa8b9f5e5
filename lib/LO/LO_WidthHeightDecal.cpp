/*
 * Draws the size mark in two passes, dark strokes first and foreground strokes second, so the
 * foreground wins where they cross. Once LObeginDecal succeeds the bevel is drawn even if the
 * interior has no room for the mark.
 */
#include "LO_WidthHeightDecal.h"

#include "LO_DecalGlyphs.h"
#include "RE_Render.h"

LO_WidthHeightDecal::LO_WidthHeightDecal(LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind)
{
}

LO_WidthHeightDecal::~LO_WidthHeightDecal() = default;

void
LO_WidthHeightDecal::getNaturalSize(int &width, int &height)
{
    LOdecalSize(*this, 10, 10, width, height);
}

void
LO_WidthHeightDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    int x, y, w, h;
    if (!LObeginDecal(*this, r, x0, y0, width, height, x, y, w, h, 1))
        return;
    if (w > 0 && h > 0)
    {
        setInnerDarkColor(r);
        r->drawLineI(x + 2, y + 2, x + 2, y + h - 1);
        r->drawLineI(x + 2, y + 2, x + 4, y + 2);
        r->drawLineI(x + 2, y + h - 2, x + w, y + h - 2);
        r->drawLineI(x + w - 2, y + h - 2, x + w - 2, y + h);
        setForegroundColor(r);
        // The style applies to the next two lines alone; the pop restores the earlier one for the
        // solid-looking strokes that follow.
        r->pushLineStyle(3);
        r->drawLineI(x + 4, y, x + w - 1, y);
        r->drawLineI(x + w - 1, y + 1, x + w - 1, y + h - 4);
        r->popLineStyle();
        r->drawLineI(x + 1, y, x + 1, y + h - 2);
        r->drawLineI(x + 1, y + h - 3, x + w - 1, y + h - 3);
        r->drawLineI(x, y + 1, x + 3, y + 1);
        r->drawLineI(x + w - 3, y + h - 4, x + w - 3, y + h - 1);
    }
    drawBevel(r, x0, y0, width, height);
}
