/*
 * Gives looks their common state bits, border arithmetic, background, bevel and colours. setState
 * records the state; draw then fills the background and adds the bevel, both passing that state to
 * the current render style. A look holds no style of its own: the methods ask for the current one
 * when they run, and draw nothing or report zero borders when there is none. Attributes may be
 * null too, and are tested before use.
 */
#include "LO_Look.h"

#include "LO_Attributes.h"
#include "LO_ClassicStyle.h"
#include "RE_Font.h"
#include "RE_Render.h"

#include <algorithm>

LO_Look::LO_Look(LO_Attributes *attributes, unsigned kind)
    : myAttributes(attributes), myKind(kind), myState(ENABLED)
{
}

LO_Look::~LO_Look()
{
    myAttributes = nullptr;
}

RE_Font *
LO_Look::getFont() const
{
    return myAttributes ? myAttributes->getFont() : nullptr;
}

int
LO_Look::getBevelType() const
{
    return myAttributes ? myAttributes->getBevelType() : 0;
}

void
LO_Look::setState(bool enabled, bool located, bool selected, bool pressed, bool locateSensitive,
                  bool pressSensitive)
{
    setBit(ENABLED, enabled);
    setBit(SELECTED, selected);
    setBit(LOCATE_SENSITIVE, locateSensitive);
    setBit(PRESS_SENSITIVE, pressSensitive);
    // Located and pressed hold only while enabled: a disabled look under the pointer gets neither
    // bit.
    setBit(LOCATED, enabled && located);
    setBit(PRESSED, enabled && pressed);
    // Without state colours the located bit is cleared again, which also keeps LO_Icon from
    // choosing its Located picture.
    if (!hasKindFlag(KIND_STATE_COLORS))
        setBit(LOCATED, false);
}

void
LO_Look::getBorders(int &left, int &bottom, int &right, int &top) const
{
    left = bottom = right = top = 0;
    LO_RenderStyle *style = LO_RenderStyle::getCurrent();
    if (style && myAttributes)
        style->getBorders(myAttributes->getBevelType(), left, bottom, right, top);
}

void
LO_Look::getInterior(int x, int y, int width, int height, int &ix, int &iy, int &iwidth,
                     int &iheight) const
{
    int left, bottom, right, top;
    getBorders(left, bottom, right, top);
    // With borders of 2 on all sides, 100 by 30 at (10, 10) becomes 96 by 26 at (12, 12). A width
    // of 3 would give -1 and is held at 0.
    ix = x + left;
    iy = y + top;
    iwidth = std::max(0, width - left - right);
    iheight = std::max(0, height - top - bottom);
}

void
LO_Look::fillBackground(RE_Render *r, int x, int y, int width, int height)
{
    if (!hasKindFlag(KIND_FILL) || !myAttributes)
        return;
    bool pressedNow = isPressed() && isEnabled();
    if (hasKindFlag(KIND_FILL_WHEN_PRESSED) && !pressedNow)
        return;
    if (width <= 0 || height <= 0)
        return;
    LO_RenderStyle *style = LO_RenderStyle::getCurrent();
    if (!style)
        return;
    // Where a bevel will surround it, only the interior is filled; a bevel shown only when pressed
    // leaves the whole rectangle to fill until then.
    if (hasKindFlag(KIND_BEVEL) && (!hasKindFlag(KIND_BEVEL_WHEN_PRESSED) || isPressed()))
    {
        // The first four arguments are taken by value, so the same variables can receive the
        // result.
        getInterior(x, y, width, height, x, y, width, height);
        if (width == 0 || height == 0)
            return;
    }
    style->fillBackground(r, myAttributes->getBevelType(), x, y, width, height, isEnabled(),
                          selectedShown(), locatedShown(), pressedShown(),
                          myAttributes->getBackground());
}

void
LO_Look::drawBevel(RE_Render *r, int x, int y, int width, int height)
{
    if (myAttributes)
        drawBevel(r, myAttributes->getBevelType(), x, y, width, height);
}

