// Scroll areas without windows: panning with the middle button and the
// auto-scroll on the test clock, zooming, fitting, the wheel, going home,
// the cached transform, and the ranges a bounded area takes from its
// contents.

#include "LO_Look.h"
#include "RE_Event.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_Layout.h"
#include "UI_ScrollFinite.h"
#include "UI_ScrollInfinite.h"
#include "UI_ScrollValue.h"
#include "UI_ClockTestSupport.h"
#include "UT_Matrix3.h"

#include <string>
#include <vector>

namespace {

// Leaves the children where they were put.
class FixedLayout : public UI_Layout
{
public:
    explicit FixedLayout(int border = 0) : UI_Layout(FILL, border) {}
    void arrange(UI_Container &) override {}
    void getNaturalSize(UI_Container &, int &width, int &height) override
    {
        width = height = 10;
    }
};

// Counts the redraws it asks for.
template <class Area>
class CountingArea : public Area
{
public:
    CountingArea(int border = 0) : Area(new FixedLayout(border), nullptr, 300, 200) {}
    void refresh(UI_RefreshMode mode, const RE_Rect *area) override
    {
        ++myRefreshes;
        Area::refresh(mode, area);
    }
    void addBox(int x, int y, int width, int height)
    {
        auto *box = new UI_Feel(nullptr, width, height);
        box->setPosition(x, y);
        this->addChild(box);
    }
    int myRefreshes = 0;
};

void
middle(UI_Feel &feel, int type, int x, int y, unsigned state = 0)
{
    RE_Event event(feel.getAddress(), type, nullptr, state, x, y);
    if (type == RE_Event::MIDDLE_PRESS)
        feel.middlePress(event);
    else if (type == RE_Event::MOTION)
        feel.middleDrag(event);
    else
        feel.middleRelease(event);
}

class UIScrollAreas : public UI_ClockFixture
{
};

} // namespace

TEST_F(UIScrollAreas, MiddleDragPansWithThePointer)
{
    CountingArea<UI_ScrollInfinite> area;
    UI_ScrollValue x(1, 10, -1000, 1000), y(1, 10, -1000, 1000);
    area.setScrollX(&x);
    area.setScrollY(&y);
    middle(area, RE_Event::MIDDLE_PRESS, 100, 100);
    middle(area, RE_Event::MOTION, 130, 110);
    EXPECT_FLOAT_EQ(x.getFloat(), -30);
    EXPECT_FLOAT_EQ(y.getFloat(), -10);
    middle(area, RE_Event::MIDDLE_RELEASE, 130, 110);
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);

    // The plane is drawn through the scroll offset, cached until a value
    // change drops it.
    UT_Matrix3 m;
    ASSERT_TRUE(area.buildTransform(m, false, true));
    EXPECT_FLOAT_EQ(m(2, 0), 30);
    x.setFloat(5);
    x.changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    UT_Matrix3 again;
    ASSERT_TRUE(area.buildTransform(again, false, true));
    EXPECT_FLOAT_EQ(again(2, 0), -5);
}

TEST_F(UIScrollAreas, AutoScrollOnTheTestClock)
{
    CountingArea<UI_ScrollInfinite> area;
    UI_ScrollValue x(1, 10, 0, 1000);
    x.setFloat(500);
    area.setScrollX(&x);
    middle(area, RE_Event::MIDDLE_PRESS, 100, 100);
    middle(area, RE_Event::MOTION, 10, 100);
    EXPECT_FLOAT_EQ(x.getFloat(), 590);
    // Leaving the area scrolls at once by the last motion, then every
    // 0.05 seconds of the test clock while the pointer stays outside.
    middle(area, RE_Event::MOTION, -5, 100);
    EXPECT_TRUE(area.isAutoScrolling());
    EXPECT_FLOAT_EQ(x.getFloat(), 605);
    advance(0.01f);
    EXPECT_FLOAT_EQ(x.getFloat(), 605);
    int steps = 0;
    while (area.hasAutoScrollTimer() && steps < 100)
    {
        advance(0.051f);
        ++steps;
    }
    // 27 steps reach the end of the range; the 28th moves nothing and
    // starts no timer.
    EXPECT_EQ(steps, 28);
    EXPECT_FLOAT_EQ(x.getFloat(), 1000);
    // Motion outside while auto-scrolling changes nothing.
    middle(area, RE_Event::MOTION, -50, 100);
    EXPECT_FALSE(area.hasAutoScrollTimer());
    middle(area, RE_Event::MIDDLE_RELEASE, -50, 100);
    EXPECT_FALSE(area.isAutoScrolling());
}

