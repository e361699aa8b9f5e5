// The dock driven in-process on the test-bed dock: the layout of strips,
// areas, corners and work area with its numbering and minimum size; view
// names, toggles, placement on sides with layers and OWN_ROW, floating
// sizes; deferred deletion; swap, replace, move and the bad requests that
// change nothing.

#include "DOCK_ActionReplace.h"
#include "DOCK_ActionSwap.h"
#include "DOCK_ActionToggle.h"
#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_CornerChild.h"
#include "DOCK_DockingArea.h"
#include "DOCK_DockingStrip.h"
#include "DOCK_TestSupport.h"
#include "DOCK_TiledWorkArea.h"
#include "MSG_Name.h"
#include "SI_Container.h"
#include "SI_State.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "RE_Event.h"
#include "UI_Action.h"
#include "UI_TopLevelWindow.h"
#include "UI_Value.h"
#include "UI_ValueHolders.h"
#include "UI_WindowCreator.h"
#include "UI_WindowManager.h"
#include "UI_WindowActionMove.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowActionTarget.h"
#include "UI_WindowQuery.h"
#include "UI_WindowReturn.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

typedef DOCK_ChildCreator C;
// The dock type is the first part of a DOCK_ChildId. Kinds with T belong to the test-bed dock; the
// tests use T + 1 for a kind that this dock must leave alone.
const int T = DOCK_TestBedDock::TYPE;

// The test-bed dock with its layer operation open to the tests.
class Dock : public DOCK_TestBedDock
{
public:
    using DOCK_Dock::addLayer;
    // Counts the restore requests that the dock carries out itself, which tells them apart from
    // those it passes on to its window.
    int restores = 0;
    bool restoreDefaultLayout() override { ++restores; return true; }
};

// A view that counts its deletion and, on a confirm_cancel, closes itself
// through its dock while it handles the action.
int theDeleted = 0;
class SelfClosingView : public DOCK_Child
{
public:
    SelfClosingView(C *creator, const char *name, DOCK_Dock *dock)
        : DOCK_Child(creator, name, dock, nullptr)
    {
        setName(name);
    }
    // The count is a global because it is read after the view is gone.
    ~SelfClosingView() override { ++theDeleted; }
    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        // Other messages go on to the base class, so the view behaves like a plain one until it is
        // told to cancel.
        auto *action = dynamic_cast<UI_Action *>(msg);
        if (!action || action->getType() != UI_Action::CONFIRM_CANCEL)
            return DOCK_Child::handleMessage(msg);
        // The request lives on the stack, and the dock acts on it before sendMessage() returns:
        // the deletion test finds the view already disowned without a pump().
        UI_WindowActionTarget close(getAddress(), UI_WindowAction::WINDOW_CLOSE, getAddress());
        getInterface().sendMessage(&close, getDock()->getAddress());
        // Still here: the dock only scheduled the deletion.
        handledAfterClose = getDock() != nullptr && getName(lastName);
        return nullptr;
    }
    // Written after the close request was handled. Had the dock deleted the view at once, this
    // write and the calls around it would touch freed memory.
    bool handledAfterClose = false;
    UT_CharString lastName;
};

// A view that takes every toggle action.
class TakingView : public DOCK_Child
{
public:
    TakingView(C *creator, const char *name, DOCK_Dock *dock)
        : DOCK_Child(creator, name, dock, nullptr)
    {
        // No set handler is given, so set requests pass this view by. The comma expression counts
        // the toggle and then answers true, which marks it as taken.
        dock->getValueHolders().addNames(
            this, nullptr, [this](const UI_ActionToggleValue &) { return ++toggles, true; }, false);
    }
    // The handler captures this, so it must leave the holders before the view goes, or a later
    // toggle would call into a deleted view. It also means that the dock has to outlive the view.
    ~TakingView() override { getDock()->getValueHolders().remove(this); }
    int toggles = 0;
};

// Has the signature a creator expects of its maker function. The last argument plays no part here.
DOCK_Child *
makeTaker(C *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new TakingView(creator, name, dock);
}

// Contents that take any drop.
class DropTaker : public SI_Container
{
public:
    DropTaker() : SI_Container(true, 0, nullptr) {}
    // Answering itself at any position marks these contents as a drop target, whatever is dragged.
    UI_Feel *dragOver(const MSG_Address &, RE_Event &, UI_DNDDraw *) override { return this; }
};

// Hands the view a DropTaker as its contents. The collected targets are contents, not views, so
// the drop test compares with getChild().
DOCK_Child *
makeDropView(C *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new DOCK_Child(creator, name, dock, new DropTaker);
}

DOCK_Child *
makeSelfClosing(C *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new SelfClosingView(creator, name, dock);
}

// More kinds of the test-bed dock: a toggle tool area that docks left by
// default, a tool area with a row of its own and a self-closing view.
C &toggleCreator()
{
    // A function-local static keeps one address for the whole run, and creators are registered and
    // unregistered by address. The value 3 is a side code, not a side: it stands for side 4, left,
    // as the toggle test checks.
    static C c("Toggle Tools", "toggletools", DOCK_ChildId(T, 0, 10),
               C::DOCKABLE | C::TOGGLE | (3u << C::SIDE_SHIFT), &DOCKmakeTestView);
    return c;
}
C &ownRowCreator()
{
    static C c("Row Tools", "rowtools", DOCK_ChildId(T, 0, 11), C::DOCKABLE | C::OWN_ROW,
               &DOCKmakeTestView);
    return c;
}
C &selfClosingCreator()
{
    // No flags are set, so the kind is neither a toggle nor dockable. Each request makes a new
    // view, and the deletion test relies on having several at once.
    static C c("Self Closing", "selfclosing", DOCK_ChildId(T, 3, 12), 0, &makeSelfClosing);
    return c;
}

// Gives each test an open 800 by 600 dock, the registered kinds and an error list of its own.
// Views are made closed with make(), put in place with place() and measured after layout().
class DOCKDock : public DOCK_ViewFixture
{
protected:
    void SetUp() override
    {
        DOCK_ViewFixture::SetUp();
        // A fatal check inside the base SetUp() returns from that function alone, so the failure
        // has to be asked for here before the dock is built on top.
        if (HasFatalFailure())
            return;
        // Creators come before the dock, because views are made by looking up a registered kind by
        // its id.
        DOCK_TestBedDock::registerCreators();
        for (C *c : {&toggleCreator(), &ownRowCreator(), &selfClosingCreator()})
            DOCK_ChildCreator::registerCommands(c);
        // From here on errors collect in the fixture's own list, where the tests read codes and
        // texts. The list must be popped while the member still exists.
        UT_ErrorMgr::get()->pushErrorList(&errors);
        dock = std::make_unique<Dock>();
        dock->setSize(800, 600);
        dock->open();
    }
    void TearDown() override
    {
        // The teardown runs backwards. The dock goes first, with its views, because they refer to
        // their creators; anything it reports on the way still lands in the fixture's error list.
        dock.reset();
        UT_ErrorMgr::get()->popErrorList();
        for (C *c : {&selfClosingCreator(), &ownRowCreator(), &toggleCreator()})
            DOCK_ChildCreator::unregisterCommands(c);
        DOCK_TestBedDock::unregisterCreators();
        DOCK_ViewFixture::TearDown();
    }

    // The messages collected since the last call, one per line.
    std::string takeErrors()
    {
        // The list is cleared after reading, so each call covers just the time since the last one.
        // An empty text may have a null buffer, from which a std::string must not be built.
        UT_CharString text;
        errors.getMessages(text);
        errors.clear();
        return text.buffer() ? text.buffer() : "";
    }
    // The code of the newest error, or -1 if there is none. Ask for it before takeErrors(), which
    // empties the list.
    int lastCode() const
    {
        const int n = errors.getNumErrors();
        return n > 0 ? errors.getError(n - 1)->getCode() : -1;
    }

