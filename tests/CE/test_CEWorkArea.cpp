// The curve work area under X: where its canvas, axes and fit button go,
// the time axis labels of the default window, panning and Ctrl-zooming on
// the axes with either button, the fit of flat curves, and the time
// scooter's drag and its line.

#include "CE_BuiltIns.h"
#include "CE_CurveBrowserExtList.h"
#include "CE_CurveBrowserInfoPanel.h"
#include "CE_CurveBrowserMM.h"
#include "CE_CurveBrowserMenu.h"
#include "CE_CurveLook.h"
#include "CE_CurvesFeel.h"
#include "CE_Dock.h"
#include "CE_DockAreaCurveBrowser.h"
#include "CE_DockAreaKeypointViewer.h"
#include "CE_FitButton.h"
#include "CE_ScrollAxis.h"
#include "CE_ScrollLook.h"
#include "CE_State.h"
#include "CE_TestCurve.h"
#include "CE_TestSupport.h"
#include "CE_TimeScooter.h"
#include "CE_TimeScooterLook.h"
#include "CE_WorkArea.h"
#include "CE_AttributesList.h"
#include "RE_Font.h"
#include "COPUI_Environment.h"
#include "LO_Attributes.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "PI_CurveIDList.h"
#include "PI_CurveIO.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "UT_CharString.h"
#include "UT_Frame.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <memory>

namespace {

// Drives a whole curve work area on a real drawing surface and checks it by its geometry, its
// viewport and the pixels it draws. The fixture builds a state and an area that share one
// viewport: the layout sets its pixel size, while drags, fits and direct calls set its ranges.
// Mouse input goes straight to the handlers of the axes and the scooter, with no window event loop
// between. Drawing cases set a range, draw between beginBlack and endAndRead, and then look for
// known colours. The last two cases go further, through curve files and a whole editor window.
class CEWorkArea : public CE_DrawFixture
{
protected:
    void TearDown() override
    {
        // The area was given a bare pointer to the state, so it has to go first. Both go before
        // the base fixture takes down what they were built on.
        area.reset();
        state.reset();
        CE_DrawFixture::TearDown();
    }
    void build(int width = W, int height = H)
    {
        // The order counts: the area needs the state, the state needs the area's canvas, and the
        // layout needs the geometry. Only after layout does the viewport have the canvas's pixel
        // size, which the cases read right after this call.
        state = std::make_unique<CE_State>(env.get());
        area = std::make_unique<CE_WorkArea>(false, env.get(), state.get());
        state->setCanvas(area->getCanvas());
        area->setGeometry(0, 0, width, height);
        area->layout();
        area->setOpen(true);
    }
    static RE_Event event(int type, int x, int y, unsigned modifiers = 0)
    {
        return RE_Event(MSG_Address(), type, nullptr, modifiers, x, y);
    }
    void range(float &start, float &end, float &top, float &bottom)
    {
        state->getViewport().getTimeRange(start, end);
        state->getViewport().getValueRange(top, bottom);
    }
    // A press at (x, y), a drag to (x + dx, y + dy) and a release there.
    void dragAxis(CE_ScrollAxis *axis, bool middle, int x, int y, int dx, int dy,
                  unsigned modifiers)
    {
        RE_Event press = event(middle ? RE_Event::MIDDLE_PRESS : RE_Event::LEFT_PRESS, x, y,
                               modifiers);
        RE_Event drag = event(RE_Event::MOTION, x + dx, y + dy, modifiers);
        RE_Event release = event(middle ? RE_Event::MIDDLE_RELEASE : RE_Event::LEFT_RELEASE,
                                 x + dx, y + dy, modifiers);
        // The motion event is the same for both buttons; only the handler it is passed to tells
        // them apart. The whole distance is covered by a single drag call.
        if (middle)
        {
            axis->middlePress(press);
            axis->middleDrag(drag);
            axis->middleRelease(release);
        }
        else
        {
            axis->leftPress(press);
            axis->leftDrag(drag);
            axis->leftRelease(release);
        }
    }

