#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Split bars between two panels of a percentage layout on a window of the
// test server: the drag clamped by the neighbours' natural lengths, the
// outline that follows the pointer on the screen, the shares that keep the
// new proportions when the window is resized, the bar's cursor; and one
// drag with the real pointer through XTEST (that suite moves the pointer,
// so it runs under the input lock).

#include "LO_Look.h"
#include "MSG_Queue.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "RE_Window.h"
#include "SI_Split.h"
#include "SI_TestSupport.h"
#include "UI_Container.h"
#include "UI_LayoutPercentHorizontal.h"
#include "UI_LayoutPercentVertical.h"

#include <X11/extensions/XTest.h>

#include <functional>
#include <memory>

namespace {

// A panel of a natural size that fills itself.
class Panel : public UI_Feel
{
public:
    Panel(int naturalW, int naturalH, const UT_Color &color)
        : UI_Feel(new SI_FillLook(color), 0, 0), myNaturalW(naturalW), myNaturalH(naturalH)
    {
    }
    void getNaturalSize(int &w, int &h) override
    {
        w = myNaturalW;
        h = myNaturalH;
    }

private:
    int myNaturalW, myNaturalH;
};

// Tells the test when it has moved.
class NotingSplit : public SI_Split
{
public:
    using SI_Split::SI_Split;
    void splitMoved(UI_Container &container) override
    {
        SI_Split::splitMoved(container);
        ++moves;
        if (myAfter)
            myAfter();
    }
    int moves = 0;
    std::function<void()> myAfter;
};

const int theThickness = 6;

// Two panels 200 and 100 long (natural lengths 50 and 80) and a bar
// between them, in a window at (x, y): left to right for a vertical bar,
// top to bottom for a horizontal one; 40 pixels across.
class SplitWindow
{
public:
    SplitWindow(bool vertical, int x, int y) : myVertical(vertical)
    {
        UI_LayoutPercent *layout;
        if (vertical)
            layout = new UI_LayoutPercentHorizontal(false, 0, 0, 0, 0, false);
        else
            layout = new UI_LayoutPercentVertical(false, 0, 0, 0, 0, false);
        layout->appendShare(200.0f / 300);
        layout->appendShare(-1.0f);
        layout->appendShare(100.0f / 300);
        const int length = 300 + theThickness;
        top.reset(new UI_Container(layout, nullptr, vertical ? length : 40,
                                   vertical ? 40 : length));
        top->setPosition(x, y);
        window = new TEST_TopWindow(top->getAddress(), x, y, top->getRequestedWidth(),
                                    top->getRequestedHeight());
        top->setWindow(window);
        a = new Panel(vertical ? 50 : 40, vertical ? 40 : 50, UT_Color(UT_Color::RGB, 0, 1, 0));
        split = new NotingSplit(vertical, theThickness);
        b = new Panel(vertical ? 80 : 40, vertical ? 40 : 80, UT_Color(UT_Color::RGB, 0, 0, 1));
        top->addChild(a);
        top->addChild(split);
        top->addChild(b);
        top->layout();
        top->setOpen(true);
    }

    int lengthOf(UI_Feel *f) const
    {
        return myVertical ? f->getRequestedWidth() : f->getRequestedHeight();
    }
    int positionOf(UI_Feel *f) const
    {
        return myVertical ? f->getRequestedX() : f->getRequestedY();
    }
    // An event on the bar, moved by d along its axis.
    RE_Event at(int type, int d) const
    {
        return RE_Event(MSG_Address(), type, nullptr, 0, myVertical ? 3 + d : 20,
                        myVertical ? 20 : 3 + d);
    }
    void drag(int d)
    {
        RE_Event press = at(RE_Event::LEFT_PRESS, 0);
        split->leftPress(press);
        RE_Event move = at(RE_Event::MOTION, d);
        split->leftDrag(move);
        RE_Event release = at(RE_Event::LEFT_RELEASE, d);
        split->leftRelease(release);
    }

