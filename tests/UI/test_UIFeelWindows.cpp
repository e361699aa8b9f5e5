#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Feels on a real window of the X server: drawing through the look with the
// transparent feel's ancestors under it, clipped to the feel, and the pick
// pass of a pick-rendered feel read back from the server.

#include "LO_Attributes.h"
#include "LO_ClassicStyle.h"
#include "LO_ComplexWidget.h"
#include "LO_CompositeSource.h"
#include "LO_Look.h"
#include "RE_Render.h"
#include "RE_TestSupport.h"
#include "RE_Server.h"
#include "UI_Container.h"
#include "UI_DNDDraw.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Proxy.h"
#include "UI_ScrollInfinite.h"
#include "UI_Value.h"
#include "RE_Window.h"
#include "UI_Feel.h"
#include "UI_FeelTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class UIFeelWindows : public UI_XFixture
{
protected:
    static constexpr int W = 60, H = 40;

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
        green = pixelOf(window, UT_Color(UT_Color::RGB, 0, 1, 0));
        red = pixelOf(window, UT_Color(UT_Color::RGB, 1, 0, 0));
    }
    void TearDown() override
    {
        top.reset();
        UI_XFixture::TearDown();
    }

    std::unique_ptr<PaintFeel> top;
    TEST_TopWindow *window = nullptr;
    unsigned long blue = 0, green = 0, red = 0;
};

} // namespace

// The posted redraw of the whole window fills it through the top feel's
// look. A transparent child redrawn on its own draws its ancestors'
// background first, only inside its rectangle, then its own look.
TEST_F(UIFeelWindows, DrawingThroughTheLook)
{
    std::vector<unsigned long> px = readBack(dpy(), window->getBackPixmap(), W, H);
    ASSERT_EQ(px.size(), size_t(W * H));
    EXPECT_EQ(px[0], blue);
    EXPECT_EQ(px[size_t(H - 1) * W + W - 1], blue);

    PaintFeel child(UT_Color(UT_Color::RGB, 1, 0, 0), false, 20, 10);
    child.setParent(top.get());
    child.setGeometry(10, 12, 20, 10);
    child.layout();
    child.setOpen(true);
    pump();
    ASSERT_TRUE(child.isTransparent());
    top->setColor(UT_Color(UT_Color::RGB, 0, 1, 0));
    child.redraw(false, false);
    px = readBack(dpy(), window->getBackPixmap(), W, H);
    auto at = [&](int x, int y) { return px[size_t(y) * W + size_t(x)]; };
    EXPECT_EQ(at(12, 15), red);     // the child's look: its left half
    EXPECT_EQ(at(25, 15), green);   // the parent's new background under it
    EXPECT_EQ(at(31, 15), blue);    // outside the child: not drawn again
    EXPECT_EQ(at(12, 11), blue);
    child.setParent(nullptr);
}

