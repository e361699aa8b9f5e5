#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Buttons and expanders on real windows of the X server: what an expander
// draws, read back (the tree connector alone without a value, the plus box
// of a closed one, the triangles of the arrow style); and clicks made with
// XTEST on the buttons of a mapped panel.

#include "MSG_Queue.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "RE_Window.h"
#include "UI_Button.h"
#include "UI_ButtonStrip.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UI_Expander.h"
#include "UI_FeelTestSupport.h"
#include "UI_Value.h"

#include <X11/extensions/XTest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class UIButtonWindows : public UI_XFixture
{
protected:
    static constexpr int W = 16, H = 16;

    void SetUp() override
    {
        UI_XFixture::SetUp();
        if (HasFatalFailure())
            return;
        top.reset(new PaintFeel(UT_Color(UT_Color::RGB, 0, 0, 1), true, W, H));
        window = new TEST_TopWindow(top->getAddress(), 0, 0, W, H);
        top->setWindow(window);
        ASSERT_NE(window->getXWindow(), 0u);
        top->setOpen(true);
        pump();
        blue = pixelOf(window, UT_Color(UT_Color::RGB, 0, 0, 1));
        fill = pixelOf(window, UT_Color(UT_Color::RGB, 0.8f, 0.8f, 0.8f));
    }
    void TearDown() override
    {
        top.reset();
        UI_XFixture::TearDown();
    }

    // The expander drawn over the blue window without a theme: 'o' in its
    // fill colour, '#' in its line colour, '.' where the window shows, one
    // string per row.
    std::vector<std::string> drawn(UI_Expander &ex)
    {
        ex.setParent(top.get());
        ex.setGeometry(0, 0, W, H);
        ex.setOpen(true);
        ex.layout();
        top->refresh(UI_REFRESH_NOW);
        ex.redraw(false, false);
        pump();
        std::vector<std::string> rows;
        std::vector<unsigned long> px = readBack(dpy(), window->getBackPixmap(), W, H);
        for (int y = 0; y < H; ++y)
        {
            std::string row;
            for (int x = 0; x < W; ++x)
            {
                unsigned long p = px[size_t(y * W + x)];
                row += p == blue ? '.' : p == fill ? 'o' : '#';
            }
            rows.push_back(row);
        }
        ex.setOpen(false);
        ex.setParent(nullptr);
        return rows;
    }

    std::unique_ptr<PaintFeel> top;
    TEST_TopWindow *window = nullptr;
    unsigned long blue = 0, fill = 0;
};

bool
anyIn(const std::vector<std::string> &rows, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (rows[size_t(y)][size_t(x)] != '.')
                return true;
    return false;
}

} // namespace

TEST_F(UIButtonWindows, ExpanderDrawing)
{
    // Tree style without a value: the dotted connector down to y 6 and
    // across, no box.
    UI_Expander tree(UI_Expander::TREE, W, H);
    std::vector<std::string> rows = drawn(tree);
    ASSERT_EQ(rows.size(), size_t(H));
    EXPECT_TRUE(anyIn(rows, 6, 0, 6, 4)) << rows[0];
    EXPECT_TRUE(anyIn(rows, 7, 5, 15, 5)) << rows[5];
    EXPECT_FALSE(anyIn(rows, 0, 7, 15, 15));      // nothing below the connector
    EXPECT_FALSE(anyIn(rows, 2, 0, 5, 15));       // no box left of it

    // With a closed value the box and both bars show; continued, the line
    // runs to the bottom.
    UI_Value closed(0);
    tree.setValue(&closed);
    tree.setContinues(true);
    rows = drawn(tree);
    EXPECT_EQ(rows[7].substr(2, 9), "#o######.") << rows[7];      // the 8 x 8 box, the minus to its edge
    EXPECT_EQ(rows[9].substr(2, 9), "#ooo#oo#.") << rows[9];      // the plus bar
    EXPECT_TRUE(anyIn(rows, 6, 12, 6, 15));       // the connector below the box
    UI_Value open(1);
    tree.setValue(&open);
    rows = drawn(tree);
    EXPECT_EQ(rows[9].substr(2, 9), "#oooooo#.") << rows[9];      // open: no plus bar
    EXPECT_EQ(rows[7][6], '#');                   // the minus
    tree.setValue(nullptr);

    // Arrow style: nothing without a value; closed points right, open down.
    UI_Expander arrow(UI_Expander::ARROW, W, H);
    rows = drawn(arrow);
    EXPECT_FALSE(anyIn(rows, 0, 0, 15, 15));
    arrow.setValue(&closed);
    rows = drawn(arrow);
    EXPECT_TRUE(anyIn(rows, 7, 3, 7, 13));
    EXPECT_FALSE(anyIn(rows, 3, 4, 6, 4));
    arrow.setValue(&open);
    rows = drawn(arrow);
    EXPECT_TRUE(anyIn(rows, 3, 4, 13, 4));
    EXPECT_FALSE(anyIn(rows, 7, 11, 7, 13));
    arrow.setValue(nullptr);
}

