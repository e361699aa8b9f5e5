// Drop zones of a dock's inner rectangle and the outline shown for a drop,
// and the rectangle of an edge resize held to the view's minimum size; on
// the test-bed dock: drops that become move requests, an edge resize by
// the pointer, and the key menu's tap and long press on the test clock.

#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_ChildCreatorList.h"
#include "DOCK_DNDDrawMove.h"
#include "DOCK_DockingBase.h"
#include "DOCK_DropZones.h"
#include "DOCK_EdgeResize.h"
#include "DOCK_Side.h"
#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "DOCK_AttributesList.h"
#include "DOCK_InternalActionXYEdge.h"
#include "DOCK_Looks.h"
#include "DOCK_TestSupport.h"
#include "MSG_Queue.h"
#include "MSG_Timer.h"
#include "RE_Event.h"
#include "RE_Keys.h"
#include "SI_MenuStrip.h"
#include "UI_Container.h"
#include "UI_WindowActionMove.h"
#include "UI_WindowActionTarget.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"

#include <memory>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Only the sides in the mask may take the view.
bool
sidesIn(int side, const void *mask)
{
    return (*static_cast<const int *>(mask) & (1 << side)) != 0;
}

TEST(DOCKInteraction, SideUnderThePointer)
{
    // The inner rectangle: x 10..409, y 20..319.
    const DOCK_DropZones zones(10, 20, 400, 300);
    const int all = ~0;
    const int notTopBottom = ~((1 << DOCK_SIDE_TOP) | (1 << DOCK_SIDE_BOTTOM));
    const int notLeftRight = ~((1 << DOCK_SIDE_LEFT) | (1 << DOCK_SIDE_RIGHT));
    struct Case
    {
        const char *what;
        int kind;
        bool vertical;
        int w, h;
        int mask;
        int x, y;
        int side;
    };
    const Case cases[] = {
        {"edge pixel inside", 2, false, 100, 20, all, 10, 20, DOCK_SIDE_TOP},
        {"one left of it", 2, false, 100, 20, all, 9, 150, DOCK_SIDE_NONE},
        {"one above it", 2, false, 100, 20, all, 200, 19, DOCK_SIDE_NONE},
        {"far corner pixel", 2, false, 100, 20, all, 409, 319, DOCK_SIDE_BOTTOM},
        {"one right of it", 2, false, 100, 20, all, 410, 150, DOCK_SIDE_NONE},
        {"one below it", 2, false, 100, 20, all, 200, 320, DOCK_SIDE_NONE},
        {"strip 20 below the top", 2, false, 100, 20, all, 200, 40, DOCK_SIDE_TOP},
        {"strip 21 below the top", 2, false, 100, 20, all, 200, 41, DOCK_SIDE_NONE},
        {"bottom zone", 2, false, 100, 20, all, 200, 299, DOCK_SIDE_BOTTOM},
        {"vertical: left first", 0, true, 20, 100, all, 30, 30, DOCK_SIDE_LEFT},
        {"vertical: one past the left", 0, true, 20, 100, all, 31, 150, DOCK_SIDE_NONE},
        {"vertical: right", 0, true, 20, 100, all, 389, 150, DOCK_SIDE_RIGHT},
        {"not left: falls to top", 0, true, 20, 100, notLeftRight, 20, 30, DOCK_SIDE_TOP},
        {"not top: falls to left", 2, false, 100, 20, notTopBottom, 20, 30, DOCK_SIDE_LEFT},
        {"not top, nothing else", 2, false, 100, 20, notTopBottom, 200, 30, DOCK_SIDE_NONE},
        // Corner zones larger than half the rectangle overlap: top-left,
        // top-right, bottom-left, bottom-right in that order.
        {"corner top-left", 1, false, 250, 200, all, 200, 150, DOCK_SIDE_TOPLEFT},
        {"corner top-right", 1, false, 250, 200, all, 300, 150, DOCK_SIDE_TOPRIGHT},
        {"corner bottom-left", 1, false, 250, 200, all, 200, 250, DOCK_SIDE_BOTTOMLEFT},
        {"corner bottom-right", 1, false, 250, 200, all, 300, 250, DOCK_SIDE_BOTTOMRIGHT},
        {"small corner, middle", 1, false, 50, 50, all, 200, 150, DOCK_SIDE_NONE},
        {"corner, outside", 1, false, 250, 200, all, 9, 20, DOCK_SIDE_NONE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zones.sideAt(c.kind, c.vertical, c.w, c.h, &sidesIn, &c.mask, c.x, c.y), c.side)
            << c.what;
}

TEST(DOCKInteraction, DropOutlines)
{
    const DOCK_DropZones zones(10, 20, 400, 300);
    struct Case
    {
        int side;
        bool vertical;
        std::vector<int> rect;
    };
    const Case cases[] = {
        {DOCK_SIDE_TOP, false, {12, 22, 396, 16}},
        {DOCK_SIDE_BOTTOM, false, {12, 302, 396, 16}},
        {DOCK_SIDE_LEFT, true, {12, 22, 26, 296}},
        {DOCK_SIDE_RIGHT, true, {382, 22, 26, 296}},
        {DOCK_SIDE_TOPLEFT, false, {12, 22, 26, 16}},
        {DOCK_SIDE_BOTTOMRIGHT, false, {382, 302, 26, 16}},
    };
    for (const Case &c : cases)
    {
        std::vector<int> got(4);
        ASSERT_TRUE(zones.dropRect(c.side, 30, 20, c.vertical, got[0], got[1], got[2], got[3]));
        EXPECT_EQ(got, c.rect) << c.side;
    }
    int x, y, w, h;
    EXPECT_FALSE(zones.dropRect(DOCK_SIDE_NONE, 30, 20, false, x, y, w, h));
}

TEST(DOCKInteraction, EdgeResizeStopsAtTheMinimumSize)
{
    typedef DOCK_EdgeResize E;
    struct Case
    {
        int edges;
        int dx, dy;
        std::vector<int> rect;
    };
    // From (100, 100) 200 x 150 with a minimum of 50 x 40.
    const Case cases[] = {
        {E::LEFT, 300, 0, {250, 100, 50, 150}},   // the right edge stays at 300
        {E::LEFT, -30, 0, {70, 100, 230, 150}},
        {E::RIGHT, -500, 0, {100, 100, 50, 150}},
        {E::TOP, 0, 500, {100, 210, 200, 40}},
        {E::BOTTOM | E::RIGHT, 10, 5, {100, 100, 210, 155}},
        {E::TOP | E::LEFT, 20, 30, {120, 130, 180, 120}},
    };
    for (const Case &c : cases)
    {
        E track(c.edges, 100, 100, 200, 150);
        track.move(c.dx, c.dy, 50, 40);
        EXPECT_EQ((std::vector<int>{track.getX(), track.getY(), track.getWidth(),
                                    track.getHeight()}),
                  c.rect)
            << c.edges << " " << c.dx << " " << c.dy;
    }
}

typedef DOCK_ChildCreator C;

// A test-bed dock with the key-menu flags the test asks for, a key menu of
// its own, and a count of the maximize requests that pass through it.
class KeyDock : public DOCK_Dock
{
public:
    explicit KeyDock(uint32_t flags) : DOCK_Dock(DOCK_TestBedDock::TYPE, "keys", nullptr, nullptr, flags)
    {
    }
    SI_MenuStrip *getKeyMenu(RE_Event &) override
    {
        ++menus;
        return withMenu ? &menu : nullptr;
    }
    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        if (auto *target = dynamic_cast<UI_WindowActionTarget *>(msg))
            if (target->getType() == UI_WindowAction::WINDOW_MAXIMIZE
                && target->getTarget() == getAddress())
                ++maximizes;
        return DOCK_Dock::handleMessage(msg);
    }
    int menus = 0;
    int maximizes = 0;
    bool withMenu = false;
    SI_MenuStrip menu{-1};
};

