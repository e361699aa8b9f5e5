// Tiled work areas driven in-process on the test-bed dock: shares and split
// bars after adds, removals and placements beside a view, nested columns
// and their collapse, maximize and restore, drop zones, and the layout
// text of the tiling and of a plain work area.

#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_TestSupport.h"
#include "DOCK_TiledWorkArea.h"
#include "DOCK_WorkArea.h"
#include "OS_Env.h"
#include "DOCK_ChildBar.h"
#include "DOCK_InternalActionXY.h"
#include "DOCK_XYButton.h"
#include "DOCK_MoverButton.h"
#include "DOCK_DNDDrawMove.h"
#include "DOCK_LayoutRecorder.h"
#include "LO_PickBox.h"
#include "RE_TestSupport.h"
#include "RE_Window.h"
#include "MSG_Address.h"
#include "RE_Event.h"
#include "SI_MenuStrip.h"
#include "RE_Rect.h"
#include "SI_Container.h"
#include "SI_Split.h"
#include "UI_LayoutPercent.h"
#include "UI_WindowActionMove.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowActionTarget.h"
#include "UI_WindowReturn.h"
#include "UT_CharString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class DOCKTiling : public DOCK_ViewFixture
{
protected:
    void SetUp() override
    {
        DOCK_ViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        DOCK_TestBedDock::registerCreators();
        dock = std::make_unique<DOCK_TestBedDock>();
        area = dock->getWorkArea();
    }
    void TearDown() override
    {
        dock.reset();
        DOCK_TestBedDock::unregisterCreators();
        DOCK_ViewFixture::TearDown();
    }

    // The shares of the raw children, -1 for the bars, which must stand at
    // the odd places.
    static std::vector<float> shares(DOCK_TiledContainer &c)
    {
        std::vector<float> out;
        UI_LayoutPercent *layout = c.getPercentLayout();
        EXPECT_EQ(layout->getShareCount(), int(c.getChildren().size()));
        for (size_t i = 0; i < c.getChildren().size(); ++i)
        {
            EXPECT_EQ(dynamic_cast<SI_Split *>(c.getChildren()[i]) != nullptr, i % 2 == 1) << i;
            out.push_back(layout->getShare(int(i)));
        }
        return out;
    }
    static void expectShares(DOCK_TiledContainer &c, const std::vector<float> &expected)
    {
        std::vector<float> got = shares(c);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], expected[i], 0.001) << "share " << i;
    }

    // Opens a view of the test kind beside the reference, as a window
    // request would.
    DOCK_Child *openBeside(DOCK_Child *reference, UI_WindowAction::Side side, float fx,
                           float fy, int type = UI_WindowAction::WINDOW_OPEN_INTERNAL)
    {
        UI_WindowActionOpen request(MSG_Address(), type);
        request.setWindowType("testview");
        request.setRelativeTo(reference->getAddress());
        request.setRelativeSide(side);
        request.setSize(fx, true, fy, true);
        MSG_Message *reply = nullptr;
        const int before = dock->getNumViews();
        if (!area->handleWindowRequest(request, type == UI_WindowAction::WINDOW_OPEN, reply))
            return nullptr;
        delete reply;
        EXPECT_EQ(dock->getNumViews(), before + 1);
        return lastView;
    }

    DOCK_Child *add()
    {
        DOCK_Child *view = dock->makeView();
        area->addChild(view);
        return view;
    }

    std::unique_ptr<DOCK_TestBedDock> dock;
    DOCK_TiledWorkArea *area = nullptr;
    DOCK_Child *lastView = nullptr;
};

const float T = 1.0f / 3;

TEST_F(DOCKTiling, AddsAndRemovesKeepOneSharePerChild)
{
    DOCK_Child *a = add();
    expectShares(*area, {1});
    DOCK_Child *b = add();
    DOCK_Child *c = add();
    expectShares(*area, {T, -1, T, -1, T});
    EXPECT_EQ(area->getNumChildren(), 3);
    EXPECT_EQ(area->getChild(1), b);

    // The middle view takes the bar after it; its share goes to the others.
    dock->removeChild(b);
    expectShares(*area, {0.5f, -1, 0.5f});
    EXPECT_EQ(area->getChild(1), c);
    // The last view takes the bar before it.
    dock->removeChild(c);
    expectShares(*area, {1});
    EXPECT_EQ(area->getChild(0), a);
    EXPECT_EQ(dock->getNumViews(), 1);

    // Inserting at the front puts the bar after the new view.
    DOCK_Child *d = dock->makeView(true);
    ASSERT_TRUE(area->insertChild(0, d));
    EXPECT_EQ(area->getChild(0), d);
    EXPECT_EQ(area->getChild(1), a);
    expectShares(*area, {0.5f, -1, 0.5f});
}

