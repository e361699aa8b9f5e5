// The navigator's arithmetic: the view and overall rectangles, and the
// view offsets a press or a drag asks for.
#include "WS_NavigatorGeometry.h"

#include <gtest/gtest.h>

namespace {

typedef WS_NavigatorGeometry G;

// The overall box lands on the whole viewport; a flat box maps 1:1.
TEST(WSNavigatorGeometry, ProjectionFillsTheViewport)
{
    struct Case
    {
        G::Box box;
        float cx, cy, cw, ch;
        int px, py, pw, ph;
    } cases[] = {
        {{0, 0, 100, 50}, 0, 0, 100, 50, 10, 20, 200, 100},
        {{0, 0, 100, 50}, 50, 25, 1, 1, 110, 70, 2, 2},
        {{-100, -100, 100, 100}, 0, 0, 0.1f, 0.1f, 110, 70, 1, 1},
        {{5, 5, 5, 5}, 5, 5, 3, 3, 10, 20, 3, 3},
    };
    for (const Case &c : cases)
    {
        const G::Projection p(c.box, 10, 20, 200, 100);
        int px, py, pw, ph;
        p.map(c.cx, c.cy, c.cw, c.ch, px, py, pw, ph);
        EXPECT_EQ(px, c.px) << c.cx;
        EXPECT_EQ(py, c.py) << c.cy;
        EXPECT_EQ(pw, c.pw) << c.cw;
        EXPECT_EQ(ph, c.ph) << c.ch;
    }
}

TEST(WSNavigatorGeometry, ViewAndOverall)
{
    G::Box view = G::viewBox(640, 480, 100, 50, 2);
    EXPECT_FLOAT_EQ(view.xMin, 50);
    EXPECT_FLOAT_EQ(view.yMin, 25);
    EXPECT_FLOAT_EQ(view.xMax, 370);
    EXPECT_FLOAT_EQ(view.yMax, 265);
    // Nothing else: the overall rectangle is the view, the outline fills.
    G::Box overall = view;
    EXPECT_FLOAT_EQ(overall.xMax - overall.xMin, view.xMax - view.xMin);
    G::grow(overall, {-100, 0, 200, 1000});
    EXPECT_FLOAT_EQ(overall.xMin, -100);
    EXPECT_FLOAT_EQ(overall.xMax, 370);
    EXPECT_FLOAT_EQ(overall.yMax, 1000);
    // A zoom of 0 counts as 1.
    EXPECT_FLOAT_EQ(G::viewBox(10, 10, 5, 5, 0).xMax, 15);
}

TEST(WSNavigatorGeometry, PressAndDrag)
{
    const G::Box view = G::viewBox(100, 100, 0, 0, 1);      // 0..100
    const G::Box overall{0, 0, 999, 999};                     // 1000 wide
    float sx = 0, sy = 0;
    // Inside the outline: the offsets stay.
    G::pressOffset(view, overall, 101, 101, 5, 5, 1, 7, 9, sx, sy);
    EXPECT_FLOAT_EQ(sx, 7);
    EXPECT_FLOAT_EQ(sy, 9);
    // Outside: centred on the point (half way: 500, less half the view).
    G::pressOffset(view, overall, 101, 101, 50, 50, 1, 0, 0, sx, sy);
    EXPECT_FLOAT_EQ(sx, 450);
    EXPECT_FLOAT_EQ(sy, 450);
    // A drag of a tenth of the navigator moves a tenth of the overall.
    float ox = 0, oy = 0;
    G::dragOffset(overall, 101, 101, 5, 5, 15, 5, 1, 7, 9, ox, oy);
    EXPECT_FLOAT_EQ(ox, 107);
    EXPECT_FLOAT_EQ(oy, 9);
    // A zoom scales the offsets.
    G::dragOffset(overall, 101, 101, 5, 5, 15, 5, 2, 0, 0, ox, oy);
    EXPECT_FLOAT_EQ(ox, 200);
}

// One pixel wide: every press stands for the left edge.
TEST(WSNavigatorGeometry, OnePixelMapsToTheLeftEdge)
{
    const G::Box view = G::viewBox(100, 100, 500, 0, 1);     // 500..600
    const G::Box overall{-200, 0, 799, 999};
    float sx = 0, sy = 0;
    G::pressOffset(view, overall, 1, 101, 0, 50, 1, 500, 0, sx, sy);
    EXPECT_FLOAT_EQ(sx, -200 - 50);
    float ox = 0, oy = 0;
    G::dragOffset(overall, 1, 101, 0, 0, 30, 0, 1, 3, 4, ox, oy);
    EXPECT_FLOAT_EQ(ox, 3);
}

} // namespace