void
LO_Look::drawBevel(RE_Render *r, int bevelType, int x, int y, int width, int height)
{
    if (!myAttributes || width <= 1 || height <= 1 || !hasKindFlag(KIND_BEVEL))
        return;
    if (hasKindFlag(KIND_BEVEL_WHEN_PRESSED) && !(isPressed() && isEnabled()))
        return;
    LO_RenderStyle *style = LO_RenderStyle::getCurrent();
    if (!style)
        return;
    // Sunken follows the selected bit, and only on a look that is press sensitive and uses state
    // colours; the pressed state is passed separately.
    bool sunken = isPressSensitive() && hasKindFlag(KIND_STATE_COLORS) && isSelected();
    style->drawBevel(r, bevelType, x, y, width, height, isEnabled(), sunken, isLocated(),
                     pressedShown(), myAttributes->getBevelColor());
}

int
LO_Look::getDigitsWidth(int n) const
{
    const RE_Font *font = getFont();
    if (!font)
        return 0;
    int widest = 0;
    for (int c = '0'; c <= '9'; ++c)
        widest = std::max(widest, font->getCharWidth(c));
    // The widest digit stands for all, so the width does not depend on the value: digits up to 7
    // wide, a space of 4 and n of 3 give 25.
    return n * widest + font->getCharWidth(' ');
}

int
LO_Look::getNumberWidth(int n) const
{
    const RE_Font *font = getFont();
    if (!font)
        return 0;
    int widest = 0;
    for (int c = '0'; c <= '9'; ++c)
        widest = std::max(widest, font->getCharWidth(c));
    // The extra string leaves room for a sign, a decimal point and a space.
    return n * widest + font->getStringWidth("+. ");
}

void
LO_Look::getNaturalSize(int &width, int &height)
{
    int left, bottom, right, top;
    getBorders(left, bottom, right, top);
    width = left + right + 1;
    height = top + bottom + 1;
}

void
LO_Look::draw(RE_Render *r, int x, int y, int width, int height, void *)
{
    fillBackground(r, x, y, width, height);
    drawBevel(r, x, y, width, height);
}

void
LO_Look::setForegroundColor(RE_Render *r)
{
    LO_RenderStyle *style = LO_RenderStyle::getCurrent();
    if (!style || !myAttributes)
        return;
    // A copy is adjusted, so the attributes keep their own colour.
    UT_Color c(myAttributes->getForeground());
    style->adjustForeground(c, isEnabled(), selectedShown(), locatedShown(), pressedShown(),
                            myAttributes->getBackground());
    r->setColor(c);
}

void
LO_Look::setBackgroundColor(RE_Render *r)
{
    LO_RenderStyle *style = LO_RenderStyle::getCurrent();
    if (!style || !myAttributes)
        return;
    UT_Color c(myAttributes->getBackground());
    style->adjustBackground(c, isEnabled(), selectedShown(), locatedShown(), pressedShown());
    r->setColor(c);
}

void
LO_Look::setShade(RE_Render *r, int shade)
{
    // The cast gives null for another kind of style and for no style at all; the render colour
    // then stays as it was.
    LO_ClassicStyle *style = dynamic_cast<LO_ClassicStyle *>(LO_RenderStyle::getCurrent());
    if (!style || !myAttributes)
        return;
    r->setColor(style->getColorCacheItem(myAttributes->getBackground())[shade]);
}

void
LO_Look::setLightColor(RE_Render *r)
{
    setShade(r, LO_ClassicStyle::ColorCacheItem::LIGHT);
}

void
LO_Look::setDarkColor(RE_Render *r)
{
    setShade(r, LO_ClassicStyle::ColorCacheItem::DARK);
}

void
LO_Look::setShadowColor(RE_Render *r)
{
    setShade(r, LO_ClassicStyle::ColorCacheItem::SHADOW);
}

// The inner shades come from the same cache item as the outer ones, so all six setters follow the
// background colour.
void
LO_Look::setInnerLightColor(RE_Render *r)
{
    setShade(r, LO_ClassicStyle::ColorCacheItem::INNER_LIGHT);
}

void
LO_Look::setInnerDarkColor(RE_Render *r)
{
    setShade(r, LO_ClassicStyle::ColorCacheItem::INNER_DARK);
}

void
LO_Look::setInnerShadowColor(RE_Render *r)
{
    setShade(r, LO_ClassicStyle::ColorCacheItem::INNER_SHADOW);
}
