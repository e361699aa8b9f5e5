#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Rubber bands in exclusive-or, colour swatches, the memory meter and the
// composite look, drawn into the test window's back buffer and read back.

#include "LO_AttrCache.h"
#include "LO_ColorSwatchColor.h"
#include "LO_ColorSwatchValue.h"
#include "LO_ComplexWidget.h"
#include "LO_CompositeSource.h"
#include "LO_MemoryDisplay.h"
#include "LO_PickBox.h"
#include "LO_PickLine.h"
#include "LO_WidgetSupport.h"
#include "UI_Value.h"

#include <memory>

namespace {

class LOPick : public LO_WidgetFixture
{
protected:
    // Draws in exclusive-or over white (a figure shows black).
    std::vector<unsigned long> xorDrawn(const std::function<void()> &paint)
    {
        return drawn([&] {
            r->beginXor();
            paint();
            r->endXor();
        });
    }
    // The black pixels of an outline of that rectangle and nothing else.
    bool onlyOutline(const std::vector<unsigned long> &p, int x, int y, int w, int h)
    {
        for (int py = 0; py < H; ++py)
            for (int px = 0; px < W; ++px)
            {
                bool edge = (px == x || px == x + w) && py >= y && py <= y + h;
                edge = edge || ((py == y || py == y + h) && px >= x && px <= x + w);
                if ((at(p, px, py) == black()) != edge)
                    return false;
            }
        return true;
    }
};

// The same rectangle twice is drawn once; a new one erases the old first;
// a look no longer selected erases and draws nothing.
TEST_F(LOPick, PickBoxDrawsOnceAndErases)
{
    LO_PickBox box(&attributes, 0);
    box.setSelected(true);
    std::vector<unsigned long> p = xorDrawn([&] {
        box.draw(r, 5, 5, 20, 10, nullptr);
        box.draw(r, 5, 5, 20, 10, nullptr);
    });
    EXPECT_TRUE(onlyOutline(p, 5, 5, 20, 10));
    EXPECT_TRUE(box.isDrawn());

    box.resetPick();
    p = xorDrawn([&] {
        box.draw(r, 5, 5, 20, 10, nullptr);
        box.draw(r, 8, 9, 12, 14, nullptr);
    });
    EXPECT_TRUE(onlyOutline(p, 8, 9, 12, 14));
    int x, y, w, h;
    box.getRect(x, y, w, h);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(h, 14);

    box.resetPick();
    p = xorDrawn([&] {
        box.draw(r, 5, 5, 20, 10, nullptr);
        box.movePick(r, 3, 2, nullptr);
    });
    EXPECT_TRUE(onlyOutline(p, 8, 7, 20, 10));

    box.resetPick();
    box.getRect(x, y, w, h);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(w, -1);
    p = xorDrawn([&] {
        box.draw(r, 5, 5, 20, 10, nullptr);
        box.setSelected(false);
        box.draw(r, 5, 5, 20, 10, nullptr);
        box.draw(r, 9, 9, 5, 5, nullptr);
    });
    EXPECT_EQ(count(p, white), W * H);
    EXPECT_FALSE(box.isDrawn());

    // A disabled box is dotted, and is erased as it was drawn even when the
    // look is enabled again by then.
    box.resetPick();
    box.setSelected(true);
    box.setEnabled(false);
    p = xorDrawn([&] { box.draw(r, 5, 5, 20, 10, nullptr); });
    EXPECT_GT(count(p, black()), 10);
    EXPECT_LT(count(p, black()), 2 * (20 + 10));
    box.resetPick();
    p = xorDrawn([&] {
        box.draw(r, 5, 5, 20, 10, nullptr);
        box.setEnabled(true);
        box.erasePick(r);
    });
    EXPECT_EQ(count(p, white), W * H);

    // Nothing for an empty rectangle.
    box.resetPick();
    p = xorDrawn([&] { box.draw(r, 5, 5, 0, 10, nullptr); });
    EXPECT_EQ(count(p, white), W * H);
    EXPECT_FALSE(box.isDrawn());
}

// A line in its own width, erased by drawing it again; moving it keeps the
// first end.
TEST_F(LOPick, PickLine)
{
    LO_PickLine line(&attributes, 0, 0, 3);
    EXPECT_EQ(line.getLineWidth(), 3);
    line.setSelected(true);
    std::vector<unsigned long> p = xorDrawn([&] {
        line.draw(r, 4, 20, 40, 20, nullptr);
        line.draw(r, 4, 20, 40, 20, nullptr);
    });
    EXPECT_EQ(rowsOf(p, 20, 0, H - 1, black()), range(19, 21));
    // Each pass starts on a fresh window: the look forgets its figure.
    line.resetPick();
    p = xorDrawn([&] {
        line.draw(r, 4, 20, 40, 20, nullptr);
        line.movePick(r, 0, 10, nullptr);
    });
    EXPECT_EQ(at(p, 20, 20), white);
    EXPECT_EQ(at(p, 5, 20), black());
    p = xorDrawn([&] {
        line.resetPick();
        line.draw(r, 4, 20, 40, 20, nullptr);
        line.erasePick(r);
    });
    EXPECT_EQ(count(p, white), W * H);
}

// The colour inset in the frame, only where twice the insets leave room;
// the colour given to draw wins over the swatch's own; a value swatch
// shows its value's vector.
TEST_F(LOPick, Swatches)
{
    const unsigned long red = pixelOf(UT_Color(UT_Color::RGB, 1, 0, 0));
    const unsigned long green = pixelOf(UT_Color(UT_Color::RGB, 0, 1, 0));
    struct Case
    {
        int size, inset;
        int colored;   // pixels of colour
    };
    const Case cases[] = { { 4, 2, 0 }, { 5, 2, 1 }, { 10, 2, 36 }, { 10, 0, 100 }, { 4, 1, 4 } };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.size << " inset " << c.inset);
        LO_ColorSwatchColor swatch(UT_Color(UT_Color::RGB, 1, 0, 0), &attributes, c.inset,
                                   c.inset, LO_Look::KIND_FILL);
        std::vector<unsigned long> p = drawn([&] { swatch.draw(r, 5, 5, c.size, c.size, nullptr); });
        EXPECT_EQ(count(p, red), c.colored);
        // The frame around the colour is the background, when there is one.
        EXPECT_EQ(count(p, background()), c.inset ? c.size * c.size - c.colored : 0);
    }
    LO_ColorSwatchColor swatch(std::vector<float>{ 1, 0, 0 }, &attributes, 1, 1, LO_Look::KIND_FILL);
    UT_Color given(UT_Color::RGB, 0, 1, 0);
    std::vector<unsigned long> p = drawn([&] { swatch.draw(r, 5, 5, 10, 10, &given); });
    EXPECT_EQ(count(p, green), 64);
    swatch.setShowColor(false);
    p = drawn([&] { swatch.draw(r, 5, 5, 10, 10, nullptr); });
    EXPECT_EQ(count(p, red), 0);
    EXPECT_EQ(count(p, background()), 100);
    LO_ColorSwatchColor black0(&attributes, 0, 0, LO_Look::KIND_FILL);
    EXPECT_EQ(count(drawn([&] { black0.draw(r, 5, 5, 10, 10, nullptr); }), black()), 100);
    LO_ColorSwatchColor frameOnly(given, &attributes, 0, 0, LO_Look::KIND_BEVEL);
    EXPECT_EQ(count(drawn([&] { frameOnly.draw(r, 5, 5, 10, 10, nullptr); }), green), 0);

    UI_Value own(std::vector<float>{ 1, 0, 0 }), other(std::vector<float>{ 0, 1, 0 });
    LO_ColorSwatchValue value(&own, &attributes, 0, 0, LO_Look::KIND_FILL);
    EXPECT_EQ(count(drawn([&] { value.draw(r, 5, 5, 10, 10, nullptr); }), red), 100);
    EXPECT_EQ(count(drawn([&] { value.draw(r, 5, 5, 10, 10, &other); }), green), 100);
    value.setValue(nullptr);
    EXPECT_EQ(count(drawn([&] { value.draw(r, 5, 5, 10, 10, nullptr); }), background()), 100);

    int w, h;
    setLook(0.5f, 2);
    LO_ColorSwatchColor sized(&attributes, 3, 1, 3);
    sized.getNaturalSize(w, h);
    EXPECT_EQ(w, 5 + 6);
    EXPECT_EQ(h, 5 + 2);
}

