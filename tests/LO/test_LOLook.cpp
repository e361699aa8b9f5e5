#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Looks drawn through the classic style into a back buffer and read back:
// which pixels each bevel type and kind covers, in which shade, with the
// shades worked out here from their formulas on grey base colours (a grey's
// HSV value is its level, so a value factor scales the level).

#include "LO_AttrCache.h"
#include "LO_Attributes.h"
#include "LO_AttributesList.h"
#include "LO_ClassicStyle.h"
#include "LO_Look.h"
#include "LO_TestSupport.h"
#include "PREF_Group.h"
#include "RE_Render.h"

#include <memory>
#include <set>

namespace {

UT_Color
grey(float v)
{
    return UT_Color(UT_Color::RGB, v, v, v);
}

// The shades of a grey of level v.
struct Shades
{
    explicit Shades(float v)
        : base(v), light(v * 1.29f), dark(v * 0.72f), shadow(v * 0.25f), innerLight(v * 1.21f),
          innerDark(v * 0.84f), innerShadow(v * 0.25f),
          disabledOutline(0.25f * shadow + 0.75f * v),
          disabledLine(0.25f * disabledOutline + 0.75f * v)
    {
    }
    float base, light, dark, shadow, innerLight, innerDark, innerShadow;
    float disabledOutline, disabledLine;
};

class LOLook : public LO_DrawFixture
{
protected:
    // A look over its own attribute set.
    std::unique_ptr<LO_Look> makeLook(unsigned kind, int bevelType, float background,
                                      float bevel)
    {
        attributes.setForeground(grey(0));
        attributes.setBackground(grey(background));
        attributes.setBevelColor(grey(bevel));
        attributes.setBevelType(bevelType);
        return std::unique_ptr<LO_Look>(new LO_Look(&attributes, kind));
    }
    unsigned long px(float level) { return pixelOf(grey(std::min(level, 1.0f))); }

    LO_Attributes attributes;
};

// Left 4, top 3, right 2, bottom 3, each ring pixel from the frame's seven
// shades and never the fill.
TEST_F(LOLook, FilledFrameOfType9)
{
    std::unique_ptr<LO_Look> look = makeLook(0x03, 9, 0.5f, 0.8f);
    int width, height;
    look->getNaturalSize(width, height);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 7);

    const int X = 10, Y = 8, w = 24, h = 20, R = X + w - 1, B = Y + h - 1;
    beginWhite();
    look->draw(r, X, Y, w, h, nullptr);
    std::vector<unsigned long> p = endAndRead();
    ASSERT_EQ(p.size(), size_t(W * H));

    Shades s(0.8f);
    const unsigned long fill = px(0.5f);
    std::set<unsigned long> frame;
    for (float v : {s.base, s.light, s.dark, s.innerLight, s.innerDark, s.innerShadow})
        frame.insert(px(v));
    ASSERT_EQ(frame.count(fill), 0u);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            bool inRect = x >= X && x <= R && y >= Y && y <= B;
            bool inside = x >= X + 4 && x <= R - 2 && y >= Y + 3 && y <= B - 3;
            unsigned long v = at(p, x, y);
            if (!inRect)
                EXPECT_EQ(v, white) << x << "," << y;
            else if (inside)
                EXPECT_EQ(v, fill) << x << "," << y;
            else
                EXPECT_EQ(frame.count(v), 1u) << x << "," << y;
        }

    // Each frame line in its shade, sampled away from the line ends.
    const struct { int x, y; float level; } samples[] = {
        {X, Y + 6, s.innerShadow},     {X + 1, Y + 6, s.light},   {X + 2, Y + 6, s.innerLight},
        {X + 3, Y + 6, s.base},        {R - 1, Y + 6, s.innerDark}, {R, Y + 6, s.dark},
        {X + 8, Y, s.light},           {X + 8, Y + 1, s.innerLight}, {X + 8, Y + 2, s.base},
        {X + 8, B - 2, s.innerDark},   {X + 8, B - 1, s.dark},    {X + 8, B, s.innerShadow},
    };
    for (const auto &sample : samples)
        EXPECT_EQ(at(p, sample.x, sample.y), px(sample.level)) << sample.x << "," << sample.y;
}

// Type 2: a one-pixel outline, then light top and left, dark bottom and
// right inside it; disabled, the outline and both bevel colours are the
// disabled shades; sunken swaps light and dark.
TEST_F(LOLook, OutlinedBevelOfType2)
{
    Shades s(0.5f);
    struct Case
    {
        const char *what;
        bool enabled, sunken;
        float outline, topLeft, bottomRight;
    };
    const Case cases[] = {
        {"raised", true, false, s.shadow, s.light, s.dark},
        {"sunken", true, true, s.shadow, s.dark, s.light},
        {"disabled", false, false, s.disabledOutline, s.disabledLine, s.disabledLine},
    };
    const int X = 6, Y = 5, w = 30, h = 20, R = X + w - 1, B = Y + h - 1;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Bevel only, with the selected state drawn sunken.
        std::unique_ptr<LO_Look> look = makeLook(0x02 | 0x04, 2, 0.3f, 0.5f);
        look->setState(c.enabled, false, c.sunken, false, false, true);
        beginWhite();
        look->draw(r, X, Y, w, h, nullptr);
        std::vector<unsigned long> p = endAndRead();
        ASSERT_EQ(p.size(), size_t(W * H));
        const int mx = X + w / 2, my = Y + h / 2;
        EXPECT_EQ(at(p, X, my), px(c.outline));
        EXPECT_EQ(at(p, R, my), px(c.outline));
        EXPECT_EQ(at(p, mx, Y), px(c.outline));
        EXPECT_EQ(at(p, mx, B), px(c.outline));
        EXPECT_EQ(at(p, X + 1, my), px(c.topLeft));
        EXPECT_EQ(at(p, mx, Y + 1), px(c.topLeft));
        EXPECT_EQ(at(p, R - 1, my), px(c.bottomRight));
        EXPECT_EQ(at(p, mx, B - 1), px(c.bottomRight));
        // No fill inside, nothing outside.
        EXPECT_EQ(at(p, mx, my), white);
        EXPECT_EQ(at(p, X + 2, my), white);
        EXPECT_EQ(at(p, X - 1, my), white);
        EXPECT_EQ(at(p, mx, B + 1), white);
    }
}

