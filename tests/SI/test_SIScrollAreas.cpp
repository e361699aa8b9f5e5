// The standard scroll bar, the dual-scroll layouts, the standard scroll
// area and the standard list: which bars show and where, the bar's parts
// and their binding to the scroll value, minimum sizes, the movement
// actions, the layout boundary and the ownership of hidden and shown bars.

#include "SI_Chooser.h"
#include "SI_LayoutDualScroll.h"
#include "SI_ScrollBar.h"
#include "SI_ScrollFinite.h"
#include "UI_Action.h"
#include "UI_Chooser.h"
#include "UI_ChooserQuery.h"
#include "UI_Container.h"
#include "UI_LayoutVertical.h"
#include "UI_ScrollFinite.h"
#include "UI_ScrollValue.h"
#include "UI_Slider.h"
#include "UI_StepButton.h"
#include "UI_TestSupport.h"
#include "UI_Vector.h"
#include "si_LayoutScrollFinite.h"
#include "MSG_Queue.h"
#include "RE_TestSupport.h"
#include "RE_Event.h"
#include "SI_TestSupport.h"

#include <vector>

namespace {

// Delivers every posted message.
void
dispatch()
{
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->dispatch(0);
}

// A fill look of a fixed natural size and no borders.
class SizedLook : public SI_FillLook
{
public:
    SizedLook(int width, int height)
        : SI_FillLook(UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f)), myWidth(width),
          myHeight(height)
    {
    }
    void getNaturalSize(int &width, int &height) override
    {
        width = myWidth;
        height = myHeight;
    }

private:
    int myWidth, myHeight;
};

