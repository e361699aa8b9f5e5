// The scrolling menu strip: a short list shows whole, a long one shows 200
// pixels of items beside a working scroll bar; dragging below the last
// visible item scrolls the list on the test clock until the pointer is
// back over an item; items added through the strip live in the scrolling
// area, and choosing one behaves as in any strip.

#include "MSG_Queue.h"
#include "MSG_Timer.h"
#include "OS_Time.h"
#include "RE_Event.h"
#include "RE_TestSupport.h"
#include "SI_Button.h"
#include "SI_Looks.h"
#include "SI_ScrollBar.h"
#include "SI_ScrollFinite.h"
#include "SI_ScrollingMenuStrip.h"
#include "SI_Separator.h"
#include "SI_TestSupport.h"
#include "UI_Button.h"
#include "UI_Container.h"
#include "UI_MenuButton.h"
#include "UI_MenuPopper.h"
#include "UI_ScrollFinite.h"
#include "UI_ScrollValue.h"
#include "UI_Value.h"

#include <string>
#include <vector>

namespace {

const int theItemHeight = 20;

std::vector<std::string> theLabels;

void
dispatch()
{
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->dispatch(0);
}

class SIScrollingMenuStrip : public SI_WidgetFixture
{
protected:
    void SetUp() override
    {
        SI_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(MSG_Timer::start());
        myClock.setToNow();
        MSG_Timer::get()->setTestTime(myClock);
        for (int i = 0; i < 60; ++i)
            theLabels.push_back("item " + std::to_string(i));
    }
    void TearDown() override
    {
        UI_Feel::setCurrentButton(RE_Event::NONE);
        dispatch();
        MSG_Timer::stop();
        theLabels.clear();
        SI_WidgetFixture::TearDown();
    }
    void advance(float seconds)
    {
        myClock.addSeconds(seconds);
        MSG_Timer::get()->setTestTime(myClock);
        MSG_Timer::get()->processEvents();
        dispatch();
    }
    // Items of 20 pixels, added through the strip.
    static void fill(SI_MenuStrip &strip, int count)
    {
        for (int i = 0; i < count; ++i)
            strip.addItem(theLabels[size_t(i)].c_str(), nullptr, UI_Button::PUSH, 0, nullptr, 0,
                          theItemHeight);
    }
    // The strip as the menu of a button on a window at (100, 100), popped
    // up by a left press on the button.
    static void popUp(UI_Container &top, UI_MenuStrip *strip)
    {
        top.setPosition(100, 100);
        top.setWindow(new TEST_TopWindow(top.getAddress(), 100, 100, 200, 100));
        auto *button = new UI_MenuButton(strip, UI_MenuPopper::BELOW, UI_Button::PUSH, false,
                                         false, SI_Looks::lookOf(SI_Looks::MENU_BUTTON), 80, 20);
        button->setGeometry(10, 10, 80, 20);
        top.addChild(button);
        top.setOpen(true);
        RE_Event press(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, RE_Event::LEFT_BUTTON, 5,
                       5);
        UI_Feel::setCurrentButton(RE_Event::LEFT_PRESS);
        button->leftPress(press);
    }
    static int borderHeight(UI_Feel &strip)
    {
        int l = 0, b = 0, r = 0, t = 0;
        strip.getLookBorders(l, b, r, t);
        return t + b;
    }

    OS_Time myClock;
};

} // namespace

TEST_F(SIScrollingMenuStrip, ShortListsShowWholeLongOnesScroll)
{
    struct Case
    {
        int items;
        int height;
        bool bar;
    } cases[] = {{6, 120, false}, {40, 200, true}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.items);
        SI_ScrollingMenuStrip strip(-1);
        fill(strip, c.items);
        strip.updateColumns();
        EXPECT_EQ(strip.getRequestedHeight(), c.height + borderHeight(strip));
        SI_ScrollFinite *area = strip.getScrollArea();
        ASSERT_NE(area, nullptr);
        UI_Feel *bar = area->getVerticalBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(area->getHorizontalBar(), nullptr);
        EXPECT_EQ(area->UI_Container::hasChild(bar), c.bar);
        // Never wrapped into columns: every item in one column.
        UI_Feel *first = strip.getChild(0), *last = strip.getChild(c.items - 1);
        EXPECT_EQ(last->getRequestedX(), first->getRequestedX());
        EXPECT_EQ(last->getRequestedY() - first->getRequestedY(),
                  (c.items - 1) * theItemHeight);
    }
}