class DOCKDockInteraction : public DOCK_ViewFixture
{
protected:
    void SetUp() override
    {
        DOCK_ViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(MSG_Timer::start());
        OS_Time now;
        now.setToNow();
        myNow = now;
        MSG_Timer::get()->setTestTime(myNow);
        DOCK_TestBedDock::registerCreators();
        dock = std::make_unique<DOCK_TestBedDock>();
        dock->setSize(800, 600);
        dock->open();
    }
    void TearDown() override
    {
        dock.reset();
        DOCK_Dock::stopKeyMenu();
        DOCK_TestBedDock::unregisterCreators();
        MSG_Timer::stop();
        DOCK_ViewFixture::TearDown();
    }

    DOCK_Child *openOn(C &creator, int side, int layer = -1)
    {
        DOCK_Child *view = dock->findOrCreateChild(creator.getId(), false);
        UI_WindowActionMove request(MSG_Address(), UI_WindowAction::WINDOW_MOVE,
                                    view->getAddress());
        request.setDockSide(UI_WindowAction::Side(side));
        if (layer >= 0)
            request.setLayer(unsigned(layer));
        EXPECT_TRUE(dock->placeChild(request, view));
        return view;
    }
    void layout()
    {
        dock->setLayoutValid(false);
        dock->layout();
    }
    static void deliver() { MSG_Queue::get()->dispatch(0); }
    // Moves the test clock on and delivers what fell due.
    void later(float seconds)
    {
        myNow.addSeconds(seconds);
        MSG_Timer::get()->setTestTime(myNow);
        MSG_Timer::get()->processEvents();
        deliver();
    }
    static RE_Event key(int type, unsigned state = 0)
    {
        RE_Event e(MSG_Address(), type, nullptr, state, 0, 0);
        e.setKey(RE_KEY_A + ('q' - 'a'), 'q');
        return e;
    }