TEST_F(DOCKTiling, ViewsOpenBesideAReferenceView)
{
    DOCK_Child *a = add();
    DOCK_Child *b = add();

    struct Case
    {
        const char *what;
        UI_WindowAction::Side side;
        float fx, fy;
        std::vector<float> expected;
        int newIndex;
    };
    // Each case starts from a and b with a half each; the new view goes
    // beside b.
    const Case cases[] = {
        {"right of, a quarter", UI_WindowAction::RIGHT, 0.25f, 1, {0.5f, -1, 0.375f, -1, 0.125f}, 2},
        {"left of, a half", UI_WindowAction::LEFT, 0.5f, 1, {0.5f, -1, 0.25f, -1, 0.25f}, 1},
        {"fraction -1 gives nothing", UI_WindowAction::RIGHT, -1, 1, {0.5f, -1, 0.5f, -1, 0}, 2},
        {"fraction 3 gives all", UI_WindowAction::RIGHT, 3, 1, {0.5f, -1, 0, -1, 0.5f}, 2},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        lastView = nullptr;
        UI_WindowActionOpen request(MSG_Address(), UI_WindowAction::WINDOW_OPEN);
        request.setWindowType("otherview");
        request.setRelativeTo(b->getAddress());
        request.setRelativeSide(c.side);
        request.setSize(c.fx, true, c.fy, true);
        MSG_Message *reply = nullptr;
        ASSERT_TRUE(area->handleWindowRequest(request, true, reply));
        auto *answer = dynamic_cast<UI_WindowReturn *>(reply);
        ASSERT_NE(answer, nullptr);
        ASSERT_EQ(answer->getNumWindows(), 1);
        DOCK_Child *made = DOCK_Child::findFromAddress(answer->getWindow(0));
        delete reply;
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(area->getChild(c.newIndex), made);
        expectShares(*area, c.expected);
        dock->removeChild(made);
        area->getPercentLayout()->setShare(0, 0.5f);
        area->getPercentLayout()->setShare(2, 0.5f);
    }
    EXPECT_EQ(area->getChild(0), a);
}

// Each open request has its row in the work area's table: a window_open is
// answered with the view it opened, an internal open opens it unanswered.
TEST_F(DOCKTiling, EachOpenRequestIsAnsweredAsItsRowSays)
{
    DOCK_Child *a = add();
    struct Case
    {
        int type;
        bool answered;
    };
    const Case cases[] = {
        {UI_WindowAction::WINDOW_OPEN, true},
        {UI_WindowAction::WINDOW_OPEN_INTERNAL, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.type);
        UI_WindowActionOpen request(MSG_Address(), c.type);
        request.setWindowType("testview");
        request.setRelativeTo(a->getAddress());
        request.setRelativeSide(UI_WindowAction::RIGHT);
        request.setSize(0.5f, true, 1, true);
        std::unique_ptr<MSG_Message> reply(area->handleMessage(&request));
        EXPECT_EQ(dock->getNumViews(), 2);
        auto *made = dynamic_cast<DOCK_Child *>(area->getChild(1));
        ASSERT_NE(made, nullptr) << "the view opened beside the reference";
        auto *answer = dynamic_cast<UI_WindowReturn *>(reply.get());
        EXPECT_EQ(answer != nullptr, c.answered);
        if (answer)
        {
            ASSERT_EQ(answer->getNumWindows(), 1);
            UI_Feel *contents = made->getChild();
            EXPECT_EQ(answer->getWindow(0), contents ? contents->getAddress() : made->getAddress());
        }
        else
            EXPECT_EQ(reply, nullptr);
        dock->removeChild(made);
    }
}

