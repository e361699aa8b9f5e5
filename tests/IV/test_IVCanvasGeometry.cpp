// The canvas's arithmetic without a window: the wipe region in pixels, the
// zoom control's values, the channel codes between the state and the
// blitter, window rows against canvas rows, the error text's colour
// against the outside colour, and the order of overlays on the canvas.

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IV_AbsContextMenu.h"
#include "IV_DockScrollArea.h"
#include "IV_DockWorkArea.h"
#include "LO_SliderInfinite.h"
#include "SI_Looks.h"
#include "SI_SliderInfinite.h"
#include "IV_ImgGenerator.h"
#include "UI_Color.h"
#include "IV_Overlay.h"
#include "IV_OverlayCreator.h"
#include "IV_State.h"
#include "UI_Action.h"
#include "UI_ActionDirection.h"
#include "RE_Event.h"
#include "RE_ImageBlit.h"

#include "IV_TestSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Checks the canvas through its static conversion helpers first and then with overlays, scroll and
// zoom values, picks and menus attached to a viewer state. The later tests share one pattern: a
// canvas or work area is given the fixture's state, input goes in as hand-built events or value
// changes, and the result is read back from the state, the canvas or a logging overlay. Where a
// change may travel through the message queue, the queue is pumped before reading. These tests end
// by setting the state to null, so the canvas lets go of it before either is destroyed.
TEST(IVCanvasGeometry, WipeRegionInPixels)
{
    struct
    {
        float region[4];
        int width, height;
        // Left, bottom, width and height in pixels. The sizes come out one larger than the plain
        // product: 0.5 of 400 gives 201 and 0.5 of 300 gives 151, while the origin 0.25 of 400
        // stays 100. If either canvas dimension is 0, both sizes are 0 without the extra pixel,
        // though the origin is still computed.
        int box[4];
    } cases[] = {
        {{0.25f, 0.25f, 0.5f, 0.5f}, 400, 300, {100, 75, 201, 151}},
        {{0.0f, 0.0f, 1.0f, 1.0f}, 10, 20, {0, 0, 11, 21}},
        {{0.5f, 0.5f, 0.25f, 0.25f}, 0, 300, {0, 150, 0, 0}},
        {{0.5f, 0.5f, 0.25f, 0.25f}, 400, 0, {200, 0, 0, 0}},
    };
    for (const auto &c : cases)
    {
        int box[4];
        IV_DockScrollArea::wipeRegionPixels(c.region, c.width, c.height, box[0], box[1], box[2],
                                            box[3]);
        EXPECT_EQ(std::vector<int>(box, box + 4), std::vector<int>(c.box, c.box + 4))
            << c.width << " x " << c.height;
    }
}

TEST(IVCanvasGeometry, ZoomControlAndChannelCodes)
{
    struct
    {
        float value;
        // The zoom has no 0 and no -1: values that round to 0 give 1, and those that round to -1
        // give -2. So 0.4 becomes 1 and -0.6 becomes -2, while 2.4 simply rounds to 2.
        int zoom;
    } zooms[] = {{0, 1}, {-1, -2}, {1, 1}, {2.4f, 2}, {-2, -2}, {-16, -16}, {16, 16},
                 {-0.6f, -2}, {0.4f, 1}};
    for (const auto &z : zooms)
        EXPECT_EQ(IV_DockScrollArea::zoomFromControl(z.value), z.zoom) << z.value;

    struct
    {
        // The two sides number colour and luminance the opposite way round: the state's -2 is the
        // blitter's -1, and the state's -1 is the blitter's -2. Codes from 0 up pass unchanged.
        // Each pair is checked in both directions, so the two functions must stay inverses.
        int state, blit;
    } channels[] = {{-2, RE_ImageBlit::VIEW_COLOR}, {-1, RE_ImageBlit::VIEW_LUMINANCE},
                    {0, 0},
                    {3, 3}};
    for (const auto &c : channels)
    {
        EXPECT_EQ(IV_DockScrollArea::toBlitChannel(c.state), c.blit);
        EXPECT_EQ(IV_DockScrollArea::toStateChannel(c.blit), c.state);
    }
    // The table above uses the names, so it would not notice if the constants themselves changed;
    // these two lines pin the numbers.
    EXPECT_EQ(RE_ImageBlit::VIEW_COLOR, -1);
    EXPECT_EQ(RE_ImageBlit::VIEW_LUMINANCE, -2);

    // Window rows count down from the top and canvas rows up from the bottom, so row y becomes
    // height - 1 - y: 300 - 1 - 0 = 299.
    EXPECT_EQ(IV_DockScrollArea::windowToCanvasY(0, 300), 299);
    EXPECT_EQ(IV_DockScrollArea::windowToCanvasY(299, 300), 0);
}