    bool myVertical;
    std::unique_ptr<UI_Container> top;
    TEST_TopWindow *window = nullptr;
    Panel *a = nullptr, *b = nullptr;
    NotingSplit *split = nullptr;
};

class SISplit : public SI_WidgetFixture
{
};

// Reads the root window back, where a window of a test running beside it
// could cover the bar, so it runs among the input tests on a server alone.
class SISplitScreen : public SI_WidgetFixture
{
};

} // namespace

TEST_F(SISplit, DragClampedByTheNeighbours)
{
    struct Case
    {
        bool vertical;
        int drag;
        int delta, first, second;
    } cases[] = {
        // The second panel would become 60 < 80: 20 only.
        { true, 40, 20, 220, 80 },
        // The first stops at 50.
        { true, -300, -150, 50, 250 },
        { true, 10, 10, 210, 90 },
        { false, 40, 20, 220, 80 },
        { false, -300, -150, 50, 250 },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.drag);
        SplitWindow w(c.vertical, 0, 0);
        pump();
        ASSERT_EQ(w.lengthOf(w.a), 200);
        ASSERT_EQ(w.lengthOf(w.b), 100);
        w.drag(c.drag);
        EXPECT_EQ(w.split->getDelta(), c.delta);
        EXPECT_EQ(w.split->moves, 1);
        EXPECT_EQ(w.lengthOf(w.a), c.first);
        EXPECT_EQ(w.lengthOf(w.b), c.second);
        EXPECT_EQ(w.positionOf(w.split), c.first);
        EXPECT_EQ(w.positionOf(w.b), c.first + theThickness);
        EXPECT_FALSE(w.top->isInLayout());
        EXPECT_EQ(w.split->getOwnWindow()->getCursor(), c.vertical ? 2 : 1);
    }
}

// A press and release in place changes nothing, and leaves the container
// to be laid out again by later changes.
TEST_F(SISplit, ClickWithoutMovement)
{
    SplitWindow w(true, 0, 0);
    pump();
    w.drag(0);
    EXPECT_EQ(w.split->moves, 0);
    EXPECT_EQ(w.lengthOf(w.a), 200);
    EXPECT_EQ(w.lengthOf(w.b), 100);
    EXPECT_FALSE(w.top->isInLayout());
    ASSERT_TRUE(w.top->isLayoutValid());
    w.a->setSize(150, 40);
    EXPECT_FALSE(w.top->isLayoutValid());
}

// After a move the shares hold the new proportions: a window twice as
// wide gives 440 and 160.
TEST_F(SISplit, ProportionsSurviveAResize)
{
    SplitWindow w(true, 0, 0);
    pump();
    w.drag(40);
    auto *layout = static_cast<UI_LayoutPercent *>(w.top->getLayout());
    EXPECT_FLOAT_EQ(layout->getShare(0), 220.0f / 300);
    EXPECT_FLOAT_EQ(layout->getShare(1), -1.0f);
    EXPECT_FLOAT_EQ(layout->getShare(2), 80.0f / 300);
    w.top->setSize(600 + theThickness, 40);
    w.top->layout();
    EXPECT_EQ(w.a->getRequestedWidth(), 440);
    EXPECT_EQ(w.b->getRequestedWidth(), 160);
    EXPECT_EQ(w.split->getRequestedX(), 440);
}

