#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The transform-family handles as a user meets them in a compositing
// viewer window with node overlays on: what is drawn over the image (read
// back from the window), what a pick pass at a drawn pixel answers, and
// what a drag with the pointer through the server writes, in how many
// undo steps. The transform's translate circle, the corner pin dashed or
// solid by whether its corners can be set, the crop's corner marks and
// hovered edges, the gradient's end squares, and every node overlay
// covering the canvas as it opens.

#include "CIV_TestSupport.h"

#include "CIV_CornerPinObject.h"
#include "CIV_CropObject.h"
#include "CIV_Dock.h"
#include "CIV_GradientObject.h"
#include "CIV_State.h"
#include "CIV_TransformObject.h"
#include "COPUI_Environment.h"
#include "COP_TestNodes.h"
#include "IV_DockScrollArea.h"
#include "IV_ViewInfo.h"
#include "MSG_Queue.h"
#include "MSG_Undo.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "PRM_Parm.h"
#include "RE_ImageWindow.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "SI_ColorPaletteOverlayGadget.h"
#include "UI_Container.h"
#include "UT_CharString.h"
#include "UT_Value.h"

#include <X11/extensions/XTest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

class CIVTransformWindow : public CIV_WindowFixture
{
protected:
    void SetUp() override
    {
        CIV_WindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The transform handles in place of the fixture's plain overlay.
        CIV_Dock::stop();
        CIV_Dock::removeNodeOverlay(transformOverlay.get());
        ASSERT_TRUE(CIV_Dock::start());
    }
    void startDisplay() override
    {
        CIV_WindowFixture::startDisplay();
        if (HasFatalFailure())
            return;
        // The handle colours come from the gadget palette, at its defaults
        // in a project of the test's own.
        ASSERT_TRUE(SI_ColorPaletteOverlayGadget::start());
        SI_ColorPaletteOverlayGadget::get()->setProjectName("CIVTransformWindow");
    }
    void stopDisplay() override
    {
        SI_ColorPaletteOverlayGadget::stop();
        CIV_WindowFixture::stopDisplay();
    }
    void TearDown() override
    {
        if (UI_Feel *grab = UI_Feel::getGrabFeel())
            grab->setGrab(false);
        CIV_WindowFixture::TearDown();
    }
    void open()
    {
        openWindow();
        pump();
    }
    void pump()
    {
        for (int i = 0; i < 3; ++i)
        {
            XSync(RE_Server::get()->getDisplay(), False);
            RE_Server::get()->processEvents();
            dispatch();
        }
    }
    // The canvas window's pixels once everything has been drawn afresh.
    std::vector<unsigned long> canvasShot()
    {
        Display *d = RE_Server::get()->getDisplay();
        for (int i = 0; i < 3; ++i)
        {
            pump();
            refreshAll(top.get());
        }
        pump();
        XSync(d, False);
        return readBack(d, canvas->getImageWindow()->getXWindow(), canvas->getRawPlacedWidth(),
                        canvas->getRawPlacedHeight());
    }
    template <class T>
    static T *find(UI_Feel *feel)
    {
        if (auto *found = dynamic_cast<T *>(feel))
            return found;
        if (auto *container = dynamic_cast<UI_Container *>(feel))
            for (UI_Feel *child : container->getChildren())
                if (T *found = find<T>(child))
                    return found;
        return nullptr;
    }
    // Shows the node in the viewer and finds the canvas and the handle
    // object of the class over it.
    template <class T>
    T *show(OP_Node *node)
    {
        dock->showNode(node, 0);
        pump();
        canvas = find<IV_DockScrollArea>(dock.get());
        if (!canvas || !canvas->getImageWindow())
            return nullptr;
        return find<T>(canvas);
    }
    // What a pick pass over a few pixels at the canvas point answers: the
    // feel hit (null for none) and its pick value.
    std::pair<UI_Feel *, uint32_t> pick(int x, int y)
    {
        UI_Feel *hit = nullptr;
        int detail = 0;
        if (!canvas->beginPickRender(x, y))
            return {nullptr, 0};
        canvas->pickDraw(*RE_Render::get());
        if (!canvas->pickAt(hit, detail))
            return {nullptr, 0};
        return {hit, uint32_t(detail)};
    }
    // The pointer to the canvas point through the server, and the first
    // button pressed or let go there.
    void pointerTo(int x, int y)
    {
        Display *d = RE_Server::get()->getDisplay();
        ::Window child = 0;
        int rx = 0, ry = 0;
        XTranslateCoordinates(d, canvas->getImageWindow()->getXWindow(), DefaultRootWindow(d), x,
                              y, &rx, &ry, &child);
        XTestFakeMotionEvent(d, -1, rx, ry, 0);
        pump();
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(RE_Server::get()->getDisplay(), 1, down ? True : False, 0);
        pump();
    }
    float eval(OP_Node *node, const char *name)
    {
        float value = NAN;
        EXPECT_TRUE(node->evalFloat(name, value, state->getCurrentTime())) << name;
        return value;
    }
    // A test source of the size.
    OP_Node *plateOf(int width, int height)
    {
        auto *plate = dynamic_cast<COP_TestSource *>(make("plate", nullptr));
        EXPECT_NE(plate, nullptr);
        if (plate)
            plate->setDesc(IM_ImgDesc{IM_Region(width, height), 0, 4});
        return plate;
    }
    int undoSteps() const { return MSG_Undo::get()->getNumUndoBlocks(); }
    std::string undoName() const
    {
        UT_CharString name;
        if (!MSG_Undo::get()->getUndoName(name) || !name.buffer())
            return "";
        return name.buffer();
    }

