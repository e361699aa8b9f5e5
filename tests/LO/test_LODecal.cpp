#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Decals drawn into the test window's back buffer and read back: which
// state shows a glyph, the glyph's place and size, and the natural sizes.
// (The last point of a one-pixel line is the render's to draw, so the
// checks below avoid line ends.)

#include "LO_BevelArrowDecal.h"
#include "LO_CheckDecal.h"
#include "LO_CheckDecalIcon.h"
#include "LO_IconDescription.h"
#include "LO_CornerArrowDecal.h"
#include "LO_DeleteDecal.h"
#include "LO_FlatArrowDecal.h"
#include "LO_GrabMarkDecal.h"
#include "LO_MicroDeleteDecal.h"
#include "LO_PositionDecal.h"
#include "LO_RGBAODecal.h"
#include "LO_RadioDecal.h"
#include "LO_SeparatorDecal.h"
#include "LO_ShutterDecal.h"
#include "LO_SliderButtonDecal.h"
#include "LO_SplitDecal.h"
#include "LO_WidgetSupport.h"
#include "LO_WidthHeightDecal.h"
#include "RE_Font.h"
#include "RE_Icon.h"

#include <memory>

namespace {

class LODecal : public LO_WidgetFixture
{
protected:
    static constexpr int X = 6, Y = 5;
};

// Ticked while the selected state differs from the pressed one; the tick's
// left arm descends from y + h - 3 - half; the frame ignores selection.
TEST_F(LODecal, CheckTick)
{
    struct Case
    {
        bool selected, pressed, ticked;
    };
    const Case cases[] = {
        { false, false, false }, { true, false, true }, { false, true, true }, { true, true, false },
    };
    const int w = 12, h = 12;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << " pressed " << c.pressed);
        LO_CheckDecal look(&attributes, LO_Look::KIND_FILL | LO_Look::KIND_STATE_COLORS);
        look.setState(true, false, c.selected, c.pressed, false, false);
        std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, w, h, nullptr); });
        EXPECT_EQ(count(p, black()) > 0, c.ticked);
        EXPECT_EQ(look.isSelected(), c.selected);
        // The background is the plain one, selected or not.
        EXPECT_EQ(at(p, X + w - 1, Y), background());
        if (c.ticked)
        {
            // w' = 9, half = 4: columns 8 to 16, the first stroke from
            // y + 12 - 3 - 4 = 10 down four pixels.
            std::vector<int> first = rowsOf(p, X + 2, Y, Y + h + 4, black());
            ASSERT_FALSE(first.empty());
            EXPECT_EQ(first.front(), Y + 5);
            EXPECT_EQ(columnsOf(p, Y + 7, X, X + w - 1, black()).front(), X + 2);
            EXPECT_EQ(count(p, black()) >= 9 * 3, true);
            EXPECT_EQ(columnsOf(p, Y + 9, X + w - 1, X + w + 4, black()).size(), 0u);
        }
    }
    // A negative size draws nothing.
    LO_CheckDecal look(&attributes, LO_Look::KIND_FILL);
    look.setSelected(true);
    EXPECT_EQ(count(drawn([&] { look.draw(r, X, Y, -1, 10, nullptr); }), white), W * H);
}

// r = min(w, h) / 2: a circle of radius r - 1, and when ticked a dot of
// radius r - 4 (1 when that is negative).
TEST_F(LODecal, RadioRadii)
{
    struct Case
    {
        int size, circle, dot;
    };
    const Case cases[] = { { 8, 3, 0 }, { 6, 2, 1 }, { 14, 6, 3 } };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.size);
        LO_RadioDecal look(&attributes, LO_Look::KIND_FILL);
        const int cx = X + c.size / 2, cy = Y + c.size / 2;
        std::vector<unsigned long> off = drawn([&] { look.draw(r, X, Y, c.size, c.size, nullptr); });
        // The circle's leftmost and topmost pixels, nothing inside.
        EXPECT_EQ(columnsOf(off, cy, X - 2, cx, black()), std::vector<int>{ cx - c.circle });
        EXPECT_EQ(rowsOf(off, cx, Y - 2, cy, black()), std::vector<int>{ cy - c.circle });
        look.setSelected(true);
        std::vector<unsigned long> on = drawn([&] { look.draw(r, X, Y, c.size, c.size, nullptr); });
        std::vector<int> dot = columnsOf(on, cy, cx - c.circle + 1, cx, black());
        if (c.dot == 0)
            EXPECT_EQ(count(on, black()), count(off, black()));
        else
            EXPECT_EQ(dot.front(), cx - c.dot);
    }
}