    // Places the view by a move request of the given side (and layer).
    bool place(DOCK_Child *view, int side, int layer = -1)
    {
        // Calls placeChild() directly instead of sending the request. That gives the tests a plain
        // result, and it lets them place a view that is not open yet, which a sent move request
        // refuses with error 10.
        UI_WindowActionMove request(MSG_Address(), UI_WindowAction::WINDOW_MOVE,
                                    view->getAddress());
        request.setDockSide(UI_WindowAction::Side(side));
        // A layer of -1 stays out of the request, and the dock then picks the container itself.
        // Layer 0 is a real choice and is passed on.
        if (layer >= 0)
            request.setLayer(unsigned(layer));
        return dock->placeChild(request, view);
    }
    // Leaves the view unopened. For a toggle kind this gives the view that the dock already has
    // instead of a second one.
    DOCK_Child *make(C &creator) { return dock->findOrCreateChild(creator.getId(), false); }
    // Null means that either the making or the placing failed, so callers that go on to use the
    // view check it first.
    DOCK_Child *openOn(C &creator, int side, int layer = -1)
    {
        DOCK_Child *view = make(creator);
        return view && place(view, side, layer) ? view : nullptr;
    }
    void layout()
    {
        // Clearing the mark first has the layout worked out anew, even if the dock still holds the
        // last one for valid.
        dock->setLayoutValid(false);
        dock->layout();
    }
    void inner(int &x, int &y, int &w, int &h) { dock->getInnerRect(x, y, w, h); }

    // The containers come in layout order: strips first, then tool areas, each kind from the edge
    // of the dock inward.
    std::vector<DOCK_DockingBase *> side(int s) { return dock->getSideContainers(s); }

    UT_ErrorList errors;
    std::unique_ptr<Dock> dock;
};

struct Rect
{
    int x, y, w, h;
};
// Reads the requested geometry, which is what the layout assigns and what setPosition() sets, so
// no window needs to be shown for it.
Rect rectOf(UI_Feel *f)
{
    return {f->getRequestedX(), f->getRequestedY(), f->getRequestedWidth(),
            f->getRequestedHeight()};
}

// ---------------------------------------------------------------------------
// Layout

TEST_F(DOCKDock, NoWidthOrAHeldLayoutMovesNothing)
{
    DOCK_DockingBase *top = dock->addLayer(DOCK_ChildId::KIND_STRIP, 1, 0);
    DOCK_DockingBase *left = dock->addLayer(DOCK_ChildId::KIND_TOOL_AREA, 4, 0);
    // Odd positions serve as markers: if the layout ran after all, they would be overwritten.
    top->setPosition(3, 7);
    left->setPosition(11, 13);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        // The first round has a width of 0. The second gives the width back but holds the layout,
        // so each round has one reason to stand still.
        if (round == 0)
            dock->setSize(0, 600);
        else
        {
            dock->setSize(800, 600);
            dock->holdLayout();
        }
        layout();
        EXPECT_EQ(top->getRequestedX(), 3);
        EXPECT_EQ(top->getRequestedY(), 7);
        EXPECT_EQ(left->getRequestedX(), 11);
        EXPECT_EQ(left->getRequestedY(), 13);
        // A skipped layout stays marked as invalid. Otherwise nothing would make up for it once
        // the dock has a width or is released.
        EXPECT_FALSE(dock->isLayoutValid());
    }
    dock->releaseLayout();
    layout();
    EXPECT_TRUE(dock->isLayoutValid());
    EXPECT_NE(left->getRequestedY(), 13);
}

TEST_F(DOCKDock, StripsComeBeforeAreasAndAreNumberedPerKind)
{
    // Made in the wrong order and with gaps in their indices.
    DOCK_DockingBase *area = dock->addLayer(DOCK_ChildId::KIND_TOOL_AREA, 1, 3);
    DOCK_DockingBase *strip2 = dock->addLayer(DOCK_ChildId::KIND_STRIP, 1, 7);
    DOCK_DockingBase *strip1 = dock->addLayer(DOCK_ChildId::KIND_STRIP, 1, 5);
    // The indices were 3 for the area and 5 and 7 for the strips. The area has the lowest index
    // and still comes last, because kind counts before index; the index orders containers within
    // one kind.
    ASSERT_EQ(side(1), (std::vector<DOCK_DockingBase *>{strip1, strip2, area}));
    layout();
    // The layout closes the gaps in the numbering: 5 and 7 become 0 and 1. The area counts from 0
    // again, so a layer number means something only together with its kind.
    EXPECT_EQ(strip1->getLayer(), 0);
    EXPECT_EQ(strip2->getLayer(), 1);
    EXPECT_EQ(area->getLayer(), 0);

    int l, b, r, t;
    dock->getLookBorders(l, b, r, t);
    // Top containers stack downward from the upper border, each starting where the one before
    // ends. An area without views still takes its default thickness.
    EXPECT_EQ(rectOf(strip1).y, t);
    EXPECT_EQ(rectOf(strip2).y, t + strip1->getRequestedHeight());
    EXPECT_EQ(rectOf(area).y, rectOf(strip2).y + strip2->getRequestedHeight());
    EXPECT_EQ(area->getRequestedHeight(), DOCK_DockingArea::DEFAULT_SIZE);
    int x, y, w, h;
    inner(x, y, w, h);
    EXPECT_EQ(y, rectOf(area).y + DOCK_DockingArea::DEFAULT_SIZE);
    // The inner height is what remains of 600 below the containers and above the lower border. No
    // bottom container exists here to take more.
    EXPECT_EQ(h, 600 - b - y);
    for (DOCK_DockingBase *c : {strip1, strip2, area})
    {
        EXPECT_EQ(c->getRequestedX(), l);
        EXPECT_EQ(c->getRequestedWidth(), 800 - l - r);
    }
    // The work area takes what is left.
    Rect work = rectOf(dock->getWorkArea());
    EXPECT_EQ(work.x, x);
    EXPECT_EQ(work.y, y);
    EXPECT_EQ(work.w, w);
    EXPECT_EQ(work.h, h);
}

TEST_F(DOCKDock, LeftAndRightLieBetweenTopAndBottom)
{
    DOCK_DockingBase *top = dock->addLayer(DOCK_ChildId::KIND_TOOL_AREA, 1, 0);
    DOCK_DockingBase *bottom = dock->addLayer(DOCK_ChildId::KIND_STRIP, 2, 0);
    DOCK_DockingBase *left = dock->addLayer(DOCK_ChildId::KIND_TOOL_AREA, 4, 0);
    DOCK_DockingBase *right = dock->addLayer(DOCK_ChildId::KIND_TOOL_AREA, 8, 0);
    // Of this size the width of 60 counts. The height of 10 is replaced, since the layout
    // stretches a side area between the top and bottom containers.
    right->setSize(60, 10);
    layout();
    int l, b, r, t;
    dock->getLookBorders(l, b, r, t);
    const Rect rt = rectOf(top), rb = rectOf(bottom), rl = rectOf(left), rr = rectOf(right);
    // Top and bottom take the full width between the borders. Left and right then start below the
    // top area and end at the upper edge of the bottom strip, so the order in which the sides are
    // laid out matters.
    EXPECT_EQ(rt.w, 800 - l - r);
    EXPECT_EQ(rb.w, 800 - l - r);
    EXPECT_EQ(rb.y + rb.h, 600 - b);
    EXPECT_EQ(rl.y, rt.y + rt.h);
    EXPECT_EQ(rl.h, rb.y - rl.y);
    EXPECT_EQ(rr.y, rl.y);
    EXPECT_EQ(rr.h, rl.h);
    EXPECT_EQ(rl.x, l);
    EXPECT_EQ(rr.x + rr.w, 800 - r);
    EXPECT_EQ(rr.w, 60);
    int x, y, w, h;
    inner(x, y, w, h);
    EXPECT_EQ(x, rl.x + rl.w);
    EXPECT_EQ(w, rr.x - x);
    EXPECT_EQ(y, rl.y);
    EXPECT_EQ(h, rl.h);
}

