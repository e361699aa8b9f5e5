/*
 * Draws a circle centred in the interior and, depending on state, a dot inside it.
 */
#include "LO_RadioDecal.h"

#include "LO_DecalGlyphs.h"
#include "RE_Render.h"

#include <algorithm>

LO_RadioDecal::LO_RadioDecal(LO_Attributes *attributes, unsigned kind) : LO_Look(attributes, kind)
{
}

LO_RadioDecal::~LO_RadioDecal() = default;

void
LO_RadioDecal::getNaturalSize(int &width, int &height)
{
    LO_Look::getNaturalSize(width, height);
}

void
LO_RadioDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    int x, y, w, h;
    if (!LObeginDecal(*this, r, x0, y0, width, height, x, y, w, h))
        return;
    setForegroundColor(r);
    int radius = std::min(w, h) / 2;
    r->drawCircleI(x + w / 2, y + h / 2, radius - 1);
    // A press inverts the dot, showing what the release would give.
    if (isSelected() != isPressed())
    {
        // A 16 by 16 interior gives radius 8, a circle of 7 and a dot of 4; at 6 by 6 the dot
        // would be -1 and becomes 1.
        int dot = radius - 4;
        r->fillCircleI(x + w / 2, y + h / 2, dot < 0 ? 1 : dot);
    }
    drawBevel(r, x0, y0, width, height);
}