struct Rect
{
    int x, y, w, h;
    bool operator==(const Rect &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

std::ostream &
operator<<(std::ostream &out, const Rect &r)
{
    return out << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

Rect
rectOf(const UI_Feel *feel)
{
    return {feel->getRequestedX(), feel->getRequestedY(), feel->getRequestedWidth(),
            feel->getRequestedHeight()};
}

// Counts how often bars of this kind are destroyed.
int theBarsDeleted = 0;

class CountedBar : public SI_ScrollBar
{
public:
    explicit CountedBar(bool vertical) : SI_ScrollBar(vertical) {}
    ~CountedBar() override { ++theBarsDeleted; }
};

// A bounded area that records which of its movements were asked for.
class RecordingArea : public UI_ScrollFinite
{
public:
    RecordingArea()
        : UI_ScrollFinite(new UI_LayoutVertical(UI_Layout::LEFT, 0, 0, 0, false), nullptr, 0, 0)
    {
    }
    void goCenter() override { myCalls.push_back("center"); }
    void goCentroid() override { myCalls.push_back("centroid"); }
    std::vector<std::string> myCalls;
};

// Keeps the actions that reach it.
class RecordingParent : public UI_Container
{
public:
    RecordingParent() : UI_Container(nullptr, nullptr, 400, 400) {}
    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        if (auto *action = dynamic_cast<UI_Action *>(msg))
            myActions.push_back(action->getType());
        return UI_Container::handleMessage(msg);
    }
    std::vector<int> myActions;
};

class SIScrollBar : public SI_WidgetFixture
{
};

class SIScrollArea : public SI_WidgetFixture
{
protected:
    void TearDown() override
    {
        dispatch();
        SI_WidgetFixture::TearDown();
    }
    // A box of the size in the area's contents.
    static UI_Feel *addBox(SI_ScrollFinite &area, int width, int height)
    {
        auto *box = new UI_Feel(nullptr, width, height);
        area.addChild(box);
        return box;
    }
};

class SIChooser : public SIScrollArea
{
};

// Rows of one column, each 20 pixels high.
class RowsQuery : public UI_ChooserQuery
{
public:
    // A column width of 0 takes the chooser's width.
    RowsQuery(int rows, int columnWidth) : myRows(rows), myColumnWidth(columnWidth) {}
    int getNumRows() override { return myRows; }
    int getNumColumns(int) override { return 1; }
    const char *getColumnLabel(int) override { return nullptr; }
    int getColumnWidth(int, int width) override { return myColumnWidth ? myColumnWidth : width; }
    int getRowHeight(int, int) override { return 20; }
    LO_Look *getHeaderLook(int) override { return nullptr; }
    LO_Look *getItemLook(int, int) override { return nullptr; }
    const char *getItemLabel(int, int) override { return "row"; }
    bool isItemSelected(int, int) override { return false; }
    void setCurrentItem(int, int) override {}
    int itemReleased(int, RE_Event &) override { return -1; }

private:
    int myRows, myColumnWidth;
};

} // namespace

TEST_F(SIScrollBar, PartsAreSquareArrowsAroundTheSlider)
{
    struct Case
    {
        bool vertical;
        int width, height;
        Rect back, slider, forward;
    } cases[] = {
        {true, 20, 100, {0, 0, 20, 20}, {0, 20, 20, 60}, {0, 80, 20, 20}},
        {false, 100, 20, {0, 0, 20, 20}, {20, 0, 60, 20}, {80, 0, 20, 20}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
        SI_ScrollBar bar(c.vertical);
        ASSERT_EQ(bar.getNumChildren(), 3);
        bar.setLook(new SizedLook(1, 1));
        UI_ScrollValue value(0.01f, 0.1f, 0.0f, 1.0f);
        value.setProportion(0.5f, nullptr);
        bar.setValue(&value);
        bar.setSize(c.width, c.height);
        bar.layout();
        EXPECT_EQ(rectOf(bar.getChild(SI_ScrollBar::BACK_ARROW)), c.back);
        EXPECT_EQ(rectOf(bar.getChild(SI_ScrollBar::SLIDER)), c.slider);
        EXPECT_EQ(rectOf(bar.getChild(SI_ScrollBar::FORWARD_ARROW)), c.forward);
        EXPECT_EQ(bar.isStretchVertical(), c.vertical);
        EXPECT_EQ(bar.isStretchHorizontal(), !c.vertical);
    }
}

TEST_F(SIScrollBar, PartsFollowTheScrollValue)
{
    SI_ScrollBar bar(true);
    auto *back = dynamic_cast<UI_StepButton *>(bar.getChild(SI_ScrollBar::BACK_ARROW));
    auto *slider = dynamic_cast<UI_Slider *>(bar.getChild(SI_ScrollBar::SLIDER));
    auto *forward = dynamic_cast<UI_StepButton *>(bar.getChild(SI_ScrollBar::FORWARD_ARROW));
    ASSERT_TRUE(back && slider && forward);
    EXPECT_EQ(back->getDirection(), UI_StepButton::SMALL_DOWN);
    EXPECT_EQ(forward->getDirection(), UI_StepButton::SMALL_UP);
    EXPECT_TRUE(slider->isVertical());

    UI_ScrollValue value(10.0f, 50.0f, 0.0f, 400.0f);
    value.setProportion(0.25f, nullptr);
    bar.setValue(&value);
    EXPECT_EQ(back->getValue(), &value);
    EXPECT_EQ(slider->getValue(), &value);
    EXPECT_EQ(forward->getValue(), &value);
    EXPECT_EQ(slider->getKnobSizeValue(), value.getProportionValue());
    EXPECT_EQ(slider->getRangeValue(), value.getRangeValue());
    EXPECT_FLOAT_EQ(slider->getKnobSize(), 0.25f);
    EXPECT_TRUE(bar.isEnabled());
    // At the start the back arrow has nowhere to go.
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(forward->isEnabled());

    // Everything visible disables the bar; 0.999 enables it again.
    struct Step
    {
        float fraction;
        bool enabled;
    } steps[] = {{1.0f, false}, {0.999f, true}, {1.5f, false}, {0.5f, true}};
    for (const Step &s : steps)
    {
        SCOPED_TRACE(s.fraction);
        value.setProportion(s.fraction, nullptr);
        dispatch();
        EXPECT_EQ(bar.isEnabled(), s.enabled);
        EXPECT_EQ(forward->isEnabled(), s.enabled);
        EXPECT_FALSE(back->isEnabled());
    }

    // Another kind of value drives the parts but neither thumb nor range.
    UI_Value plain(3.0f);
    bar.setValue(&plain);
    EXPECT_EQ(slider->getValue(), &plain);
    EXPECT_EQ(slider->getKnobSizeValue(), nullptr);
    EXPECT_EQ(slider->getRangeValue(), nullptr);
    // The old value's fraction no longer reaches the bar.
    value.setProportion(1.0f, nullptr);
    dispatch();
    EXPECT_TRUE(bar.isEnabled());
}

TEST_F(SIScrollBar, MinimumSizeAcrossAndAlong)
{
    struct Case
    {
        bool vertical;
        int knobWidth, knobHeight;
        int width, height;
    } cases[] = {
        {true, 1, 1, 14, 56},
        {false, 1, 1, 56, 14},
        {true, 30, 80, 30, 80},
        {false, 90, 20, 90, 20},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.knobWidth << "x"
                                        << c.knobHeight);
        SI_ScrollBar bar(c.vertical);
        auto *slider = static_cast<UI_Slider *>(bar.getChild(SI_ScrollBar::SLIDER));
        slider->setLook(new SizedLook(1, 1));
        slider->setKnobLooks(new SizedLook(c.knobWidth, c.knobHeight), nullptr);
        int w = 0, h = 0;
        bar.getNaturalSize(w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST_F(SIScrollArea, BarsShowOnlyWhereThereIsSomethingToScroll)
{
    struct Case
    {
        const char *name;
        int boxWidth, boxHeight;
        bool left;
        bool horizontal, vertical;
    } cases[] = {
        {"all visible", 50, 50, false, false, false},
        {"taller, right", 50, 400, false, false, true},
        {"taller, left", 50, 400, true, false, true},
        {"wider", 400, 50, false, true, false},
        {"both, right", 400, 400, false, true, true},
        {"both, left", 400, 400, true, true, true},
    };
    const int W = 200, H = 150;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        SI_ScrollFinite area(nullptr, true, true, 0, 0, c.left);
        UI_ScrollFinite *contents = area.getScrollArea();
        UI_Feel *hbar = area.getHorizontalBar(), *vbar = area.getVerticalBar();
        UI_Feel *corner = area.getCorner();
        ASSERT_TRUE(contents && hbar && vbar && corner);
        addBox(area, c.boxWidth, c.boxHeight);
        EXPECT_EQ(contents->getNumChildren(), 1);
        area.setSize(W, H);
        area.layout();

        int l = 0, b = 0, r = 0, t = 0;
        area.getLookBorders(l, b, r, t);
        int vw = 0, vh = 0, hw = 0, hh = 0, cw = 0, ch = 0;
        vbar->getNaturalSize(vw, vh);
        hbar->getNaturalSize(hw, hh);
        corner->getNaturalSize(cw, ch);
        vw = std::max(vw, cw);
        hh = std::max(hh, ch);
        EXPECT_GE(vw, 14);
        EXPECT_GE(hh, 14);

        // A hidden bar is no child and has no value.
        UI_Container &own = area;
        EXPECT_EQ(own.UI_Container::hasChild(hbar), c.horizontal);
        EXPECT_EQ(own.UI_Container::hasChild(vbar), c.vertical);
        EXPECT_EQ(own.UI_Container::hasChild(corner), c.horizontal && c.vertical);
        EXPECT_EQ(hbar->getValue() != nullptr, c.horizontal);
        EXPECT_EQ(vbar->getValue() != nullptr, c.vertical);
        if (c.horizontal)
        {
            EXPECT_EQ(hbar->getValue(), contents->getScrollX());
        }
        if (c.vertical)
        {
            EXPECT_EQ(vbar->getValue(), contents->getScrollY());
        }

        int barW = c.vertical ? vw : 0, barH = c.horizontal ? hh : 0;
        int innerW = W - l - r - barW, innerH = H - t - b - barH;
        int contentsX = c.left ? l + barW : l;
        EXPECT_EQ(rectOf(contents), (Rect{contentsX, t, innerW, innerH}));
        if (c.vertical)
        {
            EXPECT_EQ(rectOf(vbar), (Rect{c.left ? l : W - vw - r, t, vw, innerH}));
        }
        if (c.horizontal)
        {
            EXPECT_EQ(rectOf(hbar), (Rect{contentsX, t + innerH, innerW, hh}));
        }
        if (c.horizontal && c.vertical)
        {
            EXPECT_EQ(rectOf(corner), (Rect{c.left ? l : l + innerW, t + innerH, vw, hh}));
        }
        // The visible fractions the contents set are those of its final
        // size.
        auto *y = dynamic_cast<UI_ScrollValue *>(contents->getScrollY());
        ASSERT_NE(y, nullptr);
        if (c.vertical)
        {
            EXPECT_FLOAT_EQ(y->getProportion(), float(innerH) / 400.0f);
        }
        else
        {
            EXPECT_FLOAT_EQ(y->getProportion(), 1.0f);
        }
    }
}

TEST_F(SIScrollArea, FractionOfOneHidesTheBar)
{
    // Caller-made values without a scrolled feel that would set them.
    UI_ScrollValue *h = new UI_ScrollValue(1.0f, 10.0f, 0.0f, 100.0f);
    UI_ScrollValue *v = new UI_ScrollValue(1.0f, 10.0f, 0.0f, 100.0f);
    auto *hbar = new SI_ScrollBar(false);
    auto *vbar = new SI_ScrollBar(true);
    auto *box = new UI_Container(nullptr, nullptr, 0, 0);
    SI_ScrollFinite area(box, hbar, vbar, nullptr, h, v, false);
    EXPECT_EQ(hbar->getValue(), h);
    EXPECT_EQ(vbar->getValue(), v);
    area.setSize(200, 150);
    UI_Container &own = area;
    struct Step
    {
        float h, v;
    } steps[] = {{1.0f, 0.999f}, {0.999f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}};
    for (const Step &s : steps)
    {
        SCOPED_TRACE(testing::Message() << s.h << " " << s.v);
        h->setProportion(s.h, nullptr);
        v->setProportion(s.v, nullptr);
        dispatch();
        own.UI_Feel::setLayoutValid(false);
        area.layout();
        EXPECT_EQ(own.UI_Container::hasChild(hbar), s.h < 1.0f);
        EXPECT_EQ(own.UI_Container::hasChild(vbar), s.v < 1.0f);
        EXPECT_EQ(hbar->isEnabled(), s.h < 1.0f);
        EXPECT_EQ(vbar->isEnabled(), s.v < 1.0f);
    }
}

TEST_F(SIScrollArea, MinimumSizeWithOneBarAsksForTheWholeContents)
{
    struct Case
    {
        bool horizontal, vertical;
    } cases[] = {{false, true}, {true, false}, {true, true}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.horizontal << c.vertical);
        SI_ScrollFinite area(nullptr, c.horizontal, c.vertical);
        addBox(area, 120, 300);
        int bw = 0, bh = 0, w = 0, h = 0;
        if (c.vertical)
            area.getVerticalBar()->getNaturalSize(bw, bh);
        int hw = 0, hh = 0;
        if (c.horizontal)
            area.getHorizontalBar()->getNaturalSize(hw, hh);
        area.getNaturalSize(w, h);
        if (c.horizontal && c.vertical)
        {
            // Both bars: the area is content with little.
            EXPECT_LT(w, 120);
            EXPECT_LT(h, 300);
        }
        else if (c.vertical)
        {
            EXPECT_EQ(w, 120 + bw);
            EXPECT_LT(h, 300);
        }
        else
        {
            EXPECT_EQ(h, 300 + hh);
            EXPECT_LT(w, 120);
        }
    }
}

TEST_F(SIScrollArea, MovementActionsReachTheContents)
{
    RecordingParent parent;
    auto *contents = new RecordingArea;
    auto *area = new SI_ScrollFinite(contents, true, true);
    parent.addChild(area);
    addBox(*area, 600, 600);
    area->setSize(200, 150);
    area->layout();
    UI_Value *x = contents->getScrollX(), *y = contents->getScrollY();
    ASSERT_TRUE(x && y);
    x->setFloat(100.0f);
    y->setFloat(80.0f);

    UI_Action home(UI_Action::GO_HOME), center(UI_Action::GO_CENTER),
        centroid(UI_Action::GO_CENTROID), other(UI_Action::FIT);
    EXPECT_EQ(area->handleMessage(&home), nullptr);
    EXPECT_FLOAT_EQ(x->getFloat(), 0.0f);
    EXPECT_FLOAT_EQ(y->getFloat(), 0.0f);
    area->handleMessage(&center);
    area->handleMessage(&centroid);
    EXPECT_EQ(contents->myCalls, (std::vector<std::string>{"center", "centroid"}));
    EXPECT_TRUE(parent.myActions.empty());
    // Any other action goes on to the parent.
    area->handleMessage(&other);
    EXPECT_EQ(parent.myActions, std::vector<int>{UI_Action::FIT});

    // Around contents of another kind the movements go on as well.
    auto *plain = new SI_ScrollFinite(new UI_Container(nullptr, nullptr, 0, 0), true, true);
    parent.addChild(plain);
    plain->handleMessage(&home);
    EXPECT_EQ(parent.myActions, (std::vector<int>{UI_Action::FIT, UI_Action::GO_HOME}));
}

TEST_F(SIScrollArea, ChangesInsideStopAtTheArea)
{
    RecordingParent parent;
    auto *area = new SI_ScrollFinite(nullptr, true, true);
    parent.addChild(area);
    parent.layout();
    ASSERT_TRUE(parent.isLayoutValid());
    addBox(*area, 50, 50);
    EXPECT_FALSE(area->isLayoutValid());
    EXPECT_TRUE(parent.isLayoutValid());
    // The window around is no layout root for it either.
    EXPECT_EQ(area->getScrollArea()->findLayoutRoot(), area);
}

TEST_F(SIScrollArea, DestroyingDeletesEachBarOnce)
{
    for (bool shown : {false, true})
    {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        theBarsDeleted = 0;
        {
            auto *h = new UI_ScrollValue(0.01f, 0.1f, 0.0f, 1.0f);
            auto *v = new UI_ScrollValue(0.01f, 0.1f, 0.0f, 1.0f);
            auto *contents =
                new UI_ScrollFinite(new UI_LayoutVertical(UI_Layout::LEFT, 0, 0, 0, false),
                                    nullptr, 0, 0);
            SI_ScrollFinite area(contents, new CountedBar(false), new CountedBar(true),
                                 new UI_Feel(nullptr, 0, 0), h, v, false);
            addBox(area, shown ? 500 : 10, shown ? 500 : 10);
            area.setSize(200, 150);
            area.layout();
            UI_Container &own = area;
            EXPECT_EQ(own.UI_Container::getNumChildren(), shown ? 4 : 1);
        }
        EXPECT_EQ(theBarsDeleted, 2);
    }
}

TEST_F(SIChooser, BarsOnTheRightFollowRowsAndColumns)
{
    struct Case
    {
        int rows, columnWidth;
        bool horizontal, vertical;
    } cases[] = {
        {5, 0, false, false},
        {50, 0, false, true},
        {5, 500, true, false},
        {50, 500, true, true},
    };
    const int W = 200, H = 150;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, column " << c.columnWidth);
        RowsQuery query(c.rows, c.columnWidth);
        SI_Chooser list(10, &query, true, true);
        UI_Chooser *chooser = list.getChooser();
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(list.getChild(0), chooser);
        EXPECT_TRUE(chooser->isStretchHorizontal() && chooser->isStretchVertical());
        auto *layout = dynamic_cast<SI_LayoutDualScroll *>(list.getLayout());
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->getAlignment(), SI_LayoutDualScroll::VERTICAL_RIGHT);
        EXPECT_EQ(layout->getHorizontalValue(), list.getHorizontalValue());
        EXPECT_EQ(layout->getVerticalValue(), list.getVerticalValue());
        EXPECT_EQ(chooser->getVerticalScroll(), list.getVerticalValue());
        UI_Feel *hbar = layout->getHorizontalBar(), *vbar = layout->getVerticalBar();
        UI_Feel *corner = layout->getCorner();
        ASSERT_TRUE(hbar && vbar && corner);

        list.setSize(W, H);
        list.layout();
        EXPECT_EQ(list.hasChild(hbar), c.horizontal);
        EXPECT_EQ(list.hasChild(vbar), c.vertical);
        EXPECT_EQ(list.hasChild(corner), c.horizontal && c.vertical);
        int l = 0, b = 0, r = 0, t = 0;
        list.getLookBorders(l, b, r, t);
        int vw = 0, vh = 0, hw = 0, hh = 0, cw = 0, ch = 0;
        vbar->getNaturalSize(vw, vh);
        hbar->getNaturalSize(hw, hh);
        corner->getNaturalSize(cw, ch);
        vw = c.vertical ? std::max(vw, cw) : 0;
        hh = c.horizontal ? std::max(hh, ch) : 0;
        EXPECT_EQ(rectOf(chooser), (Rect{l, t, W - l - r - vw, H - t - b - hh}));
        if (c.vertical)
        {
            EXPECT_EQ(rectOf(vbar).x, W - r - vw);
        }
    }
}