    IV_DockScrollArea *canvas = nullptr;
};

// The canvas's pixels, read at canvas points.
// outside the canvas reads as none of the 24-bit colours.
struct Pixels
{
    std::vector<unsigned long> px;
    int width;
    unsigned long operator()(int x, int y) const
    {
        const size_t at = size_t(y) * size_t(width) + size_t(x);
        if (x < 0 || y < 0 || x >= width || at >= px.size())
            return ~0ul;
        return px[at] & 0xffffff;
    }
};

} // namespace

TEST_F(CIVTransformWindow, TranslateHandleIsDrawnPickedAndDragged)
{
    int event, error, major, minor;
    Display *d = RE_Server::get()->getDisplay();
    ASSERT_TRUE(XTestQueryExtension(d, &event, &error, &major, &minor));
    OP_Node *plate = make("plate", "p");
    OP_Node *xf = make("transform", "xf");
    ASSERT_TRUE(xf->setInput(0, plate));
    open();
    dock->showNode(xf, 0);
    pump();
    canvas = find<IV_DockScrollArea>(dock.get());
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->getImageWindow(), nullptr);
    auto *handles = find<CIV_TransformObject>(canvas);
    ASSERT_NE(handles, nullptr) << "the transform overlay is open over the image";
    // The overlay the dock opened has its size at once: nothing here lays
    // the canvas out again.

    // The handles are drawn: the translate handle's plus sign through the
    // centre of the input's rectangle, in the palette's colour.
    const std::vector<unsigned long> px = canvasShot();
    ASSERT_FALSE(px.empty());
    const int cw = canvas->getRawPlacedWidth();
    const IV_ViewInfo &rect = handles->getRect();
    int cx = 0, cy = 0;
    rect.unitToViewer(0.5f, 0.5f, cx, cy);
    ASSERT_GT(cx, 20);
    ASSERT_GT(cy, 20);
    auto at = [&](int x, int y) { return px[size_t(y) * cw + size_t(x)] & 0xffffff; };
    // The plus sign's horizontal arm through the centre in one colour,
    // the circle 16 pixels out in the same, the inside off the arms
    // another (the background).
    const unsigned long drawn = at(cx, cy), background = at(cx + 7, cy - 7);
    EXPECT_NE(drawn, background);
    int arm = 0;
    for (int x = cx - 14; x <= cx + 14; ++x)
        arm += at(x, cy) == drawn;
    EXPECT_GE(arm, 27) << "the horizontal arm";
    EXPECT_EQ(at(cx, cy - 10), drawn) << "the vertical arm";
    EXPECT_EQ(at(cx - 10, cy - 10), background) << "inside the circle";

    // A pick pass at the drawn centre answers the translate handle.
    UI_Feel *hit = nullptr;
    int detail = -1;
    ASSERT_TRUE(canvas->beginPickRender(cx, cy));
    canvas->pickDraw(*RE_Render::get());
    ASSERT_TRUE(canvas->pickAt(hit, detail));
    EXPECT_EQ(hit, handles);
    EXPECT_EQ(uint32_t(detail), IV_OverlayObject::makePick(CIV_TransformWidget::TRANSLATE, 0));

    // A drag there by a quarter of the viewer image's width.
    const IV_ViewInfo &viewer = state->getViewInfo();
    const int travel = viewer.myDisplayWidth / 4;
    ::Window child = 0;
    int rx = 0, ry = 0;
    XTranslateCoordinates(d, canvas->getImageWindow()->getXWindow(), DefaultRootWindow(d), cx,
                          cy, &rx, &ry, &child);
    MSG_Undo *undo = MSG_Undo::get();
    ASSERT_NE(undo, nullptr);
    const int undoBefore = undo->getNumUndoBlocks();
    XTestFakeMotionEvent(d, -1, rx, ry, 0);
    pump();
    XTestFakeButtonEvent(d, 1, True, 0);
    pump();
    for (int step = 1; step <= 4; ++step)
    {
        XTestFakeMotionEvent(d, -1, rx + travel * step / 4, ry, 0);
        pump();
    }
    XTestFakeButtonEvent(d, 1, False, 0);
    pump();

    float ox = -1.0f, oy = -1.0f;
    ASSERT_TRUE(xf->evalFloat("offset.x", ox, state->getCurrentTime()));
    ASSERT_TRUE(xf->evalFloat("offset.y", oy, state->getCurrentTime()));
    EXPECT_NEAR(ox, float(travel) / viewer.myDisplayWidthF, 1e-3);
    EXPECT_NEAR(oy, 0.0f, 1e-6);
    EXPECT_EQ(undo->getNumUndoBlocks(), undoBefore + 1) << "one undo step";
    UT_CharString name;
    EXPECT_TRUE(undo->getUndoName(name));
    EXPECT_STREQ(name.buffer(), "translate");
}

