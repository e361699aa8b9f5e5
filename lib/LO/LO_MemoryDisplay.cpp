/*
 * Draws a horizontal bar in the units of its figures: draw maps 0 to the total across the interior
 * and leaves the scaling to the projection. The fills overlap and rely on their order, the whole
 * bar first and this program's part last, so the middle part is simply what stays uncovered. Until
 * setFigures gives a positive total, draw shows only background and bevel.
 */
#include "LO_MemoryDisplay.h"

#include "LO_AttrCache.h"
#include "RE_Render.h"

#include <cmath>

namespace {

enum
{
    OTHER_COLOR = 41,
    FREE_COLOR = 42,
    USED_COLOR = 43
};

} // namespace

LO_MemoryDisplay::LO_MemoryDisplay(LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind)
{
}

LO_MemoryDisplay::~LO_MemoryDisplay() = default;

void
LO_MemoryDisplay::setFigures(double total, double free, double own, double other,
                             double physical)
{
    myTotal = total;
    myFree = free;
    myOwn = own;
    myOther = other;
    myPhysical = physical;
}

void
LO_MemoryDisplay::getNaturalSize(int &width, int &height)
{
    width = 64;
    height = 12;
}

void
LO_MemoryDisplay::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    if (width < 0 || height < 0)
        return;
    fillBackground(r, x0, y0, width, height);
    int x, y, w, h;
    getInterior(x0, y0, width, height, x, y, w, h);
    // An empty range would map every figure to infinity.
    const float total = float(myTotal);
    if (total > 0 && std::isfinite(total) && w > 0 && h > 0)
    {
        r->pushClip(x, y, w, h);
        r->pushViewport(RE_Rect{ x, y, w, h });
        // With a total of 8192 and an interior 400 pixels wide, a figure of 2048 spans 100 pixels.
        r->pushOrtho(0.0f, 0.0f, total, 1.0f);
        if (const LO_AttrCache *theme = LO_AttrCache::get())
        {
            r->setColor(theme->getColor(OTHER_COLOR));
            r->fillRect(0.0f, 0.0f, total, 1.0f);
            r->setColor(theme->getColor(FREE_COLOR));
            // Anchored to the right end: 2048 free of 8192 covers 6144 to 8192.
            r->fillRect(total - float(myFree), 0.0f, float(myFree), 1.0f);
            r->setColor(theme->getColor(USED_COLOR));
            r->fillRect(0.0f, 0.0f, float(myOwn), 1.0f);
        }
        setInnerShadowColor(r);
        r->drawLine(float(myPhysical), 0.0f, float(myPhysical), 1.0f);
        // Popped in the reverse order of the pushes, so the bevel below is drawn in the caller's
        // coordinates.
        r->popOrtho();
        r->popViewport();
        r->popClip();
    }
    drawBevel(r, x0, y0, width, height);
}
