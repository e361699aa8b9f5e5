/*
 * Paints a single colour inside a bevelled frame, with the colour handed in by the caller of
 * drawColor.
 */
#include "LO_ColorSwatch.h"

#include "RE_Render.h"

LO_ColorSwatch::LO_ColorSwatch(LO_Attributes *attributes, int horizontalInset, int verticalInset,
                               unsigned kind)
    : LO_Look(attributes, kind), myHorizontalInset(horizontalInset),
      myVerticalInset(verticalInset)
{
}

LO_ColorSwatch::~LO_ColorSwatch() = default;

void
LO_ColorSwatch::getNaturalSize(int &width, int &height)
{
    LO_Look::getNaturalSize(width, height);
    width += 2 * myHorizontalInset;
    height += 2 * myVerticalInset;
}

void
LO_ColorSwatch::drawColor(RE_Render *r, int x0, int y0, int width, int height,
                          const UT_Color &color)
{
    // Without the fill kind only the bevel is painted.
    if (hasKindFlag(KIND_FILL))
    {
        const int hi = myHorizontalInset, vi = myVerticalInset;
        if (hi != 0 || vi != 0)
            fillBackground(r, x0, y0, width, height);
        int x, y, w, h;
        getInterior(x0, y0, width, height, x, y, w, h);
        // Both insets must leave at least one pixel: an inset of 4 needs an interior of 9, since 8
        // leaves nothing. This also keeps the sizes passed to the fill positive.
        if (myShowColor && 2 * hi < w && 2 * vi < h)
        {
            r->setColor(color);
            r->fillRectI(x + hi, y + vi, w - 2 * hi, h - 2 * vi);
        }
    }
    drawBevel(r, x0, y0, width, height);
}
