// Docking areas and strips driven in-process: the area's size when new,
// shutting and opening, the resizer's drag limit, the size rule at the
// bar's thickness, the tool-area container's split bars, strips in rows
// and columns, and the layout entries they write.

#include "CMD_Manager.h"
#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_Dock.h"
#include "DOCK_DockingArea.h"
#include "DOCK_DockingAreaContainer.h"
#include "DOCK_DockingAreaResizer.h"
#include "DOCK_DockingAreaShutter.h"
#include "DOCK_DockingStrip.h"
#include "DOCK_TiledWorkArea.h"
#include "DOCK_DNDDrawMove.h"
#include "DOCK_TestSupport.h"
#include "SI_Container.h"
#include "RE_Event.h"
#include "SI_Split.h"
#include "UI_LayoutPercent.h"
#include "UI_WindowActionMove.h"
#include "UT_CharString.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

typedef DOCK_ChildCreator C;

class DOCKDocking : public DOCK_ViewFixture
{
};

// A bar of a fixed natural size that follows it.
class Bar : public UI_Feel
{
public:
    Bar(int w, int h, bool stretchH = false, bool stretchV = false)
        : UI_Feel(nullptr, 0, 0), myW(w), myH(h)
    {
        setNatural(true, true);
        setStretchHorizontal(stretchH);
        setStretchVertical(stretchV);
    }
    void getNaturalSize(int &w, int &h) override
    {
        w = myW;
        h = myH;
    }

private:
    int myW, myH;
};

TEST_F(DOCKDocking, NewAreaShutsToItsBarAndOpensAgain)
{
    struct Case
    {
        int side;
        int shutW, shutH;   // from 140 x 140
        int openLook, shutLook;
    };
    const Case cases[] = {
        {4, 9, 140, 10, 11},
        {8, 9, 140, 11, 10},
        {1, 140, 9, 12, 13},
        {2, 140, 9, 13, 12},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.side);
        DOCK_DockingArea area(nullptr, c.side, 0);
        EXPECT_EQ(area.getRequestedWidth(), 140);
        EXPECT_EQ(area.getRequestedHeight(), 140);
        EXPECT_TRUE(area.isOpen());
        EXPECT_EQ(area.getShutter()->getLookKind(), c.openLook);

        area.toggleShutter();
        pump();
        EXPECT_FALSE(area.isOpen());
        EXPECT_EQ(area.getRequestedWidth(), c.shutW);
        EXPECT_EQ(area.getRequestedHeight(), c.shutH);
        EXPECT_EQ(area.getSavedSize(), 140);
        EXPECT_EQ(area.getShutter()->getLookKind(), c.shutLook);

        // The shutter button's press reaches the area as its action.
        RE_Event press(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, 0x1, 0, 0);
        area.getShutter()->buttonPressed(press);
        pump();
        EXPECT_TRUE(area.isOpen());
        EXPECT_EQ(area.getRequestedWidth(), 140);
        EXPECT_EQ(area.getRequestedHeight(), 140);
        EXPECT_EQ(area.getShutter()->getLookKind(), c.openLook);
    }
}

TEST_F(DOCKDocking, ResizerDragNeverMakesTheAreaThinnerThanItsBar)
{
    struct Case
    {
        int side, start, pointer, width, height;
        bool open;
        int saved;
    };
    // The pointer starts at 100 and moves to the given position.
    const Case cases[] = {
        {4, 60, 50, 10, 140, true, 140},    // 50 to the left
        {4, 60, 40, 9, 140, false, 60},     // 60 to the left, limited to 51
        {4, 60, 130, 90, 140, true, 140},   // outwards
        {8, 60, 150, 10, 140, true, 140},   // a right area shrinks to the right
        {8, 60, 200, 9, 140, false, 60},
        {1, 60, 30, 140, 9, true, 140},     // a top area as high as its bar stays open
        {2, 60, 110, 140, 50, true, 140},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.side << " to " << c.pointer);
        DOCK_DockingArea area(nullptr, c.side, 0);
        if (area.isLeftOrRight())
            area.setSize(c.start, 140);
        else
            area.setSize(140, c.start);
        DOCK_DockingAreaResizer *bar = area.getResizer();
        bar->beginResize(100);
        bar->dragResize(c.pointer);
        bar->finishResize(c.pointer);
        EXPECT_EQ(area.getRequestedWidth(), c.width);
        EXPECT_EQ(area.getRequestedHeight(), c.height);
        EXPECT_EQ(area.isOpen(), c.open);
        EXPECT_EQ(area.getSavedSize(), c.saved);
    }
}

