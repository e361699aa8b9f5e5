/*
 * Turns a base colour and a set of state flags into the fills and bevel lines of the classic look.
 * The adjust methods first map a colour to its state, then the shades derived from the result
 * paint the fill or the frame. Shades and blends are kept in two maps owned by the style, which
 * only grow, while the fade for the pressed state is mixed anew each time from the theme's base
 * background.
 */
#include "LO_ClassicStyle.h"

#include "LO_AttrCache.h"
#include "RE_Font.h"
#include "RE_Render.h"

namespace {

// The value (third HSV component) of the colour scaled, back in RGB.
UT_Color
scaledValue(const UT_Color &c, float factor)
{
    UT_Color s(c);
    s.setType(UT_Color::HSV);
    s.scale(factor);
    s.setType(UT_Color::RGB);
    return s;
}

UT_Color
selectedShade(const UT_Color &c)
{
    UT_Color s(c);
    s.setType(UT_Color::HSV);
    float h, sat, v;
    s.getValue(h, sat, v);
    // Dark colours go up instead of down so that the selection stays visible and the value never
    // drops below zero: 0.3 becomes 0.2, but 0.05 becomes 0.15.
    s.setValue(h, sat, v > 0.1f ? v - 0.1f : v + 0.1f);
    s.setType(UT_Color::RGB);
    return s;
}

UT_Color
blend(const UT_Color &a, const UT_Color &b)
{
    UT_Color c(a);
    RE_mixColor(c, b);
    return c;
}

UT_Color
highlight(const UT_Color &c)
{
    UT_Color h(c);
    RE_brightenColor(h);
    return h;
}

} // namespace

LO_ClassicStyle::ColorCacheItem::ColorCacheItem(const UT_Color &c)
{
    myShades[BASE] = c;
    myShades[LIGHT] = scaledValue(c, 1.29f);
    myShades[DARK] = scaledValue(c, 0.72f);
    myShades[SHADOW] = scaledValue(c, 0.25f);
    myShades[INNER_LIGHT] = scaledValue(c, 1.21f);
    myShades[INNER_DARK] = scaledValue(c, 0.84f);
    myShades[INNER_SHADOW] = scaledValue(c, 0.25f);
    // The order matters from here on, and it is not the order of the enum: the disabled line is
    // mixed from the disabled outline, and the last shade from the selected one. For a grey of 0.4
    // the shadow is 0.1, the outline 0.25 * 0.1 + 0.75 * 0.4 = 0.325 and the line about 0.381,
    // close to the base.
    myShades[DISABLED_OUTLINE] = blend(myShades[SHADOW], c);
    myShades[DISABLED_LINE] = blend(myShades[DISABLED_OUTLINE], c);
    myShades[SELECTED] = selectedShade(c);
    myShades[LOCATED] = highlight(c);
    myShades[SELECTED_LOCATED] = highlight(myShades[SELECTED]);
}

LO_ClassicStyle::ColorCacheItem::~ColorCacheItem() = default;

bool
LO_ClassicStyle::PairLess::operator()(const std::pair<UT_Color, UT_Color> &a,
                                      const std::pair<UT_Color, UT_Color> &b) const
{
    // Orders by the first colour and by the second only when neither first is less, which gives
    // the map the strict order it needs.
    LO_ColorLess less;
    if (less(a.first, b.first))
        return true;
    if (less(b.first, a.first))
        return false;
    return less(a.second, b.second);
}

LO_ClassicStyle::LO_ClassicStyle() = default;

LO_ClassicStyle::~LO_ClassicStyle() = default;