TEST_F(DOCKTiling, RequestsTheWorkAreaDoesNotTake)
{
    DOCK_Child *a = add();
    MSG_Message *reply = nullptr;
    struct Case
    {
        const char *what, *type;
        bool reference, side;
    };
    const Case cases[] = {
        {"no reference view", "testview", false, true},
        {"no relative side", "testview", true, false},
        {"a tool area", "testtools", true, true},
        {"an unknown kind", "nosuchview", true, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        UI_WindowActionOpen request(MSG_Address(), UI_WindowAction::WINDOW_OPEN);
        request.setWindowType(c.type);
        if (c.reference)
            request.setRelativeTo(a->getAddress());
        if (c.side)
            request.setRelativeSide(UI_WindowAction::RIGHT);
        EXPECT_FALSE(area->handleWindowRequest(request, true, reply));
        EXPECT_EQ(reply, nullptr);
        EXPECT_EQ(dock->getNumViews(), 1);
        expectShares(*area, {1});
    }
}

TEST_F(DOCKTiling, BottomOfNestsAColumnThatCollapsesWithItsLastView)
{
    DOCK_Child *a = add();
    DOCK_Child *b = add();
    UI_WindowActionOpen request(MSG_Address(), UI_WindowAction::WINDOW_OPEN_INTERNAL);
    request.setWindowType("testview");
    request.setRelativeTo(b->getAddress());
    request.setRelativeSide(UI_WindowAction::BOTTOM);
    request.setSize(1, true, 0.5f, true);
    MSG_Message *reply = nullptr;
    ASSERT_TRUE(area->handleWindowRequest(request, false, reply));
    EXPECT_EQ(reply, nullptr);

    auto *column = dynamic_cast<DOCK_TiledContainer *>(area->getChild(1));
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->isVertical());
    EXPECT_EQ(column->getChild(0), b);
    auto *made = dynamic_cast<DOCK_Child *>(column->getChild(1));
    ASSERT_NE(made, nullptr);
    expectShares(*column, {0.5f, -1, 0.5f});
    expectShares(*area, {0.5f, -1, 0.5f});
    EXPECT_EQ(column->firstView(), b);

    // The row writes a and the column's first view, then the rest of the
    // column, placed below its first view.
    UT_CharString out;
    ASSERT_TRUE(area->writeLayout(0, out));
    const std::string expected = "testview1 = testview\n{\n}\n"
                                 "testview2 = testview( right of testview1, 50 )\n{\n}\n"
                                 "testview3 = testview( bottom of testview2, 50 )\n{\n}\n";
    EXPECT_EQ(std::string(out.buffer()), expected);

    // The new view leaves, and the column goes with it.
    dock->removeChild(made);
    EXPECT_EQ(area->getChild(1), b);
    EXPECT_EQ(b->getParent(), area);
    expectShares(*area, {0.5f, -1, 0.5f});
    EXPECT_EQ(area->getChild(0), a);
}

TEST_F(DOCKTiling, MaximizeLeavesSliversAndRestores)
{
    add();
    DOCK_Child *b = add();
    add();
    UI_WindowActionTarget maximize(MSG_Address(), UI_WindowAction::WINDOW_MAXIMIZE,
                                   b->getAddress());
    area->handleMessage(&maximize);
    EXPECT_TRUE(area->isMaximized());
    expectShares(*area, {0.0001f, -1, 0.9998f, -1, 0.0001f});
    area->handleMessage(&maximize);
    EXPECT_FALSE(area->isMaximized());
    expectShares(*area, {T, -1, T, -1, T});

    // An add in between forgets the saved shares.
    area->handleMessage(&maximize);
    add();
    EXPECT_FALSE(area->isMaximized());
    area->handleMessage(&maximize);
    std::vector<float> got = shares(*area);
    EXPECT_NEAR(got[2], 1 - 3 * 0.0001f, 0.0001);
}

TEST_F(DOCKTiling, DropZonesAtTheEdgesOfAView)
{
    DOCK_Child *a = add();
    DOCK_Child *b = add();
    DOCK_Child *c = add();
    // Three views 200 x 150 side by side (the bars left out of the sums).
    a->setGeometry(0, 0, 200, 150);
    b->setGeometry(208, 0, 200, 150);
    c->setGeometry(416, 0, 200, 150);
    struct Case
    {
        DOCK_Child *dragged;
        int x, y, zone;
        RE_Rect rect;
    };
    const Case cases[] = {
        {a, 100, 75, DOCK_TiledContainer::ZONE_SELF, {0, 0, 200, 150}},
        {a, 300, 75, DOCK_TiledContainer::ZONE_SWAP, {208, 0, 200, 150}},
        {a, 420, 75, DOCK_TiledContainer::ZONE_LEFT, {416, 0, 100, 150}},
        {a, 600, 75, DOCK_TiledContainer::ZONE_RIGHT, {516, 0, 100, 150}},
        {a, 500, 10, DOCK_TiledContainer::ZONE_TOP, {416, 0, 200, 75}},
        {a, 500, 140, DOCK_TiledContainer::ZONE_BOTTOM, {416, 75, 200, 75}},
        // Over the left edge of the right-hand neighbour: already there.
        {a, 215, 75, DOCK_TiledContainer::ZONE_NONE, {}},
        // On the right edge of the neighbour: a swap.
        {a, 400, 75, DOCK_TiledContainer::ZONE_SWAP, {208, 0, 200, 150}},
        {c, 400, 75, DOCK_TiledContainer::ZONE_NONE, {}},
        {c, 215, 75, DOCK_TiledContainer::ZONE_SWAP, {208, 0, 200, 150}},
        {c, 10, 75, DOCK_TiledContainer::ZONE_LEFT, {0, 0, 100, 150}},
        // Over a bar, outside every view.
        {a, 204, 75, DOCK_TiledContainer::ZONE_NONE, {}},
    };
    for (const Case &k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        DOCK_Child *target = nullptr;
        RE_Rect rect;
        const int zone = area->dropZone(k.dragged, k.x, k.y, target, rect);
        EXPECT_EQ(zone, k.zone);
        if (zone == DOCK_TiledContainer::ZONE_NONE)
            continue;
        EXPECT_EQ(rect.x, k.rect.x);
        EXPECT_EQ(rect.y, k.rect.y);
        EXPECT_EQ(rect.width, k.rect.width);
        EXPECT_EQ(rect.height, k.rect.height);
    }
}