// A node overlay covers the canvas as the dock opens it: when a node is
// shown, when the node overlays are switched off and on again, and when a
// node of another type takes its place; nothing lays the canvas out
// again in between.
TEST_F(CIVTransformWindow, ANodeOverlayCoversTheCanvasAsItOpens)
{
    OP_Node *plate = make("plate", "p");
    OP_Node *pin = make("cornerpin", "pin"), *crop = make("crop", "crop");
    ASSERT_TRUE(pin->setInput(0, plate));
    ASSERT_TRUE(crop->setInput(0, plate));
    open();
    auto covers = [&](UI_Feel *handles) {
        ASSERT_NE(handles, nullptr);
        UI_Feel *overlay = handles->getParent();
        ASSERT_NE(overlay, nullptr);
        for (UI_Feel *feel : {overlay, handles})
        {
            EXPECT_EQ(feel->getRawPlacedX(), 0);
            EXPECT_EQ(feel->getRawPlacedY(), 0);
            EXPECT_EQ(feel->getRawPlacedWidth(), canvas->getRawPlacedWidth());
            EXPECT_EQ(feel->getRawPlacedHeight(), canvas->getRawPlacedHeight());
        }
    };
    {
        SCOPED_TRACE("shown");
        covers(show<CIV_CornerPinObject>(pin));
    }
    ASSERT_GT(canvas->getRawPlacedWidth(), 100);
    {
        SCOPED_TRACE("node overlays off and on");
        ASSERT_TRUE(run("Toggle Node Overlays Mode"));
        pump();
        EXPECT_EQ(find<CIV_CornerPinObject>(canvas), nullptr);
        ASSERT_TRUE(run("Toggle Node Overlays Mode"));
        pump();
        covers(find<CIV_CornerPinObject>(canvas));
    }
    {
        SCOPED_TRACE("another node's type");
        covers(show<CIV_CropObject>(crop));
        EXPECT_EQ(find<CIV_CornerPinObject>(canvas), nullptr);
    }
}