TEST_F(UIScrollAreas, ZoomFitWheelAndHome)
{
    CountingArea<UI_ScrollInfinite> area;
    UI_ScrollValue x(1, 10, -1000, 1000), y(1, 10, -1000, 1000);
    UI_ScrollValue scale(0.01f, 0.1f, 0.25f, 1.0f);
    scale.setFloat(0.98f);
    area.setScrollX(&x);
    area.setScrollY(&y);
    area.setScale(&scale);

    area.zoomIn();
    EXPECT_FLOAT_EQ(scale.getFloat(), 1.0f);
    int redraws = area.myRefreshes;
    area.zoomIn();
    EXPECT_FLOAT_EQ(scale.getFloat(), 1.0f);
    EXPECT_EQ(area.myRefreshes, redraws);
    UI_Action out(area.getAddress(), UI_Action::DECREMENT_VALUE);
    area.handleMessage(&out);
    EXPECT_FLOAT_EQ(scale.getFloat(), 0.95f);

    // A uniform fit takes the smaller factor, raised to the range's minimum.
    area.addBox(0, 0, 400, 300);
    area.fit();
    EXPECT_NEAR(scale.getFloat(), 200.0f / 301, 1e-5);
    area.addBox(0, 0, 600, 800);
    area.fit();
    EXPECT_FLOAT_EQ(scale.getFloat(), 0.25f);

    // The wheel scrolls vertically by 20.
    y.setFloat(0);
    RE_Event down(area.getAddress(), RE_Event::WHEEL_DOWN, nullptr, 0, 10, 10);
    area.handleMessage(&down);
    EXPECT_FLOAT_EQ(y.getFloat(), 20);
    RE_Event up(area.getAddress(), RE_Event::WHEEL_UP, nullptr, 0, 10, 10);
    area.handleMessage(&up);
    area.handleMessage(&up);
    EXPECT_FLOAT_EQ(y.getFloat(), -20);
    area.setScrollY(nullptr);
    float before = x.getFloat();
    area.handleMessage(&down);
    EXPECT_FLOAT_EQ(x.getFloat(), before);

    // Home: scroll 0 and scale 1, each announced once with reason 1.
    dispatch();
    UI_ReasonRecorder heardX(x), heardScale(scale);
    UI_Action home(area.getAddress(), UI_Action::GO_HOME);
    area.handleMessage(&home);
    dispatch();
    EXPECT_FLOAT_EQ(x.getFloat(), 0);
    EXPECT_FLOAT_EQ(scale.getFloat(), 1);
    EXPECT_EQ(heardX.myReasons, std::vector<int>{1});
    EXPECT_EQ(heardScale.myReasons, std::vector<int>{1});
}

namespace {

// Records the view operations it is asked for, and does none.
class ViewOperations : public UI_ScrollInfinite
{
public:
    ViewOperations() : UI_ScrollInfinite(new FixedLayout, nullptr, 300, 200) {}
    void goHome(bool) override { myCalls.push_back("goHome"); }
    void goCenter() override { myCalls.push_back("goCenter"); }
    void goCentroid() override { myCalls.push_back("goCentroid"); }
    void fit() override { myCalls.push_back("fit"); }
    void zoomIn() override { myCalls.push_back("zoomIn"); }
    void zoomOut() override { myCalls.push_back("zoomOut"); }

    std::vector<std::string> myCalls;
};

} // namespace

// Each view action runs its own operation, once, and is answered with
// nothing.
TEST_F(UIScrollAreas, ViewActionsRunTheirOperation)
{
    const struct
    {
        int type;
        const char *operation;
    } cases[] = {
        {UI_Action::INCREMENT_VALUE, "zoomIn"}, {UI_Action::DECREMENT_VALUE, "zoomOut"},
        {UI_Action::GO_HOME, "goHome"},         {UI_Action::GO_CENTER, "goCenter"},
        {UI_Action::GO_CENTROID, "goCentroid"}, {UI_Action::FIT, "fit"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.operation);
        ViewOperations area;
        UI_Action action(area.getAddress(), c.type);
        EXPECT_EQ(area.handleMessage(&action), nullptr);
        EXPECT_EQ(area.myCalls, std::vector<std::string>{c.operation});
    }
}