TEST_F(DOCKTiling, ASplitBelowAViewsMinimumIsRefused)
{
    DOCK_Child *a = add();
    DOCK_Child *b = add();
    DOCK_Child *c = add();
    a->setGeometry(0, 0, 200, 150);
    b->setGeometry(208, 0, 200, 150);
    c->setGeometry(416, 0, 200, 150);
    // c's contents need 150 x 100: neither half of c (96 across, 71 up and
    // down) holds it, while a's own room does not matter to a swap.
    auto *contents = dynamic_cast<UI_Container *>(c->getChild());
    ASSERT_NE(contents, nullptr);
    contents->addChild(new UI_Feel(nullptr, 150, 100));
    struct Case
    {
        DOCK_Child *dragged;
        int x, y, zone;
    };
    const Case cases[] = {
        {a, 420, 75, DOCK_TiledContainer::ZONE_NONE},
        {a, 600, 75, DOCK_TiledContainer::ZONE_NONE},
        {a, 500, 10, DOCK_TiledContainer::ZONE_NONE},
        {a, 500, 140, DOCK_TiledContainer::ZONE_NONE},
        {a, 500, 75, DOCK_TiledContainer::ZONE_SWAP},
        // c dragged beside a: c does not fit into half of a either.
        {c, 10, 75, DOCK_TiledContainer::ZONE_NONE},
        // b above a: both fit.
        {b, 100, 10, DOCK_TiledContainer::ZONE_TOP},
    };
    for (const Case &k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        DOCK_Child *target = nullptr;
        RE_Rect rect;
        EXPECT_EQ(area->dropZone(k.dragged, k.x, k.y, target, rect), k.zone);
    }
}

TEST_F(DOCKTiling, MovingAViewBesideAnother)
{
    DOCK_Child *a = add();
    DOCK_Child *b = add();
    DOCK_Child *c = add();
    UI_WindowActionMove move(MSG_Address(), UI_WindowAction::WINDOW_MOVE, a->getAddress());
    move.setRelativeTo(c->getAddress());
    move.setRelativeSide(UI_WindowAction::RIGHT);
    move.setSize(0.5f, true, 1, true);
    MSG_Message *reply = nullptr;
    ASSERT_TRUE(area->handleWindowRequest(move, reply));
    EXPECT_EQ(area->getChild(0), b);
    EXPECT_EQ(area->getChild(1), c);
    EXPECT_EQ(area->getChild(2), a);
    // a's share went to the others, then a took half of c's.
    expectShares(*area, {0.5f, -1, 0.25f, -1, 0.25f});
}

TEST_F(DOCKTiling, WritingARowOfViews)
{
    add();
    add();
    add();
    UT_CharString out;
    ASSERT_TRUE(area->writeLayout(1, out));
    const std::string expected = "  testview1 = testview\n  {\n  }\n"
                                 "  testview2 = testview( right of testview1, 66.6667 )\n  {\n  }\n"
                                 "  testview3 = testview( right of testview2, 50 )\n  {\n  }\n";
    EXPECT_EQ(std::string(out.buffer()), expected);

    // The ratio of a share that leaves nothing is 0, never "inf" or "nan".
    area->getPercentLayout()->setShare(0, 1.0f);
    EXPECT_EQ(DOCK_TiledContainer::computeRatio(area->getChild(2), area->getChild(1)), 0.0f);
    EXPECT_EQ(DOCK_TiledContainer::computeRatio(area->getChild(1), nullptr), 0.0f);

    DOCK_TiledContainer loose(nullptr, false);
    loose.addChild(new DOCK_Child(&DOCK_TestBedDock::viewCreator(), "x", nullptr, nullptr));
    out = UT_CharString();
    ASSERT_TRUE(loose.writeLayout(0, out));
    EXPECT_EQ(out.length(), 0);
}