// The corner-pin quadrilateral as a user meets it: dashed and out of
// reach at a frame where its animated corners have no key, solid and
// grabbable at a keyed frame, and, while the viewer updates continuously,
// following a pointer drag of its left edge step by step in one undo
// step.
TEST_F(CIVTransformWindow, CornerPinDashedUntilSettableAndFollowsAContinuousDrag)
{
    OP_Node *plate = plateOf(400, 300);
    OP_Node *pin = make("cornerpin", "pin");
    ASSERT_TRUE(pin->setInput(0, plate));
    const struct
    {
        const char *name;
        float value;
    } corners[] = {{"bottom_left.x", 0.2f}, {"bottom_left.y", 0.2f}, {"top_left.x", 0.2f},
                   {"top_left.y", 0.8f},    {"top_right.x", 0.8f},   {"top_right.y", 0.8f},
                   {"bottom_right.x", 0.8f}, {"bottom_right.y", 0.2f}};
    for (const auto &c : corners)
    {
        PRM_Parm *parm = pin->getParm(c.name);
        ASSERT_NE(parm, nullptr) << c.name;
        ASSERT_TRUE(parm->setKey(UT_Value(c.value), UT_Frame(5.0f), false));
        ASSERT_TRUE(parm->setKey(UT_Value(c.value), UT_Frame(10.0f), false));
    }
    project->setCurrentSample(UT_Frame(1.0f));
    open();
    CIV_CornerPinObject *handles = show<CIV_CornerPinObject>(pin);
    ASSERT_NE(handles, nullptr);
    EXPECT_FALSE(handles->isEditable()) << "no key at frame 1";

    // The left edge's column and rows between the corners; a pixel counts
    // as drawn where it differs from the inside of the quadrilateral six
    // pixels to the right.
    const IV_ViewInfo &view = handles->getViewer();
    int ex = 0, top = 0, bottom = 0, mid = 0, unused = 0;
    view.unitToViewer(0.2f, 0.7f, ex, top);
    view.unitToViewer(0.2f, 0.3f, unused, bottom);
    view.unitToViewer(0.2f, 0.5f, unused, mid);
    ASSERT_GT(bottom - top, 60);
    struct Edge
    {
        int column, drawn, runs;
    };
    auto leftEdge = [&]() {
        const Pixels px{canvasShot(), canvas->getRawPlacedWidth()};
        Edge best{0, -1, 0};
        for (int x = ex - 1; x <= ex + 1; ++x)
        {
            Edge e{x, 0, 0};
            bool was = false;
            for (int y = top; y <= bottom; ++y)
            {
                const bool drawn = px(x, y) != px(x + 6, y);
                e.drawn += drawn;
                e.runs += drawn && !was;
                was = drawn;
            }
            if (e.drawn > best.drawn)
                best = e;
        }
        return best;
    };
    const int rows = bottom - top + 1;
    const Edge dashed = leftEdge();
    EXPECT_GT(dashed.drawn, rows / 4) << "drawn";
    EXPECT_LT(dashed.drawn, rows * 3 / 4) << "dashed, 4 on and 4 off";
    EXPECT_GE(dashed.runs, rows / 16);
    const auto none = pick(dashed.column, mid);
    EXPECT_TRUE(none.first != handles || IV_OverlayObject::handleIndex(none.second) == 0)
        << "nothing to grab on a dashed edge";

    // A drag there changes nothing.
    const int undoBefore = undoSteps();
    pointerTo(dashed.column, mid);
    button(true);
    pointerTo(dashed.column + 40, mid);
    button(false);
    EXPECT_FLOAT_EQ(eval(pin, "bottom_left.x"), 0.2f);
    EXPECT_EQ(undoSteps(), undoBefore);

    // At the keyed frame the edge is solid and answers its pick value.
    project->setCurrentSample(UT_Frame(5.0f));
    pump();
    EXPECT_TRUE(handles->isEditable());
    const Edge solid = leftEdge();
    EXPECT_GE(solid.drawn, rows - 2) << "solid";
    EXPECT_EQ(solid.runs, 1);
    const auto hit = pick(solid.column, mid);
    EXPECT_EQ(hit.first, handles);
    EXPECT_EQ(hit.second, IV_OverlayObject::makePick(CIV_CornerPinObject::HANDLE, 3));

    // Continuous updating: the corners follow each step of the drag.
    state->setAutoUpdateMode(2, 0);
    ASSERT_TRUE(state->isContinuousUpdate());
    const int travel = view.myDisplayWidth / 10;
    pointerTo(solid.column, mid);
    button(true);
    std::vector<float> followed;
    for (int step = 1; step <= 4; ++step)
    {
        pointerTo(solid.column + travel * step / 4, mid);
        followed.push_back(eval(pin, "top_left.x"));
    }
    button(false);
    for (size_t i = 1; i < followed.size(); ++i)
        EXPECT_GT(followed[i], followed[i - 1]) << "step " << i << " reached the node";
    EXPECT_GT(followed.front(), 0.2f);
    const float moved = 0.2f + float(travel) / view.myDisplayWidthF;
    EXPECT_NEAR(eval(pin, "bottom_left.x"), moved, 2e-3);
    EXPECT_NEAR(eval(pin, "top_left.x"), moved, 2e-3);
    EXPECT_FLOAT_EQ(eval(pin, "bottom_left.y"), 0.2f) << "Shift not held, no vertical travel";
    EXPECT_FLOAT_EQ(eval(pin, "bottom_right.x"), 0.8f) << "the right corners stay";
    EXPECT_EQ(undoSteps(), undoBefore + 1) << "one undo step";
    EXPECT_EQ(undoName(), "corner pin change");
    // One undo puts the edge back.
    MSG_Undo::get()->undo();
    pump();
    EXPECT_FLOAT_EQ(eval(pin, "bottom_left.x"), 0.2f);
    EXPECT_FLOAT_EQ(eval(pin, "top_left.x"), 0.2f);
}