// The border widths of each bevel type; types not listed take no room. They have to cover the
// lines drawBevel paints, such as the uneven 4, 3, 2 and 3 of type 9.
void
LO_ClassicStyle::getBorders(int bevelType, int &left, int &bottom, int &right, int &top) const
{
    switch (bevelType)
    {
    case 1: case 6: case 7:
        left = bottom = right = top = 1;
        break;
    case 2: case 3: case 4: case 5: case 8: case 11:
        left = bottom = right = top = 2;
        break;
    case 9:
        left = 4;
        bottom = 3;
        right = 2;
        top = 3;
        break;
    case 10:
        left = bottom = right = top = 3;
        break;
    default:
        left = bottom = right = top = 0;
        break;
    }
}

const LO_ClassicStyle::ColorCacheItem &
LO_ClassicStyle::getColorCacheItem(const UT_Color &color)
{
    auto it = myColors.find(color);
    if (it == myColors.end())
        it = myColors.emplace(color, ColorCacheItem(color)).first;
    // References into a map survive later insertions, so callers may hold an item while other
    // colours are added.
    return it->second;
}

const UT_Color &
LO_ClassicStyle::getBlend(const UT_Color &color, const UT_Color &background)
{
    // The order of the pair counts, because the two colours have different weights in the blend.
    auto key = std::make_pair(color, background);
    auto it = myBlends.find(key);
    if (it == myBlends.end())
        it = myBlends.emplace(key, blend(color, background)).first;
    return it->second;
}

void
LO_ClassicStyle::fadeToBase(UT_Color &color)
{
    const LO_AttrCache *cache = LO_AttrCache::get();
    // Without a theme, the default base background.
    UT_Color base = cache ? cache->getColor(LO_AttrCache::BASE_BACKGROUND)
                          : UT_Color(UT_Color::RGB, 0.3f, 0.3f, 0.3f);
    // Not cached, so a new theme background takes effect at the next call.
    RE_fadeColor(color, base);
}

void
LO_ClassicStyle::adjustBackground(UT_Color &color, bool enabled, bool selected, bool located,
                                  bool pressed)
{
    // A disabled look shows neither selection nor location, but it still fades when pressed. The
    // fade comes last and works on the shade already chosen: a grey of 0.5, selected, becomes 0.4,
    // and pressing it over a base of 0.3 gives 0.35 * 0.4 + 0.65 * 0.3 = 0.335.
    if (enabled && selected)
    {
        const ColorCacheItem &s = getColorCacheItem(color);
        color = s[located ? ColorCacheItem::SELECTED_LOCATED : ColorCacheItem::SELECTED];
    }
    else if (enabled && located)
        color = getColorCacheItem(color)[ColorCacheItem::LOCATED];
    if (pressed)
        fadeToBase(color);
}

void
LO_ClassicStyle::adjustForeground(UT_Color &color, bool enabled, bool, bool, bool pressed,
                                  const UT_Color &background)
{
    // Disabled text moves toward its background first and toward the theme's base after that;
    // selection and location have no effect.
    if (!enabled)
        color = getBlend(color, background);
    if (pressed)
        fadeToBase(color);
}

void
LO_ClassicStyle::fillBackground(RE_Render *r, int, int x, int y, int w, int h, bool enabled,
                                bool selected, bool located, bool pressed,
                                const UT_Color &color)
{
    UT_Color c(color);
    adjustBackground(c, enabled, selected, located, pressed);
    // The whole rectangle is filled, border included, so the bevel has to be drawn afterwards.
    fillRect(r, x, y, w, h, c);
}