TEST_F(DOCKTiling, PlainWorkAreaTracesItsLayoutOnlyWhenAsked)
{
    DOCK_WorkArea plain(dock.get());
    DOCK_Child *view = dock->makeView();
    plain.addChild(view);
    plain.addChild(new SI_Container(true, 0, nullptr));
    plain.setSize(400, 200);
    view->setGeometry(40, 20, 200, 100);
    // Standard output stays clean; the trace goes to standard error, and
    // only while VONK_DEBUG_LAYOUT is set.
    const bool ownEnv = !OS_Env::get();
    if (ownEnv)
        OS_Env::start();
    struct Case
    {
        bool set;
        const char *trace;
    };
    const Case cases[] = {
        {false, ""},
        {true, "DOCK_WorkArea::layoutContents 2 children:\n"
               "laying out child 'DOCK_Child'\n"
               "laying out child 'SI_Container'\n"},
    };
    for (const Case &c : cases)
    {
        if (c.set)
            setenv("VONK_DEBUG_LAYOUT", "1", 1);
        else
            unsetenv("VONK_DEBUG_LAYOUT");
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        plain.layout();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "set " << c.set;
        EXPECT_EQ(errors, c.trace) << "set " << c.set;
    }
    unsetenv("VONK_DEBUG_LAYOUT");
    if (ownEnv)
        OS_Env::stop();
    UT_CharString out;
    ASSERT_TRUE(plain.writeLayout(0, out));
    EXPECT_EQ(std::string(out.buffer()),
              "testview1 = testview\n{\n  size: 50 50;\n  position: 10 10;\n}\n");
    plain.removeChild(view);
    dock->removeChild(view);
}

// A recording dock whose window menu lists one view, as a dock's does.
class ListingDock : public DOCK_RecordingDock
{
public:
    void buildWindowMenu(SI_MenuStrip *menu, bool withDocked, bool withWorkAreaViews,
                         DOCK_Child *replaceTarget) override
    {
        DOCK_RecordingDock::buildWindowMenu(menu, withDocked, withWorkAreaViews, replaceTarget);
        menu->addItem("Add Test View", nullptr);
    }
};

TEST_F(DOCKTiling, PlainWorkAreaPopsUpTheWindowMenu)
{
    ListingDock recorder;
    recorder.setGeometry(0, 0, 300, 200);
    auto *plain = new DOCK_WorkArea(&recorder);
    recorder.addChild(plain);
    plain->setGeometry(0, 0, 300, 200);
    RE_Event press(MSG_Address(), RE_Event::RIGHT_PRESS, nullptr, 0x4, 40, 30);
    RE_Event release(MSG_Address(), RE_Event::RIGHT_RELEASE, nullptr, 0, 40, 30);

    // Not while disabled.
    plain->setEnabled(false);
    plain->rightPress(press);
    EXPECT_TRUE(recorder.menus.empty());
    EXPECT_EQ(plain->getWindowMenu(), nullptr);
    plain->setEnabled(true);

    // Its empty background takes the press, which pops up the dock's
    // window menu of docked and work-area views; the menu is made once.
    int detail = 0;
    plain->open();
    EXPECT_EQ(plain->findFeel(press, detail), plain);
    plain->rightPress(press);
    ASSERT_EQ(recorder.menus.size(), 1u);
    EXPECT_TRUE(recorder.menus[0].docked);
    EXPECT_TRUE(recorder.menus[0].views);
    EXPECT_EQ(recorder.menus[0].target, nullptr);
    SI_MenuStrip *menu = plain->getWindowMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(plain->getMenuPopper().isOpen());
    EXPECT_TRUE(plain->isPressed());
    plain->rightRelease(release);
    EXPECT_FALSE(plain->getMenuPopper().isOpen());
    EXPECT_FALSE(plain->isPressed());
    plain->rightPress(press);
    EXPECT_EQ(recorder.menus.size(), 1u);
    EXPECT_EQ(plain->getWindowMenu(), menu);

    // Closing takes the menu down; a deleted menu is forgotten.
    plain->close();
    EXPECT_FALSE(plain->getMenuPopper().isOpen());
    delete menu;
    SIdispatch();
    EXPECT_EQ(plain->getWindowMenu(), nullptr);
}

