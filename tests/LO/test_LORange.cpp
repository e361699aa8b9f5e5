#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Range bars, the endless slider and the thumbs, drawn into the test
// window's back buffer and read back: which columns each bar highlights,
// where the tick lines fall, when labels and grips show.

#include "LO_CenterRange.h"
#include "LO_GrooveRange.h"
#include "LO_GrooveThumb.h"
#include "LO_ScrollBarThumb.h"
#include "LO_SliderInfinite.h"
#include "LO_SplitRange.h"
#include "LO_Thumb.h"
#include "LO_WidgetSupport.h"
#include "RE_Font.h"
#include "UI_Value.h"
#include "UT_CharString.h"

namespace {

class LORange : public LO_WidgetFixture
{
protected:
    // Bars at (4, 4), 40 by 10, without a bevel.
    static constexpr int X = 4, Y = 4, BW = 40, BH = 10, MID = Y + BH / 2;
};

UT_Value
pair(float a, float b)
{
    const float v[2] = { a, b };
    return UT_Value(2, v);
}

UT_Value
intPair(int a, int b)
{
    const int v[2] = { a, b };
    return UT_Value(2, v);
}

// The highlighted span follows (v - minimum) / (maximum - minimum) of the
// width, rounded and clamped to the bar; a degenerate range highlights it
// all; a value that is not a vector is (0, 0).
TEST_F(LORange, CenterRangeSpans)
{
    struct Case
    {
        const char *what;
        float minimum, maximum;
        UT_Value value;
        int from, to;   // highlighted interior columns, -1 for none
    };
    const Case cases[] = {
        { "quarter to three quarters", 0, 1, pair(0.25f, 0.75f), 10, 30 },
        { "int vector", 0, 8, intPair(2, 6), 10, 30 },
        { "clamped to both ends", 0, 1, pair(-1, 2), 0, 39 },
        { "minimum equal to maximum", 0.5f, 0.5f, pair(0.1f, 0.2f), 0, 39 },
        { "not a vector", 0, 1, UT_Value(0.5f), -1, -1 },
        { "empty span", 0, 1, pair(0.5f, 0.5f), -1, -1 },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        LO_CenterRange look(&attributes, LO_Look::KIND_FILL);
        look.setRange(c.minimum, c.maximum);
        look.setValue(c.value);
        std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, BW, BH, nullptr); });
        ASSERT_EQ(p.size(), size_t(W * H));
        std::vector<int> lit = columnsOf(p, MID, X, X + BW - 1, light());
        std::vector<int> want = c.from < 0 ? std::vector<int>() : range(X + c.from, X + c.to);
        EXPECT_EQ(lit, want);
        EXPECT_EQ(int(columnsOf(p, MID, X, X + BW - 1, background()).size()),
                  BW - int(want.size()));
    }
}

// Filled from the left end to the value; a degenerate range fills nothing;
// a value that is not a number counts 0.
TEST_F(LORange, SplitRangeFills)
{
    struct Case
    {
        const char *what;
        float minimum, maximum;
        UT_Value value;
        int filled;
    };
    const Case cases[] = {
        { "a quarter", 0, 1, UT_Value(0.25f), 10 },
        { "int value", 0, 4, UT_Value(3), 30 },
        { "above the maximum", 0, 1, UT_Value(5.0f), 40 },
        { "below the minimum", 0, 1, UT_Value(-5.0f), 0 },
        { "minimum equal to maximum", 1, 1, UT_Value(1.0f), 0 },
        { "not a number", 0, 1, pair(0.5f, 1), 0 },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        LO_SplitRange look(&attributes, LO_Look::KIND_FILL);
        look.setRange(c.minimum, c.maximum);
        look.setValue(c.value);
        std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, BW, BH, nullptr); });
        EXPECT_EQ(columnsOf(p, MID, X, X + BW - 1, light()),
                  c.filled ? range(X, X + c.filled - 1) : std::vector<int>());
        EXPECT_EQ(int(columnsOf(p, MID, X, X + BW - 1, background()).size()), BW - c.filled);
    }
}