// The crop rectangle on its input: on an input under 56 pixels high its
// edges run the full length without corner marks; on a large one the
// marks sit at the corners with a gap before the edges start; an edge
// under the pointer is drawn in its highlight colour until the pointer
// leaves.
TEST_F(CIVTransformWindow, CropMarksOnlyOnLargeRectanglesAndEdgesLightUnderThePointer)
{
    OP_Node *small = make("plate", "small"), *large = plateOf(400, 300);
    OP_Node *cropSmall = make("crop", "cs"), *cropLarge = make("crop", "cl");
    ASSERT_TRUE(cropSmall->setInput(0, small));
    ASSERT_TRUE(cropLarge->setInput(0, large));
    open();
    // The bottom edge's row near the rectangle's bottom: the row where its
    // middle differs from the inside.
    struct Bottom
    {
        int left, right, row;
        unsigned long edge, inside;
    };
    auto bottomOf = [&](const CIV_CropObject &handles, const Pixels &px) {
        const IV_ViewInfo &rect = handles.getRect();
        int l = 0, r = 0, b = 0, mx = 0, my = 0, unused = 0;
        rect.unitToViewer(0.0f, 0.0f, l, b);
        rect.unitToViewer(1.0f, 0.0f, r, unused);
        rect.unitToViewer(0.5f, 0.5f, mx, my);
        Bottom out{l, r, b, 0, px(mx, my)};
        for (int y = b + 1; y >= b - 1; --y)
            if (px(mx, y) != out.inside && px(mx, y) != ~0ul)
            {
                out.row = y;
                out.edge = px(mx, y);
                break;
            }
        return out;
    };

    CIV_CropObject *handles = show<CIV_CropObject>(cropSmall);
    ASSERT_NE(handles, nullptr);
    // Panned off the canvas's border, where the bottom edge would be cut.
    state->setImagePan(60, 60);
    pump();
    ASSERT_EQ(handles->getRect().myDisplayHeight, 32) << "the small input at zoom 1";
    Pixels px{canvasShot(), canvas->getRawPlacedWidth()};
    const Bottom s = bottomOf(*handles, px);
    ASSERT_NE(s.edge, s.inside) << "the bottom edge is drawn";
    for (int x : {s.left + 3, s.left + 10, s.right - 10, s.right - 3})
        EXPECT_EQ(px(x, s.row), s.edge) << "the edge's colour at " << x - s.left;

    handles = show<CIV_CropObject>(cropLarge);
    ASSERT_NE(handles, nullptr);
    state->setImagePan(60, 60);
    pump();
    px = Pixels{canvasShot(), canvas->getRawPlacedWidth()};
    const Bottom b = bottomOf(*handles, px);
    ASSERT_NE(b.edge, b.inside);
    const unsigned long mark = px(b.left + 10, b.row);
    EXPECT_NE(mark, b.edge) << "a corner mark, in its own colour";
    EXPECT_NE(mark, b.inside);
    EXPECT_EQ(px(b.right - 10, b.row), mark) << "the bottom-right mark";
    EXPECT_EQ(px(b.left + 24, b.row), b.inside) << "the gap between the mark and the edge";
    EXPECT_EQ(px(b.left + 40, b.row), b.edge);

    // The pointer on the right edge lights it; the left edge stays.
    const IV_ViewInfo &rect = handles->getRect();
    int rx = 0, lx = 0, my = 0;
    rect.unitToViewer(1.0f, 0.5f, rx, my);
    rect.unitToViewer(0.0f, 0.5f, lx, my);
    auto column = [&](const Pixels &p, int x) {
        for (int c = x - 1; c <= x + 1; ++c)
            if (p(c, my) != b.inside)
                return c;
        return x;
    };
    const int right = column(px, rx), left = column(px, lx);
    const unsigned long plain = px(right, my);
    ASSERT_EQ(plain, px(left, my)) << "both edges in one colour";
    pointerTo(right, my);
    px = Pixels{canvasShot(), canvas->getRawPlacedWidth()};
    const unsigned long lit = px(right, my);
    EXPECT_NE(lit, plain) << "the edge under the pointer is highlighted";
    EXPECT_NE(lit, b.inside);
    EXPECT_EQ(px(left, my), plain);
    // Off the rectangle: plain again.
    pointerTo(right + 60, my);
    px = Pixels{canvasShot(), canvas->getRawPlacedWidth()};
    EXPECT_EQ(px(right, my), plain);
}