    // Declared ahead of the area, so that the area is also destroyed first when the members go
    // without a reset.
    std::unique_ptr<CE_State> state;
    std::unique_ptr<CE_WorkArea> area;
};

TEST_F(CEWorkArea, AxesAlongTheCanvasAndTheButtonInTheCorner)
{
    build();
    // The axes' natural sizes fix the whole layout: the value axis gives the width of the left
    // column, the time axis the height of the bottom row, the canvas takes the rest and the button
    // fills the corner they leave.
    int w1, h1, w2, h2;
    area->getValueAxis()->getNaturalSize(w1, h1);
    area->getTimeAxis()->getNaturalSize(w2, h2);
    ASSERT_GT(w1, 12);
    ASSERT_GT(h2, 16);
    struct Rect
    {
        UI_Feel *feel;
        int x, y, w, h;
    } rects[] = {
        {area->getValueAxis(), 0, 0, w1, H - h2},
        {area->getTimeAxis(), w1, H - h2, W - w1, h2},
        {area->getFitButton(), 0, H - h2, w1, h2},
        {area->getCanvas(), w1, 0, W - w1, H - h2},
    };
    for (const Rect &r : rects)
    {
        EXPECT_EQ(r.feel->getRequestedX(), r.x);
        EXPECT_EQ(r.feel->getRequestedY(), r.y);
        EXPECT_EQ(r.feel->getRequestedWidth(), r.w);
        EXPECT_EQ(r.feel->getRequestedHeight(), r.h);
    }
    int x, y, w, h;
    // The viewport must take the canvas's size and not the work area's, or times and pixels would
    // disagree by the width of the value axis.
    state->getViewport().getPixelRect(x, y, w, h);
    EXPECT_EQ(w, W - w1);
    EXPECT_EQ(h, H - h2);
    // The scooter covers the canvas.
    ASSERT_NE(area->getCanvas()->getTimeScooter(), nullptr);
    EXPECT_EQ(area->getCanvas()->getTimeScooter()->getRequestedWidth(), W - w1);
}

TEST_F(CEWorkArea, TimeAxisLabelsEveryTwentyFrames)
{
    // Room for ten labels across the canvas.
    state = std::make_unique<CE_State>(env.get());
    {
        // Building an area is enough to raise the tick spacing in its state, and the spacing stays
        // there after the area has gone. It is read from this state before build() replaces it
        // with a new one.
        CE_WorkArea probe(false, env.get(), state.get());
    }
    int sx, sy;
    state->getViewport().getTickSpacing(sx, sy);
    int w1, h1;
    build();
    area->getValueAxis()->getNaturalSize(w1, h1);
    // The canvas gets ten and a half slots. The spare half keeps the count at ten after
    // whole-number division, so the default 105 frames give 10.5 per slot and a step of 20.
    const int width = w1 + 10 * sx + sx / 2;
    // The surface is W pixels wide; a wider area would put ticks where no pixel can be read.
    ASSERT_LE(width, W);
    area->setGeometry(0, 0, width, H);
    area->layout();
    float step;
    int decimals;
    state->getViewport().getTimeStep(step, decimals);
    EXPECT_FLOAT_EQ(step, 20.0f);
    EXPECT_EQ(decimals, 0);

    beginBlack();
    area->draw(*r);
    const std::vector<unsigned long> p = endAndRead();
    dump(p, "workarea");
    const unsigned long light = pixelOf(UT_Color(UT_Color::RGB, 0.9f, 0.9f, 0.9f));
    const int axisTop = area->getTimeAxis()->getRequestedY();
    // The loop stops at 80 because frame 100 maps to the canvas width itself, one pixel past the
    // last column.
    for (int t = 0; t <= 80; t += 20)
    {
        int px, py;
        state->getViewport().toPixel(float(t), 0.0f, px, py);
        // Viewport pixels count from the canvas's left edge and the surface's from the window's,
        // hence the added w1. Row 3 of the axis crosses the ticks above their labels.
        EXPECT_EQ(at(p, w1 + px, axisTop + 3), light) << "tick at " << t;
        EXPECT_NE(at(p, w1 + px + 10, axisTop + 3), light) << "none beside " << t;
        // The label below the tick.
        int lit = 0;
        // Counts lit pixels in a strip 17 wide around the tick, starting below the row tested
        // above. Near an edge the strip can leave the surface, so x is checked before the pixel is
        // read.
        for (int y = axisTop + 9; y < H; ++y)
            for (int x = w1 + px - 8; x <= w1 + px + 8; ++x)
                lit += x >= 0 && x < W && at(p, x, y) == light;
        EXPECT_GT(lit, 3) << "label of " << t;
    }
}

// Frame numbers of seven digits take a tick step whose labels do not run
// together: consecutive ticks are further apart than the widest label.
TEST_F(CEWorkArea, LongTimeLabelsTakeAWiderStep)
{
    build();
    area->setGeometry(0, 0, 300, H);
    area->layout();
    // At this size a step chosen from the slot width alone could be too fine for its labels, so
    // the text width has to count as well.
    state->getViewport().setTimeRange(0.0f, 1100000.0f);
    beginBlack();
    area->draw(*r);
    const std::vector<unsigned long> p = endAndRead();
    dump(p, "longlabels");
    const unsigned long light = pixelOf(UT_Color(UT_Color::RGB, 0.9f, 0.9f, 0.9f));
    const int axisTop = area->getTimeAxis()->getRequestedY();
    std::vector<int> ticks;
    // A row through the ticks gives their columns in rising order. A tick two pixels wide would be
    // entered twice and fail the distance check with a gap of 1.
    for (int x = area->getTimeAxis()->getRequestedX(); x < 300; ++x)
        if (at(p, x, axisTop + 3) == light)
            ticks.push_back(x);
    // With fewer than two ticks the loop below would compare nothing and pass.
    ASSERT_GE(ticks.size(), 2u) << "the axis shows fewer than two ticks";
    const RE_Font *font = area->getTimeAxis()->getLook()->getFont();
    ASSERT_NE(font, nullptr);
    // The width is measured in the axis's own font, so the limit follows the font in use and not a
    // fixed number of pixels.
    const int label = font->getStringWidth("1000000");
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_GT(ticks[i] - ticks[i - 1], label) << "ticks at " << ticks[i - 1] << " and "
                                                  << ticks[i];
}

// Values of seven digits: the value axis widens to its widest label, so
// that no first digit is cut, and the canvas moves aside for it.
TEST_F(CEWorkArea, LargeValueLabelsWidenTheValueAxis)
{
    build();
    int before = 0, unused = 0;
    area->getValueAxis()->getNaturalSize(before, unused);
    // No layout() follows this change. The new axis width and the canvas's new position have to
    // come about by the time draw() is done.
    state->getViewport().setValueRange(1075000.0f, -86000.0f);
    beginBlack();
    area->draw(*r);
    const std::vector<unsigned long> p = endAndRead();
    dump(p, "largevalues");
    const RE_Font *font = area->getValueAxis()->getLook()->getFont();
    ASSERT_NE(font, nullptr);
    const int label = font->getStringWidth("1075000");
    const int axis = area->getValueAxis()->getRequestedWidth();
    EXPECT_GE(axis, label + 12);
    EXPECT_GT(axis, before);
    EXPECT_EQ(area->getCanvas()->getRequestedX(), axis);
    // The labels start inside the axis, right of its left edge.
    const unsigned long light = pixelOf(UT_Color(UT_Color::RGB, 0.9f, 0.9f, 0.9f));
    const int axisHeight = area->getValueAxis()->getRequestedHeight();
    // Starts at the axis width, which means "nothing found": if no label pixel is lit, the second
    // check below fails.
    int leftmost = axis;
    for (int y = 0; y < axisHeight; ++y)
        for (int x = 0; x < axis - 11; ++x)
            if (at(p, x, y) == light)
                leftmost = std::min(leftmost, x);
    EXPECT_GT(leftmost, 0);
    // A lit pixel has to lie more than half a long label left of the searched part's end. A short
    // label at the right would not reach that far, so it can't pass for a long one.
    EXPECT_LT(leftmost, axis - 11 - label / 2) << "no long label drawn";

    // Back to small values, the axis narrows again.
    state->getViewport().setValueRange(1.0f, 0.0f);
    beginBlack();
    area->draw(*r);
    endAndRead();
    EXPECT_EQ(area->getValueAxis()->getRequestedWidth(), before);
}

// A label that would run past an end of the time axis is left out: no
// label pixel touches the axis's ends, whatever the range.
TEST_F(CEWorkArea, TimeLabelsStayInsideTheAxis)
{
    build();
    area->setGeometry(0, 0, 300, H);
    area->layout();
    const unsigned long light = pixelOf(UT_Color(UT_Color::RGB, 0.9f, 0.9f, 0.9f));
    // The default window, seven-digit frames, a range that starts below zero, and one under a
    // frame wide, whose labels need decimals. Each puts its labels at other distances from the
    // ends.
    const struct
    {
        float start, end;
    } ranges[] = {{-5.0f, 100.0f}, {0.0f, 1100000.0f}, {-52500.0f, 1102500.0f}, {13.3f, 14.1f}};
    for (const auto &range : ranges)
    {
        state->getViewport().setTimeRange(range.start, range.end);
        beginBlack();
        area->draw(*r);
        const std::vector<unsigned long> p = endAndRead();
        const int axisX = area->getTimeAxis()->getRequestedX();
        const int axisTop = area->getTimeAxis()->getRequestedY();
        int lit = 0, atEnds = 0;
        // Starts below the ticks, so that a tick standing right at an end is not taken for a cut
        // label.
        for (int y = axisTop + 11; y < H; ++y)
            for (int x = axisX; x < 300; ++x)
                if (at(p, x, y) == light)
                {
                    ++lit;
                    // The two outermost columns on each side count as the ends: the area is 300
                    // wide, so on the right these are 298 and 299.
                    atEnds += x <= axisX + 1 || x >= 298;
                }
        // Without this check, an axis that drew no labels at all would pass the next one.
        EXPECT_GT(lit, 0) << "no label for " << range.start << " to " << range.end;
        EXPECT_EQ(atEnds, 0) << "a label cut at an end for " << range.start << " to "
                             << range.end;
    }
}

TEST_F(CEWorkArea, AxesPanAndCtrlZoomWithEitherButton)
{
    build();
    CE_ScrollAxis *time = area->getTimeAxis();
    CE_ScrollAxis *value = area->getValueAxis();
    float start, end, top, bottom;
    for (bool middle : {false, true})
    {
        state->getViewport().setTimeRange(0.0f, 100.0f);
        state->getViewport().setValueRange(2.0f, -2.0f);
        const int canvasW = state->getViewport().getPixelWidth();
        // The press at frame 25.
        const int x0 = canvasW / 4;
        float anchor, unused;
        // The anchor is read back from the viewport because a quarter of the canvas width is cut
        // to a whole pixel and may miss frame 25 slightly.
        state->getViewport().fromPixel(x0, 0, anchor, unused);
        dragAxis(time, middle, x0, 5, -100, 0, RE_Event::CTRL_KEY);
        range(start, end, top, bottom);
        EXPECT_NEAR(end - start, 200.0f, 0.01f) << "left 100 pixels doubles the span";
        // The frame under the press stays put and the start moves away from it by the zoom factor.
        // With the anchor at 25 that is 25 + 2 * (0 - 25) = -25, so the window runs from -25 to
        // 175.
        EXPECT_NEAR(anchor + 2.0f * (0.0f - anchor), start, 0.01f) << "about the press";
        state->getViewport().setTimeRange(0.0f, 100.0f);
        dragAxis(time, middle, x0, 5, 100, 0, RE_Event::CTRL_KEY);
        range(start, end, top, bottom);
        EXPECT_NEAR(end - start, 50.0f, 0.01f) << "right 100 pixels halves it";
        // The same rule with factor one half: 25 + 0.5 * (0 - 25) = 12.5, which is half the
        // anchor.
        EXPECT_NEAR(start, anchor * 0.5f, 0.01f);

        // The time drags have left the values at 2 to -2, a span of 4, so doubling gives 8.
        dragAxis(value, middle, 5, 40, 0, 100, RE_Event::CTRL_KEY);
        range(start, end, top, bottom);
        EXPECT_NEAR(top - bottom, 8.0f, 0.001f) << "down 100 pixels doubles the values";

        // Without Ctrl the axes pan: the curves follow the pointer.
        state->getViewport().setTimeRange(0.0f, 100.0f);
        state->getViewport().setValueRange(2.0f, -2.0f);
        float dt, dv;
        // Measured before the drags, while the ranges are still the ones set above; afterwards the
        // window has moved.
        state->getViewport().deltaFromPixels(40.0f, 30.0f, dt, dv);
        dragAxis(time, middle, 100, 5, 40, 0, 0);
        dragAxis(value, middle, 5, 40, 0, 30, 0);
        range(start, end, top, bottom);
        // The window moves against the pointer, so that the curves move with it. Dragging right
        // shows earlier frames, hence -dt. Dragging down gives a negative dv, so top and bottom
        // both rise: with 300 pixels for 4 units, 30 pixels make dv -0.4 and the top 2.4.
        EXPECT_FLOAT_EQ(start, -dt);
        EXPECT_FLOAT_EQ(end, 100.0f - dt);
        EXPECT_FLOAT_EQ(top, 2.0f - dv);
        EXPECT_FLOAT_EQ(bottom, -2.0f - dv);
    }
    // A drag without a press of its own changes nothing.
    state->getViewport().setTimeRange(0.0f, 100.0f);
    // Both buttons were released in the loop, so no press is pending on the axis when this motion
    // arrives.
    RE_Event drag = event(RE_Event::MOTION, 300, 5);
    time->leftDrag(drag);
    range(start, end, top, bottom);
    EXPECT_FLOAT_EQ(start, 0.0f);
}

TEST_F(CEWorkArea, FitShowsFlatCurvesDownOrUpToZero)
{
    build();
    struct Case
    {
        float constant;
        float top, bottom;
    } cases[] = {{3.0f, 3.3f, -0.3f}, {-3.0f, 0.3f, -3.3f}};
    OP_Node *node = plate("a");
    for (const Case &c : cases)
    {
        state->getViewport().setTimeRange(-5.0f, 100.0f);
        // The second curve is added for the same node and address as the first, and the expected
        // window holds only the new one. With both counted, values from -3 to 3 would give 3.6 and
        // -3.6 instead.
        area->getCanvas()->addCurve(new CE_TestCurve("size", c.constant), node, MSG_Address(1));
        area->fitCurves();
        float start, end, top, bottom;
        range(start, end, top, bottom);
        EXPECT_NEAR(top, c.top, 1e-5f) << c.constant;
        EXPECT_NEAR(bottom, c.bottom, 1e-5f) << c.constant;
        EXPECT_FLOAT_EQ(start, -5.0f) << "a keyless curve leaves the frames";
        EXPECT_FLOAT_EQ(end, 100.0f);
    }
    // With no curve nothing changes.
    area->getCanvas()->clearCurves();
    // An unusual range, so that a fit falling back to some default window would be noticed.
    state->getViewport().setValueRange(7.0f, 6.0f);
    area->fitCurves();
    float start, end, top, bottom;
    range(start, end, top, bottom);
    EXPECT_FLOAT_EQ(top, 7.0f);
    EXPECT_FLOAT_EQ(bottom, 6.0f);
}

TEST_F(CEWorkArea, ScooterSetsTheNearestWholeFrame)
{
    build();
    CE_TimeScooter *scooter = area->getCanvas()->getTimeScooter();
    ASSERT_NE(scooter, nullptr);
    // Ten pixels per frame.
    const int canvasW = state->getViewport().getPixelWidth();
    // The start is 0, so a pixel divided by ten is its frame, whatever width the canvas got.
    state->getViewport().setTimeRange(0.0f, float(canvasW) / 10.0f);
    struct Case
    {
        int x;
        float frame;
    } cases[] = {{124, 12.0f}, {125, 13.0f}, {301, 30.0f}};
    for (const Case &c : cases)
    {
        // The press is at pixel 10 in all cases; the result must come from where the drag ends,
        // not from where it began.
        RE_Event press = event(RE_Event::LEFT_PRESS, 10, 10);
        scooter->leftPress(press);
        EXPECT_TRUE(scooter->getScooterLook()->isDragging());
        RE_Event drag = event(RE_Event::MOTION, c.x, 10);
        scooter->leftDrag(drag);
        // While dragging, the time keeps its fraction: 124 gives 12.4. Rounding comes with the
        // release, where 12.4 becomes 12, 12.5 goes up to 13 and 30.1 becomes 30.
        EXPECT_NEAR(scooter->getScooterLook()->getDragTime(), float(c.x) / 10.0f, 1e-4f);
        RE_Event release = event(RE_Event::LEFT_RELEASE, c.x, 10);
        scooter->leftRelease(release);
        EXPECT_FALSE(scooter->getScooterLook()->isDragging());
        EXPECT_FLOAT_EQ(float(project->getCurrentSample()), c.frame) << c.x;
    }

    // The line stands at the current frame, in the scooter's colour.
    beginBlack();
    area->draw(*r);
    const std::vector<unsigned long> p = endAndRead();
    const unsigned long blue = pixelOf(
        CE_AttributesList::get()->getAttributes(CE_AttributesList::SCOOTER)->getForeground());
    int px, py;
    // The last case above left the project at frame 30, so the line is looked for there. Another
    // case added at the end of that table would move it.
    state->getViewport().toPixel(30.0f, 0.0f, px, py);
    const int x0 = area->getCanvas()->getRequestedX();
    EXPECT_GE(countColumn(p, x0 + px, blue), state->getViewport().getPixelHeight() - 2);
    // Three columns further on there must be none of the colour, which rules out a filled area as
    // the source of the count.
    EXPECT_EQ(countColumn(p, x0 + px + 3, blue), 0);
}

TEST_F(CEWorkArea, ScooterWithoutAProjectDoesNothing)
{
    COPUI_Environment bare(nullptr);
    state = std::make_unique<CE_State>(&bare);
    // Put together by hand because build() uses the fixture's environment, which has a project.
    area = std::make_unique<CE_WorkArea>(false, &bare, state.get());
    CE_TimeScooter *scooter = area->getCanvas()->getTimeScooter();
    ASSERT_NE(scooter, nullptr);
    RE_Event press = event(RE_Event::LEFT_PRESS, 10, 10);
    scooter->leftPress(press);
    EXPECT_FALSE(scooter->getScooterLook()->isDragging());
    // The press must not leave the mouse grabbed either: no drag is under way that would end with
    // a release.
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
    // The bare environment is local to this case, while the area and the state are members that
    // would outlive it until TearDown. Both have to go before it does.
    area.reset();
    state.reset();
}

// What a user does with one curve: shows it, fits the view to it, drags
// the time axis, saves it to a curve file and loads it back through the
// chooser's pieces and the plug-in.
TEST_F(CEWorkArea, ShowFitDragSaveAndLoadACurve)
{
    // Needed before the curve file parts at the end of this case; its counterpart is called last,
    // once the area is gone.
    ASSERT_TRUE(CE_BuiltIns::start());
    build();
    OP_Node *node = plate("plate1");
    auto *curve = new CE_TestCurve("size");
    curve->addKey(10.0f, 2.0f);
    curve->addKey(60.0f, 8.0f, FC_INTERP_EASE);
    curve->addKey(90.0f, 5.0f, FC_INTERP_LINEAR);
    // Keys count from 0 in the order of their frames, so this selects the one at frame 60.
    curve->select(1, true);
    curve->setLook(new CE_CurveLook(curve, &state->getViewport(),
                                    UT_Color(UT_Color::RGB, 0, 0, 0), 0));
    area->getCanvas()->addCurve(curve, node, MSG_Address(1));
    // The curve goes to both sides: to the canvas with its node, and into the state's set of shown
    // curves.
    ASSERT_TRUE(state->addCurve(curve));
    area->layout();
    const int x0 = area->getCanvas()->getRequestedX();
    auto shot = [&](const char *name) {
        beginBlack();
        area->draw(*r);
        std::vector<unsigned long> p = endAndRead();
        dump(p, name);
        return p;
    };
    // Only x needs a shift into window pixels: the canvas lies right of the value axis but starts
    // at the top of the area.
    auto keyPixel = [&](float t, float v, int &x, int &y) {
        state->getViewport().toPixel(t, v, x, y);
        x += x0;
    };
    // The default window shows only the first key (values 2 and up are
    // above the top but the key at value 2 sits on the top edge).
    shot("drive1_shown");

    area->fitCurves();
    float start, end, top, bottom;
    range(start, end, top, bottom);
    // The margins depend on the spans: 80 frames get a twentieth, 4, on each side, and 6 units get
    // a tenth, 0.6. The values don't start from 0 here, as they do for a flat curve.
    EXPECT_NEAR(start, 10.0f - 4.0f, 1e-4f);
    EXPECT_NEAR(end, 90.0f + 4.0f, 1e-4f);
    EXPECT_NEAR(top, 8.0f + 0.6f, 1e-3f);
    EXPECT_NEAR(bottom, 2.0f - 0.6f, 1e-3f);
    std::vector<unsigned long> p = shot("drive2_fit");
    const unsigned long white = pixelOf(UT_Color(UT_Color::RGB, 1, 1, 1));
    int kx, ky;
    keyPixel(90.0f, 5.0f, kx, ky);
    // Looks at the box's corner, 4 pixels out. The middle would tell nothing about an unselected
    // key, while the selected one below must be white in its centre.
    EXPECT_EQ(at(p, kx - 4, ky - 4), white) << "the last key's box";
    keyPixel(60.0f, 8.0f, kx, ky);
    EXPECT_EQ(at(p, kx, ky), white) << "the selected key is filled";

    // Dragging the time axis 80 pixels right moves the curve with it.
    dragAxis(area->getTimeAxis(), false, 200, 5, 80, 0, 0);
    // kx still holds the pixel worked out before the drag; it is only renewed by the next call.
    const int before = kx;
    keyPixel(60.0f, 8.0f, kx, ky);
    EXPECT_EQ(kx, before + 80);
    p = shot("drive3_dragged");
    EXPECT_EQ(at(p, kx, ky), white);

    // Saved under its own name ...
    const std::string file = myDir + "/shot.vkc";
    UT_CharString text;
    ASSERT_TRUE(curve->getCurveText(text));
    {
        PI_Metadata out;
        out.setString("FILENAME", file.c_str());
        fpiSetWrite(&out, 1);
        // Truncating makes the file hold this export alone, which the comparison of all its bytes
        // depends on.
        fpiSetTrunc(&out, 1);
        PI_CurveIO writer("vonkcurve");
        ASSERT_TRUE(writer.openExport(&out, nullptr));
        ASSERT_TRUE(writer.exportCurve(curve->getCurveName(), text.buffer()));
        // The file is closed before it is read, so that everything written has reached it.
        ASSERT_TRUE(writer.close());
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), std::string(CE_BuiltIns::getHeader()) + "size: " + text.buffer() +
                               ";\n");