// The number is rounded to the decimals before it is printed.
TEST_F(LORange, EndLabelTexts)
{
    struct Case
    {
        int decimals;
        float number;
        const char *text;
    };
    const Case cases[] = {
        { 2, 0.5f, "0.50" }, { 0, 0.5f, "1" },    { 0, 1.49f, "1" },   { 0, 2.5f, "3" },
        { 1, 0.25f, "0.3" }, { 3, -1.25f, "-1.250" }, { 0, -0.6f, "-1" }, { -2, 7.0f, "7" },
    };
    LO_CenterRange look(&attributes, 0);
    for (const Case &c : cases)
    {
        look.setDecimals(c.decimals);
        UT_CharString text;
        look.valueText(c.number, text);
        EXPECT_STREQ(text.buffer(), c.text) << c.decimals << " " << c.number;
    }
}

// The bar's labels are the range's end texts drawn left and right in the
// interior narrowed by 2, while both fit there with the gap the natural size
// leaves; a narrower bar draws neither rather than one over the other.
TEST_F(LORange, LabelsInsideTheBar)
{
    attributes.setFont(LO_Attributes::findFont("-*-helvetica-medium-r-normal-*-12-*-*-*-*-*-*-*"));
    ASSERT_NE(attributes.getFont(), nullptr);
    const RE_Font *font = attributes.getFont();
    LO_SplitRange look(&attributes, LO_Look::KIND_FILL);
    look.setRange(0.0f, 1.0f);
    look.setValue(UT_Value(0.0f));
    const int bh = 20;
    // "0" and "1" at the bar's natural width: both, as drawn directly.
    const int fit = font->getStringWidth("0") + font->getStringWidth("1") + 10;
    ASSERT_LE(X + fit, W);
    std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, fit, bh, nullptr); });
    std::vector<unsigned long> q = drawn([&] {
        look.setBackgroundColor(r);
        r->fillRectI(X, Y, fit, bh);
        r->setColor(UT_Color(UT_Color::RGB, 0, 0, 0));
        r->setFont(attributes.getFont());
        r->drawText(0, X + 2, Y, fit - 4, bh, "0");
        r->drawText(2, X + 2, Y, fit - 4, bh, "1");
    });
    EXPECT_GT(count(p, black()), 10);
    EXPECT_EQ(p, q);

    look.setShowLabels(false);
    EXPECT_EQ(count(drawn([&] { look.draw(r, X, Y, fit, bh, nullptr); }), black()), 0);
    look.setShowLabels(true);

    // A pixel narrower, or "0.50" and "1.00" in 40 pixels, the labels would
    // run into each other: none is drawn.
    EXPECT_EQ(count(drawn([&] { look.draw(r, X, Y, fit - 1, bh, nullptr); }), black()), 0);
    look.setRange(0.5f, 1.0f);
    look.setDecimals(2);
    EXPECT_EQ(count(drawn([&] { look.draw(r, X, Y, BW, bh, nullptr); }), black()), 0);

    // The natural size holds both labels and 10 pixels, and a line.
    int w, h;
    look.getNaturalSize(w, h);
    EXPECT_EQ(w, font->getStringWidth("0.50") + font->getStringWidth("1.00") + 10);
    EXPECT_EQ(h, font->getHeight());
}