TEST_F(DOCKDock, CornerViewsAreCutToTheInnerRectangle)
{
    // A left area moves the inner rectangle away from the dock's border, so a corner view placed
    // against the border instead would show.
    dock->addLayer(DOCK_ChildId::KIND_TOOL_AREA, 4, 0);
    struct Case
    {
        int corner, w, h;
    };
    // A corner is the sum of its two sides: 9 is top right, 10 bottom right, 6 bottom left, 5 top
    // left. The sizes cover a view too large both ways, one that fits, one that is only too high
    // and another that fits.
    const Case cases[] = {{9, 2000, 2000}, {10, 50, 40}, {6, 30, 3000}, {5, 70, 20}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.corner);
        auto *corner = dynamic_cast<DOCK_CornerChild *>(make(DOCK_TestBedDock::cornerCreator()));
        ASSERT_NE(corner, nullptr);
        EXPECT_EQ(corner->getSide(), 5);    // the creator's default
        UI_WindowActionMove request(MSG_Address(), UI_WindowAction::WINDOW_MOVE,
                                    corner->getAddress());
        request.setDockSide(UI_WindowAction::Side(c.corner));
        // The false arguments mark the sizes as pixels. With true they would be fractions of the
        // dock's size.
        request.setSize(float(c.w), false, float(c.h), false);
        ASSERT_TRUE(dock->placeChild(request, corner));
        EXPECT_EQ(corner->getSide(), c.corner);
        layout();
        int x, y, w, h;
        inner(x, y, w, h);
        const int cw = std::min(c.w, w), ch = std::min(c.h, h);
        // Bit 8 lines the view up with the right edge and bit 2 with the lower edge. For corner 10
        // with 50 by 40 that is x + w - 50 and y + h - 40. The cut size has to be used here, or a
        // view of 2000 would start far outside.
        const int cx = c.corner & 8 ? x + w - cw : x;
        const int cy = c.corner & 2 ? y + h - ch : y;
        const Rect got = rectOf(corner);
        EXPECT_EQ(got.x, cx);
        EXPECT_EQ(got.y, cy);
        EXPECT_EQ(got.w, cw);
        EXPECT_EQ(got.h, ch);
        // Takes the view away so that the next round gets a new one, again on the creator's
        // default side.
        dock->removeChild(corner);
    }
}

TEST_F(DOCKDock, MinimumSizeCountsContainersOnceAndIgnoresCorners)
{
    int w0, h0;
    // The minimum of the bare dock is the base for the sums below, so the test does not depend on
    // border or work area sizes.
    dock->getMinimumSize(w0, h0);
    DOCK_DockingBase *top = dock->addLayer(DOCK_ChildId::KIND_TOOL_AREA, 1, 0);
    top->setSize(300, 50);
    DOCK_DockingBase *left = dock->addLayer(DOCK_ChildId::KIND_TOOL_AREA, 4, 0);
    left->setSize(70, 400);
    int w1, h1;
    dock->getMinimumSize(w1, h1);
    int tw, th, lw, lh;
    top->getNaturalSize(tw, th);
    left->getNaturalSize(lw, lh);
    // The left area adds its width and the top area its height. The long directions, 300 for the
    // top and 400 for the left, are left out of the sums.
    EXPECT_EQ(w1, w0 + lw);
    EXPECT_EQ(h1, h0 + th);

    DOCK_Child *corner = make(DOCK_TestBedDock::cornerCreator());
    // A corner view lies over the inner rectangle instead of taking space from it, so the minimum
    // stays the same.
    ASSERT_TRUE(place(corner, 10));
    int w2, h2;
    dock->getMinimumSize(w2, h2);
    EXPECT_EQ(w2, w1);
    EXPECT_EQ(h2, h1);
}

TEST_F(DOCKDock, NewAreaAtAnIndexMovesTheOthersInward)
{
    DOCK_DockingBase *a0 = dock->addLayer(DOCK_ChildId::KIND_TOOL_AREA, 4, 0);
    DOCK_DockingBase *a1 = dock->addLayer(DOCK_ChildId::KIND_TOOL_AREA, 4, 1);
    DOCK_DockingBase *a2 = dock->addLayer(DOCK_ChildId::KIND_TOOL_AREA, 4, 2);
    // A strip of the side keeps its index.
    DOCK_DockingBase *strip = dock->addLayer(DOCK_ChildId::KIND_STRIP, 4, 1);
    // Index 1 is taken, so the areas from there on move up by one: a1 goes from 1 to 2 and a2 from
    // 2 to 3, while a0 stays. This happens in addLayer() itself, before any layout.
    DOCK_DockingBase *fresh = dock->addLayer(DOCK_ChildId::KIND_TOOL_AREA, 4, 1);
    EXPECT_EQ(a0->getLayer(), 0);
    EXPECT_EQ(fresh->getLayer(), 1);
    EXPECT_EQ(a1->getLayer(), 2);
    EXPECT_EQ(a2->getLayer(), 3);
    EXPECT_EQ(strip->getLayer(), 1);
    ASSERT_EQ(side(4), (std::vector<DOCK_DockingBase *>{strip, a0, fresh, a1, a2}));
    layout();
    EXPECT_LT(a0->getRequestedX(), fresh->getRequestedX());
    EXPECT_LT(fresh->getRequestedX(), a1->getRequestedX());
    EXPECT_LT(a1->getRequestedX(), a2->getRequestedX());
    // The strip kept index 1 when the area was added. The layout renumbers strips on their own,
    // and as the single strip it becomes 0.
    EXPECT_EQ(strip->getLayer(), 0);
}

// ---------------------------------------------------------------------------
// Names and toggles

TEST_F(DOCKDock, NamesAreUniqueInTheProgram)
{
    // The second dock shares the numbering of view names, so its view gets number 2 and the next
    // one in the first dock number 3.
    Dock other;
    DOCK_Child *a = dock->makeView();
    DOCK_Child *b = other.makeView();
    DOCK_Child *c = dock->makeView();
    UT_CharString na, nb, nc;
    a->getName(na);
    b->getName(nb);
    c->getName(nc);
    EXPECT_STREQ(na.buffer(), "testview1");
    EXPECT_STREQ(nb.buffer(), "testview2");
    EXPECT_STREQ(nc.buffer(), "testview3");
    EXPECT_EQ(DOCK_Dock::findViewByName("testview2"), b);
    // A removed view's name is free again.
    dock->removeChild(a);
    EXPECT_EQ(DOCK_Dock::findViewByName("testview1"), nullptr);
    // The lowest free number is used again, 1 instead of 4. The name is free at once, even though
    // the removed view itself is deleted later.
    DOCK_Child *d = dock->makeView();
    UT_CharString nd;
    d->getName(nd);
    EXPECT_STREQ(nd.buffer(), "testview1");

    // A toggle kind has one view per dock.
    DOCK_Child *t = make(toggleCreator());
    // A second request for a toggle kind returns the view at hand. The limit holds per dock, so
    // the other dock makes its own.
    EXPECT_EQ(make(toggleCreator()), t);
    EXPECT_NE(other.findOrCreateChild(toggleCreator().getId(), false), t);
}