TEST_F(UIScrollAreas, FiniteRangesFollowTheContents)
{
    struct Case
    {
        int contents;
        float high, fraction;
        int border;
        float low;
    } cases[] = {{100, 0, 1.0f, 0, 0}, {1000, 700, 0.3f, 0, 0}, {980, 690, 0.3f, 10, -10}};
    for (const Case &c : cases)
    {
        CountingArea<UI_ScrollFinite> area(c.border);
        UI_ScrollValue x(1, 10, 0, 1);
        area.setScrollX(&x);
        area.addBox(0, 0, c.contents, 50);
        area.layout();
        float low = -1, high = -1;
        x.getRange(low, high);
        EXPECT_FLOAT_EQ(low, c.low) << c.contents;
        EXPECT_FLOAT_EQ(high, c.high) << c.contents;
        EXPECT_NEAR(x.getProportion(), c.fraction, 1e-6) << c.contents;
        float small = 0, large = 0;
        x.getSteps(small, large);
        EXPECT_FLOAT_EQ(small, 30);
        EXPECT_FLOAT_EQ(large, 300);
        EXPECT_EQ(area.getRequestedWidth(), 300);
    }
}

// The placements a pan keeps up to date by moving them are those a fresh
// placement makes: for boxes and a box within a container, across scroll
// steps unzoomed and zoomed (where corners fall half-way between pixels),
// and after a scroll value set from outside.
TEST_F(UIScrollAreas, PannedPlacementsMatchAFreshPlacement)
{
    CountingArea<UI_ScrollInfinite> area;
    UI_ScrollValue x(1, 10, -1000, 1000), y(1, 10, -1000, 1000);
    UI_ScrollValue scale(0.01f, 0.1f, 0.25f, 1.0f);
    area.setScrollX(&x);
    area.setScrollY(&y);
    area.setScale(&scale);
    area.addBox(10, 20, 30, 40);
    area.addBox(-50, 300, 7, 9);
    auto *group = new UI_Container(new FixedLayout(), nullptr, 100, 80);
    group->setPosition(200, 100);
    auto *inner = new UI_Feel(nullptr, 11, 13);
    inner->setPosition(5, 6);
    group->addChild(inner);
    area.addChild(group);
    const std::vector<UI_Feel *> feels = {area.getChild(0), area.getChild(1), group, inner};

    // The area is placed first, as at each of its redraws.
    auto rects = [&] {
        area.place(true);
        std::vector<std::vector<int>> out;
        for (UI_Feel *feel : feels)
            out.push_back({feel->getPlacedX(), feel->getPlacedY(), feel->getPlacedWidth(),
                           feel->getPlacedHeight()});
        return out;
    };
    auto fresh = [&] {
        area.invalidatePlacement();
        return rects();
    };
    auto pan = [&](const char *what) {
        middle(area, RE_Event::MIDDLE_PRESS, 100, 100);
        for (int step : {7, -3, 12, 25})
        {
            middle(area, RE_Event::MOTION, 100 + step, 100 - 2 * step);
            dispatch();
            const std::vector<std::vector<int>> panned = rects();
            EXPECT_EQ(panned, fresh()) << what << ", after the step to " << step;
        }
        middle(area, RE_Event::MIDDLE_RELEASE, 125, 50);
    };
    const std::vector<std::vector<int>> before = rects();
    pan("unzoomed");
    EXPECT_EQ(rects()[0][0], before[0][0] + 25);

    // A value set and announced from outside places the children again.
    x.setFloat(x.getFloat() + 40);
    x.changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    const std::vector<std::vector<int>> moved = rects();
    EXPECT_EQ(moved, fresh());
    // The pan moved the plane with the pointer, the value against it.
    EXPECT_EQ(moved[0][0], before[0][0] + 25 - 40);

    // At a scale of 0.5 the first box's right edge lies on a half pixel,
    // which the pan takes from left of the area's edge to right of it.
    scale.setFloat(0.5f);
    scale.changed(nullptr, UI_VALUE_CHANGED);
    x.setFloat(20);
    x.changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    rects();
    pan("zoomed");
}
