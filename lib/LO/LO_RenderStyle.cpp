/*
 * Manages the one current render style and gives styles their shared tools: an icon cache, size
 * queries and pixel-exact rectangles and bevels. Icon requests go through getIconEntry, which
 * builds an entry at the first request and keeps it until the style is destroyed. The size queries
 * add the borders of bevel type 2 to what they measure.
 */
#include "LO_RenderStyle.h"

#include "LO_AttrCache.h"
#include "LO_IconCacheEntry.h"
#include "RE_Font.h"
#include "RE_Icon.h"
#include "RE_Render.h"

#include <algorithm>
#include <functional>

namespace {

// Owned: setCurrent and deleteCurrent delete the style held here, so a style passed in must have
// been made with new.
LO_RenderStyle *theCurrent = nullptr;

const UT_Color theBlack(UT_Color::RGB, 0, 0, 0);

} // namespace

bool
LO_ColorLess::operator()(const UT_Color &a, const UT_Color &b) const
{
    // The type decides first, so equal components in two colour types remain different keys.
    if (a.getType() != b.getType())
        return a.getType() < b.getType();
    for (int i = 0; i < 3; ++i)
        if (a[i] != b[i])
            return a[i] < b[i];
    return false;
}

bool
LO_RenderStyle::IconKeyLess::operator()(const std::pair<LO_IconDescription *, UT_Color> &a,
                                        const std::pair<LO_IconDescription *, UT_Color> &b) const
{
    // std::less orders unrelated pointers reliably, which the built-in comparison does not
    // promise.
    if (a.first != b.first)
        return std::less<LO_IconDescription *>()(a.first, b.first);
    return LO_ColorLess()(a.second, b.second);
}

LO_RenderStyle::LO_RenderStyle() = default;

LO_RenderStyle::~LO_RenderStyle()
{
    // The map owns its entries, so a pointer from getIconEntry must not outlive the style.
    for (auto &entry : myIcons)
        delete entry.second;
    myIcons.clear();
    // Covers a current style deleted directly, which would otherwise leave a dangling pointer.
    if (theCurrent == this)
        theCurrent = nullptr;
}

void
LO_RenderStyle::setCurrent(LO_RenderStyle *style)
{
    // Without this test, setting the current style again would delete it while it stays installed.
    if (theCurrent == style)
        return;
    LO_RenderStyle *previous = theCurrent;
    // The new style goes in before the old one is deleted, so the destructor sees that it is no
    // longer current and leaves the pointer alone.
    theCurrent = style;
    delete previous;
}

LO_RenderStyle *
LO_RenderStyle::getCurrent()
{
    return theCurrent;
}

void
LO_RenderStyle::deleteCurrent()
{
    LO_RenderStyle *style = theCurrent;
    // Cleared first, so getCurrent gives null while the style is being destroyed.
    theCurrent = nullptr;
    delete style;
}

LO_IconCacheEntry *
LO_RenderStyle::getIconEntry(LO_IconDescription *description)
{
    if (!description)
        return nullptr;
    // One entry serves every colour.
    auto key = std::make_pair(description, theBlack);
    // The search goes by the description's address, so equal descriptions at two addresses get an
    // entry each.
    auto it = myIcons.find(key);
    if (it != myIcons.end())
        return it->second;
    LO_IconCacheEntry *entry = new LO_IconCacheEntry(description, theBlack);
    myIcons.emplace(key, entry);
    return entry;
}

RE_Icon *
LO_RenderStyle::getIcon(LO_IconDescription *description, bool enabled, bool selected,
                        bool located, const UT_Color &)
{
    LO_IconCacheEntry *entry = getIconEntry(description);
    return entry ? entry->chooseIcon(enabled, selected, located) : nullptr;
}

