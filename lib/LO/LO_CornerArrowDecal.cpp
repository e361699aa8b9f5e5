/*
 * Draws a triangle that points into one corner, or a small stepped mark when the interior is too
 * small for it. The background goes first and the bevel last, around either shape.
 */
#include "LO_CornerArrowDecal.h"

#include "LO_DecalGlyphs.h"
#include "RE_Render.h"

LO_CornerArrowDecal::LO_CornerArrowDecal(int direction, LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind), myDirection(direction)
{
}

LO_CornerArrowDecal::~LO_CornerArrowDecal() = default;

void
LO_CornerArrowDecal::getNaturalSize(int &width, int &height)
{
    LOdecalSize(*this, 6, 6, width, height);
}

void
LO_CornerArrowDecal::draw(RE_Render *r, int x, int y, int width, int height, void *)
{
    // A negative size draws nothing, not even the background or the bevel.
    if (width < 0 || height < 0)
        return;
    fillBackground(r, x, y, width, height);
    int ix, iy, iw, ih;
    getInterior(x, y, width, height, ix, iy, iw, ih);
    setForegroundColor(r);
    const int w = width, h = height;
    // Both sides must reach 10, so an interior of 30 by 8 takes the stepped mark. The interior
    // just decides the shape; the triangle's corners are measured from the outer rectangle. For
    // direction 0 at (0, 0) and 20 by 20 they are (3, 3), (17, 6) and (6, 17).
    if (iw >= 10 && ih >= 10)
    {
        r->beginPolygon();
        switch (myDirection)
        {
        case 0:
            r->vertexI(x + 3, y + 3);
            r->vertexI(x + w - 3, y + (h - 1) / 3);
            r->vertexI(x + (w - 1) / 3, y + h - 3);
            break;
        case 1:
            r->vertexI(x + w - 4, y + 3);
            r->vertexI(x + (2 * w - 2) / 3, y + h - 3);
            r->vertexI(x + 3, y + (h - 1) / 3);
            break;
        case 2:
            r->vertexI(x + 3, y + h - 4);
            r->vertexI(x + (w - 1) / 3, y + 3);
            r->vertexI(x + w - 4, y + (2 * h - 2) / 3);
            break;
        default:
            r->vertexI(x + (2 * w - 2) / 3, y + 3);
            r->vertexI(x + w - 4, y + h - 4);
            r->vertexI(x + 3, y + (2 * h - 2) / 3);
            break;
        }
        r->endPolygon();
    }
    else
    {
        // Columns of 4, 3, 2 and 1 pixels stepping away from the corner.
        int cx = ix + iw / 2, cy = iy + ih / 2;
        // A direction outside 0 to 3 leaves both flags false and so draws as bottom-right, as the
        // default case above does.
        bool left = myDirection == 0 || myDirection == 2;
        bool top = myDirection == 0 || myDirection == 1;
        for (int k = 0; k < 4; ++k)
        {
            int c = left ? cx - 1 + k : cx + 1 - k;
            if (top)
                r->drawLineI(c, cy + 2 - k, c, cy - 1);
            else
                r->drawLineI(c, cy - 2 + k, c, cy + 1);
        }
    }
    drawBevel(r, x, y, width, height);
}
