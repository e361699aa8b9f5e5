// The layout managers in-process, on feels of a fixed natural size: the
// sizes children take, how the container is sized, where extra width and
// height go, wrapping by count, by width and into automatic columns; the
// percentage layouts' shares and their placement.

#include "UI_Container.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutOverlap.h"
#include "UI_LayoutPercentHorizontal.h"
#include "UI_LayoutPercentVertical.h"
#include "UI_LayoutVertical.h"
#include "UI_TestSupport.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

// A feel of a fixed natural size that counts how often it is asked.
class Box : public UI_Feel
{
public:
    Box(int naturalW, int naturalH, int w = 0, int h = 0)
        : UI_Feel(nullptr, w, h), myNaturalW(naturalW), myNaturalH(naturalH)
    {
    }
    void getNaturalSize(int &w, int &h) override
    {
        ++asked;
        w = myNaturalW;
        h = myNaturalH;
    }
    int asked = 0;

private:
    int myNaturalW, myNaturalH;
};

// A container whose look has borders (left, bottom, right, top).
class FramedBox : public UI_Container
{
public:
    FramedBox(UI_Layout *layout, int w, int h, int l, int b, int r, int t)
        : UI_Container(layout, nullptr, w, h), myL(l), myB(b), myR(r), myT(t)
    {
    }
    void getLookBorders(int &l, int &b, int &r, int &t) override
    {
        l = myL;
        b = myB;
        r = myR;
        t = myT;
    }

private:
    int myL, myB, myR, myT;
};

struct Kid
{
    int naturalW, naturalH;
    int w = 0, h = 0;
    bool stretchH = false, stretchV = false;
};

struct Rect
{
    int x, y, w, h;
    bool operator==(const Rect &o) const
    {
        return x == o.x && y == o.y && w == o.w && h == o.h;
    }
};

std::ostream &
operator<<(std::ostream &os, const Rect &r)
{
    return os << "(" << r.x << "," << r.y << " " << r.w << "x" << r.h << ")";
}

Rect
rectOf(UI_Feel &f)
{
    return { f.getRequestedX(), f.getRequestedY(), f.getRequestedWidth(),
             f.getRequestedHeight() };
}

typedef UI_Layout *(*LayoutMaker)();

UI_Layout *
byWidth(UI_Layout *layout, int width)
{
    layout->setWrap(width, false);
    return layout;
}

std::vector<float>
sharesOf(const UI_LayoutPercent &layout)
{
    std::vector<float> s;
    for (int i = 0; i < layout.getShareCount(); ++i)
        s.push_back(layout.getShare(i));
    return s;
}

class UILayouts : public UI_Fixture
{
};

} // namespace