// An interior below 10 by 10 takes the stepped centre mark; from 10 by 10
// on the filled triangle.
TEST_F(LODecal, CornerArrowMark)
{
    LO_CornerArrowDecal small(0, &attributes, LO_Look::KIND_FILL);
    std::vector<unsigned long> p = drawn([&] { small.draw(r, X, Y, 9, 20, nullptr); });
    const int cx = X + 4, cy = Y + 10;
    const struct
    {
        int x, y;
    } mark[] = { { cx - 1, cy + 1 }, { cx - 1, cy }, { cx, cy } };
    for (const auto &m : mark)
        EXPECT_EQ(at(p, m.x, m.y), black()) << m.x << "," << m.y;
    EXPECT_LE(count(p, black()), 10);
    EXPECT_EQ(at(p, cx - 2, cy), background());
    EXPECT_EQ(at(p, cx + 2, cy + 1), background());

    // Corner 3 mirrors it: columns going left, ending at the row below.
    LO_CornerArrowDecal mirrored(3, &attributes, LO_Look::KIND_FILL);
    p = drawn([&] { mirrored.draw(r, X, Y, 9, 20, nullptr); });
    EXPECT_EQ(at(p, cx + 1, cy - 1), black());
    EXPECT_EQ(at(p, cx + 1, cy), black());
    EXPECT_EQ(at(p, cx, cy), black());
    EXPECT_EQ(at(p, cx + 2, cy), background());

    LO_CornerArrowDecal large(0, &attributes, LO_Look::KIND_FILL);
    p = drawn([&] { large.draw(r, X, Y, 10, 20, nullptr); });
    EXPECT_GT(count(p, black()), 20);
    EXPECT_EQ(at(p, X + 4, Y + 5), black());
}

// The slider button's triangles need an interior of 7 by 10.
TEST_F(LODecal, SliderButtonNeedsRoom)
{
    struct Case
    {
        int w, h;
        bool glyph;
    };
    const Case cases[] = { { 6, 20, false }, { 7, 20, true }, { 7, 9, false }, { 7, 10, true } };
    for (const Case &c : cases)
    {
        LO_SliderButtonDecal look(&attributes, LO_Look::KIND_FILL);
        std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, c.w, c.h, nullptr); });
        EXPECT_EQ(count(p, black()) > 0, c.glyph) << c.w << "x" << c.h;
        if (c.glyph)
        {
            // The widest rows of the two triangles.
            int gx = X - 2 + (c.w - 1) / 2, gy = Y - 3 + (c.h - 1) / 2;
            EXPECT_EQ(at(p, gx, gy + 2), black());
            EXPECT_EQ(at(p, gx, gy + 5), black());
            EXPECT_EQ(at(p, gx, gy + 3), background());
        }
    }
}

// The channel's letter centred above the indicator; an unknown channel
// shows "RGBAO"; the indicator is filled while the channel is on.
TEST_F(LODecal, ChannelLetters)
{
    attributes.setFont(LO_Attributes::findFont("-*-helvetica-medium-r-normal-*-12-*-*-*-*-*-*-*"));
    ASSERT_NE(attributes.getFont(), nullptr);
    const int w = 40, h = 24;
    for (int channel : { 7, 0, 4 })
    {
        SCOPED_TRACE(channel);
        LO_RGBAODecal look(channel, &attributes, LO_Look::KIND_FILL);
        std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, w, h, nullptr); });
        const char *letter = channel == 7 ? "RGBAO" : channel == 0 ? "R" : "O";
        std::vector<unsigned long> q = drawn([&] {
            r->setColor(UT_Color(UT_Color::RGB, 0, 0, 0));
            r->setFont(attributes.getFont());
            r->drawText(1, X, Y, w, h - 6, letter);
        });
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(at(p, x, y) == black(), at(q, x, y) == black()) << x << "," << y;
        EXPECT_EQ(at(p, X + 2, Y + h - 3), pixelOf(UT_Color(UT_Color::RGB, 0.12f, 0.12f, 0.12f)));
    }
    struct Case
    {
        bool selected, pressed, enabled, filled;
    };
    const Case cases[] = {
        { true, false, true, true },  { false, false, true, false }, { true, true, true, false },
        { false, true, true, true },  { true, false, false, true },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.selected << c.pressed << c.enabled);
        LO_RGBAODecal look(0, &attributes, LO_Look::KIND_FILL);
        look.setEnabled(c.enabled);
        look.setSelected(c.selected);
        look.setPressed(c.pressed);
        std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, w, h, nullptr); });
        UT_Color red(UT_Color::RGB, 0.7f, 0.13f, 0.0f);
        if (!c.enabled)
            RE_mixColor(red, attributes.getBackground());
        EXPECT_EQ(at(p, X + 10, Y + h - 3) == pixelOf(red), c.filled);
        EXPECT_EQ(look.isSelected(), c.selected);
    }
}