TEST_F(DOCKTiling, PlainWorkAreaNameIsItsMessageName)
{
    auto resolves = [](const char *name) {
        MSG_Address address;
        return address.fromName(name) ? address : MSG_Address();
    };
    {
        DOCK_WorkArea plain(dock.get());
        plain.setName("testarea1");
        EXPECT_EQ(resolves("testarea1"), plain.getAddress());
        UT_CharString name;
        ASSERT_TRUE(plain.getName(name));
        EXPECT_STREQ(name.buffer(), "testarea1");
        plain.setName("testarea2");
        EXPECT_TRUE(resolves("testarea1").isNull());
        EXPECT_EQ(resolves("testarea2"), plain.getAddress());
        plain.setName("");
        EXPECT_TRUE(resolves("testarea2").isNull());
        plain.setName("testarea3");
    }
    // Gone with the work area.
    EXPECT_TRUE(resolves("testarea3").isNull());

    // In a dock inside another dock's view the name is only stored.
    DOCK_Dock outer(nullptr, 9);
    DOCK_Dock inner(9, "inner", nullptr, &outer);
    auto *innerArea = dynamic_cast<DOCK_WorkArea *>(inner.getWorkArea());
    ASSERT_NE(innerArea, nullptr);
    innerArea->setName("testarea4");
    UT_CharString name;
    ASSERT_TRUE(innerArea->getName(name));
    EXPECT_STREQ(name.buffer(), "testarea4");
    EXPECT_TRUE(resolves("testarea4").isNull());
}

// Drawing on the screen is read back from the root window: these tests run
// one at a time, on a server of their own, so that no other window lies
// over theirs.
class DOCKScreen : public DOCKTiling
{
};

TEST_F(DOCKScreen, DraggingTheSplitButtonSplitsTheView)
{
    // The dock in a window of its own at (100, 100), two views in a row.
    auto *top = new UI_Container(nullptr, nullptr, 300, 200);
    top->setPosition(100, 100);
    auto *topWindow = new TEST_TopWindow(top->getAddress(), 100, 100, 300, 200);
    top->setWindow(topWindow);
    top->addChild(dock.get());
    dock->setGeometry(0, 0, 300, 200);
    area->setGeometry(0, 0, 300, 200);
    DOCK_Child *a = add();
    DOCK_Child *b = add();
    for (DOCK_Child *view : {a, b})
    {
        view->setStretchHorizontal(true);
        view->setStretchVertical(true);
    }
    area->setLayoutValid(false);
    area->layout();
    top->setOpen(true);
    XSync(dpy(), False);
    pump();
    const int ax = a->getRequestedX(), ay = a->getRequestedY();
    const int aw = a->getRequestedWidth(), ah = a->getRequestedHeight();
    ASSERT_GT(aw, 100);
    ASSERT_GT(ah, 100);

    // The split button's request, as it comes up through the view, in
    // window coordinates.
    auto begin = [&](int x, int y) {
        int wx = x, wy = y;
        area->toWindow(wx, wy);
        DOCK_InternalActionXY action(a->getAddress(), DOCK_InternalAction::BEGIN_SPLIT, 0x1, wx,
                                     wy);
        a->handleMessage(&action);
    };
    auto event = [](int type, int x, int y) {
        return RE_Event(MSG_Address(), type, nullptr, type == RE_Event::LEFT_RELEASE ? 0 : 0x1,
                        x, y);
    };
    const int px = ax + 20, py = ay + 50;
    begin(px, py);
    EXPECT_EQ(area->getSplitView(), a);
    EXPECT_EQ(UI_Feel::getGrabFeel(), area);

    // Within 3 pixels nothing shows; past them a vertical line follows the
    // pointer, kept inside the view.
    RE_Event near = event(RE_Event::MOTION, px + 3, py + 2);
    area->leftDrag(near);
    EXPECT_FALSE(area->isSplitLineShown());
    Window root = RootWindow(dpy(), 0);
    const int lineX = 100 + ax + 56;  // on the screen: the line's left edge
    const int lineY = 100 + ay + ah / 2;
    const unsigned long before = readBack(dpy(), root, 1280, 1024)[size_t(lineY) * 1280 + lineX];
    RE_Event far = event(RE_Event::MOTION, px + 40, py + 5);
    area->leftDrag(far);
    XSync(dpy(), False);
    EXPECT_TRUE(area->isSplitLineShown());
    EXPECT_TRUE(area->isSplitLineVertical());
    EXPECT_EQ(area->getSplitLinePos(), px + 40 - 4);
    ASSERT_NE(area->getSplitLineLook(), nullptr);
    int lx, ly, lw, lh;
    area->getSplitLineLook()->getRect(lx, ly, lw, lh);
    EXPECT_EQ(lx, lineX);
    EXPECT_EQ(ly, 100 + ay);
    EXPECT_EQ(lw, 8);
    EXPECT_EQ(lh, ah);
    // Drawn over the views, on the screen, and removed again unchanged.
    EXPECT_NE(readBack(dpy(), root, 1280, 1024)[size_t(lineY) * 1280 + lineX], before);
    RE_Event edge = event(RE_Event::MOTION, ax + aw - 1, py + 5);
    area->leftDrag(edge);
    EXPECT_EQ(area->getSplitLinePos(), ax + aw - 1 - 4);
    RE_Event back = event(RE_Event::MOTION, px + 1, py + 1);
    area->leftDrag(back);
    XSync(dpy(), False);
    EXPECT_FALSE(area->isSplitLineShown());
    EXPECT_EQ(readBack(dpy(), root, 1280, 1024)[size_t(lineY) * 1280 + lineX], before);

    // The release opens a view of the same kind left of the line, with the
    // part of the view's share up to the line.
    area->leftDrag(far);
    RE_Event release = event(RE_Event::LEFT_RELEASE, px + 40, py + 5);
    area->leftRelease(release);
    XSync(dpy(), False);
    EXPECT_FALSE(area->isSplitLineShown());
    EXPECT_EQ(readBack(dpy(), root, 1280, 1024)[size_t(lineY) * 1280 + lineX], before);
    EXPECT_EQ(area->getSplitView(), nullptr);
    EXPECT_NE(UI_Feel::getGrabFeel(), area);
    ASSERT_EQ(area->getNumChildren(), 3);
    auto *made = dynamic_cast<DOCK_Child *>(area->getChild(0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getCreator(), a->getCreator());
    EXPECT_EQ(area->getChild(1), a);
    EXPECT_EQ(area->getChild(2), b);
    const float d = 0.5f * float(px + 36 - ax) / float(aw);
    expectShares(*area, {d, -1, 0.5f - d, -1, 0.5f});

    // A short drag splits nothing; a mostly downward one opens the view
    // above, in a column nested at the view's place.
    begin(px, py);
    RE_Event still = event(RE_Event::LEFT_RELEASE, px + 2, py + 3);
    area->leftRelease(still);
    EXPECT_EQ(area->getNumChildren(), 3);
    area->setLayoutValid(false);
    area->layout();
    const int bx = b->getRequestedX() + 10, by = b->getRequestedY() + 10;
    int wx = bx, wy = by;
    area->toWindow(wx, wy);
    DOCK_InternalActionXY down(b->getAddress(), DOCK_InternalAction::BEGIN_SPLIT, 0x1, wx, wy);
    b->handleMessage(&down);
    const int bTop = b->getRequestedY(), bh = b->getRequestedHeight();
    RE_Event drop = event(RE_Event::LEFT_RELEASE, bx + 2, by + 60);
    area->leftRelease(drop);
    ASSERT_EQ(area->getNumChildren(), 3);
    auto *column = dynamic_cast<DOCK_TiledContainer *>(area->getChild(2));
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->isVertical());
    ASSERT_EQ(column->getNumChildren(), 2);
    EXPECT_EQ(column->getChild(1), b);
    const float e = float(by + 56 - bTop) / float(bh);
    expectShares(*column, {e, -1, 1 - e});

    top->setOpen(false);
    top->removeChild(dock.get());
    delete top;
}

