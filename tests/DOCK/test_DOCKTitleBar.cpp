// View title bars: where the buttons go, what the close button's request
// becomes, and what the mover and the split button start.

#include "DOCK_Child.h"
#include "DOCK_ChildBar.h"
#include "DOCK_CursorButton.h"
#include "SI_IconButton.h"
#include "DOCK_DNDDrawMove.h"
#include "DOCK_InternalActionXY.h"
#include "DOCK_MoverButton.h"
#include "DOCK_TestSupport.h"
#include "DOCK_ViewMoverButton.h"
#include "DOCK_XYButton.h"
#include "LO_Text.h"
#include "RE_Event.h"
#include "SI_Container.h"
#include "UI_WindowActionTarget.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each test puts a real view on the stack or in a recording dock, lets the view make its bar, then
// overrides the bar's button bits and size so that the expected rectangles follow from plain
// arithmetic. Presses and messages go straight into the button or bar, and the results are read
// from what the dock recorded or from the drag outline. That outline is shared: the movers reach
// it through a static getter, so a press in one test leaves state behind unless the drag is
// cancelled and the drop outline reset. The last test draws into a real render and reads pixels
// back.
typedef DOCK_ChildCreator C;

// Compares and prints as one value, so a failed expectation shows the whole rectangle, for example
// (10,0 180x10), instead of one differing number.
struct Rect
{
    int x, y, w, h;
    bool operator==(const Rect &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

std::ostream &
operator<<(std::ostream &os, const Rect &r)
{
    return os << "(" << r.x << "," << r.y << " " << r.w << "x" << r.h << ")";
}

Rect
rectOf(UI_Feel *feel)
{
    // Reads the requested geometry, which is what the bar's layout assigns to its buttons. It is
    // relative to the bar: the first button starts at 0,0 wherever the view lies.
    return {feel->getRequestedX(), feel->getRequestedY(), feel->getRequestedWidth(),
            feel->getRequestedHeight()};
}

class DOCKTitleBar : public DOCK_ViewFixture
{
protected:
    // A bar with the bits, laid out at the size without look borders.
    DOCK_ChildBar *barOf(DOCK_Child &view, int buttons, bool vertical, int w, int h)
    {
        // The view decides here whether it has a bar at all and which bits it gets. A view without
        // a title bar yields null, which callers must check before use.
        view.updateChildBar();
        DOCK_ChildBar *bar = view.getChildBar();
        if (!bar)
            return nullptr;
        // From here on the view's own choice of bits is replaced by the caller's. The bits seen in
        // these tests are 1 mover, 4 close, 8 split and 16 pin. Another updateChildBar may set
        // them anew, so they are set after it.
        bar->setButtons(buttons);
        bar->setVertical(vertical);
        bar->setLayoutValid(false);
        bar->makeButtons();
        // Any border of the look would take pixels from the buttons, and the expected rectangles
        // count on the full w by h.
        bar->setLook(nullptr);
        bar->setSize(w, h);
        // Marked invalid again after the look and size changed, so that the layout below works
        // from the final values.
        bar->setLayoutValid(false);
        bar->layout();
        return bar;
    }
    // A view of the creator in the dock at (30, 40), w by h, with its bar
    // laid out with the bits, 200 wide and b high.
    DOCK_ChildBar *viewBar(C &creator, DOCK_RecordingDock &dock, int h, int buttons, int b,
                           DOCK_Child *&view)
    {
        // The dock has its geometry and the view its parent before the bar is laid out, because
        // the tests convert button positions through this chain to window coordinates.
        dock.setGeometry(0, 0, 400, 300);
        view = new DOCK_Child(&creator, "view1", &dock, nullptr);
        dock.addChild(view);
        view->setGeometry(30, 40, 200, h);
        return barOf(*view, buttons, false, 200, b);
    }
};

TEST_F(DOCKTitleBar, HorizontalAndVerticalPlaces)
{
    C strip("Name", "name", DOCK_ChildId(5, 2, 0), 0x289, nullptr);
    DOCK_Child view(&strip, "name1", nullptr, nullptr);
    DOCK_ChildBar *bar = barOf(view, 1 | 4 | 16, false, 200, 10);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->getPinButton() && bar->getCloseButton() && bar->getMover());
    // End buttons are squares as long as the bar is thick, and the mover takes the rest: 200 - 10
    // - 10 = 180, starting at x 10.
    EXPECT_EQ(rectOf(bar->getPinButton()), (Rect{0, 0, 10, 10}));
    EXPECT_EQ(rectOf(bar->getMover()), (Rect{10, 0, 180, 10}));
    EXPECT_EQ(rectOf(bar->getCloseButton()), (Rect{190, 0, 10, 10}));

    // Vertical: close, mover, pin from the top.
    barOf(view, 1 | 4 | 16, true, 10, 200);
    // The same bar pointer is used after the second barOf call, so the view has to keep its bar
    // when it is updated. The order is reversed against the horizontal one: what was leftmost, the
    // pin, is now at the bottom, at 200 - 10 = 190.
    EXPECT_EQ(rectOf(bar->getCloseButton()), (Rect{0, 0, 10, 10}));
    EXPECT_EQ(rectOf(bar->getMover()), (Rect{0, 10, 10, 180}));
    EXPECT_EQ(rectOf(bar->getPinButton()), (Rect{0, 190, 10, 10}));

    // Clearing the pin bit takes the button out in both arrangements.
    for (bool vertical : {false, true})
    {
        barOf(view, 1 | 4, vertical, vertical ? 10 : 200, vertical ? 200 : 10);
        // Asks for membership in the bar, not for a null pointer: what counts is that the pin is
        // no longer a child. The mover grows by the freed square, from 180 to 190.
        EXPECT_FALSE(bar->hasChild(bar->getPinButton())) << vertical;
        EXPECT_TRUE(bar->hasChild(bar->getCloseButton())) << vertical;
        EXPECT_EQ(vertical ? bar->getMover()->getRequestedHeight()
                           : bar->getMover()->getRequestedWidth(),
                  190)
            << vertical;
    }
}

TEST_F(DOCKTitleBar, CloseRequestTargetsTheContents)
{
    C strip("Name", "name", DOCK_ChildId(5, 2, 0), 0x289 | C::CLOSE_BUTTON, nullptr);
    DOCK_RecordingDock dock;
    auto *view = new DOCK_Child(&strip, "name1", &dock, nullptr);
    dock.addChild(view);
    view->updateChildBar();
    DOCK_ChildBar *bar = view->getChildBar();
    ASSERT_NE(bar, nullptr);
    // The request names a sender, 55, but no target; the target is what has to be filled in on the
    // way up.
    UI_WindowActionTarget close(MSG_Address(55), UI_WindowAction::WINDOW_CLOSE);
    bar->handleMessage(&close);
    // The bar queues the close instead of passing it on within the call, so the dock sees nothing
    // until the messages are dispatched.
    EXPECT_TRUE(dock.texts.empty());
    SIdispatch();
    ASSERT_EQ(dock.texts.size(), 1u);
    EXPECT_EQ(dock.texts[0], "ui_window_action window_close");
    auto *got = dynamic_cast<UI_WindowActionTarget *>(dock.kept[0]);
    ASSERT_TRUE(got);
    // The target must be the view's contents, not the view and not the bar. The cast also proves
    // that the request arrived in the form that carries a target.
    ASSERT_NE(view->getChild(), nullptr);
    EXPECT_EQ(got->getTarget(), view->getChild()->getAddress());
}

TEST_F(DOCKTitleBar, SplitButtonAsksTheDock)
{
    C editor("Node Panel", "nodepanel", DOCK_ChildId(8, 3, 3), 0xce000, nullptr);
    DOCK_RecordingDock dock;
    DOCK_Child *view = nullptr;
    DOCK_ChildBar *bar = viewBar(editor, dock, 100, 1 | 4 | 8, 10, view);
    ASSERT_NE(bar, nullptr);
    DOCK_XYButton *split = bar->getSplitButton();
    ASSERT_NE(split, nullptr);
    RE_Event event(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, 0x41, 4, 5);
    // Converted in place from the button's coordinates to the window's. The action has to carry
    // these values, since the dock can't interpret 4, 5 without knowing the button.
    int wx = 4, wy = 5;
    split->toWindow(wx, wy);
    split->leftPress(event);
    // Unlike the close request, this one is at the dock as soon as the press returns; no dispatch
    // is needed.
    ASSERT_EQ(dock.texts.size(), 1u);
    EXPECT_EQ(dock.texts[0], "dock_internal_action begin_split");
    auto *xy = dynamic_cast<DOCK_InternalActionXY *>(dock.kept[0]);
    ASSERT_TRUE(xy);
    EXPECT_EQ(xy->getX(), wx);
    EXPECT_EQ(xy->getY(), wy);
    EXPECT_TRUE(xy->isCtrlDown());
    EXPECT_EQ(xy->getSender(), split->getAddress());
}

TEST_F(DOCKTitleBar, OutlineFollowsThePointer)
{
    DOCK_DNDDrawMove outline;
    int x, y, w, h;
    outline.getRect(x, y, w, h);
    // Before any start the size is -1 by -1, which tells an unused outline from an empty one.
    EXPECT_EQ((Rect{x, y, w, h}), (Rect{0, 0, -1, -1}));
    // The arguments are the pointer position, then the rectangle. Following moves the rectangle by
    // the pointer's travel: x = 10 + (40 - 15) = 35, y = 20 + (35 - 25) = 30, with the size kept.
    // The start rectangle and the grab point stay as given, so each motion can be worked out from
    // them.
    outline.start(15, 25, 10, 20, 100, 50);
    RE_Event motion(MSG_Address(), RE_Event::MOTION, nullptr, 0x1, 40, 35);
    outline.follow(motion);
    outline.getRect(x, y, w, h);
    EXPECT_EQ((Rect{x, y, w, h}), (Rect{35, 30, 100, 50}));
    outline.getStart(x, y, w, h);
    EXPECT_EQ((Rect{x, y, w, h}), (Rect{10, 20, 100, 50}));
    int gx, gy;
    outline.getGrab(gx, gy);
    EXPECT_EQ(gx, 15);
    EXPECT_EQ(gy, 25);
    outline.setRect(1, 2, 3, 4);
    // Without a render nothing is drawn and nothing moves.
    outline.draw(nullptr, &motion, false);
    EXPECT_FALSE(outline.isDrawn());
    outline.getRect(x, y, w, h);
    EXPECT_EQ((Rect{x, y, w, h}), (Rect{1, 2, 3, 4}));
}

TEST_F(DOCKTitleBar, MoverPressStartsTheOutlineOverTheView)
{
    C strip("Name", "name", DOCK_ChildId(5, 2, 0), 0x289, nullptr);
    DOCK_RecordingDock dock;
    DOCK_Child *view = nullptr;
    DOCK_ChildBar *bar = viewBar(strip, dock, 20, 1, 10, view);
    ASSERT_NE(bar, nullptr);
    auto *mover = dynamic_cast<DOCK_MoverButton *>(bar->getMover());
    ASSERT_NE(mover, nullptr);
    int px = 7, py = 3;
    mover->toWindow(px, py);
    // The placed position is relative to the dock, so it is the dock that converts it. The outline
    // starts as the whole view, 200 by 20, not as the 10-high bar that was pressed; the grab point
    // is the press in window coordinates.
    int vx = view->getPlacedX(), vy = view->getPlacedY();
    dock.toWindow(vx, vy);
    RE_Event event(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, 0x1, 7, 3);
    mover->leftPress(event);
    int x, y, w, h;
    DOCK_MoverButton::getOutline()->getStart(x, y, w, h);
    EXPECT_EQ((Rect{x, y, w, h}), (Rect{vx, vy, 200, 20}));
    int gx, gy;
    DOCK_MoverButton::getOutline()->getGrab(gx, gy);
    EXPECT_EQ(gx, px);
    EXPECT_EQ(gy, py);
    RE_Event release(MSG_Address(), RE_Event::LEFT_RELEASE, nullptr, 0, 7, 3);
    mover->cancelDrag(release);

    // Once the docking module has its drop outline, the movers use it.
    DOCK_DNDDrawMove module;
    DOCK_Dock::setDropDraw(&module);
    EXPECT_EQ(DOCK_MoverButton::getOutline(), &module);
    mover->leftPress(event);
    module.getStart(x, y, w, h);
    EXPECT_EQ((Rect{x, y, w, h}), (Rect{vx, vy, 200, 20}));
    mover->cancelDrag(release);
    // The pointer set above is static and the outline is a local, so it has to be cleared before
    // the test returns.
    DOCK_Dock::setDropDraw(nullptr);
}

TEST_F(DOCKTitleBar, ViewMoverMenuIsBuiltOnceForTheView)
{
    C editor("Node Panel", "nodepanel", DOCK_ChildId(8, 3, 3), 0xce000, nullptr);
    DOCK_RecordingDock dock;
    DOCK_Child *view = nullptr;
    DOCK_ChildBar *bar = viewBar(editor, dock, 100, 1 | 4, 12, view);
    ASSERT_NE(bar, nullptr);
    auto *mover = dynamic_cast<DOCK_ViewMoverButton *>(bar->getMover());
    ASSERT_NE(mover, nullptr);
    EXPECT_STREQ(mover->getHelpKey(), "dock.move.replace");

    RE_Event press(MSG_Address(), RE_Event::RIGHT_PRESS, nullptr, 0x4, 20, 5);
    RE_Event release(MSG_Address(), RE_Event::RIGHT_RELEASE, nullptr, 0, 20, 5);
    // A disabled mover must neither open nor build the menu, which is why the menu pointer is
    // still null afterwards.
    mover->setEnabled(false);
    mover->rightPress(press);
    EXPECT_TRUE(dock.menus.empty());
    EXPECT_EQ(mover->getMenu(), nullptr);

    mover->setEnabled(true);
    // The first enabled press asks the dock to fill a menu and keeps it. Later presses reopen that
    // menu: the dock's count stays at 1 and the pointer is unchanged. The release closes the
    // popper but does not discard the menu.
    mover->rightPress(press);
    ASSERT_EQ(dock.menus.size(), 1u);
    EXPECT_FALSE(dock.menus[0].docked);
    EXPECT_TRUE(dock.menus[0].views);
    EXPECT_EQ(dock.menus[0].target, view);
    SI_MenuStrip *menu = mover->getMenu();
    EXPECT_NE(menu, nullptr);
    EXPECT_TRUE(mover->getPopper().isOpen());
    mover->rightRelease(release);
    EXPECT_FALSE(mover->getPopper().isOpen());
    mover->rightPress(press);
    mover->rightRelease(release);
    EXPECT_EQ(dock.menus.size(), 1u);
    EXPECT_EQ(mover->getMenu(), menu);
}

TEST_F(DOCKTitleBar, CursorButtonWithItsOwnWindowShowsItsCursor)
{
    SI_Container frame(true, 0, nullptr);
    TEST_Owner owner;
    auto *top = new TEST_TopWindow(owner.address(), 0, 0, 40, 20);
    frame.setWindow(top);
    // The last argument alone differs, so it decides whether the same createWindow call gives the
    // button a window to carry cursor 22.
    auto *own = new DOCK_CursorButton(0, nullptr, 22, true);
    auto *shared = new DOCK_CursorButton(0, nullptr, 22, false);
    frame.addChild(own);
    frame.addChild(shared);
    own->createWindow();
    shared->createWindow();
    ASSERT_NE(own->getOwnWindow(), nullptr);
    EXPECT_EQ(own->getOwnWindow()->getCursor(), 22);
    EXPECT_EQ(shared->getOwnWindow(), nullptr);
}

TEST_F(DOCKTitleBar, EmptyTitleKeepsTheTextHeight)
{
    // The bar is as thick as its title's text, also when the title is
    // empty: neither the 10-pixel default nor nothing.
    C editor("Node Panel", "nodepanel", DOCK_ChildId(8, 3, 3), 0xce000, nullptr);
    DOCK_Child view(&editor, "nodepanel1", nullptr, nullptr);
    view.updateChildBar();
    DOCK_ChildBar *bar = view.getChildBar();
    ASSERT_NE(bar, nullptr);
    bar->setButtons(1);
    bar->makeButtons();
    bar->setLook(nullptr);
    auto *text = dynamic_cast<LO_Text *>(bar->getMover()->getLook());
    ASSERT_NE(text, nullptr);
    int w = 0, full = 0, empty = 0;
    bar->setTitle("Node Panel");
    bar->getNaturalSize(w, full);
    bar->setTitle("");
    bar->getNaturalSize(w, empty);
    int mw = 0, mh = 0;
    bar->getMover()->getNaturalSize(mw, mh);
    int tw = 0, th = 0;
    // Measured with the mover's own text look, so the expected height follows whatever font is in
    // use. The bar takes the larger of this and the mover's natural height.
    text->measureText(tw, th, "Xg");
    EXPECT_GT(th, 0);
    EXPECT_EQ(empty, full);
    EXPECT_EQ(empty, std::max(th, mh));
    EXPECT_EQ(w, empty);  // one item: s by s
}

TEST_F(DOCKTitleBar, OutlineSetByADropTargetStaysWhereItWasSet)
{
    DOCK_DNDDrawMove outline;
    outline.start(0, 0, 0, 0, 10, 10);
    RE_Event motion(MSG_Address(), RE_Event::MOTION, nullptr, 0x1, 30, 25);
    const UT_Color ink(UT_Color::RGB, 0, 0, 0);
    const unsigned long black = pixelOf(ink);
    struct Case
    {
        bool set;
        int x, y;  // the frame's top-left corner drawn
    };
    // One outline serves both cases, and the order matters. The set rectangle holds at 5,6
    // although the pointer is at 30,25; once it has been drawn and erased, the next drawing
    // follows the pointer again: 0 + (30 - 0), 0 + (25 - 0).
    for (const Case &c : {Case{true, 5, 6}, Case{false, 30, 25}})
    {
        SCOPED_TRACE(c.set);
        if (c.set)
            outline.setRect(5, 6, 12, 8);
        beginWhite();
        r->setColor(ink);
        outline.drawOutline(*r, motion, nullptr);
        const std::vector<unsigned long> pixels = endAndRead();
        EXPECT_EQ(at(pixels, c.x, c.y), black);
        // Two pixels in from the corner is still white, so a thin frame is drawn and not a filled
        // box.
        EXPECT_EQ(at(pixels, c.x + 2, c.y + 2), white);
        // Without a render nothing can be erased, so the outline must still count as drawn. It
        // takes the erase inside an open frame to clear that state.
        outline.erase(nullptr);
        EXPECT_TRUE(outline.isDrawn());
        beginWhite();
        outline.erase(r);
        endAndRead();
        EXPECT_FALSE(outline.isDrawn());
    }
}

} // namespace