// Arrows point by direction: the base line lies a quarter of the side (up
// to even) from the back edge and the lines shorten toward the tip.
TEST_F(LODecal, FlatArrowDirections)
{
    // 13 by 13 shrunk to (7, 6, 11, 11): s = 11, q = 3.
    struct Case
    {
        int direction;
        int baseX, baseY;   // a pixel inside the base line
        int tipX, tipY;     // beyond the tip
        int backX, backY;   // behind the base
    };
    const int x = X + 1, y = Y + 1;
    const Case cases[] = {
        { 0, x + 5, y + 8, x + 5, y + 2, x + 5, y + 9 },
        { 1, x + 5, y + 3, x + 5, y + 9, x + 5, y + 2 },
        { 2, x + 8, y + 5, x + 2, y + 5, x + 9, y + 5 },
        { 3, x + 3, y + 5, x + 9, y + 5, x + 2, y + 5 },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.direction);
        LO_FlatArrowDecal look(c.direction, &attributes, LO_Look::KIND_FILL);
        std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, 13, 13, nullptr); });
        EXPECT_EQ(at(p, c.baseX, c.baseY), black());
        EXPECT_EQ(at(p, c.tipX, c.tipY), background());
        EXPECT_EQ(at(p, c.backX, c.backY), background());
        // Base 11, then 9, 7, 5, 3 (and 1): about 36 pixels.
        EXPECT_GE(count(p, black()), 29);
        EXPECT_LE(count(p, black()), 36);
    }
    LO_BevelArrowDecal bevel(0, &attributes, LO_Look::KIND_FILL);
    std::vector<unsigned long> p = drawn([&] { bevel.draw(r, X, Y, 14, 14, nullptr); });
    EXPECT_GT(count(p, black()), 20);
    EXPECT_GT(count(p, light()), 5);
}

// The natural sizes: each decal's glyph size plus the bevel borders (2 on
// every side with bevel type 2).
TEST_F(LODecal, NaturalSizes)
{
    setLook(0.5f, 2);
    LO_Attributes *a = &attributes;
    struct Case
    {
        const char *what;
        std::shared_ptr<LO_Look> look;
        int w, h;
    };
    const Case cases[] = {
        { "check", std::make_shared<LO_CheckDecal>(a, 3), 14, 13 },
        { "radio", std::make_shared<LO_RadioDecal>(a, 3), 5, 5 },
        { "delete", std::make_shared<LO_DeleteDecal>(a, 3), 5, 5 },
        { "micro delete", std::make_shared<LO_MicroDeleteDecal>(a, 3), 10, 10 },
        { "grab mark", std::make_shared<LO_GrabMarkDecal>(a, 3), 12, 12 },
        { "shutter down", std::make_shared<LO_ShutterDecal>(0, a, 3), 10, 45 },
        { "shutter across", std::make_shared<LO_ShutterDecal>(3, a, 3), 45, 10 },
        { "corner arrow", std::make_shared<LO_CornerArrowDecal>(1, a, 3), 10, 10 },
        { "position", std::make_shared<LO_PositionDecal>(a, 3), 12, 12 },
        { "width height", std::make_shared<LO_WidthHeightDecal>(a, 3), 14, 14 },
        { "bevel arrow", std::make_shared<LO_BevelArrowDecal>(0, a, 3), 13, 13 },
        { "flat arrow", std::make_shared<LO_FlatArrowDecal>(2, a, 3), 15, 15 },
        { "separator vertical", std::make_shared<LO_SeparatorDecal>(true, a, 3), 11, 5 },
        { "separator horizontal", std::make_shared<LO_SeparatorDecal>(false, a, 3), 5, 11 },
        { "split", std::make_shared<LO_SplitDecal>(a, 3), 14, 14 },
        { "slider button", std::make_shared<LO_SliderButtonDecal>(a, 3), 11, 14 },
        { "channel without font", std::make_shared<LO_RGBAODecal>(2, a, 3), 20, 20 },
    };
    for (const Case &c : cases)
    {
        int w = 0, h = 0;
        c.look->getNaturalSize(w, h);
        EXPECT_EQ(w, c.w) << c.what;
        EXPECT_EQ(h, c.h) << c.what;
    }
}