TEST_F(SIScrollingMenuStrip, TheBarScrollsTheItems)
{
    SI_ScrollingMenuStrip strip(-1);
    fill(strip, 40);
    strip.updateColumns();
    UI_ScrollFinite *contents = strip.getContents();
    auto *y = dynamic_cast<UI_ScrollValue *>(contents->getScrollY());
    ASSERT_NE(y, nullptr);
    float low = 0.0f, high = 0.0f;
    y->getRange(low, high);
    EXPECT_FLOAT_EQ(high - low, float(40 * theItemHeight - contents->getRequestedHeight()));
    EXPECT_LT(y->getProportion(), 0.3f);

    auto *bar = dynamic_cast<SI_ScrollBar *>(strip.getScrollArea()->getVerticalBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->getValue(), y);
    // Paging with the slider's track: the value moves and the plane with it.
    UI_Feel *forward = bar->getChild(SI_ScrollBar::FORWARD_ARROW);
    RE_Event press(forward->getAddress(), RE_Event::LEFT_PRESS, nullptr, 0, 2, 2);
    forward->enter(press);
    forward->leftPress(press);
    forward->leftRelease(press);
    dispatch();
    float line = 0.0f, page = 0.0f;
    y->getSteps(line, page);
    EXPECT_FLOAT_EQ(y->getFloat(), line);
}

TEST_F(SIScrollingMenuStrip, DraggingBelowTheItemsScrolls)
{
    auto *strip = new SI_ScrollingMenuStrip(-1);
    fill(*strip, 40);
    UI_Container top(nullptr, nullptr, 200, 100);
    popUp(top, strip);
    ASSERT_TRUE(strip->isOpen());
    UI_ScrollFinite *contents = strip->getContents();
    UI_Value *y = contents->getScrollY();
    ASSERT_NE(y, nullptr);
    EXPECT_FLOAT_EQ(y->getFloat(), 0.0f);

    // In the strip's coordinates: over the item at a height, or below.
    auto motion = [&](int atY) {
        RE_Event event(MSG_Address(), RE_Event::MOTION, strip->getOwnWindow(),
                       RE_Event::LEFT_BUTTON, 20, atY);
        delete strip->handleMessage(&event);
    };
    int top0 = 0, x0 = 0;
    strip->getChild(0)->toAncestor(strip, x0, top0);
    int bottom = strip->getRequestedHeight();
    motion(top0 + 5);
    EXPECT_EQ(strip->getCurrentItem(), strip->getChild(0));
    motion(bottom - 10);
    EXPECT_FLOAT_EQ(y->getFloat(), 0.0f);

    // Below the last visible item the list slides by the last motion, 20
    // times a second, while the pointer stays there.
    motion(bottom + 5);
    float first = y->getFloat();
    EXPECT_GT(first, 0.0f);
    advance(0.051f);
    float second = y->getFloat();
    EXPECT_GT(second, first);
    advance(0.051f);
    EXPECT_GT(y->getFloat(), second);

    // Back over an item: the scrolling stops there and the item is current.
    int hx = 20, hy = bottom / 2;
    RE_Event probe(MSG_Address(), RE_Event::MOTION, nullptr, 0, hx, hy);
    int detail = 0;
    UI_Feel *under = strip->findFeel(probe, detail);
    ASSERT_NE(under, nullptr);
    motion(hy);
    EXPECT_EQ(strip->getCurrentItem(), under);
    float stopped = y->getFloat();
    advance(0.051f);
    advance(0.051f);
    EXPECT_FLOAT_EQ(y->getFloat(), stopped);
    // Far enough down the list the item under the pointer is a later one.
    int index = -1;
    ASSERT_TRUE(strip->findChildIndex(under, index));
    EXPECT_GT(index, (hy - top0) / theItemHeight);
    top.setOpen(false);
}