void
LO_ClassicStyle::drawBevel(RE_Render *r, int bevelType, int x, int y, int w, int h,
                           bool enabled, bool sunken, bool, bool pressed, const UT_Color &color)
{
    typedef ColorCacheItem S;
    UT_Color base(color);
    // With these flags only the fade applies, so the bevel's shades are derived from the pressed
    // colour.
    if (pressed)
        adjustBackground(base, true, false, false, true);
    const ColorCacheItem &s = getColorCacheItem(base);
    const bool e = enabled;
    // When disabled, all four names stand for the same shade, which flattens the bevel.
    const UT_Color &light = s[e ? S::LIGHT : S::DISABLED_LINE];
    const UT_Color &dark = s[e ? S::DARK : S::DISABLED_LINE];
    const UT_Color &innerLight = s[e ? S::INNER_LIGHT : S::DISABLED_LINE];
    const UT_Color &innerDark = s[e ? S::INNER_DARK : S::DISABLED_LINE];
    switch (bevelType)
    {
    case 1:
        drawRect(r, x, y, w, h, s[e ? S::SHADOW : S::DISABLED_LINE]);
        break;
    case 2: case 4:
        if (w < 2 || h < 2)
            break;
        r->setColor(s[e ? S::SHADOW : S::DISABLED_OUTLINE]);
        r->drawRectI(x, y, w - 1, h - 1);
        // The outline takes the outer pixel, so the bevel lines start one pixel in and are two
        // pixels shorter each way.
        bevelLines(r, x + 1, y + 1, w - 2, h - 2, sunken, light, dark);
        break;
    case 3: case 5:
        if (w < 2 || h < 2)
            break;
        // The reverse of the case above: the bevel is outside with its sense flipped, and the
        // outline lies within it.
        bevelLines(r, x, y, w, h, !sunken, innerLight, innerDark);
        r->setColor(s[e ? S::INNER_SHADOW : S::DISABLED_OUTLINE]);
        r->drawRectI(x + 1, y + 1, w - 3, h - 3);
        break;
    case 6:
        drawBevelLines(r, x, y, w, h, sunken, light, dark);
        break;
    case 7:
        drawBevelLines(r, x, y, w, h, !sunken, innerLight, innerDark);
        break;
    case 8:
        drawEtched(r, x, y, w, h, light, innerDark);
        break;
    case 9:
        drawFrame(r, x, y, w, h, s);
        break;
    case 10:
        // Neither sunken nor enabled changes this type.
        drawBevelLines(r, x, y, w, h, false, s[S::LIGHT], s[S::DARK]);
        break;
    default:
        break;
    }
}

void
LO_ClassicStyle::drawFrame(RE_Render *r, int x, int y, int w, int h, const ColorCacheItem &s)
{
    if (w < 2 || h < 2)
        return;
    // R and B are the last column and row inside the frame. The lines stay within the borders
    // given for type 9: four columns on the left, two on the right, three rows at top and bottom.
    const int X = x, Y = y, R = x + w - 1, B = y + h - 1;
    r->setColor(s[ColorCacheItem::INNER_SHADOW]);
    r->drawLineI(X, B, R + 1, B);
    r->drawLineI(X, Y, X, B);
    r->drawLineI(X + 1, Y, R + 1, Y);
    r->setColor(s[ColorCacheItem::INNER_DARK]);
    r->drawLineI(R - 1, Y, R - 1, B - 1);
    r->drawLineI(X + 3, B - 2, R, B - 2);
    // Later lines overwrite pixels of earlier ones, so the colours must keep this order; the pixel
    // at X + 2, Y + 1 is painted here and then again in the light shade.
    r->setColor(s[ColorCacheItem::INNER_LIGHT]);
    r->drawLineI(X + 1, Y + 1, R, Y + 1);
    r->drawLineI(X + 2, Y, X + 2, B - 1);
    r->drawLineI(X + 3, Y, X + 3, Y + 3);
    r->setColor(s[ColorCacheItem::LIGHT]);
    r->drawLineI(X + 3, Y, R - 1, Y);
    r->drawLineI(X + 2, Y + 1, X + 3, Y + 1);
    r->drawLineI(X + 1, Y + 2, X + 1, B);
    r->setColor(s[ColorCacheItem::DARK]);
    r->drawLineI(X + 2, B - 1, R, B - 1);
    r->drawLineI(R, Y + 1, R, B);
    r->setColor(s[ColorCacheItem::BASE]);
    r->drawLineI(X + 3, Y + 3, X + 3, B - 2);
    r->drawLineI(X + 4, Y + 2, R - 1, Y + 2);
}
