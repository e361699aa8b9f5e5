// Corner views and menu-bar strips driven in-process: shutting and opening,
// resizing by the corner button, a still press and a Shift press, the
// layout entry, and the menu direction of a menu bar by the strip's side.

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "DOCK_Action.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_CornerButton.h"
#include "DOCK_CornerChild.h"
#include "DOCK_CursorButton.h"
#include "DOCK_DNDDrawMove.h"
#include "DOCK_DockingStrip.h"
#include "DOCK_MoverButton.h"
#include "DOCK_StripMenuBar.h"
#include "DOCK_TestSupport.h"
#include "MSG_Queue.h"
#include "RE_Event.h"
#include "SI_MenuBar.h"
#include "SI_MenuStrip.h"
#include "UI_MenuButton.h"
#include "UI_WindowActionMove.h"
#include "UT_CharString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

typedef DOCK_ChildCreator C;

DOCK_Child *
makeCorner(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    auto *view = new DOCK_CornerChild(creator, name, dock, nullptr);
    view->setName(name);
    return view;
}

std::vector<std::string> theRun;

bool
recordCommand(const CMD_Command *command, const MSG_Address &, int)
{
    theRun.emplace_back(command && command->getName() ? command->getName() : "?");
    return true;
}

class DOCKCorners : public DOCK_ViewFixture
{
protected:
    void SetUp() override
    {
        DOCK_ViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CMD_Manager::get()->registerCommand(
            "Shutter", "Window", CMD_Command::INTERP_MESSAGE, "dock_action child_shutter",
            false));
        theRun.clear();
        UI_Button::setCommandRunner(&recordCommand);
        dock = std::make_unique<DOCK_TestBedDock>();
        dock->setGeometry(0, 0, 600, 400);
        view = static_cast<DOCK_CornerChild *>(creator.create("testcorner1", dock.get(), true));
        dock->addChild(view);
        view->setGeometry(0, 0, 200, 150);
        dock->layout();
    }
    void TearDown() override
    {
        dock.reset();
        UI_Button::setCommandRunner(nullptr);
        DOCK_ViewFixture::TearDown();
    }

    RE_Event event(int type, int x, int y, unsigned state = 0)
    {
        return RE_Event(MSG_Address(), type, nullptr, state, x, y);
    }
    // Enters the corner button, presses it at (5, 5), drags it by (dx, dy)
    // and lets go over it.
    void drag(int dx, int dy, unsigned state = RE_Event::LEFT_BUTTON)
    {
        DOCK_CornerButton *button = view->getCornerButton();
        RE_Event enter = event(RE_Event::ENTER, 5, 5, 0);
        button->enter(enter);
        RE_Event press = event(RE_Event::LEFT_PRESS, 5, 5, state);
        button->leftPress(press);
        RE_Event move = event(RE_Event::MOTION, 5 + dx, 5 + dy, state);
        button->leftDrag(move);
        RE_Event release = event(RE_Event::LEFT_RELEASE, 5 + dx, 5 + dy, state);
        button->leftRelease(release);
    }
    std::vector<int> size() const
    {
        return {view->getRequestedWidth(), view->getRequestedHeight()};
    }

    C creator{"Test Corner", "testcorner", DOCK_ChildId(DOCK_TestBedDock::TYPE, 1, 4),
              C::DOCKABLE | C::NO_TITLE_BAR | (5u << C::SIDE_SHIFT), &makeCorner};
    std::unique_ptr<DOCK_TestBedDock> dock;
    DOCK_CornerChild *view = nullptr;
};