TEST_F(DOCKDock, PathsGoThroughTheViewsNames)
{
    UT_CharString path;
    ASSERT_TRUE(dock->getPath(path, true));
    EXPECT_STREQ(path.buffer(), "/testbed");
    // Inside a window, the window's path; an unnamed parent gives none.
    for (const char *parentName : {"win", ""})
    {
        SI_Container parent(true, 0, nullptr);
        parent.setName(parentName);
        // The parent is a local while the fixture owns the dock. The dock must be taken out again
        // before the parent ends, or the parent would go with a child it does not own.
        parent.addChild(dock.get());
        ASSERT_TRUE(dock->getPath(path, true));
        // An unnamed parent still gives a successful call, but an empty path, whose buffer may be
        // null.
        EXPECT_STREQ(path.buffer() ? path.buffer() : "", *parentName ? "/win" : "");
        parent.removeChild(dock.get());
    }

    DOCK_Child *a = dock->makeView();
    DOCK_Child *b = dock->makeView();
    MSG_Address found;
    // A view's name resolves to the address of its contents, not to that of the view, so messages
    // sent by path reach the contents directly.
    EXPECT_TRUE(dock->findChildByPath(MSG_WordList{"testview2"}, found));
    EXPECT_EQ(found, b->getChild()->getAddress());
    EXPECT_TRUE(dock->findChildByPath(MSG_WordList{"testview1"}, found));
    EXPECT_EQ(found, a->getChild()->getAddress());
    EXPECT_FALSE(dock->findChildByPath(MSG_WordList{"testview3"}, found));
}

TEST_F(DOCKDock, ToggleClosesAndReopensOnTheLastSide)
{
    // The value can be had before any view of the kind exists. It then follows the view, 1 while
    // it is open and 0 once it is gone.
    UI_Value *value = dock->getToggleValue(&toggleCreator());
    ASSERT_NE(value, nullptr);
    DOCK_ActionToggle toggle(MSG_Address(), DOCK_Action::CHILD_TOGGLE, toggleCreator().getId());
    // With no view there, the toggle makes one and opens it on the creator's side. With one open
    // it removes it. The same message object is sent each time.
    dock->handleMessage(&toggle);
    DOCK_Child *view = dock->findChild(toggleCreator().getId());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isOpen());
    EXPECT_EQ(view->getSide(), 4);  // the creator's side
    EXPECT_EQ(value->getInt(), 1);

    // Moved to the right, toggled off and on again: back on the right.
    ASSERT_TRUE(place(view, 8));
    EXPECT_EQ(view->getSide(), 8);
    dock->handleMessage(&toggle);
    // From here on the first view pointer must not be used: the dock no longer holds the view. The
    // right area went with its last view.
    EXPECT_EQ(dock->findChild(toggleCreator().getId()), nullptr);
    EXPECT_EQ(value->getInt(), 0);
    EXPECT_TRUE(side(8).empty());
    dock->handleMessage(&toggle);
    DOCK_Child *again = dock->findChild(toggleCreator().getId());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isOpen());
    // The side where the view was last docked wins over the creator's default of 4.
    EXPECT_EQ(again->getSide(), 8);
    EXPECT_EQ(value->getInt(), 1);
    EXPECT_EQ(takeErrors(), "");

    // A toggle of another dock type is not this dock's.
    DOCK_ActionToggle foreign(MSG_Address(), DOCK_Action::CHILD_TOGGLE,
                              DOCK_ChildId(T + 1, 0, 10));
    dock->handleMessage(&foreign);
    // The foreign toggle makes no view here; the one counted is the tool area toggled on above.
    EXPECT_EQ(dock->getNumViews(), 1);
}

// ---------------------------------------------------------------------------
// Placement

TEST_F(DOCKDock, LayersOnASide)
{
    C &tools = DOCK_TestBedDock::toolCreator();
    DOCK_Child *a = openOn(tools, 4);               // none there: a new one
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(side(4).size(), 1u);
    DOCK_DockingBase *first = side(4)[0];
    EXPECT_EQ(a->getDockingArea(), first);
    DOCK_Child *b = openOn(tools, 4);               // the last accepting one
    EXPECT_EQ(b->getDockingArea(), first);
    // There is one area on the side, so layer 5 is past the end. It does not leave a gap but makes
    // the next area, at index 1.
    DOCK_Child *c = openOn(tools, 4, 5);            // above the count: a new last one
    ASSERT_EQ(side(4).size(), 2u);
    EXPECT_EQ(c->getDockingArea(), side(4)[1]);
    // With no layer given the view goes into the last area that accepts it, which is now the
    // second one.
    DOCK_Child *d = openOn(tools, 4);
    EXPECT_EQ(d->getDockingArea(), side(4)[1]);
    DOCK_Child *e = openOn(tools, 4, 0);            // an existing layer
    EXPECT_EQ(e->getDockingArea(), first);

    // A row of its own, always.
    DOCK_Child *r1 = openOn(ownRowCreator(), 4);
    DOCK_Child *r2 = openOn(ownRowCreator(), 4);
    // Two shared areas plus one for each of the two row views make 4. An area with such a view
    // takes no other, and such a view joins no area that exists.
    ASSERT_EQ(side(4).size(), 4u);
    EXPECT_NE(r1->getDockingArea(), r2->getDockingArea());
    EXPECT_EQ(r1->getDockingArea()->getNumChildren(), 1);
    EXPECT_EQ(r2->getDockingArea()->getNumChildren(), 1);

    // Strips go into strips of their own.
    DOCK_Child *s = openOn(DOCK_TestBedDock::stripCreator(), 4);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(dynamic_cast<DOCK_DockingStrip *>(s->getDockingArea()), nullptr);
    EXPECT_EQ(side(4).size(), 5u);

    // Moving a view out of a container leaves it; an emptied one goes.
    ASSERT_TRUE(place(c, 8));
    // The two views moved were the only ones in the second area. The first move leaves it standing
    // with one view, the second empties it, so the side goes from 5 containers to 4. On the right
    // the second view joins the area made for the first.
    ASSERT_TRUE(place(d, 8));
    EXPECT_EQ(side(4).size(), 4u);
    EXPECT_EQ(side(8).size(), 1u);
    EXPECT_EQ(c->getDockingArea(), d->getDockingArea());
    EXPECT_EQ(takeErrors(), "");

    // Closing every view empties every container, and each goes.
    dock->closeAllChildren();
    EXPECT_TRUE(side(4).empty());
    EXPECT_TRUE(side(8).empty());
    // With all views closed the dock has no children but its work area, which stays for as long as
    // the dock does.
    EXPECT_EQ(dock->getChildren(), std::vector<UI_Feel *>{dock->getWorkArea()});
}