TEST_F(SIChooser, ValuesGoToTheChooserAndScrollToStart)
{
    RowsQuery query(50, 500);
    SI_Chooser list(10, &query);
    list.setSize(200, 150);
    list.layout();

    UI_Value chosen(3);
    list.setValue(&chosen);
    EXPECT_EQ(list.getChooser()->getValue(), &chosen);
    EXPECT_EQ(list.getValue(), nullptr);

    UI_ScrollValue *h = list.getHorizontalValue(), *v = list.getVerticalValue();
    ASSERT_TRUE(h && v);
    h->setFloat(100.0f);
    v->setFloat(0.5f);
    list.scrollToStart();
    EXPECT_FLOAT_EQ(h->getFloat(), 0.0f);
    EXPECT_FLOAT_EQ(v->getFloat(), 0.0f);
    EXPECT_FALSE(list.isLayoutValid());

    list.makeItemVisible(40);
    EXPECT_GT(list.getChooser()->getFirstRow(), 30);
}

TEST_F(SIChooser, ChangesInsideStopAtTheList)
{
    RecordingParent parent;
    RowsQuery query(50, 0);
    auto *list = new SI_Chooser(10, &query);
    parent.addChild(list);
    parent.layout();
    ASSERT_TRUE(parent.isLayoutValid());
    list->getChooser()->setSize(10, 10);
    EXPECT_FALSE(list->isLayoutValid());
    EXPECT_TRUE(parent.isLayoutValid());
}