TEST_F(DOCKCorners, ShutterShrinksToASquareAndRestores)
{
    EXPECT_EQ(view->getSide(), DOCK_SIDE_TOPLEFT);
    ASSERT_NE(view->getCornerButton(), nullptr);
    ASSERT_NE(view->getCloseButton(), nullptr);
    UT_CharString out;
    ASSERT_TRUE(view->writeLayout(1, out));
    EXPECT_STREQ(out.buffer(), "  testcorner1 = testcorner( topleft, 200, 150, open );\n");

    // A child_shutter request shuts it; the close button goes.
    DOCK_Action shutter(MSG_Address(), DOCK_Action::CHILD_SHUTTER);
    view->handleMessage(&shutter);
    EXPECT_TRUE(view->isShut());
    EXPECT_EQ(size(), (std::vector<int>{16, 16}));
    EXPECT_EQ(view->getCloseButton(), nullptr);
    EXPECT_EQ(view->getCornerButton()->getRequestedWidth(), 16);
    // Shut, the entry keeps the size it had when open.
    out = UT_CharString();
    ASSERT_TRUE(view->writeLayout(0, out));
    EXPECT_STREQ(out.buffer(), "testcorner1 = testcorner( topleft, 200, 150, shutter );\n");

    view->toggleShutter();
    EXPECT_FALSE(view->isShut());
    EXPECT_EQ(size(), (std::vector<int>{200, 150}));
    // The layout that follows makes a new close button.
    ASSERT_NE(view->getCloseButton(), nullptr);
    // The corner button at the inner corner, the close button below it
    // along the left edge.
    DOCK_CornerButton *corner = view->getCornerButton();
    EXPECT_EQ(corner->getRequestedX() + corner->getRequestedWidth(), 200);
    EXPECT_EQ(corner->getRequestedY() + corner->getRequestedHeight(), 150);
    DOCK_CursorButton *close = view->getCloseButton();
    EXPECT_EQ(close->getRequestedX(), 0);
    EXPECT_EQ(close->getRequestedY() + close->getRequestedHeight(), 150);
    EXPECT_EQ(corner->getCursor(), 16);
}

TEST_F(DOCKCorners, CornerDragResizesWithinItsLimits)
{
    drag(30, 20);
    EXPECT_EQ(size(), (std::vector<int>{230, 170}));
    EXPECT_TRUE(theRun.empty());
    drag(-1000, -1000);
    EXPECT_EQ(size(), (std::vector<int>{16, 16}));
    drag(5000, 5000);
    int x, y, w, h;
    dock->getInnerRect(x, y, w, h);
    EXPECT_GT(w, 200);
    EXPECT_EQ(size(), (std::vector<int>{w, h}));
    EXPECT_TRUE(theRun.empty());
    EXPECT_FALSE(view->getCornerButton()->isResizing());
}

TEST_F(DOCKCorners, SmallDockShowsTheViewCutAndItComesBackWhole)
{
    // The fixture's dock is 600 by 400; the view asks for 200 by 150.
    struct Case
    {
        int dockW, dockH;
        int shownW, shownH;
    };
    const Case cases[] = {
        {600, 400, 200, 150},
        {150, 90, 150, 90},
        {40, 10, 40, 10},
        {1200, 900, 200, 150},
    };
    for (const Case &c : cases)
    {
        dock->setGeometry(0, 0, c.dockW, c.dockH);
        dock->layout();
        EXPECT_EQ(size(), (std::vector<int>{c.shownW, c.shownH})) << c.dockW << "x" << c.dockH;
        int w = 0, h = 0;
        view->getOwnSize(w, h);
        EXPECT_EQ((std::vector<int>{w, h}), (std::vector<int>{200, 150}));
        // The layout entry keeps the view's own size, not the cut one.
        UT_CharString out;
        ASSERT_TRUE(view->writeLayout(0, out));
        EXPECT_STREQ(out.buffer(), "testcorner1 = testcorner( topleft, 200, 150, open );\n");
    }

    // Shut in a small dock and opened in a large one, it is whole again;
    // a resize while cut becomes its own size.
    dock->setGeometry(0, 0, 150, 90);
    dock->layout();
    view->toggleShutter();
    dock->setGeometry(0, 0, 600, 400);
    dock->layout();
    EXPECT_EQ(size(), (std::vector<int>{16, 16}));
    view->toggleShutter();
    dock->layout();
    EXPECT_EQ(size(), (std::vector<int>{200, 150}));
    dock->setGeometry(0, 0, 150, 90);
    dock->layout();
    drag(-30, -20);
    dock->setGeometry(0, 0, 600, 400);
    dock->layout();
    EXPECT_EQ(size(), (std::vector<int>{120, 70}));
}