// The engraved lines: the separator across the middle, the grab mark's
// three pairs, the split diagonal.
TEST_F(LODecal, EngravedLines)
{
    unsigned long innerDark = shade(LO_ClassicStyle::ColorCacheItem::INNER_DARK);
    LO_SeparatorDecal across(false, &attributes, LO_Look::KIND_FILL);
    std::vector<unsigned long> p = drawn([&] { across.draw(r, X, Y, 20, 7, nullptr); });
    EXPECT_EQ(rowsOf(p, X + 10, Y, Y + 6, innerDark), std::vector<int>{ Y + 2 });
    EXPECT_EQ(rowsOf(p, X + 10, Y, Y + 6, light()), std::vector<int>{ Y + 3 });

    LO_GrabMarkDecal grab(&attributes, LO_Look::KIND_FILL);
    p = drawn([&] { grab.draw(r, X, Y, 10, 30, nullptr); });
    const int cx = X + 5;
    EXPECT_EQ(columnsOf(p, Y + 15, X, X + 9, innerDark),
              (std::vector<int>{ cx - 3, cx - 1, cx + 1 }));
    EXPECT_EQ(columnsOf(p, Y + 15, X, X + 9, light()), (std::vector<int>{ cx - 2, cx, cx + 2 }));
    // Without a frame the lines keep 2 pixels off the ends.
    EXPECT_EQ(rowsOf(p, cx, Y, Y + 29, light()).front(), Y + 2);

    LO_SplitDecal split(&attributes, LO_Look::KIND_FILL);
    p = drawn([&] { split.draw(r, X, Y, 12, 12, nullptr); });
    // Two 2 by 2 outlines and a diagonal in the shadow, a diagonal in the
    // inner dark shade.
    EXPECT_GE(count(p, innerDark), 9);
    EXPECT_LE(count(p, innerDark), 11);
    EXPECT_GE(count(p, shade(LO_ClassicStyle::ColorCacheItem::INNER_SHADOW)), 9 + 2 * 4);
}