    std::unique_ptr<DOCK_TestBedDock> dock;
    OS_Time myNow;
};

TEST_F(DOCKDockInteraction, DropsBecomeMovesToANewInnermostContainer)
{
    openOn(DOCK_TestBedDock::stripCreator(), DOCK_SIDE_TOP, 0);
    openOn(DOCK_TestBedDock::stripCreator(), DOCK_SIDE_TOP, 1);
    DOCK_Child *moved = openOn(DOCK_TestBedDock::stripCreator(), DOCK_SIDE_BOTTOM);
    layout();
    ASSERT_EQ(dock->getSideContainers(DOCK_SIDE_TOP).size(), 2u);
    int x, y, w, h;
    dock->getInnerRect(x, y, w, h);

    // Over the top zone the outline shows the band the view would take.
    DOCK_DNDDrawMove outline;
    outline.start(0, 0, 0, 0, 100, 20);
    RE_Event over(MSG_Address(), RE_Event::MOTION, nullptr, RE_Event::LEFT_BUTTON, x + 50, y + 3);
    EXPECT_EQ(dock->dragOver(moved->getAddress(), over, &outline), dock.get());
    int rx, ry, rw, rh;
    outline.getRect(rx, ry, rw, rh);
    EXPECT_EQ((std::vector<int>{rx, ry, rw, rh}), (std::vector<int>{x + 2, y + 2, w - 4, 16}));
    // A work-area view is left to the work area.
    DOCK_Child *view = dock->makeView();
    EXPECT_NE(dock->dragOver(view->getAddress(), over, &outline), dock.get());

    dock->dropped(moved->getAddress(), over);
    deliver();
    layout();
    const std::vector<DOCK_DockingBase *> top = dock->getSideContainers(DOCK_SIDE_TOP);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(moved->getDockingArea(), top.back());
    EXPECT_TRUE(dock->getSideContainers(DOCK_SIDE_BOTTOM).empty());
}

// Inside a window the drag gives window coordinates: the zones are still
// measured in the dock's own.
TEST_F(DOCKDockInteraction, DropsMeasureThePointerInTheDock)
{
    UI_Container holder(nullptr, nullptr, 0, 0);
    holder.setSize(900, 700);
    holder.addChild(dock.get());
    dock->setPosition(30, 40);
    DOCK_Child *moved = openOn(DOCK_TestBedDock::stripCreator(), DOCK_SIDE_BOTTOM);
    holder.layout();
    layout();
    int x, y, w, h;
    dock->getInnerRect(x, y, w, h);
    DOCK_DNDDrawMove outline;
    outline.start(0, 0, 0, 0, 100, 20);
    // 3 pixels below the inner top edge, in the window's coordinates.
    RE_Event over(MSG_Address(), RE_Event::MOTION, nullptr, RE_Event::LEFT_BUTTON, 30 + x + 50,
                  40 + y + 3);
    EXPECT_EQ(dock->dragOver(moved->getAddress(), over, &outline), dock.get());
    int rx, ry, rw, rh;
    outline.getRect(rx, ry, rw, rh);
    EXPECT_EQ((std::vector<int>{rx, ry}), (std::vector<int>{30 + x + 2, 40 + y + 2}));
    dock->dropped(moved->getAddress(), over);
    deliver();
    layout();
    ASSERT_EQ(dock->getSideContainers(DOCK_SIDE_TOP).size(), 1u);
    EXPECT_EQ(moved->getDockingArea(), dock->getSideContainers(DOCK_SIDE_TOP).front());
    holder.removeChild(dock.get());
}