#include "MSG_Queue.h"
#include "SI_Notify.h"
#include "UI_Value.h"
#include "WS_Navigator.h"
#include "WS_State.h"

namespace {

// A navigator on a view state: it registers itself, and a press outside
// the outline sets the state's offsets so that the view centres there.
TEST(WSNavigator, TracksIntoTheViewValues)
{
    WS_State state;
    UI_Value ox(0.0f), oy(0.0f), zoom(1.0f);
    state.setViewValues(&ox, &oy, &zoom);
    state.setVisibleSize(100, 100);
    state.nodeLocations().setLocation(MSG_Address(9300), {900, 900, 99, 99});
    {
        WS_Navigator nav(&state);
        EXPECT_EQ(state.getNavigator(), &nav);
        WS_NavigatorGeometry::Box view, overall;
        nav.computeExtents(view, overall);
        EXPECT_FLOAT_EQ(overall.xMax, 999);
        // Inside the outline: nothing moves.
        nav.track(WS_Navigator::PRESS, 5, 5, 101, 101);
        EXPECT_FLOAT_EQ(ox.getFloat(), 0);
        // A drag of a tenth moves a tenth of the overall.
        nav.track(WS_Navigator::DRAG, 15, 5, 101, 101);
        EXPECT_FLOAT_EQ(ox.getFloat(), 100);
        EXPECT_FLOAT_EQ(oy.getFloat(), 0);
        nav.track(WS_Navigator::RELEASE, 15, 5, 101, 101);
        // Outside: centred on the pressed point.
        ox.setFloat(0);
        nav.track(WS_Navigator::PRESS, 50, 50, 101, 101);
        EXPECT_FLOAT_EQ(ox.getFloat(), 450);
        EXPECT_FLOAT_EQ(oy.getFloat(), 450);
    }
    EXPECT_EQ(state.getNavigator(), nullptr);
    state.setViewValues(nullptr, nullptr, nullptr);
}

// Moving an item, a change of the state and a scroll of the view each ask
// the navigator to redraw; another state's notices do not.
TEST(WSNavigator, RedrawsWhenTheViewOrAnItemChanges)
{
    const bool ownQueue = !MSG_Queue::get();
    if (ownQueue)
    {
        ASSERT_TRUE(MSG_Queue::start());
    }
    {
        WS_State state, other;
        UI_Value ox(0.0f), oy(0.0f), zoom(1.0f);
        state.setViewValues(&ox, &oy, &zoom);
        WS_Navigator nav(&state);
        auto deliver = [] { MSG_Queue::get()->dispatch(0); };
        deliver();
        int seen = nav.getRedrawRequests();
        state.nodeLocations().setLocation(MSG_Address(9301), {10, 10, 99, 99});
        deliver();
        EXPECT_GT(nav.getRedrawRequests(), seen);
        seen = nav.getRedrawRequests();
        state.underlayLocations().removeLocation(MSG_Address(9302));
        deliver();
        EXPECT_GT(nav.getRedrawRequests(), seen);
        seen = nav.getRedrawRequests();
        other.sendNotify(MSG_Address(), SI_Notify::STATE_CHANGED);
        other.nodeLocations().setLocation(MSG_Address(9303), {0, 0, 1, 1});
        deliver();
        EXPECT_EQ(nav.getRedrawRequests(), seen);
        ox.setFloat(40);
        ox.changed(nullptr, 1);
        deliver();
        EXPECT_GT(nav.getRedrawRequests(), seen);
        state.setViewValues(nullptr, nullptr, nullptr);
    }
    if (ownQueue)
        MSG_Queue::stop();
}

} // namespace