TEST_F(DOCKDock, FloatingSizesAreRoundedFromTheDocksSize)
{
    // The odd width puts half of it at 400.5, where rounding gives 401 and cutting off would give
    // 400.
    dock->setSize(801, 400);
    DOCK_Child *tool = make(DOCK_TestBedDock::toolCreator());
    UI_WindowActionMove request(MSG_Address(), UI_WindowAction::WINDOW_MOVE, tool->getAddress());
    request.setSize(0.5f, true, 0.25f, true);
    // Each coordinate says for itself whether it is a fraction. Here x is 10.4 pixels, rounded to
    // 10, and y is a tenth of the dock's height of 400, so 40.
    request.setLocation(10.4f, false, 0.1f, true);
    ASSERT_TRUE(dock->placeChild(request, tool));
    // A request without a side makes a tool area float: it becomes a direct child of the dock and
    // reports no side, yet counts as open.
    EXPECT_EQ(tool->getParent(), dock.get());
    EXPECT_EQ(tool->getSide(), DOCK_SIDE_NONE);
    EXPECT_TRUE(tool->isOpen());
    const Rect got = rectOf(tool);
    EXPECT_EQ(got.w, 401);  // floor(400.5 + 0.5)
    EXPECT_EQ(got.h, 100);
    EXPECT_EQ(got.x, 10);
    EXPECT_EQ(got.y, 40);

    // Docked again, it leaves the dock's own children.
    ASSERT_TRUE(place(tool, 2));
    EXPECT_FALSE(dock->hasChild(tool));
    EXPECT_EQ(tool->getSide(), 2);

    // A work-area view without a side goes into the work area.
    DOCK_Child *view = dock->makeView();
    UI_WindowActionMove into(MSG_Address(), UI_WindowAction::WINDOW_MOVE, view->getAddress());
    // Even with a location given, this kind does not float. Where a view ends up without a side
    // depends on its kind.
    into.setLocation(0, false, 0, false);
    ASSERT_TRUE(dock->placeChild(into, view));
    EXPECT_EQ(view->getParent(), dock->getWorkArea());
}

TEST_F(DOCKDock, BadRequestsChangeNothing)
{
    DOCK_Child *tool = openOn(DOCK_TestBedDock::toolCreator(), 4);
    // This view stays closed throughout. Its name goes into an expected text, so it is read before
    // the cases are built.
    DOCK_Child *closed = make(DOCK_TestBedDock::toolCreator());
    ASSERT_NE(tool, nullptr);
    UT_CharString closedName;
    closed->getName(closedName);
    DOCK_Child *corner = make(DOCK_TestBedDock::cornerCreator());
    // An address that stands for no object; the requests below name it as their target.
    const MSG_Address nothing(999999);

    struct Case
    {
        const char *what;
        // Each case runs one request and gives the code and text of the error expected from it.
        // The lambdas refer to the views above, so they must run while those exist.
        std::function<void()> run;
        int code;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"open a view type onto a side that is not dockable",
         [&] {
             // The dock makes the view before it finds that its kind cannot be docked, and must
             // remove it again. That is why the error names testview1.
             UI_WindowActionOpen open(MSG_Address(), UI_WindowAction::WINDOW_OPEN_INTERNAL);
             open.setWindowType("testview");
             open.setDockSide(UI_WindowAction::LEFT);
             EXPECT_EQ(dock->openChild(open), nullptr);
         },
         2, "testbed: testview1 is not dockable"},
        {"open without target or type",
         [&] {
             UI_WindowActionOpen open(MSG_Address(), UI_WindowAction::WINDOW_OPEN_INTERNAL);
             EXPECT_EQ(dock->openChild(open), nullptr);
         },
         6, "testbed: Open needs a target address or window type"},
        {"open an unknown address",
         [&] {
             UI_WindowActionOpen open(MSG_Address(), UI_WindowAction::WINDOW_OPEN_INTERNAL,
                                      nothing, nullptr);
             EXPECT_EQ(dock->openChild(open), nullptr);
         },
         3, "Can't find window 999999"},
        {"move an unopened view",
         [&] {
             // Sent through handleMessage(), because the check for an unopened view is made there;
             // place() would go past it.
             UI_WindowActionMove move(MSG_Address(), UI_WindowAction::WINDOW_MOVE,
                                      closed->getAddress());
             move.setDockSide(UI_WindowAction::RIGHT);
             dock->handleMessage(&move);
         },
         10, std::string("testbed: Can't move unopened window ") + closedName.buffer()},
        {"move an unknown address",
         [&] {
             UI_WindowActionMove move(MSG_Address(), UI_WindowAction::WINDOW_MOVE, nothing);
             dock->handleMessage(&move);
         },
         3, "Can't find window 999999"},
        {"a tool area onto a corner",
         [&] { EXPECT_FALSE(place(tool, 9)); }, 0, "testbed: Can't add layer for toolarea"},
        {"a corner view onto a side",
         [&] { EXPECT_FALSE(place(corner, 4)); }, 2, "testbed: testcorner1 is not dockable"},
        {"an unknown side code",
         [&] { EXPECT_FALSE(place(tool, 3)); }, 0, "testbed: Can't add layer for toolarea"},
        {"swap an unknown view",
         [&] {
             DOCK_ActionSwap swap(MSG_Address(), DOCK_Action::CHILD_SWAP, tool->getAddress(),
                                  nothing);
             dock->handleMessage(&swap);
         },
         3, "Can't find window 999999"},
        {"replace an unknown view",
         [&] {
             DOCK_ActionReplace replace(MSG_Address(), DOCK_Action::CHILD_REPLACE,
                                        DOCK_TestBedDock::viewCreator().getId(), nothing);
             dock->handleMessage(&replace);
         },
         3, "Can't find window 999999"},
        {"close an unknown view",
         [&] {
             UI_WindowActionTarget close(MSG_Address(), UI_WindowAction::WINDOW_CLOSE, nothing);
             dock->handleMessage(&close);
         },
         3, "Can't find window 999999"},
    };
    // Set before the cases run, since two of the expected texts name this view.
    tool->setName("toolarea");
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // The counts are taken anew for each case, so a change is blamed on the request that made
        // it.
        const int views = dock->getNumViews();
        const int left = int(side(4).size());
        c.run();
        // The code must be read before the text, because takeErrors() empties the list.
        EXPECT_EQ(lastCode(), c.code);
        EXPECT_EQ(takeErrors(), c.text);
        EXPECT_EQ(dock->getNumViews(), views);
        EXPECT_EQ(int(side(4).size()), left);
        EXPECT_EQ(tool->getSide(), 4);
        EXPECT_TRUE(tool->isOpen());
        EXPECT_TRUE(dock->ownsView(closed));
    }
    // The view made for the failed open went again.
    EXPECT_EQ(DOCK_Dock::findViewByName("testview1"), nullptr);
    // Of all the cases only the first made a view. It has left the dock's list and its name is
    // free, but the object still waits for its deletion.
    EXPECT_EQ(dock->getNumPending(), 1);
}

TEST_F(DOCKDock, ErrorTextsNameTheDockAndViewsOrSayWhatTheyAre)
{
    // Neither the dock nor the views have a name here, so the texts fall back to "dock" and
    // "child". Messages about two views number them, child1 and child2, to keep them apart.
    DOCK_Dock unnamed(T, nullptr, nullptr);
    DOCK_Child *tool = unnamed.findOrCreateChild(DOCK_TestBedDock::toolCreator().getId(), false);
    DOCK_Child *view = unnamed.findOrCreateChild(DOCK_TestBedDock::viewCreator().getId(), false);
    tool->setName("");
    view->setName("");
    UI_WindowActionMove corner(MSG_Address(), UI_WindowAction::WINDOW_MOVE, tool->getAddress());
    corner.setDockSide(UI_WindowAction::TOPLEFT);
    EXPECT_FALSE(unnamed.placeChild(corner, tool));
    EXPECT_EQ(takeErrors(), "dock: Can't add layer for child");
    UI_WindowActionMove left(MSG_Address(), UI_WindowAction::WINDOW_MOVE, view->getAddress());
    left.setDockSide(UI_WindowAction::LEFT);
    EXPECT_FALSE(unnamed.placeChild(left, view));
    EXPECT_EQ(takeErrors(), "dock: child is not dockable");
    DOCK_ActionSwap swap(MSG_Address(), DOCK_Action::CHILD_SWAP, tool->getAddress(),
                         view->getAddress());
    // Both views are unopened as well, but the report is about their types: the kinds are compared
    // before the dock asks whether the views are open.
    unnamed.handleMessage(&swap);
    EXPECT_EQ(takeErrors(),
              "dock: Can't swap window child1 with child2 because they are not the same type");
    DOCK_Child *other = unnamed.findOrCreateChild(DOCK_TestBedDock::viewCreator().getId(), false);
    other->setName("");
    // Two views of the same kind get past the type check, so now the unopened one is reported,
    // with code 7.
    DOCK_ActionSwap unopened(MSG_Address(), DOCK_Action::CHILD_SWAP, view->getAddress(),
                             other->getAddress());
    unnamed.handleMessage(&unopened);
    EXPECT_EQ(lastCode(), 7);
    EXPECT_EQ(takeErrors(), "dock: Can't swap unopened window child1 with child2");
}