TEST_F(DOCKDockInteraction, LeftEdgeDragStopsAtTheMinimumWidth)
{
    DOCK_Child *view = dock->findOrCreateChild(DOCK_TestBedDock::toolCreator().getId(), false);
    UI_WindowActionMove request(MSG_Address(), UI_WindowAction::WINDOW_MOVE, view->getAddress());
    request.setDockSide(UI_WindowAction::AS_IS);
    request.setLocation(100, false, 100, false);
    request.setSize(200, false, 150, false);
    ASSERT_TRUE(dock->placeChild(request, view));
    layout();
    ASSERT_FALSE(view->isDocked());
    int mw, mh;
    view->getNaturalSize(mw, mh);
    ASSERT_LT(mw, 200);
    const int right = view->getRequestedX() + view->getRequestedWidth();

    DOCK_InternalActionXYEdge begin(view->getAddress(), DOCK_InternalAction::BEGIN_RESIZE,
                                    RE_Event::LEFT_BUTTON, 100, 150, 256 + 1);
    dock->handleMessage(&begin);
    EXPECT_TRUE(dock->isResizing());
    RE_Event drag(MSG_Address(), RE_Event::MOTION, nullptr, RE_Event::LEFT_BUTTON, 1000, 150);
    dock->leftDrag(drag);
    // Nothing moves until the release.
    EXPECT_EQ(view->getRequestedWidth(), 200);
    RE_Event release(MSG_Address(), RE_Event::LEFT_RELEASE, nullptr, 0, 1000, 150);
    dock->leftRelease(release);
    EXPECT_FALSE(dock->isResizing());
    EXPECT_EQ(view->getRequestedWidth(), mw);
    EXPECT_EQ(view->getRequestedX() + view->getRequestedWidth(), right);
    EXPECT_EQ(view->getRequestedHeight(), 150);
}

TEST_F(DOCKDockInteraction, KeyMenuTapAndHold)
{
    for (uint32_t flags : {uint32_t(DOCK_Dock::FLAG_TAP_MAXIMIZES), uint32_t(0)})
    {
        SCOPED_TRACE(flags);
        KeyDock keys(flags);
        keys.setSize(400, 300);
        // A tap before the delay asks for maximize, with the flag only.
        RE_Event press = key(RE_Event::KEY_PRESS), release = key(RE_Event::KEY_RELEASE);
        EXPECT_TRUE(keys.handleKey(&press));
        EXPECT_TRUE(DOCK_Dock::isKeyMenuPending());
        later(0.05f);
        EXPECT_TRUE(keys.handleKey(&release));
        deliver();
        EXPECT_FALSE(DOCK_Dock::isKeyMenuPending());
        EXPECT_EQ(keys.maximizes, flags ? 1 : 0);
        EXPECT_EQ(keys.menus, 0);

        // Held past the delay the key menu is asked for; its release asks
        // for nothing more.
        EXPECT_TRUE(keys.handleKey(&press));
        later(2.0f);
        EXPECT_TRUE(DOCK_Dock::isLongPress());
        EXPECT_EQ(keys.menus, 1);
        EXPECT_TRUE(keys.handleKey(&release));
        deliver();
        EXPECT_EQ(keys.maximizes, flags ? 1 : 0);
    }
    // With a menu the long press shows it, modal, and the release takes it
    // down.
    KeyDock shown(0);
    shown.withMenu = true;
    shown.menu.addItem("One", nullptr);
    shown.setSize(400, 300);
    shown.open();
    RE_Event press = key(RE_Event::KEY_PRESS), release = key(RE_Event::KEY_RELEASE);
    shown.handleKey(&press);
    later(2.0f);
    EXPECT_EQ(shown.menus, 1);
    EXPECT_TRUE(shown.menu.isOpen());
    EXPECT_EQ(UI_Feel::getModalFeel(), &shown);
    shown.handleKey(&release);
    deliver();
    EXPECT_FALSE(shown.menu.isOpen());
    EXPECT_NE(UI_Feel::getModalFeel(), &shown);

    // Another key goes on as the container's.
    KeyDock keys(DOCK_Dock::FLAG_TAP_MAXIMIZES);
    RE_Event other(MSG_Address(), RE_Event::KEY_PRESS, nullptr, 0, 0, 0);
    other.setKey(RE_KEY_A, 'a');
    keys.handleKey(&other);
    EXPECT_FALSE(DOCK_Dock::isKeyMenuPending());

    // The key with Ctrl or Alt is a hot key (Ctrl+Q quits): it is not the
    // key menu's and goes on too; with Shift it still is.
    for (unsigned state : {unsigned(RE_Event::CTRL_KEY), unsigned(RE_Event::ALT_KEY)})
    {
        SCOPED_TRACE(state);
        RE_Event hot = key(RE_Event::KEY_PRESS, state);
        keys.handleKey(&hot);
        EXPECT_FALSE(DOCK_Dock::isKeyMenuPending());
    }
    RE_Event shifted = key(RE_Event::KEY_PRESS, RE_Event::SHIFT_KEY);
    EXPECT_TRUE(keys.handleKey(&shifted));
    EXPECT_TRUE(DOCK_Dock::isKeyMenuPending());
    RE_Event shiftedUp = key(RE_Event::KEY_RELEASE, RE_Event::SHIFT_KEY);
    keys.handleKey(&shiftedUp);
    deliver();
}