void
LO_RenderStyle::getIconSize(LO_IconDescription *description, const UT_Color &, int &width,
                            int &height)
{
    LO_IconCacheEntry *entry = getIconEntry(description);
    // A null description leaves width and height as the caller set them.
    if (!entry)
        return;
    width = height = 0;
    // Takes the largest extent over the states, so a state change needs no new layout: icons of 16
    // x 16 and 18 x 14 give 18 x 16.
    for (int i = 0; i < LO_IconDescription::NUM_STATES; ++i)
        if (const RE_Icon *icon = entry->getIcon(i))
        {
            width = std::max(width, icon->getWidth());
            height = std::max(height, icon->getHeight());
        }
}

void
LO_RenderStyle::getTextSize(int &width, int &height, const char *text)
{
    const LO_AttrCache *cache = LO_AttrCache::get();
    RE_Font *font = cache ? cache->getFont(LO_AttrCache::BASE_FONT) : nullptr;
    width = height = 0;
    // Without a theme or font the size is that of the borders alone; a null text is measured as an
    // empty one.
    if (font)
        RE_getWrappedTextSize(width, height, text ? text : "", -1, font);
    int left, bottom, right, top;
    getBorders(2, left, bottom, right, top);
    width += left + right;
    height += top + bottom;
}

void
LO_RenderStyle::getIconLookSize(int &width, int &height, const RE_Icon *icon)
{
    width = icon ? icon->getWidth() : 0;
    height = icon ? icon->getHeight() : 0;
    int left, bottom, right, top;
    getBorders(2, left, bottom, right, top);
    width += left + right;
    height += top + bottom;
}

void
LO_RenderStyle::fillRect(RE_Render *r, int x, int y, int w, int h, const UT_Color &color)
{
    if (w <= 0 || h <= 0)
        return;
    r->setColor(color);
    r->fillRectI(x, y, w, h);
}

void
LO_RenderStyle::drawRect(RE_Render *r, int x, int y, int w, int h, const UT_Color &color)
{
    if (w < 2 || h < 2)
        return;
    r->setColor(color);
    // The far edges stay inside the box: x = 10 and w = 5 put the vertical edges at 10 and 14.
    r->drawRectI(x, y, w - 1, h - 1);
}

void
LO_RenderStyle::drawBevelLines(RE_Render *r, int x, int y, int w, int h, bool swap,
                               const UT_Color &light, const UT_Color &dark)
{
    if (w < 2 || h < 2)
        return;
    bevelLines(r, x, y, w, h, swap, light, dark);
}

// Does the drawing without a size check; drawBevelLines is the guarded way in.
void
LO_RenderStyle::bevelLines(RE_Render *r, int x, int y, int w, int h, bool swap,
                           const UT_Color &light, const UT_Color &dark)
{
    int right = x + w - 1, bottom = y + h - 1;
    r->setColor(swap ? dark : light);
    // The line ends are given one past the last pixel. In a 4 x 3 box at 0 the first colour takes
    // column 0 and the rest of row 0, the second takes the rest of row 2 and the one pixel left in
    // column 3.
    r->drawLineI(x, y, x, bottom + 1);
    r->drawLineI(x + 1, y, right + 1, y);
    r->setColor(swap ? light : dark);
    r->drawLineI(x + 1, bottom, right + 1, bottom);
    r->drawLineI(right, y + 1, right, bottom);
}

void
LO_RenderStyle::drawEtched(RE_Render *r, int x, int y, int w, int h, const UT_Color &color1,
                           const UT_Color &color2)
{
    // The order matters where the two frames cross: color2 ends on top. In a 10 x 10 box color1
    // has its edges at 1 and 8, color2 at 0 and 7.
    drawRect(r, x + 1, y + 1, w - 2, h - 2, color1);
    drawRect(r, x, y, w - 2, h - 2, color2);
}

bool
LO_RenderStyle::isInside(int x, int y, const RE_Rect &rect)
{
    // The far edges are excluded, so adjoining rectangles share no point and an empty one contains
    // none.
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}