// While the button is down the outline of the bar is drawn on the screen
// in exclusive-or at the clamped offset (at 220, not at the pointer's 240).
TEST_F(SISplitScreen, OutlineFollowsThePointerOnTheScreen)
{
    SplitWindow w(true, 0, 0);
    w.top->refreshNow(UI_REFRESH_NOW_WITH_WINDOWS);
    pump();
    XSync(dpy(), False);
    Window root = RootWindow(dpy(), 0);
    const int width = 306;
    std::vector<unsigned long> before = readBack(dpy(), root, width, 40);
    ASSERT_EQ(before.size(), size_t(width * 40));
    RE_Event press = w.at(RE_Event::LEFT_PRESS, 0);
    w.split->leftPress(press);
    RE_Event move = w.at(RE_Event::MOTION, 40);
    w.split->leftDrag(move);
    XSync(dpy(), False);
    std::vector<unsigned long> during = readBack(dpy(), root, width, 40);
    ASSERT_EQ(during.size(), before.size());
    auto at = [&](const std::vector<unsigned long> &p, int x, int y) {
        return p[size_t(y) * width + size_t(x)];
    };
    EXPECT_NE(at(during, 220, 20), at(before, 220, 20));
    EXPECT_NE(at(during, 226, 20), at(before, 226, 20));
    EXPECT_EQ(at(during, 240, 20), at(before, 240, 20));
    EXPECT_EQ(at(during, 200, 20), at(before, 200, 20));
    RE_Event release = w.at(RE_Event::LEFT_RELEASE, 40);
    w.split->leftRelease(release);
    EXPECT_EQ(w.a->getRequestedWidth(), 220);
}

// A bar with a neighbour on one side only, or without a container,
// ignores the drag.
TEST_F(SISplit, DragWithoutNeighbours)
{
    UI_Container box(new UI_LayoutPercentHorizontal(false, 0, 0, 0, 0, false), nullptr, 200,
                     40);
    auto *split = new NotingSplit(true, theThickness);
    auto *panel = new Panel(50, 40, UT_Color(UT_Color::RGB, 0, 1, 0));
    panel->setSize(100, 40);
    box.addChild(split);
    box.addChild(panel);
    RE_Event press(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, 0, 3, 5);
    RE_Event release(MSG_Address(), RE_Event::LEFT_RELEASE, nullptr, 0, 33, 5);
    split->leftPress(press);
    split->leftRelease(release);
    EXPECT_EQ(split->moves, 0);
    EXPECT_EQ(panel->getRequestedWidth(), 100);

    NotingSplit alone(false, theThickness);
    alone.leftPress(press);
    alone.leftRelease(release);
    EXPECT_EQ(alone.moves, 0);
}

// ---------------------------------------------------------------------------
// With the real pointer

class SISplitInput : public SI_WidgetFixture
{
};

// Pressing on the bar, dragging it 40 pixels to the right in steps and
// releasing: the panels become 220 and 80 wide on the screen.
TEST_F(SISplitInput, DragTheBarWithThePointer)
{
    int event, error, major, minor;
    ASSERT_TRUE(XTestQueryExtension(dpy(), &event, &error, &major, &minor));
    SplitWindow w(true, 100, 100);
    XSync(dpy(), False);
    pump();
    ASSERT_TRUE(w.window->isViewable());
    ASSERT_TRUE(w.split->getOwnWindow()->isViewable());
    EXPECT_NE(w.split->getOwnWindow()->getShownCursor(), 0u);

    Display *d = dpy();
    XTestFakeMotionEvent(d, 0, 100 + 203, 100 + 20, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    for (int dx = 10; dx <= 40; dx += 10)
        XTestFakeMotionEvent(d, 0, 100 + 203 + dx, 100 + 20, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XSync(d, False);
    w.split->myAfter = [] { MSG_Queue::get()->quit(0); };
    ASSERT_TRUE(runLoop());
    pump();
    EXPECT_EQ(w.split->getDelta(), 20);
    EXPECT_EQ(w.a->getRequestedWidth(), 220);
    EXPECT_EQ(w.b->getRequestedWidth(), 80);
    // The bar's window moved with it.
    int x, y, width, height;
    w.split->getOwnWindow()->getGeometry(x, y, width, height);
    EXPECT_EQ(x, 220);
    EXPECT_EQ(width, theThickness);
}