TEST_F(DOCKDocking, SizeAtTheBarsThicknessShutsOrOpens)
{
    DOCK_DockingArea left(nullptr, 4, 0);
    left.setSize(9, 140);
    EXPECT_FALSE(left.isOpen());
    EXPECT_EQ(left.getSavedSize(), 140);
    left.setGeometry(0, 0, 80, 140);
    EXPECT_TRUE(left.isOpen());

    DOCK_DockingArea top(nullptr, 1, 0);
    top.setSize(140, 9);
    EXPECT_TRUE(top.isOpen());
    top.setSize(140, 8);
    EXPECT_FALSE(top.isOpen());
    EXPECT_EQ(top.getSavedSize(), 9);
    top.setSize(140, 20);
    EXPECT_TRUE(top.isOpen());
}

TEST_F(DOCKDocking, ToolAreasAlternateWithSplitBars)
{
    DOCK_DockingArea area(nullptr, 4, 0);
    DOCK_DockingAreaContainer *box = area.getContainer();
    ASSERT_NE(box, nullptr);
    std::vector<SI_Container *> tools;
    for (int i = 0; i < 3; ++i)
    {
        tools.push_back(new SI_Container(true, 0, nullptr));
        ASSERT_TRUE(area.addChild(tools.back()));
    }
    EXPECT_EQ(area.getNumChildren(), 3);
    ASSERT_EQ(int(box->getChildren().size()), 5);
    UI_LayoutPercent *shares = box->getPercentLayout();
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const bool bar = i % 2 == 1;
        EXPECT_EQ(dynamic_cast<SI_Split *>(box->getChildren()[size_t(i)]) != nullptr, bar);
        if (bar)
            EXPECT_EQ(shares->getShare(i), -1.0f);
        else
            EXPECT_NEAR(shares->getShare(i), 1.0f / 3, 0.01);
    }
    EXPECT_EQ(box->getChild(1), tools[1]);
    int index = -1;
    EXPECT_TRUE(box->findChildIndex(tools[2], index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(box->hasChild(box->getChildren()[1]));

    ASSERT_TRUE(area.removeChild(tools[1]));
    delete tools[1];
    ASSERT_EQ(int(box->getChildren().size()), 3);
    EXPECT_EQ(box->getChildren()[0], tools[0]);
    EXPECT_EQ(box->getChildren()[2], tools[2]);
    EXPECT_NEAR(shares->getShare(0), 0.5, 0.01);
    EXPECT_EQ(shares->getShare(1), -1.0f);
    EXPECT_NEAR(shares->getShare(2), 0.5, 0.01);

    ASSERT_TRUE(area.removeChild(tools[2]));
    delete tools[2];
    ASSERT_EQ(int(box->getChildren().size()), 1);
    EXPECT_EQ(shares->getShareCount(), 1);
}

TEST_F(DOCKDocking, TopStripWrapsIntoRows)
{
    DOCK_DockingStrip strip(1, 0);
    strip.setLook(nullptr);
    strip.setSize(300, 0);
    Bar *a = new Bar(200, 20), *b = new Bar(150, 24), *c = new Bar(100, 16);
    strip.addChild(a);
    strip.addChild(b);
    strip.addChild(c);
    strip.layout();
    struct Expect
    {
        Bar *bar;
        int x, y, w, h;
    };
    const Expect expect[] = {
        {a, 0, 0, 200, 20},
        {b, 0, 20, 150, 24},
        {c, 150, 20, 100, 24},
    };
    for (const Expect &e : expect)
    {
        EXPECT_EQ(e.bar->getRequestedX(), e.x);
        EXPECT_EQ(e.bar->getRequestedY(), e.y);
        EXPECT_EQ(e.bar->getRequestedWidth(), e.w);
        EXPECT_EQ(e.bar->getRequestedHeight(), e.h);
    }
    EXPECT_EQ(strip.getRequestedHeight(), 44);

    // A stretching bar takes what its row leaves free.
    DOCK_DockingStrip wide(2, 0);
    wide.setLook(nullptr);
    wide.setSize(300, 0);
    Bar *s = new Bar(100, 10, true), *t = new Bar(50, 10, true);
    wide.addChild(s);
    wide.addChild(t);
    wide.layout();
    EXPECT_EQ(s->getRequestedWidth(), 175);
    EXPECT_EQ(t->getRequestedWidth(), 125);
    EXPECT_EQ(t->getRequestedX(), 175);
}

TEST_F(DOCKDocking, StripShowsWhatFitsInItsRoomAndGrowsBack)
{
    // Rows of 20 and 24 (see above); in the room its dock leaves it the
    // strip shows the rows that fit whole, none cut at its foot, and a
    // larger room gives the rows back.
    DOCK_DockingStrip strip(1, 0);
    strip.setLook(nullptr);
    strip.setSize(300, 0);
    Bar *a = new Bar(200, 20), *b = new Bar(150, 24);
    strip.addChild(a);
    strip.addChild(b);
    const int rooms[][2] = {{-1, 44}, {30, 20}, {0, 0}, {100, 44}};
    for (const auto &r : rooms)
    {
        strip.setRoom(r[0]);
        strip.layout();
        EXPECT_EQ(strip.getRequestedHeight(), r[1]) << "room " << r[0];
        EXPECT_EQ(b->getRequestedY(), 20);
        EXPECT_EQ(b->getRequestedHeight(), 24);
    }

    // The rows out of sight scroll in, a whole row at a time, as far as
    // the last row; with room for all the strip shows them from the top.
    strip.setRoom(30);
    strip.layout();
    EXPECT_EQ(strip.getRowCount(), 2);
    const struct
    {
        int to, first, height, aY, bY;
    } scrolls[] = {
        {1, 1, 24, -20, 0},
        {5, 1, 24, -20, 0},
        {-3, 0, 20, 0, 20},
    };
    for (const auto &c : scrolls)
    {
        strip.scrollToRow(c.to);
        strip.layout();
        EXPECT_EQ((std::vector<int>{strip.getFirstRow(), strip.getRequestedHeight(),
                                    a->getRequestedY(), b->getRequestedY()}),
                  (std::vector<int>{c.first, c.height, c.aY, c.bY}))
            << "to row " << c.to;
    }
    strip.scrollToRow(1);
    strip.setRoom(-1);
    strip.layout();
    EXPECT_EQ((std::vector<int>{strip.getFirstRow(), strip.getRequestedHeight(),
                                a->getRequestedY(), b->getRequestedY()}),
              (std::vector<int>{0, 44, 0, 20}));

    // Along a left side the room limits the width.
    DOCK_DockingStrip column(4, 0);
    column.setLook(nullptr);
    column.setSize(0, 200);
    column.addChild(new Bar(30, 50));
    column.setRoom(12);
    column.layout();
    EXPECT_EQ(column.getRequestedWidth(), 12);
    column.setRoom(-1);
    column.layout();
    EXPECT_EQ(column.getRequestedWidth(), 30);
}

// A dock that keeps its work area at least 100 high and 80 wide.
class KeepingDock : public DOCK_TestBedDock
{
public:
    void getWorkAreaMinimum(int &width, int &height) override
    {
        width = 80;
        height = 100;
    }
    DOCK_DockingBase *strip(int side) { return addLayer(DOCK_ChildId::KIND_STRIP, side, 0); }
};

TEST_F(DOCKDocking, StripsGiveWayToTheWorkAreaTheDockKeeps)
{
    KeepingDock dock;
    dock.setLook(nullptr);
    DOCK_DockingBase *top = dock.strip(1);
    top->setLook(nullptr);
    top->addChild(new Bar(200, 20));
    top->addChild(new Bar(150, 24));
    DOCK_DockingBase *left = dock.strip(4);
    left->setLook(nullptr);
    left->addChild(new Bar(30, 50));
    // Dock size, then the strips' thickness and the work area's size: the
    // rows of 20 and 24 wrap at 300 wide and take all they need while the
    // work area keeps its minimum; below that they show the rows that fit
    // whole in what is left, the work area taking the rest.
    const struct
    {
        int w, h;
        int top, left, areaW, areaH;
    } cases[] = {
        {300, 400, 44, 30, 270, 356},
        {300, 130, 20, 30, 270, 110},
        {300, 90, 0, 30, 270, 90},
        {100, 400, 44, 20, 80, 356},
        {300, 400, 44, 30, 270, 356},
    };
    for (const auto &c : cases)
    {
        dock.setGeometry(0, 0, c.w, c.h);
        dock.layout();
        UI_Feel *area = dock.getWorkArea();
        EXPECT_EQ((std::vector<int>{top->getRequestedHeight(), left->getRequestedWidth(),
                                    area->getRequestedWidth(), area->getRequestedHeight()}),
                  (std::vector<int>{c.top, c.left, c.areaW, c.areaH}))
            << c.w << "x" << c.h;
    }
    // At its smallest the dock shows the work area's own smallest size;
    // strips that give way add nothing.
    int w = 0, h = 0, aw = 0, ah = 0;
    dock.getMinimumSize(w, h);
    dock.getWorkArea()->getNaturalSize(aw, ah);
    EXPECT_EQ((std::vector<int>{w, h}), (std::vector<int>{aw, ah}));
}

TEST_F(DOCKDocking, LeftStripStretchesItsColumn)
{
    DOCK_DockingStrip strip(4, 0);
    strip.setLook(nullptr);
    strip.setSize(0, 400);
    Bar *a = new Bar(30, 100, false, true), *b = new Bar(20, 50, false, true);
    strip.addChild(a);
    strip.addChild(b);
    strip.layout();
    EXPECT_EQ(a->getRequestedHeight(), 225);
    EXPECT_EQ(b->getRequestedHeight(), 175);
    EXPECT_EQ(b->getRequestedY(), 225);
    EXPECT_EQ(a->getRequestedWidth(), 30);
    EXPECT_EQ(b->getRequestedWidth(), 30);
    EXPECT_EQ(strip.getRequestedWidth(), 30);

    // The column is 10 wide at least.
    DOCK_DockingStrip thin(8, 0);
    thin.setLook(nullptr);
    thin.setSize(0, 100);
    thin.addChild(new Bar(4, 20));
    thin.layout();
    EXPECT_EQ(thin.getRequestedWidth(), 10);
}

TEST_F(DOCKDocking, AreasAndStripsWriteTheirViews)
{
    C tools("Tools", "toolbox", DOCK_ChildId(5, 0, 1), C::DOCKABLE, nullptr);
    C bars("Bar", "toolbar", DOCK_ChildId(5, 2, 1), C::DOCKABLE, nullptr);
    DOCK_Dock dock(nullptr, 5);

    DOCK_DockingArea area(&dock, 4, 2);
    auto *view = new DOCK_Child(&tools, "toolbox1", &dock, nullptr);
    view->setName("toolbox1");
    area.insertView(view, nullptr);
    // A view of no dock writes nothing.
    area.insertView(new DOCK_Child(&tools, "loose", nullptr, nullptr), nullptr);
    UT_CharString out;
    ASSERT_TRUE(area.writeLayout(1, out));
    EXPECT_STREQ(out.buffer(), "  toolbox1 = toolbox( left, 140, 2, open );\n");
    area.toggleShutter();
    out = UT_CharString();
    ASSERT_TRUE(area.writeLayout(0, out));
    EXPECT_STREQ(out.buffer(), "toolbox1 = toolbox( left, 140, 2, shutter );\n");

    DOCK_DockingStrip strip(2, 1);
    auto *bar = new DOCK_Child(&bars, "toolbar1", &dock, nullptr);
    bar->setName("toolbar1");
    strip.insertView(bar, nullptr);
    out = UT_CharString();
    ASSERT_TRUE(strip.writeLayout(0, out));
    EXPECT_STREQ(out.buffer(), "toolbar1 = toolbar( bottom, 1 );\n");

    EXPECT_TRUE(area.acceptsView(view, 4));
    EXPECT_TRUE(area.acceptsView(view, 16));
    EXPECT_FALSE(area.acceptsView(view, 8));
    EXPECT_FALSE(area.acceptsView(bar, 4));
    EXPECT_TRUE(strip.acceptsView(bar, 2));
    EXPECT_FALSE(strip.acceptsView(view, 2));
}

TEST_F(DOCKDocking, TakenViewsLayOutAnewAndMovesKeepTheDocksLayout)
{
    C bars("Bar", "toolbar", DOCK_ChildId(5, 2, 1), C::DOCKABLE | (1u << 28), nullptr);
    UI_Container top(nullptr, nullptr, 400, 300);
    auto *strip = new DOCK_DockingStrip(1, 0);
    strip->setLook(nullptr);
    top.addChild(strip);
    strip->setGeometry(0, 0, 300, 30);

    auto *view = new DOCK_Child(&bars, "toolbar1", nullptr, nullptr);
    view->setGeometry(0, 0, 50, 20);
    view->layout();
    ASSERT_TRUE(view->isLayoutValid());
    // Taken in, the view lays itself out anew in its new place.
    UI_WindowActionMove nothing(MSG_Address(), UI_WindowAction::WINDOW_MOVE, view->getAddress());
    strip->insertView(view, &nothing);
    EXPECT_EQ(view->getDockingArea(), strip);
    EXPECT_FALSE(view->isLayoutValid());

    // A laid-out strip does nothing until it is marked out of date.
    strip->layout();
    top.setLayoutValid(true);
    const int x = view->getRequestedX();
    view->setPosition(x + 7, 0);
    strip->layout();
    EXPECT_EQ(view->getRequestedX(), x + 7);

    // While the strip applies a size it is busy: the dock above keeps its
    // layout until whoever moved the view asks for one.
    UI_WindowActionMove resize(MSG_Address(), UI_WindowAction::WINDOW_MOVE, view->getAddress());
    resize.setSize(80, false, 20, false);
    strip->moveView(view, resize);
    EXPECT_EQ(view->getRequestedWidth(), 80);
    EXPECT_FALSE(strip->isInLayout());
    EXPECT_TRUE(top.isLayoutValid());
    EXPECT_TRUE(strip->isLayoutValid());

    // A size change outside such a move does reach the dock.
    view->setSize(90, 20);
    EXPECT_FALSE(top.isLayoutValid());
}

DOCK_Child *
makeView(C *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new DOCK_Child(creator, name, dock, nullptr);
}

TEST_F(DOCKDocking, ViewsOfTheDockDragOntoAreasAndStrips)
{
    C bars("Bar", "dragbar", DOCK_ChildId(5, 2, 1), C::DOCKABLE, &makeView);
    C tools("Tools", "dragtools", DOCK_ChildId(5, 0, 2), C::DOCKABLE, &makeView);
    C::registerCommands(&bars);
    C::registerCommands(&tools);
    DOCK_RecordingDock dock;
    dock.setGeometry(0, 0, 400, 300);
    auto *top = new DOCK_DockingStrip(1, 0);
    auto *left = new DOCK_DockingStrip(4, 3);
    auto *area = new DOCK_DockingArea(&dock, 8, 1);
    dock.addChild(top);
    dock.addChild(left);
    dock.addChild(area);
    top->setGeometry(0, 0, 400, 30);
    left->setGeometry(0, 30, 30, 270);
    area->setGeometry(260, 30, 140, 270);
    // Floating, a view runs top to bottom.
    DOCK_Child *bar = dock.findOrCreateChild(bars.getId(), true);
    DOCK_Child *tool = dock.findOrCreateChild(tools.getId(), true);
    ASSERT_TRUE(bar && tool);
    ASSERT_TRUE(bar->isVertical());
    DOCK_Child stranger(&bars, "stranger", nullptr, nullptr);

    struct Case
    {
        const char *what;
        DOCK_DockingBase *over;
        DOCK_Child *view;
        bool taken;
        int w, h;  // the outline's size
    };
    const Case cases[] = {
        {"a bar turns on the top strip", top, bar, true, 120, 40},
        {"a bar keeps its shape on a left strip", left, bar, true, 40, 120},
        {"a tool area goes into an area", area, tool, true, 40, 120},
        {"a tool area is no strip", top, tool, false, 0, 0},
        {"a bar is no tool area", area, bar, false, 0, 0},
        {"a view of no dock", top, &stranger, false, 0, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        DOCK_DNDDrawMove outline;
        outline.start(100, 10, 50, 0, 40, 120);
        RE_Event over(MSG_Address(), RE_Event::MOTION, nullptr, 0x1, 130, 20);
        UI_Feel *taker = c.over->dragOver(c.view->getAddress(), over, &outline);
        EXPECT_EQ(taker == c.over, c.taken);
        if (!c.taken)
            continue;
        // The outline keeps the pointer's offset into the view.
        int x, y, w, h;
        outline.getRect(x, y, w, h);
        EXPECT_EQ(x, 80);
        EXPECT_EQ(y, 10);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }

    // The drop asks the dock to move the view to this side and layer, at the
    // drop place along the side.
    struct Drop
    {
        DOCK_DockingBase *onto;
        DOCK_Child *view;
        int x, y;
        int side, layer;
        float lx, ly;
    };
    const Drop drops[] = {
        {top, bar, 130, 20, 1, 0, 130, 20},
        {left, bar, 10, 200, 4, 3, 10, 170},
        {area, tool, 300, 100, 8, 1, 40, 70},
    };
    for (const Drop &d : drops)
    {
        SCOPED_TRACE(d.side);
        dock.clear();
        RE_Event drop(MSG_Address(), RE_Event::LEFT_RELEASE, nullptr, 0, d.x, d.y);
        d.onto->dropped(d.view->getAddress(), drop);
        EXPECT_TRUE(dock.kept.empty());
        SIdispatch();
        ASSERT_EQ(dock.kept.size(), 1u);
        auto *move = dynamic_cast<UI_WindowActionMove *>(dock.kept[0]);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->getType(), UI_WindowAction::WINDOW_MOVE);
        EXPECT_EQ(move->getTarget(), d.view->getAddress());
        EXPECT_EQ(move->getSender(), dock.getAddress());
        EXPECT_EQ(int(move->getDockSide()), d.side);
        EXPECT_EQ(int(move->getLayer()), d.layer);
        EXPECT_FALSE(move->isLocationXPercent());
        EXPECT_FLOAT_EQ(move->getLocationX(), d.lx);
        EXPECT_FLOAT_EQ(move->getLocationY(), d.ly);
        EXPECT_FALSE(move->hasRelativeTo());
    }
    dock.removeChild(bar);
    dock.removeChild(tool);
    C::unregisterCommands(&tools);
    C::unregisterCommands(&bars);
}

TEST_F(DOCKDocking, ShutterButtonRunsTheShutterCommand)
{
    ASSERT_TRUE(DOCK_DockingAreaShutter::registerCommand());
    CMD_Command *command = CMD_Manager::get()->findCommand("Window", "Shutter");
    ASSERT_NE(command, nullptr);
    EXPECT_STREQ(command->getCommandText(), "dock_action child_shutter");
    EXPECT_FALSE(command->isHidden());
    {
        // The command's action goes up from the pressed button to its area.
        DOCK_DockingArea area(nullptr, 4, 0);
        EXPECT_EQ(area.getShutter()->getCommand(), command);
        // A click: press, then release over the button, which fires.
        DOCK_DockingAreaShutter *shutter = area.getShutter();
        auto click = [shutter] {
            RE_Event press(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, 0x1, 1, 1);
            RE_Event release(MSG_Address(), RE_Event::LEFT_RELEASE, nullptr, 0, 1, 1);
            shutter->enter(press);
            shutter->leftPress(press);
            shutter->leftRelease(release);
            shutter->leave(release);
            SIdispatch();
        };
        click();
        EXPECT_FALSE(area.isOpen());
        EXPECT_EQ(area.getRequestedWidth(), 9);
        click();
        EXPECT_TRUE(area.isOpen());
        EXPECT_EQ(area.getRequestedWidth(), 140);
    }
    DOCK_DockingAreaShutter::unregisterCommand();
    EXPECT_EQ(CMD_Manager::get()->findCommand("Window", "Shutter"), nullptr);
}

TEST_F(DOCKDocking, DroppedBarJoinsTheStripAtTheDropPlace)
{
    // On the test-bed dock: two bars in the top strip, a third dragged in
    // from the left strip and dropped between them.
    DOCK_TestBedDock::registerCreators();
    {
        DOCK_TestBedDock dock;
        dock.setGeometry(0, 0, 500, 300);
        C &bars = DOCK_TestBedDock::stripCreator();
        auto openOn = [&](int side) {
            DOCK_Child *view = dock.findOrCreateChild(bars.getId(), true);
            UI_WindowActionMove request(MSG_Address(), UI_WindowAction::WINDOW_MOVE,
                                        view->getAddress());
            request.setDockSide(UI_WindowAction::Side(side));
            EXPECT_TRUE(dock.placeChild(request, view));
            return view;
        };
        DOCK_Child *a = openOn(1), *b = openOn(1), *c = openOn(4);
        dock.setLayoutValid(false);
        dock.layout();
        DOCK_DockingBase *top = a->getDockingArea();
        ASSERT_NE(top, nullptr);
        ASSERT_EQ(b->getDockingArea(), top);
        ASSERT_NE(c->getDockingArea(), top);
        ASSERT_EQ(top->getChild(1), b);
        const int between = b->getRequestedX() + 1;  // before b's middle
        int x = between, y = 5;
        top->toWindow(x, y);
        RE_Event drop(MSG_Address(), RE_Event::LEFT_RELEASE, nullptr, 0, x, y);
        top->dropped(c->getAddress(), drop);
        SIdispatch();
        EXPECT_EQ(c->getDockingArea(), top);
        ASSERT_EQ(top->getNumChildren(), 3);
        EXPECT_EQ(top->getChild(0), a);
        EXPECT_EQ(top->getChild(1), c);
        EXPECT_EQ(top->getChild(2), b);
    }
    DOCK_TestBedDock::unregisterCreators();
}

} // namespace
