/*
 * Paints a slider track from top to bottom: the groove, then the end labels if they fit, then the
 * tick marks. The y position moves down as each part is finished, so the order of the blocks
 * matters. getNaturalSize leaves room for both labels when there is a font.
 */
#include "LO_GrooveRange.h"

#include "RE_Font.h"
#include "RE_Render.h"
#include "UT_CharString.h"

LO_GrooveRange::LO_GrooveRange(LO_Attributes *attributes, unsigned kind)
    : LO_Range(attributes, kind)
{
}

LO_GrooveRange::~LO_GrooveRange() = default;

void
LO_GrooveRange::getNaturalSize(int &width, int &height)
{
    width = 18;
    height = 11;
    if (const RE_Font *font = getFont())
    {
        // One string serves both labels, so the first must be measured before the second
        // overwrites it. Labels 20 and 30 pixels wide in a font 12 high give 18 + 20 + 30 + 10 =
        // 78 by 11 + 12 + 4 = 27.
        UT_CharString text;
        valueText(getMinimum(), text);
        width += font->getStringWidth(text.buffer());
        valueText(getMaximum(), text);
        width += font->getStringWidth(text.buffer()) + 10;
        height += font->getHeight() + 4;
    }
}

void
LO_GrooveRange::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    fillBackground(r, x0, y0, width, height);
    int x, y, w, h;
    getInterior(x0, y0, width, height, x, y, w, h);
    x += 2;
    w -= 4;
    if (w > 0 && h > 0)
    {
        y += 2;
        setInnerShadowColor(r);
        r->drawRectI(x + 1, y + 1, w - 3, 5);
        setInnerDarkColor(r);
        r->fillRectI(x + 2, y + 2, w - 5, 3);
        r->beginLine();
        r->vertexI(x, y + 5);
        r->vertexI(x, y + 2);
        r->vertexI(x + 2, y);
        r->vertexI(x + w - 4, y);
        r->vertexI(x + w - 1, y + 1);
        r->endLine();
        setLightColor(r);
        r->beginLine();
        r->vertexI(x + 1, y + 6);
        r->vertexI(x + 2, y + 7);
        r->vertexI(x + w - 4, y + 7);
        r->vertexI(x + w - 1, y + 6);
        r->vertexI(x + w - 1, y + 2);
        r->endLine();

        y += 7;
        if (labelsFit(w))
        {
            setForegroundColor(r);
            r->setFont(getFont());
            UT_CharString text;
            valueText(getMinimum(), text);
            r->drawText(6, x, y, w, h, text.buffer());
            valueText(getMaximum(), text);
            r->drawText(8, x, y, w, h, text.buffer());
        }

        y += 1;
        // Set again because the labels may have been skipped, which would leave the groove's light
        // colour in use.
        setForegroundColor(r);
        for (int k = 1; k <= 7; ++k)
        {
            // Multiplying before dividing keeps the ticks evenly spread: with w at 30 the last one
            // falls at 7 * 30 / 8 = 26, where 7 * (30 / 8) would give 21.
            int tx = x + k * w / 8;
            r->drawLineI(tx, y, tx, y + 3);
        }
    }
    drawBevel(r, x0, y0, width, height);
}
