// Dockable views driven in-process: border edges and their cursors, the
// resize request of a floating view, the title-bar buttons a view asks
// for, orientation by side, and the requests a view passes up to its dock.

#include "DOCK_ActionReplace.h"
#include "DOCK_Child.h"
#include "DOCK_ChildBar.h"
#include "DOCK_CursorButton.h"
#include "DOCK_DockingBase.h"
#include "DOCK_InternalActionXYEdge.h"
#include "DOCK_TestSupport.h"
#include "DOCK_DockingStrip.h"
#include "DOCK_MoverButton.h"
#include "DOCK_XYButton.h"
#include "RE_Event.h"
#include "RE_TestSupport.h"
#include "RE_Window.h"
#include "SI_Container.h"
#include "UI_WindowActionTarget.h"

#include <gtest/gtest.h>

namespace {

// Views are built from creators whose flags vary, then docked, floated, pressed or sent messages,
// and the outcome is read from the view, its bar or the recording dock. Docking is done by handing
// the view a local docking area or strip, so the tests take the view out again before that area is
// gone. A bar exists only after updateChildBar or layout has run, and its bits depend on the
// creator's flags, the side and the siblings. The last two tests need real windows and hang their
// feels under a top container that has one.
typedef DOCK_ChildCreator C;

// A view whose frame is 3 pixels on every side.
class FramedView : public DOCK_Child
{
public:
    FramedView(C *creator, DOCK_Dock *dock) : DOCK_Child(creator, "view1", dock, nullptr) {}
    // A fixed border makes the edge positions independent of any look. All four values are equal,
    // so the order of the parameters plays no part.
    void getLookBorders(int &left, int &bottom, int &right, int &top) override
    {
        left = bottom = right = top = 3;
    }
    // Records the cursor instead of showing it. The start value -2 is expected by no case, so a
    // missing call can't pass for -1, which means no special cursor.
    void setCursor(int cursor, const MSG_Address &) override { lastCursor = cursor; }
    int lastCursor = -2;
};

// Coordinates are the view's own; whatever is sent to the dock has to be converted from them.
RE_Event
press(int x, int y)
{
    RE_Event event(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, 0x1, x, y);
    return event;
}

class DOCKViews : public DOCK_ViewFixture
{
};

TEST_F(DOCKViews, EdgeCodesOfA100WideView)
{
    C creator("Tools", "tools", DOCK_ChildId(5, 0, 1), C::KEEP_LOOK | C::RESIZABLE, nullptr);
    FramedView view(&creator, nullptr);
    view.setGeometry(0, 0, 100, 50);
    struct Case
    {
        int x, y, edge, cursor;
    };
    // An edge code is 256 plus bits: 1 left, 2 right, 4 bottom, 8 top. The corner 0,0 is 256 + 1 +
    // 8 = 265, and plain 256 means no edge, also for points outside the view. With a 3-pixel frame
    // the left edge covers x 0 to 2, and the right one starts at 100 - 3 - 1 = 96. The cursors run
    // from 11 at the top counterclockwise through 12 at the top left to 18 at the top right.
    const Case cases[] = {
        {0, 20, 257, 13},  {2, 20, 257, 13},  {3, 20, 256, -1},  {95, 20, 256, -1},
        {96, 20, 258, 17}, {99, 20, 258, 17}, {0, 0, 265, 12},   {50, 2, 264, 11},
        {50, 3, 256, -1},  {50, 46, 260, 15}, {50, 49, 260, 15}, {99, 49, 262, 16},
        {0, 49, 261, 14},  {99, 0, 266, 18},  {-1, -1, 256, -1}, {100, 50, 256, -1},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(view.findEdge(c.x, c.y), c.edge) << c.x << "," << c.y;
        RE_Event event = press(c.x, c.y);
        view.updateEdgeCursor(event);
        EXPECT_EQ(view.lastCursor, c.cursor) << c.x << "," << c.y;
    }
}

TEST_F(DOCKViews, CornerPressBeginsResizeOnlyWhileFloating)
{
    C creator("Tools", "tools", DOCK_ChildId(5, 0, 1), C::KEEP_LOOK | C::RESIZABLE | C::DOCKABLE,
              nullptr);
    DOCK_RecordingDock dock;
    dock.setGeometry(0, 0, 300, 200);
    auto *view = new FramedView(&creator, &dock);
    dock.addChild(view);
    view->setGeometry(10, 20, 100, 50);

    RE_Event corner = press(0, 0);
    view->leftPress(corner);
    ASSERT_EQ(dock.texts.size(), 1u);
    EXPECT_EQ(dock.texts[0], "dock_internal_action begin_resize");
    auto *edge = dynamic_cast<DOCK_InternalActionXYEdge *>(dock.kept[0]);
    ASSERT_TRUE(edge);
    // 265 is the top left corner, 256 + 1 + 8. The press at 0,0 in the view is sent as 10,20, the
    // view's position in a dock that itself lies at 0,0.
    EXPECT_EQ(edge->getEdge(), 265);
    EXPECT_EQ(edge->getX(), 10);
    EXPECT_EQ(edge->getY(), 20);
    EXPECT_EQ(edge->getSender(), view->getAddress());
    EXPECT_TRUE(edge->isLeftDown());

    // Inside the frame nothing is sent.
    dock.clear();
    RE_Event inside = press(50, 25);
    view->leftPress(inside);
    EXPECT_TRUE(dock.texts.empty());

    // Docked, the press is the proxy's.
    DOCK_DockingBase area(DOCK_SIDE_LEFT, 0, nullptr, nullptr, nullptr);
    view->setDockingArea(&area);
    // Docking takes the view out of the dock's children. The same corner press that began a resize
    // above now sends nothing.
    EXPECT_FALSE(dock.hasChild(view));
    EXPECT_EQ(view->getSide(), DOCK_SIDE_LEFT);
    view->leftPress(corner);
    EXPECT_TRUE(dock.texts.empty());
    // The area is a local, so the view leaves it first. As the dock no longer holds the view, the
    // test deletes it itself.
    view->setDockingArea(nullptr);
    delete view;
}

TEST_F(DOCKViews, RestoreButtonBitsFollowSiblings)
{
    C creator("Curves", "curvebrowser", DOCK_ChildId(3, 0, 0),
              C::DOCKABLE | C::RESTORE_BUTTON | (3u << 28), nullptr);
    DOCK_DockingBase area(DOCK_SIDE_LEFT, 0, nullptr, nullptr, nullptr);
    // The count excludes the view, so one sibling means two children in the parent and two
    // siblings mean three.
    for (int siblings : {1, 2})
    {
        SI_Container parent(true, 0, nullptr);
        auto *view = new DOCK_Child(&creator, "curvebrowser1", nullptr, nullptr);
        parent.addChild(view);
        for (int i = 0; i < siblings; ++i)
            parent.addChild(new SI_Container(true, 0, nullptr));
        view->setDockingArea(&area);
        view->updateChildBar();
        DOCK_ChildBar *bar = view->getChildBar();
        ASSERT_NE(bar, nullptr);
        bool two = siblings == 1;
        // With two children bit 32 joins 1 | 2, giving 35, and the restore button is there but
        // disabled. With three children the bits are 3 and the button can be used.
        EXPECT_EQ(bar->getButtons(), two ? 1 | 2 | 32 : 1 | 2) << siblings;
        // The bar's direction and the view's are separate: docked on the left the view is vertical
        // while this bar stays horizontal. The top view in the next test has it the other way
        // round.
        EXPECT_FALSE(bar->isVertical());
        EXPECT_TRUE(view->isVertical());
        // Turns the bits into buttons, so it has to run before the restore button is asked for.
        bar->makeButtons();
        ASSERT_NE(bar->getRestoreButton(), nullptr);
        EXPECT_EQ(bar->getRestoreButton()->isEnabled(), !two) << siblings;
        view->setDockingArea(nullptr);
    }
}

TEST_F(DOCKViews, ButtonsOfFloatingAndTopViews)
{
    C editor("Node Panel", "nodepanel", DOCK_ChildId(8, 3, 3), 0xce000, nullptr);
    DOCK_Child floating(&editor, "nodepanel1", nullptr, nullptr);
    floating.updateChildBar();
    ASSERT_NE(floating.getChildBar(), nullptr);
    // A floating view of this creator gets mover, close, split and pin: 1 + 4 + 8 + 16 = 29.
    EXPECT_EQ(floating.getChildBar()->getButtons(), 1 | 4 | 8 | 16);

    C strip("Name", "name", DOCK_ChildId(5, 2, 0), 0x289 | C::CLOSE_BUTTON | (1u << 28), nullptr);
    DOCK_DockingBase top(DOCK_SIDE_TOP, 0, nullptr, nullptr, nullptr);
    DOCK_Child docked(&strip, "name1", nullptr, nullptr);
    docked.setDockingArea(&top);
    docked.updateChildBar();
    // The view docked at the top ends up with mover and close, without split or pin.
    EXPECT_EQ(docked.getChildBar()->getButtons(), 1 | 4);
    EXPECT_TRUE(docked.getChildBar()->isVertical());
    EXPECT_FALSE(docked.isVertical());
    docked.setDockingArea(nullptr);
}

TEST_F(DOCKViews, NoTitleBarNeverOrients)
{
    // Both creators ask for oriented contents and share the high bits, so the missing title bar is
    // what keeps the first view from turning.
    C bare("Bare", "bare", DOCK_ChildId(5, 2, 9), C::NO_TITLE_BAR | C::ORIENT_CONTENTS | (1u << 28),
           nullptr);
    C titled("Titled", "titled", DOCK_ChildId(5, 2, 8), C::ORIENT_CONTENTS | (1u << 28), nullptr);
    DOCK_DockingBase left(DOCK_SIDE_LEFT, 0, nullptr, nullptr, nullptr);
    DOCK_Child a(&bare, "bare1", nullptr, nullptr);
    DOCK_Child b(&titled, "titled1", nullptr, nullptr);
    // While floating neither view is vertical; the difference shows once both are docked on the
    // left.
    EXPECT_FALSE(a.isVertical());
    EXPECT_FALSE(b.isVertical());
    a.setDockingArea(&left);
    b.setDockingArea(&left);
    a.updateChildBar();
    b.updateChildBar();
    EXPECT_EQ(a.getChildBar(), nullptr);
    EXPECT_FALSE(a.isVertical());
    EXPECT_FALSE(a.isContentsVertical());
    EXPECT_NE(b.getChildBar(), nullptr);
    EXPECT_TRUE(b.isVertical());
    EXPECT_TRUE(b.isContentsVertical());
    a.setDockingArea(nullptr);
    b.setDockingArea(nullptr);
}

TEST_F(DOCKViews, CanDockOn)
{
    C both("Both", "both", DOCK_ChildId(), C::NOT_TOP_BOTTOM | C::NOT_LEFT_RIGHT, nullptr);
    C none("None", "none", DOCK_ChildId(), 0, nullptr);
    DOCK_Child refusing(&both, "both1", nullptr, nullptr);
    DOCK_Child taking(&none, "none1", nullptr, nullptr);
    // 1, 2, 4 and 8 are the single sides; 5, 6, 9 and 10 join two of them, such as 5 = 1 + 4. The
    // two flags refuse single sides only, so the combinations and 16 are accepted even by the view
    // that has both.
    for (int side : {1, 2, 4, 8, 5, 6, 9, 10, 16})
    {
        bool corner = side != 1 && side != 2 && side != 4 && side != 8;
        EXPECT_EQ(refusing.canDockOn(side), corner) << side;
        EXPECT_TRUE(taking.canDockOn(side)) << side;
    }
}

TEST_F(DOCKViews, RequestsGoUpWithTheViewFilledIn)
{
    C creator("Node Panel", "nodepanel", DOCK_ChildId(8, 3, 3), 0xce000, nullptr);
    // The creator is a local, so this is undone at the end of the test before the creator goes
    // away.
    C::registerCommands(&creator);
    DOCK_RecordingDock dock;
    auto *view = new DOCK_Child(&creator, "nodepanel1", &dock, nullptr);
    dock.addChild(view);

    DOCK_ActionReplace replace(DOCK_Action::CHILD_REPLACE, DOCK_ChildId(8, 3, 3));
    view->handleMessage(&replace);
    ASSERT_EQ(dock.kept.size(), 1u);
    auto *got = dynamic_cast<DOCK_ActionReplace *>(dock.kept[0]);
    ASSERT_TRUE(got);
    // The view fills in its own address because the request came without a source. The caller's
    // action must stay untouched, so the filled-in one is a separate object.
    EXPECT_EQ(got->getSource(), view->getAddress());
    EXPECT_TRUE(replace.getSource().isNull());

    // A source of another dock type is replaced by the view, of the same
    // type kept.
    dock.clear();
    C other("Other", "other", DOCK_ChildId(4, 3, 1), 0, nullptr);
    DOCK_Child stranger(&other, "other1", nullptr, nullptr);
    DOCK_ActionReplace foreign(DOCK_Action::CHILD_REPLACE, DOCK_ChildId(8, 3, 3),
                               stranger.getAddress());
    view->handleMessage(&foreign);
    EXPECT_EQ(dynamic_cast<DOCK_ActionReplace *>(dock.kept.at(0))->getSource(),
              view->getAddress());
    dock.clear();
    DOCK_Child sibling(&creator, "nodepanel2", nullptr, nullptr);
    // The sibling comes from the same creator as the view, so its address is a valid source and
    // must survive. Replacing it would make the request act on the wrong view.
    DOCK_ActionReplace same(DOCK_Action::CHILD_REPLACE, DOCK_ChildId(8, 3, 3),
                            sibling.getAddress());
    view->handleMessage(&same);
    EXPECT_EQ(dynamic_cast<DOCK_ActionReplace *>(dock.kept.at(0))->getSource(),
              sibling.getAddress());

    // Maximize names the view; other window requests go up as they are.
    dock.clear();
    // The sender 77 has to come through unchanged while the target becomes the view. Minimize is
    // sent the same way but keeps its null target, which shows that the filling in depends on the
    // action.
    UI_WindowActionTarget maximize(MSG_Address(77), UI_WindowAction::WINDOW_MAXIMIZE);
    view->handleMessage(&maximize);
    UI_WindowActionTarget minimize(MSG_Address(77), UI_WindowAction::WINDOW_MINIMIZE);
    view->handleMessage(&minimize);
    ASSERT_EQ(dock.texts.size(), 2u);
    auto *named = dynamic_cast<UI_WindowActionTarget *>(dock.kept[0]);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->getTarget(), view->getAddress());
    EXPECT_EQ(named->getSender(), MSG_Address(77));
    EXPECT_EQ(dock.texts[1], "ui_window_action window_minimize");
    EXPECT_TRUE(dynamic_cast<UI_WindowActionTarget *>(dock.kept[1])->getTarget().isNull());
    C::unregisterCommands(&creator);
}

