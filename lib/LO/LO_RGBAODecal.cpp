/*
 * Draws a channel letter above a framed bar. During draw the selected bit is borrowed to carry the
 * pressed state, so that the inherited colour and bevel methods shade by it, and is put back at
 * the end. The bar itself goes by the saved bit.
 */
#include "LO_RGBAODecal.h"

#include "LO_Attributes.h"
#include "RE_Font.h"
#include "RE_Render.h"

#include <algorithm>

LO_RGBAODecal::LO_RGBAODecal(int channel, LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind), myChannel(channel)
{
}

LO_RGBAODecal::~LO_RGBAODecal() = default;

void
LO_RGBAODecal::getNaturalSize(int &width, int &height)
{
    width = 1;
    height = 6;
    if (const RE_Font *font = getFont())
    {
        width = font->getMaxWidth();
        height = font->getHeight() + 5;
    }
    // The minimum of 16 applies before the borders are added, so the interior keeps it.
    width = std::max(width, 16);
    height = std::max(height, 16);
    int left, bottom, right, top;
    getBorders(left, bottom, right, top);
    width += left + right;
    height += top + bottom;
}

void
LO_RGBAODecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    if (width < 0 || height < 0)
        return;
    // A pressed toggle shows the pressed shading.
    bool selected = isSelected();
    // From here to the restore at the end isSelected() answers for pressed; use the saved value
    // for the toggle's own state.
    setSelected(isPressed());
    fillBackground(r, x0, y0, width, height);
    int x, y, w, h;
    getInterior(x0, y0, width, height, x, y, w, h);

    const char *letter = "RGBAO";
    UT_Color color(UT_Color::RGB, 0, 0, 0);
    switch (myChannel)
    {
    case 0: letter = "R"; color.setValue(0.7f, 0.13f, 0.0f); break;
    case 1: letter = "G"; color.setValue(0.05f, 0.7f, 0.0f); break;
    case 2: letter = "B"; color.setValue(0.0f, 0.4f, 0.7f); break;
    case 3: letter = "A"; color.setValue(0.82f, 0.82f, 0.82f); break;
    case 4: letter = "O"; color.setValue(0.82f, 0.82f, 0.82f); break;
    default: break;
    }
    UT_Color frame(UT_Color::RGB, 0.12f, 0.12f, 0.12f);
    // Without attributes there is no background to mix in, so a disabled decal then keeps its full
    // colours.
    if (!isEnabled() && getAttributes())
    {
        RE_mixColor(color, getAttributes()->getBackground());
        RE_mixColor(frame, getAttributes()->getBackground());
    }

    setForegroundColor(r);
    r->setFont(getFont());
    // For h = 16 the letter gets 10 rows, the frame starts at row 11 and the fill at row 12.
    r->drawText(1, x, y, w, h - 6, letter);
    r->setColor(frame);
    r->drawRectI(x + 2, y + h - 5, w - 4, 4);
    bool pressed = isPressed();
    // Previews the release: pressing a channel that is on empties the bar, pressing an enabled one
    // that is off fills it.
    if ((selected && !pressed) || (pressed && !selected && isEnabled()))
    {
        r->setColor(color);
        r->fillRectI(x + 3, y + h - 4, w - 6, 2);
    }
    drawBevel(r, x0, y0, width, height);
    setSelected(selected);
}