TEST(IVCanvasGeometry, ErrorTextColourKeepsItsDistance)
{
    auto rgb = [](float r, float g, float b) { return UT_Color(UT_Color::RGB, r, g, b); };
    // Compares with a tolerance because an inverted component such as 1 - 0.1f need not equal 0.9f
    // bit for bit.
    auto same = [](const UT_Color &a, const UT_Color &b) {
        return std::fabs(a[0] - b[0]) < 1e-5f && std::fabs(a[1] - b[1]) < 1e-5f &&
               std::fabs(a[2] - b[2]) < 1e-5f;
    };
    // Far enough: kept; too close: inverted; inverted still close (grey on
    // grey): brightened.
    EXPECT_TRUE(same(IV_DockScrollArea::contrastColor(rgb(1, 1, 1), rgb(0, 0, 0)), rgb(1, 1, 1)));
    EXPECT_TRUE(same(IV_DockScrollArea::contrastColor(rgb(0.1f, 0.1f, 0.1f), rgb(0, 0, 0)),
                     rgb(0.9f, 0.9f, 0.9f)));
    // Inverting 0.5 gives 0.5 again, which is no distance at all from the outside colour, so the
    // result has to be white.
    EXPECT_TRUE(same(IV_DockScrollArea::contrastColor(rgb(0.5f, 0.5f, 0.5f), rgb(0.5f, 0.5f, 0.5f)),
                     rgb(1, 1, 1)));
}

namespace {

// Creators take a build function, but these tests construct their overlays directly, so this one
// has nothing to build.
IV_Overlay *
noOverlay(UI_Object *, IV_State *, const char *)
{
    return nullptr;
}

class IVCanvasOverlays : public IV_StateFixture
{
};

} // namespace

TEST_F(IVCanvasOverlays, NodeOverlaysStayOnTopAndTheLastInputOverlayTakesInput)
{
    // The creators are declared before the canvas and so are destroyed after it; the overlays are
    // constructed with pointers to them.
    IV_OverlayCreator plain("Plain", "plain", noOverlay);
    // The fourth argument marks a node overlay, the fifth one that takes input; both are off when
    // left out.
    IV_OverlayCreator node("Node", "node", noOverlay, true);
    IV_OverlayCreator input("Input", "input", noOverlay, false, true);
    IV_DockScrollArea canvas(100, 80);
    canvas.setState(state.get());
    EXPECT_EQ(canvas.getInputOverlay(), nullptr);

    auto *n1 = new IV_Overlay(state.get(), &node);
    auto *p1 = new IV_Overlay(state.get(), &plain);
    auto *i1 = new IV_Overlay(state.get(), &input);
    auto *n2 = new IV_Overlay(state.get(), &node);
    auto *p2 = new IV_Overlay(state.get(), &plain);
    for (IV_Overlay *o : {n1, p1, i1, n2, p2})
        canvas.addOverlay(o);
    // Later children lie on top. A plain or input overlay goes in after the others of its kind but
    // below the first node overlay: p1 and i1 slip under n1, n2 goes to the end, and p2 lands
    // between i1 and n1. Order of adding is kept within each group.
    EXPECT_EQ(canvas.getChildren(), (std::vector<UI_Feel *>{p1, i1, p2, n1, n2}));
    EXPECT_EQ(canvas.getInputOverlay(), i1);

    // Every overlay covers the canvas, and the state learns the size.
    canvas.layout();
    for (UI_Feel *child : canvas.getChildren())
    {
        EXPECT_EQ(child->getRequestedWidth(), 100);
        EXPECT_EQ(child->getRequestedHeight(), 80);
    }
    int w, h;
    state->getViewerSize(w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 80);
    canvas.setState(nullptr);
}