TEST_F(SIChooser, DestroyingDeletesEachBarOnce)
{
    // Under the address sanitizer: hidden bars are deleted by the list,
    // shown ones with its children, none twice.
    for (int rows : {3, 60})
    {
        SCOPED_TRACE(rows);
        RowsQuery query(rows, rows > 10 ? 500 : 0);
        auto *list = new SI_Chooser(10, &query);
        list->setSize(200, 150);
        list->layout();
        EXPECT_EQ(list->getNumChildren(), rows > 10 ? 4 : 1);
        delete list;
    }
}

TEST_F(SIScrollArea, ArrowsScrollTheContents)
{
    SI_ScrollFinite area(nullptr, true, true);
    addBox(area, 100, 1000);
    area.setSize(200, 150);
    area.layout();
    auto *bar = dynamic_cast<SI_ScrollBar *>(area.getVerticalBar());
    ASSERT_NE(bar, nullptr);
    UI_Feel *forward = bar->getChild(SI_ScrollBar::FORWARD_ARROW);
    UI_Feel *back = bar->getChild(SI_ScrollBar::BACK_ARROW);
    auto *y = dynamic_cast<UI_ScrollValue *>(area.getScrollArea()->getScrollY());
    ASSERT_NE(y, nullptr);
    float line = 0.0f, page = 0.0f;
    y->getSteps(line, page);
    int height = area.getScrollArea()->getRequestedHeight();
    EXPECT_FLOAT_EQ(line, float(height) / 10.0f);
    EXPECT_TRUE(forward->isEnabled());
    EXPECT_FALSE(back->isEnabled());

    auto click = [](UI_Feel *button) {
        RE_Event press(button->getAddress(), RE_Event::LEFT_PRESS, nullptr, 0, 2, 2);
        button->enter(press);
        button->leftPress(press);
        button->leftRelease(press);
        dispatch();
    };
    click(forward);
    EXPECT_FLOAT_EQ(y->getFloat(), line);
    EXPECT_TRUE(back->isEnabled());
    click(back);
    EXPECT_FLOAT_EQ(y->getFloat(), 0.0f);
}

