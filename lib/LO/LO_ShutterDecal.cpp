/*
 * Draws an arrow at each end of a shutter bar, a patterned line between them and the bevel last.
 * All strokes are given as an offset across the bar and a range along it, so one sequence serves
 * both orientations.
 */
#include "LO_ShutterDecal.h"

#include "LO_DecalGlyphs.h"
#include "RE_Render.h"

LO_ShutterDecal::LO_ShutterDecal(int direction, LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind), myDirection(direction)
{
}

LO_ShutterDecal::~LO_ShutterDecal() = default;

void
LO_ShutterDecal::getNaturalSize(int &width, int &height)
{
    bool across = myDirection == 2 || myDirection == 3;
    LOdecalSize(*this, across ? 41 : 6, across ? 6 : 41, width, height);
}

void
LO_ShutterDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    int x, y, w, h;
    if (!LObeginDecal(*this, r, x0, y0, width, height, x, y, w, h, 1))
        return;
    int cx = x + w / 2, cy = y + h / 2;
    bool down = myDirection == 0 || myDirection == 1;
    // The first and last of the three strokes of each arrow; direction 1
    // and 3 exchange them.
    int first = -1, last = 1;
    // Exchanging the outer strokes mirrors both arrows across the bar.
    if (myDirection == 1 || myDirection == 3)
    {
        first = 1;
        last = -1;
    }
    // Strokes across the bar at offsets along it.
    auto stroke = [&](int across, int from, int to) {
        if (down)
            r->drawLineI(cx + across, y + from, cx + across, y + to);
        else
            r->drawLineI(x + from, cy + across, x + to, cy + across);
    };
    int length = down ? h : w;
    setForegroundColor(r);
    // The strokes span 1, 3 and 5 from first to last, so the arrow narrows towards the side of
    // first.
    stroke(first, 2, 3);
    stroke(0, 1, 4);
    stroke(last, 0, 5);
    // The same arrow measured from the far end: for a length of 41 the ranges are 38 to 39, 37 to
    // 40 and 36 to 41.
    stroke(first, length - 3, length - 2);
    stroke(0, length - 4, length - 1);
    stroke(last, length - 5, length);
    r->pushLineStyle(3);
    stroke(0, 7, length - 7);
    setInnerDarkColor(r);
    // One pixel further both across and along, as a shadow of the line before.
    stroke(1, 8, length - 6);
    r->popLineStyle();
    drawBevel(r, x0, y0, width, height);
}