namespace {

// An overlay that logs the pointer input it is handed.
class InputOverlay : public IV_Overlay
{
public:
    InputOverlay(IV_State *state, const IV_OverlayCreator *creator)
        : IV_Overlay(state, creator)
    {
    }
    void enter(RE_Event &) override { log.push_back("enter"); }
    void leave(RE_Event &) override { log.push_back("leave"); }
    void mouseMove(RE_Event &) override { log.push_back("move"); }
    void leftPress(RE_Event &) override { log.push_back("press"); }
    void leftDrag(RE_Event &) override { log.push_back("drag"); }
    void leftRelease(RE_Event &) override { log.push_back("release"); }
    void nudgeStep(int direction, bool large) override
    {
        log.push_back("nudge " + std::to_string(direction) + (large ? " large" : " small"));
    }
    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        // Logs an action that arrives as a message, so a nudge delivered both by nudgeStep and by
        // dispatch would leave two entries instead of one.
        if (auto *action = dynamic_cast<UI_Action *>(msg))
        {
            log.push_back("action " + std::to_string(action->getType()));
            return nullptr;
        }
        return IV_Overlay::handleMessage(msg);
    }
    std::vector<std::string> log;
};

} // namespace

TEST_F(IVCanvasOverlays, InputGoesToTheInputOverlayAndTheMouseIsTracked)
{
    IV_OverlayCreator plain("Plain", "plain", noOverlay);
    IV_OverlayCreator input("Input", "input", noOverlay, false, true);
    IV_DockScrollArea canvas(100, 80);
    canvas.setState(state.get());
    canvas.layout();
    auto event = [](int x, int y) { return RE_Event(MSG_Address(), RE_Event::MOTION, nullptr, 0, x, y); };

    // Without an input overlay the canvas holds the pointer from the press
    // to the release.
    RE_Event e = event(10, 10);
    canvas.leftPress(e);
    EXPECT_EQ(UI_Feel::getGrabFeel(), &canvas);
    canvas.leftRelease(e);
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);

    // This overlay is added second and so lies above the taker, yet it must get nothing: the
    // creator's input flag decides, not the stacking.
    auto *other = new InputOverlay(state.get(), &plain);
    auto *taker = new InputOverlay(state.get(), &input);
    canvas.addOverlay(taker);
    canvas.addOverlay(other);
    // The order is that of a real gesture, with the release after the press, so the grab can be
    // checked as free afterwards.
    for (auto op : {&IV_DockScrollArea::enter, &IV_DockScrollArea::mouseMove,
                    &IV_DockScrollArea::leftPress, &IV_DockScrollArea::leftDrag,
                    &IV_DockScrollArea::leftRelease, &IV_DockScrollArea::leave})
    {
        // The handlers take the event by non-const reference, so each gets a fresh one.
        RE_Event copy = event(30, 20);
        (canvas.*op)(copy);
    }
    EXPECT_EQ(taker->log, (std::vector<std::string>{"enter", "move", "press", "drag", "release",
                                                    "leave"}));
    EXPECT_TRUE(other->log.empty());
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);

    // A nudge moves the input overlay's edit, once, without the message
    // being dispatched to the overlay again.
    taker->log.clear();
    UI_ActionDirection nudge(MSG_Address(), UI_Action::NUDGE, UI_Action::LEFT, true);
    canvas.handleMessage(&nudge);
    // The 2 is UI_Action::LEFT as handed to nudgeStep, and "large" comes from the final true of
    // the message.
    EXPECT_EQ(taker->log, std::vector<std::string>{"nudge 2 large"});
    EXPECT_TRUE(other->log.empty());

    // The mouse position is the image pixel under the pointer, rows counted
    // upwards.
    int x, y;
    state->getMousePosition(x, y);
    // Window row 20 of 80 is canvas row 59; viewerToImage then converts both coordinates in place.
    int ix = 30, iy = 80 - 1 - 20;
    state->viewerToImage(ix, iy, true);
    EXPECT_EQ(x, ix);
    EXPECT_EQ(y, iy);
    canvas.setState(nullptr);
}