// Each case: a layout, a container (its size, 0 natural; whether it
// stretches; its look borders), the children; the container's size after a
// layout, the children's rectangles and the natural size (-1: not checked).
TEST_F(UILayouts, RowsColumnsAndOverlap)
{
    struct Case
    {
        const char *name;
        LayoutMaker make;
        int w, h;
        bool stretchH, stretchV;
        std::vector<int> borders;     // left, bottom, right, top
        std::vector<Kid> kids;
        int expectW, expectH;
        std::vector<Rect> rects;
        int naturalW, naturalH;
    };
    const Kid k10x5{ 10, 5 };
    const Case cases[] = {
        // Empty containers: only wrapping by width (one row, always) and the
        // overlap layout give the container its borders.
        { "empty, rows by count", [] () -> UI_Layout * { return new UI_LayoutHorizontal(0, 2, 1, 3, false); },
          1, 1, false, false, {}, {}, 1, 1, {}, 1, 1 },
        { "empty, rows by width", [] () -> UI_Layout * { return byWidth(new UI_LayoutHorizontal(0, 2, 1, 0, false), 100); },
          1, 1, false, false, {}, {}, 4, 4, {}, -1, -1 },
        { "empty, columns", [] () -> UI_Layout * { return new UI_LayoutVertical(0, 2, 1, -1, false); },
          1, 1, false, false, {}, {}, 1, 1, {}, 1, 1 },
        { "empty, overlap", [] () -> UI_Layout * { return new UI_LayoutOverlap(0, 2, 0); },
          1, 1, false, false, {}, {}, 4, 4, {}, -1, -1 },
        { "empty, natural size is the borders", [] () -> UI_Layout * { return new UI_LayoutVertical(0, 2, 1, 0, false); },
          0, 0, false, false, { 1, 2, 3, 4 }, {}, 8, 10, {}, 8, 10 },
        // Ignoring size: 1 x 1, the children at their own sizes.
        { "ignore size", [] () -> UI_Layout * { return new UI_LayoutHorizontal(0, 0, 0, 0, true); },
          0, 0, false, false, {}, { { 10, 10 }, { 10, 10 } }, 1, 1,
          { { 0, 0, 10, 10 }, { 10, 0, 10, 10 } }, 1, 1 },
        // Wrap 0 and -1 in rows by count: one row; wrap 0 in columns: one column.
        { "rows, wrap 0", [] () -> UI_Layout * { return new UI_LayoutHorizontal(2, 0, 1, 0, false); },
          0, 0, false, false, {}, { k10x5, k10x5, k10x5 }, 32, 5,
          { { 0, 0, 10, 5 }, { 11, 0, 10, 5 }, { 22, 0, 10, 5 } }, 32, 5 },
        { "rows, wrap -1", [] () -> UI_Layout * { return new UI_LayoutHorizontal(2, 0, 1, -1, false); },
          0, 0, false, false, {}, { k10x5, k10x5, k10x5 }, 32, 5,
          { { 0, 0, 10, 5 }, { 11, 0, 10, 5 }, { 22, 0, 10, 5 } }, 32, 5 },
        { "columns, wrap 0", [] () -> UI_Layout * { return new UI_LayoutVertical(2, 0, 1, 0, false); },
          0, 0, false, false, {}, { k10x5, k10x5, k10x5 }, 10, 17,
          { { 0, 0, 10, 5 }, { 0, 6, 10, 5 }, { 0, 12, 10, 5 } }, 10, 17 },
        // A count that never wraps: one column, no overflow counting them.
        { "columns, largest wrap", [] () -> UI_Layout * { return new UI_LayoutVertical(2, 0, 1, INT_MAX, false); },
          0, 0, false, false, {}, { k10x5, k10x5, k10x5 }, 10, 17,
          { { 0, 0, 10, 5 }, { 0, 6, 10, 5 }, { 0, 12, 10, 5 } }, 10, 17 },
        // 5 x 10 > 40: two columns, ceil(5 / 2) x 10 = 30 <= 80.
        { "automatic columns", [] () -> UI_Layout * { return new UI_LayoutVertical(2, 0, 0, -1, false); },
          0, 0, false, false, {}, { { 40, 10 }, { 40, 10 }, { 40, 10 }, { 40, 10 }, { 40, 10 } }, 80, 30,
          { { 0, 0, 40, 10 }, { 0, 10, 40, 10 }, { 0, 20, 40, 10 }, { 40, 0, 40, 10 }, { 40, 10, 40, 10 } },
          80, 30 },
        // 40 pixels over: packed at the left, or with a stretching container
        // a gap of 40 / 2 after each child.
        { "packed without stretch", [] () -> UI_Layout * { return new UI_LayoutHorizontal(2, 0, 0, 3, false); },
          100, 10, false, false, {}, { { 20, 10 }, { 20, 10 }, { 20, 10 } }, 100, 10,
          { { 0, 0, 20, 10 }, { 20, 0, 20, 10 }, { 40, 0, 20, 10 } }, 100, 10 },
        { "gaps in a stretching container", [] () -> UI_Layout * { return new UI_LayoutHorizontal(2, 0, 0, 3, false); },
          100, 10, true, false, {}, { { 20, 10 }, { 20, 10 }, { 20, 10 } }, 100, 10,
          { { 0, 0, 20, 10 }, { 40, 0, 20, 10 }, { 80, 0, 20, 10 } }, 100, 10 },
        // Two stretchers and 7 pixels: 3 each, one pixel left at the right.
        { "two stretchers share 7", [] () -> UI_Layout * { return new UI_LayoutHorizontal(2, 0, 0, 0, false); },
          47, 10, false, false, {}, { { 20, 10, 0, 0, true }, { 20, 10, 0, 0, true } }, 47, 10,
          { { 0, 0, 23, 10 }, { 23, 0, 23, 10 } }, 47, 10 },
        // A row 20 high in a container 30 high: alignment 4 puts the short
        // child against the row's own bottom, alignment 1 centres it in 30.
        { "alignment 4", [] () -> UI_Layout * { return new UI_LayoutHorizontal(4, 0, 0, 0, false); },
          50, 30, false, false, {}, { { 10, 20 }, { 10, 4 } }, 50, 30,
          { { 0, 0, 10, 20 }, { 10, 16, 10, 4 } }, 50, 30 },
        { "alignment 1", [] () -> UI_Layout * { return new UI_LayoutHorizontal(1, 0, 0, 0, false); },
          50, 30, false, false, {}, { { 10, 20 }, { 10, 4 } }, 50, 30,
          { { 0, 5, 10, 20 }, { 10, 13, 10, 4 } }, 50, 30 },
        // 34 + 4 + 30 = 68 fits in 100; 68 + 4 + 30 = 102 does not.
        { "wrap by width", [] () -> UI_Layout * { return byWidth(new UI_LayoutHorizontal(2, 0, 4, 0, false), 100); },
          0, 0, false, false, {}, { { 30, 10 }, { 30, 10 }, { 30, 10 } }, 64, 24,
          { { 0, 0, 30, 10 }, { 34, 0, 30, 10 }, { 0, 14, 30, 10 } }, 64, 24 },
        // Extra height in two rows: 10 each, to the first vertical stretcher.
        { "rows share extra height", [] () -> UI_Layout * { return new UI_LayoutHorizontal(2, 0, 0, 2, false); },
          0, 40, false, false, {}, { { 10, 10, 0, 0, false, true }, { 10, 10 }, { 10, 10 }, { 10, 10 } }, 20, 40,
          { { 0, 0, 10, 20 }, { 10, 0, 10, 10 }, { 0, 20, 10, 10 }, { 10, 20, 10, 10 } }, 20, 40 },
        // Look borders 1, 2, 3, 4 and a border of 2; alignment 0 fills the column.
        { "borders", [] () -> UI_Layout * { return new UI_LayoutVertical(0, 2, 1, 0, false); },
          0, 0, false, false, { 1, 2, 3, 4 }, { k10x5, { 20, 5 } }, 28, 21,
          { { 3, 6, 20, 5 }, { 3, 12, 20, 5 } }, 28, 21 },
        { "column stretcher takes the extra height", [] () -> UI_Layout * { return new UI_LayoutVertical(0, 0, 0, 0, false); },
          20, 50, false, false, {}, { { 10, 10 }, { 10, 10, 0, 0, false, true } }, 20, 50,
          { { 0, 0, 10, 10 }, { 0, 10, 10, 40 } }, 20, 50 },
        // A child of a set size keeps it and is not asked.
        { "own size kept", [] () -> UI_Layout * { return new UI_LayoutHorizontal(2, 0, 0, 0, false); },
          0, 0, false, false, {}, { { 99, 99, 7, 3 }, k10x5 }, 17, 5,
          { { 0, 0, 7, 3 }, { 7, 0, 10, 5 } }, -1, -1 },
        { "overlap, bottom right", [] () -> UI_Layout * { return new UI_LayoutOverlap(3, 0, 0); },
          0, 0, false, false, {}, { { 10, 20 }, { 30, 6 } }, 30, 20,
          { { 20, 0, 10, 20 }, { 0, 14, 30, 6 } }, 30, 20 },
        { "overlap, centred and stretched", [] () -> UI_Layout * { return new UI_LayoutOverlap(1, 1, 0); },
          0, 0, false, false, {}, { { 10, 20 }, { 30, 6, 0, 0, true } }, 32, 22,
          { { 11, 1, 10, 20 }, { 1, 8, 30, 6 } }, 32, 22 },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<UI_Container> box;
        if (c.borders.empty())
            box.reset(new UI_Container(c.make(), nullptr, c.w, c.h));
        else
            box.reset(new FramedBox(c.make(), c.w, c.h, c.borders[0], c.borders[1],
                                    c.borders[2], c.borders[3]));
        box->setStretchHorizontal(c.stretchH);
        box->setStretchVertical(c.stretchV);
        std::vector<Box *> kids;
        for (const Kid &k : c.kids)
        {
            kids.push_back(new Box(k.naturalW, k.naturalH, k.w, k.h));
            kids.back()->setStretchHorizontal(k.stretchH);
            kids.back()->setStretchVertical(k.stretchV);
            box->addChild(kids.back());
        }
        box->layout();
        EXPECT_EQ(box->getRequestedWidth(), c.expectW);
        EXPECT_EQ(box->getRequestedHeight(), c.expectH);
        std::vector<Rect> rects;
        for (Box *k : kids)
            rects.push_back(rectOf(*k));
        EXPECT_EQ(rects, c.rects);
        if (c.name == std::string("own size kept"))
        {
            EXPECT_EQ(kids[0]->asked, 0);
        }
        if (c.naturalW >= 0)
        {
            int w = -1, h = -1;
            box->getNaturalSize(w, h);
            EXPECT_EQ(w, c.naturalW);
            EXPECT_EQ(h, c.naturalH);
        }
    }
}