// The icon check mark: drawn only while selected, the large picture of the
// background's brightness when it fits the interior less 2, else the small
// one, centred.
TEST_F(LODecal, CheckIconChoice)
{
    ASSERT_TRUE(RE_Icon::start());
    const UT_Color magenta(UT_Color::RGB, 1, 0, 1);
    struct Picture
    {
        const char *name;
        int size;
        unsigned char r, g, b;
    };
    const Picture pictures[] = { { "lo_check_sl", 4, 255, 0, 0 }, { "lo_check_sd", 4, 0, 255, 0 },
                                 { "lo_check_ll", 8, 0, 0, 255 }, { "lo_check_ld", 8, 255, 255, 0 } };
    for (const Picture &pic : pictures)
    {
        std::vector<unsigned char> rgb;
        for (int i = 0; i < pic.size * pic.size; ++i)
            rgb.insert(rgb.end(), { pic.r, pic.g, pic.b });
        ASSERT_TRUE(RE_Icon::registerIcon(pic.name, magenta, rgb.data(), pic.size, pic.size));
    }
    {
        LO_IconDescription small, large;
        small.setIcons("lo_check_sl", nullptr, nullptr, "lo_check_sd", nullptr, nullptr, magenta);
        large.setIcons("lo_check_ll", nullptr, nullptr, "lo_check_ld", nullptr, nullptr, magenta);
        struct Case
        {
            float background;
            int size;
            const char *shown;   // null: none
        };
        const Case cases[] = { { 0.8f, 12, "lo_check_ll" }, { 0.8f, 9, "lo_check_sl" },
                               { 0.2f, 12, "lo_check_ld" }, { 0.2f, 9, "lo_check_sd" },
                               { 0.8f, 12, nullptr } };
        for (const Case &c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.background << " " << c.size);
            setLook(c.background, 0);
            LO_CheckDecalIcon look(&small, &large, &attributes, LO_Look::KIND_FILL);
            int w = 0, h = 0;
            look.getNaturalSize(w, h);
            EXPECT_EQ(w, 6);
            EXPECT_EQ(h, 6);
            look.setSelected(c.shown != nullptr);
            std::vector<unsigned long> p =
                drawn([&] { look.draw(r, X, Y, c.size, c.size, nullptr); });
            EXPECT_EQ(count(p, background()), c.size * c.size - (c.shown ? (c.size == 12 ? 64 : 16) : 0));
            if (c.shown)
            {
                const Picture *pic = nullptr;
                for (const Picture &q : pictures)
                    if (std::string(q.name) == c.shown)
                        pic = &q;
                ASSERT_NE(pic, nullptr);
                int at0 = 1 + (c.size - 2 - pic->size) / 2;
                EXPECT_EQ(at(p, X + at0, Y + at0),
                          pixelOf(UT_Color(UT_Color::RGB, pic->r / 255.0f, pic->g / 255.0f,
                                           pic->b / 255.0f)));
            }
        }
    }
    // Without icons the natural size is 0 by 0 whatever the caller's
    // variables held, so a label beside it measures the same every time.
    LO_CheckDecalIcon bare(nullptr, nullptr, &attributes, LO_Look::KIND_FILL);
    EXPECT_EQ(bare.chooseIcon(0.8f, 12), nullptr);
    int w = 77, h = -5;
    bare.getNaturalSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    RE_Icon::stop();
}

// The shutter's arrows at both ends of the bar and the dotted line between;
// the crosses of the delete decals.
TEST_F(LODecal, ShutterAndCrosses)
{
    LO_ShutterDecal down(0, &attributes, LO_Look::KIND_FILL);
    std::vector<unsigned long> p = drawn([&] { down.draw(r, X, Y, 8, 30, nullptr); });
    // x' = 7, w' = 6, cx = 10; y' = 6, h' = 28.
    const int cx = 10, top = 6, bottom = 6 + 28;
    EXPECT_EQ(at(p, cx + 1, top + 1), black());
    EXPECT_EQ(at(p, cx, top + 2), black());
    EXPECT_EQ(at(p, cx - 1, top + 2), black());
    EXPECT_EQ(at(p, cx - 1, top + 1), background());
    EXPECT_EQ(at(p, cx + 1, bottom - 2), black());
    EXPECT_EQ(at(p, cx - 1, bottom - 3), black());
    EXPECT_EQ(at(p, cx - 1, bottom - 1), background());
    // The dotted middle line: some pixels of column cx between the arrows.
    int dots = int(rowsOf(p, cx, top + 7, bottom - 8, black()).size());
    EXPECT_GT(dots, 3);
    EXPECT_LT(dots, bottom - 8 - top - 7);

    LO_MicroDeleteDecal micro(&attributes, LO_Look::KIND_FILL);
    p = drawn([&] { micro.draw(r, X, Y, 9, 9, nullptr); });
    EXPECT_EQ(at(p, X + 4, Y + 4), black());
    EXPECT_EQ(at(p, X + 1, Y + 1), black());
    EXPECT_EQ(at(p, X + 4, Y + 1), background());
    LO_DeleteDecal cross(&attributes, LO_Look::KIND_FILL);
    p = drawn([&] { cross.draw(r, X, Y, 14, 12, nullptr); });
    EXPECT_EQ(at(p, X + 7, Y + 6), black());
    EXPECT_EQ(at(p, X + 1, Y + 6), background());
    EXPECT_GT(count(p, black()), 2 * 10);
}

} // namespace