TEST_F(IVCanvasOverlays, ScrollValuesAndZoomControlMoveTheState)
{
    IV_DockScrollArea canvas(100, 80);
    canvas.setState(state.get());
    auto zoom = [&] {
        int x, y;
        state->getZoomFactor(false, x, y);
        return std::vector<int>{x, y};
    };
    struct
    {
        float value;
        // 1 is a finished change, 2 a change during a drag and 3 the start of a drag.
        int reason;
        std::vector<int> zoom;
        float shown;
    } cases[] = {
        {3, 1, {3, 3}, 3},
        {0, 1, {1, 1}, 1},
        {-1, 1, {-2, -2}, -2},
        {2.4f, 2, {2, 2}, 2.4f},  // while dragging the value stays as dragged
        {4, 3, {2, 2}, 4},        // the start of a drag moves nothing
    };
    // The rows build on each other: the last one expects zoom 2 because that is what the row
    // before it left behind.
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.value);
        canvas.getZoomValue().setFloat(c.value);
        // Setting the float alone announces nothing; this call tells the canvas, with the reason
        // that decides how it reacts.
        canvas.getZoomValue().changed(nullptr, c.reason);
        pump();
        EXPECT_EQ(zoom(), c.zoom);
        // After a finished change the control shows the zoom really used, so 0 turns into 1 and -1
        // into -2.
        EXPECT_FLOAT_EQ(canvas.getZoomValue().getFloat(), c.shown);
    }
    // The difference between the axes stays.
    state->setZoomFactor(3, 2);
    canvas.getZoomValue().setFloat(4);
    canvas.getZoomValue().changed(nullptr, 1);
    pump();
    // The control holds the vertical zoom. Going from 2 to 4 there carries the horizontal one
    // along with its lead of 1, from 3 to 5.
    EXPECT_EQ(zoom(), (std::vector<int>{5, 4}));

    canvas.getScrollXValue().setFloat(10.4f);
    canvas.getScrollYValue().setFloat(-7.0f);
    // Only the horizontal value announces a change, yet the vertical pan is expected to follow, so
    // one notice must apply both values.
    canvas.getScrollXValue().changed(nullptr, 1);
    pump();
    int x, y;
    state->getImagePan(x, y);
    // The horizontal pan is the scroll value rounded and negated, 10.4 to -10; the vertical one
    // keeps its sign.
    EXPECT_EQ(x, -10);
    EXPECT_EQ(y, -7);
    canvas.setState(nullptr);
}

TEST_F(IVCanvasOverlays, PicksSampleTheSourceImage)
{
    // A source image whose pixel (x, y) holds x + 1000 y.
    IM_ImgDesc desc(IM_Region(64, 48), IM_BitDepth::FLOAT32, 1);
    auto *generator = new IV_ImgGenerator(state.get(), 0);
    generator->setSource(new IS_FakeSource(desc, {0.0f}));
    state->setImageGenerator(generator, 0);
    std::unique_ptr<IM_Img> image(IM_Img::create(desc, "ramp"));
    ASSERT_TRUE(image);
    // With x below 64 each pixel's value is unique, and the largest, 47063, is exact in a float,
    // so a picked value tells which pixel was read.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            *static_cast<float *>(image->getPixelAddr(x, y)) = float(x + 1000 * y);
    state->setSourceImage(image.get(), 0);
    ASSERT_NE(state->getSourceImage(0), nullptr);

    IV_DockScrollArea canvas(100, 80);
    canvas.setState(state.get());
    canvas.layout();
    UI_Color color;
    RE_Event probe(MSG_Address{});
    EXPECT_EQ(canvas.pickAccepts(color.getAddress(), probe), &canvas);
    auto pixelAt = [&](int wx, int wy) {
        int x = wx, y = 80 - 1 - wy;
        state->viewerToImage(x, y, true);
        return std::make_pair(x, y);
    };
    // Phase 3 is the press, 2 the drag and 1 the release.
    auto pick = [&](int phase, int wx, int wy) {
        RE_Event e(MSG_Address(), RE_Event::MOTION, nullptr, 0, wx, wy);
        canvas.pickNotify(color.getAddress(), phase, e);
    };
    auto components = [&] {
        std::vector<float> out;
        color.getComponents(out);
        return out;
    };

    // Points, averaged; a point picked twice counts once.
    color.setPickStyle(1);
    color.setPickMode(0);
    pick(3, 20, 60);
    pick(2, 20, 60);
    pick(1, 30, 50);
    auto a = pixelAt(20, 60), b = pixelAt(30, 50);
    // The expected values are computed from these coordinates, so they mean something only if both
    // points hit the image.
    ASSERT_TRUE(a.first >= 0 && a.first < 64 && a.second >= 0 && a.second < 48);
    ASSERT_TRUE(b.first >= 0 && b.first < 64 && b.second >= 0 && b.second < 48);
    float va = float(a.first + 1000 * a.second), vb = float(b.first + 1000 * b.second);
    ASSERT_FALSE(components().empty());
    // Had the repeated point counted twice, the result would be (2 va + vb) / 3.
    EXPECT_FLOAT_EQ(components()[0], (va + vb) / 2);

    // A box from the press to the release, its maximum.
    color.setPickStyle(0);
    color.setPickMode(2);
    pick(3, 30, 50);
    pick(2, 25, 55);
    pick(1, 20, 60);
    ASSERT_FALSE(components().empty());
    // The press lies to the right of and above the release, and the ramp grows in both directions,
    // so the box's maximum sits on a picked corner.
    EXPECT_FLOAT_EQ(components()[0], std::max(va, vb));
    canvas.setState(nullptr);
}