// The pick pass draws the feel in its pick colour around the point and
// reads back what lies under it: the feel where its look draws, nothing
// beside it, even inside the feel's rectangle.
TEST_F(UIFeelWindows, PickOfAPickRenderedFeel)
{
    PaintFeel child(UT_Color(UT_Color::RGB, 1, 0, 0), false, 20, 10);
    child.setParent(top.get());
    child.setGeometry(10, 12, 20, 10);
    child.setPickRendered(true);
    child.layout();
    child.setOpen(true);

    struct Case
    {
        int x, y;
        bool hit;
    } cases[] = {{2, 5, true}, {9, 0, true}, {17, 5, false}, {-6, 5, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        ASSERT_TRUE(child.beginPickRender(c.x, c.y));
        // In pick mode the hit test records the feel instead of answering.
        RE_Event event(MSG_Address(), RE_Event::MOTION, nullptr, 0, c.x, c.y);
        int detail = -1;
        EXPECT_EQ(child.findFeel(event, detail), nullptr);
        UI_Feel *hit = nullptr;
        bool found = child.pickAt(hit, detail);
        EXPECT_EQ(found, c.hit);
        EXPECT_EQ(hit, c.hit ? &child : nullptr);
        EXPECT_EQ(detail, 0);
    }
    // Outside a pick pass the rectangle decides.
    RE_Event event(MSG_Address(), RE_Event::MOTION, nullptr, 0, 17, 5);
    int detail = -1;
    EXPECT_EQ(child.findFeel(event, detail), &child);
    child.setParent(nullptr);
}

// A container weighs a rectangle hit against the pick pass of its
// pick-rendered children: the one whose child comes later is on top; a
// pick-rendered child answers only where its look draws.
TEST_F(UIFeelWindows, PickAgainstRectangleInAContainer)
{
    struct Case
    {
        bool pickLater;
        int x, y;
        const char *found;
    } cases[] = {
        {true, 12, 15, "pick"},   {false, 12, 15, "rect"},  {true, 25, 15, "rect"},
        {true, 7, 32, "pick"},    {true, 30, 32, "top"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pickLater << " " << c.x << "," << c.y);
        UI_Container box(nullptr, nullptr, W, H);
        box.setWindow(new TEST_TopWindow(box.getAddress(), 0, 0, W, H));
        auto *rect = new PaintFeel(UT_Color(UT_Color::RGB, 0, 1, 0), true, 20, 20);
        auto *pick = new PaintFeel(UT_Color(UT_Color::RGB, 1, 0, 0), false, 30, 30);
        rect->setGeometry(10, 10, 20, 20);
        pick->setGeometry(5, 5, 30, 30);
        pick->setPickRendered(true);
        box.addChild(c.pickLater ? rect : pick);
        box.addChild(c.pickLater ? pick : rect);
        EXPECT_TRUE(box.hasPickChildren());
        box.setOpen(true);
        pump();
        RE_Event event(MSG_Address(), RE_Event::MOTION, nullptr, 0, c.x, c.y);
        int detail = -1;
        UI_Feel *hit = box.findFeel(event, detail);
        UI_Feel *expected = std::string(c.found) == "pick" ? static_cast<UI_Feel *>(pick)
                            : std::string(c.found) == "rect" ? static_cast<UI_Feel *>(rect)
                                                             : &box;
        EXPECT_EQ(hit, expected);
        EXPECT_EQ(detail, 0);
    }
}

namespace {

// A window that, when told of an exposure, runs a hook instead of
// repairing; the server calls it while it reads events.
class ExposeWindow : public TEST_TopWindow
{
public:
    ExposeWindow(const MSG_Address &owner, int w, int h) : TEST_TopWindow(owner, 0, 0, w, h) {}
    bool handleExpose(int, int, int, int) override
    {
        if (myHook)
            myHook();
        return true;
    }
    std::function<void()> myHook;
};

} // namespace

// Ending the modal state reads the pending X events first; a handler that
// deletes the modal feel meanwhile ends it there: nothing runs on the freed
// feel and no notice is posted for it.
TEST_F(UIFeelWindows, ModalFeelDeletedDuringTheDrain)
{
    auto *modal = new PaintFeel(UT_Color(UT_Color::RGB, 1, 0, 0), true, 10, 10);
    modal->setModal(true);
    auto *other = new ExposeWindow(MSG_Address(), 20, 20);
    other->open(nullptr);
    other->show();
    XSync(dpy(), False);
    pump();
    MSG_Address gone = modal->getAddress();
    other->myHook = [&] {
        delete modal;
        modal = nullptr;
    };
    XClearArea(dpy(), other->getXWindow(), 0, 0, 0, 0, True);
    XSync(dpy(), False);
    modal->setModal(false);
    EXPECT_EQ(modal, nullptr);
    EXPECT_EQ(UI_Feel::castFromAddress(gone), nullptr);
    EXPECT_EQ(UI_Feel::getModalFeel(), nullptr);
    pump();
    delete other;
}

// A container that comes to sit in a window makes an X sub-window of its
// own inside it, placed at its rectangle and mapped with it; a proxy makes
// none, and a plain feel neither.
TEST_F(UIFeelWindows, ContainersMakeSubWindows)
{
    UI_Container box(nullptr, nullptr, W, H);
    box.setWindow(new TEST_TopWindow(box.getAddress(), 0, 0, W, H));
    auto *inner = new UI_Container(nullptr, nullptr, 20, 10);
    inner->setGeometry(7, 9, 20, 10);
    auto *plain = new PaintFeel(UT_Color(UT_Color::RGB, 1, 0, 0), true, 5, 5);
    inner->addChild(plain);
    auto *proxy = new UI_Proxy(nullptr, nullptr, nullptr, 10, 10);
    box.addChild(inner);
    box.addChild(proxy);
    box.layout();
    box.setOpen(true);
    XSync(dpy(), False);
    pump();

    RE_Window *sub = inner->getOwnWindow();
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(sub->getXWindow(), 0u);
    EXPECT_EQ(sub->getOwner(), inner->getAddress());
    EXPECT_EQ(proxy->getOwnWindow(), nullptr);
    EXPECT_EQ(plain->getOwnWindow(), nullptr);
    EXPECT_EQ(plain->getWindow(), sub);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(dpy(), sub->getXWindow(), &root, &parent, &children, &count));
    if (children)
        XFree(children);
    EXPECT_EQ(parent, box.getOwnWindow()->getXWindow());
    int x, y, w, h;
    sub->getGeometry(x, y, w, h);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);
    EXPECT_TRUE(sub->isViewable());

    // Taken out of the window, the container gives its sub-window up.
    box.removeChild(inner);
    EXPECT_EQ(inner->getOwnWindow(), nullptr);
    delete inner;
}