// The gradient line's end squares are drawn over the line and win the
// pick where both lie; a pointer drag of the end square moves only that
// end.
TEST_F(CIVTransformWindow, GradientEndSquaresWinThePickAndMoveOnlyTheirEnd)
{
    OP_Node *gradient = make("gradient", "g");
    ASSERT_NE(gradient, nullptr);
    const struct
    {
        const char *name;
        float value;
    } line[] = {{"line_start.x", 0.25f}, {"line_start.y", 0.3f}, {"line_end.x", 0.75f},
                {"line_end.y", 0.7f}};
    for (const auto &p : line)
    {
        PRM_Parm *parm = gradient->getParm(p.name);
        ASSERT_NE(parm, nullptr) << p.name;
        ASSERT_TRUE(parm->setValue(UT_Value(p.value), project->getCurrentSample(), false, false));
    }
    open();
    CIV_GradientObject *handles = show<CIV_GradientObject>(gradient);
    ASSERT_NE(handles, nullptr);
    const IV_ViewInfo &view = handles->getViewer();
    ASSERT_GT(view.myDisplayWidth, 100);
    int sx = 0, sy = 0, ex = 0, ey = 0, mx = 0, my = 0;
    view.unitToViewer(0.25f, 0.3f, sx, sy);
    view.unitToViewer(0.75f, 0.7f, ex, ey);
    view.unitToViewer(0.5f, 0.5f, mx, my);

    // Drawn: the square over the line at the end, the line between.
    const Pixels px{canvasShot(), canvas->getRawPlacedWidth()};
    const unsigned long square = px(ex, ey);
    int covered = 0;
    for (int y = ey - 2; y <= ey + 2; ++y)
        for (int x = ex - 2; x <= ex + 2; ++x)
            covered += px(x, y) == square;
    EXPECT_EQ(covered, 25) << "a filled square round the end";
    int onLine = -1;
    for (int y = my - 2; y <= my + 2 && onLine < 0; ++y)
        if (px(mx, y) != px(mx + 12, y) && px(mx, y) != square)
            onLine = y;
    EXPECT_GE(onLine, 0) << "the line through the middle, in another colour";

    // The pick: the squares where they lie on the line, the line between.
    EXPECT_EQ(pick(ex, ey), std::make_pair(static_cast<UI_Feel *>(handles),
                                           IV_OverlayObject::makePick(1, 2)));
    EXPECT_EQ(pick(sx, sy), std::make_pair(static_cast<UI_Feel *>(handles),
                                           IV_OverlayObject::makePick(1, 1)));
    if (onLine >= 0)
    {
        EXPECT_EQ(pick(mx, onLine), std::make_pair(static_cast<UI_Feel *>(handles),
                                                   IV_OverlayObject::makePick(1, 3)));
    }

    // A drag of the end square moves the end only.
    pointerTo(ex, ey);
    button(true);
    pointerTo(ex + 20, ey - 15);
    pointerTo(ex + 40, ey - 30);
    button(false);
    EXPECT_NEAR(eval(gradient, "line_end.x"), 0.75f + 40.0f / view.myDisplayWidthF, 3e-3);
    EXPECT_NEAR(eval(gradient, "line_end.y"), 0.7f + 30.0f / view.myDisplayHeightF, 3e-3);
    EXPECT_FLOAT_EQ(eval(gradient, "line_start.x"), 0.25f);
    EXPECT_FLOAT_EQ(eval(gradient, "line_start.y"), 0.3f);
}
