#ifndef LO_RenderStyle_h
#define LO_RenderStyle_h

#include "RE_Rect.h"
#include "UT_Color.h"

#include <map>
#include <utility>

class LO_IconCacheEntry;
class LO_IconDescription;
class RE_Icon;
class RE_Render;

// Orders colours exactly: colour-space code, then the three components.
// (Equality of colours has a tolerance and would not order a map.)
struct LO_ColorLess
{
    bool operator()(const UT_Color &a, const UT_Color &b) const;
};

// What turns the requests of looks into pixels: bevel borders and bevels,
// background fills, and how the state of a feel changes its colours. One
// style is current; looks reach it through getCurrent and never name it.
// The style also keeps the icons of every icon description asked for, one
// entry per description whatever colour is asked for.
class LO_RenderStyle
{
public:
    LO_RenderStyle();
    // Deletes the icon cache entries (the icons stay in the X layer).
    virtual ~LO_RenderStyle();

    LO_RenderStyle(const LO_RenderStyle &) = delete;
    LO_RenderStyle &operator=(const LO_RenderStyle &) = delete;

    // Deletes the previous current style and makes this one current.
    static void setCurrent(LO_RenderStyle *style);
    static LO_RenderStyle *getCurrent();
    static void deleteCurrent();

    virtual void getBorders(int bevelType, int &left, int &bottom, int &right,
                            int &top) const = 0;
    virtual void fillBackground(RE_Render *r, int bevelType, int x, int y, int w, int h,
                                bool enabled, bool selected, bool located, bool pressed,
                                const UT_Color &color) = 0;
    virtual void drawBevel(RE_Render *r, int bevelType, int x, int y, int w, int h,
                           bool enabled, bool sunken, bool located, bool pressed,
                           const UT_Color &color) = 0;
    virtual void adjustBackground(UT_Color &color, bool enabled, bool selected, bool located,
                                  bool pressed) = 0;
    virtual void adjustForeground(UT_Color &color, bool enabled, bool selected, bool located,
                                  bool pressed, const UT_Color &background) = 0;
    // The icon of the description's entry for the state; null without an
    // entry.
    virtual RE_Icon *getIcon(LO_IconDescription *description, bool enabled, bool selected,
                             bool located, const UT_Color &color);
    // The largest width and height over the entry's icons (0 without
    // any); untouched without an entry.
    virtual void getIconSize(LO_IconDescription *description, const UT_Color &color,
                             int &width, int &height);
    // The text's size in the theme's base font plus the borders of bevel
    // type 2.
    virtual void getTextSize(int &width, int &height, const char *text);
    // Kept for the order of the operations; nothing calls it.
    virtual void reservedOperation1() {}
    // The icon's size (0 for none) plus the borders of bevel type 2.
    virtual void getIconLookSize(int &width, int &height, const RE_Icon *icon);
    // Kept for the order of the operations; nothing calls it.
    virtual void reservedOperation2() {}

    // The entry of the description, made on first request; null for no
    // description.
    LO_IconCacheEntry *getIconEntry(LO_IconDescription *description);
    int getNumIconEntries() const { return int(myIcons.size()); }

    // Filled rectangle; nothing unless w > 0 and h > 0.
    static void fillRect(RE_Render *r, int x, int y, int w, int h, const UT_Color &color);
    // Outline of the w x h rectangle; nothing unless w >= 2 and h >= 2.
    static void drawRect(RE_Render *r, int x, int y, int w, int h, const UT_Color &color);
    // Left and top edges in one colour, bottom and right in the other.
    static void drawBevelLines(RE_Render *r, int x, int y, int w, int h, bool swap,
                               const UT_Color &light, const UT_Color &dark);
    static void drawEtched(RE_Render *r, int x, int y, int w, int h, const UT_Color &color1,
                           const UT_Color &color2);
    // Whether the point lies in the rectangle, right and bottom edges
    // excluded.
    static bool isInside(int x, int y, const RE_Rect &rect);

protected:
    // The four lines of drawBevelLines without its size test.
    static void bevelLines(RE_Render *r, int x, int y, int w, int h, bool swap,
                           const UT_Color &light, const UT_Color &dark);

private:
    struct IconKeyLess
    {
        bool operator()(const std::pair<LO_IconDescription *, UT_Color> &a,
                        const std::pair<LO_IconDescription *, UT_Color> &b) const;
    };
    std::map<std::pair<LO_IconDescription *, UT_Color>, LO_IconCacheEntry *, IconKeyLess>
        myIcons;
};

#endif
