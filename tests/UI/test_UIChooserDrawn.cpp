#include <gtest/gtest.h>

// Before the X headers, whose macros clash with its names.
#include "RE_TestSupport.h"
#include "RE_Window.h"
#include "UI_Chooser.h"
#include "UI_ChooserQuery.h"
#include "UI_FeelTestSupport.h"

#include <memory>

// A list chooser drawn on a real window: the items of the visible rows in
// their columns, the last column stretched to the right edge when asked.

namespace {

class PaintQuery : public UI_ChooserQuery
{
public:
    PaintQuery() : myItem(UT_Color(UT_Color::RGB, 1, 0, 0), true) {}
    int getNumRows() override { return 3; }
    int getNumColumns(int) override { return 1; }
    const char *getColumnLabel(int) override { return "name"; }
    int getColumnWidth(int, int) override { return 20; }
    int getRowHeight(int, int) override { return 10; }
    LO_Look *getHeaderLook(int) override { return nullptr; }
    LO_Look *getItemLook(int, int row) override { return row == 1 ? nullptr : &myItem; }
    const char *getItemLabel(int, int) override { return "item"; }
    bool isItemSelected(int, int) override { return false; }
    void setCurrentItem(int, int) override {}
    int itemReleased(int, RE_Event &) override { return -1; }

    PaintLook myItem;
};

class UIChooserDrawn : public UI_XFixture
{
};

} // namespace

TEST_F(UIChooserDrawn, StretchedLastColumn)
{
    const int W = 60, H = 40;
    for (bool stretch : {true, false})
    {
        SCOPED_TRACE(stretch ? "stretched" : "as wide as asked");
        PaintQuery query;
        UI_Chooser chooser(new PaintLook(UT_Color(UT_Color::RGB, 0, 0, 1), true), 3, &query);
        chooser.setStretchLastColumn(stretch);
        chooser.setSize(W, H);
        auto *window = new TEST_TopWindow(chooser.getAddress(), 0, 0, W, H);
        chooser.setWindow(window);
        chooser.layout();
        chooser.setOpen(true);
        chooser.redraw(false, false);
        std::vector<unsigned long> px = readBack(dpy(), window->getBackPixmap(), W, H);
        ASSERT_EQ(px.size(), size_t(W * H));
        auto at = [&](int x, int y) { return px[size_t(y) * W + size_t(x)]; };
        unsigned long red = pixelOf(window, UT_Color(UT_Color::RGB, 1, 0, 0));
        unsigned long blue = pixelOf(window, UT_Color(UT_Color::RGB, 0, 0, 1));
        EXPECT_EQ(at(5, 5), red);
        EXPECT_EQ(at(50, 5), stretch ? red : blue);
        // An item without a look takes no room: row 2 draws in its place.
        EXPECT_EQ(at(5, 15), red);
        EXPECT_EQ(at(5, 25), blue);
        EXPECT_EQ(at(45, 35), blue);
    }
}