namespace {

class CountingMenu : public IV_AbsContextMenu
{
public:
    // Records which buffer was asked for and returns no strip, so the popper has nothing to open.
    UI_MenuStrip *prepareMenu(IV_State &, int buffer) override
    {
        buffers.push_back(buffer);
        return nullptr;
    }
    std::vector<int> buffers;
};

} // namespace

TEST_F(IVCanvasOverlays, RightButtonAsksForTheCurrentBuffersMenu)
{
    IV_OverlayCreator plain("Plain", "plain", noOverlay);
    IV_DockScrollArea canvas(100, 80);
    canvas.setState(state.get());
    CountingMenu menu;
    canvas.setContextMenu(&menu);
    RE_Event e(MSG_Address{}, RE_Event::RIGHT_PRESS, nullptr, 0, 10, 10);
    canvas.rightPress(e);
    state->setCurrentBuffer(1);
    // An overlay hands the right button to the canvas.
    auto *overlay = new IV_Overlay(state.get(), &plain);
    canvas.addOverlay(overlay);
    overlay->rightPress(e);
    // The 0 comes from the press on the canvas itself, the 1 from the press passed on by the
    // overlay after the current buffer changed.
    EXPECT_EQ(menu.buffers, (std::vector<int>{0, 1}));
    EXPECT_FALSE(canvas.getMenuPopper().isOpen());
    canvas.rightRelease(e);
    // A disabled canvas shows no menu.
    canvas.setEnabled(false);
    canvas.rightPress(e);
    EXPECT_EQ(menu.buffers.size(), 2u);
    canvas.setState(nullptr);
}

TEST_F(IVCanvasOverlays, WorkAreaValuesDriveTheCanvas)
{
    IV_DockWorkArea area;
    IV_DockScrollArea *canvas = area.getCanvas();
    ASSERT_NE(canvas, nullptr);
    area.setState(state.get());
    EXPECT_EQ(canvas->getState(), state.get());
    // The scroll area's own values are the canvas's.
    ASSERT_NE(canvas->getScrollX(), nullptr);
    // Compares addresses, not numbers: the canvas and the scroll area must share the same value
    // objects, or moving a scroll bar would not reach the canvas.
    EXPECT_EQ(&canvas->getScrollXValue(), canvas->getScrollX());
    EXPECT_EQ(&canvas->getZoomValue(), canvas->getScaleY());

    canvas->getZoomValue().setFloat(3.0f);
    canvas->getZoomValue().changed(nullptr, 1);
    canvas->getScrollXValue().setFloat(12.0f);
    canvas->getScrollXValue().changed(nullptr, 1);
    pump();
    int x, y;
    state->getZoomFactor(false, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
    state->getImagePan(x, y);
    EXPECT_EQ(x, -12);
    // Clearing the state on the work area must clear it on the canvas too.
    area.setState(nullptr);
    EXPECT_EQ(canvas->getState(), nullptr);
}

TEST_F(IVCanvasOverlays, JogSlidersStepByHundredAndFifty)
{
    // The looks must be running before the work area creates its sliders; the inner block destroys
    // the area before they are stopped.
    ASSERT_TRUE(SI_Looks::start());
    {
        IV_DockWorkArea area;
        for (SI_SliderInfinite *slider : {area.getHorizontalSlider(), area.getVerticalSlider()})
        {
            ASSERT_NE(slider, nullptr);
            LO_SliderInfinite *look = slider->getSliderLook();
            ASSERT_NE(look, nullptr);
            EXPECT_EQ(look->getLineSpacing(), 100);
            EXPECT_EQ(look->getTickSpacing(), 50);
        }
    }
    SI_Looks::stop();
}