// On a window: the vertical bar's thumb, drawn in red, is as long as the
// visible part of the track and moves to the end of the track with the
// scroll value.
TEST_F(SIScrollArea, ThumbShowsTheVisiblePart)
{
    const int W = 200, H = 150;
    const UT_Color blue(UT_Color::RGB, 0, 0, 1), red(UT_Color::RGB, 1, 0, 0);
    UI_Container top(nullptr, new SI_FillLook(blue), W, H);
    auto *topWindow = new TEST_TopWindow(top.getAddress(), 0, 0, W, H);
    top.setWindow(topWindow);
    auto *area = new SI_ScrollFinite(nullptr, false, true);
    area->setGeometry(0, 0, W, H);
    top.addChild(area);
    addBox(*area, 100, 1000);
    auto *bar = dynamic_cast<SI_ScrollBar *>(area->getVerticalBar());
    ASSERT_NE(bar, nullptr);
    auto *slider = static_cast<UI_Slider *>(bar->getChild(SI_ScrollBar::SLIDER));
    slider->setKnobLooks(new SI_FillLook(red), nullptr);
    top.layout();
    top.setOpen(true);
    pump();

    auto *y = dynamic_cast<UI_ScrollValue *>(area->getScrollArea()->getScrollY());
    ASSERT_NE(y, nullptr);
    int innerH = area->getScrollArea()->getRequestedHeight();
    ASSERT_TRUE(area->UI_Container::hasChild(bar));
    const unsigned long redPixel = pixelOf(red);
    // The red run down the middle of the slider: its start and length.
    auto thumb = [&](int &start, int &length) {
        top.refreshNow(UI_REFRESH_NOW_WITH_WINDOWS);
        pump();
        std::vector<unsigned long> px = readBack(dpy(), topWindow->getBackPixmap(), W, H);
        ASSERT_EQ(px.size(), size_t(W * H));
        int x = 0, sy = 0;
        slider->toAncestor(&top, x, sy);
        x += slider->getRequestedWidth() / 2;
        start = -1;
        length = 0;
        for (int row = 0; row < H; ++row)
            if (px[size_t(row * W + x)] == redPixel)
            {
                if (start < 0)
                    start = row;
                ++length;
            }
    };
    int track = slider->getRequestedHeight();
    int sx = 0, trackTop = 0;
    slider->toAncestor(&top, sx, trackTop);
    int start = 0, length = 0;
    thumb(start, length);
    EXPECT_NEAR(length, track * innerH / 1000, 2);
    EXPECT_NEAR(start, trackTop, 1);

    float low = 0.0f, high = 0.0f;
    y->getRange(low, high);
    y->setFloat(high);
    y->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    thumb(start, length);
    EXPECT_NEAR(start + length, trackTop + track, 1);
}