namespace {

// A container that draws into its parent's window.
class FlatContainer : public UI_Container
{
public:
    FlatContainer(int w, int h) : UI_Container(nullptr, nullptr, w, h) {}
    void createWindow() override {}
};

} // namespace

// A container draws its look, then its children, each clipped to the
// container; later children on top.
TEST_F(UIFeelWindows, ContainersClipTheirChildren)
{
    UI_Container box(nullptr, new PaintLook(UT_Color(UT_Color::RGB, 0, 0, 1), true), W, H);
    auto *boxWindow = new TEST_TopWindow(box.getAddress(), 0, 0, W, H);
    box.setWindow(boxWindow);
    auto *inner = new FlatContainer(20, 20);
    inner->setGeometry(10, 10, 20, 20);
    auto *under = new PaintFeel(UT_Color(UT_Color::RGB, 0, 1, 0), true, 20, 20);
    auto *over = new PaintFeel(UT_Color(UT_Color::RGB, 1, 0, 0), true, 10, 10);
    under->setGeometry(12, 12, 20, 20);     // in window coordinates: 22..41
    over->setGeometry(15, 15, 10, 10);      // 25..34
    inner->addChild(under);
    inner->addChild(over);
    box.addChild(inner);
    box.layout();
    box.setOpen(true);
    pump();
    ASSERT_EQ(inner->getOwnWindow(), nullptr);
    std::vector<unsigned long> px = readBack(dpy(), boxWindow->getBackPixmap(), W, H);
    ASSERT_EQ(px.size(), size_t(W * H));
    auto at = [&](int x, int y) { return px[size_t(y) * W + size_t(x)]; };
    EXPECT_EQ(at(5, 5), blue);      // the box's look
    EXPECT_EQ(at(23, 23), green);   // the first child
    EXPECT_EQ(at(27, 27), red);     // the later child on top
    EXPECT_EQ(at(29, 23), green);
    EXPECT_EQ(at(31, 27), blue);    // both children clipped at the container
    EXPECT_EQ(at(27, 31), blue);
}

namespace {

// Keeps every child where it was put.
class KeepLayout : public UI_Layout
{
public:
    void arrange(UI_Container &) override {}
    void getNaturalSize(UI_Container &, int &width, int &height) override { width = height = 10; }
};

} // namespace

// A scroll area's child lies on the plane: wherever the plane was scrolled,
// the grandchildren that fall inside the area are drawn, those placed
// below the first view and at negative positions included, and nothing
// is drawn where no child lies.
TEST_F(UIFeelWindows, ScrolledPlaneDrawsEveryChildInView)
{
    UI_ScrollInfinite area(new KeepLayout, new PaintLook(UT_Color(UT_Color::RGB, 0, 0, 1), true),
                           W, H);
    auto *areaWindow = new TEST_TopWindow(area.getAddress(), 0, 0, W, H);
    area.setWindow(areaWindow);
    UI_Value scrollX(0.0f), scrollY(0.0f);
    area.setScrollX(&scrollX);
    area.setScrollY(&scrollY);
    // The plane child is as large as the area, as the worksheet's layers are.
    auto *plane = new FlatContainer(W, H);
    plane->setGeometry(0, 0, W, H);
    auto *inView = new PaintFeel(UT_Color(UT_Color::RGB, 1, 0, 0), true, 10, 10);
    auto *below = new PaintFeel(UT_Color(UT_Color::RGB, 0, 1, 0), true, 10, 10);
    auto *left = new PaintFeel(UT_Color(UT_Color::RGB, 1, 0, 0), true, 10, 10);
    inView->setGeometry(5, 5, 10, 10);
    below->setGeometry(5, H + 20, 10, 10);
    left->setGeometry(-50, 5, 10, 10);
    plane->addChild(inView);
    plane->addChild(below);
    plane->addChild(left);
    area.addChild(plane);
    area.layout();
    area.setOpen(true);
    pump();
    auto pixels = [&] { return readBack(dpy(), areaWindow->getBackPixmap(), W, H); };
    auto at = [&](const std::vector<unsigned long> &px, int x, int y) {
        return px[size_t(y) * W + size_t(x)];
    };
    std::vector<unsigned long> px = pixels();
    ASSERT_EQ(px.size(), size_t(W * H));
    EXPECT_EQ(at(px, 9, 9), red);
    EXPECT_EQ(at(px, 30, 30), blue);

    struct Case
    {
        float x, y;          // the scroll values
        int px, py;          // a pixel inside the child then in view
        bool green;          // which child that is
    };
    const Case cases[] = {
        {0, float(H + 15), 9, 9, true},    // below the first view, scrolled down
        {0, float(H - 2), 9, 26, true},    // the same child partly scrolled in
        {-55, 0, 9, 9, false},             // at a negative position
        {-52, 0, 6, 9, false},
    };
    for (const Case &c : cases)
    {
        // As a pan does: the values change and tell the area.
        scrollX.setFloat(c.x);
        scrollY.setFloat(c.y);
        scrollX.changed(nullptr, 1);
        scrollY.changed(nullptr, 1);
        pump();
        px = pixels();
        ASSERT_EQ(px.size(), size_t(W * H));
        EXPECT_EQ(at(px, c.px, c.py), c.green ? green : red)
            << "scrolled to " << c.x << "," << c.y;
        EXPECT_EQ(at(px, W - 3, H - 3), blue) << "scrolled to " << c.x << "," << c.y;
    }
}

