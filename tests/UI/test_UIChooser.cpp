// The list chooser without a window: its natural size, the scroll values it
// keeps in step with its rows, the wheel, paging, scrolling to and showing
// rows, presses and releases, and the auto-scroll of a drag below the rows
// on the test clock.

#include "RE_Event.h"
#include "UI_Chooser.h"
#include "UI_ChooserQuery.h"
#include "UI_ScrollValue.h"
#include "UI_ClockTestSupport.h"

#include <utility>
#include <vector>

namespace {

// Rows of 10 pixels in one 60-pixel column, no header and no looks; it
// records what the chooser reports.
class ListQuery : public UI_ChooserQuery
{
public:
    explicit ListQuery(int rows) : myRows(rows) {}
    int getNumRows() override { return myRows; }
    int getNumColumns(int) override { return 1; }
    const char *getColumnLabel(int) override { return "name"; }
    int getColumnWidth(int, int) override { return 60; }
    int getRowHeight(int, int) override { return 10; }
    LO_Look *getHeaderLook(int) override { return nullptr; }
    LO_Look *getItemLook(int, int) override { return nullptr; }
    const char *getItemLabel(int, int) override { return "item"; }
    bool isItemSelected(int, int) override { return false; }
    void setCurrentItem(int column, int row) override { myCurrent.push_back({column, row}); }
    int itemReleased(int, RE_Event &) override { return myRelease; }

    int myRows;
    int myRelease = -1;
    std::vector<std::pair<int, int>> myCurrent;
};

struct ChooserRig
{
    ChooserRig(int rows, int visible) : query(rows), chooser(visible, &query), vertical(0, 0, 0, 1)
    {
        chooser.setSize(100, visible * 10);
        chooser.setVerticalScroll(&vertical);
        chooser.layout();
    }
    void pointer(int type, int y, int x = 20)
    {
        RE_Event event(chooser.getAddress(), type, nullptr, 0, x, y);
        if (type == RE_Event::LEFT_PRESS)
            chooser.leftPress(event);
        else if (type == RE_Event::MOTION)
            chooser.leftDrag(event);
        else
            chooser.leftRelease(event);
    }
    // Sets the vertical value as a scroll bar would; the chooser hears it at
    // the next dispatch.
    void scrollTo(float x)
    {
        vertical.setFloat(x);
        vertical.changed(nullptr, UI_VALUE_CHANGED);
    }

    ListQuery query;
    UI_Chooser chooser;
    UI_ScrollValue vertical;
};

class UIChooser : public UI_ClockFixture
{
};

} // namespace

TEST_F(UIChooser, ScrollValuesAndRows)
{
    ListQuery none(0);
    UI_Chooser empty(4, &none);
    int w = 0, h = 0;
    empty.getNaturalSize(w, h);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 50);

    // 10 rows, 4 visible: 0.5 shows the list from row 3.
    ChooserRig ten(10, 4);
    ten.scrollTo(0.5f);
    dispatch();
    EXPECT_EQ(ten.chooser.getFirstRow(), 3);
    // A page is four small steps, not a jump to the end.
    ten.scrollTo(0.0f);
    dispatch();
    ASSERT_TRUE(ten.vertical.step(2));
    ten.vertical.changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_NEAR(ten.vertical.getFloat(), 0.5f, 1e-6);
    EXPECT_EQ(ten.chooser.getFirstRow(), 3);
    // scrollToRow stops where the last row is the last visible one.
    EXPECT_TRUE(ten.chooser.scrollToRow(99));
    EXPECT_EQ(ten.chooser.getFirstRow(), 7);
    EXPECT_FALSE(ten.chooser.scrollToRow(7));
    ten.chooser.makeRowVisible(1);
    EXPECT_EQ(ten.chooser.getFirstRow(), 1);
    ten.chooser.makeRowVisible(8);
    EXPECT_EQ(ten.chooser.getFirstRow(), 5);
    ten.chooser.makeRowVisible(6);
    EXPECT_EQ(ten.chooser.getFirstRow(), 5);

    // The wheel on 99 rows moves the value by 5 / 100.
    ChooserRig many(99, 4);
    RE_Event down(many.chooser.getAddress(), RE_Event::WHEEL_DOWN, nullptr, 0, 5, 5);
    many.chooser.handleMessage(&down);
    EXPECT_NEAR(many.vertical.getFloat(), 0.05f, 1e-6);
    dispatch();
    EXPECT_EQ(many.chooser.getFirstRow(), int(0.05f * 96));
}

TEST_F(UIChooser, PressAndRelease)
{
    ChooserRig rig(2, 4);
    // Below the last row nothing is picked or reported.
    rig.pointer(RE_Event::LEFT_PRESS, 25);
    EXPECT_EQ(rig.chooser.getCurrentRow(), -1);
    EXPECT_TRUE(rig.query.myCurrent.empty());
    rig.pointer(RE_Event::LEFT_PRESS, 15);
    EXPECT_EQ(rig.chooser.getCurrentRow(), 1);
    EXPECT_EQ(rig.query.myCurrent, (std::vector<std::pair<int, int>>{{0, 1}}));
    rig.pointer(RE_Event::LEFT_RELEASE, 15);
    EXPECT_EQ(rig.chooser.getCurrentColumn(), -1);

    // A released row out of view comes to the middle of the list.
    ChooserRig list(20, 4);
    list.query.myRelease = 12;
    list.pointer(RE_Event::LEFT_PRESS, 5);
    list.pointer(RE_Event::LEFT_RELEASE, 5);
    EXPECT_EQ(list.chooser.getFirstRow(), 10);
}

TEST_F(UIChooser, DragBelowTheRowsAutoScrolls)
{
    ChooserRig rig(20, 4);
    rig.pointer(RE_Event::LEFT_PRESS, 5);
    // Above the list while the first row is 0: no auto-scroll.
    rig.pointer(RE_Event::MOTION, -10);
    EXPECT_EQ(rig.chooser.getAutoScrollDirection(), 0);
    // 40 pixels below the top of the rows: a step every 0.1 seconds.
    rig.pointer(RE_Event::MOTION, 40);
    EXPECT_EQ(rig.chooser.getAutoScrollDirection(), 1);
    EXPECT_EQ(rig.chooser.getCurrentRow(), 3);
    advance(0.05f);
    EXPECT_EQ(rig.chooser.getFirstRow(), 0);
    advance(0.06f);
    EXPECT_EQ(rig.chooser.getFirstRow(), 1);
    EXPECT_EQ(rig.chooser.getCurrentRow(), 4);
    // The next step follows at the same interval, not a second later.
    advance(0.05f);
    EXPECT_EQ(rig.chooser.getFirstRow(), 1);
    advance(0.06f);
    EXPECT_EQ(rig.chooser.getFirstRow(), 2);
    EXPECT_EQ(rig.query.myCurrent.back(), std::make_pair(0, 5));
    rig.pointer(RE_Event::LEFT_RELEASE, 15);
    EXPECT_EQ(rig.chooser.getAutoScrollDirection(), 0);
}
