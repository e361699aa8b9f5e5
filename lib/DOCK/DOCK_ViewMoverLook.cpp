/*
 * Draws the title as plain LO_Text until it is marked, and then composes it from background, bars,
 * text and bevel. getMarkBars works out the bars without drawing.
 */
#include "DOCK_ViewMoverLook.h"

#include "DOCK_AttributesList.h"
#include "RE_Font.h"
#include "RE_Render.h"

DOCK_ViewMoverLook::DOCK_ViewMoverLook()
    : LO_Text(nullptr, DOCK_AttributesList::getSet(1), 0, 0, 1, KIND_FILL | KIND_BEVEL)
{
}

DOCK_ViewMoverLook::~DOCK_ViewMoverLook() = default;

bool
DOCK_ViewMoverLook::getMarkBars(int x, int y, int w, int h, int textWidth, int &leftX,
                                int &rightX, int &barY, int &barWidth, int &barHeight)
{
    if (w <= 0 || h <= 0 || textWidth + 8 >= w)
        return false;
    // The 8 leaves 4 on either side of the centred text. With w 100 and a text of 40, g is 26: the
    // bars cover 2 to 26 and 74 to 98, and the text 30 to 70.
    int g = (w - textWidth - 8) / 2;
    // A bar is g - 2 wide, so nothing would be left of it.
    if (g <= 2)
        return false;
    leftX = x + 2;
    rightX = x + w - g;
    barWidth = g - 2;
    barHeight = h / 2;
    barY = y + (h - h / 2) / 2;
    return true;
}

void
DOCK_ViewMoverLook::draw(RE_Render *r, int x, int y, int width, int height, void *data)
{
    if (!myMarked)
    {
        LO_Text::draw(r, x, y, width, height, data);
        return;
    }
    // Text passed in by the caller goes before the look's own.
    const char *text = data ? static_cast<const char *>(data) : getText();
    fillBackground(r, x, y, width, height);
    int ix, iy, iw, ih;
    getInterior(x, y, width, height, ix, iy, iw, ih);
    RE_Font *font = getFont();
    int textWidth = text && font ? font->getStringWidth(text) : 0;
    int leftX, rightX, barY, barWidth, barHeight;
    if (getMarkBars(ix, iy, iw, ih, textWidth, leftX, rightX, barY, barWidth, barHeight))
    {
        setForegroundColor(r);
        r->fillRectI(leftX, barY, barWidth, barHeight);
        r->fillRectI(rightX, barY, barWidth, barHeight);
    }
    if (text && iw > 0 && ih > 0)
        LO_Text::draw(r, text, ix, iy, iw, ih, true);
    drawBevel(r, x, y, width, height);
}