namespace {

// Notes what the drag asks of its outline.
class OutlineRecorder : public UI_DNDDraw
{
public:
    void drawOutline(RE_Render &r, RE_Event &event, UI_Feel *target) override
    {
        myCalls.push_back(std::string("draw ") + (target ? "target" : "none") + " "
                          + std::to_string(event.getX()) + "," + std::to_string(event.getY())
                          + (r.isOverlay() || r.isDrawing() ? "" : " (no pass)"));
    }
    void eraseOutline(RE_Render &) override { myCalls.push_back("erase"); }
    std::vector<std::string> myCalls;
};

// Takes drops when asked to.
class DropFeel : public PaintFeel
{
public:
    explicit DropFeel(bool accepts)
        : PaintFeel(UT_Color(UT_Color::RGB, 1, 0, 0), true, 20, 20), myAccepts(accepts)
    {
    }
    UI_Feel *dragOver(const MSG_Address &, RE_Event &, UI_DNDDraw *) override
    {
        return myAccepts ? this : nullptr;
    }
    void dropped(const MSG_Address &data, RE_Event &) override { myDropped = data; }

    bool myAccepts;
    MSG_Address myDropped;
};

} // namespace

// The outline is erased and drawn again on the screen at every step; the
// server shows the accept cursor over a feel that takes the drop and the
// reject cursor over one that does not, and none once the drop is done.
TEST_F(UIFeelWindows, DragOutlineAndCursors)
{
    UI_Container box(nullptr, nullptr, W, H);
    box.setWindow(new TEST_TopWindow(box.getAddress(), 0, 0, W, H));
    auto *source = new DropFeel(false);
    auto *taker = new DropFeel(true);
    source->setGeometry(0, 0, 20, 20);
    taker->setGeometry(30, 0, 20, 20);
    box.addChild(source);
    box.addChild(taker);
    box.layout();
    box.setOpen(true);
    pump();

    OutlineRecorder outline;
    RE_Event at(MSG_Address(), RE_Event::MOTION, nullptr, RE_Event::LEFT_BUTTON, 5, 5);
    source->beginDrag(at, source->getAddress(), &outline, nullptr);
    EXPECT_EQ(RE_Server::get()->getCursorOverride(), 24);
    RE_Event over(MSG_Address(), RE_Event::MOTION, nullptr, RE_Event::LEFT_BUTTON, 35, 5);
    source->buttonDrag(over);
    EXPECT_EQ(RE_Server::get()->getCursorOverride(), 23);
    RE_Event release(MSG_Address(), RE_Event::LEFT_RELEASE, nullptr, 0, 35, 5);
    source->buttonRelease(release);
    EXPECT_EQ(RE_Server::get()->getCursorOverride(), -1);
    EXPECT_EQ(taker->myDropped, source->getAddress());
    EXPECT_EQ(outline.myCalls, (std::vector<std::string>{"erase", "draw none 5,5", "erase",
                                                         "draw target 5,5", "erase"}));
}