    // ... and loaded back: the chooser offers the file, its row maps the
    // file's "size" onto "plate1.size", and the curve gets its line.
    CE_CurveBrowserExtList types(CE_CurveBrowserExtList::LOAD);
    EXPECT_TRUE(types.accepts(0, "shot.vkc", "vkc"));
    CE_CurveBrowserMM names({"plate1.size"});
    PI_FileMgr manager("filemanager");
    PI_Metadata browser;
    // The file's curve names have to be in the browser metadata before the panel shows the file,
    // because the panel builds its choices from what it is given there.
    names.modifyMetadata(file.c_str(), &browser, &manager);
    CE_CurveBrowserInfoPanel panel;
    panel.setMetadataModifier(&names);
    panel.buildContents();
    panel.showFile("shot.vkc", file.c_str(), &browser, &manager);
    CE_CurveBrowserMenu *menu = panel.getMenu("plate1.size");
    ASSERT_NE(menu, nullptr);
    // Picks the menu entry that stands for the file's curve "size"; the next line makes sure of it
    // before the choice is used as the name to import.
    menu->setInt(2);
    ASSERT_STREQ(panel.getChoice("plate1.size"), "size");
    PI_Metadata load;
    load.setString("FILENAME", file.c_str());
    fpiSetRead(&load, 1);
    PI_CurveIDList ids;
    std::unique_ptr<PI_CurveIO> reader(
        PI_PluginMgr::get()->openCurveIO(&load, &ids, "filemanager", nullptr));
    ASSERT_NE(reader, nullptr);
    UT_CharString loaded;
    ASSERT_TRUE(reader->importCurve(panel.getChoice("plate1.size"), loaded));
    reader->close();
    // Only a colon is put between the name and the text, yet the line checked below has a space
    // and a closing semicolon, so neither is added here.
    std::string line = std::string(curve->getCurveName()) + ":" + loaded.buffer();
    ASSERT_TRUE(curve->setFromText(line.c_str()));
    ASSERT_EQ(curve->myLines.size(), 1u);
    EXPECT_EQ(curve->myLines[0], std::string("size: ") + text.buffer() + ";");
    // The state outlives the area, so the curve is taken out of its set while the pointer is still
    // good.
    state->removeCurve(curve);
    area.reset();
    CE_BuiltIns::stop();
}

} // namespace