// ---------------------------------------------------------------------------
// Deletion

TEST_F(DOCKDock, RemovedViewsGoOnlyAfterTheirMessage)
{
    // The counter is shared by the whole program, so it has to start from 0 here.
    theDeleted = 0;
    DOCK_Child *view = make(selfClosingCreator());
    ASSERT_NE(view, nullptr);
    dock->getWorkArea()->addChild(view);
    auto *self = static_cast<SelfClosingView *>(view);
    UI_Action cancel(MSG_Address(), UI_Action::CONFIRM_CANCEL);
    // The view asks its dock to close it while this call is still running. Afterwards it has lost
    // its place, its owner and its name, but the object must still exist until pump().
    view->handleMessage(&cancel);
    EXPECT_TRUE(self->handledAfterClose);
    EXPECT_STREQ(self->lastName.buffer(), "selfclosing1");
    EXPECT_EQ(theDeleted, 0);
    EXPECT_FALSE(dock->ownsView(view));
    EXPECT_EQ(dock->getNumPending(), 1);
    EXPECT_EQ(dock->getWorkArea()->getNumChildren(), 0);
    // The pump runs the deletions that are pending. After it, both pointers to the view are dead.
    pump();
    EXPECT_EQ(theDeleted, 1);
    EXPECT_EQ(dock->getNumPending(), 0);

    // A view deleted by someone else leaves the dock's lists at once.
    DOCK_Child *gone = make(selfClosingCreator());
    dock->getWorkArea()->addChild(gone);
    // A direct delete goes past the dock's removal, so the dock has to notice the view's end
    // itself. Nothing is left pending that could delete it a second time.
    delete gone;
    EXPECT_EQ(theDeleted, 2);
    EXPECT_EQ(dock->getNumViews(), 0);
    EXPECT_EQ(DOCK_Dock::findViewByName("selfclosing1"), nullptr);
    EXPECT_EQ(dock->getWorkArea()->getNumChildren(), 0);

    // Closing all deletes at once, the pending ones too.
    make(selfClosingCreator());
    DOCK_Child *pending = make(selfClosingCreator());
    make(selfClosingCreator());
    dock->removeChild(pending);
    dock->closeAllChildren();
    // Two were deleted before. The pending view and the two still held make 5, all deleted during
    // the call, and the later pump must not find any of them again.
    EXPECT_EQ(theDeleted, 5);
    EXPECT_EQ(dock->getNumViews(), 0);
    EXPECT_EQ(dock->getNumPending(), 0);
    pump();
    EXPECT_EQ(theDeleted, 5);
}

// ---------------------------------------------------------------------------
// Swap, replace, queries

TEST_F(DOCKDock, SwapAndReplaceWorkAreaViews)
{
    DOCK_TiledWorkArea *area = static_cast<DOCK_TiledWorkArea *>(dock->getWorkArea());
    DOCK_Child *a = dock->makeView();
    DOCK_Child *b = dock->makeView(true);
    area->addChild(a);
    area->addChild(b);
    // The rectangles are read after a layout, so that the swap can be checked by position as well
    // as by order.
    layout();
    const Rect ra = rectOf(a), rb = rectOf(b);

    DOCK_ActionSwap swap(MSG_Address(), DOCK_Action::CHILD_SWAP, a->getAddress(),
                         b->getAddress());
    dock->handleMessage(&swap);
    // The swap changes the order of the children at once. The rectangles follow with the next
    // layout.
    EXPECT_EQ(area->getChild(0), b);
    EXPECT_EQ(area->getChild(1), a);
    layout();
    EXPECT_EQ(rectOf(b).x, ra.x);
    EXPECT_EQ(rectOf(a).x, rb.x);

    // Across two tiled containers each takes the other's view.
    UI_WindowActionOpen below(MSG_Address(), UI_WindowAction::WINDOW_OPEN);
    // Opening below the view a with half its size puts a column in its place. The work area then
    // holds b and the column, and the column holds a and the new view c.
    below.setWindowType("testview");
    below.setRelativeTo(a->getAddress());
    below.setRelativeSide(UI_WindowAction::BOTTOM);
    below.setSize(0.5f, true, 0.5f, true);
    // The reply belongs to the caller, here to the unique_ptr. It lists the window that was
    // opened, from which the new view is found.
    std::unique_ptr<MSG_Message> made(dock->handleMessage(&below));
    auto *madeList = dynamic_cast<UI_WindowReturn *>(made.get());
    ASSERT_NE(madeList, nullptr);
    DOCK_Child *c = DOCK_Child::findFromAddress(madeList->getWindow(0));
    ASSERT_NE(c, nullptr);
    UI_Feel *column = c->getParent();
    ASSERT_NE(column, area);
    EXPECT_EQ(a->getParent(), column);
    DOCK_ActionSwap across(MSG_Address(), DOCK_Action::CHILD_SWAP, b->getAddress(),
                           c->getAddress());
    // Now b goes into the column and c into the work area at index 0, where b was. Sending the
    // same request again reverses it.
    dock->handleMessage(&across);
    EXPECT_EQ(b->getParent(), column);
    EXPECT_EQ(c->getParent(), area);
    EXPECT_EQ(area->getChild(0), c);
    EXPECT_TRUE(b->isOpen());
    EXPECT_TRUE(c->isOpen());
    dock->handleMessage(&across);
    EXPECT_EQ(area->getChild(0), b);
    // This leaves a alone in the column. Once the pending work is done the column is gone too, and
    // a sits directly in the work area again at index 1, which the checks below count on.
    dock->removeChild(c);
    pump();
    EXPECT_EQ(a->getParent(), area);
    EXPECT_EQ(takeErrors(), "");

    // A tool area cannot change places with a work-area view.
    DOCK_Child *tool = openOn(DOCK_TestBedDock::toolCreator(), 4);
    DOCK_ActionSwap mixed(MSG_Address(), DOCK_Action::CHILD_SWAP, tool->getAddress(),
                          a->getAddress());
    dock->handleMessage(&mixed);
    EXPECT_EQ(lastCode(), 9);
    UT_CharString toolName;
    tool->getName(toolName);
    EXPECT_EQ(takeErrors(), std::string("testbed: Can't swap window ") + toolName.buffer()
                                + " with testview1 because they are not the same type");
    EXPECT_EQ(area->getChild(1), a);

    // Replacing by the same kind does nothing; by another kind the new
    // view takes the old one's place and rectangle.
    DOCK_ActionReplace same(MSG_Address(), DOCK_Action::CHILD_REPLACE,
                            DOCK_TestBedDock::viewCreator().getId(), a->getAddress());
    dock->handleMessage(&same);
    EXPECT_EQ(area->getChild(1), a);
    EXPECT_EQ(dock->getNumPending(), 0);
    // Taken before the replacement, since the old view loses its place in it. The count must come
    // out the same: one view is added and one removed.
    const int views = dock->getNumViews();
    const Rect placeOfA = rectOf(a);
    DOCK_ActionReplace other(MSG_Address(), DOCK_Action::CHILD_REPLACE,
                             DOCK_TestBedDock::otherViewCreator().getId(), a->getAddress());
    dock->handleMessage(&other);
    DOCK_Child *fresh = dynamic_cast<DOCK_Child *>(area->getChild(1));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, a);
    EXPECT_EQ(fresh->getCreator(), &DOCK_TestBedDock::otherViewCreator());
    // No layout has run since the replacement, so the new view must have been given the old
    // rectangle directly.
    EXPECT_EQ(rectOf(fresh).x, placeOfA.x);
    EXPECT_EQ(rectOf(fresh).w, placeOfA.w);
    EXPECT_EQ(dock->getNumViews(), views);
    // The replaced view is only scheduled for deletion, as it may be the one whose message asked
    // for the replacement.
    EXPECT_EQ(dock->getNumPending(), 1);
    EXPECT_FALSE(dock->ownsView(a));

    // An unopened view cannot be replaced; the view made for it goes.
    DOCK_Child *loose = dock->makeView();
    DOCK_ActionReplace unopened(MSG_Address(), DOCK_Action::CHILD_REPLACE,
                                DOCK_TestBedDock::otherViewCreator().getId(), loose->getAddress());
    // Taken after the loose view was made, so an equal count afterwards means that the view made
    // as its replacement was removed again.
    const int before = dock->getNumViews();
    dock->handleMessage(&unopened);
    EXPECT_EQ(lastCode(), 8);
    takeErrors();
    EXPECT_EQ(dock->getNumViews(), before);
    EXPECT_TRUE(dock->ownsView(loose));

    // The window list holds the open views.
    UI_WindowQuery query(MSG_Address(), UI_WindowQuery::WINDOW_LIST);
    std::unique_ptr<MSG_Message> reply(dock->handleMessage(&query));
    auto *list = dynamic_cast<UI_WindowReturn *>(reply.get());
    ASSERT_NE(list, nullptr);
    std::vector<MSG_Address> shown;
    for (int i = 0; i < list->getNumWindows(); ++i)
        shown.push_back(list->getWindow(i));
    for (DOCK_Child *v : {b, fresh, tool})
    {
        // The list holds the addresses of the contents, not of the views, whether they are docked
        // or in the work area. The unopened view must not show up in it.
        UI_Feel *contents = v->getChild();
        EXPECT_NE(std::find(shown.begin(), shown.end(), contents->getAddress()), shown.end());
    }
    EXPECT_EQ(std::find(shown.begin(), shown.end(), loose->getChild()->getAddress()),
              shown.end());
}