// The settings as stored: negative border and spacing become 0 in the
// setters only; wrap and its kind go together.
TEST_F(UILayouts, Settings)
{
    UI_LayoutHorizontal h(1, -3, -2, 4, true);
    EXPECT_EQ(h.getBorder(), -3);
    EXPECT_EQ(h.getSpacing(), -2);
    EXPECT_TRUE(h.getWrapByCount());
    h.setBorder(-1);
    h.setSpacing(-5);
    EXPECT_EQ(h.getBorder(), 0);
    EXPECT_EQ(h.getSpacing(), 0);
    h.setWrap(120, false);
    EXPECT_EQ(h.getWrap(), 120);
    EXPECT_FALSE(h.getWrapByCount());
    UI_LayoutOverlap o(2, 3, 7);
    EXPECT_EQ(o.getSpacing(), 0);
    EXPECT_EQ(o.getWrap(), 7);
    EXPECT_FALSE(o.getIgnoreSize());

    // What a composite look reads.
    int border = -1, spacing = -1, wrap = -1;
    UI_LayoutVertical v(0, 2, 3, 4, false);
    EXPECT_EQ(v.getArrangement(border, spacing, wrap), LO_CompositeSource::COLUMNS);
    EXPECT_EQ(border, 2);
    EXPECT_EQ(spacing, 3);
    EXPECT_EQ(wrap, 4);
    EXPECT_EQ(UI_LayoutHorizontal(0, 1, 1, 3, false).getArrangement(border, spacing, wrap),
              LO_CompositeSource::ROWS);
    EXPECT_EQ(wrap, 3);
    EXPECT_EQ(o.getArrangement(border, spacing, wrap), LO_CompositeSource::OTHER);
    EXPECT_EQ(UI_LayoutPercentHorizontal(false, 0, 0, 0, 0, false)
                  .getArrangement(border, spacing, wrap),
              LO_CompositeSource::OTHER);
}