// Dragged out of its view, the split button gives the split up: the split
// line goes, and the release there splits nothing and starts no drag.
TEST_F(DOCKScreen, DraggingTheSplitButtonOutOfTheViewSplitsNothing)
{
    auto *top = new UI_Container(nullptr, nullptr, 300, 200);
    top->setPosition(100, 100);
    auto *topWindow = new TEST_TopWindow(top->getAddress(), 100, 100, 300, 200);
    top->setWindow(topWindow);
    top->addChild(dock.get());
    dock->setGeometry(0, 0, 300, 200);
    area->setGeometry(0, 0, 300, 200);
    DOCK_Child *a = add();
    DOCK_Child *b = add();
    for (DOCK_Child *view : {a, b})
    {
        view->setStretchHorizontal(true);
        view->setStretchVertical(true);
    }
    area->setLayoutValid(false);
    area->layout();
    top->setOpen(true);
    XSync(dpy(), False);
    pump();
    const int ax = a->getRequestedX(), ay = a->getRequestedY();
    const int aw = a->getRequestedWidth();
    ASSERT_GT(aw, 100);
    const int px = ax + 20, py = ay + 50;
    int wx = px, wy = py;
    area->toWindow(wx, wy);
    DOCK_InternalActionXY begin(a->getAddress(), DOCK_InternalAction::BEGIN_SPLIT, 0x1, wx, wy);
    a->handleMessage(&begin);
    RE_Event far(MSG_Address(), RE_Event::MOTION, nullptr, 0x1, px + 40, py + 5);
    area->leftDrag(far);
    XSync(dpy(), False);
    ASSERT_TRUE(area->isSplitLineShown());

    RE_Event outside(MSG_Address(), RE_Event::MOTION, nullptr, 0x1, ax + aw + 50, py + 5);
    area->leftDrag(outside);
    XSync(dpy(), False);
    EXPECT_FALSE(area->isSplitLineShown());
    EXPECT_EQ(area->getSplitView(), nullptr);
    EXPECT_FALSE(area->isDragSource());
    area->leftRelease(outside);
    XSync(dpy(), False);
    pump();
    EXPECT_EQ(area->getNumChildren(), 2) << "nothing was split";
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);

    top->setOpen(false);
    top->removeChild(dock.get());
    delete top;
}