TEST_F(DOCKDock, EmbeddedDocksLeaveTheDefaultLayoutToTheirWindow)
{
    UI_WindowAction restore(MSG_Address(), UI_WindowAction::WINDOW_RESTORE_DEFAULT_LAYOUT);
    dock->handleMessage(&restore);
    // This dock is not embedded in another, so it restores the layout itself.
    EXPECT_EQ(dock->restores, 1);

    struct Embedded : public DOCK_Dock
    {
        explicit Embedded(UI_Object *in) : DOCK_Dock(5, "inner", nullptr, in) {}
        int restores = 0;
        bool restoreDefaultLayout() override { ++restores; return true; }
    };
    DOCK_RecordingDock outer;
    auto *inner = new Embedded(&outer);
    outer.addChild(inner);
    EXPECT_TRUE(inner->isEmbedded());
    // An embedded dock passes the request to the object it lives in. The outer dock records the
    // text, and the inner one must not restore anything as well.
    inner->handleMessage(&restore);
    EXPECT_EQ(inner->restores, 0);
    EXPECT_EQ(outer.texts, (std::vector<std::string>{"ui_window_action "
                                                     "window_restore_default_layout"}));

    // An open request for a kind of another dock type is not taken here.
    UI_WindowActionOpen open(MSG_Address(), UI_WindowAction::WINDOW_OPEN_INTERNAL);
    open.setWindowType("testview");
    // Null without an error means "not mine", which leaves the request open for someone else. A
    // request that is wrong in itself gives null together with an error.
    EXPECT_EQ(inner->openChild(open), nullptr);
    EXPECT_EQ(takeErrors(), "");
    EXPECT_EQ(inner->getNumViews(), 0);
}

int theWindowsMade = 0;

TEST_F(DOCKDock, WholeWindowRequestsGoToTheWindowManager)
{
    // The window manager is started second and stopped first at the end, so the help manager is
    // there for as long as windows can exist.
    ASSERT_TRUE(UT_PopupHelpMgr::start());
    ASSERT_TRUE(UI_WindowManager::start());
    theWindowsMade = 0;
    UI_WindowCreator window("Foreign", "foreignview",
                            [](UI_WindowCreator *, const char *, int, int) -> UI_TopLevelWindow * {
                                // Counting the call is enough to show that the request arrived; no
                                // real window is made.
                                ++theWindowsMade;
                                return nullptr;
                            },
                            0);
    UI_WindowManager::get()->registerCreator(&window);
    // The kind belongs to another dock type but has the same type name as the window creator. The
    // dock recognises it as foreign and the window manager finds its creator by that name.
    C foreign("Foreign", "foreignview", DOCK_ChildId(T + 1, 3, 0), 0, &DOCKmakeTestView);
    DOCK_ChildCreator::registerCommands(&foreign);

    // A kind of another dock opens as a window of its own, after the
    // request that asked for it.
    UI_WindowActionOpen open(MSG_Address(), UI_WindowAction::WINDOW_OPEN_INTERNAL);
    open.setWindowType("foreignview");
    dock->handleMessage(&open);
    // The window is opened by a later message, not inside the dock's handling of this one, so the
    // count changes with pump().
    EXPECT_EQ(theWindowsMade, 0);
    pump();
    EXPECT_EQ(theWindowsMade, 1);
    EXPECT_EQ(dock->getNumViews(), 0);

    // A request that failed here with its error is not tried there.
    UI_WindowActionOpen empty(MSG_Address(), UI_WindowAction::WINDOW_OPEN_INTERNAL);
    dock->handleMessage(&empty);
    EXPECT_EQ(lastCode(), 6);
    takeErrors();
    pump();
    EXPECT_EQ(theWindowsMade, 1);
    // The request already failed here with code 6. Passing it on would have given a second error
    // or another window.
    EXPECT_EQ(takeErrors(), "");

    // Closing the dock closes the window it fills, views and all.
    UI_WindowCreator holder("Holder", "dockwindow",
                            [](UI_WindowCreator *creator, const char *, int screen,
                               int) -> UI_TopLevelWindow * {
                                auto *w = new UI_TopLevelWindow("Dock", "Dock", creator, screen,
                                                                nullptr, false);
                                w->setGeometry(10, 10, 300, 200);
                                // A real window filled by a dock, so that closing the dock can be
                                // followed up to the window list.
                                w->addChild(new Dock);
                                return w;
                            },
                            0);
    UI_WindowManager *manager = UI_WindowManager::get();
    manager->registerCreator(&holder);
    UI_WindowActionOpen make(MSG_Address(), UI_WindowAction::WINDOW_OPEN);
    make.setWindowType("dockwindow");
    UI_TopLevelWindow *top = manager->openWindow(make);
    ASSERT_NE(top, nullptr);
    auto *inWindow = dynamic_cast<Dock *>(top->getChild(0));
    ASSERT_NE(inWindow, nullptr);
    DOCK_Child *view = inWindow->findOrCreateChild(DOCK_TestBedDock::toolCreator().getId(), false);
    // The address is kept because the view will be gone when it is looked up; the pointer must not
    // be used by then.
    const MSG_Address viewAddress = view->getAddress();
    UI_WindowActionTarget close(MSG_Address(), UI_WindowAction::WINDOW_CLOSE,
                                inWindow->getAddress());
    const int windows = manager->getNumWindows();
    inWindow->handleMessage(&close);
    // The window still stands after the request, since the dock inside it is just handling the
    // message. It goes with the next pump, and the dock and its views go with it.
    EXPECT_EQ(manager->getNumWindows(), windows);
    pump();
    EXPECT_EQ(manager->getNumWindows(), windows - 1);
    EXPECT_EQ(UI_Object::lookup(viewAddress), nullptr);
    EXPECT_EQ(takeErrors(), "");
    manager->unregisterCreator(&holder);

    // Both creators are locals of this test and must leave their registries before it ends. The
    // window creator has to go while the manager is still running.
    DOCK_ChildCreator::unregisterCommands(&foreign);
    UI_WindowManager::get()->unregisterCreator(&window);
    UI_WindowManager::stop();
    UT_PopupHelpMgr::stop();
}