// The bar: this program's memory from the left, the free memory at the
// right, the others' between, a shadow line at the physical memory; with a
// total of 0 only the background.
TEST_F(LOPick, MemoryMeter)
{
    const LO_AttrCache *theme = LO_AttrCache::get();
    ASSERT_NE(theme, nullptr);
    const unsigned long other = pixelOf(theme->getColor(41)), free = pixelOf(theme->getColor(42)),
                        used = pixelOf(theme->getColor(43));
    const unsigned long shadow = shade(LO_ClassicStyle::ColorCacheItem::INNER_SHADOW);
    ASSERT_NE(other, free);
    ASSERT_NE(other, used);
    LO_MemoryDisplay meter(&attributes, LO_Look::KIND_FILL);
    int w, h;
    meter.getNaturalSize(w, h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 12);

    const int X = 4, Y = 4, MW = 40, MH = 8;
    meter.setFigures(100, 25, 25, 50, 50);
    std::vector<unsigned long> p = drawn([&] { meter.draw(r, X, Y, MW, MH, nullptr); });
    const int row = Y + 3;
    EXPECT_EQ(at(p, X, row), used);
    EXPECT_EQ(at(p, X + 8, row), used);
    EXPECT_EQ(at(p, X + 12, row), other);
    EXPECT_EQ(at(p, X + 28, row), other);
    EXPECT_EQ(at(p, X + 32, row), free);
    EXPECT_EQ(at(p, X + MW - 1, row), free);
    EXPECT_EQ(at(p, X + 20, row), shadow);
    // Clipped to the interior.
    EXPECT_EQ(at(p, X + MW, row), white);
    EXPECT_EQ(at(p, X, Y + MH), white);

    for (double total : { 0.0, -5.0 })
    {
        meter.setFigures(total, 1, 1, 1, 1);
        p = drawn([&] { meter.draw(r, X, Y, MW, MH, nullptr); });
        EXPECT_EQ(count(p, background()), MW * MH) << total;
    }
}