// The groove's seven ticks at eighths of the narrowed width, 4 pixels long
// below the groove; the sizes of the track.
TEST_F(LORange, GrooveRangeTicks)
{
    LO_GrooveRange look(&attributes, LO_Look::KIND_FILL);
    int w, h;
    look.getNaturalSize(w, h);
    EXPECT_EQ(w, 18);
    EXPECT_EQ(h, 11);
    std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, BW, 16, nullptr); });
    // Narrowed: x 6, width 36; ticks from y 4 + 2 + 7 + 1 = 14 to 17.
    std::vector<int> ticks;
    for (int k = 1; k <= 7; ++k)
        ticks.push_back(6 + k * 36 / 8);
    EXPECT_EQ(columnsOf(p, 15, X, X + BW - 1, black()), ticks);
    // (The last point of a line is the render's to draw: rows 14 to 16 or
    // 17.)
    std::vector<int> tick = rowsOf(p, ticks[0], 14, H - 1, black());
    EXPECT_GE(tick.size(), 3u);
    EXPECT_LE(tick.size(), 4u);
    EXPECT_EQ(tick.front(), 14);
    // The groove: the dark fill inside its shadow outline.
    EXPECT_EQ(at(p, 20, Y + 2 + 3), shade(LO_ClassicStyle::ColorCacheItem::INNER_DARK));
    EXPECT_EQ(at(p, 20, Y + 2 + 1), shade(LO_ClassicStyle::ColorCacheItem::INNER_SHADOW));
}

// Full-length lines at a spacing doubled until at least 10 and drawn only
// above 10; half-length ticks; the offset value scrolls them and the scale
// value spreads them. Each line is dark with a light one beside it.
TEST_F(LORange, SliderInfiniteLines)
{
    UI_Value offset(3.0f), scale(0.5f);
    struct Case
    {
        const char *what;
        int lineSpacing, tickSpacing;
        UI_Value *offset, *scale;
        std::vector<int> full, half;   // dark columns
        int pixelOffset = 0;
    };
    const Case cases[] = {
        { "spacing 5 doubles to 10: none", 5, 0, nullptr, nullptr, {}, {} },
        { "spacing 6 doubles to 12", 6, 0, nullptr, nullptr, { 16, 28, 40 }, {} },
        { "offset 3 scrolls them back", 6, 0, &offset, nullptr, { 13, 25, 37 }, {} },
        { "scale 0.5 of 24 is 12", 24, 0, nullptr, &scale, { 16, 28, 40 }, {} },
        { "ticks at 11, not doubled", 0, 11, nullptr, nullptr, {}, { 15, 26, 37 } },
        { "ticks at 10: none", 0, 10, nullptr, nullptr, {}, {} },
        { "pixel offset of many spacings", 6, 0, nullptr, nullptr, { 8, 20, 32 }, {}, 2000000000 },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        LO_SliderInfinite look(false, &attributes, LO_Look::KIND_FILL);
        look.setLineSpacing(c.lineSpacing);
        look.setTickSpacing(c.tickSpacing);
        look.setOffsetValue(c.offset);
        look.setScaleValue(c.scale);
        look.setPixelOffset(c.pixelOffset);
        std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, BW, BH, nullptr); });
        // The top row crosses both families, the bottom row the full lines.
        std::vector<int> top = c.full;
        top.insert(top.end(), c.half.begin(), c.half.end());
        std::sort(top.begin(), top.end());
        EXPECT_EQ(columnsOf(p, Y, X, X + BW - 1, dark()), top);
        EXPECT_EQ(columnsOf(p, Y + BH - 1, X, X + BW - 1, dark()), c.full);
        std::vector<int> lit;
        for (int x : top)
            lit.push_back(x + 1);
        EXPECT_EQ(columnsOf(p, Y, X, X + BW - 1, light()), lit);
    }
}