TEST_F(DOCKCorners, StillPressRunsShutterAndShiftMoves)
{
    // Within the mouse sensitivity the press is a click.
    drag(1, 1);
    EXPECT_EQ(theRun, (std::vector<std::string>{"Shutter"}));
    EXPECT_EQ(size(), (std::vector<int>{200, 150}));

    // With Shift the view is dragged from its own rectangle.
    theRun.clear();
    DOCK_CornerButton *button = view->getCornerButton();
    RE_Event press = event(RE_Event::LEFT_PRESS, 5, 5,
                           RE_Event::LEFT_BUTTON | RE_Event::SHIFT_KEY);
    button->leftPress(press);
    int x, y, w, h;
    DOCK_MoverButton::getOutline()->getStart(x, y, w, h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 200, 150}));
    button->cancelDrag(press);
    EXPECT_TRUE(theRun.empty());
    EXPECT_EQ(size(), (std::vector<int>{200, 150}));
}

TEST_F(DOCKCorners, CloseRequestClosesTheViewThroughItsDock)
{
    DOCK_TestBedDock::registerCreators();
    {
        DOCK_TestBedDock bed;
        bed.setSize(600, 400);
        DOCK_Child *corner =
            bed.findOrCreateChild(DOCK_TestBedDock::cornerCreator().getId(), false);
        ASSERT_NE(corner, nullptr);
        UI_WindowActionMove place(MSG_Address(), UI_WindowAction::WINDOW_MOVE, corner->getAddress());
        place.setDockSide(UI_WindowAction::BOTTOMRIGHT);
        ASSERT_TRUE(bed.placeChild(place, corner));
        EXPECT_EQ(corner->getSide(), DOCK_SIDE_BOTTOMRIGHT);
        EXPECT_EQ(bed.getNumViews(), 1);
        // The request the close button runs reaches the view, which hands
        // it to the dock once it is handled.
        UI_WindowAction close(MSG_Address(), UI_WindowAction::WINDOW_CLOSE);
        corner->handleMessage(&close);
        EXPECT_EQ(bed.getNumViews(), 1);
        MSG_Queue::get()->dispatch(0);
        EXPECT_EQ(bed.getNumViews(), 0);
    }
    DOCK_TestBedDock::unregisterCreators();
}

TEST_F(DOCKCorners, MenuBarsOpenAwayFromTheirEdge)
{
    struct Case
    {
        int side;
        uint32_t flags;
        int placement;
    };
    // Placements: 0 above, 1 to the left, 2 to the right, 3 below.
    const Case cases[] = {
        {DOCK_SIDE_BOTTOM, 0, 0},
        {DOCK_SIDE_TOP, 0, 3},
        {DOCK_SIDE_RIGHT, C::ORIENT_CONTENTS, 1},
        {DOCK_SIDE_LEFT, C::ORIENT_CONTENTS, 2},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.side);
        C bars("Menus", "testmenus", DOCK_ChildId(DOCK_TestBedDock::TYPE, 2, 5),
               C::DOCKABLE | c.flags, nullptr);
        DOCK_DockingStrip strip(c.side, 0);
        auto *view = new DOCK_StripMenuBar(true, &bars, "testmenus1", dock.get());
        SI_MenuBar *bar = view->getMenuBar();
        ASSERT_NE(bar, nullptr);
        bar->addMenu("File", new SI_MenuStrip(-1), 0, 0);
        strip.insertView(view, nullptr);
        view->updateContentsLayout();
        ASSERT_NE(bar->getMenu(0), nullptr);
        EXPECT_EQ(bar->getMenu(0)->getMenuPlacement(), c.placement);
    }
}

} // namespace
