#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The classic style's borders, its shade table and caches, and how the state
// of a feel changes foreground and background.

#include "LO_AttrCache.h"
#include "LO_ClassicStyle.h"
#include "LO_TestSupport.h"
#include "PREF_Group.h"

namespace {

UT_Color
grey(float v)
{
    return UT_Color(UT_Color::RGB, v, v, v);
}

float
hsvValue(UT_Color c)
{
    c.setType(UT_Color::HSV);
    return c[2];
}

TEST(LOStyleBorders, ByBevelType)
{
    LO_ClassicStyle style;
    const struct { int type, left, bottom, right, top; } cases[] = {
        {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {6, 1, 1, 1, 1}, {7, 1, 1, 1, 1},
        {2, 2, 2, 2, 2}, {5, 2, 2, 2, 2}, {8, 2, 2, 2, 2}, {11, 2, 2, 2, 2},
        {9, 4, 3, 2, 3}, {10, 3, 3, 3, 3}, {12, 0, 0, 0, 0}, {-1, 0, 0, 0, 0},
    };
    for (const auto &c : cases)
    {
        int l = -9, b = -9, r = -9, t = -9;
        style.getBorders(c.type, l, b, r, t);
        EXPECT_EQ(l, c.left) << c.type;
        EXPECT_EQ(b, c.bottom) << c.type;
        EXPECT_EQ(r, c.right) << c.type;
        EXPECT_EQ(t, c.top) << c.type;
    }
}

TEST(LOStyleBorders, IsInsideExcludesTheFarEdges)
{
    const RE_Rect rect{2, 3, 4, 5};
    const struct { int x, y; bool inside; } cases[] = {
        {2, 3, true}, {5, 7, true}, {6, 3, false}, {2, 8, false}, {1, 3, false}, {2, 2, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LO_RenderStyle::isInside(c.x, c.y, rect), c.inside) << c.x << "," << c.y;
}

TEST(LOStyleShades, TableAndCaches)
{
    typedef LO_ClassicStyle::ColorCacheItem S;
    LO_ClassicStyle style;
    // Greys: located is lowered by 0.15 above 0.75, else raised by 0.15.
    EXPECT_NEAR(hsvValue(style.getColorCacheItem(grey(0.8f))[S::LOCATED]), 0.65f, 1e-5f);
    EXPECT_NEAR(hsvValue(style.getColorCacheItem(grey(0.5f))[S::LOCATED]), 0.65f, 1e-5f);
    // Selected: lowered by 0.1 above 0.1, else raised.
    EXPECT_NEAR(hsvValue(style.getColorCacheItem(grey(0.05f))[S::SELECTED]), 0.15f, 1e-5f);
    EXPECT_NEAR(hsvValue(style.getColorCacheItem(grey(0.5f))[S::SELECTED]), 0.4f, 1e-5f);
    // Selected and located: the highlight of the selected shade 0.4.
    EXPECT_NEAR(hsvValue(style.getColorCacheItem(grey(0.5f))[S::SELECTED_LOCATED]), 0.55f, 1e-5f);

    const S &half = style.getColorCacheItem(grey(0.5f));
    const struct { int shade; float level; } levels[] = {
        {S::BASE, 0.5f},         {S::LIGHT, 0.645f},      {S::DARK, 0.36f},
        {S::SHADOW, 0.125f},     {S::INNER_LIGHT, 0.605f}, {S::INNER_DARK, 0.42f},
        {S::INNER_SHADOW, 0.125f}, {S::DISABLED_OUTLINE, 0.40625f},
        {S::DISABLED_LINE, 0.4765625f},
    };
    for (const auto &l : levels)
    {
        UT_Color c = half[l.shade];
        c.setType(UT_Color::RGB);
        EXPECT_TRUE(sameColor(c, grey(l.level))) << l.shade;
    }

    // Keys are exact: a colour a millionth away is a colour of its own,
    // the same colour again is not.
    int before = style.getNumColorItems();
    style.getColorCacheItem(grey(0.5f));
    EXPECT_EQ(style.getNumColorItems(), before);
    style.getColorCacheItem(UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.500001f));
    EXPECT_EQ(style.getNumColorItems(), before + 1);
    // The same grey in another colour space too.
    UT_Color hsv = grey(0.5f);
    hsv.setType(UT_Color::HSV);
    style.getColorCacheItem(hsv);
    EXPECT_EQ(style.getNumColorItems(), before + 2);

    const UT_Color &b = style.getBlend(grey(1), grey(0));
    EXPECT_TRUE(sameColor(b, grey(0.25f)));
    EXPECT_EQ(&style.getBlend(grey(1), grey(0)), &b);
    EXPECT_TRUE(sameColor(style.getBlend(grey(0), grey(1)), grey(0.75f)));
    EXPECT_EQ(style.getNumBlends(), 2);
}

class LOStyle : public LO_Fixture
{
};

// The fade to the theme's base background, after the disabled blend.
TEST_F(LOStyle, ForegroundAndBackgroundByState)
{
    PREF_Group *group = theme();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->setColor("Base Background Color", grey(0.1f)));
    LO_ClassicStyle style;
    const UT_Color fg = grey(0.9f), bg = grey(0.5f);
    struct Case
    {
        bool enabled, pressed;
        float level;
    };
    const float blended = 0.25f * 0.9f + 0.75f * 0.5f;
    const Case cases[] = {
        {true, false, 0.9f},
        {false, false, blended},
        {true, true, 0.35f * 0.9f + 0.65f * 0.1f},
        {false, true, 0.35f * blended + 0.65f * 0.1f},
    };
    for (const Case &c : cases)
    {
        UT_Color out = fg;
        // Selected and located change nothing here.
        style.adjustForeground(out, c.enabled, true, true, c.pressed, bg);
        out.setType(UT_Color::RGB);
        EXPECT_TRUE(sameColor(out, grey(c.level))) << c.enabled << c.pressed;
    }

    struct BackCase
    {
        bool enabled, selected, located;
        float value;
    };
    const BackCase backs[] = {
        {true, false, false, 0.5f}, {true, true, false, 0.4f}, {true, true, true, 0.55f},
        {true, false, true, 0.65f}, {false, true, true, 0.5f},
    };
    for (const BackCase &c : backs)
    {
        UT_Color out = bg;
        style.adjustBackground(out, c.enabled, c.selected, c.located, false);
        EXPECT_NEAR(hsvValue(out), c.value, 1e-5f) << c.enabled << c.selected << c.located;
    }
}

} // namespace