// Far more columns than a fixed table would hold: every child placed, in
// the plain and in the percentage layout.
TEST_F(UILayouts, SixHundredColumns)
{
    const int n = 600;
    {
        UI_Container box(new UI_LayoutVertical(2, 0, 0, 1, false), nullptr, 0, 0);
        for (int i = 0; i < n; ++i)
            box.addChild(new Box(2, 3));
        box.layout();
        EXPECT_EQ(box.getRequestedWidth(), 2 * n);
        EXPECT_EQ(box.getRequestedHeight(), 3);
        EXPECT_EQ(rectOf(*box.getChild(n - 1)), (Rect{ 2 * (n - 1), 0, 2, 3 }));
        int w, h;
        box.getNaturalSize(w, h);
        EXPECT_EQ(w, 2 * n);
    }
    {
        auto *layout = new UI_LayoutPercentVertical(false, 2, 0, 0, 1, false);
        layout->addShare();
        UI_Container box(layout, nullptr, 0, 40);
        for (int i = 0; i < n; ++i)
            box.addChild(new Box(2, 3, 2, 3));
        box.layout();
        EXPECT_EQ(box.getRequestedWidth(), 2 * n);
        EXPECT_EQ(rectOf(*box.getChild(n - 1)), (Rect{ 2 * (n - 1), 0, 2, 40 }));
    }
}