namespace {

// A look that asks for the container's composite side and notes what the
// container answers when it draws.
class CompositeRecorder : public LO_Look
{
public:
    CompositeRecorder() : LO_Look(nullptr, KIND_FILL) {}
    bool drawsComposite() const override { return true; }
    void draw(RE_Render *, int, int, int, int, void *data) override
    {
        ++draws;
        auto *source = static_cast<LO_CompositeSource *>(data);
        if (!source)
            return;
        count = source->getCompositeChildCount();
        arrangement = source->getCompositeArrangement(border, spacing, wrap);
        rects.clear();
        for (int i = 0; i <= count; ++i)
        {
            int x = -1, y = -1, w = -1, h = -1;
            if (source->getCompositeChildRect(i, x, y, w, h))
                rects.push_back({ x, y, w, h });
        }
    }

    int draws = 0, count = -1, border = -1, spacing = -1, wrap = -1;
    LO_CompositeSource::Arrangement arrangement = LO_CompositeSource::OTHER;
    std::vector<std::vector<int>> rects;
};

} // namespace

// A container whose look draws between its children hands itself to the
// look: its children's placed rectangles in order, and, without a layout,
// one row with no border, a one-pixel separator and no wrap.
TEST_F(UIFeelWindows, ContainerHandsItselfToACompositeLook)
{
    auto *look = new CompositeRecorder;
    UI_Container box(nullptr, look, W, H);
    auto *boxWindow = new TEST_TopWindow(box.getAddress(), 0, 0, W, H);
    box.setWindow(boxWindow);
    auto *a = new PaintFeel(UT_Color(UT_Color::RGB, 0, 1, 0), true, 10, 8);
    auto *b = new PaintFeel(UT_Color(UT_Color::RGB, 1, 0, 0), true, 12, 8);
    a->setGeometry(2, 3, 10, 8);
    b->setGeometry(13, 3, 12, 8);
    box.addChild(a);
    box.addChild(b);
    box.layout();
    box.setOpen(true);
    pump();
    ASSERT_GT(look->draws, 0);
    EXPECT_EQ(look->count, 2);
    EXPECT_EQ(look->arrangement, LO_CompositeSource::ROWS);
    EXPECT_EQ(look->border, 0);
    EXPECT_EQ(look->spacing, 1);
    EXPECT_EQ(look->wrap, 0);
    EXPECT_EQ(look->rects, (std::vector<std::vector<int>>{ { 2, 3, 10, 8 }, { 13, 3, 12, 8 } }));
}

// A real container laid out in rows that wrap after three children, drawn
// by the composite look: with two children there is only a partial row and
// no separator shows between them; with three the row is full and a line
// of the inner shadow runs in the gap after each child but the last.
TEST_F(UIFeelWindows, CompositeLookOverARowLayout)
{
    LO_RenderStyle::setCurrent(new LO_ClassicStyle());
    LO_Attributes attributes;
    const UT_Color grey(UT_Color::RGB, 0.5f, 0.5f, 0.5f);
    attributes.setBackground(grey);
    attributes.setBevelColor(grey);
    attributes.setBevelType(0);
    auto *style = static_cast<LO_ClassicStyle *>(LO_RenderStyle::getCurrent());
    for (int n : { 2, 3 })
    {
        SCOPED_TRACE(n);
        UI_Container box(new UI_LayoutHorizontal(0, 0, 1, 3, false),
                         new LO_ComplexWidget(&attributes, LO_Look::KIND_FILL), W, H);
        auto *boxWindow = new TEST_TopWindow(box.getAddress(), 0, 0, W, H);
        box.setWindow(boxWindow);
        for (int i = 0; i < n; ++i)
            box.addChild(new PaintFeel(UT_Color(UT_Color::RGB, 0, 1, 0), true, 10, 8));
        box.layout();
        box.setOpen(true);
        pump();
        // The children at 0, 11 and 22: the gaps are the columns 10 and 21.
        ASSERT_EQ(box.getChild(1)->getPlacedX(), 11);
        const unsigned long back = pixelOf(boxWindow, grey);
        const unsigned long shadow = pixelOf(
            boxWindow,
            style->getColorCacheItem(grey)[LO_ClassicStyle::ColorCacheItem::INNER_SHADOW]);
        ASSERT_NE(back, shadow);
        std::vector<unsigned long> px = readBack(dpy(), boxWindow->getBackPixmap(), W, H);
        auto at = [&](int x, int y) { return px[size_t(y) * W + size_t(x)]; };
        EXPECT_EQ(at(5, 4), green);
        EXPECT_EQ(at(15, 4), green);
        EXPECT_EQ(at(10, 4), n == 3 ? shadow : back);
        EXPECT_EQ(at(21, 4), n == 3 ? shadow : back);
        EXPECT_EQ(at(32, 4), back);     // never after the last child
        EXPECT_EQ(at(10, 20), back);    // nor below the row
    }
    LO_RenderStyle::deleteCurrent();
}
