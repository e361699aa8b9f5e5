#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// What an expander draws on a real window, read back from the server: the
// tree connector alone without a value, the plus box of a closed one, the
// triangles of the arrow style.

#include "RE_TestSupport.h"
#include "RE_Window.h"
#include "UI_Expander.h"
#include "UI_FeelTestSupport.h"
#include "UI_Value.h"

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
        top->refresh(0);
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