TEST_F(DOCKDock, ValueActionsGoToTheStateFirst)
{
    struct State : public SI_State
    {
        bool takes = true;
        int toggles = 0, sets = 0;
        void addValueHolders(UI_ValueHolders &holders) override
        {
            // Each handler counts the call and then answers with the flag, so the test can see
            // that the state was asked even when it declines.
            holders.addNames(
                this, [this](const UI_ActionSetValue &) { return ++sets, takes; },
                [this](const UI_ActionToggleValue &) { return ++toggles, takes; }, true);
        }
    };
    auto *state = new State;
    auto *withState = new DOCK_Dock(T, "stated", nullptr, nullptr, 0, state);
    UI_ActionToggleValue toggle(MSG_Address(), UI_Action::TOGGLE_VALUE);
    UI_ActionSetValue set(MSG_Address(), UI_Action::SET_VALUE);
    withState->handleMessage(&toggle);
    withState->handleMessage(&set);
    EXPECT_EQ(state->toggles, 1);
    EXPECT_EQ(state->sets, 1);

    // What the state leaves goes to the views.
    state->takes = false;
    C taker("Taker", "taker", DOCK_ChildId(T, 3, 13), 0, &makeTaker);
    DOCK_ChildCreator::registerCommands(&taker);
    auto *view = static_cast<TakingView *>(withState->findOrCreateChild(taker.getId(), false));
    // The state is asked first and its count goes to 2, then the view takes the toggle. The set
    // request finds no taker at all, since the view has no set handler, and the answer is false.
    EXPECT_TRUE(withState->handleToggleValue(toggle));
    EXPECT_EQ(view->toggles, 1);
    EXPECT_EQ(state->toggles, 2);
    EXPECT_FALSE(withState->handleSetValue(set));

    // A state deleted elsewhere is forgotten; the dock owns the one it has.
    delete state;
    // The dock notices the deletion and drops its pointer. Otherwise its own end would delete the
    // state a second time.
    EXPECT_EQ(withState->getState(), nullptr);
    withState->handleMessage(&toggle);
    EXPECT_EQ(view->toggles, 1);    // without a state the dock takes none
    // The dock goes before its view's creator is unregistered, because the view refers to that
    // creator until it is deleted.
    delete withState;
    DOCK_ChildCreator::unregisterCommands(&taker);

    auto *owned = new State;
    int deleted = 0;
    struct Watch : public UI_Object
    {
        int *count;
        explicit Watch(int *c) : count(c) {}
        void interestDeleted(UI_Object *) override { ++*count; }
    } watch(&deleted);
    owned->addInterest(&watch);
    // Makes a dock around the state and deletes it at once. The watcher counts one deletion: the
    // dock deletes the state it was given, and does so once.
    delete new DOCK_Dock(T, "owner", nullptr, nullptr, 0, owned);
    EXPECT_EQ(deleted, 1);
}

TEST_F(DOCKDock, DropTargetsAreTheOpenContentsThatTakeTheObject)
{
    C drops("Drops", "drops", DOCK_ChildId(T, 3, 14), 0, &makeDropView);
    DOCK_ChildCreator::registerCommands(&drops);
    {
        // The inner block ends before the creator is unregistered, so the docks in it and their
        // views are gone by then.
        DOCK_RecordingDock outer;
        auto *inner = new DOCK_Dock(T, "inner", nullptr, &outer);
        outer.addChild(inner);
        DOCK_Child *open = dock->findOrCreateChild(drops.getId(), false);
        DOCK_Child *closed = dock->findOrCreateChild(drops.getId(), false);
        DOCK_Child *embedded = inner->findOrCreateChild(drops.getId(), false);
        DOCK_Child *plain = dock->makeView();
        for (DOCK_Child *v : {open, embedded, plain})
            v->open();
        std::vector<MSG_Address> found;
        dock->collectDropTargets(MSG_Address(), found);
        // One of the four views qualifies. The second is closed, the third belongs to another
        // dock, and the contents of the fourth do not take drops.
        EXPECT_EQ(found, std::vector<MSG_Address>{open->getChild()->getAddress()});
        EXPECT_FALSE(closed->isOpen());
        // The views go before their creator.
        dock->closeAllChildren();
    }
    // The creator is a local, so it has to be out of the registry before the test returns.
    DOCK_ChildCreator::unregisterCommands(&drops);
}

TEST_F(DOCKDock, DeletedDockTakesItsWorkAreasNameAlong)
{
    auto *named = new DOCK_Dock(T, "named", nullptr);
    auto *work = static_cast<UI_Container *>(named->getWorkArea());
    work->setName("dockwork");
    // The name is entered in the program-wide table by hand. Deleting the dock must take it out
    // again, or the path would still lead to the address of an object that is gone.
    MSG_Name::addName("dockwork", work->getAddress());
    MSG_Address found;
    ASSERT_TRUE(MSG_Name::resolvePath(MSG_WordList{"dockwork"}, found));
    EXPECT_EQ(found, work->getAddress());
    delete named;
    EXPECT_FALSE(MSG_Name::resolvePath(MSG_WordList{"dockwork"}, found));
}

TEST_F(DOCKDock, ReplaceWithoutTargetNamesTheDockToItsParent)
{
    DOCK_RecordingDock outer;
    auto *inner = new DOCK_Dock(T, "inner", nullptr, &outer);
    outer.addChild(inner);
    DOCK_ActionReplace replace(MSG_Address(), DOCK_Action::CHILD_REPLACE,
                               DOCK_TestBedDock::viewCreator().getId(), MSG_Address());
    inner->handleMessage(&replace);
    // A replace request without a target view is not carried out here but handed to the parent, so
    // the inner dock makes no view.
    ASSERT_EQ(outer.kept.size(), 1u);
    auto *passed = dynamic_cast<DOCK_ActionReplace *>(outer.kept[0]);
    ASSERT_NE(passed, nullptr);
    // The dock puts its own address into the request it passes on, so that the parent knows where
    // it came from. It does this on a copy: the source of the request that was sent stays null.
    EXPECT_EQ(passed->getSource(), inner->getAddress());
    EXPECT_TRUE(replace.getSource().isNull());
    EXPECT_EQ(inner->getNumViews(), 0);
}

} // namespace