namespace {

// Counts the notices of a value; the last one expected ends the loop.
class Notices : public UI_Object
{
public:
    void onChange(UI_Event *)
    {
        ++myCount;
        if (myQuits && MSG_Queue::get())
            MSG_Queue::get()->quit(0);
    }
    int myCount = 0;
    bool myQuits = false;
};

// A mapped panel with a toggle and a strip of two buttons, one of which
// is chosen.
class UIButtonInput : public UI_XFixture
{
protected:
    void SetUp() override
    {
        UI_XFixture::SetUp();
        if (HasFatalFailure())
            return;
        int event, error, major, minor;
        ASSERT_TRUE(XTestQueryExtension(dpy(), &event, &error, &major, &minor));
        toggleValuePtr.reset(new UI_Value(0));
        stripValuePtr.reset(new UI_Value(0));
        toggleHeardPtr.reset(new Notices);
        stripHeardPtr.reset(new Notices);
        top = new UI_Container(nullptr, nullptr, 200, 60);
        top->setPosition(100, 100);
        window = new TEST_TopWindow(top->getAddress(), 100, 100, 200, 60);
        top->setWindow(window);
        toggle = new UI_Button(UI_Button::TOGGLE, nullptr, 60, 30);
        toggle->setGeometry(10, 10, 60, 30);
        toggle->setValue(toggleValuePtr.get());
        strip = new UI_ButtonStrip(UI_ButtonStrip::ONE_OF, nullptr, nullptr);
        strip->setGeometry(100, 10, 90, 30);
        strip->setValue(stripValuePtr.get());
        for (int i = 0; i < 2; ++i)
        {
            auto *b = new UI_Button(UI_Button::TOGGLE, nullptr, 40, 30);
            b->setGeometry(i * 50, 0, 40, 30);
            strip->addChild(b);
        }
        top->addChild(toggle);
        top->addChild(strip);
        toggleValuePtr->addInterest(toggleHeardPtr.get(),
                                    static_cast<UI_EventMethod>(&Notices::onChange));
        stripValuePtr->addInterest(stripHeardPtr.get(),
                                   static_cast<UI_EventMethod>(&Notices::onChange));
        top->setOpen(true);
        XSync(dpy(), False);
        pump();
        ASSERT_TRUE(window->isViewable());
    }
    void TearDown() override
    {
        delete top;
        top = nullptr;
        toggleHeardPtr.reset();
        stripHeardPtr.reset();
        toggleValuePtr.reset();
        stripValuePtr.reset();
        if (RE_Server::get())
            XSync(dpy(), False);
        UI_XFixture::TearDown();
    }
    void click(int x, int y)
    {
        XTestFakeMotionEvent(dpy(), 0, 100 + x, 100 + y, 0);
        XTestFakeButtonEvent(dpy(), 1, True, 0);
        XTestFakeButtonEvent(dpy(), 1, False, 0);
        XSync(dpy(), False);
    }

    // Made once the message system is up, which gives them their addresses.
    std::unique_ptr<UI_Value> toggleValuePtr, stripValuePtr;
    std::unique_ptr<Notices> toggleHeardPtr, stripHeardPtr;
    UI_Container *top = nullptr;
    TEST_TopWindow *window = nullptr;
    UI_Button *toggle = nullptr;
    UI_ButtonStrip *strip = nullptr;
};

} // namespace

// One click on the toggle turns it on; one click on the strip's second
// button chooses it and turns the first off. Each value hears once.
TEST_F(UIButtonInput, ClicksChangeTheValuesOnce)
{
    UI_Value &toggleValue = *toggleValuePtr, &stripValue = *stripValuePtr;
    Notices &toggleHeard = *toggleHeardPtr, &stripHeard = *stripHeardPtr;
    click(30, 25);
    click(170, 25);
    stripHeard.myQuits = true;
    ASSERT_TRUE(runLoop());
    pump();
    EXPECT_EQ(toggleValue.getInt(), 1);
    EXPECT_EQ(toggleHeard.myCount, 1);
    EXPECT_EQ(stripValue.getInt(), 1);
    EXPECT_EQ(stripHeard.myCount, 1);
    EXPECT_FALSE(static_cast<UI_Feel *>(strip->getChild(0))->isSelected());
    EXPECT_TRUE(static_cast<UI_Feel *>(strip->getChild(1))->isSelected());
    EXPECT_TRUE(toggle->isSelected());
    EXPECT_EQ(UI_Button::getPressedButton(), nullptr);
}