// The container side of a composite for the tests: a layout's arrangement
// and figures, and the children's placed rectangles.
class TestComposite : public LO_CompositeSource
{
public:
    TestComposite(Arrangement arrangement, int border, int spacing, int wrap)
        : myArrangement(arrangement), myBorder(border), mySpacing(spacing), myWrap(wrap)
    {
    }
    int getCompositeChildCount() override { return int(myChildren.size()); }
    bool getCompositeChildRect(int index, int &x, int &y, int &w, int &h) override
    {
        if (index < 0 || index >= getCompositeChildCount())
            return false;
        const Rect &c = myChildren[size_t(index)];
        x = c.x;
        y = c.y;
        w = c.w;
        h = c.h;
        return true;
    }
    Arrangement getCompositeArrangement(int &border, int &spacing, int &wrap) override
    {
        border = myBorder;
        spacing = mySpacing;
        wrap = myWrap;
        return myArrangement;
    }
    void add(LO_Attributes *, int x, int y, int w, int h) { myChildren.push_back({ x, y, w, h }); }

private:
    struct Rect
    {
        int x, y, w, h;
    };
    Arrangement myArrangement;
    int myBorder, mySpacing, myWrap;
    std::vector<Rect> myChildren;
};

// Separator lines between the children of each row (or column) and between
// rows (columns); none after the last child, none when the wrap count
// leaves no full line, none for other layouts or without a container.
TEST_F(LOPick, CompositeSeparators)
{
    const unsigned long shadow = shade(LO_ClassicStyle::ColorCacheItem::INNER_SHADOW);
    const int X = 2, Y = 3;
    LO_ComplexWidget look(&attributes, LO_Look::KIND_FILL);
    auto shadowColumns = [&](const std::vector<unsigned long> &p, int y) {
        return columnsOf(p, y, 0, W - 1, shadow);
    };
    {
        SCOPED_TRACE("one row of three");
        TestComposite c(LO_CompositeSource::ROWS, 1, 1, 0);
        c.add(&attributes, 3, 4, 10, 8);
        c.add(&attributes, 14, 4, 12, 8);
        c.add(&attributes, 27, 4, 8, 8);
        std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, 40, 12, &c); });
        EXPECT_EQ(shadowColumns(p, Y + 4), (std::vector<int>{ X + 1 + 10, X + 1 + 23 }));
        EXPECT_EQ(rowsOf(p, X + 11, 0, H - 1, shadow).front(), Y + 1);
    }
    {
        SCOPED_TRACE("three per row, two children");
        TestComposite c(LO_CompositeSource::ROWS, 0, 1, 3);
        c.add(&attributes, 2, 3, 10, 8);
        c.add(&attributes, 13, 3, 10, 8);
        std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, 40, 12, &c); });
        EXPECT_EQ(count(p, shadow), 0);
        EXPECT_EQ(count(p, background()), 40 * 12);
    }
    {
        SCOPED_TRACE("two rows of two, spacing 2");
        TestComposite c(LO_CompositeSource::ROWS, 0, 2, 2);
        c.add(&attributes, 2, 3, 10, 6);
        c.add(&attributes, 14, 3, 10, 6);
        c.add(&attributes, 2, 11, 10, 6);
        c.add(&attributes, 14, 11, 10, 6);
        std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, 40, 20, &c); });
        EXPECT_EQ(shadowColumns(p, Y + 2), (std::vector<int>{ X + 10, X + 11 }));
        EXPECT_EQ(shadowColumns(p, Y + 10), (std::vector<int>{ X + 10, X + 11 }));
        EXPECT_EQ(rowsOf(p, X + 30, 0, H - 1, shadow), (std::vector<int>{ Y + 6, Y + 7 }));
    }
    {
        SCOPED_TRACE("one column of two");
        TestComposite c(LO_CompositeSource::COLUMNS, 0, 1, 0);
        c.add(&attributes, 2, 3, 12, 7);
        c.add(&attributes, 2, 11, 12, 7);
        std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, 30, 20, &c); });
        EXPECT_EQ(rowsOf(p, X + 5, 0, H - 1, shadow), std::vector<int>{ 3 + 7 });
        EXPECT_EQ(count(p, shadow) >= 11, true);
    }
    {
        SCOPED_TRACE("two columns of two");
        TestComposite c(LO_CompositeSource::COLUMNS, 0, 1, 2);
        c.add(&attributes, 2, 3, 12, 7);
        c.add(&attributes, 2, 11, 12, 7);
        c.add(&attributes, 15, 3, 10, 7);
        c.add(&attributes, 15, 11, 10, 7);
        std::vector<unsigned long> p = drawn([&] { look.draw(r, X, Y, 30, 20, &c); });
        // Below the first child of each column, across its width.
        EXPECT_EQ(rowsOf(p, X + 5, 0, H - 1, shadow), std::vector<int>{ 3 + 7 });
        EXPECT_EQ(rowsOf(p, X + 12 + 1 + 5, 0, H - 1, shadow), std::vector<int>{ 3 + 7 });
        // Between the columns, down from the column's last child.
        EXPECT_EQ(at(p, X + 12, 11 + 3), shadow);
        EXPECT_EQ(at(p, X + 12, 11 - 1), background());
    }
    for (int direction : { 0, -1 })
    {
        TestComposite c(LO_CompositeSource::OTHER, 0, 1, 0);
        c.add(&attributes, 2, 3, 10, 8);
        c.add(&attributes, 13, 3, 10, 8);
        std::vector<unsigned long> p =
            drawn([&] { look.draw(r, X, Y, 40, 12, direction < 0 ? nullptr : &c); });
        EXPECT_EQ(count(p, shadow), 0) << direction;
        EXPECT_EQ(count(p, background()), 40 * 12) << direction;
    }
}

} // namespace