TEST_F(DOCKDockInteraction, AutoRepeatNeitherRestartsTheTimerNorGoesOn)
{
    KeyDock keys(DOCK_Dock::FLAG_TAP_MAXIMIZES);
    RE_Event press = key(RE_Event::KEY_PRESS);
    EXPECT_TRUE(keys.handleKey(&press));
    // Repeat pairs while the key is held, as the X layer marks them.
    for (int i = 0; i < 4; ++i)
    {
        later(0.04f);
        RE_Event up = key(RE_Event::KEY_RELEASE, RE_Event::KEY_REPEAT);
        RE_Event down = key(RE_Event::KEY_PRESS, RE_Event::KEY_REPEAT);
        EXPECT_TRUE(keys.handleKey(&up));
        EXPECT_TRUE(keys.handleKey(&down));
    }
    EXPECT_EQ(keys.maximizes, 0);
    EXPECT_TRUE(DOCK_Dock::isKeyMenuPending());
    // The timer runs from the first press (0.2 seconds by default): it
    // falls due on time, 0.16 seconds into the repeats.
    later(0.06f);
    EXPECT_EQ(keys.menus, 1);
    RE_Event release = key(RE_Event::KEY_RELEASE);
    keys.handleKey(&release);
    deliver();
    EXPECT_EQ(keys.maximizes, 0);
}

// The module's start registers what the docking system needs, and its stop
// takes it back.
class DOCKStart : public SI_WidgetFixture
{
};

TEST_F(DOCKStart, StartAndStop)
{
    ASSERT_TRUE(CMD_Manager::start());
    ASSERT_TRUE(UT_PopupHelpMgr::start());
    ASSERT_TRUE(DOCK_AttributesList::start());
    ASSERT_TRUE(DOCK_Dock::start());
    EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("DOCK", 2), "%s: %s is not dockable");
    CMD_Command *shutter = CMD_Manager::get()->findCommand("Window", "Shutter");
    ASSERT_NE(shutter, nullptr);
    EXPECT_STREQ(shutter->getCommandText(), "dock_action child_shutter");
    EXPECT_STREQ(UT_PopupHelpMgr::get()->getPopupText("dock.corner"),
                 "<Left> minimize pane\n<Left Drag> resize pane\n<Shift-Left> move pane");
    EXPECT_NE(DOCK_Dock::getDropDraw(), nullptr);
    EXPECT_NE(DOCK_Looks::get(), nullptr);
    EXPECT_TRUE(DOCK_ChildCreatorList::isStarted());
    DOCK_Dock::stop();
    EXPECT_FALSE(DOCK_ChildCreatorList::isStarted());
    EXPECT_EQ(CMD_Manager::get()->findCommand("Window", "Shutter"), nullptr);
    EXPECT_EQ(DOCK_Dock::getDropDraw(), nullptr);
    EXPECT_EQ(DOCK_Looks::get(), nullptr);
    DOCK_AttributesList::stop();
    UT_PopupHelpMgr::stop();
    CMD_Manager::stop();
}

} // namespace