// ---------------------------------------------------------------------------
// Percentage layouts

TEST_F(UILayouts, SharesInsertRemoveAndMove)
{
    UI_LayoutPercentHorizontal l(false, 0, 0, 0, 0, false);
    auto shares = [&] { return sharesOf(l); };
    l.addShare();
    EXPECT_EQ(shares(), std::vector<float>{ 1.0f });
    l.addShare();
    EXPECT_EQ(shares(), (std::vector<float>{ 0.5f, 0.5f }));
    // The third takes 1/6 from each half.
    l.addShare();
    ASSERT_EQ(l.getShareCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(l.getShare(i), 1.0f / 3, 0.0001f) << i;

    UI_LayoutPercentHorizontal r(false, 0, 0, 0, 0, false);
    for (float s : { 0.25f, 0.25f, 0.5f })
        r.appendShare(s);
    r.removeShare(2);
    EXPECT_EQ(r.getShareCount(), 2);
    EXPECT_FLOAT_EQ(r.getShare(0), 0.5f);
    EXPECT_FLOAT_EQ(r.getShare(1), 0.5f);
    // Past the end, and a negative share: nothing else changes.
    r.removeShare(5);
    r.removeShare(-1);
    r.insertShareAt(1, -1.0f);
    r.removeShare(1);
    EXPECT_EQ(r.getShareCount(), 2);
    EXPECT_FLOAT_EQ(r.getShare(0), 0.5f);
    EXPECT_FLOAT_EQ(r.getShare(1), 0.5f);
    // A fixed child does not count: the new share is half.
    r.insertShareAt(0, -1.0f);
    r.addShare();
    EXPECT_FLOAT_EQ(r.getShare(0), -1.0f);
    EXPECT_NEAR(r.getShare(3), 1.0f / 3, 0.0001f);

    // Moves follow a child raised or lowered; impossible ones are ignored.
    UI_LayoutPercentVertical m(false, 0, 0, 0, 0, false);
    for (float s : { 0.1f, 0.2f, 0.3f, 0.4f })
        m.appendShare(s);
    auto ms = [&] { return sharesOf(m); };
    m.moveShareToFront(2);
    EXPECT_EQ(ms(), (std::vector<float>{ 0.3f, 0.1f, 0.2f, 0.4f }));
    m.moveShareToEnd(0);
    EXPECT_EQ(ms(), (std::vector<float>{ 0.1f, 0.2f, 0.4f, 0.3f }));
    for (int bad : { 0, 4, -1 })
        m.moveShareToFront(bad);
    for (int bad : { 3, 4, -1 })
        m.moveShareToEnd(bad);
    m.setShare(9, 1.0f);
    m.eraseShare(9);
    EXPECT_EQ(ms(), (std::vector<float>{ 0.1f, 0.2f, 0.4f, 0.3f }));
    EXPECT_EQ(m.getShare(9), 0.0f);
}

// Shares set to more than the whole: inserting takes from the large one
// and turns no share negative (which would make its child fixed).
TEST_F(UILayouts, InsertAfterOverfullShares)
{
    UI_LayoutPercentHorizontal l(false, 0, 0, 0, 0, false);
    for (float s : { 10.0f, 0.5f, 0.5f })
        l.appendShare(s);
    l.insertShare(3);
    ASSERT_EQ(l.getShareCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(l.getShare(i), 0.0f) << i;
    EXPECT_LT(l.getShare(0), 10.0f);
}

TEST_F(UILayouts, PercentArrangement)
{
    struct Case
    {
        const char *name;
        bool vertical, shrink;
        int spacing;
        std::vector<float> shares;
        int w, h;                   // the container's; 0 natural
        std::vector<Kid> kids;      // w, h: their current size
        int expectW, expectH;
        std::vector<Rect> rects;
    };
    const Case cases[] = {
        // floor(50.5 + 0.5) = 51 twice: one pixel over; shrinking fits.
        { "101 pixels", false, false, 0, { 0.5f, 0.5f }, 101, 10,
          { { 10, 10, 1, 10 }, { 10, 10, 1, 10 } }, 101, 10,
          { { 0, 0, 51, 10 }, { 51, 0, 51, 10 } } },
        { "101 pixels, shrink to fit", false, true, 0, { 0.5f, 0.5f }, 101, 10,
          { { 10, 10, 1, 10 }, { 10, 10, 1, 10 } }, 101, 10,
          { { 0, 0, 50, 10 }, { 50, 0, 50, 10 } } },
        { "101 pixels, vertical", true, true, 0, { 0.5f, 0.5f }, 10, 101,
          { { 10, 10, 10, 1 }, { 10, 10, 10, 1 } }, 10, 101,
          { { 0, 0, 10, 50 }, { 0, 50, 10, 50 } } },
        // A fixed child keeps its width; the others divide the rest.
        { "negative share", false, false, 0, { -1.0f, 0.5f, 0.5f }, 120, 10,
          { { 20, 10, 20, 10 }, { 5, 10, 1, 10 }, { 5, 10, 1, 10 } }, 120, 10,
          { { 0, 0, 20, 10 }, { 20, 0, 50, 10 }, { 70, 0, 50, 10 } } },
        // A sized container is never resized, even by children that need more.
        { "sized container kept", false, false, 0, { 0.5f, 0.5f }, 30, 5,
          { { 100, 50, 1, 1 }, { 100, 50, 1, 1 } }, 30, 5,
          { { 0, 0, 15, 1 }, { 15, 0, 15, 1 } } },
        // An unsized one: the width at which each share child reaches its
        // natural width, or (shrinking) the widest row, in which a child
        // whose share gives less than its natural width keeps that.
        { "unsized, by shares", false, false, 0, { 0.5f, 0.5f }, 0, 0,
          { { 30, 8, 1, 8 }, { 10, 6, 1, 6 } }, 60, 8,
          { { 0, 0, 30, 8 }, { 30, 0, 30, 6 } } },
        { "unsized, shrink to fit", false, true, 0, { 0.5f, 0.5f }, 0, 0,
          { { 30, 8, 1, 8 }, { 10, 6, 1, 6 } }, 40, 8,
          { { 0, 0, 30, 8 }, { 30, 0, 10, 6 } } },
        // Ten children of natural width 5 with spacing 5 in 100 pixels: 10
        // each overruns by 45; the trial ends at d = 5.
        { "shrink absorbs the gaps", false, true, 5, std::vector<float>(10, 0.1f), 100, 4,
          std::vector<Kid>(10, Kid{ 5, 4, 1, 4 }), 100, 4,
          { { 0, 0, 5, 4 }, { 10, 0, 5, 4 }, { 20, 0, 5, 4 }, { 30, 0, 5, 4 }, { 40, 0, 5, 4 },
            { 50, 0, 5, 4 }, { 60, 0, 5, 4 }, { 70, 0, 5, 4 }, { 80, 0, 5, 4 }, { 90, 0, 5, 4 } } },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        UI_LayoutPercent *layout;
        if (c.vertical)
            layout = new UI_LayoutPercentVertical(c.shrink, 2, 0, c.spacing, 0, false);
        else
            layout = new UI_LayoutPercentHorizontal(c.shrink, 2, 0, c.spacing, 0, false);
        for (float s : c.shares)
            layout->appendShare(s);
        UI_Container box(layout, nullptr, c.w, c.h);
        std::vector<Box *> kids;
        for (const Kid &k : c.kids)
        {
            kids.push_back(new Box(k.naturalW, k.naturalH, k.w, k.h));
            box.addChild(kids.back());
        }
        box.layout();
        EXPECT_EQ(box.getRequestedWidth(), c.expectW);
        EXPECT_EQ(box.getRequestedHeight(), c.expectH);
        std::vector<Rect> rects;
        for (Box *k : kids)
        {
            rects.push_back(rectOf(*k));
            // Asked once per layout, however long the trial.
            EXPECT_EQ(k->asked, 1);
        }
        EXPECT_EQ(rects, c.rects);
    }
}

// The shares follow the children's lengths after a resize, and keep the
// proportions when the container changes size.
TEST_F(UILayouts, UpdateSharesKeepsProportions)
{
    auto *layout = new UI_LayoutPercentHorizontal(false, 0, 1, 2, 0, false);
    layout->appendShare(-1.0f);
    layout->addShare();
    layout->addShare();
    UI_Container box(layout, nullptr, 215, 10);
    auto *fixed = new Box(10, 10, 10, 10);
    auto *a = new Box(1, 1, 1, 10), *b = new Box(1, 1, 1, 10);
    box.addChild(fixed);
    box.addChild(a);
    box.addChild(b);
    box.layout();
    // 215 - 2 - 12 = 201 to share; the gap between a and b is not taken off.
    EXPECT_EQ(rectOf(*a), (Rect{ 13, 1, 101, 10 }));
    EXPECT_EQ(rectOf(*b), (Rect{ 116, 1, 101, 10 }));
    // avail = 215 - (2 + 12) - 1 * 2 = 199; 149 / 199 and 50 / 199.
    a->setSize(149, 10);
    b->setSize(50, 10);
    layout->updateShares(box);
    EXPECT_FLOAT_EQ(layout->getShare(0), -1.0f);
    EXPECT_FLOAT_EQ(layout->getShare(1), 149.0f / 199);
    EXPECT_FLOAT_EQ(layout->getShare(2), 50.0f / 199);
    box.setSize(415, 10);
    box.layout();
    EXPECT_EQ(a->getRequestedWidth(), 300);
    EXPECT_EQ(b->getRequestedWidth(), 101);

    // An empty container and one whose children are all fixed change nothing.
    UI_Container none(new UI_LayoutPercentHorizontal(false, 0, 0, 0, 0, false), nullptr, 0, 10);
    static_cast<UI_LayoutPercent *>(none.getLayout())->updateShares(none);
    auto *allFixed = new UI_LayoutPercentVertical(false, 0, 0, 0, 0, false);
    allFixed->appendShare(-1.0f);
    UI_Container column(allFixed, nullptr, 10, 50);
    column.addChild(new Box(5, 5, 5, 5));
    allFixed->updateShares(column);
    EXPECT_FLOAT_EQ(allFixed->getShare(0), -1.0f);
}
