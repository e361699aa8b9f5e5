/*
 * Copies a tile's node name and colours on construction and paints them as a filled, framed box,
 * so drawing never goes back to the tile.
 */
#include "WS_NodeDragWindow.h"

#include "LO_AttrCache.h"
#include "OP_Node.h"
#include "RE_Render.h"
#include "WS_Node.h"
#include "WS_Preferences.h"

WS_NodeDragWindow::WS_NodeDragWindow(WS_Node *tile, int screen)
    : UI_PopupWindow(screen, false, nullptr)
{
    // The window may outlive the tile: it keeps what it shows.
    if (tile && tile->getNode())
        myName = tile->getNode()->getName();
    if (tile)
    {
        // Called before the colours are read, as they are copied just once.
        tile->catchUpCookState();
        myColor = tile->getBodyColor();
        myTextColor = tile->getTextColor();
    }
}

WS_NodeDragWindow::~WS_NodeDragWindow() = default;

void
WS_NodeDragWindow::getNaturalSize(int &width, int &height)
{
    const WS_Preferences::Sizes s;
    width = s.nodeW;
    height = s.nodeH;
}

void
WS_NodeDragWindow::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    // A window of its own is drawn from its origin, otherwise the placed position is the offset.
    const int x = getOwnWindow() ? 0 : getRawPlacedX();
    const int y = getOwnWindow() ? 0 : getRawPlacedY();
    const int w = getRawPlacedWidth(), h = getRawPlacedHeight();
    r.pushColor(myColor);
    r.fillRectI(x, y, w, h);
    r.popColor();
    LO_AttrCache *cache = LO_AttrCache::get();
    if (RE_Font *font = cache ? cache->getScaledFont(h - 6) : nullptr)
        r.setFont(font);
    r.pushColor(myTextColor);
    // The margin is 3 pixels on each side: a width of 60 leaves 54 for the name.
    if (w > 6 && h > 6)
        r.drawText(0, x + 3, y + 3, w - 6, h - 6, getNodeName());
    r.pushLineWidth(1);
    r.drawRectI(x, y, w - 1, h - 1);
    r.popLineWidth();
    r.popColor();
}