// Bevels too small for their outline draw nothing; one pixel more does.
TEST_F(LOLook, TooSmallBevelsDrawNothing)
{
    struct Case
    {
        int type, w, h;
        bool draws;
    };
    const Case cases[] = {
        {1, 2, 10, false}, {1, 10, 2, false}, {1, 3, 10, true},
        {6, 1, 10, false}, {6, 10, 1, false}, {6, 2, 10, true},
    };
    LO_RenderStyle *style = LO_RenderStyle::getCurrent();
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.w << "x" << c.h);
        beginWhite();
        style->drawBevel(r, c.type, 5, 5, c.w, c.h, true, false, false, false, grey(0.5f));
        std::vector<unsigned long> p = endAndRead();
        ASSERT_EQ(p.size(), size_t(W * H));
        int drawn = 0;
        for (unsigned long v : p)
            drawn += v != white;
        EXPECT_EQ(drawn > 0, c.draws) << drawn;
    }
}

// Kind 0x0B: the bevel only while pressed; the fill keeps out of the bevel
// only then.
TEST_F(LOLook, BevelOnlyWhilePressed)
{
    const int X = 6, Y = 5, w = 20, h = 14;
    const unsigned long fill = px(0.5f);
    const unsigned long outline = px(Shades(0.8f).shadow);
    for (bool pressed : {false, true})
    {
        SCOPED_TRACE(pressed ? "pressed" : "not pressed");
        std::unique_ptr<LO_Look> look = makeLook(0x0B, 2, 0.5f, 0.8f);
        look->setState(true, false, false, pressed, false, false);
        beginWhite();
        look->draw(r, X, Y, w, h, nullptr);
        std::vector<unsigned long> p = endAndRead();
        ASSERT_EQ(p.size(), size_t(W * H));
        EXPECT_EQ(at(p, X, Y + 7), pressed ? outline : fill);
        EXPECT_EQ(at(p, X + 10, Y + h - 1), pressed ? outline : fill);
        EXPECT_EQ(at(p, X + 1, Y + 7), pressed ? px(Shades(0.8f).light) : fill);
        EXPECT_EQ(at(p, X + 10, Y + 7), fill);
        EXPECT_EQ(at(p, X + w, Y + 7), white);
    }
}

TEST_F(LOLook, StateAndInterior)
{
    std::unique_ptr<LO_Look> look = makeLook(0x07, 2, 0.5f, 0.5f);
    EXPECT_EQ(look->getState(), LO_Look::ENABLED);
    look->setState(false, true, true, true, true, true);
    EXPECT_FALSE(look->isEnabled());
    EXPECT_FALSE(look->isLocated());
    EXPECT_FALSE(look->isPressed());
    EXPECT_TRUE(look->isSelected());
    EXPECT_TRUE(look->isLocateSensitive());
    EXPECT_TRUE(look->isPressSensitive());
    look->setState(true, true, false, true, false, false);
    EXPECT_TRUE(look->isLocated());
    EXPECT_TRUE(look->isPressed());
    // Without state colours the located bit stays clear.
    look->setKindFlag(0x04, false);
    look->setState(true, true, false, false, false, false);
    EXPECT_FALSE(look->isLocated());

    int x, y, iw, ih;
    look->getInterior(10, 20, 3, 9, x, y, iw, ih);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 22);
    EXPECT_EQ(iw, 0);
    EXPECT_EQ(ih, 5);
}

// Looks up to 256 bytes come from "LO_MemPool", larger ones from the heap,
// each going back where it came from (the sized release of the dynamic
// type).
TEST(LOLookPool, SmallFromThePoolLargeFromTheHeap)
{
    struct Large : LO_Look
    {
        Large() : LO_Look(nullptr, 0) {}
        char pad[600] = {};
    };
    UT_LimitedPool &pool = UTgetLOPool();
    EXPECT_STREQ(pool.getName(), "LO_MemPool");
    LO_Look *small = new LO_Look(nullptr, 0x01);
    EXPECT_NE(pool.getList((sizeof(LO_Look) + 7) / 8), nullptr);
    LO_Look *large = new Large();
    EXPECT_EQ(pool.getList((sizeof(Large) + 7) / 8), nullptr);
    delete large;
    delete small;
}

// A theme change reaches the pixels of a look that is drawn again after
// the list has refilled on the next queue turn.
TEST_F(LOLook, ThemeChangeReachesTheRedraw)
{
    LO_Look look(LO_AttributesList::get()->getAttributes(0), 0x01);
    auto centre = [&] {
        beginWhite();
        look.draw(r, 0, 0, W, H, nullptr);
        return at(endAndRead(), W / 2, H / 2);
    };
    const UT_Color green(UT_Color::RGB, 0, 0.5f, 0);
    EXPECT_EQ(centre(), px(0.3f));
    PREF_Group *group = theme();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->setColor("Base Background Color", green));
    EXPECT_EQ(centre(), px(0.3f));
    pump();
    EXPECT_EQ(centre(), pixelOf(green));
}

} // namespace