DOCK_LayoutLog *theNestedLog = nullptr;

// A view that holds a dock of its own, which records what it reads.
DOCK_Child *
makeNestedView(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new DOCK_Child(creator, name, dock, new DOCK_LayoutRecordingDock(*theNestedLog));
}

TEST_F(DOCKTiling, LayoutTextOfARequestGoesIntoTheNewViewsDock)
{
    DOCK_LayoutLog log;
    theNestedLog = &log;
    DOCK_ChildCreator nested("Nested View", "nestedview", DOCK_ChildId(DOCK_TestBedDock::TYPE, 3, 5), 0,
             &makeNestedView);
    DOCK_ChildCreator::registerCommands(&nested);
    DOCK_Child *a = add();
    struct Case
    {
        const char *type;
        const char *text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"nestedview", "a = testtools( left, 120, 0, open );\n",
         {"dock: open testtools ds left la 0 si 120 120"}},
        {"nestedview", nullptr, {}},
        // A view without a dock of its own has nowhere to read it.
        {"testview", "a = testtools( left, 120, 0, open );\n", {}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.type);
        log.lines.clear();
        UI_WindowActionOpen request(MSG_Address(), UI_WindowAction::WINDOW_OPEN_INTERNAL);
        request.setWindowType(c.type);
        request.setRelativeTo(a->getAddress());
        request.setRelativeSide(UI_WindowAction::RIGHT);
        request.setSize(0.5f, true, 1, true);
        if (c.text)
            request.setLayoutData(c.text);
        MSG_Message *reply = nullptr;
        ASSERT_TRUE(area->handleWindowRequest(request, false, reply));
        delete reply;
        std::vector<std::string> opens;
        for (const std::string &line : log.lines)
            if (line.find(" open ") != std::string::npos)
                opens.push_back(line);
        EXPECT_EQ(opens, c.lines);
    }
    dock.reset();
    DOCK_ChildCreator::unregisterCommands(&nested);
    theNestedLog = nullptr;
}

DOCK_Child *
makeTiledView(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new DOCK_Child(creator, name, dock, nullptr);
}

TEST_F(DOCKTiling, SplitButtonOfATiledViewStartsItsSplit)
{
    // An openable editor view in the work area has a split button in its
    // title bar; pressing it starts splitting that view.
    DOCK_ChildCreator editor("Split View", "splitview", DOCK_ChildId(DOCK_TestBedDock::TYPE, 3, 6),
                             0x4e000, &makeTiledView);
    DOCK_ChildCreator::registerCommands(&editor);
    DOCK_Child *view = dock->findOrCreateChild(editor.getId(), true);
    ASSERT_NE(view, nullptr);
    area->addChild(view);
    dock->setGeometry(0, 0, 300, 200);
    area->setGeometry(0, 0, 300, 200);
    area->setLayoutValid(false);
    area->layout();
    DOCK_ChildBar *bar = view->getChildBar();
    ASSERT_NE(bar, nullptr);
    DOCK_XYButton *split = bar->getSplitButton();
    ASSERT_NE(split, nullptr);
    ASSERT_TRUE(bar->hasChild(split));
    RE_Event press(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, 0x1, 2, 3);
    int x = 2, y = 3;
    split->toWindow(x, y);
    area->toLocal(x, y);
    split->leftPress(press);
    EXPECT_EQ(area->getSplitView(), view);
    EXPECT_EQ(UI_Feel::getGrabFeel(), area);
    // The split begins where the button was pressed: a release 3 pixels
    // away from there splits nothing.
    RE_Event release(MSG_Address(), RE_Event::LEFT_RELEASE, nullptr, 0, x + 3, y + 3);
    area->leftRelease(release);
    EXPECT_EQ(area->getNumChildren(), 1);
    EXPECT_EQ(area->getSplitView(), nullptr);
    EXPECT_NE(UI_Feel::getGrabFeel(), area);
    dock.reset();
    DOCK_ChildCreator::unregisterCommands(&editor);
}

} // namespace