namespace {

// A new curve editor window as a user first sees it: the curve browser on
// the left, the keypoint viewer on the right, the work area between them.
TEST_F(CEWorkArea, NewEditorWindowShowsTheWorkAreaBetweenItsViews)
{
    ASSERT_TRUE(CE_Dock::start());
    auto *dockState = new CE_State(env.get());
    {
        // The dock lives in a block of its own, so that it is destroyed before CE_Dock::stop().
        // The state made for it is passed in and not deleted by this case.
        CE_Dock dock(env.get(), "curveeditor1", nullptr, dockState, false);
        dock.setGeometry(0, 0, W, H);
        dock.layout();
        dock.setOpen(true);
        ASSERT_NE(dock.getCurveBrowser(), nullptr);
        ASSERT_NE(dock.getKeypointViewer(), nullptr);
        CE_WorkArea *work = dock.getCurveWorkArea();
        int x = 0, y = 0;
        // The views sit in different parents, so their positions can only be compared once each
        // has been turned into the dock's coordinates.
        work->toAncestor(&dock, x, y);
        const int left = x, right = x + work->getPlacedWidth();
        int bx = 0, by = 0, kx = 0, ky = 0;
        dock.getCurveBrowser()->toAncestor(&dock, bx, by);
        dock.getKeypointViewer()->toAncestor(&dock, kx, ky);
        EXPECT_LT(bx, left);
        EXPECT_GE(left, bx + dock.getCurveBrowser()->getPlacedWidth()) << "right of the browser";
        // With the check on the right side, this leaves each of the two views more than 100
        // pixels, so neither can have collapsed.
        EXPECT_GT(left, 100);
        EXPECT_LE(right, kx) << "left of the keypoint viewer";
        EXPECT_LT(right, W - 100);
        beginBlack();
        dock.draw(*r);
        const std::vector<unsigned long> p = endAndRead();
        dump(p, "dock");
        // The canvas background fills the middle of the work area.
        const unsigned long bg = pixelOf(
            CE_AttributesList::get()->getAttributes(CE_AttributesList::CANVAS)->getBackground());
        int axis = 0, unused = 0;
        work->getValueAxis()->getNaturalSize(axis, unused);
        // The canvas starts where the value axis ends; 3 pixels further in is clear of the border
        // between them.
        EXPECT_EQ(at(p, left + axis + 3, 3), bg);
    }
    CE_Dock::stop();
}

} // namespace