// Vertical strips draw horizontal lines; the fill is a tint of the state
// background toward the attribute background.
TEST_F(LORange, SliderInfiniteVertical)
{
    LO_SliderInfinite look(true, &attributes, LO_Look::KIND_FILL);
    look.setLineSpacing(12);
    std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, 10, 30, nullptr); });
    EXPECT_EQ(rowsOf(p, X + 5, Y, Y + 29, dark()), (std::vector<int>{ 16, 28 }));
    EXPECT_EQ(rowsOf(p, X + 5, Y, Y + 29, light()), (std::vector<int>{ 17, 29 }));
    EXPECT_EQ(at(p, X + 5, Y + 2), background());
    int w, h;
    look.getNaturalSize(w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);

    // Filled only while pressed for that kind; the lines are drawn anyway.
    LO_SliderInfinite pressedOnly(true, &attributes,
                                  LO_Look::KIND_FILL | LO_Look::KIND_FILL_WHEN_PRESSED);
    pressedOnly.setLineSpacing(12);
    p = drawn([&] { pressedOnly.draw(r, X, Y, 10, 30, nullptr); });
    EXPECT_EQ(at(p, X + 5, Y + 2), white);
    EXPECT_EQ(at(p, X + 5, 16), dark());
    pressedOnly.setPressed(true);
    p = drawn([&] { pressedOnly.draw(r, X, Y, 10, 30, nullptr); });
    EXPECT_NE(at(p, X + 5, Y + 2), white);
}

// Natural sizes of the thumbs; the grip of a scroll-bar thumb needs an
// interior of 7 by 10 (10 by 7 across); the groove thumb's centre line and
// forced height.
TEST_F(LORange, Thumbs)
{
    setLook(0.5f, 2);
    {
        LO_Thumb plain(&attributes, 3);
        LO_ScrollBarThumb down(true, &attributes, 3), across(false, &attributes, 3);
        LO_GrooveThumb groove(&attributes, 3);
        int w, h;
        plain.getNaturalSize(w, h);
        EXPECT_EQ(w, 6);
        EXPECT_EQ(h, 5);
        down.getNaturalSize(w, h);
        EXPECT_EQ(w, 5 + 11);
        EXPECT_EQ(h, 5 + 12);
        across.getNaturalSize(w, h);
        EXPECT_EQ(w, 5 + 12);
        EXPECT_EQ(h, 5 + 11);
        groove.getNaturalSize(w, h);
        EXPECT_EQ(w, 22);
        EXPECT_EQ(h, 11);
        groove.setHeight(7);
        groove.getNaturalSize(w, h);
        EXPECT_EQ(w, 14);
        EXPECT_EQ(h, 7);
    }
    setLook(0.5f, 0);
    struct Case
    {
        bool vertical;
        int width, height;   // the interior is the height less 2 (down) or the width less 2
        bool grip;
    };
    const Case cases[] = {
        { true, 7, 12, true },  { true, 6, 12, false }, { true, 7, 11, false },
        { false, 12, 7, true }, { false, 12, 6, false }, { false, 11, 7, false },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.width << "x" << c.height);
        LO_ScrollBarThumb look(c.vertical, &attributes, LO_Look::KIND_FILL);
        std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, c.width, c.height, nullptr); });
        // Three lines of 8 pixels (or 7 where the render leaves out the
        // last point).
        int lit = count(p, light());
        if (c.grip)
        {
            EXPECT_GE(lit, 3 * 7);
            EXPECT_LE(lit, 3 * 8);
        }
        else
            EXPECT_EQ(lit, 0);
        // The shadow lines across both ends.
        unsigned long shadow = shade(LO_ClassicStyle::ColorCacheItem::INNER_SHADOW);
        if (c.vertical)
        {
            EXPECT_EQ(at(p, X + 2, Y), shadow);
            EXPECT_EQ(at(p, X + 2, Y + c.height - 1), shadow);
        }
        else
        {
            EXPECT_EQ(at(p, X, Y + 2), shadow);
            EXPECT_EQ(at(p, X + c.width - 1, Y + 2), shadow);
        }
    }
    LO_GrooveThumb groove(&attributes, LO_Look::KIND_FILL);
    groove.setHeight(6);
    std::vector<unsigned long> p = drawn([&] { groove.draw(r, X, Y, 10, 20, nullptr); });
    std::vector<int> line = rowsOf(p, X + 5, 0, H - 1, black());
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.front(), Y);
    EXPECT_GE(line.back(), Y + 4);
    EXPECT_LE(line.back(), Y + 5);
    EXPECT_EQ(count(p, background()) + count(p, black()), 10 * 6);
}

} // namespace