TEST_F(SIScrollingMenuStrip, ItemsGoIntoTheScrollingArea)
{
    SI_ScrollingMenuStrip strip(-1);
    UI_Container &own = strip;
    SI_ScrollFinite *area = strip.getScrollArea();
    UI_ScrollFinite *contents = strip.getContents();
    ASSERT_TRUE(area && contents);
    EXPECT_EQ(own.UI_Container::getNumChildren(), 1);
    EXPECT_EQ(own.UI_Container::getChild(0), area);
    EXPECT_EQ(strip.getNumChildren(), 0);

    SI_Button *a = strip.addItem("a", nullptr);
    SI_Separator *line = strip.addSeparator();
    auto *b = new SI_Button("b", UI_Button::PUSH, SI_Looks::MENU_ITEM, 0, 0, 0, 2, 1);
    ASSERT_TRUE(strip.insertChild(0, b));
    EXPECT_EQ(own.UI_Container::getNumChildren(), 1);
    EXPECT_EQ(contents->getNumChildren(), 3);
    EXPECT_EQ(strip.getNumChildren(), 3);
    EXPECT_EQ(strip.getChild(0), b);
    EXPECT_EQ(strip.getChild(1), a);
    EXPECT_EQ(strip.getChild(2), line);
    EXPECT_EQ(a->getParent(), contents);
    EXPECT_TRUE(strip.hasChild(a));
    EXPECT_EQ(strip.findChildByAddress(b->getAddress()), b);
    int index = -1;
    EXPECT_TRUE(strip.findChildIndex(line, index));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(a->isMenuItem());
    EXPECT_TRUE(b->isMenuItem());

    // Replaced and removed items lose the mark; the strip keeps its area.
    auto *c = new SI_Button("c", UI_Button::PUSH, SI_Looks::MENU_ITEM, 0, 0, 0, 2, 1);
    ASSERT_TRUE(strip.replaceChild(b, c, false));
    EXPECT_FALSE(b->isMenuItem());
    EXPECT_TRUE(c->isMenuItem());
    delete b;
    ASSERT_TRUE(strip.removeChild(a));
    EXPECT_FALSE(a->isMenuItem());
    delete a;
    EXPECT_EQ(strip.getNumChildren(), 2);
    strip.clearItems();
    EXPECT_EQ(strip.getNumChildren(), 0);
    EXPECT_EQ(own.UI_Container::getChild(0), area);
    strip.removeAllChildren();
    EXPECT_EQ(strip.getScrollArea(), area);
}

TEST_F(SIScrollingMenuStrip, ChoosingAnItem)
{
    UI_Value chosen(-1);
    auto *strip = new SI_ScrollingMenuStrip(-1);
    fill(*strip, 30);
    SI_Button *item = strip->getItem(2);
    ASSERT_NE(item, nullptr);
    item->setValue(&chosen);
    UI_Container top(nullptr, nullptr, 200, 100);
    popUp(top, strip);
    ASSERT_TRUE(strip->isOpen());
    int x = 0, y = 0;
    item->toAncestor(strip, x, y);
    auto at = [&](int type, unsigned state) {
        RE_Event event(MSG_Address(), type, strip->getOwnWindow(), state, 20, y + 5);
        delete strip->handleMessage(&event);
    };
    at(RE_Event::MOTION, RE_Event::LEFT_BUTTON);
    EXPECT_EQ(strip->getCurrentItem(), item);
    at(RE_Event::LEFT_RELEASE, 0);
    EXPECT_FALSE(strip->isOpen());
    dispatch();
    EXPECT_EQ(chosen.getInt(), 0);
    EXPECT_EQ(strip->getCurrentItem(), nullptr);
    top.setOpen(false);
}
