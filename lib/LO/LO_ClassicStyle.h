#ifndef LO_ClassicStyle_h
#define LO_ClassicStyle_h

#include "LO_RenderStyle.h"

#include <map>
#include <utility>

// The style of the toolkit: bevels of twelve types drawn as one- to
// four-pixel frames of light and dark shades of a base colour. Every shade
// and every blend is computed once per colour and kept.
class LO_ClassicStyle : public LO_RenderStyle
{
public:
    // The twelve shades of one base colour.
    class ColorCacheItem
    {
    public:
        enum
        {
            BASE = 0,
            LIGHT,
            DARK,
            SHADOW,
            INNER_LIGHT,
            INNER_DARK,
            INNER_SHADOW,
            DISABLED_LINE,
            DISABLED_OUTLINE,
            SELECTED,
            LOCATED,
            SELECTED_LOCATED,
            NUM_SHADES
        };

        explicit ColorCacheItem(const UT_Color &base);
        virtual ~ColorCacheItem();

        const UT_Color &operator[](int i) const { return myShades[i]; }

    private:
        UT_Color myShades[NUM_SHADES];
    };

    LO_ClassicStyle();
    ~LO_ClassicStyle() override;

    void getBorders(int bevelType, int &left, int &bottom, int &right, int &top) const override;
    void fillBackground(RE_Render *r, int bevelType, int x, int y, int w, int h, bool enabled,
                        bool selected, bool located, bool pressed,
                        const UT_Color &color) override;
    void drawBevel(RE_Render *r, int bevelType, int x, int y, int w, int h, bool enabled,
                   bool sunken, bool located, bool pressed, const UT_Color &color) override;
    void adjustBackground(UT_Color &color, bool enabled, bool selected, bool located,
                          bool pressed) override;
    void adjustForeground(UT_Color &color, bool enabled, bool selected, bool located,
                          bool pressed, const UT_Color &background) override;

    // The shades of the colour, computed on first use.
    const ColorCacheItem &getColorCacheItem(const UT_Color &color);
    // 0.25 colour + 0.75 background in RGB, computed on first use.
    const UT_Color &getBlend(const UT_Color &color, const UT_Color &background);

    int getNumColorItems() const { return int(myColors.size()); }
    int getNumBlends() const { return int(myBlends.size()); }

private:
    struct PairLess
    {
        bool operator()(const std::pair<UT_Color, UT_Color> &a,
                        const std::pair<UT_Color, UT_Color> &b) const;
    };

    // 0.35 colour + 0.65 the theme's base background.
    static void fadeToBase(UT_Color &color);
    void drawFrame(RE_Render *r, int x, int y, int w, int h, const ColorCacheItem &s);

    std::map<UT_Color, ColorCacheItem, LO_ColorLess> myColors;
    std::map<std::pair<UT_Color, UT_Color>, UT_Color, PairLess> myBlends;
};

#endif