TEST_F(DOCKViews, PinnedValueAndTitle)
{
    C creator("Node Panel", "nodepanel", DOCK_ChildId(8, 3, 3), 0xce000, nullptr);
    DOCK_Child view(&creator, "nodepanel1", nullptr, nullptr);
    EXPECT_FALSE(view.isPinned());
    view.setPinned(true);
    EXPECT_TRUE(view.isPinned());
    // The value mirrors the pinned state as an integer, 1 or 0, and has to change with each
    // setPinned call.
    EXPECT_EQ(view.getPinnedValue().getInt(), 1);
    view.setPinned(false);
    EXPECT_EQ(view.getPinnedValue().getInt(), 0);
}

TEST_F(DOCKViews, AFloatingDockableViewGetsItsWindowsBackWhenOpened)
{
    // A top feel in a window of its own, and a view floating in it.
    auto *top = new UI_Container(nullptr, nullptr, 300, 200);
    top->setWindow(new TEST_TopWindow(top->getAddress(), 10, 10, 300, 200));
    // docked says whether the view is still in the strip when it is opened; windows says whether
    // its bar then has a window of its own.
    struct Case
    {
        const char *what;
        uint32_t flags;
        bool docked;
        bool windows;
    };
    const Case cases[] = {
        {"dockable, floating", C::DOCKABLE, false, true},
        {"dockable, docked", C::DOCKABLE, true, false},
        {"not dockable", 0, false, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        C creator("Bar", "bar", DOCK_ChildId(5, 2, 0), c.flags | (1u << 28), nullptr);
        auto *view = new DOCK_Child(&creator, "bar1", nullptr, nullptr);
        top->addChild(view);
        view->setGeometry(0, 0, 200, 40);
        // Layout makes the bar here without an explicit updateChildBar. The view is already under
        // a parent with a window, which lets the bar get one too.
        view->layout();
        DOCK_ChildBar *bar = view->getChildBar();
        ASSERT_NE(bar, nullptr);
        // Windows come with the parent's: the bar has one of its own.
        EXPECT_NE(bar->getOwnWindow(), nullptr);

        // Docking takes them; floating again and opening gives them back
        // to dockable views only.
        DOCK_DockingStrip strip(1, 0);
        view->setDockingArea(&strip);
        EXPECT_EQ(bar->getOwnWindow(), nullptr);
        if (!c.docked)
            view->setDockingArea(nullptr);
        // Opening is what brings the windows back. A view still in the strip doesn't get them, nor
        // does one that floats but isn't dockable.
        view->open();
        EXPECT_EQ(bar->getOwnWindow() != nullptr, c.windows);
        view->close();
        // The strip ends with this pass of the loop, so a view still docked has to leave it first.
        // The view is then taken out of the top container before its deletion, as that container
        // lives on for the next case.
        if (c.docked)
            view->setDockingArea(nullptr);
        top->removeChild(view);
        delete view;
    }
    delete top;
}

TEST_F(DOCKViews, ButtonsWithAWindowOfTheirOwnShowTheirCursorOnIt)
{
    auto *top = new UI_Container(nullptr, nullptr, 300, 200);
    top->setWindow(new TEST_TopWindow(top->getAddress(), 10, 10, 300, 200));
    C creator("Bar", "bar", DOCK_ChildId(5, 2, 0), C::DOCKABLE, nullptr);
    DOCK_Child view(&creator, "bar1", nullptr, nullptr);
    auto *mover = new DOCK_MoverButton(&view, nullptr, 7);
    auto *split = new DOCK_XYButton(0, nullptr, 3);
    // The -1 is the case without a special cursor: the window must report -1 too, and not some
    // default.
    auto *plain = new DOCK_MoverButton(&view, nullptr, -1);
    UI_Feel *buttons[] = {mover, split, plain};
    const int cursors[] = {7, 3, -1};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        top->addChild(buttons[i]);
        buttons[i]->setGeometry(10 * i, 0, 10, 10);
        // The button is added and given its geometry first, then a window whose parent is the
        // top's. The cursor is read after createWindow, when the button has passed it on to that
        // window.
        buttons[i]->setWindow(new RE_Window(buttons[i]->getAddress(), top->getOwnWindow()));
        buttons[i]->createWindow();
        ASSERT_NE(buttons[i]->getOwnWindow(), nullptr);
        EXPECT_EQ(buttons[i]->getOwnWindow()->getCursor(), cursors[i]);
    }
    // Deleted while the view still exists, because two of the buttons were built with a pointer to
    // it.
    delete top;
}

} // namespace
