/*
 * Draws a toggle's tick from vertical strokes, hiding the selected state from the fill and the
 * bevel while it does so.
 */
#include "LO_CheckDecal.h"

#include "LO_DecalGlyphs.h"
#include "RE_Render.h"

LO_CheckDecal::LO_CheckDecal(LO_Attributes *attributes, unsigned kind) : LO_Look(attributes, kind)
{
}

LO_CheckDecal::~LO_CheckDecal() = default;

void
LO_CheckDecal::getNaturalSize(int &width, int &height)
{
    LOdecalSize(*this, 10, 9, width, height);
}

void
LO_CheckDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    if (width < 0 || height < 0)
        return;
    bool selected = isSelected();
    bool ticked = selected != isPressed();
    // The flag is cleared only after the early return, and the last line of the method puts it
    // back.
    setSelected(false);
    fillBackground(r, x0, y0, width, height);
    int x, y, w, h;
    getInterior(x0, y0, width, height, x, y, w, h);
    if (ticked)
    {
        setForegroundColor(r);
        int tw = w - 3, tx = x + 2, half = tw / 2;
        // For a 10 by 9 interior, tw is 7 and half is 3, so the stroke tops run y + 3, 4, 5, 6, 5,
        // 4, 3.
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
